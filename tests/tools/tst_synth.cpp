/*
 * Checks synthetic hole and sediment files byte by byte, without going through the readers that
 * use them as input. A plan goes into the generator, which gives either the file's bytes or the
 * computed truth (walls, onsets, travel times). The tests compare the bytes with literal offsets
 * and sizes, and the truth with geometry worked out here. Sample codes are decoded again with
 * formulas written out in the test, so an error in the generator's encoder cannot cancel itself
 * out.
 */
#include <QtTest>

#include "common/TestEnv.h"
#include "core/FykRecords.h"
#include "tools/synth/Synth.h"

#include <cmath>
#include <cstring>

// The generator is the fixture of every reader test: its bytes are checked here against the
// layouts directly (offsets, sizes, texts), and its geometry against the recipe's numbers.
namespace {

// Copies the bytes because header fields need not be aligned for T, which reading through a cast
// pointer would require. The value is taken in the host's byte order, and offset plus sizeof(T)
// must lie within b.
template <typename T>
T at(const QByteArray &b, qint64 offset)
{
    T v;
    std::memcpy(&v, b.constData() + offset, sizeof(T));
    return v;
}

}

class TestSynth : public QObject
{
    Q_OBJECT
private slots:
    void fileSizesAndTexts_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("samples");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QByteArray>("text");
        // Sizes follow from header and point records. Raw files have 10240 bytes plus, for each
        // point, a 4-byte depth and four channels of 2-byte samples: 10240 + 500 * (4 + 4 * 400 *
        // 2) = 1612240.
        QTest::newRow("raw16 S400 N500") << int(synth::FileVersion::Raw16) << 500 << 400 << qint64(1612240)
                                         << QByteArray("KAROVLIN ORG VER20170821");
        // The explicit length keeps the zero bytes after the text; without it the array would end
        // at the first one.
        QTest::newRow("raw14 S8 N3") << int(synth::FileVersion::Raw14) << 3 << 8 << qint64(10444)
                                     << QByteArray("KAROVLIN A14\0\0\0\0\0\0\0\0\0\0\0\0", 24);
        // The header is 5256 bytes here and each point has 64 bytes more than a raw one: 5256 +
        // 500 * (3204 + 64) = 1639256.
        QTest::newRow("1.0 S400 N500") << int(synth::FileVersion::Ana10) << 500 << 400 << qint64(1639256)
                                       << QByteArray("KAROVLIN FYK VER20170821");
        QTest::newRow("1.0 S8 N3") << int(synth::FileVersion::Ana10) << 3 << 8 << qint64(5652)
                                   << QByteArray("KAROVLIN FYK VER20170821");
        // Both 2.0 rows fit 10240 + N * (33872 + 8 * S); for three points of eight samples that is
        // 10240 + 3 * 33936 = 112048.
        QTest::newRow("2.0 S400 N500") << int(synth::FileVersion::Ana20) << 500 << 400 << qint64(18546240)
                                       << QByteArray("KAROVLIN FYK VER20240101");
        QTest::newRow("2.0 S8 N3") << int(synth::FileVersion::Ana20) << 3 << 8 << qint64(112048)
                                   << QByteArray("KAROVLIN FYK VER20240101");
    }
    void fileSizesAndTexts()
    {
        QFETCH(int, version);
        QFETCH(int, points);
        QFETCH(int, samples);
        QFETCH(qint64, size);
        QFETCH(QByteArray, text);
        synth::HolePlan plan = synth::smallPlan(points, samples);
        QTemporaryDir tmp;
        const QByteArray image = synth::fykBytes(plan, synth::FileVersion(version));
        QCOMPARE(qint64(image.size()), size);
        QCOMPARE(image.left(24), text);
        const QString path = tmp.filePath("written.fyk");
        // The file is generated by a second call, so equal bytes also require that the same plan
        // gives the same result each time.
        QVERIFY(synth::writeFyk(path, plan, synth::FileVersion(version)));
        QCOMPARE(testenv::readAll(path), image);
    }

    void headerFieldsAtTheirOffsets()
    {
        synth::HolePlan plan;
        plan.points = 4;
        plan.dryCount = 1;
        const QByteArray raw = synth::fykBytes(plan, synth::FileVersion::Raw16);
        QCOMPARE(at<int16_t>(raw, 124), int16_t(400));
        QCOMPARE(at<int16_t>(raw, 126), int16_t(200));
        QCOMPARE(at<float>(raw, 128), 50.0f);
        QCOMPARE(at<int16_t>(raw, 132), int16_t(192));
        QCOMPARE(at<float>(raw, 156), 1500.0f);
        QCOMPARE(at<uint8_t>(raw, 160), uint8_t(7));
        QCOMPARE(at<int32_t>(raw, 164), 4);
        QCOMPARE(at<int16_t>(raw, 244), int16_t(32));
        QCOMPARE(at<uint8_t>(raw, 346), uint8_t(1));
        QCOMPARE(at<float>(raw, 352), 340.0f);
        QCOMPARE(at<int32_t>(raw, 364), 1);
        // The rest of the raw header must stay zero, so a field added from 368 on has to be
        // reflected here.
        QCOMPARE(raw.mid(368, FILE_HEAD_SIZE - 368), QByteArray(FILE_HEAD_SIZE - 368, '\0'));
        // First group: depth (20 * 50 mm) then raw channel 0 (X = direction 1).
        QCOMPARE(at<float>(raw, FILE_HEAD_SIZE), 1000.0f);

        const QByteArray v1 = synth::fykBytes(plan, synth::FileVersion::Ana10);
        // The header's own length: the marker at 5252 is its last four bytes, and the first point
        // follows at 5256.
        QCOMPARE(at<int32_t>(v1, 24), 5256);
        QCOMPARE(at<int32_t>(v1, 28), 0x10000);
        QCOMPARE(at<int32_t>(v1, 5248), 4);
        QCOMPARE(at<uint32_t>(v1, 5252), 0xAA55AA55u);
        const QByteArray v2 = synth::fykBytes(plan, synth::FileVersion::Ana20);
        // The 1.0 data block is the 2.0 analysis part moved by 336.
        QCOMPARE(v1.mid(32, 5216), v2.mid(368, 5216));
        QCOMPARE(at<int16_t>(v2, 944), int16_t(400));
        QCOMPARE(at<float>(v2, 1224), 1500.0f);
        QCOMPARE(at<int16_t>(v2, 884), int16_t(1200));
        // These 20 bytes are a second copy of those at 348, which cover the fields at 352 and 364;
        // both places must change together.
        QCOMPARE(v2.mid(988, 20), v2.mid(348, 20));
        // 17 characters and the terminating zero, hence the explicit length.
        QCOMPARE(v2.mid(24, 18), QByteArray("Synthetic project\0", 18));
    }

    // A raw header's field 212 (order X, X', Y, Y' = directions 1, 3, 2, 0): the instrument's
    // preset first-wave positions at the mouth by default, or the mouth walls in metres.
    void rawWallField()
    {
        synth::HolePlan plan = synth::smallPlan(3, 200);
        // A different wall in every direction (0 Y', 1 X, 2 Y, 3 X'), so that the order shows.
        plan.walls = [](int, double) { return std::array<double, 4>{0.30, 0.36, 0.42, 0.48}; };
        const synth::HoleTruth truth = synth::computeTruth(plan);
        // Maps the place in the file to the direction index: element 0 holds direction 1 (0.36 in
        // this plan), element 3 direction 0 (0.30).
        const int dirOfElement[4] = {1, 3, 2, 0};
        const QByteArray preset = synth::fykBytes(plan, synth::FileVersion::Raw16);
        plan.rawWallInMetres = true;
        const QByteArray metres = synth::fykBytes(plan, synth::FileVersion::Raw16);
        for (int i = 0; i < 4; ++i) {
            const int dir = dirOfElement[i];
            QCOMPARE(at<float>(preset, 212 + 4 * i), float(truth.points[0].onset[size_t(dir)]));
            // Neighbouring elements must differ, or a wrong order could pass unnoticed. Element 0
            // has no neighbour, since 208 lies before the array.
            QVERIFY(i == 0 || at<float>(preset, 212 + 4 * i) != at<float>(preset, 208 + 4 * i));
            // In metres the wall is rounded to whole millimetres, so 0.36375 would be stored as
            // 0.364.
            QCOMPARE(at<float>(metres, 212 + 4 * i), float(std::lround(truth.points[0].wall[size_t(dir)] * 1000.0) / 1000.0));
        }
    }

    // The recipe: start 0.18 m, 3.75 mm per sample; R 0.6 and centre 0 at point 0 gives onset 112.
    void groundTruthGeometry()
    {
        synth::HolePlan plan;
        const synth::HoleTruth t = synth::computeTruth(plan);
        QCOMPARE(t.mudStart, 0.18);
        QCOMPARE(t.mudStep, 0.00375);
        for (int k = 0; k < 4; ++k) {
            // (0.6 - 0.18) / 0.00375 = 112 samples, the same in all four directions because the
            // hole is centred here.
            QCOMPARE(t.points[0].onset[k], 112);
            QVERIFY(qAbs(t.points[0].wall[k] - 0.6) < 1e-12);
            QCOMPARE(t.points[0].travelTime[k], 112 * 5 + 160);
        }
        // Every wall sits on the grid and within half a step of the geometric wall.
        for (const synth::PointTruth &p : t.points) {
            // Half the chord that the X axis cuts from a circle whose centre is cy off that axis.
            // With radius 0.5, cy 0.3 and cx 0.1 it is 0.4, which puts the walls at 0.5 towards X
            // and 0.3 towards X'.
            const double alongX = std::sqrt(p.radius * p.radius - p.cy * p.cy);
            QVERIFY(qAbs(p.wall[1] - (p.cx + alongX)) <= 0.00375 / 2 + 1e-12);
            QVERIFY(qAbs(p.wall[3] - (-p.cx + alongX)) <= 0.00375 / 2 + 1e-12);
        }
        const synth::HoleTruth mixed = synth::computeTruth(synth::mixedHolePlan());
        // Point 39 is the last dry one and 40 the first in mud, which pins the change to the exact
        // index.
        QVERIFY(mixed.points[39].dry && !mixed.points[40].dry);
        QCOMPARE(mixed.dryStart, 0.06);
        QVERIFY(qAbs(mixed.dryStep - 0.0017) < 1e-15);
    }

    // The generator's own code tables must be exact inverses of the documented decoding.
    void encodersAreExactInverses()
    {
        // The bounds are the extremes this decoding can reach: code 32768 gives 2450, and 32766
        // gives 1 - 2449 = -2448.
        for (int a = -2448; a <= 2450; ++a) {
            const uint16_t v = synth::encode16(a);
            const int x = v > 32766 ? ((65536 - v) * 2450) >> 15 : (((v * 2450) >> 15) == 0 ? 0 : 1 - ((v * 2450) >> 15));
            QCOMPARE(x, a);
        }
        // The inverted 14 bits reach 16383 at most, and 16383 * 2450 >> 14 is 2449. There is no
        // sign, so only positive amplitudes are tried.
        for (int a = 1; a <= 2449; ++a) {
            const uint16_t v = synth::encode14(a);
            QCOMPARE(((~v & 0x3FFF) * 2450) >> 14, a);
        }
        // 65536 - 38786 = 26750, and 26750 * 2450 >> 15 is 2000. For -1, code 27 scales to 2 and 1
        // - 2 = -1, while 26 would still decode to 0.
        QCOMPARE(synth::encode16(2000), uint16_t(38786));
        QCOMPARE(synth::encode16(-1), uint16_t(27));
    }

    void burstShape()
    {
        synth::HolePlan plan;
        const synth::HoleTruth t = synth::computeTruth(plan);
        // The onset is sample 112. The burst starts there from zero, peaks two samples later, has
        // its trough four after that, and is at zero again 60 samples after the onset.
        QCOMPARE(synth::expectedAmplitude(plan, t, 0, 1, 111), 0);
        QCOMPARE(synth::expectedAmplitude(plan, t, 0, 1, 112), 0);
        QCOMPARE(synth::expectedAmplitude(plan, t, 0, 1, 114), 2000);
        QCOMPARE(synth::expectedAmplitude(plan, t, 0, 1, 118), -2000);
        QCOMPARE(synth::expectedAmplitude(plan, t, 0, 1, 172), 0);
    }

    void sediment_data()
    {
        QTest::addColumn<bool>("old");
        QTest::addColumn<int>("headerSize");
        QTest::newRow("current") << false << FILE_HEAD_SIZE;
        QTest::newRow("older 256-byte header") << true << CZ_OLD_HEAD_SIZE;
    }
    void sediment()
    {
        QFETCH(bool, old);
        QFETCH(int, headerSize);
        synth::TczPlan plan;
        plan.points = 5;
        plan.oldHeader = old;
        const QByteArray b = synth::tczBytes(plan);
        // Only the header length differs between the two kinds; the fields at 124 and 128 keep
        // their places in both.
        QCOMPARE(b.size(), headerSize + 5 * CZ_POINT_SIZE);
        QCOMPARE(at<int32_t>(b, 128), 5);
        QCOMPARE(at<float>(b, 124), 20.0f);
        // The fifth point starts 4 * 12 bytes after the header, and the value read is the integer
        // four bytes into it.
        QCOMPARE(at<int32_t>(b, headerSize + 4 * 12 + 4), 1040);
    }

    // A refused plan gives empty bytes from fykBytes and false from writeFyk, which must leave no
    // file behind. The fresh directory makes the missing file meaningful.
    void refusesUnusablePlans()
    {
        synth::HolePlan plan;
        plan.samples = 4097;
        QVERIFY(synth::fykBytes(plan, synth::FileVersion::Raw16).isEmpty());
        plan.samples = 0;
        QTemporaryDir tmp;
        QVERIFY(!synth::writeFyk(tmp.filePath("bad.fyk"), plan, synth::FileVersion::Ana20));
        QVERIFY(!QFile::exists(tmp.filePath("bad.fyk")));
    }
};

QTEST_GUILESS_MAIN(TestSynth)
#include "tst_synth.moc"
