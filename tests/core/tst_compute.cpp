/*
 * Checks the distance, diameter, volume, offset and verticality functions against numbers worked
 * by hand and against the geometry behind generated recordings. The hand-made cases build a header
 * and a list of first-wave positions, set medium and group ranges, and call the functions
 * directly. The generated ones load a plan into the shared model and read header and list back
 * from it. Ranges and model outlive a test, so a test sets what it relies on before it computes.
 * Distances are in metres, offsets in millimetres and verticality in percent.
 */
#include <QtTest>

#include "common/ModelFixture.h"
#include "core/CurrentFileInfo.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/HeaderConversion.h"

#include <cmath>
#include <limits>

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

// The worked example: rate 200, delay 200, zero offset 32, speed 1500, probe 120, S 400.
FileHeaderPtr exampleHeader()
{
    // One mud sample is 1500 / 200000 / 2 = 0.00375 m, halved because the sound goes out and back.
    // Sample 0 lies at (200 - 32) us * 0.75 mm + 60 mm of probe radius = 186 mm. A dry sample is
    // 340 / 100000 / 2 = 0.0017 m.
    FileHeaderPtr h = makeFileHeaderInfo();
    h->fyk.nSampleLen = 400;
    h->fyk.nSampleRate = 200;
    h->fyk.nDelay = 200;
    h->fyk.nMudZeroOffset = 32;
    h->fyk.fSoundSpeed = 1500;
    h->fyk.fProbeDiameter = 120;
    h->fyk.nDrySampleRate = 100;
    h->fyk.fDrySoundSpeed = 340;
    h->fyk.fEncoderSpacing = 50;
    return h;
}

// Hand-made list: record i at depth index base + i with per-direction positions.
AnaDataConstList handList(const QVector<std::array<int, 4>> &pos, int base = 20)
{
    // Group ranges go by the index in this list, not by the depth index, so base shifts the depths
    // without moving a record out of its range.
    AnaDataConstList out;
    for (int i = 0; i < pos.size(); ++i) {
        AnaDataPtr r = modelfixture::record(base + i);
        // Directions 1 and 3 are the facing walls on X, 2 and 0 those on Y.
        for (int d = 0; d < 4; ++d)
            r->nFirstWavePos[d] = pos[i][d];
        out.append(r);
    }
    return out;
}

void mudOnly(int n)
{
    // Medium and ranges are process-wide, so all three are set; a dry range left from an earlier
    // test could claim records meant as mud. -1 to -1 is an empty range.
    setHoleMedium(0);
    setMudGroupRange(0, n - 1);
    setDryGroupRange(-1, -1);
}

double step(const synth::HoleTruth &t) { return t.mudStep; }

} // namespace

// Qt runs the private slots as tests, one after the other in one process. A slot ending in _data
// fills the table whose rows its namesake is run with.
class TestCompute : public QObject
{
    Q_OBJECT
private slots:
    void distanceRangesWorkedExample()
    {
        FileHeaderPtr h = exampleHeader();
        double s = -1, e = -1;
        getMudDistanceRange(h, &s, &e);
        QVERIFY(std::fabs(s - 0.186) < 1e-12);
        // The end lies one step past the last sample: 0.186 + 400 * 0.00375 = 1.686, while sample
        // 399 is at 1.68225.
        QVERIFY(std::fabs(e - 1.686) < 1e-12);
        mudOnly(10);
        // Record 3 only selects the mud set; the distance is 0.186 + 100 * 0.00375 = 0.561.
        QVERIFY(std::fabs(getSampleDistance(h, 3, 100) - 0.561) < 1e-12);
        QVERIFY(std::fabs(getSampleDistance(h, 3, 5000) - 1.686) < 1e-12);    // clamped to end
        QVERIFY(std::fabs(getSampleDistance(h, 3, -100) - 0.186) < 1e-12);    // none gives start
        QCOMPARE(getSampleDistance(h, 10, 100), 0.0);                          // in neither range
        // In the dry set delay and zero offset play no part: it starts at the probe radius, 0.06,
        // and ends at 0.06 + 400 * 0.0017 = 0.74.
        getDryDistanceRange(h, &s, &e);
        QVERIFY(std::fabs(s - 0.06) < 1e-12);
        QVERIFY(std::fabs(e - 0.74) < 1e-9);
        s = e = 5;
        getGroupDistanceRange(h, 77, &s, &e);                                  // neither: untouched
        QCOMPARE(s, 5.0);
    }

    // A zero rate or speed must give zero distances, never inf or NaN.
    void guardedDivisions_data()
    {
        // Each row spoils one value of one medium. The negative rate belongs here because a check
        // for zero alone would let distances shrink as the sample number grows.
        QTest::addColumn<int>("rate");
        QTest::addColumn<float>("speed");
        QTest::addColumn<bool>("dry");
        QTest::newRow("mud rate 0") << 0 << 1500.f << false;
        QTest::newRow("mud speed 0") << 200 << 0.f << false;
        QTest::newRow("dry rate 0") << 0 << 340.f << true;
        QTest::newRow("dry speed 0") << 100 << 0.f << true;
        QTest::newRow("negative rate") << -5 << 1500.f << false;
    }
    void guardedDivisions()
    {
        QFETCH(int, rate);
        QFETCH(float, speed);
        QFETCH(bool, dry);
        FileHeaderPtr h = exampleHeader();
        // The spoiled medium gets the whole range of ten records, so the lookups below go through
        // the spoiled value.
        if (dry) {
            h->fyk.nDrySampleRate = int16_t(rate);
            h->fyk.fDrySoundSpeed = speed;
            setHoleMedium(1);
            setMudGroupRange(-1, -1);
            setDryGroupRange(0, 9);
        } else {
            h->fyk.nSampleRate = int16_t(rate);
            h->fyk.fSoundSpeed = speed;
            mudOnly(10);
        }
        // Start values other than 0 prove that the zeros below were written.
        double s = 1, e = 1;
        if (dry)
            getDryDistanceRange(h, &s, &e);
        else
            getMudDistanceRange(h, &s, &e);
        // Not even the 0.06 m of probe radius remains: a set that cannot be computed is zero as a
        // whole.
        QCOMPARE(s, 0.0);
        QCOMPARE(e, 0.0);
        QCOMPARE(getSampleDistance(h, 2, 100), 0.0);
        const AnaDataConstList list = handList({{1, 2, 3, 4}, {5, 6, 7, 8}});
        QVERIFY(std::isfinite(getHoleDiameter(h, &list, 1)));
        QVERIFY(std::isfinite(getHoleVolume(h, &list, 0, 1)));
        // The image columns before sample 0 are the start distance over the step, 0.18 / 0.00375 =
        // 48 for the generator's default hole. With no valid step the model must answer 0 columns.
        model()->reset();
        model()->setFileHeader(h, false);
        QCOMPARE(model()->sampleOffset(0), 0);
    }

    void amplitudeToGray_data()
    {
        QTest::addColumn<int>("v");
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("gray");
        // At p = 30 samples up to 30 % of full scale, 0.3 * 2450 = 735, are white (255). Above
        // that the gray falls evenly to black (0) at 2450 and stays there, for both signs alike.
        QTest::newRow("0") << 0 << 30 << 255;
        QTest::newRow("735") << 735 << 30 << 255;
        QTest::newRow("-735") << -735 << 30 << 255;
        // The fraction is cut, not rounded: (2450 - 736) / 1715 * 255 = 254.85 gives 254, and 1715
        // gives 735 / 1715 * 255 = 109.3, so 109.
        QTest::newRow("736") << 736 << 30 << 254;
        QTest::newRow("1715") << 1715 << 30 << 109;
        QTest::newRow("-1715") << -1715 << 30 << 109;
        QTest::newRow("2450") << 2450 << 30 << 0;
        QTest::newRow("-2450") << -2450 << 30 << 0;
        // The gain is already in the value handed over, 2 * 400 = 800: 1650 / 1715 * 255 = 245.3.
        QTest::newRow("gain 2 sample 400") << 800 << 30 << 245;
        QTest::newRow("beyond full scale") << 9000 << 30 << 0;
        QTest::newRow("below full scale") << -9000 << 30 << 0;
        // With p = 100 the threshold meets full scale and the slope has no width left to divide
        // by; a sample exactly on it still counts as within.
        QTest::newRow("p100 within") << 2450 << 100 << 255;
        QTest::newRow("p100 above") << 3000 << 100 << 0;
        QTest::newRow("p100 below") << -3000 << 100 << 255;
        QTest::newRow("p0 small") << 1 << 0 << 254;
        QTest::newRow("p150") << 5000 << 150 << 255;
    }
    void amplitudeToGray()
    {
        QFETCH(int, v);
        QFETCH(int, p);
        QFETCH(int, gray);
        // The leading :: is needed: without it the name means this slot, which takes no arguments.
        QCOMPARE(::amplitudeToGray(v, p), gray);
    }

    void rangeHelper_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("f");
        QTest::addColumn<int>("l");
        // A last of -1 stands for the end of the list. Ends outside the list are pulled in, -3 to
        // 0 and 50 to 9, but a reversed range or an empty list is refused, not repaired.
        QTest::newRow("to the end") << 10 << 2 << -1 << true << 2 << 9;
        QTest::newRow("last past list") << 10 << 0 << 50 << true << 0 << 9;
        QTest::newRow("first negative") << 10 << -3 << 4 << true << 0 << 4;
        QTest::newRow("reversed") << 10 << 6 << 3 << false << 6 << 3;
        QTest::newRow("empty list") << 0 << 0 << -1 << false << 0 << 0;
        QTest::newRow("single") << 10 << 5 << 5 << true << 5 << 5;
    }
    void rangeHelper()
    {
        QFETCH(int, n);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(bool, ok);
        QFETCH(int, f);
        QFETCH(int, l);
        // With one position everywhere, average, minimum and maximum must all be 2 * (0.186 +
        // 0.375) = 1.122 m, whatever part of the list the range picks.
        QVector<std::array<int, 4>> pos(n, {100, 100, 100, 100});
        const AnaDataConstList list = handList(pos);
        int gf = 0, gl = 0;
        QCOMPARE(resolveGroupRange(&list, first, last, &gf, &gl), ok);
        // The bounds are compared for accepted ranges only; f and l in the refused rows are
        // placeholders.
        if (ok) {
            QCOMPARE(gf, f);
            QCOMPARE(gl, l);
        }
        // Through the range functions: never the sentinel, never a division by zero.
        FileHeaderPtr h = exampleHeader();
        mudOnly(n);
        const FloatPair avg = getAverageDiameter(h, &list, first, last);
        // Starting from -1 shows that a refused range still writes its zeros.
        float lo[2] = {-1, -1}, hi[2] = {-1, -1};
        getDiameterMinMax(h, &list, first, last, lo, hi);
        if (ok) {
            const float d = 2 * float(0.186 + 100 * 0.00375);
            QVERIFY(std::fabs(avg.first - d) < 1e-5);
            QCOMPARE(lo[0], hi[0]);
            QVERIFY(std::fabs(lo[0] - d) < 1e-5);
        } else {
            QCOMPARE(avg.first, 0.f);
            QCOMPARE(lo[0], 0.f);
            QCOMPARE(hi[0], 0.f);
            QCOMPARE(getHoleVolume(h, &list, first, last), 0.f);
            QCOMPARE(getVerticalityByMax(h, &list, first, last), 0.0);
        }
    }

    // A long hole of one width averages to exactly that width, and any hole's average lies
    // between its narrowest and widest section: a report never shows an average below its minimum.
    void averageWithinMinMax_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("spread");
        QTest::newRow("one width, 2000 points") << 2000 << 0;
        QTest::newRow("one width, 400 points") << 400 << 0;
        QTest::newRow("two widths alternating") << 2000 << 1;
        QTest::newRow("slow taper") << 2000 << 2;
    }
    void averageWithinMinMax()
    {
        QFETCH(int, n);
        QFETCH(int, spread);
        QVector<std::array<int, 4>> pos(n);
        for (int i = 0; i < n; ++i) {
            // Position 311 gives 2 * (0.186 + 311 * 0.00375) = 2.7045 m, which a float cannot hold
            // exactly, so summing 2000 of them in float could drift. The other cases alternate
            // between 311 and 312, or climb from 300 to 309, one sample every 200 records.
            const int p = spread == 0 ? 311 : spread == 1 ? 311 + (i % 2) : 300 + i / 200;
            pos[i] = {p, p, p, p};
        }
        const AnaDataConstList list = handList(pos);
        // A round hole fills only the first value of the pair, a trench both, so the two shapes
        // together test both.
        for (int shape : {0, 1}) {
            FileHeaderPtr h = exampleHeader();
            h->fyk.nHoleShape = shape;
            mudOnly(n);
            const FloatPair avg = getAverageDiameter(h, &list, 0, -1);
            float lo[2] = {0, 0}, hi[2] = {0, 0};
            getDiameterMinMax(h, &list, 0, -1, lo, hi);
            if (spread == 0) {
                QCOMPARE(avg.first, lo[0]);
                QCOMPARE(avg.second, lo[1]);
            }
            // These bounds are strict, while QCOMPARE lets floats differ by about 1e-5 of their
            // size; a drift in the last digits shows up only here.
            QVERIFY2(avg.first >= lo[0] && avg.first <= hi[0], qPrintable(QString::number(avg.first, 'g', 9)));
            QVERIFY(avg.second >= lo[1] && avg.second <= hi[1]);
        }
    }

    void wallDistanceSentinels()
    {
        FileHeaderPtr h = exampleHeader();
        mudOnly(2);
        const AnaDataConstList list = handList({{-100, 0, 100, 399}, {1, 1, 1, 1}});
        // Two cases to keep apart: a record past the end of the list returns -100 itself, while a
        // record in the list whose position is -100 returns the start distance, 0.186.
        QCOMPARE(getWallDistance(h, &list, 0, 2), -100.0);
        QVERIFY(std::fabs(getWallDistance(h, &list, 0, 0) - 0.186) < 1e-12);
        QVERIFY(std::fabs(getWallDistance(h, &list, 2, 0) - 0.561) < 1e-12);
        QCOMPARE(getHoleDiameter(h, &list, 2), -100.f);
        // Hole diameter and square size answer only for their own shape; for a trench both give
        // the -100 marker.
        h->fyk.nHoleShape = 1;
        QCOMPARE(getHoleDiameter(h, &list, 0), -100.f);
        QCOMPARE(getSquarePileSize(h, &list, 0), FloatPair(-100.f, -100.f));
        // A shape code without a rule gives a pair of zeros instead of the marker.
        h->fyk.nHoleShape = 5;
        QCOMPARE(getSectionDiameter(h, &list, 0), FloatPair(0.f, 0.f));
    }

    // Square piles are judged by their design sides (the project dialog writes those, not the
    // diameter); a value that is not finite judges nothing.
    void designSize_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<float>("diameter");
        QTest::addColumn<int>("side1");
        QTest::addColumn<int>("side2");
        QTest::addColumn<double>("expected");
        // The diameter is in metres, the sides and the result in millimetres: 1.25 * 1000 = 1250,
        // the sides of 900 being ignored. For the square pile (1200 + 1301) / 2 = 1250.5, so the
        // halving must not be done in integers.
        QTest::newRow("hole") << 0 << 1.25f << 900 << 900 << 1250.0;
        QTest::newRow("trench") << 1 << 0.8f << 0 << 0 << 800.0;
        QTest::newRow("square pile, stale diameter") << 2 << 9.0f << 1200 << 1301 << 1250.5;
        QTest::newRow("hole, NaN") << 0 << std::numeric_limits<float>::quiet_NaN() << 0 << 0 << 0.0;
        QTest::newRow("hole, infinity") << 0 << std::numeric_limits<float>::infinity() << 0 << 0 << 0.0;
    }
    void designSize()
    {
        QFETCH(int, shape);
        QFETCH(float, diameter);
        QFETCH(int, side1);
        QFETCH(int, side2);
        QFETCH(double, expected);
        FileHeaderPtr h = exampleHeader();
        h->fyk.nHoleShape = int16_t(shape);
        h->fyk.fDesignDiameter = diameter;
        h->fyk.nSquareSide1 = int16_t(side1);
        h->fyk.nSquareSide2 = int16_t(side2);
        QCOMPARE(designSizeMM(h), expected);
        // A null header is accepted and gives 0, like a value that is not finite.
        QCOMPARE(designSizeMM(FileHeaderPtr()), 0.0);
    }

    void trenchAxis_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("axis");
        // 1 is the X axis, 2 the Y axis and 0 no single axis, which is what sub-types 6 and 7 get.
        const int axes[] = {1, 2, 1, 1, 2, 2, 0, 0};
        for (int t = 0; t < 8; ++t)
            QTest::addRow("trench type %d", t) << 1 << t << axes[t];
        QTest::newRow("hole") << 0 << 1 << 0;
        QTest::newRow("square pile") << 2 << 0 << 0;
        // The sub-type counts for trenches only: 1 would mean the Y axis there, but a square pile
        // keeps 0.
        QTest::newRow("square pile, sub-type left from a trench") << 2 << 1 << 0;
    }
    // One axis rule: the axis, the sections the model says the file has and the trench width
    // all agree for every shape and sub-type.
    void trenchAxis()
    {
        QFETCH(int, shape);
        QFETCH(int, type);
        QFETCH(int, axis);
        FileHeaderPtr h = exampleHeader();
        h->fyk.nHoleShape = int16_t(shape);
        h->fyk.nTrenchType = uint8_t(type);
        QCOMPARE(trenchAxisOf(shape, type), axis);
        QCOMPARE(getTrenchAxis(h), axis);
        model()->reset();
        model()->setFileHeader(h, false);
        bool xx = false, yy = false;
        model()->getSectionFlags(&xx, &yy);
        // An axis rules out only the other section, so axis 0 leaves both flags set.
        QCOMPARE(xx, axis != 2);
        QCOMPARE(yy, axis != 1);
        if (shape == 1) {
            mudOnly(1);
            // Four different positions keep the axes apart: X is 2 * 0.186 + 60 * 0.00375 = 0.597
            // m, Y is 2 * 0.186 + 40 * 0.00375 = 0.522 m. A trench without an axis has width 0.
            const AnaDataConstList list = handList({{10, 20, 30, 40}});
            const FloatPair width = getTrenchWidth(h, &list, 0);
            const double x = getWallDistance(h, &list, 1, 0) + getWallDistance(h, &list, 3, 0);
            const double y = getWallDistance(h, &list, 2, 0) + getWallDistance(h, &list, 0, 0);
            const double expected = axis == 1 ? x : (axis == 2 ? y : 0.0);
            QVERIFY(std::fabs(width.first - expected) < 1e-6);
        }
        // Every hole-type code the instrument writes lands on the axis its name says.
        const int codeAxis[] = {-1, 0, 1, 2, 2, 1, 1, 2, 2, 0};
        // Codes start at 1, so entry 0 of the table is a filler. Shape and sub-type are judged
        // together, as neither alone fixes the axis.
        for (int code = 1; code <= 9; ++code) {
            int16_t s = 0;
            uint8_t t = 0;
            shapeFromHoleType(code, s, t);
            QCOMPARE(trenchAxisOf(s, t), codeAxis[code]);
        }
    }

    // Round hole from the synthetic recording: every result against the geometry behind it.
    void roundHoleGroundTruth()
    {
        const synth::HolePlan plan;
        const synth::HoleTruth t = modelfixture::load(plan);
        FileHeaderPtr h = model()->fileHeader();
        const AnaDataConstList *list = model()->anaDataList();
        const int n = list->size();
        QCOMPARE(n, plan.points);
        double sumD = 0, minD = 1e9, maxD = -1e9;
        for (int i = 0; i < n; ++i) {
            const synth::PointTruth &p = t.points.at(i);
            // The true walls already lie on the sample grid, so they must match to rounding error;
            // the radius does not, and gets a wider tolerance below.
            for (int d = 0; d < 4; ++d)
                QVERIFY2(std::fabs(getWallDistance(h, list, d, i) - p.wall[d]) < 1e-12, qPrintable(QString::number(i)));
            const double D = getHoleDiameter(h, list, i);
            // Each of two facing walls may be off by up to one sample, hence two steps for the
            // diameter.
            QVERIFY2(std::fabs(D - 2 * p.radius) <= 2 * step(t), qPrintable(QString::number(i)));
            sumD += 2 * p.radius;
            minD = std::min(minD, 2 * p.radius);
            maxD = std::max(maxD, 2 * p.radius);
        }
        const FloatPair avg = getAverageDiameter(h, list, 0, -1);
        QVERIFY(std::fabs(avg.first - sumD / n) < 0.004);
        // A round hole has one diameter, so the second value stays 0.
        QCOMPARE(avg.second, 0.f);
        float lo[2], hi[2];
        getDiameterMinMax(h, list, 0, -1, lo, hi);
        QVERIFY(std::fabs(lo[0] - minD) < 0.004);
        QVERIFY(std::fabs(hi[0] - maxD) < 0.004);

        const FloatPair depth = getDepthRange(h, list, 0, -1);
        QVERIFY(std::fabs(depth.first - 1.0f) < 1e-6);
        // The first record has depth index 20 (20 * 0.05 = 1 m), so the last has 19 + n.
        QVERIFY(std::fabs(depth.second - (19 + n) * 0.05f) < 1e-5);

        // Volume: the frustums over the quantised diameters, and close to the geometry.
        double frustums = 0, geometric = 0;
        // n records bound n - 1 slices of 0.05 m, each a frustum between two neighbouring radii.
        for (int i = 0; i + 1 < n; ++i) {
            const double r0 = getHoleDiameter(h, list, i) * 0.5, r1 = getHoleDiameter(h, list, i + 1) * 0.5;
            frustums += M_PI / 3 * 0.05 * (r0 * r0 + r0 * r1 + r1 * r1);
            const double g0 = t.points[i].radius, g1 = t.points[i + 1].radius;
            geometric += M_PI / 3 * 0.05 * (g0 * g0 + g0 * g1 + g1 * g1);
        }
        const double vol = getHoleVolume(h, list, 0, -1);
        // The two tolerances differ on purpose of scale: 1e-4 covers float rounding over the same
        // diameters, 1e-2 also the step from true radii to the sample grid.
        QVERIFY(std::fabs(vol - frustums) < 1e-4 * frustums);
        QVERIFY(std::fabs(vol - geometric) < 0.01 * geometric);

        // Largest X offset: the centre drift, at the record where the quantised walls show it
        // first at its largest.
        double offX = 0, offY = 0, dX = -1, dY = -1;
        getMaxOffset(h, list, 0, n - 1, &offX, &offY, &dX, &dY);
        // A centre that moves by c lengthens one wall by c and shortens the facing one by c, so
        // the offset is half the change of their difference. 1.9 mm is just over half a sample of
        // 3.75 mm.
        const double drift = (t.points[n - 1].cx - t.points[0].cx) * 1000;
        QVERIFY2(std::fabs(offX - drift) <= 1.9, qPrintable(QString::number(offX)));
        QCOMPARE(offY, 0.0);
        int iX = 0;
        double best = 0;
        const double ref = t.points[0].wall[1] - t.points[0].wall[3];
        for (int i = 0; i < n; ++i) {
            const double v = std::fabs(t.points[i].wall[1] - t.points[i].wall[3] - ref);
            // The margin of 1e-9 keeps rounding noise from moving iX on to a later record with an
            // equal offset.
            if (v > best + 1e-9) {
                best = v;
                iX = i;
            }
        }
        // best is a wall difference in metres: times 1000 for millimetres, halved for the centre,
        // makes 500.
        QVERIFY(std::fabs(offX - best * 500) < 1e-6);
        // Equal quantised offsets may tie: the depth must be one of a record holding the largest.
        const int at = int(std::lround(dX / 0.05));
        QVERIFY(at >= iX && at < n);
        QVERIFY(std::fabs(std::fabs(t.points[at].wall[1] - t.points[at].wall[3] - ref) - best) < 1e-9);
        // Nothing moves on Y, so its depth stays that of the first record, 0.
        QCOMPARE(dY, 0.0);
        // A single record: no offset, at that record's depth below record 0.
        offX = offY = 0;
        getMaxOffset(h, list, 7, 7, &offX, &offY, &dX, &dY);
        QCOMPARE(offX, 0.0);
        QVERIFY(std::fabs(dX - 7 * 0.05) < 1e-9);
    }

    // Constant radius on the grid and a centre drifting in whole samples: verticality exact.
    void verticalityExact()
    {
        synth::HolePlan plan;
        // With no change of radius and a centre moving in whole samples, the X walls carry the
        // drift without grid error, so 1e-9 is enough below.
        plan.radiusPeriod = 0;
        plan.radiusAmplitude = 0;
        plan.staircaseCentre = true;
        const synth::HoleTruth t = modelfixture::load(plan);
        FileHeaderPtr h = model()->fileHeader();
        const AnaDataConstList *list = model()->anaDataList();
        const int n = list->size();
        QVERIFY(std::fabs(getVerticalityByMax(h, list, 0, -1) - 0.5) < 1e-9);
        const double cxLast = t.points[n - 1].cx - t.points[0].cx;
        // Millimetres over metres are per mille, and the factor 0.1 turns them into percent. The
        // height is that of n - 1 spacings.
        QVERIFY(std::fabs(getVerticalityAtBottom(h, list, 0, n - 1) - 0.1 * cxLast * 1000 / ((n - 1) * 0.05)) < 1e-9);
        // A cylinder of radius 0.6 up to the quantisation of the Y walls.
        QVERIFY(std::fabs(getHoleVolume(h, list, 0, n - 1) / (M_PI * 0.36 * (n - 1) * 0.05) - 1) < 2e-4);
    }

    void verticalityCases_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("standard");
        QTest::addColumn<int>("refDepth");
        QTest::addColumn<double>("expected");
        // Reference walls: positions 100/120 (X/X'), 110/110 (Y/Y'); record: X/X' 140/80.
        // dx_r = -75 mm, dx_i = 225 mm -> ex = 150 mm; dy = 0; H = 10 m.
        QTest::newRow("hole") << 0 << 0 << 0 << 1.5;
        QTest::newRow("trench") << 1 << 0 << 0 << 1.5;
        // Standard 2 compares the sizes of the two offsets without their signs: |112.5 - 37.5| =
        // 75 mm over 10 m is 0.75 %, where standard 0 finds 150 mm and 1.5 %.
        QTest::newRow("standard 2") << 0 << 2 << 0 << std::fabs(0.5 * 225 - 0.5 * 75) * 0.1 / 10;
        // H is (200 - refDepth) * 0.05: 10 m for 0, 0 m for 200 and -5 m for 300. Without a
        // positive height the result is 0, not a division by zero or a negative slope.
        QTest::newRow("H zero") << 0 << 0 << 200 << 0.0;
        QTest::newRow("H negative") << 0 << 0 << 300 << 0.0;
    }
    void verticalityCases()
    {
        QFETCH(int, shape);
        QFETCH(int, standard);
        QFETCH(int, refDepth);
        QFETCH(double, expected);
        FileHeaderPtr h = exampleHeader();
        h->fyk.nHoleShape = int16_t(shape);
        h->fyk.nTestStandard = int16_t(standard);
        mudOnly(2);
        AnaDataConstList list = handList({{110, 100, 110, 120}, {110, 140, 110, 80}});
        // The list holds pointers to const records, and handList spaces depths evenly, so the cast
        // is what lets a case choose its own height.
        qSharedPointerConstCast<_ana_data_info>(list[0])->nDepthIndex = refDepth;
        qSharedPointerConstCast<_ana_data_info>(list[1])->nDepthIndex = 200;
        QVERIFY(std::fabs(getVerticality(h, &list, 0, 1) - expected) < 1e-9);
        // A record measured against itself has no height, and index 2 lies past the list of two;
        // both give 0.
        const AnaDataConstList one = handList({{1, 1, 1, 1}});
        QCOMPARE(getVerticality(h, &one, 0, 0), 0.0);
        QCOMPARE(getVerticality(h, &list, 0, 2), 0.0);
    }

    // The largest offset in the last record of the range is found.
    void maxOffsetExaminesLastRecord()
    {
        FileHeaderPtr h = exampleHeader();
        mudOnly(4);
        // Record 3 is off by (110 - 90) / 2 = 10 samples, 37.5 mm. A search that stopped one
        // record early would report the 3.75 mm of record 1.
        const AnaDataConstList list = handList({{100, 100, 100, 100}, {100, 101, 100, 99}, {100, 100, 100, 100}, {100, 110, 100, 90}});
        double offX = 0, offY = 0, dX = -1, dY = -1;
        getMaxOffset(h, &list, 0, 3, &offX, &offY, &dX, &dY);
        QVERIFY(std::fabs(offX - 10 * 3.75) < 1e-9);
        QVERIFY(std::fabs(dX - 3 * 0.05) < 1e-12);
        // The incoming offX is the value to beat. It still holds 37.5, which record 1 does not
        // exceed, so 0 comes back; a caller must set it to 0 before each search, as is done next.
        getMaxOffset(h, &list, 0, 2, &offX, &offY, &dX, &dY);   // offX preset: nothing larger
        QVERIFY(std::fabs(offX) < 1e-9);
        offX = 0;
        getMaxOffset(h, &list, 0, 2, &offX, &offY, &dX, &dY);
        QVERIFY(std::fabs(offX - 3.75) < 1e-9);
        QVERIFY(std::fabs(dX - 0.05) < 1e-12);
        const AnaDataConstList empty;
        offX = 7;
        // With an empty list the outputs are left as they were, so the caller's start value
        // survives.
        getMaxOffset(h, &empty, 0, 0, &offX, &offY, &dX, &dY);
        QCOMPARE(offX, 7.0);
    }

    // A range whose first record comes after its last is the first record alone: no offset,
    // at that record's depth; the outputs are always written.
    void maxOffsetFirstAfterLast_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("at");
        QTest::newRow("3 after 1") << 3 << 1 << 3;
        QTest::newRow("2 after 0") << 2 << 0 << 2;
        // A first past the list is pulled back to record 3 before it is compared with last, so
        // this case ends like the first one.
        QTest::newRow("past the list after 1") << 9 << 1 << 3;
    }
    void maxOffsetFirstAfterLast()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, at);
        FileHeaderPtr h = exampleHeader();
        mudOnly(4);
        // Record 3 is 10 samples off on both axes, so measuring it against another record would
        // show as 37.5 mm on X and Y.
        const AnaDataConstList list = handList({{100, 100, 100, 100}, {100, 101, 100, 99}, {100, 100, 100, 100}, {90, 110, 110, 90}});
        // None of these start values is a valid answer, which shows that all four outputs are
        // written even when nothing is searched.
        double offX = 7, offY = 7, dX = -1, dY = -1;
        getMaxOffset(h, &list, first, last, &offX, &offY, &dX, &dY);
        QCOMPARE(offX, 0.0);
        QCOMPARE(offY, 0.0);
        QVERIFY(std::fabs(dX - at * 0.05) < 1e-12);
        QVERIFY(std::fabs(dY - at * 0.05) < 1e-12);
    }

    void trenchWidths_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("xAxis");
        // Sub-types 0, 2 and 3 are measured along X, the rest along Y.
        for (int t = 0; t < 6; ++t)
            QTest::addRow("type %d", t) << t << (t == 0 || t == 2 || t == 3);
    }
    void trenchWidths()
    {
        QFETCH(int, type);
        QFETCH(bool, xAxis);
        synth::HolePlan plan;
        plan.shape = synth::Shape::Trench;
        plan.trenchType = type;
        plan.points = 60;
        const synth::HoleTruth t = modelfixture::load(plan);
        FileHeaderPtr h = model()->fileHeader();
        QCOMPARE(int(h->fyk.nHoleShape), 1);
        const AnaDataConstList *list = model()->anaDataList();
        for (int i = 0; i < list->size(); ++i) {
            const auto &w = t.points[i].wall;
            const float expected = float(xAxis ? w[1] + w[3] : w[2] + w[0]);
            // For a trench the section diameter is its width, repeated in both values of the pair.
            const FloatPair got = getSectionDiameter(h, list, i);
            QCOMPARE(got.first, expected);
            QCOMPARE(got.second, expected);
        }
        // No volume for trenches; averages never take the round-hole sentinel.
        QCOMPARE(getHoleVolume(h, list, 0, -1), 0.f);
        // Even a few -100 markers among 60 records would pull the average below 1 m.
        QVERIFY(getAverageDiameter(h, list, 0, -1).first > 1.0f);
        // Sub-type 9 has no axis and so no width. The change comes last because the checks above
        // need the plan's own sub-type.
        h->fyk.nTrenchType = 9;
        QCOMPARE(getTrenchWidth(h, list, 0), FloatPair(0.f, 0.f));
    }

    void squarePile()
    {
        synth::HolePlan plan;
        plan.shape = synth::Shape::SquarePile;
        plan.points = 40;
        const synth::HoleTruth t = modelfixture::load(plan);
        FileHeaderPtr h = model()->fileHeader();
        QCOMPARE(int(h->fyk.nHoleShape), 2);
        const AnaDataConstList *list = model()->anaDataList();
        for (int i = 0; i < list->size(); ++i) {
            const auto &w = t.points[i].wall;
            // The X side comes first, the Y side second.
            QCOMPARE(getSquarePileSize(h, list, i), FloatPair(float(w[1] + w[3]), float(w[2] + w[0])));
        }
        QCOMPARE(getHoleVolume(h, list, 0, -1), 0.f);
        float lo[2], hi[2];
        // Last = 100 runs past the 40 records and is cut to the end of the list; a marker read
        // from beyond it would become the minimum.
        getDiameterMinMax(h, list, 0, 100, lo, hi);
        QVERIFY(lo[0] > 1.0f && lo[1] > 1.0f);
    }

    // Mixed hole: dry records on the dry set, mud records on the mud set.
    void mixedHoleGroundTruth()
    {
        const synth::HolePlan plan = synth::mixedHolePlan();
        const synth::HoleTruth t = modelfixture::load(plan);
        FileHeaderPtr h = model()->fileHeader();
        QVERIFY(isMixedHoleFile());
        const AnaDataConstList *list = model()->anaDataList();
        for (int i = 0; i < list->size(); ++i) {
            const synth::PointTruth &p = t.points.at(i);
            QCOMPARE(p.dry, i < plan.dryCount);
            QCOMPARE(isDryGroup(h, i), p.dry);
            for (int d = 0; d < 4; ++d)
                QVERIFY2(std::fabs(getWallDistance(h, list, d, i) - p.wall[d]) < 1e-12, qPrintable(QString::number(i)));
            // The tolerance follows the medium of the record, since dry and mud samples cover
            // different distances.
            const double stepHere = p.dry ? t.dryStep : t.mudStep;
            QVERIFY(std::fabs(getHoleDiameter(h, list, i) - 2 * p.radius) <= 2 * stepHere);
        }
        // After deleting three dry records the remaining ones keep their distances.
        const double mudWall = getWallDistance(h, list, 1, 50);
        // Both ends are included, so three records go: old record 50 becomes 47 and old 39 becomes
        // 36. The wall of record 50 is read before this, while its old index still holds.
        QVERIFY(model()->deleteGroups(5, 7));
        list = model()->anaDataList();
        QVERIFY(std::fabs(getWallDistance(h, list, 1, 47) - mudWall) < 1e-12);
        QVERIFY(std::fabs(getWallDistance(h, list, 1, 36) - t.points[39].wall[1]) < 1e-12);
        // The border between the sets must move up by three as well: old 39 is still dry at 36 and
        // old 40 is mud at 37. A border left in place would measure three mud records with the dry
        // set.
        QVERIFY(isDryGroup(h, 36));
        QVERIFY(!isDryGroup(h, 37));
    }
};

// These tests open no window, so the runner uses a core application and needs no display.
QTEST_GUILESS_MAIN(TestCompute)
#include "tst_compute.moc"
