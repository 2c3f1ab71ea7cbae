// What the model announces for each of its operations, and the document's modified state that
// it keeps: a clean point in the undo history and a flag for header edits. Edits that write
// nothing take no undo step and leave the document as it was.
#include <QtTest>

#include "common/ModelFixture.h"
#include "core/CurrentFileInfo.h"
#include "core/DocumentNotifier.h"

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

// Every announcement as one short line, in the order it came.
class Recorder : public QObject
{
public:
    QStringList events;
    Recorder()
    {
        DocumentNotifier *n = CurrentFileInfo::notifier();
        connect(n, &DocumentNotifier::documentReplaced, this, [this] { events << "replaced"; });
        connect(n, &DocumentNotifier::recordsChanged, this,
                [this](int first, int last) { events << QStringLiteral("records %1 %2").arg(first).arg(last); });
        connect(n, &DocumentNotifier::headerChanged, this, [this] { events << "header"; });
        connect(n, &DocumentNotifier::imagesRebuilt, this, [this](int d) { events << QStringLiteral("images %1").arg(d); });
        connect(n, &DocumentNotifier::historyChanged, this, [this] { events << "history"; });
        connect(n, &DocumentNotifier::modifiedChanged, this,
                [this](bool m) { events << QStringLiteral("modified %1").arg(int(m)); });
    }
    QStringList take()
    {
        const QStringList out = events;
        events.clear();
        return out;
    }
};

// Ten records of 64 samples with walls and their true first-wave positions (or none).
void loadSmall(bool truePositions = true)
{
    modelfixture::load(synth::smallPlan(10, 64), truePositions);
}

int otherPosition(int index, int direction)
{
    return model()->anaData(index)->nFirstWavePos[direction] == 10 ? 11 : 10;
}

enum Op {
    ZeroSection, ZeroSectionAgain, SetFirstWave, PenPress, Delete, DeleteRefused, Paste, PasteRefused,
    Undo, Redo, UndoDelete, Images, ImageOne, HeaderEdit, HeaderUnchanged, HeaderDisplay,
    WallDistance, SmartAdjustAgain, AutoAdjustAgain, AutoAdjustNoRecord, Reset, Invert
};

} // namespace

class TestDocumentState : public QObject
{
    Q_OBJECT
private slots:
    void operationsAnnounceThemselves_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QStringList>("expected");
        // Entries the operation adds to the history (-1: it empties the history).
        QTest::addColumn<int>("steps");
        const QStringList editSome{"records 2 4", "history", "modified 1"};
        const QStringList wholeList{"header", "records -1 -1", "history", "modified 1"};
        const QStringList none;
        QTest::newRow("zeroing") << int(ZeroSection) << editSome << 1;
        QTest::newRow("zeroing what is zero already") << int(ZeroSectionAgain) << none << 0;
        QTest::newRow("first-wave position, no step") << int(SetFirstWave) << QStringList{"records 3 3", "modified 1"} << 0;
        QTest::newRow("pen press without a stroke") << int(PenPress) << QStringList{"history"} << 1;
        QTest::newRow("delete") << int(Delete) << wholeList << 1;
        QTest::newRow("delete out of range") << int(DeleteRefused) << none << 0;
        QTest::newRow("paste") << int(Paste) << wholeList << 1;
        QTest::newRow("paste past the end") << int(PasteRefused) << none << 0;
        // Undo and redo announce the records that differ between the two entries; the header and
        // the whole list only where the number of records changes.
        QTest::newRow("undo") << int(Undo) << QStringList{"records 2 4", "history", "modified 0"} << 0;
        QTest::newRow("redo") << int(Redo) << QStringList{"records 2 4", "history", "modified 1"} << 0;
        QTest::newRow("undo of a delete") << int(UndoDelete) << QStringList{"header", "records -1 -1", "history", "modified 0"} << 0;
        QTest::newRow("image build") << int(Images) << QStringList{"images -1"} << 0;
        QTest::newRow("image of one direction") << int(ImageOne) << QStringList{"images 2"} << 0;
        QTest::newRow("header edit") << int(HeaderEdit) << QStringList{"header", "modified 1"} << 0;
        QTest::newRow("header written unchanged") << int(HeaderUnchanged) << none << 0;
        QTest::newRow("display setting in the header") << int(HeaderDisplay) << QStringList{"header"} << 0;
        QTest::newRow("wall distance") << int(WallDistance) << QStringList{"records 0 9", "history", "modified 1"} << 1;
        QTest::newRow("smart adjust finding the same") << int(SmartAdjustAgain) << none << 0;
        QTest::newRow("auto adjust finding the same") << int(AutoAdjustAgain) << none << 0;
        QTest::newRow("auto adjust from no record") << int(AutoAdjustNoRecord) << none << 0;
        QTest::newRow("reset") << int(Reset) << QStringList{"replaced", "history"} << -1;
        QTest::newRow("invert") << int(Invert) << QStringList{"records 0 9", "history", "modified 1"} << 1;
    }
    void operationsAnnounceThemselves()
    {
        QFETCH(int, op);
        QFETCH(QStringList, expected);
        QFETCH(int, steps);
        loadSmall(op != SmartAdjustAgain);
        // What each operation needs before it, unrecorded.
        switch (op) {
        case ZeroSectionAgain:
            model()->zeroSectionFront(1, 2, 4, 63);
            break;
        case Paste:
        case PasteRefused:
            model()->copyGroups(1, 2);
            break;
        case Redo:
            model()->zeroSectionFront(1, 2, 4, 63);
            model()->undo();
            break;
        case Undo:
            model()->zeroSectionFront(1, 2, 4, 63);
            break;
        case UndoDelete:
            QVERIFY(model()->deleteGroups(2, 3));
            break;
        case SmartAdjustAgain:
            model()->smartAdjustFirstWavePos();
            break;
        case AutoAdjustAgain:
            model()->setCurrentSectionIndex(1);
            model()->autoAdjustFirstWavePos(5);
            break;
        case WallDistance:
            model()->fileHeader()->fyk.fWallDistance[0] = 0.9f;
            break;
        default:
            break;
        }
        const int history = model()->historySize();
        const bool modifiedBefore = model()->isModified();

        Recorder recorder;
        switch (op) {
        case ZeroSection:
        case ZeroSectionAgain: model()->zeroSectionFront(1, 2, 4, 63); break;
        case SetFirstWave: model()->setFirstWavePos(0, 3, otherPosition(3, 0)); break;
        case PenPress: model()->pushUndoState(); break;
        case Delete: QVERIFY(model()->deleteGroups(2, 3)); break;
        case DeleteRefused: QVERIFY(!model()->deleteGroups(-1, 3)); break;
        case Paste: model()->pasteGroups(1); break;
        case PasteRefused: model()->pasteGroups(11); break;
        case Undo:
        case UndoDelete: model()->undo(); break;
        case Redo: model()->redo(); break;
        case Images: model()->buildAllImages(); break;
        case ImageOne: model()->buildImage(2); break;
        case HeaderEdit:
            QVERIFY(model()->editFileHeader([](_file_header_info &h) { h.fyk.fDesignDepth += 1.0f; }));
            break;
        case HeaderUnchanged:
            QVERIFY(!model()->editFileHeader([](_file_header_info &h) { h.fyk.fDesignDepth += 0.0f; }));
            break;
        case HeaderDisplay:
            QVERIFY(model()->editFileHeader([](_file_header_info &h) { h.fyk.nZoomScale += 1; }, false));
            break;
        case WallDistance: model()->applyWallDistance(1); break;
        case SmartAdjustAgain: model()->smartAdjustFirstWavePos(); break;
        case AutoAdjustAgain: model()->autoAdjustFirstWavePos(5); break;
        case AutoAdjustNoRecord: model()->autoAdjustFirstWavePos(99); break;
        case Reset: model()->reset(); break;
        case Invert: model()->invertSection(); break;
        }
        QCOMPARE(recorder.take(), expected);
        QCOMPARE(model()->historySize(), steps < 0 ? 0 : history + steps);
        // The modified state is what was announced, or unchanged when nothing was.
        bool modified = modifiedBefore;
        if (expected.contains("modified 1"))
            modified = true;
        else if (expected.contains("modified 0"))
            modified = false;
        QCOMPARE(model()->isModified(), modified);
    }

    // The clean point moves with Save; undo and redo find it again by content.
    void undoBackToTheSavedStateIsClean()
    {
        loadSmall();
        QVERIFY(!model()->isModified());
        model()->zeroSectionFront(0, 0, 2, 63);
        QVERIFY(model()->isModified());
        model()->undo();
        QVERIFY(!model()->isModified());
        model()->redo();
        QVERIFY(model()->isModified());

        model()->markSaved();
        QVERIFY(!model()->isModified());
        model()->undo();
        QVERIFY(model()->isModified());
        model()->redo();
        QVERIFY(!model()->isModified());

        // A new edit after an undo drops the saved entry from the history: nothing is clean now.
        model()->undo();
        model()->zeroSectionFront(2, 5, 6, 63);
        QVERIFY(model()->isModified());
        model()->undo();
        QVERIFY(model()->isModified());
    }

    void cleanPointsTheHistoryNoLongerHolds()
    {
        loadSmall();
        // Twelve effective edits: the loaded state falls out of the ten entries.
        for (int k = 0; k < 12; ++k)
            model()->zeroSectionFront(k % 4, k % 10, k % 10, 63);
        QCOMPARE(model()->historySize(), 10);
        while (model()->canUndo())
            model()->undo();
        QVERIFY(model()->isModified());
    }

    // Writes into the saved entry itself (no undo step) cannot be undone to clean.
    void writesIntoTheCleanEntry()
    {
        loadSmall();
        model()->setFirstWavePos(2, 4, otherPosition(4, 2));
        QVERIFY(model()->isModified());
        model()->pushUndoState();
        model()->undo();
        QVERIFY(model()->isModified());
        model()->markSaved();
        QVERIFY(!model()->isModified());
    }

    // A snapshot taken for a stroke that never came leaves the document clean; the stroke marks it.
    void penPressAndStroke()
    {
        loadSmall();
        model()->pushUndoState();
        QVERIFY(!model()->isModified());
        model()->setFirstWavePos(3, 6, otherPosition(6, 3));
        QVERIFY(model()->isModified());
        model()->undo();
        QVERIFY(!model()->isModified());
    }

    void headerEditsStayUntilSaved()
    {
        model()->reset();
        QVERIFY(!model()->editFileHeader([](_file_header_info &h) { h.fyk.nGroupCount = 3; }));
        model()->markHeaderModified();
        QVERIFY(!model()->isModified()); // no document: nothing to mark

        loadSmall();
        QVERIFY(model()->editFileHeader([](_file_header_info &h) { h.fyk.fDesignDepth = 12.5f; }));
        QVERIFY(model()->isModified());
        model()->zeroSectionFront(0, 0, 2, 63);
        model()->undo();
        QVERIFY(model()->isModified());
        model()->markSaved();
        QVERIFY(!model()->isModified());
        model()->markHeaderModified();
        QVERIFY(model()->isModified());
        model()->reset();
        QVERIFY(!model()->isModified());
    }

    // Nested operations announce once, from the outermost; an Edit with a step takes it at the
    // first write.
    void editScopesGroupTheirAnnouncements()
    {
        loadSmall();
        Recorder recorder;
        const int history = model()->historySize();
        {
            CurrentFileInfo::Edit edit(true);
            model()->zeroSectionFront(0, 0, 0, 63);
            model()->zeroSectionFront(1, 7, 8, 63);
            model()->editAnaData(5)->nTravelTime[2] += 1;
            QVERIFY(recorder.events.isEmpty());
        }
        QCOMPARE(recorder.take(), QStringList({"records 0 8", "history", "modified 1"}));
        // One undo step for the whole edit.
        QCOMPARE(model()->historySize(), history + 1);
        model()->undo();
        QVERIFY(!model()->isModified());
        recorder.take();

        {
            CurrentFileInfo::Edit edit(true);
        }
        QCOMPARE(recorder.take(), QStringList());
        QCOMPARE(model()->historySize(), history + 1);
    }

    // A write through editAnaData outside any edit is still announced, once the loop runs.
    void writesOutsideAnEditAreAnnouncedLater()
    {
        loadSmall();
        Recorder recorder;
        model()->editAnaData(3)->nTravelTime[0] += 1;
        model()->editAnaData(6)->nTravelTime[0] += 1;
        QVERIFY(recorder.events.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(recorder.take(), QStringList({"records 3 6", "modified 1"}));
    }
};

QTEST_MAIN(TestDocumentState)
#include "tst_documentstate.moc"
