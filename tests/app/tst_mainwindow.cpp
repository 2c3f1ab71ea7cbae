// The real main window, built offscreen: its menus and actions with their names, texts, icons
// and states in each command set, toolbar, status bar, dock, language switch, view modes,
// section choices, close question, about box and the marking of analysis files in the list.
// Every modal dialog is answered through the one modal seam.
#include "app/AppStart.h"
#include "app/FolderScanner.h"
#include "app/MainWindow.h"
#include "app/ShowAboutDialog.h"
#include "common/TestEnv.h"
#include "common/app/WindowTestEnv.h"
#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "dialogs/GainSettingWidget.h"
#include "platform/DataDirs.h"
#include "tools/synth/Synth.h"
#include "views/ShowCkWaveDataWidget.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>
#include <atomic>
#include <functional>
#include <memory>

namespace {

// Answers every modal dialog of the window; records what was asked.
struct DialogAnswers
{
    // Gets an entry for every dialog, in the order they were opened, while texts gets one for
    // message boxes alone. The two lists can therefore differ in length.
    QStringList titles;
    QStringList texts;
    // What the handler returns as the dialog's result. Cancel is the default, so a question that a
    // test did not expect is declined.
    int answer = QMessageBox::Cancel;
    // Optional look at the dialog while it still exists, called after its title and text are
    // recorded.
    std::function<void(QDialog *)> examine;

    void install()
    {
        // The handler keeps a pointer to this object and reads answer and examine when a dialog
        // comes up, not now. A test may thus change them after install(), and the object has to
        // outlive the handler.
        Modal::setHandler([this](QDialog *dialog) {
            titles << dialog->windowTitle();
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                texts << box->text();
            if (examine)
                examine(dialog);
            return answer;
        });
    }
};

// Makes a file of zeros but for the version text at its start and one byte further on. Apart from
// their names, files made here differ in that text alone, so a different mark in the file list has
// to come from it. Returns false if the file cannot be opened or not all bytes are written.
bool writeFykFile(const QString &path, const QByteArray &versionText)
{
    QByteArray bytes(10240, '\0');
    // Takes out as many bytes as it puts in, so the length stays 10240 and the byte set next keeps
    // its offset.
    bytes.replace(0, versionText.size(), versionText);
    bytes[125] = char(0x02); // 512 samples per channel, no groups
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Finds an action by its object name among the window's children; the three names listed go
// through MainWindow::action() instead. findChild() gives null for an unknown name, which the
// caller checks before using the action.
QAction *namedAction(MainWindow &w, const QString &name)
{
    if (name == "actionShowSection")
        return w.action(QStringLiteral("actionShowSection"));
    if (name == "actionLanguageChinese")
        return w.action(QStringLiteral("actionLanguageChinese"));
    if (name == "actionLanguageEnglish")
        return w.action(QStringLiteral("actionLanguageEnglish"));
    return w.findChild<QAction *>(name);
}

} // namespace

// Each test builds windows of its own, but the settings file, the translator, the section mode,
// the data table switch and the CurrentFileInfo instance belong to the whole process. init()
// resets the settings file, the table switch and the section mode. A test that changes the
// language has to change it back, because the tests after it compare Chinese texts.
class TstMainWindow : public QObject
{
    Q_OBJECT

private:
    DialogAnswers m_dialogs;

    static void resetConfig()
    {
        // QFile::remove() takes away a file but not a folder. The next line deals with a folder,
        // which settingNotKeptIsTold() puts in this place.
        QFile::remove(configFilePath());
        QDir(configFilePath()).removeRecursively();   // a test's folder in its place
        setShowDataList(false);
        // Mode 3 is both sections, 1 is section XX alone and 2 is section YY alone.
        setSectionMode(3);
    }

private slots:
    void initTestCase()
    {
        fykInitResources();
        QVERIFY(createDataDirs());
        m_dialogs.install();
    }

    void init()
    {
        resetConfig();
        // Clears what the last test left, above all an examine function that refers to that test's
        // local variables. The assignment works in place, so the address held by the handler stays
        // right.
        m_dialogs = DialogAnswers();
        m_dialogs.install();
    }

    // An empty handler takes out the one that points into this object.
    void cleanupTestCase() { Modal::setHandler({}); }

    void frameIsBuiltAsDesigned()
    {
        MainWindow w{QString()};
        QCOMPARE(w.objectName(), QStringLiteral("FykAnalysisMainDlg"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Merivo 成孔成槽数据分析软件"));
        // The state is a set of flags, so the maximised bit is tested by itself and others may be
        // set beside it.
        QVERIFY(w.windowState() & Qt::WindowMaximized);

        QStringList menus;
        for (QAction *a : w.menuBar()->actions())
            menus << a->menu()->objectName() + "=" + a->text();
        QCOMPARE(menus, QStringList({"menuFile=文件(&F)", "menuInfo=参数设置(&P)", "menuView=查看(&V)",
                                     "menuTool=分析(&A)", "menuLanguage=语言(&L)", "menuHelp=帮助(&H)"}));
        QCOMPARE(w.findChild<QMenu *>(QStringLiteral("menuLanguage"))->statusTip(), QStringLiteral("切换语言"));

        // Toolbar: nineteen buttons in their own order, each group closed by a separator.
        auto *bar = w.findChild<QToolBar *>();
        QVERIFY(bar);
        QCOMPARE(bar->windowTitle(), QStringLiteral("工具栏"));
        QCOMPARE(bar->iconSize(), QSize(scaled(32), scaled(32)));
        QStringList entries;
        // Separators are written as "|" in the same list, so the one comparison below checks the
        // order of the buttons, the grouping and that nothing was added.
        for (QAction *a : bar->actions()) {
            if (a->isSeparator()) {
                entries << "|";
                continue;
            }
            // The name is taken from the button's default action, the one a click triggers; the
            // toolbar's own action may be no more than a wrapper round the button.
            auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a));
            QVERIFY(button);
            entries << button->defaultAction()->objectName();
        }
        QCOMPARE(entries.join(' '),
                 QStringLiteral("actionFileOpen actionFileSave actionFileSaveAs actionFilePrintSetup "
                                "actionFilePrintPreview actionFilePrint actionFileExportToImage actionFileExportToWord "
                                "actionFileExportToExcel | activeViewWaveListGraph activeViewColorGraph "
                                "activeViewGrayGraph activeView3DGraph activeViewHDVGraph activeViewDataListGraph | "
                                "activeGainView manualAdjust | undoAction redoAction |"));

        QStatusBar *status = w.statusBar();
        QCOMPARE(status->objectName(), QStringLiteral("statusBar"));
        QCOMPARE(status->height(), scaled(20));
        QVERIFY(!status->isSizeGripEnabled());
        QCOMPARE(status->styleSheet(),
                 QStringLiteral("QStatusBar#statusBar{border: 1px solid #CDCDCD;\nborder-radius: 0px;\n"
                                "margin-left:   0px;\nmargin-top:    0px;\nmargin-right:  0px;\n"
                                "margin-bottom: 0px;};"));

        // The dock holds the gain panel (in a scroll area of its own for short screens).
        QDockWidget *dock = nullptr;
        auto *gain = w.findChild<GainSettingWidget *>();
        QVERIFY(gain);
        // The window has more docks than this one, signalProcessWidget among them, so the dock is
        // found through the panel inside it. isAncestorOf() also holds with the scroll area in
        // between, where comparing d->widget() with the panel would fail.
        for (QDockWidget *d : w.findChildren<QDockWidget *>()) {
            if (d->widget() && d->widget()->isAncestorOf(gain))
                dock = d;
        }
        QVERIFY(dock);
        QCOMPARE(dock->windowTitle(), QStringLiteral("增益设置"));
        QCOMPARE(dock->features(), QDockWidget::NoDockWidgetFeatures);
        QCOMPARE(w.dockWidgetArea(dock), Qt::RightDockWidgetArea);
        // With no file open the pole speed row is hidden; enableCzFileActions() is what brings it
        // up.
        QVERIFY(!gain->isPoleSpeedVisible());

        auto *stack = w.findChild<QStackedWidget *>();
        QCOMPARE(stack->count(), 2);
        // A window without a file starts on the ck page.
        QCOMPARE(stack->currentIndex(), 0);
        QCOMPARE(stack->widget(0), static_cast<QWidget *>(w.ckPage()));
    }

    void actionsInEveryCommandSet_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("icon");       // an icon from the resource tree
        QTest::addColumn<bool>("menuIcon");   // icon visible in the menu
        QTest::addColumn<int>("ck");          // -1 untouched, 0 disabled, 1 enabled
        QTest::addColumn<int>("cz");
        // One row describes one action. The checkable, checked and enabled columns are the state
        // of a new window with no file; ck and cz are the enabled state after the command set of
        // that name. With -1 the action has to keep the value of the enabled column.
        auto row = [](const char *name, const char *text, const char *tip, bool checkable, bool checked, bool enabled,
                      bool icon, bool menuIcon, int ck, int cz) {
            QTest::newRow(name) << QString(name) << QString::fromUtf8(text) << QString::fromUtf8(tip) << checkable
                                << checked << enabled << icon << menuIcon << ck << cz;
        };
        row("actionFileOpen", "打开文件", "打开文件", false, false, true, true, false, -1, -1);
        // Neither command set touches Save. It becomes enabled when the open document is changed,
        // as closingAsksOnlyWithUnsavedChanges() and gainPanelEditsReachTheHeader() show.
        row("actionFileSave", "保存", "保存文件", false, false, false, true, false, -1, -1);
        row("actionFileSaveAs", "另存为", "另存为", false, false, false, true, false, 1, 1);
        row("actionFilePrintSetup", "打印设置", "打印设置", false, false, false, true, false, 1, 1);
        row("actionFilePrintPreview", "打印预览", "打印预览", false, false, false, true, false, 1, 1);
        row("actionFilePrint", "打印", "打印", false, false, false, true, false, 1, 1);
        row("actionFileExportToWord", "输出到Word", "输出到Word", false, false, false, true, false, 1, 1);
        row("actionFileExportToImage", "输出到图片", "输出到图片", false, false, false, true, false, 1, 1);
        // Enabled for ck and disabled for cz, unlike the other two exports, so going from one set
        // to the other must also switch actions off.
        row("actionFileExportToExcel", "输出到Excel", "输出到Excel", false, false, false, true, false, 1, 0);
        row("actionFileFixupFirstDepth", "修复首测点异常", "修复首测点异常", false, false, true, false, false, -1, -1);
        row("actionFileExit", "退出", "退出", false, false, true, false, true, -1, -1);
        row("actionInfoProject", "工程信息", "工程信息设置", false, false, false, false, true, 1, 1);
        row("actionResultTableParam", "数表参数", "数表参数设置", false, false, false, false, true, 1, 0);
        row("actionPrintContent", "打印内容", "打印内容设置", false, false, false, false, true, 1, 1);
        row("activeViewWaveListGraph", "曲线波列", "显示曲线波列图", true, true, false, true, false, 1, 0);
        row("activeViewColorGraph", "彩色图", "显示彩色图", true, false, false, true, false, 1, 0);
        row("activeViewGrayGraph", "灰度图", "显示灰度图", true, false, false, true, false, 1, 0);
        row("activeView3DGraph", "柱状图", "显示柱状图", true, false, false, true, false, 1, 0);
        row("activeViewDataListGraph", "数据表", "显示数据表", true, false, false, true, false, 1, 0);
        row("activeViewHDVGraph", "HDV图", "显示HDV图", true, false, false, true, false, 1, 0);
        // Starts unchecked because init() removed the settings file that stores this switch.
        // Neither command set changes whether it is enabled.
        row("activeViewFocusWave", "聚焦波形", "显示聚焦波形", true, false, true, false, false, -1, -1);
        // This action carries the submenu with the three section choices. It follows the command
        // sets, while the choices below keep their own state, which refreshPages() sets from the
        // header of a hole or trench file.
        row("actionShowSection", "显示剖面", "显示剖面", false, false, false, false, false, 1, 0);
        row("showSectionXX", "剖面1-3", "", true, false, true, false, true, -1, -1);
        row("showSectionYY", "剖面2-4", "", true, false, true, false, true, -1, -1);
        // The start mark agrees with section mode 3 set by resetConfig().
        row("showSectionXXYY", "双剖面", "", true, true, true, false, true, -1, -1);
        row("zoomUp", "放大", "放大", false, false, false, false, false, 1, 0);
        row("zoomDown", "缩小", "缩小", false, false, false, false, false, 1, 0);
        row("manualAdjust", "人工判读", "人工判读", true, false, false, true, false, 1, 0);
        row("autoAdjust", "自动判读", "自动判读", false, false, false, false, false, 1, 0);
        row("smartAdjust", "增强自动判读", "增强自动判读", false, false, false, false, false, 1, 0);
        row("signalAmplify", "信号增强", "信号增强", false, false, false, false, false, 1, 0);
        row("imageFilter", "图像滤波", "图像滤波", false, false, false, false, false, 1, 0);
        row("zeroFront", "前端清零", "前端清零", false, false, false, false, false, 1, 0);
        row("zeroEnd", "后端清零", "后端清零", false, false, false, false, false, 1, 0);
        row("zeroEndOffset", "平移后端清零", "平移后端清零", false, false, false, false, false, 1, 0);
        row("zeroFrontAll", "一键前端清零", "一键全部前端清零", false, false, false, false, false, 1, 0);
        row("zeroEndAll", "一键后端清零", "一键全部后端清零", false, false, false, false, false, 1, 0);
        row("zeroUpper", "剖面上端清零", "剖面上端清零", false, false, false, false, false, 1, 0);
        row("signalTranslation", "剖面信号平移", "剖面信号平移", false, false, false, false, false, 1, 0);
        row("undoAction", "撤销", "撤销", false, false, false, true, false, 1, 0);
        row("redoAction", "重做", "重做", false, false, false, true, false, 1, 0);
        row("invertSection", "剖图面上下镜像", "剖图面上下镜像", false, false, false, false, false, 1, 0);
        row("activeGainView", "增益设置", "显示增益设置", true, true, false, true, false, 1, 0);
        // Chinese is the language in force when the settings hold none, and the texts in this
        // table are compared in it.
        row("actionLanguageChinese", "简体中文", "", true, true, true, false, true, -1, -1);
        row("actionLanguageEnglish", "英文", "", true, false, true, false, true, -1, -1);
        row("actionAbout", "关于", "显示软件相关信息", false, false, true, false, true, -1, -1);
    }
    void actionsInEveryCommandSet()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        QFETCH(bool, checkable);
        QFETCH(bool, checked);
        QFETCH(bool, enabled);
        QFETCH(bool, icon);
        QFETCH(bool, menuIcon);
        QFETCH(int, ck);
        QFETCH(int, cz);

        MainWindow w{QString()};
        QAction *action = namedAction(w, name);
        QVERIFY2(action, qPrintable(name));
        QCOMPARE(action->text(), text);
        QCOMPARE(action->statusTip(), tip);
        QCOMPARE(action->isCheckable(), checkable);
        QCOMPARE(action->isChecked(), checked);
        QCOMPARE(action->isEnabled(), enabled);
        QCOMPARE(!action->icon().isNull(), icon);
        QCOMPARE(action->isIconVisibleInMenu(), menuIcon);

        w.enableCkFileActions();
        // Save has ck -1 and enabled false, so false is expected after either set. The Excel
        // export has ck 1 and cz 0: enabled here, disabled after the cz set and enabled again
        // after the last call.
        QCOMPARE(action->isEnabled(), ck < 0 ? enabled : ck == 1);
        w.enableCzFileActions();
        QCOMPARE(action->isEnabled(), cz < 0 ? enabled : cz == 1);
        w.enableCkFileActions(); // a later load switches back
        QCOMPARE(action->isEnabled(), ck < 0 ? enabled : ck == 1);
    }

    void commandSetsSetThePoleSpeedRow()
    {
        MainWindow w{QString()};
        auto *gain = w.findChild<GainSettingWidget *>();
        // The cz set comes first because the row is hidden at the start: hiding it can be seen
        // only after it was shown.
        w.enableCzFileActions();
        QVERIFY(gain->isPoleSpeedVisible());
        w.enableCkFileActions();
        QVERIFY(!gain->isPoleSpeedVisible());
    }

    void shortcuts()
    {
        MainWindow w{QString()};
        QCOMPARE(w.action(QStringLiteral("signalAmplify"))->shortcut(), QKeySequence(Qt::Key_A));
        // The expected key is the platform's first binding for the command. value(0) gives an
        // empty sequence where the platform has none, and then the action must have no shortcut
        // either.
        QCOMPARE(w.action(QStringLiteral("actionFileOpen"))->shortcut(), QKeySequence::keyBindings(QKeySequence::Open).value(0));
        QCOMPARE(w.action(QStringLiteral("actionFileSave"))->shortcut(), QKeySequence::keyBindings(QKeySequence::Save).value(0));
        QVERIFY(w.action(QStringLiteral("actionShowSection"))->menu());
        // Compares pointers in order: the submenu has to hold the very actions that action() hands
        // out, with nothing else among them.
        QCOMPARE(w.action(QStringLiteral("actionShowSection"))->menu()->actions(),
                 QList<QAction *>({w.action(QStringLiteral("showSectionXX")), w.action(QStringLiteral("showSectionYY")), w.action(QStringLiteral("showSectionXXYY"))}));
    }

    void keyAAmplifiesOnlyWithAFileOpen()
    {
        MainWindow w{QString()};
        w.show();
        // Qt gives a shortcut to the active window alone, so without this and the wait below the
        // key press could go nowhere, and the first count of 0 would prove nothing.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QSignalSpy spy(w.action(QStringLiteral("signalAmplify")), &QAction::triggered);
        QTest::keyClick(&w, Qt::Key_A);
        // The key did arrive, but the action is disabled with no file, so its shortcut does not
        // fire.
        QCOMPARE(spy.count(), 0);
        // Stands in for opening a file: it enables the action, and one key press then has to
        // trigger it exactly once.
        w.enableCkFileActions();
        QTest::keyClick(&w, Qt::Key_A);
        QCOMPARE(spy.count(), 1);
    }

    // Goes from Chinese to English and back in one window. Each switch has to store the language,
    // move the check mark and renew the texts of menus, actions, toolbar, dock and page without
    // building the window again.
    void switchingToEnglishRetranslatesAndBack()
    {
        MainWindow w{QString()};
        w.action(QStringLiteral("actionLanguageEnglish"))->trigger();
        QCoreApplication::processEvents(); // the language change reaches the windows as posted events
        QCOMPARE(readConfig("setting", "lang").toString(), QStringLiteral("en_US"));
        QVERIFY(w.action(QStringLiteral("actionLanguageEnglish"))->isChecked());
        QVERIFY(!w.action(QStringLiteral("actionLanguageChinese"))->isChecked());
        QCOMPARE(w.windowTitle(), QStringLiteral("Merivo Analysis Software"));
        QStringList menus;
        for (QAction *a : w.menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, QStringList({"File(&F)", "Params Setting(&P)", "View(&V)", "Analysis(&A)", "Language(&L)",
                                     "Help(&H)"}));
        QCOMPARE(w.findChild<QMenu *>(QStringLiteral("menuLanguage"))->statusTip(), QStringLiteral("Switch Languages"));
        QCOMPARE(w.action(QStringLiteral("actionFileOpen"))->text(), QStringLiteral("Open"));
        QCOMPARE(w.action(QStringLiteral("actionFileSave"))->statusTip(), QStringLiteral("File Save"));
        QCOMPARE(w.action(QStringLiteral("actionFileFixupFirstDepth"))->text(), QStringLiteral("Initial Point Correction"));
        QCOMPARE(w.action(QStringLiteral("zeroFrontAll"))->statusTip(), QStringLiteral("Clear Front All"));
        QCOMPARE(w.action(QStringLiteral("activeViewHDVGraph"))->statusTip(), QStringLiteral("Show HDV Graph"));
        QCOMPARE(w.action(QStringLiteral("showSectionXXYY"))->text(), QStringLiteral("All Profiles"));
        QCOMPARE(w.action(QStringLiteral("actionAbout"))->statusTip(), QStringLiteral("Show About Information"));
        // This action has another text after a switch than at construction: 剖面信号平移 in a new
        // window, but 信号平移 after switching back at the end of this test. Its status tip keeps the
        // longer wording.
        QCOMPARE(w.action(QStringLiteral("signalTranslation"))->text(), QStringLiteral("Signal Parallel Moving"));
        QCOMPARE(w.action(QStringLiteral("signalTranslation"))->statusTip(), QStringLiteral("Section Signal Translation"));
        QCOMPARE(w.findChild<QToolBar *>()->windowTitle(), QStringLiteral("Toolbar"));
        QCOMPARE(w.findChild<QDockWidget *>(QStringLiteral("gainDock"))->windowTitle(), QStringLiteral("Gain Settings"));
        QCOMPARE(w.ckPage()->findChild<QLabel *>("labelCurrentDirName")->text(), QStringLiteral("Current Directory"));

        // Every menu and action text of the window has its English text in the catalogue.
        const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
        // Gathers the menus themselves, their entries and one level of submenus. tr() returns its
        // source text where the catalogue has no entry, so a Chinese character left in a text or
        // status tip points to a missing translation. Separators have empty texts and pass.
        QList<QAction *> menuActions;
        for (QAction *m : w.menuBar()->actions()) {
            menuActions << m;
            for (QAction *a : m->menu()->actions())
                menuActions << a << (a->menu() ? a->menu()->actions() : QList<QAction *>());
        }
        QVERIFY(menuActions.contains(w.action(QStringLiteral("showSectionXXYY")))); // the submenu is walked too
        for (QAction *a : menuActions) {
            QVERIFY2(!chinese.match(a->text()).hasMatch(), qPrintable(a->text()));
            QVERIFY2(!chinese.match(a->statusTip()).hasMatch(), qPrintable(a->statusTip()));
        }

        // The about box built afterwards speaks English too.
        w.action(QStringLiteral("actionAbout"))->trigger();
        // value(0) gives an empty string if no dialog came up, so the comparison fails instead of
        // reading past the end of the list.
        QCOMPARE(m_dialogs.titles.value(0), QStringLiteral("About the Software"));

        // Choosing the current language again keeps it chosen.
        w.action(QStringLiteral("actionLanguageEnglish"))->trigger();
        QVERIFY(w.action(QStringLiteral("actionLanguageEnglish"))->isChecked());

        // Besides testing the way back, this restores the language for the tests that follow, as
        // the translator outlives the window.
        w.action(QStringLiteral("actionLanguageChinese"))->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(readConfig("setting", "lang").toString(), QStringLiteral("zh_CN"));
        QVERIFY(w.action(QStringLiteral("actionLanguageChinese"))->isChecked());
        QVERIFY(!w.action(QStringLiteral("actionLanguageEnglish"))->isChecked());
        QCOMPARE(w.action(QStringLiteral("actionFileOpen"))->text(), QStringLiteral("打开文件"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Merivo 成孔成槽数据分析软件"));
        QCOMPARE(w.action(QStringLiteral("signalTranslation"))->text(), QStringLiteral("信号平移"));
    }

    // A settings file that cannot be written: the choice holds for this session, and the status
    // bar tells it for every choice not kept (not again for the same value), until a write
    // keeps the settings again.
    void settingNotKeptIsTold()
    {
        // A folder in the settings file's place: no write can replace it, whoever runs the test.
        QVERIFY(QDir().mkpath(configFilePath()));
        // Runs on every way out of the test, a failed check included. It is made before the window
        // and so runs after the window is destroyed. The folder has to go first, or the write at
        // the end would fail like those before it.
        const auto restore = qScopeGuard([] {
            QDir(configFilePath()).removeRecursively();
            switchTranslator("zh_CN");
            writeConfig("View", "showFocusWave", 0);   // kept again, for the tests after this one
        });
        MainWindow w{QString()};
        auto *notice = w.statusBar()->findChild<QLabel *>(QStringLiteral("settingNotice"));
        QVERIFY(notice);
        QVERIFY(notice->isHidden());
        // A hidden notice counts as nothing told, whatever text is left in it. isHidden() is asked
        // because the window is not shown here: isVisible() would be false for every child of it,
        // even a notice meant to be seen.
        const auto told = [notice] { return notice->isHidden() ? QString() : notice->text(); };
        const QString focusWaves = MainWindow::tr("设置未能保存：%1只在本次运行中有效").arg(MainWindow::tr("聚焦波形的显示"));
        QAction *focus = w.action(QStringLiteral("activeViewFocusWave"));
        // The checks below compare with this start state rather than with a fixed value, as each
        // trigger flips the mark.
        const bool shown = focus->isChecked();
        focus->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(told(), focusWaves);
        QCOMPARE(focus->isChecked(), !shown);   // it applies all the same
        // Reading gives the new value although the file could not be written, so for this session
        // the settings answer from what was last set, not from the disk.
        QCOMPARE(readConfig("View", "showFocusWave").toBool(), !shown);
        // Hidden by hand, so that the next check sees a notice told anew and not the one left
        // standing.
        notice->hide();
        focus->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(told(), focusWaves);   // another choice, told again

        // Another setting says its own, in the language just chosen.
        w.action(QStringLiteral("actionLanguageEnglish"))->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(w.windowTitle(), QStringLiteral("Merivo Analysis Software"));
        // Written out in English rather than built with tr(): the notice has to be in the new
        // language already, though it tells that this very choice was not stored.
        QCOMPARE(told(), QStringLiteral("The settings could not be saved: the interface language applies to this session only"));
        WindowTestEnv::picture(w, QStringLiteral("setting-not-kept.png"));

        // Kept again: the notice goes, and the language chosen meanwhile is stored with it.
        QVERIFY(QDir(configFilePath()).removeRecursively());
        focus->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(told(), QString());
        QCOMPARE(readConfig("View", "showFocusWave").toBool(), focus->isChecked());
        QVERIFY(testenv::readAll(configFilePath()).contains("lang=en_US"));
        // Puts the folder back in the file's place. After a write that worked, the next failure
        // has to be told again, even for a setting that was told before.
        QVERIFY(QFile::remove(configFilePath()));
        QVERIFY(QDir().mkpath(configFilePath()));
        focus->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(told(), QStringLiteral("The settings could not be saved: showing the focused waves applies to this session only"));

        // Writing works from here on, so the choice of Chinese has to be found in the settings
        // afterwards.
        QVERIFY(QDir(configFilePath()).removeRecursively());
        w.action(QStringLiteral("actionLanguageChinese"))->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(readConfig("setting", "lang").toString(), QStringLiteral("zh_CN"));
    }

    void englishAtStartComesFromTheConfiguration()
    {
        // The language is stored and the translator set before the window exists, so its texts are
        // English from construction on and no language change comes along to renew them. That is
        // why the signal translation action shows its first text below.
        QVERIFY(writeConfig("setting", "lang", "en_US"));
        switchTranslator("en_US");
        {
            MainWindow w{QString()};
            QVERIFY(w.action(QStringLiteral("actionLanguageEnglish"))->isChecked());
            QVERIFY(!w.action(QStringLiteral("actionLanguageChinese"))->isChecked());
            QCOMPARE(w.action(QStringLiteral("activeGainView"))->text(), QStringLiteral("Gain Settings"));
            // At construction the signal translation action keeps its first text.
            QCOMPARE(w.action(QStringLiteral("signalTranslation"))->text(), QStringLiteral("Section Signal Translation"));
        }
        // The window is gone by now, so it does not take part in this change. Later tests need
        // Chinese again.
        switchTranslator("zh_CN");
    }

    void viewModeSwitch_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("checkedAction");
        // The numbers are the page's view modes. Gray is 1 and colour is 2, although colour stands
        // before gray on the toolbar, so a mode cannot be taken from a button's place.
        QTest::newRow("wave list") << 0 << "activeViewWaveListGraph";
        QTest::newRow("gray") << 1 << "activeViewGrayGraph";
        QTest::newRow("colour") << 2 << "activeViewColorGraph";
        QTest::newRow("3D") << 3 << "activeView3DGraph";
        QTest::newRow("HDV") << 4 << "activeViewHDVGraph";
    }
    void viewModeSwitch()
    {
        QFETCH(int, mode);
        QFETCH(QString, checkedAction);
        MainWindow w{QString()};
        const QStringList views = {"activeViewWaveListGraph", "activeViewGrayGraph", "activeViewColorGraph",
                                   "activeView3DGraph", "activeViewHDVGraph"};
        // Checked beforehand, so that the check after the switch can tell whether setViewMode()
        // left the mark of the data table alone.
        w.action(QStringLiteral("activeViewDataListGraph"))->setChecked(true);
        w.setViewMode(mode);
        QCOMPARE(w.viewMode(), mode);
        QCOMPARE(w.ckPage()->viewMode(), mode);
        for (const QString &v : views)
            QCOMPARE(w.findChild<QAction *>(v)->isChecked(), v == checkedAction);
        QVERIFY(w.action(QStringLiteral("activeViewDataListGraph"))->isChecked()); // not a view mode

        // Choosing the view already shown (its action toggles off) keeps the view and its mark.
        w.findChild<QAction *>(checkedAction)->setChecked(false);
        w.setViewMode(mode);
        QVERIFY(w.findChild<QAction *>(checkedAction)->isChecked());
        QCOMPARE(w.ckPage()->viewMode(), mode);

        // A value outside the modes moves no check mark.
        w.findChild<QAction *>(checkedAction)->setChecked(true);
        w.setViewMode(7);
        for (const QString &v : views)
            QCOMPARE(w.findChild<QAction *>(v)->isChecked(), v == checkedAction);
    }

    void viewCommandsHideTheSignalPanel()
    {
        MainWindow w{QString()};
        w.show();
        w.enableCkFileActions();
        auto *panel = w.findChild<QDockWidget *>("signalProcessWidget");
        QVERIFY(panel);
        for (QAction *view : {w.action(QStringLiteral("activeViewWaveListGraph")), w.action(QStringLiteral("activeView3DGraph")), w.action(QStringLiteral("activeViewHDVGraph")),
                              w.action(QStringLiteral("activeViewDataListGraph"))}) {
            // Panel and mode are switched on again for each command, so each one has to switch
            // them off itself and cannot pass on the work of the one before.
            panel->show();
            setSignalProcessMode(true);
            view->trigger();
            QVERIFY2(panel->isHidden(), qPrintable(view->objectName()));
            // The panel and the signal process mode are separate states: hiding the panel alone
            // would leave the mode on.
            QVERIFY(!isSignalProcessMode());
        }
        // For these two commands the test checks the mode and the kind of image, not the panel.
        // They have to differ in grayImageMode() as well as in the mode number.
        w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
        QCOMPARE(w.viewMode(), 1);
        QVERIFY(w.ckPage()->grayImageMode());
        w.action(QStringLiteral("activeViewColorGraph"))->trigger();
        QCOMPARE(w.viewMode(), 2);
        QVERIFY(!w.ckPage()->grayImageMode());
    }

    void dataTableIsAToggle()
    {
        MainWindow w{QString()};
        w.enableCkFileActions();
        // init() set the switch to off, so the first trigger turns the table on and the second
        // turns it off. The global switch and the check mark have to agree after both.
        w.action(QStringLiteral("activeViewDataListGraph"))->trigger();
        QVERIFY(isShowDataList());
        QVERIFY(w.action(QStringLiteral("activeViewDataListGraph"))->isChecked());
        w.action(QStringLiteral("activeViewDataListGraph"))->trigger();
        QVERIFY(!isShowDataList());
        QVERIFY(!w.action(QStringLiteral("activeViewDataListGraph"))->isChecked());
    }

    void sectionChoicesFollowTheOpenFile_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("trenchType");
        QTest::addColumn<QString>("checked"); // "" none
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("mode");
        QTest::newRow("hole") << 0 << 0 << "showSectionXXYY" << true << 3;
        // Type 1 would mean section YY for a trench, so this row shows that the trench type counts
        // for shape 1 alone.
        QTest::newRow("square pile") << 2 << 1 << "showSectionXXYY" << true << 3;
        // Types 0, 2 and 3 leave section XX, types 1, 4 and 5 section YY. The one section is
        // marked and all three choices are disabled, so the user cannot change to a section the
        // trench does not have.
        for (int type : {0, 2, 3})
            QTest::addRow("trench type %d along X", type) << 1 << type << "showSectionXX" << false << 1;
        for (int type : {1, 4, 5})
            QTest::addRow("trench type %d along Y", type) << 1 << type << "showSectionYY" << false << 2;
        // 6 is outside the types 0 to 5: no choice is marked, all are disabled, and the mode is
        // still 3.
        QTest::newRow("unknown trench type") << 1 << 6 << "" << false << 3;
    }
    void sectionChoicesFollowTheOpenFile()
    {
        QFETCH(int, shape);
        QFETCH(int, trenchType);
        QFETCH(QString, checked);
        QFETCH(bool, enabled);
        QFETCH(int, mode);
        MainWindow w{QString()};
        // Triggering XX takes the mark from XXYY, and the next line takes it from XX as well. With
        // none of the three marked, a mark found after the refresh has to come from the refresh.
        w.action(QStringLiteral("showSectionXX"))->trigger(); // a user choice before the refresh
        w.action(QStringLiteral("showSectionXX"))->setChecked(false);
        setSectionMode(3);
        // Kind 0 is a hole or trench file and kind 1 a sediment file. The header is filled in by
        // hand, so no file is needed to reach each combination of shape and type.
        w.fileHeader()->nFileKind = 0;
        w.fileHeader()->fyk.nHoleShape = int16_t(shape);
        w.fileHeader()->fyk.nTrenchType = uint8_t(trenchType);
        w.refreshPages(false);
        for (QAction *a : {w.action(QStringLiteral("showSectionXX")), w.action(QStringLiteral("showSectionYY")), w.action(QStringLiteral("showSectionXXYY"))}) {
            QCOMPARE(a->isChecked(), a->objectName() == checked);
            QCOMPARE(a->isEnabled(), enabled);
        }
        QCOMPARE(sectionMode(), mode);
        // The choices follow the model's one axis rule.
        const int axis = getTrenchAxis(w.fileHeader());
        QCOMPARE(sectionMode(), axis == 1 ? 1 : (axis == 2 ? 2 : 3));
    }

    void sedimentRefreshLeavesTheSectionChoices()
    {
        MainWindow w{QString()};
        // XX with mode 1 is not what a new window starts with (XXYY and mode 3), so a refresh that
        // reset the choices would show in all three checks.
        w.action(QStringLiteral("showSectionXX"))->trigger();
        w.fileHeader()->nFileKind = 1;
        w.refreshPages(false);
        QVERIFY(w.action(QStringLiteral("showSectionXX"))->isChecked());
        QVERIFY(!w.action(QStringLiteral("showSectionXXYY"))->isChecked());
        QCOMPARE(sectionMode(), 1);
    }

    void gainDockFollowsItsAction()
    {
        MainWindow w{QString()};
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.enableCkFileActions();
        auto *dock = w.findChild<QDockWidget *>(QStringLiteral("gainDock"));
        QVERIFY(dock && dock->isAncestorOf(w.findChild<GainSettingWidget *>()));
        // The dock starts shown, so the first trigger hides it and the second brings it back. Its
        // hidden state is checked at once, while the check mark may follow through the event loop
        // and is polled with QTRY_VERIFY.
        w.action(QStringLiteral("activeGainView"))->trigger();
        QVERIFY(dock->isHidden());
        QTRY_VERIFY(!w.action(QStringLiteral("activeGainView"))->isChecked());
        w.action(QStringLiteral("activeGainView"))->trigger();
        QVERIFY(!dock->isHidden());
        QTRY_VERIFY(w.action(QStringLiteral("activeGainView"))->isChecked());
        // The action is not used here, so its mark has to follow the dock itself and not just the
        // clicks on the action.
        dock->hide(); // hidden by any means
        QTRY_VERIFY(!w.action(QStringLiteral("activeGainView"))->isChecked());
    }

    void gainPanelEditsReachTheHeader()
    {
        // Without a file neither is stored.
        MainWindow w{QString()};
        // The signals are emitted directly, as the panel would do after an edit. With no file open
        // the window has to ignore them: the header keeps its zeros and Save stays disabled.
        auto *gain = w.findChild<GainSettingWidget *>();
        emit gain->sigTestStandardChanged(2);
        QCOMPARE(int(w.fileHeader()->fyk.nTestStandard), 0);
        emit gain->sigPoleSpeedChanged(12.5f);
        QCOMPARE(w.fileHeader()->cz.fCzStep, 0.0f);
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());

        // The test standard of a hole/trench file and the probe speed of a sediment file are
        // saved with the file: storing another value marks the document.
        QTemporaryDir dir;
        const QString hole = dir.filePath("G.fyk");
        const QString sediment = dir.filePath("G.tcz");
        QVERIFY(synth::writeFyk(hole, synth::smallPlan(4, 64), synth::FileVersion::Ana20));
        QVERIFY(synth::writeTcz(sediment, synth::TczPlan()));
        {
            MainWindow h{hole};
            auto *panel = h.findChild<GainSettingWidget *>();
            emit panel->sigTestStandardChanged(2);
            QCOMPARE(int(h.fileHeader()->fyk.nTestStandard), 2);
            // The changed header field alone makes the document unsaved; no record was touched.
            QVERIFY(h.action(QStringLiteral("actionFileSave"))->isEnabled());
        }
        {
            MainWindow c{sediment};
            auto *panel = c.findChild<GainSettingWidget *>();
            // Checked before the edit, so that the enabled state below comes from the new speed
            // and not from opening the file.
            QVERIFY(!c.action(QStringLiteral("actionFileSave"))->isEnabled());
            emit panel->sigPoleSpeedChanged(12.5f);
            QCOMPARE(c.fileHeader()->cz.fCzStep, 12.5f);
            QVERIFY(c.action(QStringLiteral("actionFileSave"))->isEnabled());
        }
    }

    // Closes one window three times: unchanged, changed with the answer Cancel, and changed with
    // the answer Ok. It lives on the stack and outlasts a close, so it can be shown again.
    void closingAsksOnlyWithUnsavedChanges()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("C.fyk");
        QVERIFY(synth::writeFyk(path, synth::smallPlan(4, 64), synth::FileVersion::Ana20));
        MainWindow w{path};
        w.show();
        QVERIFY(w.close());
        // Every dialog leaves its title here, so an empty list means that nothing was asked.
        QVERIFY(m_dialogs.titles.isEmpty());

        // An edit of the records marks the document.
        w.show();
        QCoreApplication::processEvents();
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());
        CurrentFileInfo *model = CurrentFileInfo::instance();
        model->pushUndoState();
        // Channel 1 of record 0 gets a position that surely differs from its present one: 11 if it
        // is 10, otherwise 10. Storing the same value again might not count as a change.
        model->setFirstWavePos(1, 0, model->anaData(0)->nFirstWavePos[1] == 10 ? 11 : 10);
        QVERIFY(w.action(QStringLiteral("actionFileSave"))->isEnabled());
        m_dialogs.answer = QMessageBox::Cancel;
        // close() returns false when the window refuses the close event, which is how Cancel has
        // to show.
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(m_dialogs.titles, QStringList({"提示"}));
        QCOMPARE(m_dialogs.texts, QStringList({"当前文件未保存，确实要退出程序吗?"}));

        // The edit is still unsaved, so it takes the answer Ok to let the window go, this time by
        // way of the exit command.
        m_dialogs.answer = QMessageBox::Ok;
        w.action(QStringLiteral("actionFileExit"))->trigger();
        QVERIFY(!w.isVisible());
    }

    void aboutBoxShowsTheVersionLine()
    {
        MainWindow w{QString()};
        // A failed check inside the function below returns from that function alone. The flag is
        // set as its last step, so the test also stops if the box never came up or was not
        // examined to the end.
        bool examined = false;
        m_dialogs.examine = [&](QDialog *dialog) {
            QVERIFY(qobject_cast<ShowAboutDialog *>(dialog));
            QCOMPARE(dialog->objectName(), QStringLiteral("ShowAboutDialog"));
            // Equal minimum and maximum sizes are what make the box fixed at 480 by 320.
            QCOMPARE(dialog->minimumSize(), QSize(480, 320));
            QCOMPARE(dialog->maximumSize(), QSize(480, 320));
            QVERIFY(!(dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
            QCOMPARE(dialog->findChild<QLabel *>("labelSoftwareVersion")->text(), QStringLiteral("KR-Merivo V5.2.7234"));
            QCOMPARE(dialog->findChild<QLabel *>("labelSoftwareName")->text(), QString());
            examined = true;
        };
        w.action(QStringLiteral("actionAbout"))->trigger();
        QVERIFY(examined);
        QCOMPARE(m_dialogs.titles, QStringList({"关于软件"}));
    }

    void focusWaveSettingSurvivesARestart()
    {
        {
            MainWindow w{QString()};
            QVERIFY(!w.ckPage()->isFocusWaveVisible());
            w.action(QStringLiteral("activeViewFocusWave"))->trigger();
            // The value is stored at the moment of the choice, not when the window closes.
            QCOMPARE(readConfig("View", "showFocusWave").toInt(), 1);
            QVERIFY(w.ckPage()->isFocusWaveVisible());
        }
        // A second window in the same process stands for the restart. It has to take the mark and
        // the panel from the stored value, as nothing is left of the first window.
        MainWindow again{QString()};
        QVERIFY(again.action(QStringLiteral("activeViewFocusWave"))->isChecked());
        QVERIFY(again.ckPage()->isFocusWaveVisible());
        // The switch is on in this window, so one trigger has to store 0.
        again.action(QStringLiteral("activeViewFocusWave"))->trigger();
        QCOMPARE(readConfig("View", "showFocusWave").toInt(), 0);
    }

    // The panel and the check mark read the stored switch alike, whatever was written there.
    void focusWavePanelAndMarkAgree_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("1") << QVariant(1);
        QTest::newRow("0") << QVariant(0);
        // This text is true for toBool() but 0 for toInt(). If the panel and the mark read the
        // setting in these two ways, they would disagree.
        QTest::newRow("true, written by hand") << QVariant(QStringLiteral("true"));
    }
    void focusWavePanelAndMarkAgree()
    {
        QFETCH(QVariant, stored);
        // Stored before the window is built, as the window takes the value up during construction.
        writeConfig("View", "showFocusWave", stored);
        MainWindow w{QString()};
        // The check asks for agreement only and does not say which state a stored value has to
        // give.
        QCOMPARE(w.ckPage()->isFocusWaveVisible(), w.action(QStringLiteral("activeViewFocusWave"))->isChecked());
    }

    void startPathListsItsFolderAndMarksAnalysisFiles()
    {
        QTemporaryDir dir;
        // The folder name has a space and Chinese characters, so the listing, the scan and the
        // stored path all have to cope with both.
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("孔 数据"));
        QVERIFY(QDir().mkpath(folder));
        // Two raw and two analysed versions. The marks have to follow the version text inside:
        // RA.fyk is raw, although its name has an A in it.
        QVERIFY(writeFykFile(folder + "/R.fyk", FykVersionText::Raw16));
        QVERIFY(writeFykFile(folder + "/A.fyk", FykVersionText::Ana20));
        QVERIFY(writeFykFile(folder + "/RA.fyk", FykVersionText::Raw14));
        QVERIFY(writeFykFile(folder + "/B1.fyk", FykVersionText::Ana10));

        MainWindow w(folder + "/R.fyk");
        auto *list = w.ckPage()->findChild<QListWidget *>("listWidgetFileName");
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->currentItem()->text(), QStringLiteral("R.fyk"));
        // An item without a colour of its own gives an invalid QColor, which is not equal to blue.
        // The name must be in the list, because value(0) gives null for a missing one and is used
        // at once; the count above makes sure of that.
        auto isBlue = [list](const char *name) {
            return list->findItems(name, Qt::MatchExactly).value(0)->data(Qt::ForegroundRole).value<QColor>()
                   == QColor(Qt::blue);
        };
        // The scan runs beside the window and its marks arrive as events, so they are waited for
        // instead of checked once.
        QTRY_VERIFY(isBlue("A.fyk") && isBlue("B1.fyk"));
        QVERIFY(!isBlue("R.fyk"));
        QVERIFY(!isBlue("RA.fyk"));
        // What is kept is the folder, not the file that was opened in it.
        QCOMPARE(readConfig("App", "fileDir").toString(), folder);
    }

    // A slow scan of the folder listed before marks nothing in the folder listed now, not even
    // a file of the same name that was never analysed.
    void slowScanOfAnEarlierFolderMarksNothingNow()
    {
        QTemporaryDir dir;
        const QString before = dir.filePath("before"), now = dir.filePath("now");
        QVERIFY(QDir().mkpath(before) && QDir().mkpath(now));
        QVERIFY(writeFykFile(before + "/same.fyk", FykVersionText::Ana20));
        QVERIFY(writeFykFile(now + "/same.fyk", FykVersionText::Raw16));
        QVERIFY(writeFykFile(now + "/other.fyk", FykVersionText::Raw16));
        MainWindow w{QString()};
        auto *scanner = w.findChild<FolderScanner *>();
        QVERIFY(scanner);
        // Both are atomic because the probe uses them on the scanner's thread while the test goes
        // on here: inside tells that the probe was entered, release lets it go on.
        std::atomic<bool> release{false};
        std::atomic<int> inside{0};
        // Replaces the scanner's own file check. Paths in the first folder wait until released,
        // which makes that scan as slow as the test needs; other paths pass straight through, and
        // the result is the real one in both cases.
        scanner->setProbe([&](const QString &path) {
            if (path.startsWith(before)) {
                ++inside;
                while (!release)
                    QThread::msleep(1);
            }
            return FolderScanner::isAnalysisFile(path);
        });
        w.ckPage()->setFile(before + "/same.fyk");
        w.startFolderScan(before, w.ckPage()->fileNames());
        // The first scan must already be held inside the probe before the folder changes.
        // Otherwise it might be dropped before it began, and no late mark could be tried. The
        // first folder has one file, hence 1.
        QTRY_COMPARE(int(inside), 1);
        w.ckPage()->setFile(now + "/same.fyk");
        w.startFolderScan(now, w.ckPage()->fileNames());
        // Now the first scan goes on and finds its same.fyk analysed, while the list already shows
        // the raw file of that name.
        release = true;
        // Waits for the scanner's work alone; marks already sent still need the event loop, which
        // the next line runs.
        scanner->waitForFinished();
        QTest::qWait(50); // marks travel as queued events
        auto *list = w.ckPage()->findChild<QListWidget *>("listWidgetFileName");
        QCOMPARE(list->count(), 2);
        for (int i = 0; i < list->count(); ++i)
            QVERIFY2(list->item(i)->data(Qt::ForegroundRole).value<QColor>() != QColor(Qt::blue),
                     qPrintable(list->item(i)->text()));
    }

    void missingStartPathStartsEmpty()
    {
        // A path that does not exist lists nothing and must not be remembered as the last folder.
        // init() removed the settings, so an invalid value means that this window stored none.
        MainWindow w(QStringLiteral("/no/such/file.fyk"));
        QCOMPARE(w.ckPage()->findChild<QListWidget *>("listWidgetFileName")->count(), 0);
        QVERIFY(!readConfig("App", "fileDir").isValid());
    }

    void logGetsTheUnmatchedSlotWarning()
    {
        const QString log = localDataDir() + "/log.txt";
        // An old log could already hold the warning, so it is removed first and what is found
        // below was written by this window.
        QFile::remove(log);
        MainWindow w{QString()};
        QFile f(log);
        // The window is still alive while the file is read, so the line has to be on disk by now
        // and not wait for the log to be closed.
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Qt connects slots named on_object_signal by themselves and warns when it finds no object
        // to match. The slot name in the log shows that a warning given while the window is built
        // reaches the file.
        QVERIFY(f.readAll().contains("on_actionFileAllExportToExcel_triggered"));
    }
};

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
