/*
 * Builds the main window from one table of actions and joins it to the controllers that do the
 * work. createActions() turns the table into menus, and applyCommandSet() and retranslateUi() walk
 * the same rows later. Named actions reach slots bound by object name: those for files, analysis
 * and export pass straight on to a controller, while the view commands are handled here through
 * setViewMode() and refreshPages(). The controllers answer with signals wired in connectSignals(),
 * which must run once the actions, pages and controllers exist.
 */
#include "app/MainWindow.h"

#include "app/AnalysisCommands.h"
#include "app/AppStart.h"
#include "app/DocumentController.h"
#include "app/ExportController.h"
#include "app/FolderScanner.h"
#include "app/LogHandler.h"
#include "app/ShowAboutDialog.h"
#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "core/DocumentNotifier.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "dialogs/GainSettingWidget.h"
#include "dialogs/ProjectInfoDialog.h"
#include "dialogs/ResultTableParamDialog.h"
#include "dialogs/SignalProcessWidget.h"
#include "platform/DataDirs.h"
#include "views/ShowCkWaveDataWidget.h"
#include "views/ShowCzWaveDataWidget.h"
#include "widgets/PanelScrollArea.h"
#include "widgets/ModalSeam.h"
#include "widgets/StatusNotice.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Joined directly to the iconFile of a table row, so it must keep its trailing slash.
const char *const kIconDir = ":/images/Resources/png/";

// What a command set does to one action.
enum class SetEffect : char { Keep, Enable, Disable };

// The values index menuMade in createActions(), whose size is taken from Help, so Help must stay
// last. Section stands for the submenu under View, not for a menu of the menu bar.
enum class Menu : char { File, Info, View, Section, Tool, Language, Help };

// Open, Save and SaveAs become the platform's standard key sequences in createActions(); A is the
// bare letter key, and None leaves the action without a shortcut.
enum class Key : char { None, Open, Save, SaveAs, A };

QString settingGroup() { return QString::fromLatin1(ConfigKey::GROUP_SETTING); }

} // namespace

// One row of the command vocabulary: everything the menus, the retranslation and the three
// command sets need to know of an action, kept in one place.
struct MainWindow::ActionDef
{
    // A pointer to the window's field, not to an action: one loop can fill, read or switch any
    // action through this->*def.member, even though the table is shared and built before the
    // actions exist.
    QAction *MainWindow::*member;
    const char *name; // the member's name: what action() finds it by
    Menu menu;
    bool separatorBefore;
    // connectSlotsByName() matches this name against the on_..._triggered slots, so an action
    // without one needs its own connect.
    const char *objectName; // nullptr: the action has no object name
    const char *text;
    const char *statusTip;  // nullptr: the text; "": no tip
    const char *iconFile;   // nullptr: no icon at all; "": an empty icon path
    const char *themeName;
    Key key;
    bool checkable;
    // Used for checkable actions. The focus wave and the two languages take their mark from the
    // stored settings instead.
    bool startChecked;
    bool startEnabled;
    // ck is applied when a hole or trench file opens and cz when a sediment file opens. Keep
    // leaves the action as it is, for actions that work without a file or are switched by
    // something else.
    SetEffect ck;
    SetEffect cz;
};

// The table is built on the first call and shared from then on. Row order matters: it gives the
// order of the menus and of the entries in them, and actionShowSection must stand before the
// Section rows, because handling its row makes the submenu they are parented to.
const QVector<MainWindow::ActionDef> &MainWindow::actionTable()
{
    using E = SetEffect;
    // Example of a row: zoomUp goes into View after a separator, starts disabled, is enabled by a
    // hole or trench file and disabled again by a sediment file. actionFileSave has Keep for both
    // kinds because the model's modified state drives it.
    static const QVector<ActionDef> table = {
        // File
        {&MainWindow::actionFileOpen, "actionFileOpen", Menu::File, false, "actionFileOpen", QT_TR_NOOP("打开文件"), nullptr, "open_ali.png", "file-open", Key::Open, false, false, true, E::Keep, E::Keep},
        {&MainWindow::actionFileSave, "actionFileSave", Menu::File, false, "actionFileSave", QT_TR_NOOP("保存"), QT_TR_NOOP("保存文件"), "save_ali.png", "file-save", Key::Save, false, false, false, E::Keep, E::Keep},
        {&MainWindow::actionFileSaveAs, "actionFileSaveAs", Menu::File, false, "actionFileSaveAs", QT_TR_NOOP("另存为"), nullptr, "save_as_ali.png", "file-saveAs", Key::SaveAs, false, false, false, E::Enable, E::Enable},
        {&MainWindow::actionFilePrintSetup, "actionFilePrintSetup", Menu::File, true, "actionFilePrintSetup", QT_TR_NOOP("打印设置"), nullptr, "print_setup_ali.png", "file-printsetup", Key::None, false, false, false, E::Enable, E::Enable},
        {&MainWindow::actionFilePrintPreview, "actionFilePrintPreview", Menu::File, false, "actionFilePrintPreview", QT_TR_NOOP("打印预览"), nullptr, "print_preview_ali.png", "file-printpreview", Key::None, false, false, false, E::Enable, E::Enable},
        {&MainWindow::actionFilePrint, "actionFilePrint", Menu::File, false, "actionFilePrint", QT_TR_NOOP("打印"), nullptr, "print_ali.png", "file-print", Key::None, false, false, false, E::Enable, E::Enable},
        {&MainWindow::actionFileExportToWord, "actionFileExportToWord", Menu::File, true, "actionFileExportToWord", QT_TR_NOOP("输出到Word"), nullptr, "export_word_ali.png", "export-word", Key::None, false, false, false, E::Enable, E::Enable},
        {&MainWindow::actionFileExportToImage, "actionFileExportToImage", Menu::File, false, "actionFileExportToImage", QT_TR_NOOP("输出到图片"), nullptr, "export_image_ali.png", "export-image", Key::None, false, false, false, E::Enable, E::Enable},
        {&MainWindow::actionFileExportToExcel, "actionFileExportToExcel", Menu::File, false, "actionFileExportToExcel", QT_TR_NOOP("输出到Excel"), nullptr, "export_excel_ali.png", "export-excel", Key::None, false, false, false, E::Enable, E::Disable},
        {&MainWindow::actionFileFixupFirstDepth, "actionFileFixupFirstDepth", Menu::File, true, "actionFileFixupFirstDepth", QT_TR_NOOP("修复首测点异常"), nullptr, "", "fixup-firstdepth", Key::None, false, false, true, E::Keep, E::Keep},
        {&MainWindow::actionFileExit, "actionFileExit", Menu::File, true, "actionFileExit", QT_TR_NOOP("退出"), nullptr, nullptr, nullptr, Key::None, false, false, true, E::Keep, E::Keep},
        // Parameters
        {&MainWindow::actionInfoProject, "actionInfoProject", Menu::Info, false, "actionInfoProject", QT_TR_NOOP("工程信息"), QT_TR_NOOP("工程信息设置"), nullptr, nullptr, Key::None, false, false, false, E::Enable, E::Enable},
        {&MainWindow::actionResultTableParam, "actionResultTableParam", Menu::Info, false, "actionResultTableParam", QT_TR_NOOP("数表参数"), QT_TR_NOOP("数表参数设置"), nullptr, nullptr, Key::None, false, false, false, E::Enable, E::Disable},
        {&MainWindow::actionPrintContent, "actionPrintContent", Menu::Info, false, "actionPrintContent", QT_TR_NOOP("打印内容"), QT_TR_NOOP("打印内容设置"), nullptr, nullptr, Key::None, false, false, false, E::Enable, E::Enable},
        // View
        {&MainWindow::activeViewWaveListGraph, "activeViewWaveListGraph", Menu::View, false, "activeViewWaveListGraph", QT_TR_NOOP("曲线波列"), QT_TR_NOOP("显示曲线波列图"), "wavelist_ali.png", "view-wavelistgraph", Key::None, true, true, false, E::Enable, E::Disable},
        {&MainWindow::activeViewColorGraph, "activeViewColorGraph", Menu::View, false, "activeViewColorGraph", QT_TR_NOOP("彩色图"), QT_TR_NOOP("显示彩色图"), "color_image.png", "view-colorgraph", Key::None, true, false, false, E::Enable, E::Disable},
        {&MainWindow::activeViewGrayGraph, "activeViewGrayGraph", Menu::View, false, "activeViewGrayGraph", QT_TR_NOOP("灰度图"), QT_TR_NOOP("显示灰度图"), "gray_image.png", "view-graygraph", Key::None, true, false, false, E::Enable, E::Disable},
        {&MainWindow::activeView3DGraph, "activeView3DGraph", Menu::View, false, "activeView3DGraph", QT_TR_NOOP("柱状图"), QT_TR_NOOP("显示柱状图"), "emulate_3d.png", "view-3dgraph", Key::None, true, false, false, E::Enable, E::Disable},
        {&MainWindow::activeViewDataListGraph, "activeViewDataListGraph", Menu::View, false, "activeViewDataListGraph", QT_TR_NOOP("数据表"), QT_TR_NOOP("显示数据表"), "data_list_ali.png", "view-wavelistgraph", Key::None, true, false, false, E::Enable, E::Disable},
        {&MainWindow::activeViewHDVGraph, "activeViewHDVGraph", Menu::View, false, "activeViewHDVGraph", QT_TR_NOOP("HDV图"), QT_TR_NOOP("显示HDV图"), "hdv.png", "view-hdvgraph", Key::None, true, false, false, E::Enable, E::Disable},
        {&MainWindow::activeViewFocusWave, "activeViewFocusWave", Menu::View, false, "activeViewFocusWave", QT_TR_NOOP("聚焦波形"), QT_TR_NOOP("显示聚焦波形"), "", "view-focuswave", Key::None, true, false, true, E::Keep, E::Keep},
        {&MainWindow::actionShowSection, "actionShowSection", Menu::View, false, nullptr, QT_TR_NOOP("显示剖面"), nullptr, "show_section.png", "show-sectiontype", Key::None, false, false, false, E::Enable, E::Disable},
        {&MainWindow::showSectionXX, "showSectionXX", Menu::Section, false, "showSectionXX", QT_TR_NOOP("剖面1-3"), "", nullptr, nullptr, Key::None, true, false, true, E::Keep, E::Keep},
        {&MainWindow::showSectionYY, "showSectionYY", Menu::Section, false, "showSectionYY", QT_TR_NOOP("剖面2-4"), "", nullptr, nullptr, Key::None, true, false, true, E::Keep, E::Keep},
        {&MainWindow::showSectionXXYY, "showSectionXXYY", Menu::Section, false, "showSectionXXYY", QT_TR_NOOP("双剖面"), "", nullptr, nullptr, Key::None, true, true, true, E::Keep, E::Keep},
        {&MainWindow::zoomUp, "zoomUp", Menu::View, true, "zoomUp", QT_TR_NOOP("放大"), nullptr, "zoomup.png", "zoom-up", Key::None, false, false, false, E::Enable, E::Disable},
        {&MainWindow::zoomDown, "zoomDown", Menu::View, false, "zoomDown", QT_TR_NOOP("缩小"), nullptr, "zoomdown.png", "zoom-down", Key::None, false, false, false, E::Enable, E::Disable},
        // Analysis
        {&MainWindow::manualAdjust, "manualAdjust", Menu::Tool, false, "manualAdjust", QT_TR_NOOP("人工判读"), nullptr, "pencil.png", "manual-adjust", Key::None, true, false, false, E::Enable, E::Disable},
        {&MainWindow::autoAdjust, "autoAdjust", Menu::Tool, false, "autoAdjust", QT_TR_NOOP("自动判读"), nullptr, "", "auto-adjust", Key::None, false, false, false, E::Enable, E::Disable},
        {&MainWindow::smartAdjust, "smartAdjust", Menu::Tool, false, "smartAdjust", QT_TR_NOOP("增强自动判读"), nullptr, "", "smart-adjust", Key::None, false, false, false, E::Enable, E::Disable},
        {&MainWindow::signalAmplify, "signalAmplify", Menu::Tool, true, "signalAmplify", QT_TR_NOOP("信号增强"), nullptr, "", "signal-amplify", Key::A, false, false, false, E::Enable, E::Disable},
        {&MainWindow::imageFilter, "imageFilter", Menu::Tool, false, "imageFilter", QT_TR_NOOP("图像滤波"), nullptr, "", "image-filter", Key::None, false, false, false, E::Enable, E::Disable},
        {&MainWindow::zeroFront, "zeroFront", Menu::Tool, true, "zeroFront", QT_TR_NOOP("前端清零"), nullptr, "", "zero-front", Key::None, false, false, false, E::Enable, E::Disable},
        {&MainWindow::zeroEnd, "zeroEnd", Menu::Tool, false, "zeroEnd", QT_TR_NOOP("后端清零"), nullptr, "", "zero-end", Key::None, false, false, false, E::Enable, E::Disable},
        {&MainWindow::zeroEndOffset, "zeroEndOffset", Menu::Tool, false, "zeroEndOffset", QT_TR_NOOP("平移后端清零"), nullptr, "", "zero-end", Key::None, false, false, false, E::Enable, E::Disable},
        {&MainWindow::zeroFrontAll, "zeroFrontAll", Menu::Tool, false, "zeroFrontAll", QT_TR_NOOP("一键前端清零"), QT_TR_NOOP("一键全部前端清零"), "", "zero-front", Key::None, false, false, false, E::Enable, E::Disable},
        {&MainWindow::zeroEndAll, "zeroEndAll", Menu::Tool, false, "zeroEndAll", QT_TR_NOOP("一键后端清零"), QT_TR_NOOP("一键全部后端清零"), "", "zero-front", Key::None, false, false, false, E::Enable, E::Disable},
        {&MainWindow::zeroUpper, "zeroUpper", Menu::Tool, false, "zeroUpper", QT_TR_NOOP("剖面上端清零"), nullptr, "", "zero-upper", Key::None, false, false, false, E::Enable, E::Disable},
        {&MainWindow::signalTranslation, "signalTranslation", Menu::Tool, true, "signalTranslation", QT_TR_NOOP("剖面信号平移"), nullptr, "", "singal-translation", Key::None, false, false, false, E::Enable, E::Disable},
        {&MainWindow::undoAction, "undoAction", Menu::Tool, true, "undoAction", QT_TR_NOOP("撤销"), nullptr, "undo.png", "undo-action", Key::None, false, false, false, E::Enable, E::Disable},
        {&MainWindow::redoAction, "redoAction", Menu::Tool, false, "redoAction", QT_TR_NOOP("重做"), nullptr, "redo.png", "redo-action", Key::None, false, false, false, E::Enable, E::Disable},
        {&MainWindow::invertSection, "invertSection", Menu::Tool, true, "invertSection", QT_TR_NOOP("剖图面上下镜像"), nullptr, "", "invert-section", Key::None, false, false, false, E::Enable, E::Disable},
        {&MainWindow::activeGainView, "activeGainView", Menu::Tool, true, "activeGainView", QT_TR_NOOP("增益设置"), QT_TR_NOOP("显示增益设置"), "setting.png", "view-gainsetting", Key::None, true, true, false, E::Enable, E::Disable},
        // Language
        {&MainWindow::actionLanguageChinese, "actionLanguageChinese", Menu::Language, false, nullptr, QT_TR_NOOP("简体中文"), "", nullptr, nullptr, Key::None, true, false, true, E::Keep, E::Keep},
        {&MainWindow::actionLanguageEnglish, "actionLanguageEnglish", Menu::Language, false, nullptr, QT_TR_NOOP("英文"), "", nullptr, nullptr, Key::None, true, false, true, E::Keep, E::Keep},
        // Help
        {&MainWindow::actionAbout, "actionAbout", Menu::Help, false, "actionAbout", QT_TR_NOOP("关于"), QT_TR_NOOP("显示软件相关信息"), "info.png", "help-actionAbout", Key::None, false, false, true, E::Keep, E::Keep},
    };
    return table;
}

// Each stage uses what an earlier one made: initUi() creates the actions and pages, the
// controllers receive those pages, and connectSignals() needs both. Changing the order would hand
// null or unset pointers on.
MainWindow::MainWindow(const QString &filePath, QWidget *parent)
    : QMainWindow(parent)
    , m_strStartFilePath(filePath)
{
    fykInitResources();
    // The log is opened before the handler is installed, since the handler drops every message
    // while the log is closed.
    openLogFile(localDataDir() + QStringLiteral("/log.txt"));
    qInstallMessageHandler(logMessageHandler);

    initUi();
    // The controllers work on the model and the pages the window made; the window connects them.
    WindowPages pages;
    // These pointers are filled in only after initUi(), which creates the widgets they point to.
    // Both the document controller and the analysis commands get the same set.
    pages.ckPage = m_pCkPage;
    pages.czPage = m_pCzPage;
    pages.gain = m_pGainSettingWidget;
    pages.signalPanel = m_pSignalProcessWidget;
    pages.statusBar = m_pStatusBar;
    m_pDocument = new DocumentController(this, CurrentFileInfo::instance(), pages);
    m_pAnalysis = new AnalysisCommands(this, CurrentFileInfo::instance(), pages);
    m_pExport = new ExportController(this);
    connectSignals();
    // A settings write may come from any thread; the window says it on its own.
    const QPointer<MainWindow> window(this);
    // The callback keeps a QPointer instead of this, because it stays registered independently of
    // the window. invokeMethod() calls at once when the write happens on the window's thread and
    // queues the call when it comes from another thread.
    setConfigWriteNotice([window](const QString &group, const QString &key, bool kept) {
        if (window)
            QMetaObject::invokeMethod(window.data(), [window, group, key, kept] {
                // A queued call runs later than the test above, so the pointer is tested again at
                // the moment it is used.
                if (window)
                    window->showSettingState(group, key, kept);
            });
    });
    // This comes last so that the signals sent while the file opens, such as the page request, the
    // title and the folder scan, find their receivers connected.
    m_pDocument->openStartFile(m_strStartFilePath);
}

// Searches the table by the name column rather than by object name, so that the section menu's
// action and the language actions, which have no object name, are found too. The match is exact
// and case sensitive. An unknown name is treated as a programming error: qFatal() ends the
// program, and the return after it only completes the function.
QAction *MainWindow::action(const QString &name) const
{
    for (const ActionDef &def : actionTable())
        if (name == QLatin1String(def.name))
            return this->*def.member;
    qFatal("MainWindow::action: the window has no action named %s", qPrintable(name));
    return nullptr;
}

// The body runs while the child widgets still exist; QObject deletes them afterwards. The scanner
// has to be joined here because its signal is connected directly: the lambda that uses this window
// runs on the scan thread. The two disconnects cut the signals which the dock and the panel would
// otherwise send to the window during their own removal.
MainWindow::~MainWindow()
{
    // No scan may outlive the window whose list it marks.
    m_pFolderScanner->stop();
    // The children go one by one from here on: the dock, hidden on its way out, must not
    // reach the gain action that has already gone.
    m_pGainDock->disconnect(this);
    // So must the signal panel, whose hiding reports a close to the analysis commands.
    m_pSignalProcessWidget->disconnect(this);
}

// The order counts. initWindow() gives the window the width that createToolBar() measures its
// buttons against, and createActions() must fill the action fields before the tool bar puts them
// on buttons.
void MainWindow::initUi()
{
    initWindow();
    createActions();
    createToolBar();
    createStatusBar();
    createPages();
    // Index 0 is the hole and trench page, the first one createPages() adds, so it is the page
    // shown until a document asks for another.
    m_pStackedWidget->setCurrentIndex(0);
    setWindowState(Qt::WindowMaximized);
}

// Sets the title, the object name and the geometry the window has before it is maximised.
void MainWindow::initWindow()
{
    setWindowTitle(tr("Merivo 成孔成槽数据分析软件"));
    // A name that is already set is kept, so the default applies only to a window nobody has
    // named.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FykAnalysisMainDlg"));
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // This size stands in when there is no primary screen to ask.
    QRect available(0, 0, 1280, 800);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        available = screen->availableGeometry();
    // setGeometry() places the area inside the frame, so the top is moved down by the title bar
    // and the height reduced by as much. With 1920 x 1040 available and a title bar of 30, the
    // result is 1920 x 1010 at (0, 30).
    setGeometry(0, titleBar, available.width(), available.height() - titleBar);
    setWindowRect(scaled(1280), scaled(800));
}

void MainWindow::setWindowRect(int, int)
{
}

// Walks the table once. The first row of each menu creates that menu, then every row creates its
// action, stores it in the window's field and sets icon, shortcut, tip, mark and enabled state.
// The menu bar therefore shows the menus in the order in which the table first mentions them.
void MainWindow::createActions()
{
    // The menu pointer is taken by reference, so the window's own field is filled in. The title
    // arrives as untranslated source text and is translated here; retranslateUi() has to use the
    // same source text to find its translation again.
    auto addMenu = [this](QMenu *&menu, const char *objectName, const char *title) {
        menu = new QMenu(tr(title), this);
        menu->setObjectName(QLatin1String(objectName));
        menuBar()->addMenu(menu);
    };
    // Without a stored value the focus wave is off. createPages() reads the same setting with the
    // same default, so the mark and the page agree at the start.
    const bool showFocusWave =
        readConfig(QLatin1String(ConfigKey::GROUP_VIEW), QLatin1String(ConfigKey::SHOW_FOCUS_WAVE), 0).toInt() != 0;
    // This only decides which language action is marked; a stored value that is neither of the two
    // languages leaves both unmarked.
    const QString lang =
        readConfig(settingGroup(), QLatin1String(ConfigKey::LANG), QLatin1String(ConfigKey::DEFAULT_LANG)).toString();

    Menu current = Menu::Help;
    // One flag for each Menu value, all false at first: Help is 6, so there are 7 entries.
    bool menuMade[int(Menu::Help) + 1] = {};
    for (const ActionDef &def : actionTable()) {
        // Section rows make no menu here, since their submenu is made with the action that opens
        // it.
        if (!menuMade[int(def.menu)] && def.menu != Menu::Section) {
            switch (def.menu) {
            case Menu::File: addMenu(menuFile, "menuFile", QT_TR_NOOP("文件(&F)")); break;
            case Menu::Info: addMenu(menuInfo, "menuInfo", QT_TR_NOOP("参数设置(&P)")); break;
            case Menu::View: addMenu(menuView, "menuView", QT_TR_NOOP("查看(&V)")); break;
            case Menu::Tool: addMenu(menuTool, "menuTool", QT_TR_NOOP("分析(&A)")); break;
            case Menu::Language:
                addMenu(menuLanguage, "menuLanguage", QT_TR_NOOP("语言(&L)"));
                menuLanguage->setStatusTip(tr("切换语言"));
                break;
            case Menu::Help: addMenu(menuHelp, "menuHelp", QT_TR_NOOP("帮助(&H)")); break;
            case Menu::Section: break;
            }
            menuMade[int(def.menu)] = true;
        }
        current = def.menu;
        QMenu *menu = nullptr;
        // The window owns the actions, except the section and language ones, which belong to their
        // menus.
        QObject *parentObject = this;
        switch (current) {
        case Menu::File: menu = menuFile; break;
        case Menu::Info: menu = menuInfo; break;
        case Menu::View: menu = menuView; break;
        // The submenu was already made by the actionShowSection row above these rows in the table.
        case Menu::Section: menu = m_pSectionMenu; parentObject = m_pSectionMenu; break;
        case Menu::Tool: menu = menuTool; break;
        case Menu::Language: menu = menuLanguage; parentObject = menuLanguage; break;
        case Menu::Help: menu = menuHelp; break;
        }

        QAction *action = new QAction(tr(def.text), parentObject);
        // The loops in applyCommandSet() and retranslateUi() follow these fields without testing
        // them, so every row must get its action here.
        this->*def.member = action;
        // The names must be set before connectSignals() calls connectSlotsByName(). The language
        // actions have none and are connected at the end of this method.
        if (def.objectName)
            action->setObjectName(QLatin1String(def.objectName));
        // A null iconFile skips icons altogether. An empty one still asks the icon theme for
        // themeName but has no file to fall back on: the first-character test keeps the bare
        // directory from being taken as an icon path.
        if (def.iconFile) {
            const QString path = QLatin1String(kIconDir) + QLatin1String(def.iconFile);
            // A file missing from the resource tree gives no icon rather than a broken one.
            const QIcon fallback = (*def.iconFile && QFile::exists(path)) ? QIcon(path) : QIcon();
            action->setIcon(QIcon::fromTheme(QLatin1String(def.themeName), fallback));
            // The icons are meant for the tool buttons, so the menus hide them; About is the
            // exception and shows its icon in the menu.
            if (def.member != &MainWindow::actionAbout)
                action->setIconVisibleInMenu(false);
        }
        switch (def.key) {
        case Key::Open: action->setShortcut(QKeySequence::Open); break;
        case Key::Save: action->setShortcut(QKeySequence::Save); break;
        case Key::SaveAs: action->setShortcut(QKeySequence::SaveAs); break;
        case Key::A: action->setShortcut(QKeySequence(Qt::Key_A)); break;
        case Key::None: break;
        }
        // retranslateUi() repeats this choice between tip and text; the two must stay alike, or a
        // tip would change its meaning with the language.
        action->setStatusTip(def.statusTip ? tr(def.statusTip) : tr(def.text));
        // setCheckable() has to come before setChecked(), because a mark only takes effect on a
        // checkable action.
        action->setCheckable(def.checkable);
        // Three actions replace the table's mark with the one from the settings. Setting a mark
        // does not send triggered, so starting up runs no view or language command.
        bool checked = def.startChecked;
        if (def.member == &MainWindow::activeViewFocusWave)
            checked = showFocusWave;
        else if (def.member == &MainWindow::actionLanguageChinese)
            checked = lang == QLatin1String(ConfigKey::LANG_ZH);
        else if (def.member == &MainWindow::actionLanguageEnglish)
            checked = lang == QLatin1String(ConfigKey::LANG_EN);
        if (def.checkable)
            action->setChecked(checked);
        action->setEnabled(def.startEnabled);

        // The submenu is made while its own row is handled, so that the section rows after it find
        // both their parent and their menu.
        if (def.member == &MainWindow::actionShowSection) {
            m_pSectionMenu = new QMenu(this);
            action->setMenu(m_pSectionMenu);
        }
        if (current == Menu::Section)
            continue; // added to the submenu together below
        // The separator goes in just ahead of the action, so separatorBefore also starts a new
        // group when the row's neighbours are moved.
        if (def.separatorBefore)
            menu->addSeparator();
        menu->addAction(action);
    }
    // Added after the loop, when all three fields are filled in.
    m_pSectionMenu->addActions({showSectionXX, showSectionYY, showSectionXXYY});

    // The two languages behave like radio buttons without an action group. Clicking the language
    // already in use toggles its mark off before this runs, so each handler sets its own mark
    // again as well as clearing the other. setChecked() does not send triggered, so the handlers
    // do not call each other.
    connect(actionLanguageChinese, &QAction::triggered, this, [this]() {
        actionLanguageEnglish->setChecked(false);
        actionLanguageChinese->setChecked(true);
        switchLanguage(QLatin1String(ConfigKey::LANG_ZH));
    });
    connect(actionLanguageEnglish, &QAction::triggered, this, [this]() {
        actionLanguageChinese->setChecked(false);
        actionLanguageEnglish->setChecked(true);
        switchLanguage(QLatin1String(ConfigKey::LANG_EN));
    });
}

// Each button takes its text, icon, mark and enabled state from its default action and follows
// later changes, so the command sets and retranslateUi() need not touch the tool bar's buttons.
// The buttons are also kept in m_toolButtons, where fitToolButtons() finds them to change their
// style.
void MainWindow::createToolBar()
{
    m_pToolBar = new QToolBar(tr("工具栏"), this);
    m_pToolBar->setObjectName(QStringLiteral("toolBar"));
    m_pToolBar->setIconSize(QSize(scaled(32), scaled(32)));
    addToolBar(m_pToolBar);
    const QList<QList<QAction *>> groups = {
        {actionFileOpen, actionFileSave, actionFileSaveAs, actionFilePrintSetup, actionFilePrintPreview,
         actionFilePrint, actionFileExportToImage, actionFileExportToWord, actionFileExportToExcel},
        {activeViewWaveListGraph, activeViewColorGraph, activeViewGrayGraph, activeView3DGraph,
         activeViewHDVGraph, activeViewDataListGraph},
        {activeGainView, manualAdjust},
        {undoAction, redoAction},
    };
    for (const QList<QAction *> &group : groups) {
        for (QAction *action : group) {
            auto *button = new QToolButton(this);
            button->setDefaultAction(action);
            m_pToolBar->addWidget(button);
            m_toolButtons << button;
        }
        // Every group is closed by a separator, the last one included.
        m_pToolBar->addSeparator();
    }
    // From the width the window has now (the available desktop width).
    fitToolButtons();
}

// Chooses between icons with labels and icons alone. It is called when the bar is made and again
// after a language change, as both the labels and the space they need may differ then.
void MainWindow::fitToolButtons()
{
    auto setStyle = [this](Qt::ToolButtonStyle style) {
        for (QToolButton *button : qAsConst(m_toolButtons))
            button->setToolButtonStyle(style);
    };
    // Below the scaled width of 1280 the labels are not tried at all.
    if (width() < scaled(1280)) {
        setStyle(Qt::ToolButtonIconOnly);
        return;
    }
    // Longer labels (English) can make the labelled bar wider than the window: its last
    // buttons, undo and redo among them, would only be reached through the overflow arrow.
    setStyle(Qt::ToolButtonTextUnderIcon);
    // The size hint depends on the button style, so the labels must be set before it is read. In a
    // window 1366 wide, a hint of 1300 keeps the labels and a hint of 1500 goes back to icons; a
    // hint equal to the width still keeps them.
    if (m_pToolBar->sizeHint().width() > width())
        setStyle(Qt::ToolButtonIconOnly);
}

// The bar's pointer is kept because the controllers and the wave tips write their messages to it.
void MainWindow::createStatusBar()
{
    m_pStatusBar = new QStatusBar(this);
    m_pStatusBar->setObjectName(QStringLiteral("statusBar"));
    m_pStatusBar->setFixedHeight(scaled(20));
    m_pStatusBar->setSizeGripEnabled(false);
    m_pStatusBar->setStyleSheet(QStringLiteral("QStatusBar#statusBar{border: 1px solid #CDCDCD;\n"
                                               "border-radius: 0px;\n"
                                               "margin-left:   0px;\n"
                                               "margin-top:    0px;\n"
                                               "margin-right:  0px;\n"
                                               "margin-bottom: 0px;};"));
    // A setting not kept is told beside the temporary messages, which status tips replace.
    m_pSettingNotice = new StatusNotice(m_pStatusBar);
    m_pSettingNotice->setObjectName(QStringLiteral("settingNotice"));
    // A permanent widget is not covered by showMessage(), which is what keeps the notice readable
    // while status tips come and go.
    m_pStatusBar->addPermanentWidget(m_pSettingNotice);
    setStatusBar(m_pStatusBar);
}

// Creates both pages, the gain dock, the project dialog, the signal panel and the folder scanner.
// Nothing is connected here; connectSignals() does that once the controllers exist.
void MainWindow::createPages()
{
    m_pCentralWidget = new QWidget(this);
    m_pCentralLayout = new QVBoxLayout(m_pCentralWidget);
    m_pStackedWidget = new QStackedWidget(m_pCentralWidget);

    // The pages start without a parent; addWidget() below gives them to the stacked widget, which
    // then owns them.
    m_pCkPage = new ShowCkWaveDataWidget(nullptr);
    m_pCzPage = new ShowCzWaveDataWidget(nullptr);

    // Made once and kept hidden. It is reused each time the command is chosen, so its fields must
    // be loaded again before it is shown.
    m_pProjectInfoDialog = new ProjectInfoDialog(this);
    m_pProjectInfoDialog->hide();

    m_pGainSettingWidget = new GainSettingWidget(this);
    // The probe speed row belongs to sediment files, so it stays hidden until applyCommandSet() is
    // called for one.
    m_pGainSettingWidget->setPoleSpeedVisible(false);

    m_pGainDock = new QDockWidget(tr("增益设置"), this);
    m_pGainDock->setObjectName(QStringLiteral("gainDock"));
    m_pGainDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // On a short screen (a sediment file's panel with its probe speed row at 768 px) the panel
    // scrolls, so that the window and its status bar stay on the screen.
    m_pGainDock->setWidget(new PanelScrollArea(m_pGainSettingWidget, m_pGainDock));
    // Without these features the user can neither close, move nor float the dock by its title bar;
    // the gain action shows and hides it.
    m_pGainDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    addDockWidget(Qt::RightDockWidgetArea, m_pGainDock);
    setDockNestingEnabled(false);

    m_pCentralLayout->setSpacing(scaled(2));
    m_pCentralLayout->setContentsMargins(0, 0, 0, 0);

    m_pCkPage->setFocusWaveVisible(
        readConfig(QLatin1String(ConfigKey::GROUP_VIEW), QLatin1String(ConfigKey::SHOW_FOCUS_WAVE), 0).toInt() != 0);

    // The order fixes the indexes: 0 is the hole and trench page and 1 the sediment page.
    // setCurrentPage() passes its number to the stack unchanged, so swapping these lines would
    // show the wrong page.
    m_pStackedWidget->addWidget(m_pCkPage);
    m_pStackedWidget->addWidget(m_pCzPage);
    m_pCentralLayout->addWidget(m_pStackedWidget);
    setCentralWidget(m_pCentralWidget);

    m_pSignalProcessWidget = new SignalProcessWidget(tr("平移后端清零"), this);
    m_pSignalProcessWidget->setObjectName(QStringLiteral("signalProcessWidget"));
    m_pSignalProcessWidget->hide();

    m_pFolderScanner = new FolderScanner(this);
}

// Joins the window, its widgets and the controllers. Direct connections run inside the sender's
// emit, queued ones after control returns to the event loop, so changing a connection's type also
// changes the order in which things happen.
void MainWindow::connectSignals()
{
    // Binds each on_<object name>_<signal> slot to the child with that object name. The match is
    // made by text at run time: renaming an action or its slot still compiles, but the command no
    // longer runs.
    QMetaObject::connectSlotsByName(this);
    // The Save action shows the model's modified state.
    actionFileSave->setEnabled(m_pDocument->isModified());
    connect(CurrentFileInfo::notifier(), &DocumentNotifier::modifiedChanged, actionFileSave, &QAction::setEnabled);
    // Undo and redo are looked at again after each change of the history and also when the
    // document is replaced, since the new one brings a history of its own.
    connect(CurrentFileInfo::notifier(), &DocumentNotifier::historyChanged, this, &MainWindow::updateHistoryActions);
    connect(CurrentFileInfo::notifier(), &DocumentNotifier::documentReplaced, this, &MainWindow::updateHistoryActions);
    connect(m_pDocument, &DocumentController::documentNameChanged, this, &MainWindow::showDocumentTitle);
    connect(m_pDocument, &DocumentController::pageRequested, this, &MainWindow::setCurrentPage);
    connect(m_pDocument, &DocumentController::folderScanRequested, this, &MainWindow::startFolderScan);
    connect(m_pDocument, &DocumentController::holeFileOpened, this, &MainWindow::onHoleFileOpened);
    // Hole and trench files have a slot of their own because the view marks must be set as well; a
    // sediment file needs just the redraw and its command set.
    connect(m_pDocument, &DocumentController::sedimentFileOpened, this, [this]() {
        refreshPages(false);
        enableCzFileActions();
    });
    connect(m_pAnalysis, &AnalysisCommands::manualAdjustChanged, manualAdjust, &QAction::setChecked);
    // The mode counts from 1 while the array counts from 0. Mode 2 skips index 1, the second
    // section, and clears the marks at 0 and 2. The chosen action's own mark is not touched here.
    connect(m_pAnalysis, &AnalysisCommands::sectionModeChanged, this, [this](int mode) {
        QAction *const choices[3] = {showSectionXX, showSectionYY, showSectionXXYY};
        for (int i = 0; i < 3; ++i)
            if (i != mode - 1)
                choices[i]->setChecked(false);
    });
    connect(m_pAnalysis, &AnalysisCommands::displayChanged, this, [this]() { refreshPages(false); });
    // The zoom takes two steps: the analysis commands report it to the window's signal, and the
    // window's signal passes it to the hole and trench page by the connection further down.
    connect(m_pAnalysis, &AnalysisCommands::zoomScaleChanged, this, &MainWindow::sigZoomScaleChanged);
    connect(m_pAnalysis, &AnalysisCommands::statusMessage, m_pStatusBar, &QStatusBar::showMessage);
    // Connected by text, so the signatures are compared only at run time. Changing the parameters
    // on one side would still compile, but selecting a file in the list would no longer open it.
    connect(m_pCkPage, SIGNAL(selectedFile(QString, QString)), this, SLOT(onSelectedFykFile(QString, QString)));
    // A wave tip disappears after 5000 ms, that is 5 seconds, unless another message replaces it
    // first.
    connect(m_pCkPage, &ShowCkWaveDataWidget::sigWaveInfoTip, this,
            [this](const QString &tip) { m_pStatusBar->showMessage(tip, 5000); }, Qt::DirectConnection);
    connect(m_pCkPage, &ShowCkWaveDataWidget::sigManualAdjustedDistance, this,
            &MainWindow::onManualAdjustedDistance, Qt::DirectConnection);
    connect(m_pCkPage, &ShowCkWaveDataWidget::focusSectionIndexChanged, this,
            &MainWindow::onFocusSectionIndexChanged, Qt::DirectConnection);
    connect(this, &MainWindow::sigZoomScaleChanged, m_pCkPage, &ShowCkWaveDataWidget::sigZoomScaleChanged,
            Qt::DirectConnection);
    // Queued, so the document handles the header change after the widget has finished the handler
    // that sent it. The section distance from the same widget is connected directly and is handled
    // at once.
    connect(m_pGainSettingWidget, &GainSettingWidget::sigHeaderInfoChanged, this, &MainWindow::onHeaderInfoChanged,
            Qt::QueuedConnection);
    connect(m_pGainSettingWidget, &GainSettingWidget::sigSectionDistanceChanged, this,
            &MainWindow::onSectionDistanceChanged, Qt::DirectConnection);
    // The dialog's two signals are both queued, so they are handled in the order in which they
    // were sent.
    connect(m_pProjectInfoDialog, &ProjectInfoDialog::sigHeaderInfoChanged, this, &MainWindow::onHeaderInfoChanged,
            Qt::QueuedConnection);
    connect(m_pProjectInfoDialog, &ProjectInfoDialog::sigSectionDistanceChanged, this,
            &MainWindow::onSectionDistanceChanged, Qt::QueuedConnection);
    connect(m_pCzPage, &ShowCzWaveDataWidget::selectedFile, this, &MainWindow::onSelectedTczFile,
            Qt::DirectConnection);
    // The signal is sent on a scan thread, and widgets may be touched only on the GUI thread. The
    // queued connection makes that change of thread; a direct one would colour the list item from
    // the scan thread.
    connect(this, &MainWindow::sigMarkFykAnaFile, this,
            [this](const QString &fileName) { m_pCkPage->setFileItemColor(fileName, Qt::blue); },
            Qt::QueuedConnection);
    // The signal's own flag is ignored, because it also turns false when the dock is merely out of
    // sight, for example behind another tab. isHidden() tells whether the dock itself was hidden.
    // setChecked() does not send triggered, so updating the mark does not toggle the dock again.
    connect(m_pGainDock, &QDockWidget::visibilityChanged, this,
            [this](bool) { activeGainView->setChecked(!m_pGainDock->isHidden()); });
    connect(m_pGainSettingWidget, &GainSettingWidget::sigTestStandardChanged, m_pDocument,
            &DocumentController::onTestStandardChanged);
    connect(m_pGainSettingWidget, &GainSettingWidget::sigPoleSpeedChanged, m_pDocument,
            &DocumentController::onPoleSpeedChanged);
    // The calculate button sits on the gain panel, but the analysis commands do its work directly,
    // without passing through the window.
    connect(m_pGainSettingWidget->calculateButton(), &QPushButton::clicked, m_pAnalysis, &AnalysisCommands::calculate);
    connect(m_pSignalProcessWidget, &SignalProcessWidget::startSignalProcessing, this, &MainWindow::onSignalProcess);
    connect(m_pSignalProcessWidget, &SignalProcessWidget::offsetFirstWavePosLeft, this,
            &MainWindow::onOffsetFirstWavePosLeft);
    connect(m_pSignalProcessWidget, &SignalProcessWidget::offsetFirstWavePosRight, this,
            &MainWindow::onOffsetFirstWavePosRight);
    connect(m_pSignalProcessWidget, &SignalProcessWidget::closeWidget, this, &MainWindow::onCloseSignalProcessWidget);

    // The scan threads report through the window's signal; its queued connection above
    // brings the mark to the GUI thread. The mark names the file with its folder, so that a
    // list showing another folder by then marks nothing.
    connect(m_pFolderScanner, &FolderScanner::analysisFileFound, this,
            [this](const QString &fileName, const QString &dir) {
                // Folder and name are joined in the same way as in the scanner: "D:/data" and
                // "a.dat" give "D:/data/a.dat".
                emit sigMarkFykAnaFile(dir + QLatin1Char('/') + fileName);
            },
            Qt::DirectConnection);
}

void MainWindow::startFolderScan(const QString &dir, const QStringList &names)
{
    m_pFolderScanner->start(dir, names);
}

// Redraws both pages, then brings the section choices in line with the open file. resetFocus is
// passed on to the hole and trench page only. The section part is skipped when no file is open or
// the file is of another kind, so the choices then stay as they were.
void MainWindow::refreshPages(bool resetFocus)
{
    if (m_pCkPage)
        m_pCkPage->refreshViews(resetFocus);
    if (m_pCzPage)
        m_pCzPage->refreshChart();
    const FileHeaderPtr header = fileHeader();
    if (!header || header->nFileKind != 0)
        return;
    // Shape 1 is a trench; any other shape takes the branch with free section choices.
    if (header->fyk.nHoleShape == 1) {
        // A trench shows the axis it is measured along; the user cannot choose another.
        switch (getTrenchAxis(header)) {
        case 1:
            // activate() flips the mark before it sends triggered, so an action that was already
            // marked would end up unmarked. The setChecked(true) after it makes the result the
            // same in both cases.
            showSectionXX->activate(QAction::Trigger);
            showSectionXX->setChecked(true);
            break;
        case 2:
            showSectionYY->activate(QAction::Trigger);
            showSectionYY->setChecked(true);
            break;
        // For any other axis no section is chosen here, but the three choices are still locked
        // below.
        default:
            break;
        }
        showSectionXX->setEnabled(false);
        showSectionYY->setEnabled(false);
        showSectionXXYY->setEnabled(false);
    } else {
        showSectionXX->setEnabled(true);
        showSectionYY->setEnabled(true);
        showSectionXXYY->setEnabled(true);
        // Sending the signal directly runs the command for both sections without flipping the
        // mark, as activate() would. The mark is then set on its own, which sends no second
        // command.
        emit showSectionXXYY->triggered(false);
        showSectionXXYY->setChecked(true);
    }
}

// Switches the hole and trench page to another picture and marks its action. The five views
// exclude each other without an action group, so the marks are set by hand.
void MainWindow::setViewMode(int mode)
{
    // The index is the mode number: 0 wave list, 1 gray, 2 colour, 3 columns, 4 HDV. Gray stands
    // before colour here, unlike in the menu, so the menu's order must not be copied into this
    // array.
    QAction *const views[5] = {activeViewWaveListGraph, activeViewGrayGraph, activeViewColorGraph,
                               activeView3DGraph, activeViewHDVGraph};
    auto markMode = [&views](int shown) {
        // A mode outside 0 to 4 leaves every mark as it is.
        if (shown >= 0 && shown <= 4) {
            for (int i = 0; i < 5; ++i)
                views[i]->setChecked(i == shown);
        }
    };
    // Choosing the same view again redraws nothing, so a caller with new data for the current view
    // must refresh the pages itself.
    if (mode == m_nImageViewMode) {
        // Choosing the view already shown toggled its action off; the view stays, so does its mark.
        markMode(mode);
        return;
    }
    m_nImageViewMode = qint16(mode);
    markMode(mode);
    // The page gets the new mode before the refresh, so that the redraw already uses it.
    m_pCkPage->setViewMode(short(mode));
    refreshPages(false);
}

// Sets every action by the column for the kind of file opened. Word export, for instance, is
// enabled for both kinds, while Excel export is enabled for a hole or trench file and disabled for
// a sediment file. The probe speed row of the gain panel follows the same switch.
void MainWindow::applyCommandSet(bool sediment)
{
    for (const ActionDef &def : actionTable()) {
        const SetEffect effect = sediment ? def.cz : def.ck;
        if (effect != SetEffect::Keep)
            (this->*def.member)->setEnabled(effect == SetEffect::Enable);
    }
    m_pGainSettingWidget->setPoleSpeedVisible(sediment);
}

void MainWindow::enableCkFileActions()
{
    // This column enables undo and redo whatever the history holds, so updateHistoryActions() has
    // to run after it to correct them. In the other order both would be offered on a file with
    // nothing to undo.
    applyCommandSet(false);
    // With a file open, undo and redo follow its history.
    updateHistoryActions();
}

void MainWindow::updateHistoryActions()
{
    // Without a hole/trench file the command sets decide.
    const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
    // The sediment column has already disabled undo and redo, and leaving early keeps it that way.
    if (!header || header->nFileKind != 0)
        return;
    undoAction->setEnabled(CurrentFileInfo::instance()->canUndo());
    redoAction->setEnabled(CurrentFileInfo::instance()->canRedo());
}

// Sets the view for a newly opened hole or trench file: the colour picture or the gray one, never
// the view used before. The marks are written here one by one, because this does not go through
// setViewMode().
void MainWindow::onHoleFileOpened(bool colour)
{
    // 2 and 1 are the same mode numbers that setViewMode() uses for colour and gray.
    adoptImageViewMode(colour ? 2 : 1);
    enableCkFileActions();
    activeViewWaveListGraph->setChecked(false);
    activeViewColorGraph->setChecked(colour);
    activeViewGrayGraph->setChecked(!colour);
    activeView3DGraph->setChecked(false);
    activeViewHDVGraph->setChecked(false);
    // The data list is a switch beside the five views, so its mark comes from its own flag.
    activeViewDataListGraph->setChecked(isShowDataList());
    // Unlike the other refreshes, this one resets the focus, as the focus belonged to the file
    // shown before.
    refreshPages(true);
}

void MainWindow::enableCzFileActions()
{
    // No history update is needed here: the sediment column disables undo and redo itself.
    applyCommandSet(true);
}

void MainWindow::onFocusSectionIndexChanged(int sectionIdx)
{
    // The page reports the new focus by signal and receives it back here as a setting, within the
    // same call, since the connection is direct.
    m_pCkPage->setFocusSectionIndex(sectionIdx);
}

void MainWindow::setCurrentPage(int index)
{
    m_pStackedWidget->setCurrentIndex(index);
}

void MainWindow::clearConvertedFlag()
{
    m_pDocument->clearConvertedFlag();
}

FileHeaderPtr MainWindow::fileHeader() const
{
    // The result can be null, so callers test it before they read the header.
    return m_pDocument->fileHeader();
}

// ---- language

void MainWindow::switchLanguage(const QString &lang)
{
    // The language applies at once; a message about keeping it speaks the new one.
    switchTranslator(lang);
    // Whether the write was kept is not known from this call; it arrives separately through the
    // notice set in the constructor and ends in showSettingState().
    writeConfig(settingGroup(), QLatin1String(ConfigKey::LANG), lang);
}

// Shows a notice when a setting could not be stored and removes it as soon as any later write
// succeeds, whichever setting that write was for.
void MainWindow::showSettingState(const QString &group, const QString &key, bool kept)
{
    if (kept) {
        m_pSettingNotice->dismiss();
        return;
    }
    // The default wording covers every setting not recognised below. The key is compared first and
    // the group last, so a language write is named as such whatever its group.
    QString what = tr("项目信息的默认值");
    if (key == QLatin1String(ConfigKey::LANG))
        what = tr("界面语言");
    else if (key == QLatin1String(ConfigKey::SHOW_FOCUS_WAVE))
        what = tr("聚焦波形的显示");
    else if (group == QLatin1String(ConfigKey::GROUP_APP))
        what = tr("最近使用的文件夹");
    m_pSettingNotice->showNotice(tr("设置未能保存：%1只在本次运行中有效").arg(what), kSettingNoticeMs);
}

void MainWindow::changeEvent(QEvent *event)
{
    // Qt sends this event when a translator is installed or removed, so the texts follow the
    // language without the language actions calling retranslateUi().
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // The labels' widths changed with their language.
        if (m_pToolBar)
            fitToolButtons();
        // The event ends here and is not passed to QMainWindow; all other events go on to it.
        update();
        return;
    }
    QMainWindow::changeEvent(event);
}

// Sets the texts again from the same source strings that were used to create the widgets. Text
// added to a menu, dock or tool bar elsewhere must be added here too, or it stays in the old
// language.
void MainWindow::retranslateUi()
{
    // The title is rebuilt from the document's name, so the name of the open file survives the
    // change.
    showDocumentTitle(m_pDocument->documentName());
    menuFile->setTitle(tr("文件(&F)"));
    menuInfo->setTitle(tr("参数设置(&P)"));
    menuView->setTitle(tr("查看(&V)"));
    menuTool->setTitle(tr("分析(&A)"));
    menuLanguage->setTitle(tr("语言(&L)"));
    menuLanguage->setStatusTip(tr("切换语言"));
    menuHelp->setTitle(tr("帮助(&H)"));
    // Covers every action through the table. The exception below must come after this loop, which
    // would otherwise overwrite it with the table's text.
    for (const ActionDef &def : actionTable()) {
        QAction *action = this->*def.member;
        action->setText(tr(def.text));
        action->setStatusTip(def.statusTip ? tr(def.statusTip) : tr(def.text));
    }
    // The one text that reads differently once the language has changed.
    signalTranslation->setText(tr("信号平移"));
    m_pGainDock->setWindowTitle(tr("增益设置"));
    m_pToolBar->setWindowTitle(tr("工具栏"));
}

// ---- closing

bool MainWindow::confirmClose()
{
    // Without unsaved changes the window closes without a question.
    if (!isModified())
        return true;
    const auto answer = Modal::message(this, QMessageBox::Question, tr("提示"),
                                       tr("当前文件未保存，确实要退出程序吗?"),
                                       QMessageBox::Ok | QMessageBox::Cancel,
                                       {{QMessageBox::Ok, tr("确定")}, {QMessageBox::Cancel, tr("取消")}});
    // Any answer other than Ok keeps the window open. Ok closes it without saving the changes.
    return answer == QMessageBox::Ok;
}

// Every normal way of closing passes through here, the Exit command included; an ignored event
// leaves the window open.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (confirmClose())
        event->accept();
    else
        event->ignore();
}

// ---- view and parameter commands

void MainWindow::on_actionFileExit_triggered()
{
    // Goes through closeEvent(), so leaving by the menu asks about unsaved changes just as closing
    // the window does.
    close();
}

void MainWindow::on_actionInfoProject_triggered()
{
    // The dialog lives as long as the window and may still hold the values of an earlier file, so
    // it is filled from the header each time before it appears.
    m_pProjectInfoDialog->loadFromHeader();
    m_pProjectInfoDialog->show();
}

void MainWindow::on_actionResultTableParam_triggered()
{
    // This dialog exists for the one call only, so its connection is made here and ends with it.
    ResultTableParamDialog dialog(nullptr);
    connect(&dialog, &ResultTableParamDialog::sigHeaderInfoChanged, this, &MainWindow::onHeaderInfoChanged);
    Modal::exec(&dialog);
}

void MainWindow::on_actionPrintContent_triggered() { m_pExport->printContent(); }

void MainWindow::on_activeViewWaveListGraph_triggered()
{
    // The wave list, column, HDV and data list commands first leave signal processing: the panel
    // is hidden and the mode switched off before the view changes. The colour and gray commands
    // leave both alone.
    m_pSignalProcessWidget->hide();
    setSignalProcessMode(false);
    setViewMode(0);
}

void MainWindow::on_activeViewColorGraph_triggered()
{
    // The gray flag is held by both the page and the model, so both are set, and before
    // setViewMode(), whose refresh then draws with the new value. The gray command does the same
    // with true.
    m_pCkPage->setGrayImageMode(false);
    CurrentFileInfo::instance()->setGrayImageMode(false);
    setViewMode(2);
}

void MainWindow::on_activeViewGrayGraph_triggered()
{
    m_pCkPage->setGrayImageMode(true);
    CurrentFileInfo::instance()->setGrayImageMode(true);
    setViewMode(1);
}

void MainWindow::on_activeView3DGraph_triggered()
{
    m_pSignalProcessWidget->hide();
    setSignalProcessMode(false);
    // The page is given the current analysis data first. The refresh after it is needed because
    // setViewMode() returns early when the columns are already shown, and the new data would not
    // be drawn.
    m_pCkPage->setWaveList(*CurrentFileInfo::instance()->anaDataList());
    refreshPages(false);
    setViewMode(3);
}

void MainWindow::on_activeViewDataListGraph_triggered()
{
    m_pSignalProcessWidget->hide();
    setSignalProcessMode(false);
    // Works as a switch and leaves the current view mode alone. The mark is then taken from the
    // flag, so the two agree even though the click has already toggled the mark.
    setShowDataList(!isShowDataList());
    activeViewDataListGraph->setChecked(isShowDataList());
    refreshPages(false);
}

void MainWindow::on_activeViewHDVGraph_triggered()
{
    m_pSignalProcessWidget->hide();
    setSignalProcessMode(false);
    setViewMode(4);
}

void MainWindow::on_activeViewFocusWave_triggered()
{
    // triggered is sent after the mark has changed, so isChecked() already gives the state the
    // user wants.
    const bool visible = activeViewFocusWave->isChecked();
    // Stored as 1 or 0, which the start-up code reads back as "not 0". If the write fails, the
    // page still follows the mark for this run.
    writeConfig(QLatin1String(ConfigKey::GROUP_VIEW), QLatin1String(ConfigKey::SHOW_FOCUS_WAVE), visible ? 1 : 0);
    m_pCkPage->setFocusWaveVisible(visible);
}

void MainWindow::on_activeGainView_triggered()
{
    // The mark is not set here; the dock's visibilityChanged signal does that.
    if (m_pGainDock->isHidden())
        m_pGainDock->show();
    else
        m_pGainDock->hide();
}

void MainWindow::on_actionAbout_triggered()
{
    ShowAboutDialog dialog(nullptr);
    Modal::exec(&dialog);
}

// ---- section choices

void MainWindow::on_showSectionXX_triggered() { m_pAnalysis->showSection(1); }
// 1, 2 and 3 are the first, the second and both sections, the numbering that the
// sectionModeChanged handler relies on when it subtracts 1. refreshPages() reaches these slots
// too, when it chooses a section for the file.
void MainWindow::on_showSectionYY_triggered() { m_pAnalysis->showSection(2); }
void MainWindow::on_showSectionXXYY_triggered() { m_pAnalysis->showSection(3); }

// ---- export and print roads, and the analysis commands

void MainWindow::on_actionFilePrintSetup_triggered() { m_pExport->printSetup(); }
// The slots from here on test nothing themselves; the command sets decide when their actions can
// be chosen.
void MainWindow::on_actionFilePrintPreview_triggered() { m_pExport->printPreview(); }
void MainWindow::on_actionFilePrint_triggered() { m_pExport->print(); }
void MainWindow::on_actionFileExportToImage_triggered() { m_pExport->exportToImage(); }
void MainWindow::on_actionFileExportToWord_triggered() { m_pExport->exportToWord(); }
void MainWindow::on_actionFileExportToExcel_triggered() { m_pExport->exportToExcel(); }
void MainWindow::on_actionFileAllExportToExcel_triggered() { m_pExport->exportFolderToExcel(); }
void MainWindow::on_manualAdjust_triggered() { m_pAnalysis->manualAdjust(); }
void MainWindow::on_autoAdjust_triggered() { m_pAnalysis->autoAdjust(); }
void MainWindow::on_smartAdjust_triggered() { m_pAnalysis->smartAdjust(); }
void MainWindow::on_signalAmplify_triggered() { m_pAnalysis->signalAmplify(); }
void MainWindow::on_imageFilter_triggered() { m_pAnalysis->imageFilter(); }
void MainWindow::on_zeroFront_triggered() { m_pAnalysis->zeroFront(); }
void MainWindow::on_zeroFrontAll_triggered() { m_pAnalysis->zeroFrontAll(); }
void MainWindow::on_zeroEnd_triggered() { m_pAnalysis->zeroEnd(); }
void MainWindow::on_zeroEndAll_triggered() { m_pAnalysis->zeroEndAll(); }
void MainWindow::on_zeroEndOffset_triggered() { m_pAnalysis->zeroEndOffset(); }
void MainWindow::on_zeroUpper_triggered() { m_pAnalysis->zeroUpper(); }
void MainWindow::on_signalTranslation_triggered() { m_pAnalysis->signalTranslation(); }
void MainWindow::on_invertSection_triggered() { m_pAnalysis->invertSection(); }
void MainWindow::on_zoomUp_triggered() { m_pAnalysis->zoomUp(); }
void MainWindow::on_zoomDown_triggered() { m_pAnalysis->zoomDown(); }
void MainWindow::on_undoAction_triggered() { m_pAnalysis->undo(); }
void MainWindow::on_redoAction_triggered() { m_pAnalysis->redo(); }
// Called directly from the page while the user adjusts a point; both indexes and the distance are
// passed on unchanged.
void MainWindow::onManualAdjustedDistance(int heightIdx, int sectionIdx, float distance)
{
    m_pAnalysis->manualAdjustedDistance(heightIdx, sectionIdx, distance);
}
// Both directions share one command: false shifts to the left and true to the right.
void MainWindow::onOffsetFirstWavePosLeft(int sectionIdx) { m_pAnalysis->shiftSignal(sectionIdx, false); }
void MainWindow::onOffsetFirstWavePosRight(int sectionIdx) { m_pAnalysis->shiftSignal(sectionIdx, true); }
void MainWindow::onSignalProcess(int sectionIdx) { m_pAnalysis->signalProcess(sectionIdx); }
// Also runs when a view command hides the panel, because hiding it reports a close.
void MainWindow::onCloseSignalProcessWidget() { m_pAnalysis->closeSignalProcessPanel(); }

// ---- the file roads and the document's notifications: the document controller runs them

bool MainWindow::isModified() const
{
    return m_pDocument->isModified();
}

// An empty name gives the plain program title. For a.dat the title is followed by two spaces, the
// star and the name: "  ★a.dat".
void MainWindow::showDocumentTitle(const QString &fileName)
{
    QString title = tr("Merivo 成孔成槽数据分析软件");
    if (!fileName.isEmpty())
        title += QStringLiteral("  ★") + fileName;
    setWindowTitle(title);
}

// Nothing is returned to the window from these commands: the title, the page, the command set and
// the folder scan follow from the signals the document controller sends.
void MainWindow::on_actionFileOpen_triggered() { m_pDocument->open(); }
void MainWindow::on_actionFileSave_triggered() { m_pDocument->save(); }
void MainWindow::on_actionFileSaveAs_triggered() { m_pDocument->saveAs(); }
void MainWindow::on_actionFileFixupFirstDepth_triggered() { m_pDocument->fixupFirstDepth(); }
// connectSignals() names this slot by text, so its two QString parameters must keep matching that
// string.
void MainWindow::onSelectedFykFile(QString strDir, QString strFilePath) { m_pDocument->loadFykFile(strDir, strFilePath); }
void MainWindow::onSelectedTczFile(QString strDir, QString strFilePath) { m_pDocument->loadTczFile(strDir, strFilePath); }
// Shared by the gain panel, the project dialog and the table parameter dialog. It does not learn
// which of them sent the change, so the document controller treats them alike.
void MainWindow::onHeaderInfoChanged() { m_pDocument->onHeaderInfoChanged(); }
// Reached from the gain panel at once and from the project dialog by way of the event loop.
void MainWindow::onSectionDistanceChanged(int sectionIdx) { m_pDocument->onSectionDistanceChanged(sectionIdx); }
