// Every file the program writes for the user, with the disk failing under it: Save, Save As in
// the three versions, the Word report, the report image, the printout to a PDF file, the
// workbook, the print options (param_config.xml) and the settings file (config.ini). The fault
// comes at the first byte, in the middle, in the last bytes (a disk that took every write into
// its cache and cannot place the end), at the close of the synced file (a network file system
// that reports the failed write-back only then), or at the final rename (the target held by
// another program). Each time the earlier file stays byte for byte, no temporary is left, the user is
// told why, and nothing reports success.
//
// The test runs with the disk fault injector preloaded into its own process (it starts itself
// again so) and drives one real main window on the offscreen platform, its dialogs answered
// through the modal seam; each case sets the injector's fault only around the road it drives.
#include "app/MainWindow.h"
#include "DocxContent.h"
#include "common/FaultProbe.h"
#include "common/TestEnv.h"
#include "common/app/WindowTestEnv.h"
#include "core/ConfigIni.h"
#include "core/SysConfig.h"
#include "dialogs/ShowProgressDialog.h"
#include "platform/DataDirs.h"
#include "reports/PrintOptionDialog.h"
#include "tools/synth/Synth.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <cerrno>
#include <memory>
#include <unistd.h>

namespace {

// Notes that a widget was shown.
class ShowWatcher : public QObject
{
public:
    bool shown = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        shown = shown || event->type() == QEvent::Show;
        return false;
    }
};

class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    int opened = 0;
public slots:
    void open(const QUrl &) { ++opened; }
};

QByteArray earlierContent()
{
    QByteArray bytes;
    for (int i = 0; i < 400; ++i)
        bytes += "an earlier file of the user ";
    return bytes;
}

// The warnings of the program (the settings file's failure is a log line only), on their way
// to the program's log.
QStringList g_warnings;
QtMessageHandler g_programLog = nullptr;

void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << text;
    if (g_programLog)
        g_programLog(type, context, text);
}

// The injector's fault for one road, set while the road runs.
class FaultScope
{
public:
    explicit FaultScope(const QStringList &settings)
        : m_settings(settings)
    {
        for (const QString &kv : m_settings)
            faultprobe::set(qPrintable(kv.section(QLatin1Char('='), 0, 0)), kv.section(QLatin1Char('='), 1));
    }
    ~FaultScope()
    {
        for (const QString &kv : m_settings)
            faultprobe::set(qPrintable(kv.section(QLatin1Char('='), 0, 0)), QString());
    }

private:
    QStringList m_settings;
};

// What the user met on one road.
struct Outcome {
    QStringList told;   // the texts of warning and error boxes, log warnings, the settings notice
    bool success = false;   // the overlay's "导出完毕", the written file handed to the desktop, Save done
    bool overlaySeen = false;       // a progress overlay run for real was on the screen
    bool overlayStood = false;      // it still stood a second after showing the outcome
    bool overlayShownWhenTold = false;   // a box came while a progress overlay was on the screen
};

// Whether a progress overlay is on the screen.
bool overlayShown()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<ShowProgressDialog *>(w) && w->isVisible())
            return true;
    return false;
}

} // namespace

class TstFaultTable : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_rec;     // the recordings (and the data folder of the window)
    QString m_out;     // the outputs
    QString m_hole;    // the analysis recording the output roads write from
    std::unique_ptr<MainWindow> m_window;
    UrlRecorder m_urls;
    QString m_target;     // what the save dialogs answer
    QString m_openPath;   // what the open dialog answers
    QString m_road;
    QString m_shot;       // a picture of the box that tells a failure (FYK_SHOTS_DIR)
    bool m_realOverlay = false;   // the overlays run modally as the user meets them

    static QString targetName(const QString &road)
    {
        if (road == "save")
            return QStringLiteral("fault-hole.fyk");
        if (road.startsWith("saveas"))
            return QStringLiteral("fault-out.fyk");
        if (road == "word")
            return QStringLiteral("fault-out.docx");
        if (road == "image")
            return QStringLiteral("fault-out.jpg");
        if (road == "pdf")
            return QStringLiteral("fault-out.pdf");
        if (road == "workbook")
            return QStringLiteral("fault-out.xlsx");
        if (road == "settings")
            return QString::fromLatin1(SYS_CONFIG_FILE_NAME);
        return QStringLiteral("config.ini");
    }
    // The file a road writes: the settings files are the program's own, one each.
    QString targetPath(const QString &road, const QString &name) const
    {
        if (road == "save")
            return QDir(m_rec).filePath(name);
        if (road == "settings")
            return sysConfigFilePath();
        if (road == "config")
            return configFilePath();
        return QDir(m_out).filePath(name);
    }
    // Why the user is told the file was not written, by road and fault; empty where the road
    // says only that it failed (the two settings files).
    static QString cause(const QString &road, const QString &fault)
    {
        if (road == "settings" || road == "config")
            return QString();
        const bool document = road == "save" || road.startsWith("saveas");
        if (fault == "rename")
            return document ? MainWindow::tr("文件正被另一个程序使用。") : MainWindow::tr("目标文件正被占用");
        return document ? MainWindow::tr("磁盘空间不足。") : MainWindow::tr("磁盘已满");
    }

    void answerDialogs()
    {
        Modal::setFileHandler([this](const Modal::FileRequest &request, QString *selectedFilter) {
            if (!request.save)
                return m_openPath;
            if (selectedFilter) {
                const QStringList choices = request.filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
                *selectedFilter = choices.value(m_road == "saveas10" ? 1 : m_road == "saveasraw" ? 2 : 0);
            }
            return m_target;
        });
        Modal::setHandler([this](QDialog *dialog) -> int {
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                if (box->icon() == QMessageBox::Critical || box->icon() == QMessageBox::Warning) {
                    m_outcome.told << box->text();
                    m_outcome.overlayShownWhenTold = m_outcome.overlayShownWhenTold || overlayShown();
                    if (!m_shot.isEmpty())
                        WindowTestEnv::picture(*box, m_shot);
                }
                return QMessageBox::Ok;   // "open another file" over a modified one, too
            }
            if (auto *overlay = qobject_cast<ShowProgressDialog *>(dialog)) {
                if (m_realOverlay)
                    return runOverlay(overlay);
                const QString outcome = WindowTestEnv::outcomeOf(dialog);
                m_outcome.success = m_outcome.success || outcome.startsWith(MainWindow::tr("导出完毕"));
                return QDialog::Accepted;
            }
            if (auto *print = qobject_cast<QPrintDialog *>(dialog)) {
                print->printer()->setOutputFormat(QPrinter::PdfFormat);
                print->printer()->setOutputFileName(m_target);
                return QDialog::Accepted;
            }
            if (auto *options = qobject_cast<PrintOptionDialog *>(dialog)) {
                options->okButton()->click();
                return options->result();
            }
            return QDialog::Rejected;
        });
    }

    // The overlay shown modally until its export ends it; one that still stands a second after
    // it shows the outcome is closed here (and counted), so that a fault cannot hang the test.
    int runOverlay(ShowProgressDialog *overlay)
    {
        const QString done = MainWindow::tr("导出完毕");
        const QString failed = MainWindow::tr("导出失败");
        QLabel *label = overlay->findChild<QLabel *>(QStringLiteral("progressText"));
        ShowWatcher shows;
        overlay->installEventFilter(&shows);
        QElapsedTimer sinceOutcome;
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, overlay, [&] {
            if (!label || !(label->text().startsWith(done) || label->text().startsWith(failed)))
                return;
            if (!sinceOutcome.isValid())
                sinceOutcome.start();
            else if (sinceOutcome.elapsed() > 1000 && overlay->isVisible()) {
                m_outcome.overlayStood = true;
                overlay->done(QDialog::Accepted);
            }
        });
        watch.start();
        const int result = overlay->exec();
        overlay->removeEventFilter(&shows);
        m_outcome.overlaySeen = m_outcome.overlaySeen || shows.shown;
        m_outcome.success = m_outcome.success || (label && label->text().startsWith(done));
        return result;
    }

    QLabel *settingNotice() const
    {
        return m_window->statusBar()->findChild<QLabel *>(QStringLiteral("settingNotice"));
    }

    // Opens path in the window as the user does (File, Open).
    bool open(const QString &path)
    {
        m_openPath = path;
        m_window->action(QStringLiteral("actionFileOpen"))->trigger();
        return m_window->windowTitle().contains(QFileInfo(path).fileName());
    }

    // The recording a road writes from is open in the window: for Save a raw recording at the
    // target (it opens modified), else the analysis recording.
    bool prepareRoad(const QString &road, const QString &target)
    {
        if (road != "save")
            return m_window->windowTitle().contains(QFileInfo(m_hole).fileName()) || open(m_hole);
        return synth::writeFyk(target, WindowTestEnv::recordingPlan(12, 64), synth::FileVersion::Raw16) && open(target)
               && m_window->isModified();
    }

    // Drives one road of the window onto target with the injector's settings in place.
    Outcome drive(const QString &road, const QString &target, const QStringList &fault)
    {
        m_road = road;
        m_target = target;
        m_outcome = Outcome();
        m_urls.opened = 0;
        g_warnings.clear();
        m_window->statusBar()->clearMessage();
        settingNotice()->hide();
        {
            const FaultScope scope(fault);
            MainWindow &w = *m_window;
            if (road == "save")
                w.action(QStringLiteral("actionFileSave"))->trigger();
            else if (road.startsWith("saveas"))
                w.action(QStringLiteral("actionFileSaveAs"))->trigger();
            else if (road == "word")
                w.action(QStringLiteral("actionFileExportToWord"))->trigger();
            else if (road == "image")
                w.action(QStringLiteral("actionFileExportToImage"))->trigger();
            else if (road == "pdf")
                w.action(QStringLiteral("actionFilePrint"))->trigger();
            else if (road == "workbook")
                w.action(QStringLiteral("actionFileExportToExcel"))->trigger();
            else if (road == "settings")
                w.action(QStringLiteral("actionFilePrintSetup"))->trigger();
            else
                w.action(QStringLiteral("activeViewFocusWave"))->trigger();
        }
        if (road == "save")
            m_outcome.success = !m_window->isModified();
        m_outcome.success = m_outcome.success || m_urls.opened > 0;
        // The settings file's failure is a log line and a notice in the status bar: the value
        // applies for the session and is not kept.
        if (road == "config") {
            QCoreApplication::processEvents();   // the notice comes queued from the writer
            for (const QString &line : qAsConst(g_warnings))
                if (line.startsWith(QLatin1String("writeConfig")))
                    m_outcome.told << line;
            if (!settingNotice()->isHidden())
                m_outcome.told << settingNotice()->text();
        }
        return m_outcome;
    }

    Outcome m_outcome;

    // Drives road without a fault onto its clean target; the file it wrote.
    QByteArray writeClean(const QString &road, Outcome *outcome)
    {
        const bool own = road == "settings" || road == "config";
        const QString target = targetPath(road, own ? targetName(road) : QStringLiteral("clean-") + targetName(road));
        if (!own)
            QFile::remove(target);
        if (!prepareRoad(road, target))
            return QByteArray();
        *outcome = drive(road, target, {});
        const QByteArray written = testenv::readAll(target);
        if (!own)
            QFile::remove(target);
        return written;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(WindowTestEnv::prepare());
        m_rec = m_dir.filePath(QStringLiteral("rec"));
        m_out = m_dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(m_rec));
        QVERIFY(QDir().mkpath(m_out));
        m_hole = WindowTestEnv::writeRecording(m_dir, QStringLiteral("rec/hole.fyk"), WindowTestEnv::recordingPlan(12, 64));
        QVERIFY(!m_hole.isEmpty());
        QVERIFY2(faultprobe::set("FYK_FAULT_WRITE_MATCH", QString()), "the fault injector is not loaded");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");
        answerDialogs();
        // The print options as the program's start loads them.
        QVERIFY(loadSysConfig(sysConfigFilePath()));
        m_window.reset(new MainWindow(QString()));
        g_programLog = qInstallMessageHandler(recordWarnings);   // the window installed the program's log
        QVERIFY(open(m_hole));
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(g_programLog);
        m_window.reset();
        Modal::setHandler({});
        Modal::setFileHandler({});
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        qInstallMessageHandler(nullptr);
    }

    // Without a fault every road writes its file and reports it as it does.
    void cleanRoadWrites_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("reported");   // the road announces success (overlay, file opened, Save done)
        QTest::newRow("Save") << "save" << true;
        QTest::newRow("Save As 2.0") << "saveas20" << false;
        QTest::newRow("Save As 1.0") << "saveas10" << false;
        QTest::newRow("Save As raw") << "saveasraw" << false;
        QTest::newRow("Word") << "word" << true;
        QTest::newRow("image") << "image" << true;
        QTest::newRow("PDF") << "pdf" << false;
        QTest::newRow("workbook") << "workbook" << true;
        QTest::newRow("print options") << "settings" << false;
        QTest::newRow("settings") << "config" << false;
    }
    void cleanRoadWrites()
    {
        QFETCH(QString, road);
        QFETCH(bool, reported);
        const QByteArray before = road == "config" ? testenv::readAll(configFilePath()) : QByteArray();
        Outcome out;
        const QByteArray written = writeClean(road, &out);
        QVERIFY2(out.told.isEmpty(), qPrintable(out.told.join(QLatin1Char('|'))));
        QCOMPARE(out.success, reported);
        QVERIFY2(written.size() > 20, qPrintable(road));
        if (road == "config")
            QVERIFY(written != before);   // the view switch was stored
    }

    void faultLeavesTheEarlierFile_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("fault");   // first, middle, last, close, rename
        for (const char *road :
             {"save", "saveas20", "saveas10", "saveasraw", "word", "image", "pdf", "workbook", "settings", "config"})
            for (const char *fault : {"first", "middle", "last", "close", "rename"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(road), QLatin1String(fault))))
                    << QString::fromLatin1(road) << QString::fromLatin1(fault);
    }
    void faultLeavesTheEarlierFile()
    {
        QFETCH(QString, road);
        QFETCH(QString, fault);
        // The middle of the file the road writes now (the print options and the view shown
        // change what an output holds).
        qint64 cleanSize = 0;
        if (fault == "middle") {
            Outcome clean;
            cleanSize = writeClean(road, &clean).size();
            QVERIFY(cleanSize > 20 && clean.told.isEmpty());
        }
        const QString name = targetName(road);
        const QString target = targetPath(road, name);
        // The earlier file: the recording itself for Save, the settings written before, or a
        // file of the user's under the output's name.
        if (road != "save" && road != "settings" && road != "config")
            QVERIFY(testenv::writeAll(target, earlierContent()));
        QVERIFY(prepareRoad(road, target));
        const QByteArray earlier = testenv::readAll(target);
        QVERIFY(!earlier.isEmpty());
        const QString folder = QFileInfo(target).absolutePath();
        const QStringList before = testenv::entries(folder);

        QStringList settings{QStringLiteral("FYK_FAULT_WRITE_MATCH=") + name};
        if (fault == "first")
            settings << QStringLiteral("FYK_FAULT_WRITE_AT=0");
        else if (fault == "middle")
            settings << QStringLiteral("FYK_FAULT_WRITE_AT=%1").arg(cleanSize / 2);
        else if (fault == "last")
            settings << QStringLiteral("FYK_FAULT_WRITE_LAST=37");
        else if (fault == "close")
            // Only the file that would replace the target (named after it) loses its write.
            settings = QStringList{QStringLiteral("FYK_FAULT_CLOSE_MATCH=/.") + name + QLatin1Char('.'),
                                   QStringLiteral("FYK_FAULT_CLOSE_ERRNO=%1").arg(ENOSPC)};
        else
            settings = QStringList{QStringLiteral("FYK_FAULT_RENAME_MATCH=") + name};
        m_shot = road == "word" && fault == "first" ? QStringLiteral("faulttable-word-diskfull.png") : QString();
        const Outcome out = drive(road, target, settings);
        m_shot.clear();

        QStringList expected = before;
        // A Save As whose conversion failed keeps its analysis 2.0 copy and names it.
        if ((road == "saveas10" || road == "saveasraw") && !expected.contains(QStringLiteral("fault-out_V2.fyk"))) {
            expected << QStringLiteral("fault-out_V2.fyk");
            expected.sort();
        }
        QVERIFY2(!out.told.isEmpty(), "the user is told");
        const QString why = cause(road, fault);
        QVERIFY2(why.isEmpty() || out.told.join(QLatin1Char('\n')).contains(why),
                 qPrintable(out.told.join(QLatin1Char('|'))));
        QVERIFY(!out.success);
        QCOMPARE(testenv::readAll(target), earlier);
        QCOMPARE(testenv::entries(folder), expected);
        QFile::remove(QDir(folder).filePath(QStringLiteral("fault-out_V2.fyk")));
    }

    // A writable recording in a folder that takes no new file: Save is refused, and the message
    // says that a save needs to write a new file in that folder (its temporary), in either language.
    void saveInAFolderThatTakesNoFile_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("told");
        QTest::newRow("Chinese") << false << QStringLiteral("保存文件失败\n该文件夹不允许新建文件，保存需要在其中写入新文件。");
        QTest::newRow("English") << true
                                 << QStringLiteral("File Saved Failed\nThe folder does not allow new files, and saving "
                                                   "needs to write a new file in it.");
    }
    void saveInAFolderThatTakesNoFile()
    {
        QFETCH(bool, english);
        QFETCH(QString, told);
        const QString folder = QDir(m_rec).filePath(QStringLiteral("closed"));
        QVERIFY(QDir().mkpath(folder));
        const QString target = QDir(folder).filePath(targetName(QStringLiteral("save")));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(prepareRoad(QStringLiteral("save"), target));
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                                  | QFile::ReadOther | QFile::WriteOther));
        const QByteArray earlier = testenv::readAll(target);
        const QStringList before = testenv::entries(folder);
        // Root may create files anywhere: for root the folder's refusal is the injector's.
        QStringList fault;
        if (geteuid() == 0)
            fault << QStringLiteral("FYK_FAULT_OPEN_MATCH=/closed/");
        else
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                                      | QFile::ReadOther | QFile::ExeOther));
        if (english)
            m_window->action(QStringLiteral("actionLanguageEnglish"))->trigger();
        const Outcome out = drive(QStringLiteral("save"), target, fault);
        if (english)
            m_window->action(QStringLiteral("actionLanguageChinese"))->trigger();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(out.told, QStringList{told});
        QVERIFY(!out.success);
        QCOMPARE(testenv::readAll(target), earlier);
        QCOMPARE(testenv::entries(folder), before);
        QVERIFY(QFile::remove(target));
    }

    // Every output that fails names the cause the system gave, under its failure text: the
    // folder missing, a folder that is there but takes no file (the system's own, or one this
    // user may not write in), the disk full, the target held by another program, or a
    // read-only target. The earlier file stays and nothing is left beside it.
    void outputFailureNamesTheCause_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("place");   // missing, system, locked, full, busy, readonly
        QTest::addColumn<QString>("cause");
        const struct {
            const char *place;
            const char *cause;
        } places[] = {{"missing", "目标文件夹不存在"}, {"system", "目标文件夹不可写"}, {"locked", "目标文件夹不可写"},
                      {"full", "磁盘已满"},             {"busy", "目标文件正被占用"},   {"readonly", "目标文件为只读"}};
        for (const char *road : {"word", "image", "pdf", "workbook"})
            for (const auto &p : places)
                QTest::addRow("%s, %s", road, p.place) << QString::fromLatin1(road) << QString::fromLatin1(p.place)
                                                       << MainWindow::tr(p.cause);
    }
    void outputFailureNamesTheCause()
    {
        QFETCH(QString, road);
        QFETCH(QString, place);
        QFETCH(QString, cause);
        const QString name = targetName(road);
        QString folder = m_out;
        QStringList fault;
        if (place == "missing") {
            folder = QDir(m_out).filePath(QStringLiteral("no-such-folder"));
        } else if (place == "system") {
            folder = QStringLiteral("/proc");
        } else if (place == "locked") {
            folder = QDir(m_out).filePath(QStringLiteral("locked"));
            QVERIFY(QDir().mkpath(folder));
            // A folder this user may not write in; root may write anywhere, so for root the
            // system's refusal is the injector's.
            if (geteuid() == 0)
                fault << QStringLiteral("FYK_FAULT_OPEN_MATCH=/locked/");
            else
                QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        } else if (place == "full") {
            fault << QStringLiteral("FYK_FAULT_WRITE_MATCH=") + name << QStringLiteral("FYK_FAULT_WRITE_AT=0");
        } else if (place == "busy") {
            fault << QStringLiteral("FYK_FAULT_RENAME_MATCH=") + name;
        }
        const QString target = QDir(folder).filePath(name);
        const bool earlier = place != "missing" && place != "system";
        if (earlier) {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QVERIFY(testenv::writeAll(target, earlierContent()));
            if (place == "readonly")
                QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup));
            if (place == "locked" && geteuid() != 0)
                QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        const QStringList before = earlier ? testenv::entries(folder) : QStringList();
        QVERIFY(prepareRoad(road, target));
        m_shot = road == "workbook" && place == "system" ? QStringLiteral("faulttable-workbook-systemfolder.png") : QString();
        const Outcome out = drive(road, target, fault);
        m_shot.clear();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QString failed = MainWindow::tr("导出失败");
        if (road == "image")
            failed = MainWindow::tr("保存到图片失败");
        else if (road == "pdf")
            failed = MainWindow::tr("打印失败");
        QCOMPARE(out.told, QStringList{failed + QLatin1Char('\n') + cause});
        QVERIFY(!out.success);
        if (earlier) {
            QCOMPARE(testenv::readAll(target), earlierContent());
            QCOMPARE(testenv::entries(folder), before);
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
            QVERIFY(QFile::remove(target));
        } else {
            QVERIFY(!QFileInfo::exists(target));
        }
    }

    // A failing output closes its progress overlay, shown for real, and then tells why in a box
    // the user closes; no overlay stays on the screen.
    void failedOutputClosesItsOverlay_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("Word") << "word";
        QTest::newRow("workbook") << "workbook";
    }
    void failedOutputClosesItsOverlay()
    {
        QFETCH(QString, road);
        const QString name = targetName(road);
        const QString target = QDir(m_out).filePath(name);
        QVERIFY(testenv::writeAll(target, earlierContent()));
        QVERIFY(prepareRoad(road, target));
        m_realOverlay = true;
        const auto back = qScopeGuard([this] { m_realOverlay = false; });
        const Outcome out = drive(road, target, {QStringLiteral("FYK_FAULT_WRITE_MATCH=") + name,
                                                 QStringLiteral("FYK_FAULT_WRITE_AT=0")});
        QVERIFY(out.overlaySeen);
        QVERIFY2(!out.overlayStood, "the overlay stayed after the failure");
        QVERIFY(!overlayShown());
        QVERIFY2(!out.overlayShownWhenTold, "the cause came while the overlay still stood");
        QCOMPARE(out.told, QStringList{MainWindow::tr("导出失败") + QLatin1Char('\n') + MainWindow::tr("磁盘已满")});
        QVERIFY(!out.success);
        QCOMPARE(testenv::readAll(target), earlierContent());
    }

    // The language picked with the mouse while config.ini takes no write: it applies, the status
    // bar still tells that it is not kept once the menu has closed over the toolbar and the
    // pointer has crossed the toolbar's buttons, and the Word report made afterwards speaks it.
    void languageNotKeptByMouse()
    {
        MainWindow &w = *m_window;
        QVERIFY(WindowTestEnv::showLarge(w));
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const auto restore = qScopeGuard([&w] {
            w.action(QStringLiteral("actionLanguageChinese"))->trigger();
            QCoreApplication::processEvents();
            w.hide();
        });
        const FaultScope scope({QStringLiteral("FYK_FAULT_WRITE_MATCH=config.ini"), QStringLiteral("FYK_FAULT_WRITE_AT=0")});
        g_warnings.clear();
        QMenuBar *bar = w.menuBar();
        auto *menu = w.findChild<QMenu *>(QStringLiteral("menuLanguage"));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        QTRY_VERIFY(menu->isVisible());
        const QPoint item = menu->actionGeometry(w.action(QStringLiteral("actionLanguageEnglish"))).center();
        QTest::mouseMove(menu, item);
        QTest::mouseClick(menu, Qt::LeftButton, {}, item);
        QTRY_VERIFY(!menu->isVisible());
        QTRY_VERIFY(w.windowTitle().startsWith(QStringLiteral("Merivo Analysis Software")));
        // The pointer crosses the toolbar's buttons, each with its status tip.
        auto *toolBar = w.findChild<QToolBar *>();
        QString tipSeen;
        for (QToolButton *button : toolBar->findChildren<QToolButton *>()) {
            if (!button->isVisible())
                continue;
            QTest::mouseMove(button, button->rect().center());
            QCoreApplication::processEvents();
            if (!w.statusBar()->currentMessage().isEmpty())
                tipSeen = w.statusBar()->currentMessage();
        }
        QTest::mouseMove(w.centralWidget(), w.centralWidget()->rect().center());
        QCoreApplication::processEvents();
        QVERIFY2(!tipSeen.isEmpty(), "the pointer crossed no status tip");
        // Readable anywhere in the status bar: its message or a label on it.
        const QString notKept =
            QStringLiteral("The settings could not be saved: the interface language applies to this session only");
        QStringList shown{w.statusBar()->currentMessage()};
        for (QLabel *label : w.statusBar()->findChildren<QLabel *>())
            if (label->isVisible())
                shown << label->text();
        QVERIFY2(shown.contains(notKept), qPrintable(shown.join(QLatin1Char('|'))));
        WindowTestEnv::picture(w, QStringLiteral("setting-not-kept-language-by-mouse.png"));
        QVERIFY(!testenv::readAll(configFilePath()).contains("lang=en_US"));

        // The report made now, with config.ini still holding the other language.
        const QString report = QDir(m_out).filePath(QStringLiteral("language.docx"));
        QFile::remove(report);
        m_target = report;
        m_road = QStringLiteral("word");
        m_outcome = Outcome();
        w.action(QStringLiteral("actionFileExportToWord"))->trigger();
        QVERIFY(m_outcome.success);
        const DocxContent::Document doc = DocxContent::read(report);
        QVERIFY(doc.ok);
        QCOMPARE(doc.table.value(0).value(0).text, QStringLiteral("Project Name"));
        QCOMPARE(doc.table.value(0).value(2).text, QStringLiteral("Hole Number"));
        QVERIFY(QFile::remove(report));
    }
};

int main(int argc, char **argv)
{
    if (!faultprobe::runPreloaded(QStringLiteral(FYK_FAULT_SHIM), argv))
        return 2;
    QApplication app(argc, argv);
    TstFaultTable test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_faulttable.moc"
