// After every road that edits the recording, the hole/trench page holds the model's current
// record list (the history replaces record objects on every edit, so a page that kept the list
// it was given would show records that are gone), and the Save action shows the model's
// modified state. Nobody pushes: the page follows the model's announcements.
#include "app/MainWindow.h"
#include "common/DocumentChecks.h"
#include "common/app/EditRoads.h"
#include "common/app/WindowTestEnv.h"
#include "core/CurrentFileInfo.h"
#include "dialogs/GainSettingWidget.h"
#include "tools/synth/Synth.h"
#include "views/ShowCkWaveDataWidget.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

using namespace EditRoads;

} // namespace

class TstPagePush : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // No road here may ask anything.
        QVERIFY(WindowTestEnv::setUp());
    }
    void cleanupTestCase() { WindowTestEnv::tearDown(); }

    void pageHoldsTheModelsListAfterEveryRoad_data()
    {
        QTest::addColumn<int>("road");
        QTest::addColumn<bool>("modified");
        QTest::newRow("wall distance") << int(WallDistance) << true;
        QTest::newRow("zeroing") << int(Zeroing) << true;
        QTest::newRow("delete") << int(Delete) << true;
        QTest::newRow("paste") << int(Paste) << true;
        QTest::newRow("undo to the loaded state") << int(Undo) << false;
        QTest::newRow("redo") << int(Redo) << true;
        QTest::newRow("auto adjust") << int(AutoAdjust) << true;
        QTest::newRow("smart adjust") << int(SmartAdjust) << true;
        QTest::newRow("hand edit, announced once the events run") << int(HandEdit) << true;
    }
    void pageHoldsTheModelsListAfterEveryRoad()
    {
        QFETCH(int, road);
        QFETCH(bool, modified);
        QTemporaryDir dir;
        const QString path = writeRecording(dir, QStringLiteral("P.fyk"), Road(road), 12, 128);
        QVERIFY(!path.isEmpty());
        MainWindow w{path};
        ShowCkWaveDataWidget *page = w.ckPage();
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());

        // What the road needs before it; the displaced first wave is the saved state.
        prepare(Road(road), 100);
        if (road == AutoAdjust)
            model()->markSaved();
        const QByteArray before = documentchecks::currentRecordBytes();
        QVERIFY(page->waveList() == *model()->anaDataList());

        switch (road) {
        case WallDistance: {
            auto *gain = w.findChild<GainSettingWidget *>();
            QVERIFY(model()->editFileHeader([](_file_header_info &h) { h.fyk.fWallDistance[0] = 0.9f; }));
            emit gain->sigSectionDistanceChanged(1);
            break;
        }
        case Zeroing: model()->zeroSectionFront(2, 3, 6, 127); break;
        case Delete: QVERIFY(model()->deleteGroups(4, 5)); break;
        case Paste: model()->pasteGroups(8); break;
        case Undo: model()->undo(); break;
        case Redo: model()->redo(); break;
        case AutoAdjust: model()->autoAdjustFirstWavePos(5); break;
        case SmartAdjust: model()->smartAdjustFirstWavePos(); break;
        case HandEdit:
            model()->pushUndoState();
            model()->setFirstWavePos(0, 3, model()->anaData(3)->nFirstWavePos[0] + 4);
            QCoreApplication::processEvents();
            break;
        }
        QVERIFY2(documentchecks::currentRecordBytes() != before, "the road changed no record");
        QVERIFY(page->waveList() == *model()->anaDataList());
        QCOMPARE(model()->isModified(), modified);
        QCOMPARE(w.action(QStringLiteral("actionFileSave"))->isEnabled(), modified);
        // An announcement the road left queued changes nothing of it.
        QCoreApplication::processEvents();
        QCOMPARE(w.action(QStringLiteral("actionFileSave"))->isEnabled(), modified);
    }

    // Save makes the current state the clean one: undo leaves it, redo comes back to it.
    void saveSetsTheCleanPoint()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("S.fyk");
        synth::HolePlan plan = synth::smallPlan(6, 64);
        plan.storeTrueFirstWave = true;
        QVERIFY(synth::writeFyk(path, plan, synth::FileVersion::Ana20));
        MainWindow w{path};
        model()->zeroSectionFront(1, 0, 2, 63);
        QVERIFY(w.action(QStringLiteral("actionFileSave"))->isEnabled());
        w.action(QStringLiteral("actionFileSave"))->trigger();
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());
        model()->undo();
        QVERIFY(w.action(QStringLiteral("actionFileSave"))->isEnabled());
        model()->redo();
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());
        // Save As writes elsewhere: the document still differs from its own file.
        model()->undo();
        const QString copy = dir.filePath("copy.fyk");
        Modal::setFileHandler([&](const Modal::FileRequest &, QString *) { return copy; });
        w.action(QStringLiteral("actionFileSaveAs"))->trigger();
        Modal::setFileHandler({});
        QVERIFY(QFileInfo::exists(copy));
        QVERIFY(w.action(QStringLiteral("actionFileSave"))->isEnabled());
    }

    // A raw recording is converted on load: modified until saved.
    void rawRecordingLoadsModified()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("R.fyk");
        QVERIFY(synth::writeFyk(path, synth::smallPlan(4, 64), synth::FileVersion::Raw16));
        MainWindow w{path};
        QVERIFY(w.action(QStringLiteral("actionFileSave"))->isEnabled());
        QVERIFY(w.isModified());
        w.action(QStringLiteral("actionFileSave"))->trigger();
        QVERIFY(!w.isModified());
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());
    }
};

QTEST_MAIN(TstPagePush)
#include "tst_pagepush.moc"
