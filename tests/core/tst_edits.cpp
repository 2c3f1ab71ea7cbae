/*
 * Runs the model's edit operations on small synthetic recordings and compares samples, first-wave
 * positions and undo results with values worked out in the tests. A typical test loads a
 * recording, writes known traces through setTrace, runs an operation and reads copies back through
 * trace, recordBytes or allBytes. The preparing writes take no undo step, so an undo after the
 * operation returns to the prepared traces. The model is one shared instance and the signal
 * settings outlive a test, so tests load or reset the document themselves and cleanup puts the
 * settings back.
 */
#include <QtTest>

#include <cstring>

#include "common/ModelFixture.h"
#include "core/CurrentFileInfo.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"

// Edit operations on the samples and first-wave positions of the open recording.
//
// The small recording: 10 points of 400 samples, walls 133 samples out in every direction
// (0.67875 m), burst 133..192; the white margin before sample 0 is 48 samples (0.18 m).
class TestEdits : public QObject
{
    Q_OBJECT

    static constexpr int N = 10;
    static constexpr int S = 400;
    // One sample is 3.75 mm, so the wall lies at 0.18 + 133 * 0.00375 = 0.67875 m. The shifts
    // expected below follow from this.
    static constexpr int P = 133;

    CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

    // Loads a fresh recording with its true first-wave positions, so a test starts from P in every
    // direction whatever the one before it did.
    synth::HoleTruth loadSmall(int points = N)
    {
        return modelfixture::load(synth::smallPlan(points, S), true);
    }

    // Returns a copy of the whole slot of MAX_SAMPLE_LEN samples, not just the recording's S.
    // Comparing two traces therefore also covers what lies behind the last sample, and a test that
    // wants S samples has to resize.
    std::vector<int16_t> trace(int record, int direction)
    {
        const AnaDataConstPtr rec = model()->anaData(record);
        return std::vector<int16_t>(rec->nData[direction], rec->nData[direction] + MAX_SAMPLE_LEN);
    }

    // Replaces a whole trace: the slot is cleared first, so a shorter vector leaves no old samples
    // behind it. The vector must not be longer than MAX_SAMPLE_LEN, or the copy would run into
    // whatever follows the slot.
    void setTrace(int record, int direction, const std::vector<int16_t> &t)
    {
        int16_t *s = model()->editAnaData(record)->nData[direction];
        std::fill_n(s, MAX_SAMPLE_LEN, int16_t(0));
        std::copy(t.begin(), t.end(), s);
    }

    // The complete record as bytes: besides the samples this covers positions, travel times and
    // the sample count, so an unwanted change to any of them shows.
    QByteArray recordBytes(int record)
    {
        return QByteArray(reinterpret_cast<const char *>(model()->anaData(record).data()), sizeof(_ana_data_info));
    }

    QList<QByteArray> allBytes()
    {
        QList<QByteArray> out;
        for (int i = 0; i < model()->groupCount(); ++i)
            out.append(recordBytes(i));
        return out;
    }

private slots:
    // Qt Test runs this after each test function and each data row, failed ones included. A shift
    // or mode left over from one row would otherwise move the expected samples of the next.
    void cleanup()
    {
        setSignalProcessMode(false);
        setSignalTranslation(false);
        for (int d = 0; d < 4; ++d)
            setSignalShift(d, 0);
        // -1 stands for no boundary, which lets signalAmplify start at the first record.
        model()->setAutoAdjustHeightIdx(-1);
    }

    // ------------------------------------------------------------ zeroing

    void zeroFront_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("zeroed"); // samples 0..zeroed-1 become 0
        // A record without a position has no front to clear.
        QTest::newRow("none") << FIRST_WAVE_NONE << 0;
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("five") << 5 << 5;
        // The sample at the position itself stays: position 133 clears 0..132.
        QTest::newRow("the wall") << P << P;
        // A position behind the trace clears the 400 samples there are and goes no further.
        QTest::newRow("past the trace") << 5000 << S;
    }
    void zeroFront()
    {
        QFETCH(int, position);
        QFETCH(int, zeroed);
        loadSmall();
        // A constant 7 makes a cleared sample stand out wherever it lies, which the mostly silent
        // synthetic trace would not.
        const std::vector<int16_t> noisy(S, 7);
        for (int i = 0; i < N; ++i) {
            setTrace(i, 1, noisy);
            model()->editAnaData(i)->nFirstWavePos[1] = position;
        }
        // Record 4 lies inside the range being zeroed, so this trace shows whether another
        // direction is touched.
        const std::vector<int16_t> other = trace(4, 2);
        model()->zeroFront(1, 2, 4, true);
        for (int i = 0; i < N; ++i) {
            const std::vector<int16_t> t = trace(i, 1);
            // Records outside 2..4 are expected to keep all their samples.
            const int z = i >= 2 && i <= 4 ? zeroed : 0;
            for (int j = 0; j < S; ++j)
                QCOMPARE(int(t[size_t(j)]), j < z ? 0 : 7);
            // The position is left as it was, even the 5000 that was cut to the trace length for
            // the zeroing.
            QCOMPARE(model()->anaData(i)->nFirstWavePos[1], position);
        }
        QVERIFY(trace(4, 2) == other);
        // An edit that writes nothing takes no undo step, so the rows that clear nothing have none
        // to go back over.
        if (zeroed > 0) {
            model()->undo();
            QCOMPARE(int(trace(3, 1)[0]), 7);
        }
    }

    // Far-end zeroing and signal translation. The shift of 200 mm at the wall (p = 133,
    // 0.67875 m, margin 48) is e = 200 * 181 / 678.75 = 53.3 -> 53 samples.
    void zeroEnd_data()
    {
        QTest::addColumn<bool>("processing");
        QTest::addColumn<bool>("translation");
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("kind");   // expected: 0 zero from `at`, 1 only `at`, 2 moved right by `at`, 3 moved left by `at`
        QTest::addColumn<int>("at");
        QTest::newRow("zero the far end") << false << false << 0 << 0 << P;
        // Without processing neither the shift nor the translation moves anything; just the sample
        // at the wall is cleared.
        QTest::newRow("translation without processing") << false << true << 200 << 1 << P;
        // The shift moves the start of the zeroing from 133 to 133 + 53 = 186, which keeps the
        // samples from the wall up to there.
        QTest::newRow("zero behind the shift") << true << false << 200 << 0 << P + 53;
        QTest::newRow("negative shift zeroes into the echo") << true << false << -200 << 0 << P - 53;
        QTest::newRow("translate toward the far end") << true << true << 200 << 2 << 53;
        QTest::newRow("translate toward the probe") << true << true << -200 << 3 << 53;
        // A translation by 0 has the same result as one without processing: a single cleared
        // sample at the wall.
        QTest::newRow("translate by 0") << true << true << 0 << 1 << P;
    }
    void zeroEnd()
    {
        QFETCH(bool, processing);
        QFETCH(bool, translation);
        QFETCH(int, shift);
        QFETCH(int, kind);
        QFETCH(int, at);
        loadSmall();
        // A pre-echo of 5 before the wall so that every move shows.
        std::vector<int16_t> old = trace(0, 3);
        std::fill(old.begin(), old.begin() + P, int16_t(5));
        // trace returns the whole slot; cut to S, the expected trace ends where the recording does
        // and the fills below stop at sample 399.
        old.resize(S);
        for (int i = 0; i < N; ++i)
            setTrace(i, 3, old);
        setSignalProcessMode(processing);
        setSignalTranslation(translation);
        setSignalShift(3, shift);
        model()->zeroEnd(3, 0, N - 1, true);

        std::vector<int16_t> expected = old;
        switch (kind) {
        case 0:
            std::fill(expected.begin() + at, expected.end(), int16_t(0));
            break;
        case 1:
            expected[size_t(at)] = 0;
            break;
        case 2:
            // The trace from the wall on is drawn from 53 samples earlier: 133 takes old 80, a 5
            // of the pre-echo, and 186 takes old 133, the start of the echo. What would land past
            // 399 is lost, and 0..132 stay. Reading from old keeps samples already moved out of
            // the sum.
            for (int k = P; k < S; ++k)
                expected[size_t(k)] = old[size_t(k - at)];
            break;
        default:
            // Moves old 80..399 down to 27..346, so the echo that began at 133 now begins at 80.
            // Samples 0..26 stay as they were.
            for (int k = P - at; k < S; ++k)
                expected[size_t(k - at)] = old[size_t(k)];
            // The freed end is cleared from 399 down to 346, which is 54 samples and not 53:
            // sample 346, which has just received old 399, is cleared too.
            for (int k = S - 1; k >= S - 1 - at; --k)
                expected[size_t(k)] = 0;
            break;
        }
        for (int i = 0; i < N; ++i) {
            const std::vector<int16_t> t = trace(i, 3);
            for (int j = 0; j < S; ++j)
                QVERIFY2(t[size_t(j)] == expected[size_t(j)],
                         qPrintable(QString("record %1 sample %2: %3, expected %4").arg(i).arg(j).arg(t[size_t(j)]).arg(expected[size_t(j)])));
            // Translation moves the samples but not the stored position, so afterwards the
            // position no longer marks the start of the echo.
            QCOMPARE(model()->anaData(i)->nFirstWavePos[3], P);
        }
        if (kind == 2) // the burst starts 53 samples further out
            QCOMPARE(int(trace(0, 3)[P + 53 + 2]), 2000);
        // Old sample 135, a peak of the burst, arrives at 82.
        if (kind == 3)
            QCOMPARE(int(trace(0, 3)[P - 53 + 2]), 2000);
    }

    // A shift that would move the far end past the trace stops the whole operation there.
    void zeroEndStopsPastTheTrace()
    {
        loadSmall();
        // Record 3 is the one that trips the stop rule: 300 + 107 = 407 lies past the 400 samples.
        for (int i = 0; i < N; ++i)
            model()->editAnaData(i)->nFirstWavePos[1] = i == 3 ? 300 : P;
        const std::vector<int16_t> untouched = trace(5, 1);
        setSignalProcessMode(true);
        setSignalShift(1, 400); // e = 107 at the wall (j = 240), e = 107 at 300 (j = 407 > 400)
        model()->zeroEnd(1, 0, N - 1, false);
        // The range is worked in order, so records 0..2 were finished before record 3 stopped it.
        // Their zeroing starts at 133 + 107 = 240.
        for (int i = 0; i < 3; ++i) {
            const std::vector<int16_t> t = trace(i, 1);
            QVERIFY(std::all_of(t.begin() + 240, t.end(), [](int16_t v) { return v == 0; }));
            QVERIFY(std::equal(t.begin(), t.begin() + 240, untouched.begin())); // the echo stays
        }
        // Record 4 can be compared with the trace kept from record 5 because the plan gives both
        // the same one.
        QVERIFY(trace(4, 1) == untouched);
        QVERIFY(trace(5, 1) == untouched);
    }

    // A record shorter than the header says does not stop the operation for the records after
    // it: the stop rule counts the header's samples, the zeroing only the record's own.
    void zeroEndShortRecordDoesNotStopTheRest()
    {
        loadSmall();
        // A tail of 5 behind the echo so that the zeroing shows.
        std::vector<int16_t> tail = trace(0, 1);
        // Without this cut the fill below would run on to the end of the slot instead of stopping
        // at sample 399.
        tail.resize(S);
        std::fill(tail.begin() + 200, tail.end(), int16_t(5));
        for (int i = 0; i < N; ++i)
            setTrace(i, 1, tail);
        // The header still says 400, so a far end at 240 passes the stop rule, but this record has
        // no sample there to clear.
        model()->editAnaData(2)->nSampleLen = 200;   // the far end (j = 240) lies past its samples
        const std::vector<int16_t> untouched = trace(2, 1);
        setSignalProcessMode(true);
        setSignalShift(1, 400); // e = 107 at the wall: j = 240
        model()->zeroEnd(1, 0, N - 1, true);
        QVERIFY(trace(2, 1) == untouched);
        // Records on both sides of the short one; 3 and 9 show that the operation went on after
        // it.
        for (int i : {0, 1, 3, 9}) {
            const std::vector<int16_t> t = trace(i, 1);
            QVERIFY2(std::all_of(t.begin() + 240, t.end(), [](int16_t v) { return v == 0; }), qPrintable(QString::number(i)));
            // The traces were prepared alike, so record 2's copy also serves as the reference for
            // what the others hold before sample 240.
            QVERIFY(std::equal(t.begin(), t.begin() + 240, untouched.begin()));
        }
    }

    // Records without a position are left alone; a large negative shift of an early wall
    // stays inside the trace.
    void zeroEndOddPositions()
    {
        loadSmall();
        model()->editAnaData(0)->nFirstWavePos[0] = FIRST_WAVE_NONE;
        // An early wall: 10 samples and the margin of 48 make 217.5 mm, so the shift is -2000 * 58
        // / 217.5 = -533 samples, more than the trace is long.
        model()->editAnaData(1)->nFirstWavePos[0] = 10;
        const std::vector<int16_t> before = trace(0, 0);
        setSignalProcessMode(true);
        setSignalTranslation(true);
        setSignalShift(0, -2000); // e = -533: everything moves out of the trace
        model()->zeroEnd(0, 0, 1, true);
        QVERIFY(trace(0, 0) == before);
        // With everything moved out at the near end and the freed end cleared, nothing but zeros
        // is left.
        const std::vector<int16_t> t = trace(1, 0);
        QVERIFY(std::all_of(t.begin(), t.end(), [](int16_t v) { return v == 0; }));
        QCOMPARE(model()->anaData(1)->nFirstWavePos[0], 10);
    }

    // Rows give the requested ranges and the rectangle that should really be cleared. Reversed
    // ranges are not swapped; they clear nothing.
    void zeroArea_data()
    {
        QTest::addColumn<int>("firstGroup");
        QTest::addColumn<int>("lastGroup");
        QTest::addColumn<int>("firstSample");
        QTest::addColumn<int>("lastSample");
        QTest::addColumn<int>("rowFrom");     // expected zeroed rectangle, empty when rowFrom > rowTo
        QTest::addColumn<int>("rowTo");
        QTest::addColumn<int>("sampleFrom");
        QTest::addColumn<int>("sampleTo");
        QTest::newRow("samples reversed") << 2 << 4 << 100 << 50 << 1 << 0 << 0 << 0;
        // A negative last sample counts as 0, so a range that starts at 0 still clears one sample.
        QTest::newRow("last sample negative") << 0 << 9 << 0 << -5 << 0 << 9 << 0 << 0;
        // The last sample again becomes 0, but the range starts at 3 and is therefore empty.
        QTest::newRow("last sample negative, first 3") << 0 << 9 << 3 << -5 << 1 << 0 << 0 << 0;
        QTest::newRow("groups reversed") << 4 << 2 << 0 << 399 << 1 << 0 << 0 << 0;
        // A last record of -1 is not raised to 0 as a negative last sample is: it means that there
        // is no record to clear.
        QTest::newRow("no focus") << 0 << -1 << 0 << 399 << 1 << 0 << 0 << 0;
        // Both ranges are cut to what exists: records 0..9 and samples 390..399.
        QTest::newRow("beyond every end") << -5 << 20 << 390 << 9999 << 0 << 9 << 390 << 399;
        QTest::newRow("one record") << 3 << 3 << 0 << 399 << 3 << 3 << 0 << 399;
    }
    void zeroArea()
    {
        QFETCH(int, firstGroup);
        QFETCH(int, lastGroup);
        QFETCH(int, firstSample);
        QFETCH(int, lastSample);
        QFETCH(int, rowFrom);
        QFETCH(int, rowTo);
        QFETCH(int, sampleFrom);
        QFETCH(int, sampleTo);
        loadSmall();
        const std::vector<int16_t> noisy(S, 9);
        for (int i = 0; i < N; ++i)
            setTrace(i, 2, noisy);
        model()->zeroArea(2, firstGroup, lastGroup, firstSample, lastSample);
        for (int i = 0; i < N; ++i) {
            const std::vector<int16_t> t = trace(i, 2);
            for (int j = 0; j < S; ++j) {
                // Computed for the full grid of records and samples, so a cell cleared outside the
                // rectangle fails as surely as one missed inside it.
                const bool zeroed = i >= rowFrom && i <= rowTo && j >= sampleFrom && j <= sampleTo;
                QCOMPARE(int(t[size_t(j)]), zeroed ? 0 : 9);
            }
        }
        // A direction outside 0..3 is nothing to zero.
        model()->zeroArea(4, 0, N - 1, 0, S - 1);
        model()->zeroArea(-1, 0, N - 1, 0, S - 1);
    }

    void zeroUpperAllDirections()
    {
        loadSmall();
        const QList<QByteArray> before = allBytes();
        // Without a focused record (-1) nothing is zeroed.
        model()->zeroUpper(0, -1, 0, S - 1);
        QCOMPARE(allBytes(), before);
        // Records 0 up to and including 2 are cleared, in the four directions at once.
        model()->zeroUpper(0, 2, 0, S - 1);
        for (int d = 0; d < 4; ++d) {
            for (int i = 0; i < N; ++i) {
                const std::vector<int16_t> t = trace(i, d);
                const bool zero = std::all_of(t.begin(), t.end(), [](int16_t v) { return v == 0; });
                // Works both ways: records 3..9 must still hold some signal.
                QCOMPARE(zero, i <= 2);
            }
        }
        // A single undo brings the four directions back, so the operation has to take one step for
        // them together.
        model()->undo();
        QCOMPARE(allBytes(), before);
    }

    void zeroSectionFrontAndEnd()
    {
        loadSmall();
        const QList<QByteArray> before = allBytes();
        // Both limits belong to the cleared part: the front takes 0..150 and the end 160 onward,
        // leaving 151..159.
        model()->zeroSectionFront(1, 0, N - 1, 150);
        model()->zeroSectionEnd(1, 0, N - 1, 160);
        for (int i = 0; i < N; ++i) {
            const std::vector<int16_t> t = trace(i, 1);
            QVERIFY(std::all_of(t.begin(), t.begin() + 151, [](int16_t v) { return v == 0; }));
            QVERIFY(std::all_of(t.begin() + 160, t.end(), [](int16_t v) { return v == 0; }));
            // The burst passes through zero at some samples, so one of two neighbours being
            // non-zero is enough to show that the gap survived.
            QVERIFY(t[152] != 0 || t[153] != 0);
        }
        // Two operations took two steps, so it needs two undos to get back to the loaded bytes.
        model()->undo();
        model()->undo();
        QCOMPARE(allBytes(), before);
    }

    // ------------------------------------------------------------ signal amplify

    void signalAmplifyFromBoundary_data()
    {
        // The boundary is the first record to be amplified. -1 means from the start, and one past
        // the list is cut to the last record, so 50 acts like 9.
        QTest::addColumn<int>("boundary");
        QTest::addColumn<int>("first"); // first record changed
        QTest::newRow("no boundary") << -1 << 0;
        QTest::newRow("boundary 7") << 7 << 7;
        QTest::newRow("boundary at the last record") << 9 << 9;
        QTest::newRow("boundary past the list") << 50 << 9;
    }
    void signalAmplifyFromBoundary()
    {
        QFETCH(int, boundary);
        QFETCH(int, first);
        loadSmall();
        // A pre-echo of 100 before the wall.
        std::vector<int16_t> old = trace(0, 1);
        // The synthetic trace is replaced before the wall by a constant, so the damping can be
        // read off directly: what is left of 100 at a sample is the factor in percent.
        std::fill(old.begin(), old.begin() + P, int16_t(100));
        old.resize(S);
        for (int i = 0; i < N; ++i)
            setTrace(i, 1, old);
        const QList<QByteArray> before = allBytes();
        const std::vector<int16_t> otherDirection = trace(0, 2);
        model()->setAutoAdjustHeightIdx(boundary);
        model()->signalAmplify(1);
        for (int i = 0; i < N; ++i) {
            // Records before the boundary have to stay the same byte for byte, not just in the
            // amplified direction.
            if (i < first) {
                QCOMPARE(recordBytes(i), before[i]);
                continue;
            }
            const std::vector<int16_t> t = trace(i, 1);
            // Amplified samples are limited to 2450 either way, so a strong boost ends at the
            // limit instead of overflowing int16_t.
            for (int j = 0; j < S; ++j)
                QVERIFY(t[size_t(j)] >= -2450 && t[size_t(j)] <= 2450);
            // Before the wave: damped, most at the start of the trace.
            QVERIFY(t[1] >= 0 && t[1] < 40);
            // Just before the wall hardly any damping is left, and the pre-echo may even come out
            // raised, up to 150.
            QVERIFY(t[P - 1] > 0 && t[P - 1] <= 150);
            // Right after it: the strongest boost (1414 * g * e^(f(h-1)/h) beyond full scale).
            QCOMPARE(int(t[P + 1]), 2450);
            // A silent sample inside the window gets a small random value, raised.
            QVERIFY(t[P + 4] > 0);
            // Past the window (at most 80 samples) nothing changes.
            for (int j = P + 80; j < S; ++j)
                QCOMPARE(t[size_t(j)], old[size_t(j)]);
            // Amplifying changes samples and leaves the first-wave position where it was.
            QCOMPARE(model()->anaData(i)->nFirstWavePos[1], P);
        }
        QVERIFY(trace(0, 2) == otherDirection);
    }

    // The generator is the project's own: from the same seed the same result.
    void signalAmplifyRepeatsFromSeed()
    {
        loadSmall();
        fykSrand(1);
        model()->signalAmplify(0);
        const QList<QByteArray> first = allBytes();
        // The second run has to start from the same samples; without the undo it would amplify
        // what is already amplified, and the seed alone could not give an equal result.
        model()->undo();
        fykSrand(1);
        model()->signalAmplify(0);
        QCOMPARE(allBytes(), first);
        model()->signalAmplify(0); // the sequence goes on: a different result
        QVERIFY(allBytes() != first);
    }

    // ------------------------------------------------------------ image filter

    void imageFilter_data()
    {
        // kind selects the trace built in the test, and forward the side from which the end pass
        // looks for a quiet sample.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("forward");
        QTest::newRow("front pass") << 0 << true;
        QTest::newRow("front pass stops at a negative sample") << 1 << true;
        QTest::newRow("forward end pass") << 2 << true;
        QTest::newRow("backward end pass") << 2 << false;
        QTest::newRow("forward, nothing quiet after the peak") << 3 << true;
    }
    void imageFilter()
    {
        QFETCH(int, kind);
        QFETCH(bool, forward);
        // One record is enough here, since the filter's passes work along a trace.
        loadSmall(1);
        std::vector<int16_t> t(S, 0);
        std::vector<int16_t> expected;
        switch (kind) {
        case 0: // loud up to a quiet sample at 25: 0..24 are cleared
            std::fill(t.begin(), t.end(), int16_t(500));
            // 50 is below the front limit of 100 passed to imageFilter, so it counts as quiet and
            // ends the front pass. It is not cleared itself and would not differ from 500 in a
            // pass that overlooked it.
            t[25] = 50;
            expected = t;
            std::fill(expected.begin(), expected.begin() + 25, int16_t(0));
            // the end pass: peak 500 at 26 (lowest), first quiet sample after it: none -> far end kept
            break;
        case 1:
            std::fill(t.begin(), t.end(), int16_t(500));
            // A negative sample is below the limit whatever its size, so -600 ends the front pass
            // although it is loud. Samples 0..11 are cleared.
            t[12] = -600;
            expected = t;
            std::fill(expected.begin(), expected.begin() + 12, int16_t(0));
            // end pass: peak at 13, nothing below 300 after it
            break;
        case 2: // the wall echo 200..229 (peak 2000 at 200), a far echo 240..260, noise at the end
            for (int j = 200; j < 230; ++j)
                t[size_t(j)] = 1000;
            t[200] = 2000;
            for (int j = 240; j <= 260; ++j)
                t[size_t(j)] = 800;
            for (int j = 380; j < S; ++j)
                t[size_t(j)] = 800;
            expected = t;
            // The trace starts quiet, so the front pass has nothing to clear and the two
            // directions differ only at the far end. Forward, the cut comes right behind the wall
            // echo and takes the far echo at 240..260 with it.
            if (forward) // first quiet sample after the peak: 230
                std::fill(expected.begin() + 231, expected.end(), int16_t(0));
            else // last quiet sample up to S-10: 379
                std::fill(expected.begin() + 380, expected.end(), int16_t(0));
            break;
        default: // loud everywhere; the strongest sample lies past S-10
            std::fill(t.begin(), t.end(), int16_t(1000));
            t[395] = 2000;
            expected = t;
            // With no quiet sample to be found, just 0..9 are expected to be cleared; the rest
            // stays, the peak at 395 included.
            std::fill(expected.begin(), expected.begin() + 10, int16_t(0));
            break;
        }
        // The filter takes no direction argument, so the four traces get the same samples and must
        // give the same result.
        for (int d = 0; d < 4; ++d)
            setTrace(0, d, t);
        model()->imageFilter(100, 300, forward);
        for (int d = 0; d < 4; ++d) {
            const std::vector<int16_t> got = trace(0, d);
            for (int j = 0; j < S; ++j)
                QVERIFY2(got[size_t(j)] == expected[size_t(j)],
                         qPrintable(QString("direction %1 sample %2: %3, expected %4").arg(d).arg(j).arg(got[size_t(j)]).arg(expected[size_t(j)])));
        }
    }

    // ------------------------------------------------------------ invert

    void invertSection_data()
    {
        QTest::addColumn<int>("points");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
        QTest::newRow("ten") << 10;
    }
    void invertSection()
    {
        QFETCH(int, points);
        loadSmall(points);
        for (int i = 0; i < points; ++i)
            model()->editAnaData(i)->nData[0][0] = int16_t(100 + i); // marks each record
        const QList<QByteArray> before = allBytes();
        // Kept apart from the bytes because the depth index is expected to stay in place while the
        // samples change places.
        QVector<int> depths;
        for (int i = 0; i < points; ++i)
            depths.append(model()->anaData(i)->nDepthIndex);
        const int history = model()->historySize();

        model()->invertSection();
        // Turning a single record over changes nothing, so it takes no undo step.
        QCOMPARE(model()->canUndo(), points > 1);
        // The history holds ten entries at most, so a full one does not grow when a step is added;
        // hence the limit in the comparison.
        QVERIFY(model()->historySize() >= std::min(history + 1, 10) || points == 1);
        for (int i = 0; i < points; ++i) {
            const AnaDataConstPtr rec = model()->anaData(i);
            // Record i now holds the mark of its mirror image: of ten records, record 0 shows 109
            // and record 9 shows 100.
            QCOMPARE(int(rec->nData[0][0]), 100 + points - 1 - i);
            // The depth index belongs to the place in the list and does not travel with the
            // samples.
            QCOMPARE(rec->nDepthIndex, depths[i]);
        }
        // Turning the section over twice has to restore every byte, which also covers the fields
        // not looked at above.
        model()->invertSection();
        QCOMPARE(allBytes(), before);
    }

    // The raw groups move with their records.
    void invertSectionKeepsGroupsPaired()
    {
        loadSmall(4);
        // A copy of the list, because the model's own is about to be reordered; the entries still
        // lead to the same group objects.
        const WaveGroupList groups = *model()->waveGroupList();
        QCOMPARE(groups.size(), 4);
        model()->invertSection();
        const WaveGroupList *after = model()->waveGroupList();
        // Comparing addresses shows that the groups themselves changed places: the first is now
        // the one that was fourth.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(after->at(i).data(), groups.at(3 - i).data());
    }

    // ------------------------------------------------------------ wall distance

    void applyWallDistance_data()
    {
        // The position is the wall distance less the margin, in samples: (0.6 - 0.18) / 0.00375 =
        // 112, and 0.48, 0.555 and 0.405 give 80, 100 and 60. The slots do not follow the
        // direction numbers, so both are listed.
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("slot");     // its element of fWallDistance (X, X', Y, Y')
        QTest::addColumn<float>("wall");
        QTest::addColumn<int>("position");
        QTest::newRow("X") << 1 << 0 << 0.6f << 112;
        QTest::newRow("X'") << 3 << 1 << 0.48f << 80;
        QTest::newRow("Y") << 2 << 2 << 0.555f << 100;
        QTest::newRow("Y'") << 0 << 3 << 0.405f << 60;
    }
    void applyWallDistance()
    {
        QFETCH(int, direction);
        QFETCH(int, slot);
        QFETCH(float, wall);
        QFETCH(int, position);
        loadSmall();
        _fyk_file_header &h = model()->fileHeader()->fyk;
        // The other slots get a distance that leads to position 32, (0.3 - 0.18) / 0.00375, so
        // reading the wrong slot shows at once.
        for (float &w : h.fWallDistance)
            w = 0.3f;
        h.fWallDistance[slot] = wall;
        // Qt Test fails the test if this message does not come, so the text has to match the
        // model's debug output exactly.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("pAnaInfo->nFirstWavePos[%1] ... %2").arg(direction).arg(position)));
        model()->applyWallDistance(direction);
        // The margin cancels out, so the travel time covers only the way behind it, there and
        // back: position 112 gives 2 * 0.42 * 1e6 / 1500 = 560. The check allows 1 for rounding.
        const double expectedTravel = 2.0 * (0.18 + position * 0.00375 - 0.18) * 1e6 / 1500.0;
        for (int i = 0; i < N; ++i) {
            const AnaDataConstPtr rec = model()->anaData(i);
            QCOMPARE(rec->nFirstWavePos[direction], position);
            QVERIFY(std::abs(rec->nTravelTime[direction] - expectedTravel) <= 1.0);
            // The distances in the table are whole numbers of samples, so reading the wall back
            // from the position returns them almost exactly.
            QVERIFY(std::abs(getWallDistance(model()->fileHeader(), model()->anaDataList(), direction, i) - wall) < 1e-6);
            for (int d = 0; d < 4; ++d)
                if (d != direction)
                    QCOMPARE(rec->nFirstWavePos[d], P);
        }
    }

    // A mixed hole: the dry records use the dry parameter set (0.06 m + 1.7 mm per sample).
    void applyWallDistanceMixedHole()
    {
        synth::HolePlan plan = synth::mixedHolePlan();
        modelfixture::load(plan, true);
        _fyk_file_header &h = model()->fileHeader()->fyk;
        // Slot 0 belongs to direction 1, the direction applied in the next line.
        h.fWallDistance[0] = 0.6f;
        model()->applyWallDistance(1);
        for (int i = 0; i < model()->groupCount(); ++i) {
            const int expected = i < plan.dryCount ? 318 : 112; // 0.54 m / 1.7 mm = 317.6
            QCOMPARE(model()->anaData(i)->nFirstWavePos[1], expected);
            const double w = getWallDistance(model()->fileHeader(), model()->anaDataList(), 1, i);
            // 318 samples read back as 0.06 + 318 * 0.0017 = 0.6006 m. Rounding to a whole sample
            // can be off by half of one, 0.85 mm, which is the tolerance for the dry records; 112
            // fits the others exactly.
            QVERIFY(std::abs(w - 0.6) <= (i < plan.dryCount ? 0.00085 : 1e-6));
        }
    }

    // ------------------------------------------------------------ hostile sample counts

    // Records whose own sample count is far above the slot, negative, or below the header's:
    // every edit stays inside the samples the record really has. An overrun of direction 3
    // would land in the record's sample count, of direction 0 in direction 1.
    void editsStayInsideEachRecord_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<int>("direction");
        // The index of a name is the op number that the test switches on, so the two lists have to
        // stay in the same order.
        const char *names[] = {"zeroFront", "zeroEnd", "zeroEnd translate out", "zeroEnd translate in",
                               "zeroEnd behind the shift", "zeroArea", "signalAmplify", "imageFilter",
                               "applyWallDistance"};
        for (int op = 0; op < 9; ++op)
            for (int d : {0, 3})
                QTest::addRow("%s, direction %d", names[op], d) << op << d;
    }
    void editsStayInsideEachRecord()
    {
        QFETCH(int, op);
        QFETCH(int, direction);
        const int n = 6, s = MAX_SAMPLE_LEN;
        loadSmall(n);
        // The header now allows the full slot, which leaves each record's own count as the tighter
        // limit.
        model()->fileHeader()->fyk.nSampleLen = int16_t(s);
        // Usable samples are, in order: the full slot, the full slot (100000 is cut), none, 50,
        // the full slot and none.
        const int ownCount[n] = {s, 100000, -7, 50, s, 0};
        // Whatever the operation, the position lies past the 50 samples of record 3 and past the
        // records that have none.
        const int position = op == 0 ? 5000 : (op <= 4 ? 3000 : 4090);
        for (int i = 0; i < n; ++i) {
            const AnaDataPtr r = model()->editAnaData(i);
            r->nSampleLen = ownCount[i];
            for (int d = 0; d < 4; ++d) {
                r->nFirstWavePos[d] = position;
                // A pattern without a zero, so clearing any sample shows: it runs from -900 to 900
                // in steps of 150, and the middle value, which would be 0, becomes 40.
                for (int j = 0; j < s; ++j)
                    r->nData[d][j] = int16_t((j % 13 - 6) * 150 + (j % 13 == 6 ? 40 : 0));
            }
        }
        QList<QByteArray> before;
        for (int i = 0; i < n; ++i)
            before.append(recordBytes(i));

        setSignalProcessMode(op >= 2 && op <= 4);
        setSignalTranslation(op == 2 || op == 3);
        // 300 mm are 80 samples. The pattern repeats every 13, and 80 leaves a remainder of 2, so
        // a translated trace differs from the old one.
        setSignalShift(direction, op == 3 ? -300 : 300);
        switch (op) {
        case 0: model()->zeroFront(direction, 0, n - 1, true); break;
        case 1: case 2: case 3: case 4: model()->zeroEnd(direction, 0, n - 1, true); break;
        case 5: model()->zeroArea(direction, 0, n - 1, 0, 99999); break;
        case 6: model()->signalAmplify(direction); break;
        case 7: model()->imageFilter(100, 300, true); break;
        default:
            // 100 m would be at about sample 26600, so the position has to be cut to the last
            // sample the record has.
            for (float &w : model()->fileHeader()->fyk.fWallDistance)
                w = 100.f;
            model()->applyWallDistance(direction);
            break;
        }

        // The changed bytes are sorted by these offsets, which lets the check tell a sample from a
        // neighbouring field that an overrun would hit.
        const size_t dataAt = offsetof(_ana_data_info, nData);
        const size_t dataEnd = dataAt + sizeof(int16_t) * 4 * MAX_SAMPLE_LEN;
        const size_t posAt = offsetof(_ana_data_info, nFirstWavePos);
        const size_t travelAt = offsetof(_ana_data_info, nTravelTime);
        bool anyChange = false;
        for (int i = 0; i < n; ++i) {
            const QByteArray after = recordBytes(i);
            // The count the edits have to respect: 100000 becomes the slot length, -7 becomes 0
            // and 50 stays.
            const int usable = std::max(0, std::min(ownCount[i], s));
            for (size_t b = 0; b < sizeof(_ana_data_info); ++b) {
                if (after.at(int(b)) == before[i].at(int(b)))
                    continue;
                bool allowed = false;
                if (b >= dataAt && b < dataEnd) {
                    // The four traces lie one after another with two bytes per sample, so the
                    // quotient is the direction and the remainder, halved, the sample.
                    const int d = int((b - dataAt) / (2 * MAX_SAMPLE_LEN));
                    const int j = int((b - dataAt) % (2 * MAX_SAMPLE_LEN)) / 2;
                    // A sample may change only within the usable count and in the chosen
                    // direction; imageFilter, op 7, works on all four.
                    allowed = (d == direction || op == 7) && j < usable;
                } else if (op == 8) {
                    // The offsets are unsigned: a byte before posAt wraps round to a huge number,
                    // fails the test against 16 and goes on to the travel-time test. For direction
                    // 3 the bytes 12..15 of either array may change.
                    allowed = b - posAt < 4 * 4 ? (b - posAt) / 4 == size_t(direction)
                                                : (b >= travelAt && (b - travelAt) / 4 == size_t(direction));
                }
                if (!allowed)
                    QFAIL(qPrintable(QStringLiteral("record %1 (own count %2): byte %3 changed").arg(i).arg(ownCount[i]).arg(b)));
                anyChange = true;
            }
            const int p = model()->anaData(i)->nFirstWavePos[direction];
            // applyWallDistance stores the last usable sample, 49 for the record of 50, and 0
            // where there is none. The other operations leave even a position outside the samples
            // as it was.
            if (op == 8)
                QCOMPARE(p, std::max(usable - 1, 0));
            else
                QCOMPARE(p, position);
        }
        // An operation that did nothing would pass every check above, so at least one byte must
        // have changed.
        QVERIFY(anyChange);
    }

    // Every edit is a no-op without a header, and tolerates an empty list.
    void editsWithoutData()
    {
        // After the reset there is neither a header nor a record, and the calls below ask for
        // ranges and directions as if there were.
        model()->reset();
        model()->zeroFront(0, 0, 10, true);
        model()->zeroEnd(0, 0, 10, true);
        model()->zeroArea(0, 0, 10, 0, 10);
        model()->zeroUpper(0, 10, 0, 10);
        model()->signalAmplify(0);
        model()->imageFilter(100, 300, true);
        model()->invertSection();
        model()->applyWallDistance(0);
        QCOMPARE(model()->groupCount(), 0);
    }
};

// Runs with a QCoreApplication, so these tests need no display; nothing here builds an image.
QTEST_GUILESS_MAIN(TestEdits)
#include "tst_edits.moc"
