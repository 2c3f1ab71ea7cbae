// The Analysis menu in the real window on generated recordings: each edit command does what the
// model's operation does with the arguments the window gives it, reaches the page, marks the
// document with one undo step that undoes all of it (back to clean), and takes no step when it
// changes nothing; undo and redo follow the history; zoom and the section choices change the
// display only; smart adjust says which directions it left alone.
#include "app/AnalysisCommands.h"
#include "app/AppStart.h"
#include "app/MainWindow.h"
#include "common/views/PenStroke.h"
#include "common/DocumentChecks.h"
#include "core/CurrentFileInfo.h"
#include "core/DocumentNotifier.h"
#include "core/FykGlobals.h"
#include "dialogs/SignalProcessWidget.h"
#include "platform/DataDirs.h"
#include "tools/synth/Synth.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/CkGrayDataWidget.h"
#include "views/CkWaveWidget.h"
#include "views/ShowCkWaveDataWidget.h"
#include "views/ShowCkWaveWidget.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMessageBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

using documentchecks::currentRecords;
using documentchecks::sameRecord;

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

bool sameRecords(const QList<_ana_data_info> &a, const QList<_ana_data_info> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!sameRecord(a[i], b[i]))
            return false;
    return true;
}

// One command of the menu: its action and the model call it stands for.
struct Command {
    const char *name; // the window's action
    std::function<void()> coreCall;
};

constexpr int kPoints = 60;
constexpr int kSamples = 400;
constexpr int kDirection = 2; // the direction last clicked
constexpr int kFocus = 7;     // the focused record

// The window shown large on the gray graph: its first section view, null when it is not shown.
CkGrayDataHelperWidget *showGrayGraph(MainWindow &w)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return nullptr;
    w.setWindowState(Qt::WindowNoState);
    w.resize(1800, 1000);
    w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
    QCoreApplication::processEvents();
    return w.ckPage()->waveWidget()->sectionView()->section(0);
}

// 120 points of kSamples with their first waves stored, written to path as an analysis file and
// opened in a window shown on the gray graph (section: its first section view, null on failure).
std::unique_ptr<MainWindow> openStoredWaves(const QString &path, CkGrayDataHelperWidget **section)
{
    synth::HolePlan plan = synth::smallPlan(120, kSamples);
    plan.storeTrueFirstWave = true;
    *section = nullptr;
    if (!synth::writeFyk(path, plan, synth::FileVersion::Ana20))
        return nullptr;
    auto w = std::make_unique<MainWindow>(path);
    *section = showGrayGraph(*w);
    return w;
}

} // namespace

class TstAnalysisCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        fykInitResources();
        QVERIFY(createDataDirs());
        Modal::setHandler([this](QDialog *dialog) -> int {
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                m_dialogs << box->text();
                return int(m_messageAnswer);
            }
            m_dialogs << dialog->windowTitle();
            return int(QDialog::Rejected);
        });
    }
    void cleanupTestCase()
    {
        Modal::setHandler({});
        setManualAdjust(false);
    }
    void init()
    {
        m_dialogs.clear();
        m_messageAnswer = QMessageBox::Cancel;
        setManualAdjust(false);
        setSignalProcessMode(false);
        setSignalTranslation(false);
    }

    // ---- the edit commands

    void commandDoesTheModelsEditWithOneUndoStep_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("storedFirstWaves");
        for (int i = 0; i < commands().size(); ++i)
            QTest::newRow(commands()[i].name) << i << (QByteArray(commands()[i].name).endsWith("Adjust") ? false : true);
    }
    void commandDoesTheModelsEditWithOneUndoStep()
    {
        QFETCH(int, row);
        QFETCH(bool, storedFirstWaves);
        const Command &command = commands()[row];
        std::unique_ptr<MainWindow> w = openWindow(storedFirstWaves);
        ShowCkWaveDataWidget *page = w->ckPage();
        const QList<_ana_data_info> loaded = currentRecords();
        const QImage image = *model()->grayImage(kDirection);
        QVERIFY(!w->action(QStringLiteral("undoAction"))->isEnabled());
        QVERIFY(!w->action(QStringLiteral("redoAction"))->isEnabled());
        QSignalSpy announced(CurrentFileInfo::notifier(), &DocumentNotifier::recordsChanged);
        QSignalSpy rebuilt(CurrentFileInfo::notifier(), &DocumentNotifier::imagesRebuilt);

        w->action(QLatin1String(command.name))->trigger();
        QCoreApplication::processEvents();
        const QList<_ana_data_info> edited = currentRecords();
        QVERIFY2(!sameRecords(edited, loaded), "the command changed no record");
        QCOMPARE(announced.count(), 1); // one announcement (the paints per view: tst_onerepaint)
        QVERIFY(page->waveList() == *model()->anaDataList());
        QVERIFY(w->isModified());
        QVERIFY(w->action(QStringLiteral("actionFileSave"))->isEnabled());
        QVERIFY(w->action(QStringLiteral("undoAction"))->isEnabled());
        QVERIFY(!w->action(QStringLiteral("redoAction"))->isEnabled());
        if (QByteArray(command.name) != "autoAdjust" && QByteArray(command.name) != "smartAdjust")
            QVERIFY(!rebuilt.isEmpty()); // the section images were rebuilt

        // One undo takes back the whole command, and the document is clean again.
        w->action(QStringLiteral("undoAction"))->trigger();
        QVERIFY(sameRecords(currentRecords(), loaded));
        QVERIFY(page->waveList() == *model()->anaDataList());
        QVERIFY(!w->isModified());
        QVERIFY(!w->action(QStringLiteral("actionFileSave"))->isEnabled());
        QVERIFY(!w->action(QStringLiteral("undoAction"))->isEnabled());
        QVERIFY(w->action(QStringLiteral("redoAction"))->isEnabled());
        QCOMPARE(*model()->grayImage(kDirection), image);
        w->action(QStringLiteral("redoAction"))->trigger();
        QVERIFY(sameRecords(currentRecords(), edited));
        QVERIFY(w->action(QStringLiteral("actionFileSave"))->isEnabled());
        model()->undo();

        // The window called the model's operation with the arguments the command names.
        if (command.coreCall) {
            command.coreCall();
            QVERIFY(sameRecords(currentRecords(), edited));
        }
    }

    // Run again where the first run left nothing to do: no undo step, the document stays as the
    // first run left it.
    void commandThatChangesNothingTakesNoStep_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < commands().size(); ++i)
            if (QByteArray(commands()[i].name).startsWith("zero") || QByteArray(commands()[i].name).endsWith("Adjust"))
                QTest::newRow(commands()[i].name) << i;
    }
    void commandThatChangesNothingTakesNoStep()
    {
        QFETCH(int, row);
        const Command &command = commands()[row];
        std::unique_ptr<MainWindow> w = openWindow(!QByteArray(command.name).endsWith("Adjust"));
        w->action(QLatin1String(command.name))->trigger();
        w->action(QStringLiteral("actionFileSave"))->trigger(); // the first run saved: clean again
        QVERIFY(!w->isModified());
        const int history = model()->historySize();
        const QList<_ana_data_info> once = currentRecords();
        w->action(QLatin1String(command.name))->trigger();
        QCoreApplication::processEvents();
        QVERIFY(sameRecords(currentRecords(), once));
        QCOMPARE(model()->historySize(), history);
        QVERIFY(!w->isModified());
        QVERIFY(!w->action(QStringLiteral("actionFileSave"))->isEnabled());
    }

    // The focus holds the section in its upper bits: the upper zeroing reaches the focused
    // record, no further; without a focus it does nothing.
    void zeroUpperStopsAtTheFocusedRecord()
    {
        std::unique_ptr<MainWindow> w = openWindow(true);
        ShowCkWaveDataWidget *page = w->ckPage();
        page->waveViews()->setFocusWaveIndex((qint64(1) << 16) | kFocus);
        QCOMPARE(page->focusWaveIndex() & 0xFFFF, kFocus);
        QVERIFY(page->focusWaveIndex() > 0xFFFF);
        const QList<_ana_data_info> loaded = currentRecords();
        w->action(QStringLiteral("zeroUpper"))->trigger();
        const QList<_ana_data_info> now = currentRecords();
        for (int i = 0; i < kPoints; ++i) {
            bool silent = true;
            for (int d = 0; d < 4; ++d)
                for (int j = 0; j < kSamples; ++j)
                    silent = silent && now[i].nData[d][j] == 0;
            QCOMPARE(silent, i <= kFocus);
            if (i > kFocus)
                QVERIFY(sameRecord(now[i], loaded[i]));
        }
    }

    // Undo and redo with nothing to take back: no announcement, no redraw, Save as it was.
    void undoAndRedoWithoutHistoryDoNothing()
    {
        std::unique_ptr<MainWindow> w = openWindow(true);
        QSignalSpy records(CurrentFileInfo::notifier(), &DocumentNotifier::recordsChanged);
        QSignalSpy images(CurrentFileInfo::notifier(), &DocumentNotifier::imagesRebuilt);
        w->analysisCommands()->undo();
        w->analysisCommands()->redo();
        QCoreApplication::processEvents();
        QCOMPARE(records.count(), 0);
        QCOMPARE(images.count(), 0);
        QVERIFY(!w->action(QStringLiteral("actionFileSave"))->isEnabled());
    }

    // Closing after an edit asks before the work is lost.
    void closingAfterAnEditAsks()
    {
        std::unique_ptr<MainWindow> w = openWindow(false);
        w->action(QStringLiteral("autoAdjust"))->trigger();
        m_messageAnswer = QMessageBox::Cancel;
        QVERIFY(!w->close());
        QCOMPARE(m_dialogs, QStringList({QStringLiteral("当前文件未保存，确实要退出程序吗?")}));
        w->action(QStringLiteral("undoAction"))->trigger();
        QVERIFY(w->close());
        QCOMPARE(m_dialogs.size(), 1);
    }

    // ---- smart adjust on a recording whose echoes stay faint

    void smartAdjustNamesTheDirectionsItLeftAlone_data()
    {
        QTest::addColumn<int>("silentDirection"); // -1: every direction faint
        QTest::addColumn<QString>("named");
        QTest::newRow("all faint") << -1 << QStringLiteral("Y', X, Y, X'");
        QTest::newRow("Y silent") << 2 << QStringLiteral("Y");
    }
    void smartAdjustNamesTheDirectionsItLeftAlone()
    {
        QFETCH(int, silentDirection);
        QFETCH(QString, named);
        QTemporaryDir dir;
        const QString path = dir.filePath("faint.fyk");
        synth::HolePlan plan = synth::smallPlan(kPoints, kSamples);
        // Echoes of an eighth of full scale stay inside the search image's 30 % band at the
        // gain of 2 the window opens such a file with.
        if (silentDirection < 0)
            plan.burstAmplitude = 300;
        QVERIFY(synth::writeFyk(path, plan, synth::FileVersion::Ana20));
        MainWindow w{path};
        if (silentDirection >= 0) {
            for (int i = 0; i < kPoints; ++i)
                std::fill_n(model()->editAnaData(i)->nData[silentDirection], MAX_SAMPLE_LEN, int16_t(0));
            model()->markSaved();
        }
        const QList<_ana_data_info> before = currentRecords();

        w.action(QStringLiteral("smartAdjust"))->trigger();
        const QString text = w.statusBar()->currentMessage();
        QVERIFY2(text.endsWith(QStringLiteral("以下方向的首波未改变: ") + named), qPrintable(text));
        for (int i = 0; i < kPoints; ++i)
            for (int d = 0; d < 4; ++d)
                if (silentDirection < 0 || d == silentDirection)
                    QCOMPARE(model()->anaData(i)->nFirstWavePos[d], before[i].nFirstWavePos[d]);
        QCOMPARE(w.isModified(), silentDirection >= 0); // the other directions were found
        QVERIFY(m_dialogs.isEmpty());
        const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
        if (!shots.isEmpty() && silentDirection < 0) {
            w.resize(1600, 900);
            QVERIFY(QDir().mkpath(shots));
            QVERIFY(w.grab().save(QDir(shots).filePath(QStringLiteral("17-smart-adjust-faint.png"))));
        }

        // The log keeps it too.
        QFile log(localDataDir() + QStringLiteral("/log.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("smart adjust: no wall echo found"));
    }

    // A long recording of a hole drifting out of the probe's reach: the X wall leaves the trace
    // part of the way down and the other directions show none the search takes. The status bar
    // names the directions left alone, and X with the number of its points left as they were;
    // none of them reads as a wall at the trace's end, in the table or anywhere.
    void smartAdjustCountsThePointsItLeftAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("drift.fyk");
        synth::HolePlan plan; // 400 samples: the trace ends at 1.676 m
        plan.points = 8000;
        const synth::HoleTruth truth = synth::computeTruth(plan);
        QVERIFY(synth::writeFyk(path, plan, synth::FileVersion::Ana20));
        MainWindow w{path};
        const QList<_ana_data_info> before = currentRecords();

        w.action(QStringLiteral("smartAdjust"))->trigger();

        int left = 0;
        int beyond = 0;
        for (int i = 0; i < plan.points; ++i) {
            const int p = model()->anaData(i)->nFirstWavePos[1];
            beyond += truth.points[i].onset[1] == plan.samples - 1 ? 1 : 0;
            if (p == before[i].nFirstWavePos[1]) {
                ++left;
                continue;
            }
            QVERIFY2(p < plan.samples - 16 && std::abs(p - truth.points[i].onset[1]) <= 4,
                     qPrintable(QStringLiteral("record %1: %2 for onset %3").arg(i).arg(p).arg(truth.points[i].onset[1])));
        }
        QVERIFY(left >= beyond && left < plan.points);
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("增强自动判读未找到孔壁回波，以下方向的首波未改变: Y', Y, X'; "
                                "增强自动判读在以下方向的部分点未找到孔壁回波，这些点的首波未改变: X（%1 个点）")
                     .arg(left));
    }

    void smartAdjustMessageInEnglish()
    {
        std::unique_ptr<MainWindow> w = openWindow(false);
        w->action(QStringLiteral("actionLanguageEnglish"))->trigger();
        QCOMPARE(AnalysisCommands::smartAdjustMessage(0b1001),
                 QStringLiteral("Smart Adjust found no wall echo; first waves left unchanged in: Y', X'"));
        QVERIFY(AnalysisCommands::smartAdjustMessage(0).isEmpty());
        QCOMPARE(AnalysisCommands::smartAdjustMessage(0b0001, {5, 7869, 0, 12}),
                 QStringLiteral("Smart Adjust found no wall echo; first waves left unchanged in: Y'; Smart Adjust found "
                                "no wall echo on some points; their first waves left unchanged in: X (7869 points), "
                                "X' (12 points)"));
        w->action(QStringLiteral("actionLanguageChinese"))->trigger();
    }

    // ---- display commands

    void zoomStaysWithinOneToFour()
    {
        std::unique_ptr<MainWindow> w = openWindow(true);
        w->action(QStringLiteral("activeViewGrayGraph"))->trigger();
        QCoreApplication::processEvents();
        CkGrayDataWidget *sections = w->ckPage()->waveWidget()->sectionView();
        QSignalSpy zoomed(w.get(), &MainWindow::sigZoomScaleChanged);
        QCOMPARE(model()->zoomScale(), 1.0);
        const int height = sections->content()->height();

        w->action(QStringLiteral("zoomDown"))->trigger();
        QCOMPARE(zoomed.count(), 0);
        w->action(QStringLiteral("zoomUp"))->trigger();
        QCOMPARE(zoomed.count(), 1);
        QCOMPARE(model()->zoomScale(), 2.0);
        QCOMPARE(sections->content()->height(), 2 * height);
        for (int i = 0; i < 3; ++i)
            w->action(QStringLiteral("zoomUp"))->trigger();
        QCOMPARE(zoomed.count(), 3);
        QCOMPARE(model()->zoomScale(), 4.0);
        QCOMPARE(sections->content()->height(), 4 * height);
        w->action(QStringLiteral("zoomDown"))->trigger();
        QCOMPARE(model()->zoomScale(), 3.0);
        QCOMPARE(zoomed.count(), 4);
        QCoreApplication::processEvents();
        QVERIFY(!w->isModified());
        QVERIFY(!w->action(QStringLiteral("actionFileSave"))->isEnabled());
        QVERIFY(!model()->canUndo());
    }

    void sectionChoices_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("xx");
        QTest::addColumn<bool>("yy");
        QTest::newRow("剖面1-3") << 1 << true << false;
        QTest::newRow("剖面2-4") << 2 << false << true;
        QTest::newRow("双剖面") << 3 << true << true;
    }
    void sectionChoices()
    {
        QFETCH(int, mode);
        QFETCH(bool, xx);
        QFETCH(bool, yy);
        std::unique_ptr<MainWindow> w = openWindow(true);
        w->action(QStringLiteral("activeViewGrayGraph"))->trigger();
        QCoreApplication::processEvents();
        QAction *const choices[3] = {w->action(QStringLiteral("showSectionXX")), w->action(QStringLiteral("showSectionYY")), w->action(QStringLiteral("showSectionXXYY"))};
        // Start from another choice than the one tested.
        choices[mode % 3]->trigger();
        choices[mode - 1]->trigger();
        QCOMPARE(sectionMode(), mode);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(choices[i]->isChecked(), i == mode - 1);
        CkGrayDataWidget *sections = w->ckPage()->waveWidget()->sectionView();
        QCOMPARE(!sections->section(0)->isHidden(), xx);
        QCOMPARE(!sections->section(1)->isHidden(), yy);
        // The signal panel shows the channels of the sections shown.
        SignalProcessWidget *panel = w->signalProcessWidget();
        for (int channel = 0; channel < 4; ++channel) {
            auto *group = panel->findChild<QGroupBox *>(QStringLiteral("group_%1").arg(channel));
            QVERIFY(group);
            QCOMPARE(!group->isHidden(), channel == 1 || channel == 3 ? xx : yy);
        }
        QVERIFY(!w->isModified());
    }

    // The pen mode closes the signal panel and keeps it closed; its action shows the mode.
    void manualAdjustClosesTheSignalPanel()
    {
        std::unique_ptr<MainWindow> w = openWindow(true);
        SignalProcessWidget *panel = w->signalProcessWidget();
        w->action(QStringLiteral("activeViewGrayGraph"))->trigger();
        w->action(QStringLiteral("signalTranslation"))->trigger();
        QVERIFY(!panel->isHidden());
        w->action(QStringLiteral("manualAdjust"))->trigger();
        QVERIFY(isManualAdjust());
        QVERIFY(w->action(QStringLiteral("manualAdjust"))->isChecked());
        QVERIFY(panel->isHidden());
        QVERIFY(!isSignalProcessMode());
        w->action(QStringLiteral("signalTranslation"))->trigger();
        QVERIFY(panel->isHidden());
        w->action(QStringLiteral("manualAdjust"))->trigger();
        QVERIFY(!isManualAdjust());
        QVERIFY(!w->action(QStringLiteral("manualAdjust"))->isChecked());
        QVERIFY(!w->isModified());
    }

    // ---- the pen, then save

    // Without the pen a drag over the section only moves the focus: nothing to undo or save.
    void dragWithoutThePenEditsNothing()
    {
        std::unique_ptr<MainWindow> w = openWindow(true);
        CkGrayDataHelperWidget *xx = showGrayGraph(*w);
        QVERIFY(xx);
        const SectionLayout lay = xx->layout();
        const int x = lay.xL() + 40;
        QTest::mousePress(xx, Qt::LeftButton, Qt::NoModifier, QPoint(x, lay.rowTop(20)));
        for (int r = 20; r <= 40; r += 4)
            pen::moveHeld(*xx, QPoint(x, lay.rowTop(r)));
        QTest::mouseRelease(xx, Qt::LeftButton, Qt::NoModifier, QPoint(x, lay.rowTop(40)));
        QCoreApplication::processEvents();
        QVERIFY(!model()->canUndo());
        QVERIFY(!w->action(QStringLiteral("undoAction"))->isEnabled());
        QVERIFY(!w->isModified());
    }


    void penCorrectionThenSave()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("pen.fyk");
        CkGrayDataHelperWidget *xx = nullptr;
        auto w = openStoredWaves(path, &xx);
        QVERIFY(w && xx);

        w->action(QStringLiteral("manualAdjust"))->trigger();
        QVERIFY(isManualAdjust());
        QCOMPARE(xx->cursor().shape(), Qt::BitmapCursor);
        const SectionLayout lay = xx->layout();
        const int x = lay.xL() + 40;
        pen::stroke(*xx, QPoint(x, lay.rowTop(50)), QPoint(x, lay.rowTop(56)));
        int sample = 0;
        QVERIFY(lay.sampleAt(SectionLayout::LeftColumn, 53, x, &sample));
        const int direction = lay.leftDirection();
        QCOMPARE(model()->anaData(53)->nFirstWavePos[direction], sample);
        QVERIFY(w->action(QStringLiteral("actionFileSave"))->isEnabled());
        QVERIFY(w->action(QStringLiteral("undoAction"))->isEnabled());
        w->action(QStringLiteral("manualAdjust"))->trigger();
        QVERIFY(!isManualAdjust());

        w->action(QStringLiteral("actionFileSave"))->trigger();
        QVERIFY(!w->isModified());
        QVERIFY(!w->action(QStringLiteral("actionFileSave"))->isEnabled());
        w.reset();
        // The file holds the correction.
        MainWindow again{path};
        QCOMPARE(model()->anaData(53)->nFirstWavePos[direction], sample);
        QVERIFY(!again.isModified());
        QVERIFY(!again.action(QStringLiteral("undoAction"))->isEnabled());
    }

    // Undo and redo of an edit of first waves alone give back exactly the positions the records
    // held before (and after) it, leave every sample as it was and draw no section image again;
    // an edit of samples draws them again on undo.
    void undoOfFirstWavesKeepsTheImages_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("drawsImages");
        QTest::newRow("pen stroke") << QStringLiteral("pen") << false;
        QTest::newRow("typed distance") << QStringLiteral("typed") << false;
        QTest::newRow("zeroing") << QStringLiteral("zero") << true;
    }
    void undoOfFirstWavesKeepsTheImages()
    {
        QFETCH(QString, edit);
        QFETCH(bool, drawsImages);
        QTemporaryDir dir;
        const QString path = dir.filePath("undo.fyk");
        CkGrayDataHelperWidget *xx = nullptr;
        auto w = openStoredWaves(path, &xx);
        QVERIFY(w && xx);
        const QList<_ana_data_info> before = currentRecords();

        if (edit == QLatin1String("pen")) {
            w->action(QStringLiteral("manualAdjust"))->trigger();
            const SectionLayout lay = xx->layout();
            const int x = lay.xL() + 40;
            pen::stroke(*xx, QPoint(x, lay.rowTop(50)), QPoint(x, lay.rowTop(60)));
            w->action(QStringLiteral("manualAdjust"))->trigger();
        } else if (edit == QLatin1String("typed")) {
            emit w->ckPage()->sigManualAdjustedDistance(40, 1, 300.0f);
        } else {
            model()->zeroSectionFront(1, 40, 60, kSamples - 1);
        }
        QCoreApplication::processEvents();
        QVERIFY(w->action(QStringLiteral("undoAction"))->isEnabled());
        const QList<_ana_data_info> after = currentRecords();
        QVERIFY(!sameRecords(after, before));

        QSignalSpy rebuilt(CurrentFileInfo::notifier(), &DocumentNotifier::imagesRebuilt);
        const QSharedPointer<QImage> gray = model()->grayImage(1), color = model()->colorImage(1);
        const auto check = [&](const QList<_ana_data_info> &expected) {
            const QList<_ana_data_info> now = currentRecords();
            QCOMPARE(now.size(), expected.size());
            for (int i = 0; i < now.size(); ++i) {
                for (int d = 0; d < CHANNEL_COUNT; ++d) {
                    QCOMPARE(now[i].nFirstWavePos[d], expected[i].nFirstWavePos[d]);
                    QCOMPARE(now[i].nTravelTime[d], expected[i].nTravelTime[d]);
                }
                QVERIFY(std::memcmp(now[i].nData, expected[i].nData, sizeof now[i].nData) == 0);
            }
            QVERIFY(sameRecords(now, expected));
            QCOMPARE(rebuilt.isEmpty(), !drawsImages);
            QCOMPARE(model()->grayImage(1) == gray && model()->colorImage(1) == color, !drawsImages);
        };
        w->action(QStringLiteral("undoAction"))->trigger();
        QCoreApplication::processEvents();
        check(before);
        if (QTest::currentTestFailed())
            return;
        if (!drawsImages) {
            w->action(QStringLiteral("redoAction"))->trigger();
            QCoreApplication::processEvents();
            check(after);
        }
        model()->markSaved();
    }

private:
    static const QVector<Command> &commands()
    {
        auto all = [](std::function<void(int)> f) {
            return [f] {
                for (int d = 0; d < 4; ++d)
                    f(d);
            };
        };
        const int last = kPoints - 1;
        static const QVector<Command> table = {
            {"zeroFront", [last] { model()->zeroFront(kDirection, 0, last, true); }},
            {"zeroEnd", [last] { model()->zeroEnd(kDirection, 0, last, true); }},
            {"zeroFrontAll", all([last](int d) { model()->zeroFront(d, 0, last, true); })},
            {"zeroEndAll", all([last](int d) { model()->zeroEnd(d, 0, last, true); })},
            {"zeroUpper", [] { model()->zeroUpper(0, kFocus, 0, kSamples - 1); }},
            {"invertSection", [] { model()->invertSection(); }},
            // Pseudo-random gains that go on from run to run: not repeatable by a second call.
            {"signalAmplify", nullptr},
            {"autoAdjust", [] { model()->autoAdjustFirstWavePos(kFocus); }},
            {"smartAdjust", [] { model()->smartAdjustFirstWavePos(); }},
        };
        return table;
    }

    // A generated hole of kPoints records, the focus on record kFocus, direction kDirection the
    // current one.
    std::unique_ptr<MainWindow> openWindow(bool storedFirstWaves)
    {
        const QString path = m_dir.filePath(storedFirstWaves ? "stored.fyk" : "bare.fyk");
        synth::HolePlan plan = synth::smallPlan(kPoints, kSamples);
        plan.storeTrueFirstWave = storedFirstWaves;
        if (!synth::writeFyk(path, plan, synth::FileVersion::Ana20))
            qFatal("cannot write %s", qPrintable(path));
        auto w = std::make_unique<MainWindow>(path);
        // Ringing before the echo that differs from record to record, saved as the file's state,
        // so that front zeroing and turning the section have something to change.
        {
            CurrentFileInfo::Edit edit;
            for (int i = 0; i < kPoints; ++i)
                for (int d = 0; d < 4; ++d)
                    for (int j = 0; j < 12; ++j)
                        model()->editAnaData(i)->nData[d][j] = int16_t((j % 2 ? 1 : -1) * (40 + i + 10 * d));
            model()->buildAllImages();
        }
        model()->markSaved();
        w->ckPage()->waveViews()->setFocusWaveIndex(kFocus);
        model()->setCurrentSectionIndex(kDirection);
        return w;
    }

    QTemporaryDir m_dir;
    QStringList m_dialogs;
    QMessageBox::StandardButton m_messageAnswer = QMessageBox::Cancel;
};

QTEST_MAIN(TstAnalysisCommands)
#include "tst_analysiscommands.moc"
