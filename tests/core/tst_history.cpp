/*
 * Checks the undo history of the CurrentFileInfo model: which edits make an entry, what undo and
 * redo bring back, and that writing the current entry leaves earlier ones alone. Tests build a
 * small synthetic recording with loadPlain, edit it through the model and compare indices, ids or
 * raw record bytes read by the helpers. The model is one shared instance, so each test starts by
 * rebuilding or resetting it; the clipboard outlives that, so tests that paste copy something
 * first. Other tests cover copy, paste and delete bounds, depth lookup, and the dry and mud ranges
 * that must follow the records.
 */
#include <QtTest>

#include "common/ModelFixture.h"
#include "core/CurrentFileInfo.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"

#include <QRandomGenerator>

#include <cstring>
#include <type_traits>

// Records handed out for reading cannot be written: writers must go through the model's
// copy-on-write accessors.
static_assert(std::is_const<std::remove_reference_t<decltype(*std::declval<AnaDataConstList>().at(0))>>::value,
              "records of the history are read-only");
// The operand of decltype is not evaluated, so these checks never touch the model; dropping the
// const from an accessor stops the build instead of failing a test at run time.
static_assert(std::is_same<decltype(CurrentFileInfo::instance()->anaData(0)), AnaDataConstPtr>::value,
              "anaData hands out read-only records");
static_assert(std::is_same<decltype(CurrentFileInfo::instance()->anaDataList()), const AnaDataConstList *>::value,
              "anaDataList hands out a read-only list");

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

// A mud hole of n records with depth indices base.. and record i marked by nReservedA[0] = i.
void loadPlain(int n, int base = 0, int holeMode = 1, int dryStart = 0, int dryCount = 0)
{
    // The header has to describe the same recording as the loop below: 400 samples per trace, n
    // groups, and a dry part of dryCount records from dryStart. Position clamping and the media
    // ranges are checked against these numbers later.
    FileHeaderPtr h = makeFileHeaderInfo();
    h->nFileKind = 0;
    h->fyk.nSampleLen = 400;
    h->fyk.nSampleRate = 200;
    h->fyk.nDelay = 200;
    h->fyk.nMudZeroOffset = 32;
    h->fyk.fSoundSpeed = 1500;
    h->fyk.fProbeDiameter = 120;
    h->fyk.fEncoderSpacing = 50;
    h->fyk.nHoleMode = uint8_t(holeMode);
    h->fyk.nGroupCount = n;
    h->fyk.nDryStart = dryStart;
    h->fyk.nDryCount = dryCount;
    h->fyk.nDrySampleRate = 100;
    h->fyk.fDrySoundSpeed = 340;
    // The copy of the dry range is set to the same values as the header's own;
    // mixedDeleteKeepsMedia checks that a delete updates the count in both.
    h->fyk.drySetCopy.nDryStart = dryStart;
    h->fyk.drySetCopy.nDryCount = dryCount;
    // Reset comes before the header is set because it drops the header along with records and
    // history. It leaves the clipboard, which pasteRefusals relies on.
    model()->reset();
    model()->setFileHeader(h, false);
    for (int i = 0; i < n; ++i) {
        // The second argument becomes the first wave position, so record i starts at 10 + i; tests
        // expect 11 for record 1 and 12 for record 2 after undoing an edit.
        AnaDataPtr r = modelfixture::record(base + i, 10 + i);
        // The id stays with the record when delete, paste or undo moves it, while the depth index
        // is renumbered. ids() and groupsPaired() depend on that difference.
        r->nReservedA[0] = i;
        // Samples form a sawtooth from -1200 to 1200 with a period of 9, shifted by 3 per record.
        // Records 0 and 3 therefore hold equal samples and differ only in depth index, first wave
        // and id.
        for (int d = 0; d < 4; ++d)
            for (int j = 0; j < 400; ++j)
                r->nData[d][j] = int16_t(((j + 3 * i) % 9 - 4) * 300);
        WaveGroupPtr g = makeWaveGroupData();
        g->fDepth = float(i);   // identifies the group
        model()->appendAnaData(r);
        model()->appendWaveGroup(g);
    }
    // The dry and mud ranges are taken from the header, so this has to run after the header is
    // filled in and again whenever a test changes the dry count by hand.
    modelfixture::applyRangesFromHeader();
    // Makes the loaded state the first history entry. After loadPlain the history size is 1 and
    // there is nothing to undo.
    model()->pushUndoState();
}

// Depth indices in list order. A delete or paste has to leave them consecutive, which the ids
// alone would not show.
QVector<int> depthIndices()
{
    QVector<int> out;
    for (const AnaDataConstPtr &r : *model()->anaDataList())
        out << r->nDepthIndex;
    return out;
}

QVector<int> ids()
{
    QVector<int> out;
    for (const AnaDataConstPtr &r : *model()->anaDataList())
        out << r->nReservedA[0];
    return out;
}

// Raw group k must still be the group that was loaded with the record now at k.
bool groupsPaired()
{
    // Works only on data from loadPlain, where fDepth and nReservedA[0] both start as the load
    // position i. Small integers are exact in a float, so the cast back to int loses nothing.
    const AnaDataConstList &recs = *model()->anaDataList();
    const WaveGroupList &groups = *model()->waveGroupList();
    if (recs.size() != groups.size())
        return false;
    for (int k = 0; k < recs.size(); ++k)
        if (int(groups.at(k)->fDepth) != recs.at(k)->nReservedA[0])
            return false;
    return true;
}

// Joins the raw bytes of the records in list order, so a change of any field, of the order or of
// the record count makes two images differ. Raw groups and the header are not part of the image.
QByteArray bytesOfCurrent()
{
    QByteArray out;
    for (const AnaDataConstPtr &r : *model()->anaDataList())
        out.append(reinterpret_cast<const char *>(r.data()), int(sizeof(_ana_data_info)));
    return out;
}

// The byte image of every history entry, oldest first; the current entry is restored.
QVector<QByteArray> allEntries()
{
    // Counts the undos down to the oldest entry, which gives the index of the entry that was
    // current at the call.
    int steps = 0;
    while (model()->canUndo()) {
        model()->undo();
        ++steps;
    }
    QVector<QByteArray> out;
    out << bytesOfCurrent();
    while (model()->canRedo()) {
        model()->redo();
        out << bytesOfCurrent();
    }
    // The last redo leaves the newest entry current, at index out.size() - 1. With 4 entries and a
    // call made at index 1, steps is 1 and back is 2, so two undos return from 3 to 1. Redo
    // entries survive because nothing is written during the walk.
    const int back = out.size() - 1 - steps;
    for (int i = 0; i < back; ++i)
        model()->undo();
    return out;
}

QVector<int> v(std::initializer_list<int> l) { return QVector<int>(l); }

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name plus
// _data, which fills its table of rows. The row is fetched by column name and type, so a renamed
// column has to change in both.
class TestHistory : public QObject
{
    Q_OBJECT
private slots:
    // The load plus 12 edits make 13 states, of which the last 10 are kept. Three drop off the old
    // end: the loaded one and those with 100 and 101, so nine undos stop at 102.
    void tenEntriesAtMost()
    {
        loadPlain(5);
        for (int e = 0; e < 12; ++e) {
            model()->pushUndoState();
            model()->setFirstWavePos(1, 2, 100 + e);
        }
        QCOMPARE(model()->historySize(), 10);
        int undos = 0;
        while (model()->canUndo()) {
            model()->undo();
            ++undos;
        }
        QCOMPARE(undos, 9);
        // The oldest kept state is the one before the ninth-last edit.
        QCOMPARE(model()->anaData(2)->nFirstWavePos[1], 100 + 2);
    }

    // A snapshot is taken before an edit, so an edit that turns out to do nothing leaves an entry
    // equal to the one before it. The next snapshot must reuse that entry, or the user would have
    // to undo twice to see a change.
    void noOpEditTakesNoExtraEntry()
    {
        loadPlain(5);
        model()->pushUndoState();            // an edit that changes nothing
        model()->pushUndoState();            // the next edit
        model()->setFirstWavePos(0, 1, 77);
        QCOMPARE(model()->historySize(), 2);
        model()->undo();
        QCOMPARE(model()->anaData(1)->nFirstWavePos[0], 11);
        QVERIFY(!model()->canUndo());
    }

    // Record 1 goes through 11, 50 and 60. Undo returns to 50, and the new edit to 70 replaces the
    // 60 that could have been redone, so the last undo lands on 50 again.
    void editAfterUndoDropsRedo()
    {
        loadPlain(5);
        model()->pushUndoState();
        model()->setFirstWavePos(0, 1, 50);
        model()->pushUndoState();
        model()->setFirstWavePos(0, 1, 60);
        model()->undo();
        QVERIFY(model()->canRedo());
        model()->pushUndoState();
        model()->setFirstWavePos(0, 1, 70);
        QVERIFY(!model()->canRedo());
        model()->undo();
        QCOMPARE(model()->anaData(1)->nFirstWavePos[0], 50);
    }

    void undoRedoSetGroupCount()
    {
        loadPlain(8);
        // No pushUndoState is needed here: deleteGroups makes its own history entry. Removing 2 to
        // 4 takes three of the eight groups, and the count in the header has to follow undo and
        // redo.
        QVERIFY(model()->deleteGroups(2, 4));
        QCOMPARE(model()->fileHeader()->fyk.nGroupCount, 5);
        model()->undo();
        QCOMPARE(model()->fileHeader()->fyk.nGroupCount, 8);
        model()->redo();
        QCOMPARE(model()->fileHeader()->fyk.nGroupCount, 5);
    }

    // Every way of writing a record leaves all earlier history entries as they were, and the
    // written value is visible in the current entry.
    void writePathsNeverReachEarlierEntries_data()
    {
        QTest::addColumn<int>("path");
        QTest::newRow("setFirstWavePos") << 0;
        QTest::newRow("editAnaData") << 1;
        QTest::newRow("editAnaDataList") << 2;
        QTest::newRow("delete") << 3;
        QTest::newRow("paste") << 4;
        QTest::newRow("swap") << 5;
        QTest::newRow("write after undo") << 6;
        QTest::newRow("write without snapshot") << 7;
        QTest::newRow("zeroFront") << 8;
        QTest::newRow("zeroEnd") << 9;
        QTest::newRow("zeroUpper") << 10;
        QTest::newRow("signalAmplify") << 11;
        QTest::newRow("imageFilter") << 12;
        QTest::newRow("invertSection") << 13;
        QTest::newRow("applyWallDistance") << 14;
        QTest::newRow("autoAdjust") << 15;
        QTest::newRow("smartAdjust") << 16;
        QTest::newRow("zeroArea without snapshot") << 17;
    }
    void writePathsNeverReachEarlierEntries()
    {
        QFETCH(int, path);
        loadPlain(6);
        // Build some history whose entries share most records.
        for (int e = 0; e < 3; ++e) {
            // Each round changes the first wave of one record only, so the four entries that
            // result agree in the other records. A write that reached a shared record would show
            // up in several entries at once.
            model()->pushUndoState();
            model()->setFirstWavePos(2, e, 200 + e);
        }
        // Two undos move from entry 3 back to entry 1, so the write that follows also has redo
        // entries ahead of it.
        if (path == 6) {
            model()->undo();
            model()->undo();
        }
        const QVector<QByteArray> before = allEntries();
        // Index of the current entry, found by undoing to the start and redoing the same number of
        // steps. It is 3 for most rows and 1 for the row that writes after undo.
        const int cur = [&] { int k = 0; while (model()->canUndo()) { model()->undo(); ++k; } for (int i = 0; i < k; ++i) model()->redo(); return k; }();
        const bool noSnapshot = path == 7 || path == 17;
        const QByteArray current = bytesOfCurrent();
        // With a snapshot the operation writes into a new entry. Without one it writes into the
        // current entry itself, which is allowed to change while the older ones are not.
        if (!noSnapshot)
            model()->pushUndoState();
        switch (path) {
        case 0: case 6: case 7:
            model()->setFirstWavePos(3, 1, 333);
            QCOMPARE(model()->anaData(1)->nFirstWavePos[3], 333);
            break;
        case 1:
            model()->editAnaData(4)->nData[0][5] = 1234;
            QCOMPARE(model()->anaData(4)->nData[0][5], int16_t(1234));
            break;
        case 2:
            for (const AnaDataPtr &r : model()->editAnaDataList())
                r->nData[1][0] = -7;
            QCOMPARE(model()->anaData(0)->nData[1][0], int16_t(-7));
            break;
        case 3:
            QVERIFY(model()->deleteGroups(1, 2));
            break;
        case 4:
            model()->copyGroups(0, 1);
            model()->pasteGroups(3);
            break;
        case 5:
            // The swap moves a record that the earlier entry still holds at its old place. The
            // write after it checks that a moved record is copied before it is changed, just like
            // one that stayed put.
            QVERIFY(model()->swapGroups(0, 5));
            model()->editAnaData(0)->nDepthIndex = 99;
            break;
        case 8: model()->zeroFront(1, 0, 5, true); break;
        case 9: model()->zeroEnd(1, 0, 5, true); break;
        case 10: model()->zeroUpper(0, 5, 0, 50); break;
        case 11: model()->signalAmplify(1); break;
        case 12: model()->imageFilter(100, 300, true); break;
        case 13: model()->invertSection(); break;
        case 14:
            // The distance is set to a nonzero value first so that applying it has something to
            // change in the recording.
            model()->fileHeader()->fyk.fWallDistance[0] = 0.5f;
            model()->applyWallDistance(1);
            break;
        case 15:
            model()->setCurrentSectionIndex(2);
            model()->autoAdjustFirstWavePos(2);
            break;
        case 16: model()->smartAdjustFirstWavePos(); break;
        case 17: model()->zeroArea(1, 0, 5, 0, 100); break;
        }
        // Every operation here changes the recording.
        QVERIFY(bytesOfCurrent() != current || path == 15 || path == 16);
        const QVector<QByteArray> after = allEntries();
        // Entries up to the one that was current stay byte for byte.
        const int kept = noSnapshot ? cur : cur + 1;
        QVERIFY(after.size() >= kept);
        for (int e = 0; e < kept; ++e)
            QVERIFY2(after.at(e) == before.at(e), qPrintable(QStringLiteral("entry %1 changed").arg(e)));
    }

    // A snapshot shares records instead of copying them; an edit of samples copies only what it
    // writes, and a first-wave edit copies nothing (the entries keep their own first waves).
    void snapshotSharesUnchangedRecords()
    {
        loadPlain(6);
        // The raw pointer is kept only to compare addresses. The earlier entry goes on holding
        // this record after the edit, so its address cannot be reused and a different pointer
        // really means a copy.
        const _ana_data_info *r3 = model()->anaData(3).data();
        model()->pushUndoState();
        QCOMPARE(model()->anaData(3).data(), r3);
        model()->editAnaData(3)->nData[0][0] = 77;
        QVERIFY(model()->anaData(3).data() != r3);
        const _ana_data_info *copied = model()->anaData(3).data();
        model()->editAnaData(3)->nData[0][1] = 78;   // the entry's own copy is written in place
        QCOMPARE(model()->anaData(3).data(), copied);

        const _ana_data_info *r2 = model()->anaData(2).data();
        model()->pushUndoState();
        // The address stays the same although the position changes, and undo still brings back 12.
        // First wave positions therefore have to be restored per entry and cannot be left to the
        // sharing of records alone.
        model()->setFirstWavePos(0, 2, 5);
        QCOMPARE(model()->anaData(2).data(), r2);
        QCOMPARE(model()->anaData(2)->nFirstWavePos[0], 5);
        model()->undo();
        QCOMPARE(model()->anaData(2)->nFirstWavePos[0], 10 + 2);
    }

    // An edit that wrote equal bytes counts as none.
    void unchangedCopiesAreFolded()
    {
        loadPlain(6);
        // Asking for write access is enough to get private copies of the six records, and adding 0
        // leaves their bytes equal. The next snapshot must compare contents and not addresses, or
        // it would count this as an edit and reach size 3.
        model()->pushUndoState();
        for (int i = 0; i < 6; ++i)
            model()->editAnaData(i)->nDepthIndex += 0;
        model()->pushUndoState();
        QCOMPARE(model()->historySize(), 2);
        model()->setFirstWavePos(0, 2, model()->anaData(2)->nFirstWavePos[0]);   // unchanged
        model()->pushUndoState();
        QCOMPARE(model()->historySize(), 2);
    }

    // Random edits of every kind, undo and redo, some while a reader on another thread holds the
    // records: every history entry keeps the bytes the model showed when it was current, and a
    // reader's records keep the bytes they had when it took them.
    void randomEditsUndoToWhatWasShown_data()
    {
        QTest::addColumn<uint>("seed");
        for (uint seed : {1u, 2u, 3u, 4u, 5u, 6u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void randomEditsUndoToWhatWasShown()
    {
        QFETCH(uint, seed);
        QRandomGenerator rng(seed);
        loadPlain(7);
        // A second, plain copy of the history: shown holds the image of each entry and cur the
        // index of the current one. The model has to agree with it after each step.
        QVector<QByteArray> shown{bytesOfCurrent()};
        int cur = 0;
        // Plays the part of the other thread: it holds the records from shareRecords() together
        // with the bytes they had at that moment. While it lives, the model must not write into
        // those records.
        struct Reader {
            CurrentFileInfo::SharedRecords shared;
            QByteArray bytes;
        };
        std::vector<Reader> readers;
        auto readerIntact = [](const Reader &r) {
            QByteArray now;
            for (const AnaDataConstPtr &rec : r.shared.records)
                now.append(reinterpret_cast<const char *>(rec.data()), int(sizeof(_ana_data_info)));
            return now == r.bytes;
        };
        for (int step = 0; step < 80; ++step) {
            // A delete needs more than 3 records and takes at most two, so at least two remain and
            // the draws below have a valid range. A paste needs fewer than 12 and adds at most
            // two, so there are never more than 13.
            const int n = model()->groupCount();
            const int i = int(rng.bounded(n)), j = int(rng.bounded(n)), d = int(rng.bounded(4));
            const QByteArray before = bytesOfCurrent();
            const int op = int(rng.bounded(9));
            bool edit = true;
            switch (op) {
            case 0: {   // a typed value
                CurrentFileInfo::Edit e(true);
                // The position moves by 1 to 50 and wraps at 400, so it always differs from the
                // old one. An edit without effect would make no entry and put the model and shown
                // out of step.
                const int pos = (model()->anaData(i)->nFirstWavePos[d] + 1 + int(rng.bounded(50))) % 400;
                model()->setFirstWave(d, i, pos, int(rng.bounded(9000)));
                break;
            }
            case 1: {   // a pen stroke over some rows
                // One Edit spans the loop, so the whole stroke makes a single history entry
                // however many rows it touches.
                CurrentFileInfo::Edit e(true);
                for (int k = std::min(i, j); k <= std::max(i, j); ++k)
                    model()->setFirstWavePos(d, k, (model()->anaData(k)->nFirstWavePos[d] + 7) % 400);
                break;
            }
            case 2: {   // samples
                CurrentFileInfo::Edit e(true);
                const AnaDataPtr w = model()->editAnaData(i);
                // Here j serves as a sample index. It was drawn below the record count, so it is
                // far inside the 400 samples. Sample and first wave are changed together to cover
                // an edit that writes both through one pointer.
                w->nData[d][j] = int16_t(w->nData[d][j] + 1);
                w->nFirstWavePos[d] = (w->nFirstWavePos[d] + 3) % 400;
                break;
            }
            case 3:
                // Two equal records (a pasted copy) swapped would change nothing.
                if (i == j || std::memcmp(model()->anaData(i).data(), model()->anaData(j).data(), sizeof(_ana_data_info)) == 0) {
                    edit = false;
                } else {
                    CurrentFileInfo::Edit e(true);
                    model()->swapGroups(i, j);
                }
                break;
            case 4:
                // Passing the checks needs no Edit here: delete and paste make their own history
                // entries. The end is limited to n - 1 because a range past the end is refused as
                // a whole.
                if (n > 3)
                    model()->deleteGroups(i, std::min(i + 1, n - 1));
                else
                    edit = false;
                break;
            case 5:
                if (n < 12) {
                    model()->copyGroups(i, std::min(i + 1, n - 1));
                    model()->pasteGroups(j);
                } else {
                    edit = false;
                }
                break;
            case 6:
                edit = false;
                if (model()->canUndo()) {
                    model()->undo();
                    --cur;
                }
                break;
            case 7:
                edit = false;
                if (model()->canRedo()) {
                    model()->redo();
                    ++cur;
                }
                break;
            case 8:
                edit = false;
                // At most two readers are held at a time, and the oldest is checked and released
                // in turn. Later writes thus meet records that a reader still holds as well as
                // records that none does.
                if (readers.size() < 2 && rng.bounded(2)) {
                    Reader r{model()->shareRecords(), bytesOfCurrent()};
                    readers.push_back(std::move(r));
                } else if (!readers.empty()) {
                    QVERIFY2(readerIntact(readers.front()), qPrintable(QStringLiteral("step %1").arg(step)));
                    readers.erase(readers.begin());
                }
                break;
            }
            if (edit) {
                // Checks the premise of the bookkeeping below, which adds an entry for each edit;
                // an edit that changed nothing would be folded by the model.
                QVERIFY2(bytesOfCurrent() != before, qPrintable(QStringLiteral("step %1 (op %2) changed nothing").arg(step).arg(op)));
                // Follows the model's rules: a new edit drops the states after cur, then the
                // oldest go until at most nine are left, and the new one makes ten. With ten
                // states and cur at 9, one is removed, one is added and cur stays 9.
                shown.resize(cur + 1);
                while (shown.size() >= 10)
                    shown.removeFirst();
                shown << bytesOfCurrent();
                cur = shown.size() - 1;
            }
            QVERIFY2(bytesOfCurrent() == shown.at(cur), qPrintable(QStringLiteral("step %1 (op %2)").arg(step).arg(op)));
            for (const Reader &r : readers)
                QVERIFY2(readerIntact(r), qPrintable(QStringLiteral("a reader's records changed at step %1").arg(step)));
        }
        // The steps above only compare the current entry; this compares the complete history,
        // including redo entries, in number, order and bytes.
        QCOMPARE(allEntries(), shown);
    }

    // A record folded into the entry before holds for both: writing it while that earlier
    // entry is current (undo, then an edit without snapshot) must not reach the later one.
    void foldedRecordStaysPrivateToEachEntry()
    {
        // Record 2 starts at 12. The first edits bring it to 5 in both entries by separate writes,
        // which gives the next snapshot equal records to fold. The later 7 may show only in entry
        // 0, so each redo has to read 5.
        loadPlain(6);
        model()->pushUndoState();
        model()->setFirstWavePos(0, 2, 5);          // entry 1: position 5
        model()->undo();
        model()->setFirstWavePos(0, 2, 5);          // entry 0 gets its own copy, equal bytes
        model()->redo();
        model()->pushUndoState();                   // folds entry 1's record into entry 0's
        model()->setFirstWavePos(0, 3, 9);          // entry 2
        model()->undo();
        model()->undo();
        model()->setFirstWavePos(0, 2, 7);          // entry 0 again, without snapshot
        QCOMPARE(model()->anaData(2)->nFirstWavePos[0], 7);
        model()->redo();
        QCOMPARE(model()->anaData(2)->nFirstWavePos[0], 5);
        model()->redo();
        QCOMPARE(model()->anaData(2)->nFirstWavePos[0], 5);
        QCOMPARE(model()->anaData(3)->nFirstWavePos[0], 9);
    }

    // Delete closes the gap in the depth indices, and paste opens it again by moving the records
    // below down. Putting the cut range back at its old position therefore restores depths, order
    // and raw groups, and each of the two steps can be undone separately.
    void deleteThenPasteRestoresDepths()
    {
        loadPlain(8);
        model()->copyGroups(2, 4);
        QVERIFY(model()->deleteGroups(2, 4));
        QCOMPARE(depthIndices(), v({0, 1, 2, 3, 4}));
        QCOMPARE(ids(), v({0, 1, 5, 6, 7}));
        model()->pasteGroups(2);
        QCOMPARE(depthIndices(), v({0, 1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(ids(), v({0, 1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(model()->fileHeader()->fyk.nGroupCount, 8);
        QVERIFY(groupsPaired());
        // Undo twice gives the original records and groups back.
        model()->undo();
        QCOMPARE(ids(), v({0, 1, 5, 6, 7}));
        QVERIFY(groupsPaired());
        model()->undo();
        QCOMPARE(ids(), v({0, 1, 2, 3, 4, 5, 6, 7}));
        QVERIFY(groupsPaired());
    }

    void pastePositions_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QVector<int>>("depths");
        QTest::addColumn<QVector<int>>("order");
        // Clipboard: records 1..2 of 10,11,12,13 (relative depths 0, 1).
        QTest::newRow("top") << 0 << v({10, 11, 12, 13, 14, 15}) << v({1, 2, 0, 1, 2, 3});
        // Pasting at 2 gives the copies depths 12 and 13 and moves the former 12 and 13 to 14 and
        // 15. The copies keep their ids, so 1 and 2 appear twice in the order.
        QTest::newRow("middle") << 2 << v({10, 11, 12, 13, 14, 15}) << v({0, 1, 1, 2, 2, 3});
        QTest::newRow("append") << 4 << v({10, 11, 12, 13, 14, 15}) << v({0, 1, 2, 3, 1, 2});
    }
    void pastePositions()
    {
        QFETCH(int, position);
        QFETCH(QVector<int>, depths);
        QFETCH(QVector<int>, order);
        loadPlain(4, 10);
        model()->copyGroups(1, 2);
        model()->pasteGroups(position);
        QCOMPARE(depthIndices(), depths);
        QCOMPARE(ids(), order);
        QVERIFY(groupsPaired());
    }

    // Valid positions run from 0 to the record count, where the count itself appends. With 4
    // records, -1 and 5 are outside and must change nothing.
    void pasteRefusals()
    {
        loadPlain(4);
        model()->copyGroups(0, 0);
        model()->pasteGroups(-1);
        model()->pasteGroups(5);
        QCOMPARE(model()->anaDataList()->size(), 4);
        // Into an empty list: the record goes in at depth 0.
        loadPlain(0);
        // The record pasted here was copied before loadPlain(0), so this also relies on the
        // clipboard outliving a reset.
        model()->pasteGroups(0);
        QCOMPARE(depthIndices(), v({0}));
    }

    void deleteBounds_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QVector<int>>("left");
        // The ends may come in either order: 7 and 3 remove records 3 to 7. A range that leaves
        // the list is refused and not shortened, so the last two rows expect all eight records
        // back.
        QTest::newRow("reversed") << 7 << 3 << true << v({0, 1, 2});
        QTest::newRow("one") << 0 << 0 << true << v({1, 2, 3, 4, 5, 6, 7});
        QTest::newRow("past end") << 0 << 8 << false << v({0, 1, 2, 3, 4, 5, 6, 7});
        QTest::newRow("negative") << -1 << 2 << false << v({0, 1, 2, 3, 4, 5, 6, 7});
    }
    void deleteBounds()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(bool, ok);
        QFETCH(QVector<int>, left);
        loadPlain(8);
        QCOMPARE(model()->deleteGroups(a, b), ok);
        QCOMPARE(ids(), left);
        QVERIFY(groupsPaired());
    }

    // Copy treats its bounds differently from delete. A reversed 5 to 3 leaves the size at 1 where
    // 3 to 5 would give 3, while -4 to 2 is cut to 0 to 2 and gives three records.
    void copyBounds()
    {
        loadPlain(8);
        model()->copyGroups(1, 1);
        model()->copyGroups(5, 3);
        QCOMPARE(model()->clipboardSize(), 1);
        model()->copyGroups(-4, 2);
        QCOMPARE(model()->clipboardSize(), 3);
        loadPlain(0);
        model()->copyGroups(0, 3);              // nothing to copy: the clipboard stays
        QCOMPARE(model()->clipboardSize(), 3);
    }

    void groupIndexAtDepth_data()
    {
        QTest::addColumn<double>("depth");
        QTest::addColumn<bool>("fromTop");
        QTest::addColumn<int>("index");
        // At 0.05 per record, 0.12 lies 2.4 steps down, so fromTop takes the next record, 3, and
        // the other way takes the one before, 2. Depths outside the recording end at the first or
        // last record.
        QTest::newRow("top 0.12") << 0.12 << true << 3;
        QTest::newRow("bottom 0.12") << 0.12 << false << 2;
        QTest::newRow("top beyond") << 5.0 << true << 9;
        QTest::newRow("bottom beyond") << 5.0 << false << 9;
        QTest::newRow("bottom above") << -1.0 << false << 0;
        QTest::newRow("top 0") << 0.0 << true << 0;
    }
    void groupIndexAtDepth()
    {
        QFETCH(double, depth);
        QFETCH(bool, fromTop);
        QFETCH(int, index);
        // Depth indices start at 20 here, yet depth 0 is expected to find record 0: the depth is
        // counted from the first record and not from index 0.
        loadPlain(10, 20);
        QCOMPARE(model()->groupIndexAtDepth(depth, fromTop), index);
    }

    // The two empty cases differ: without a header the result is 0, with a header but no records
    // it is -1. A caller has to check for -1 before using it as an index.
    void groupIndexAtDepthWithoutData()
    {
        model()->reset();
        QCOMPARE(model()->groupIndexAtDepth(1.0, true), 0);
        loadPlain(0);
        QCOMPARE(model()->groupIndexAtDepth(1.0, true), -1);
    }

    // Mixed hole, 4 dry records over 6 mud: deleting dry records keeps every mud record on the
    // mud parameters, and undo/redo carry the dry count with them.
    void mixedDeleteKeepsMedia_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("dryStart");
        QTest::addColumn<int>("dryCount");
        QTest::newRow("dry part") << 1 << 2 << 0 << 2;
        // Removes dry records 2 and 3 and mud records 4 and 5. Two dry ones remain, and the mud
        // range becomes 2 to 5 of the six records left.
        QTest::newRow("straddling") << 2 << 5 << 0 << 2;
        QTest::newRow("mud part") << 6 << 7 << 0 << 4;
        QTest::newRow("all dry") << 0 << 3 << 0 << 0;
    }
    void mixedDeleteKeepsMedia()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, dryStart);
        QFETCH(int, dryCount);
        loadPlain(10, 0, 7, 0, 4);
        // The same pointer is read after delete, undo and redo, so these checks hold only if the
        // model updates this header object in place.
        FileHeaderPtr h = model()->fileHeader();
        auto mudDistances = [&] {
            // Keyed by id because a delete shifts positions. A mud record that slid into the old
            // dry range and was computed with the dry parameters would show a different distance
            // than before.
            QMap<int, double> out;   // by record id
            const AnaDataConstList *list = model()->anaDataList();
            for (int k = 0; k < list->size(); ++k)
                if (list->at(k)->nReservedA[0] >= 4)
                    out[list->at(k)->nReservedA[0]] = getWallDistance(h, list, 1, k);
            return out;
        };
        const QMap<int, double> before = mudDistances();
        QVERIFY(model()->deleteGroups(first, last));
        QCOMPARE(h->fyk.nDryStart, dryStart);
        QCOMPARE(h->fyk.nDryCount, dryCount);
        QCOMPARE(h->fyk.drySetCopy.nDryCount, dryCount);
        QCOMPARE(getDryGroupRange(), dryCount > 0 ? std::make_pair(dryStart, dryStart + dryCount - 1) : std::make_pair(-1, -1));
        QCOMPARE(getMudGroupRange(), std::make_pair(dryStart + dryCount, h->fyk.nGroupCount - 1));
        const QMap<int, double> after = mudDistances();
        // Goes through the remaining records only; deleted ids are missing from after and have
        // nothing to be compared with.
        for (auto it = after.begin(); it != after.end(); ++it)
            QCOMPARE(it.value(), before.value(it.key()));
        const int removed = last - first + 1;
        QCOMPARE(model()->removedDryCount() + model()->removedMudCount(), removed);
        model()->undo();
        QCOMPARE(h->fyk.nDryCount, 4);
        QCOMPARE(getMudGroupRange(), std::make_pair(4, 9));
        model()->redo();
        QCOMPARE(h->fyk.nDryCount, dryCount);
    }

    void mixedPasteIntoDryPart()
    {
        loadPlain(10, 0, 7, 0, 4);
        model()->copyGroups(1, 2);
        QVERIFY(model()->deleteGroups(1, 2));
        // After the delete the dry part is records 0 and 1, so position 1 lies inside it and the
        // two pasted records count as dry, giving 4 again. Position 4 further down is the first
        // mud record, so a paste there lengthens the mud part instead.
        model()->pasteGroups(1);
        FileHeaderPtr h = model()->fileHeader();
        QCOMPARE(h->fyk.nDryCount, 4);
        QCOMPARE(getDryGroupRange(), std::make_pair(0, 3));
        QCOMPARE(getMudGroupRange(), std::make_pair(4, 9));
        QCOMPARE(depthIndices(), v({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // Pasting at the first mud record leaves the dry part alone.
        model()->copyGroups(5, 5);
        model()->pasteGroups(4);
        QCOMPARE(h->fyk.nDryCount, 4);
        QCOMPARE(getMudGroupRange(), std::make_pair(4, 10));
    }

    // An opening road that changes the dry part after the first snapshot is what undo returns to.
    void headerChangeAfterSnapshotIsKept()
    {
        loadPlain(10, 0, 4, 0, 0);
        FileHeaderPtr h = model()->fileHeader();
        // The first entry was made with a dry count of 0, and this change takes no snapshot.
        // Undoing the delete must return to 10, so the header values have to be captured again
        // when the delete starts.
        h->fyk.nDryCount = 10;               // dry-only raw file: the road sets the count late
        modelfixture::applyRangesFromHeader();
        QVERIFY(model()->deleteGroups(0, 0));
        QCOMPARE(h->fyk.nDryCount, 9);
        model()->undo();
        QCOMPARE(h->fyk.nDryCount, 10);
        QCOMPARE(getDryGroupRange(), std::make_pair(0, 9));
    }

    // Positions are limited to 0 to 399 for traces of 400 samples, so 5000 ends at 399 and -3 at
    // 0. A record or direction that does not exist is ignored, and anaData gives null for an index
    // outside the list.
    void setFirstWavePosClamps()
    {
        loadPlain(3);
        model()->setFirstWavePos(1, 0, 5000);
        QCOMPARE(model()->anaData(0)->nFirstWavePos[1], 399);
        model()->setFirstWavePos(1, 0, -3);
        QCOMPARE(model()->anaData(0)->nFirstWavePos[1], 0);
        model()->setFirstWavePos(1, 7, 5);       // no such record
        model()->setFirstWavePos(9, 0, 5);       // no such direction
        QCOMPARE(model()->anaData(0)->nFirstWavePos[1], 0);
        QVERIFY(!model()->anaData(3));
        QVERIFY(!model()->anaData(-1));
    }

    void resetDropsFileStateButKeepsClipboard()
    {
        loadPlain(10, 0, 7, 0, 4);
        model()->copyGroups(0, 1);
        QVERIFY(model()->deleteGroups(1, 2));
        // Makes sure the counter is above zero first, since the check for 0 after the reset would
        // otherwise prove nothing.
        QVERIFY(model()->removedDryCount() > 0);
        model()->reset();
        QCOMPARE(model()->removedDryCount(), 0);
        QCOMPARE(model()->removedMudCount(), 0);
        QCOMPARE(model()->clipboardSize(), 2);
        QVERIFY(!model()->fileHeader());
        QCOMPARE(model()->historySize(), 0);
        QVERIFY(model()->isEmpty());
    }

    void unpairedGroupsAreDropped()
    {
        model()->reset();
        FileHeaderPtr h = makeFileHeaderInfo();
        model()->setFileHeader(h, false);
        model()->appendAnaData(modelfixture::record(0));
        model()->appendAnaData(modelfixture::record(1));
        model()->appendWaveGroup(makeWaveGroupData());
        // The expected warning has to be announced before the call that causes it, and the test
        // fails if it does not come. The text must match exactly, including both counts.
        QTest::ignoreMessage(QtWarningMsg, "CurrentFileInfo: 1 raw groups for 2 records; raw groups are not kept");
        QCOMPARE(model()->groupCount(), 2);
        QVERIFY(model()->waveGroupList()->isEmpty());
    }
};

// The model needs no window, so the test runs with a core application only and works without a
// display.
QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
