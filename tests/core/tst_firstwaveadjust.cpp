#include <QtTest>

#include "common/ModelFixture.h"
#include "core/CurrentFileInfo.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/FirstWaveSearch.h"
#include "tools/synth/Synth.h"

#include <array>
#include <cmath>

#include <unistd.h>

// The two automatic first-wave searches on synthetic recordings whose wall echoes start at
// known samples.
class TestFirstWaveAdjust : public QObject
{
    Q_OBJECT

    CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

    // What the process holds in memory now (its resident set), in bytes.
    static qint64 residentBytes()
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return 0;
        return statm.readAll().split(' ').value(1).toLongLong() * qint64(sysconf(_SC_PAGESIZE));
    }

    void setAllPositions(int direction, int value)
    {
        for (int i = 0; i < model()->groupCount(); ++i)
            model()->editAnaData(i)->nFirstWavePos[direction] = value;
    }

    QVector<int> positions(int direction)
    {
        QVector<int> out;
        for (int i = 0; i < model()->groupCount(); ++i)
            out.append(model()->anaData(i)->nFirstWavePos[direction]);
        return out;
    }

private slots:
    void cleanup()
    {
        model()->setAutoAdjustHeightIdx(-1);
        model()->setCurrentSectionIndex(0);
    }

    // ------------------------------------------------------------ auto adjust

    // From a record without a position (design seed) and from the middle of the hole, every
    // record of the direction gets its onset and the matching travel time.
    void autoAdjustFindsEveryOnset_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("start");
        QTest::newRow("Y' from the top, design seed") << 0 << 0;
        QTest::newRow("X from the top, design seed") << 1 << 0;
        QTest::newRow("Y from the middle") << 2 << 200;
        QTest::newRow("X' from the bottom") << 3 << 399;
    }
    void autoAdjustFindsEveryOnset()
    {
        QFETCH(int, direction);
        QFETCH(int, start);
        const synth::HoleTruth truth = modelfixture::load(synth::HolePlan(), false);
        const int other = (direction + 1) % 4;
        const QVector<int> otherBefore = positions(other);
        if (start > 0)
            model()->editAnaData(start)->nFirstWavePos[direction] = truth.points[start].onset[direction];
        model()->setCurrentSectionIndex(direction);
        model()->autoAdjustFirstWavePos(start);
        for (int i = 0; i < truth.points.size(); ++i) {
            const AnaDataConstPtr rec = model()->anaData(i);
            QCOMPARE(rec->nFirstWavePos[direction], truth.points[i].onset[direction]);
            QCOMPARE(rec->nTravelTime[direction], truth.points[i].travelTime[direction]);
        }
        QCOMPARE(positions(other), otherBefore);
        // One undo returns to the positions before the search.
        model()->undo();
        QCOMPARE(model()->anaData(start / 2)->nFirstWavePos[direction], FIRST_WAVE_NONE);
    }

    // The boundary record limits the run on its side of the start.
    void autoAdjustBoundary_data()
    {
        QTest::addColumn<int>("boundary");
        QTest::addColumn<int>("firstChanged");
        QTest::addColumn<int>("lastChanged");
        QTest::newRow("none") << -1 << 0 << 399;
        QTest::newRow("above the start") << 100 << 100 << 399;
        QTest::newRow("right above the start") << 199 << 0 << 399; // not above start-1: no limit
        QTest::newRow("below the start") << 300 << 0 << 300;
        QTest::newRow("at the start") << 200 << 0 << 399;
    }
    void autoAdjustBoundary()
    {
        QFETCH(int, boundary);
        QFETCH(int, firstChanged);
        QFETCH(int, lastChanged);
        const synth::HoleTruth truth = modelfixture::load(synth::HolePlan(), false);
        const int d = 1;
        const int start = 200;
        setAllPositions(d, 50);
        model()->editAnaData(start)->nFirstWavePos[d] = truth.points[start].onset[d];
        model()->setCurrentSectionIndex(d);
        model()->setAutoAdjustHeightIdx(boundary);
        model()->autoAdjustFirstWavePos(start);
        for (int i = 0; i < truth.points.size(); ++i) {
            const int expected = i >= firstChanged && i <= lastChanged ? truth.points[i].onset[d] : 50;
            QCOMPARE(model()->anaData(i)->nFirstWavePos[d], expected);
        }
    }

    // Broken headers and records never make the search read or write outside a trace.
    void autoAdjustHostileInputs_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("sample-count copy 30000") << 0;
        QTest::newRow("stored position 5000") << 1;
        QTest::newRow("rate 0") << 2;
        QTest::newRow("speed 0") << 3;
        QTest::newRow("record count 5000") << 4;
        QTest::newRow("start past the list") << 5;
    }
    void autoAdjustHostileInputs()
    {
        QFETCH(int, kind);
        const synth::HoleTruth truth = modelfixture::load(synth::smallPlan(20, 400), false);
        _fyk_file_header &h = model()->fileHeader()->fyk;
        int start = 10;
        switch (kind) {
        case 0: h.nSampleLenCopy = 30000; break;
        case 1: model()->editAnaData(start)->nFirstWavePos[0] = 5000; break;
        case 2: h.nSampleRateCopy = 0; break;
        case 3: h.fMudSoundSpeedCopy = 0.0f; break;
        case 4: model()->editAnaData(3)->nSampleLen = 5000; break;
        default: start = 20; break;
        }
        model()->setCurrentSectionIndex(0);
        model()->autoAdjustFirstWavePos(start);
        for (int i = 0; i < model()->groupCount(); ++i) {
            const int p = model()->anaData(i)->nFirstWavePos[0];
            QVERIFY(p == FIRST_WAVE_NONE || (p >= 0 && p < 400));
            if (kind == 0) // the search still works within the real trace
                QCOMPARE(p, truth.points[i].onset[0]);
            if (kind == 1) // the last sample, and no echo after it to move to
                QCOMPARE(p, 399);
            if (kind >= 2 && kind != 4)
                QCOMPARE(p, FIRST_WAVE_NONE);
        }
    }

    // ------------------------------------------------------------ smart adjust

    // Inclined straight walls: every row of every direction lands on the onset or at most 3
    // samples behind it.
    // Wavy walls (radius 0.6 + 0.05 sin(2 pi z / 10) m): the first dark column of every row is
    // still onset+1..+2, but a run is only cut after three turns over 9 columns, so one run
    // spans a whole trough or crest of the radius wave, and a run whose two ends lie less than
    // 13 columns apart is fitted with a straight line. That line cuts a bend about 7 samples
    // deep: -4 at the run's ends, +3 at the bend (Y' and Y -4..+3, X -2..+3, X' -3..+3). The
    // straight parts between the bends stay at onset+0..+1.
    void smartAdjustFindsWalls_data()
    {
        QTest::addColumn<double>("radiusPeriod");
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        // Both searched on threads, their record copies written while the system still faults
        // the copies' memory in.
        QTest::newRow("straight inclined hole") << 0.0 << 0 << 3;
        QTest::newRow("recipe hole") << 10.0 << -4 << 3;
    }
    void smartAdjustFindsWalls()
    {
        QFETCH(double, radiusPeriod);
        QFETCH(int, lo);
        QFETCH(int, hi);
        synth::HolePlan plan;
        plan.radiusPeriod = radiusPeriod;
        const synth::HoleTruth truth = modelfixture::load(plan, false);
        QCOMPARE(model()->smartAdjustFirstWavePos(), 0); // every direction found
        QCOMPARE(model()->groupCount(), plan.points);
        for (int d = 0; d < 4; ++d)
            for (int i = 0; i < plan.points; ++i) {
                const int p = model()->anaData(i)->nFirstWavePos[d];
                const int onset = truth.points[i].onset[d];
                QVERIFY2(p - onset >= lo && p - onset <= hi,
                         qPrintable(QString("direction %1 record %2: %3 for onset %4").arg(d).arg(i).arg(p).arg(onset)));
            }
    }

    // A long recording of a hole drifting out of the probe's reach: part of the way down the
    // X wall lies past the end of the trace (the generator holds such onsets at its last sample).
    // Where the search's line runs onto the trace's last samples the rows keep their positions
    // and are counted; every position written is a wall of the truth, none lies on the trace's
    // end, and no row whose wall the trace cannot show is written.
    void smartAdjustReportsOnlyWallsInTheTrace_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("inclination"); // centre drift in X per metre of depth
        QTest::newRow("8,000 points, 0.5 %") << 8000 << 0.005;
    }
    void smartAdjustReportsOnlyWallsInTheTrace()
    {
        QFETCH(int, points);
        QFETCH(double, inclination);
        synth::HolePlan plan; // 400 samples: 0.18 m + 3.75 mm per sample, to 1.676 m
        plan.points = points;
        plan.inclinationX = inclination;
        const synth::HoleTruth truth = modelfixture::load(plan, false);
        const int s = plan.samples;
        // The trace's last 16 samples: the width of the search's white frame.
        const auto atTheEnd = [&](int position) { return position >= s - 16; };
        int beyond = 0;
        for (int i = 0; i < points; ++i)
            beyond += truth.points[i].onset[1] == s - 1 ? 1 : 0;
        QVERIFY(beyond > points / 4); // the recording shows what it is made for

        for (int d = 0; d < CHANNEL_COUNT; ++d)
            setAllPositions(d, FIRST_WAVE_NONE);
        std::array<int, CHANNEL_COUNT> notFound;
        notFound.fill(-1);
        const int unchangedMask = model()->smartAdjustFirstWavePos(&notFound);
        QVERIFY2(!(unchangedMask & (1 << 1)), "X is found where it lies in the trace");

        for (int d = 0; d < CHANNEL_COUNT; ++d) {
            int kept = 0;
            for (int i = 0; i < points; ++i) {
                const int p = model()->anaData(i)->nFirstWavePos[d];
                const int onset = truth.points[i].onset[d];
                if (p == FIRST_WAVE_NONE) {
                    ++kept;
                    continue;
                }
                QVERIFY2(!atTheEnd(p) && !atTheEnd(onset) && std::abs(p - onset) <= 4,
                         qPrintable(QString("direction %1 record %2: %3 for onset %4").arg(d).arg(i).arg(p).arg(onset)));
            }
            if (unchangedMask & (1 << d)) {
                QCOMPARE(kept, points);
                QCOMPARE(notFound[size_t(d)], 0);
            } else {
                QCOMPARE(notFound[size_t(d)], kept);
            }
        }
        QVERIFY(notFound[1] >= beyond && notFound[1] < points);
    }

    void smartAdjustIsRepeatable()
    {
        modelfixture::load(synth::HolePlan(), false);
        model()->smartAdjustFirstWavePos();
        QVector<int> first[4];
        for (int d = 0; d < 4; ++d)
            first[d] = positions(d);
        model()->undo();
        QCOMPARE(positions(1), QVector<int>(400, FIRST_WAVE_NONE));
        model()->smartAdjustFirstWavePos();
        for (int d = 0; d < 4; ++d)
            QCOMPARE(positions(d), first[d]);
    }

    // A direction without an echo keeps its positions while the others are found.
    void smartAdjustLeavesSilentDirection()
    {
        const synth::HoleTruth truth = modelfixture::load(synth::HolePlan(), false);
        for (int i = 0; i < model()->groupCount(); ++i)
            std::fill_n(model()->editAnaData(i)->nData[2], MAX_SAMPLE_LEN, int16_t(0));
        setAllPositions(2, 77);
        QCOMPARE(model()->smartAdjustFirstWavePos(), 1 << 2);
        QCOMPARE(positions(2), QVector<int>(400, 77));
        for (int i = 0; i < 400; i += 37)
            QVERIFY(std::abs(model()->anaData(i)->nFirstWavePos[1] - truth.points[i].onset[1]) <= 5);
    }

    // Short or odd sections: the search returns, and whatever it writes lies in the trace.
    void smartAdjustDegenerateSections_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("burstLength");
        QTest::newRow("20 rows") << 20 << 400 << 60;
        QTest::newRow("one row") << 1 << 400 << 60;
        QTest::newRow("short burst, fragments") << 60 << 400 << 3;
        QTest::newRow("few samples") << 40 << 40 << 10;
    }
    void smartAdjustDegenerateSections()
    {
        QFETCH(int, points);
        QFETCH(int, samples);
        QFETCH(int, burstLength);
        synth::HolePlan plan = synth::smallPlan(points, samples);
        plan.burstLength = burstLength;
        modelfixture::load(plan, false);
        model()->editAnaData(0)->nSampleLen = samples / 2; // a record shorter than the header says
        model()->smartAdjustFirstWavePos();
        QCOMPARE(model()->groupCount(), points);
        for (int d = 0; d < 4; ++d)
            for (int i = 0; i < points; ++i) {
                const AnaDataConstPtr rec = model()->anaData(i);
                const int p = rec->nFirstWavePos[d];
                QVERIFY(p == FIRST_WAVE_NONE || (p >= 0 && p < rec->nSampleLen));
            }
    }

    // Echoes that stay inside the search image's 30 % band at gain 1 leave the section white: no
    // direction is found, none changes, no undo step is taken, and the caller is told so.
    void smartAdjustOnFaintEchoes()
    {
        synth::HolePlan plan = synth::smallPlan(80, 400);
        plan.burstAmplitude = 600;
        modelfixture::load(plan, false);
        const int history = model()->historySize();
        QCOMPARE(model()->smartAdjustFirstWavePos(), 0b1111);
        for (int d = 0; d < 4; ++d)
            QCOMPARE(positions(d), QVector<int>(80, FIRST_WAVE_NONE));
        QCOMPARE(model()->historySize(), history);
        QVERIFY(!model()->isModified());
        // The same recording at gain 4 shows its walls.
        for (int d = 0; d < 4; ++d)
            model()->fileHeader()->fyk.nGain[d] = 4;
        QCOMPARE(model()->smartAdjustFirstWavePos(), 0);
    }

    // The positions one direction's search gives on the current records, from a section built
    // here and searched with fresh work images: what the model's run must give with the ones it
    // keeps between runs. Empty when the search finds no wall.
    QVector<int> freshSearch(int direction)
    {
        const _fyk_file_header &h = model()->fileHeader()->fyk;
        const int n = model()->groupCount();
        const int s = h.nSampleLen;
        const uint8_t *gamma = firstwave::searchGammaTable();
        cv::Mat image(n, s, CV_8UC1, cv::Scalar(0));
        for (int i = 0; i < n; ++i) {
            const AnaDataConstPtr rec = model()->anaData(i);
            for (int j = 0; j < s; ++j) {
                const int v = j < rec->nSampleLen ? rec->nData[direction][j] * h.nGain[direction] : 0;
                image.at<uchar>(i, j) = gamma[amplitudeToGray(v, 30)];
            }
        }
        std::vector<cv::Point> out;
        QVector<int> found;
        if (firstwave::contourSearch(image, out) != 0)
            return found;
        // A line outside the trace or on its last 16 samples (the search's white frame) is no
        // wall: the row keeps the position it had (FIRST_WAVE_NONE here).
        for (int i = 0; i < std::min(n, int(out.size())); ++i) {
            const int x = out[size_t(i)].x;
            found.append(x >= 0 && x <= model()->anaData(i)->nSampleLen - 1 - 16 ? x : FIRST_WAVE_NONE);
        }
        return found;
    }

    void compareWithFreshSearch(const char *step)
    {
        QVector<int> expected[4];
        for (int d = 0; d < 4; ++d) {
            setAllPositions(d, FIRST_WAVE_NONE);
            expected[d] = freshSearch(d);
        }
        model()->smartAdjustFirstWavePos();
        for (int d = 0; d < 4; ++d) {
            QVector<int> got = positions(d);
            if (expected[d].isEmpty())
                QVERIFY2(got == QVector<int>(got.size(), FIRST_WAVE_NONE), step);
            else
                QVERIFY2(got.mid(0, expected[d].size()) == expected[d],
                         qPrintable(QString("%1, direction %2").arg(step).arg(d)));
        }
    }

    // The search keeps its work images between runs on one recording; runs on dirty images of
    // the same size (gains changed), after records were removed (smaller) and after the
    // recording grew back (undo) give the positions of a search on fresh images.
    void smartAdjustKeptImagesMatchFreshOnes_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("samples");
        QTest::addColumn<double>("radiusPeriod");
        QTest::addColumn<bool>("mixed");
        QTest::newRow("recipe hole") << 400 << 400 << 10.0 << false;
        QTest::newRow("straight hole, long traces") << 300 << 1024 << 0.0 << false;
        QTest::newRow("dry top, mud below") << 0 << 0 << 10.0 << true;
        QTest::newRow("short section") << 60 << 200 << 4.0 << false;
    }
    void smartAdjustKeptImagesMatchFreshOnes()
    {
        QFETCH(int, points);
        QFETCH(int, samples);
        QFETCH(double, radiusPeriod);
        QFETCH(bool, mixed);
        // Traces shorter than the default's take the small plans' nearer walls.
        synth::HolePlan plan = mixed ? synth::mixedHolePlan()
                                     : samples < 400 ? synth::smallPlan(points, samples) : synth::HolePlan();
        if (!mixed) {
            plan.points = points;
            plan.samples = samples;
            plan.radiusPeriod = radiusPeriod;
        }
        modelfixture::load(plan, false);
        compareWithFreshSearch("first run");
        for (int d = 0; d < 4; ++d)
            model()->fileHeader()->fyk.nGain[d] = 2;
        compareWithFreshSearch("gain 2");
        const int n = model()->groupCount();
        QVERIFY(model()->deleteGroups(n / 3, n / 3 + n / 4));
        compareWithFreshSearch("records removed");
        for (int i = 0; i < 10 && model()->groupCount() != n; ++i)
            model()->undo();
        QCOMPARE(model()->groupCount(), n);
        compareWithFreshSearch("records back");
    }

    // ------------------------------------------------------------ the run's memory

    // An open recording holds no memory for a search nobody asked for: after the load and a
    // moment's wait the process holds no more than before, and the model none. The first run
    // takes its search images and keeps them for the next run; it copies no record, since it
    // changes first waves alone. Let go as an open does before it measures the memory free, a run
    // after the undo takes them again; a reset gives them back.
    void memoryIsTakenWhenTheSearchStarts()
    {
        synth::HolePlan plan;
        plan.points = 900;
        plan.samples = 256;   // the records (33 kB each) far larger than the search images
        plan.radiusPeriod = 0.0;
        plan.inclinationX = 0.0;
        const qint64 records = qint64(plan.points) * qint64(sizeof(_ana_data_info));
        modelfixture::load(plan, false);
        QCOMPARE(model()->smartAdjustBytesHeld(), qint64(0));
        const qint64 loaded = residentBytes();
        QTest::qWait(300);
        QVERIFY2(residentBytes() - loaded < records / 4,
                 qPrintable(QStringLiteral("%1 bytes more held after the load").arg(residentBytes() - loaded)));
        QCOMPARE(model()->smartAdjustBytesHeld(), qint64(0));

        const int32_t firstBefore = model()->anaData(0)->nFirstWavePos[0];
        std::vector<const _ana_data_info *> shown;
        for (const AnaDataConstPtr &r : *model()->anaDataList())
            shown.push_back(r.data());
        QCOMPARE(model()->smartAdjustFirstWavePos(), 0);
        // The positions went into the records themselves.
        for (int i = 0; i < model()->groupCount(); ++i)
            QVERIFY2(model()->anaData(i).data() == shown[size_t(i)], qPrintable(QStringLiteral("record %1 copied").arg(i)));
        const qint64 held = model()->smartAdjustBytesHeld();
        QVERIFY2(held > 0, qPrintable(QString::number(held)));
        // A copy of every record would come on top of the search's images and temporaries.
        QVERIFY2(residentBytes() - loaded < held + records,
                 qPrintable(QStringLiteral("%1 bytes in memory after the run, %2 of them the search's")
                                .arg(residentBytes() - loaded)
                                .arg(held)));
        QVERIFY(model()->anaData(0)->nFirstWavePos[0] != FIRST_WAVE_NONE);

        model()->releaseSmartAdjustMemory();
        QCOMPARE(model()->smartAdjustBytesHeld(), qint64(0));
        model()->undo();
        QCOMPARE(model()->anaData(0)->nFirstWavePos[0], firstBefore);
        QCOMPARE(model()->smartAdjustFirstWavePos(), 0);
        QCOMPARE(model()->smartAdjustBytesHeld(), held);

        const qint64 ran = residentBytes();
        model()->reset();
        QCOMPARE(model()->smartAdjustBytesHeld(), qint64(0));
        QVERIFY2(ran - residentBytes() >= held / 2,
                 qPrintable(QStringLiteral("%1 of %2 bytes given back").arg(ran - residentBytes()).arg(held)));
    }

    void smartAdjustWithoutRecords()
    {
        model()->reset();
        QCOMPARE(model()->smartAdjustFirstWavePos(), 0b1111);
        model()->autoAdjustFirstWavePos(0);
        QCOMPARE(model()->groupCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestFirstWaveAdjust)
#include "tst_firstwaveadjust.moc"
