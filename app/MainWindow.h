#pragma once
// The one top-level window: menus, toolbar, status bar, the two pages in a stack, the gain
// dock and the parameter panels, and the slots every command reaches. The slots of the file
// roads forward to the DocumentController, the analysis slots to AnalysisCommands, the export
// and print slots to the ExportController.

#include <QList>
#include <QMainWindow>
#include <QSharedPointer>
#include <QStringList>

#include "core/FykRecords.h"

class AnalysisCommands;
class DocumentController;
class ExportController;
class FolderScanner;
class GainSettingWidget;
class ProjectInfoDialog;
class QAction;
class QDockWidget;
class QMenu;
class QStackedWidget;
class QStatusBar;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class ShowCkWaveDataWidget;
class ShowCzWaveDataWidget;
class SignalProcessWidget;
class StatusNotice;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(const QString &filePath, QWidget *parent = nullptr);
    ~MainWindow() override;

    // How long the status bar tells that a setting was not kept, unless kept again before.
    static constexpr int kSettingNoticeMs = 20000;

    // Redraws both pages and re-derives the section choices from the open file.
    void refreshPages(bool resetFocus);
    // Switches the hole/trench page between wave list 0, gray 1, colour 2, 3D 3 and HDV 4.
    void setViewMode(int mode);
    int viewMode() const { return m_nImageViewMode; }
    // The command sets of an open hole/trench file and of an open sediment file.
    void enableCkFileActions();
    void enableCzFileActions();
    // With an open hole/trench file, undo and redo are enabled exactly when there is a step.
    void updateHistoryActions();
    void setCurrentPage(int index);
    void clearConvertedFlag();
    // Starts a background scan of names in dir that marks the analysis files in the list.
    void startFolderScan(const QString &dir, const QStringList &names);
    // Asks the unsaved-changes question on closing; true when the window may close.
    bool confirmClose();
    // The open document's modified state (the Save action's enabled state).
    bool isModified() const;

    ShowCkWaveDataWidget *ckPage() const { return m_pCkPage; }
    ShowCzWaveDataWidget *czPage() const { return m_pCzPage; }
    GainSettingWidget *gainSettingWidget() const { return m_pGainSettingWidget; }
    // The window's action of that member name ("actionFileSave", "undoAction"): the window owns
    // and connects its actions; a controller or a test that must trigger or read one asks here.
    // A name the window has no action of is a fault of the caller and ends the program.
    QAction *action(const QString &name) const;
    SignalProcessWidget *signalProcessWidget() const { return m_pSignalProcessWidget; }
    QSharedPointer<_file_header_info> fileHeader() const;
    DocumentController *document() const { return m_pDocument; }
    AnalysisCommands *analysisCommands() const { return m_pAnalysis; }
    ExportController *exportController() const { return m_pExport; }

    // The product title, followed by "  ★" and fileName when one is given.
    void showDocumentTitle(const QString &fileName);
    // Takes over the image view mode a load decided (without the refresh of setViewMode).
    void adoptImageViewMode(int mode) { m_nImageViewMode = qint16(mode); }

signals:
    void sigZoomScaleChanged();
    void sigMarkFykAnaFile(QString fileName);

public slots:
    void onFocusSectionIndexChanged(int sectionIdx);

private slots:
    // File
    void on_actionFileOpen_triggered();
    void on_actionFileSave_triggered();
    void on_actionFileSaveAs_triggered();
    void on_actionFilePrintSetup_triggered();
    void on_actionFilePrintPreview_triggered();
    void on_actionFilePrint_triggered();
    void on_actionFileExportToImage_triggered();
    void on_actionFileExportToWord_triggered();
    void on_actionFileExportToExcel_triggered();
    void on_actionFileAllExportToExcel_triggered();
    void on_actionFileFixupFirstDepth_triggered();
    // View and parameters
    void on_actionFileExit_triggered();
    void on_actionInfoProject_triggered();
    void on_actionResultTableParam_triggered();
    void on_actionPrintContent_triggered();
    void on_activeViewWaveListGraph_triggered();
    void on_activeViewColorGraph_triggered();
    void on_activeViewGrayGraph_triggered();
    void on_activeView3DGraph_triggered();
    void on_activeViewDataListGraph_triggered();
    void on_activeViewHDVGraph_triggered();
    void on_activeViewFocusWave_triggered();
    void on_activeGainView_triggered();
    void on_actionAbout_triggered();
    // Analysis
    void on_manualAdjust_triggered();
    void on_autoAdjust_triggered();
    void on_smartAdjust_triggered();
    void on_signalAmplify_triggered();
    void on_imageFilter_triggered();
    void on_zeroFront_triggered();
    void on_zeroFrontAll_triggered();
    void on_zeroEnd_triggered();
    void on_zeroEndAll_triggered();
    void on_zeroEndOffset_triggered();
    void on_zeroUpper_triggered();
    void on_signalTranslation_triggered();
    void on_invertSection_triggered();
    void on_zoomUp_triggered();
    void on_zoomDown_triggered();
    void on_undoAction_triggered();
    void on_redoAction_triggered();
    void on_showSectionXX_triggered();
    void on_showSectionYY_triggered();
    void on_showSectionXXYY_triggered();
    // Document roads and notifications
    void onSelectedFykFile(QString strDir, QString strFilePath);
    void onHeaderInfoChanged();
    void onSectionDistanceChanged(int sectionIdx);
    void onManualAdjustedDistance(int heightIdx, int sectionIdx, float distance);
    void onSelectedTczFile(QString strDir, QString strFilePath);
    void onOffsetFirstWavePosLeft(int sectionIdx);
    void onOffsetFirstWavePosRight(int sectionIdx);
    void onSignalProcess(int sectionIdx);
    void onCloseSignalProcessWidget();
    // A hole/trench file was opened: the command set, the view marks, a redraw from the top.
    void onHoleFileOpened(bool colour);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct ActionDef;
    static const QVector<ActionDef> &actionTable();

    void initUi();
    void initWindow();
    void setWindowRect(int width, int height);
    void createActions();
    void createToolBar();
    // Labelled tool buttons while the window is at least scaled(1280) wide and the labelled bar
    // fits in it; icons only otherwise, so no button goes into the bar's overflow menu.
    void fitToolButtons();
    void createStatusBar();
    void createPages();
    void connectSignals();
    void retranslateUi();
    void switchLanguage(const QString &lang);
    // A settings write failed: the status bar says which choice holds for this session only,
    // until the settings are kept again (kept) or for kSettingNoticeMs.
    void showSettingState(const QString &group, const QString &key, bool kept);
    void applyCommandSet(bool sediment);

    // Menus and actions, named as their object names; others reach an action through action().
    QMenu *menuFile = nullptr;
    QAction *actionFileOpen = nullptr;
    QAction *actionFileSave = nullptr;
    QAction *actionFileSaveAs = nullptr;
    QAction *actionFilePrintSetup = nullptr;
    QAction *actionFilePrintPreview = nullptr;
    QAction *actionFilePrint = nullptr;
    QAction *actionFileExportToImage = nullptr;
    QAction *actionFileExportToExcel = nullptr;
    QAction *actionFileExportToWord = nullptr;
    QAction *actionFileFixupFirstDepth = nullptr;
    QAction *actionFileExit = nullptr;
    QMenu *menuInfo = nullptr;
    QAction *actionInfoProject = nullptr;
    QAction *actionResultTableParam = nullptr;
    QAction *actionPrintContent = nullptr;
    QMenu *menuView = nullptr;
    QAction *activeViewWaveListGraph = nullptr;
    QAction *activeViewColorGraph = nullptr;
    QAction *activeViewGrayGraph = nullptr;
    QAction *activeView3DGraph = nullptr;
    QAction *activeViewDataListGraph = nullptr;
    QAction *activeViewHDVGraph = nullptr;
    QAction *activeViewFocusWave = nullptr;
    QAction *activeGainView = nullptr;
    QAction *actionShowSection = nullptr;
    QAction *showSectionXX = nullptr;
    QAction *showSectionYY = nullptr;
    QAction *showSectionXXYY = nullptr;
    QMenu *menuTool = nullptr;
    QAction *manualAdjust = nullptr;
    QAction *autoAdjust = nullptr;
    QAction *smartAdjust = nullptr;
    QAction *signalAmplify = nullptr;
    QAction *imageFilter = nullptr;
    QAction *zeroFront = nullptr;
    QAction *zeroEnd = nullptr;
    QAction *zeroFrontAll = nullptr;
    QAction *zeroEndAll = nullptr;
    QAction *zeroEndOffset = nullptr;
    QAction *zeroUpper = nullptr;
    QAction *zoomUp = nullptr;
    QAction *zoomDown = nullptr;
    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
    QAction *invertSection = nullptr;
    QAction *signalTranslation = nullptr;
    QMenu *menuLanguage = nullptr;
    QAction *actionLanguageChinese = nullptr;
    QAction *actionLanguageEnglish = nullptr;
    QMenu *menuHelp = nullptr;
    QAction *actionAbout = nullptr;

private:
    QMenu *m_pSectionMenu = nullptr;
    QToolBar *m_pToolBar = nullptr;
    QList<QToolButton *> m_toolButtons;
    QStatusBar *m_pStatusBar = nullptr;
    StatusNotice *m_pSettingNotice = nullptr;
    QWidget *m_pCentralWidget = nullptr;
    QVBoxLayout *m_pCentralLayout = nullptr;
    QStackedWidget *m_pStackedWidget = nullptr;
    ShowCkWaveDataWidget *m_pCkPage = nullptr;
    ShowCzWaveDataWidget *m_pCzPage = nullptr;
    GainSettingWidget *m_pGainSettingWidget = nullptr;
    QDockWidget *m_pGainDock = nullptr;
    SignalProcessWidget *m_pSignalProcessWidget = nullptr;
    ProjectInfoDialog *m_pProjectInfoDialog = nullptr;
    qint16 m_nImageViewMode = -1;
    QString m_strStartFilePath;
    FolderScanner *m_pFolderScanner = nullptr;
    DocumentController *m_pDocument = nullptr;
    AnalysisCommands *m_pAnalysis = nullptr;
    ExportController *m_pExport = nullptr;
};
