// The result calculation on generated holes of every shape: what it stores is exactly what the
// measurement computations give over the stored range, the operator's parameters come first
// (the computations read them), the fields land at their header offsets and nothing else of
// the header changes; the sediment rule; ranges that are empty, open-ended, reversed or past
// the end give finite values.
#include <QtTest>

#include "common/ModelFixture.h"
#include "core/CurrentFileInfo.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/ResultCalculation.h"

#include <cmath>
#include <cstring>
#include <set>

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

// Byte offsets (inside the hole/trench header) of the fields the calculation may write.
struct FieldSpan {
    int offset;
    int size;
};
const FieldSpan kWritten[] = {
    {1200, 2}, // nHoleShape
    {1260, 1}, // bVerticalityByMax
    {156, 4},  // fSoundSpeed
    {1236, 4}, {1384, 4}, {1232, 4}, {1380, 4}, {1228, 4}, {1376, 4}, // averages, minima, maxima
    {892, 4},  // construction depth (analysis part)
    {1252, 4}, // fTestDepth
    {1244, 4}, // fCZDepth
    {236, 4},  // sediment in whole mm
    {1256, 4}, // fKMax
    {1240, 4}, // fKBottom
    {1356, 2}, {1358, 2}, {1360, 4}, {1364, 4}, // offsets and their depths
    {1392, 4}, // fVolume
};

float floatAt(const _fyk_file_header &f, int offset)
{
    float v;
    std::memcpy(&v, reinterpret_cast<const char *>(&f) + offset, sizeof v);
    return v;
}

template <typename T>
T valueAt(const _fyk_file_header &f, int offset)
{
    T v;
    std::memcpy(&v, reinterpret_cast<const char *>(&f) + offset, sizeof v);
    return v;
}

// The inputs that leave the file's own parameters as they are.
ResultInputs inputsOf(const _fyk_file_header &f)
{
    ResultInputs in;
    in.holeShape = f.nHoleShape;
    in.verticalityByMax = f.bVerticalityByMax != 0;
    in.soundSpeed = f.fSoundSpeed;
    in.buildDepth = 30.5f;
    in.testDepth = 30.2f;
    in.sediment = 0.0f;
    return in;
}

// Walls of a constant section: X and X' xx, Y and Y' yy (m, on the sample grid).
synth::WallFunction constantWalls(double xx, double yy)
{
    return [xx, yy](int, double) { return std::array<double, 4>{yy, xx, yy, xx}; };
}

synth::HolePlan plan(synth::Shape shape, int trenchType, int dry)
{
    synth::HolePlan p = synth::smallPlan(60, 400);
    p.shape = shape;
    p.trenchType = trenchType;
    p.dryCount = dry;
    p.radius = 0.6;
    p.radiusPeriod = 0.0;
    p.inclinationX = 0.0;
    // Square piles and trenches: different X and Y sides (both on the sample grid).
    if (shape != synth::Shape::Round)
        p.walls = constantWalls(0.6, 0.48);
    return p;
}

// What the generator's walls give over first..last, worked out from the rules: a round hole's
// diameter per point is the mean of its two chords sqrt((X + X')^2 + (Y - Y')^2) and
// sqrt((Y + Y')^2 + (X - X')^2); the volume sums the frustums (pi / 3) h (r1^2 + r1 r2 + r2^2)
// between neighbouring points, h their depth difference.
struct RoundTruth {
    double average = 0, least = 0, largest = 0; // mm
    double volume = 0;                           // m3
};
RoundTruth roundTruth(const synth::HoleTruth &truth, double encoderSpacingMM, int first, int last)
{
    const auto diameter = [&](int i) {
        const std::array<double, 4> &w = truth.points[i].wall;
        return (std::hypot(w[1] + w[3], w[2] - w[0]) + std::hypot(w[0] + w[2], w[1] - w[3])) / 2.0;
    };
    RoundTruth t;
    t.least = 1e9;
    for (int i = first; i <= last; ++i) {
        const double d = diameter(i) * 1000.0;
        t.average += d / (last - first + 1);
        t.least = std::min(t.least, d);
        t.largest = std::max(t.largest, d);
        if (i < last) {
            const double r1 = diameter(i) / 2.0, r2 = diameter(i + 1) / 2.0;
            const double h = (truth.points[i + 1].depthIndex - truth.points[i].depthIndex) * encoderSpacingMM / 1000.0;
            t.volume += M_PI / 3.0 * h * (r1 * r1 + r1 * r2 + r2 * r2);
        }
    }
    return t;
}

bool allFinite(const _fyk_file_header &f)
{
    const float values[] = {f.dAvgDiameter, f.dAvgDiameterYy, f.dAvgDiameterMin, f.dAvgDiameterMinYy,
                            f.dAvgDiameterMax, f.dAvgDiameterMaxYy, f.fCZDepth, f.fKMax, f.fKBottom,
                            f.dXDepth, f.dYDepth, f.fVolume};
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

class TestResultCalculation : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { model()->reset(); }

    // Every stored value is the computations' own over the stored range, for every shape; the
    // values sit at their offsets and nothing else of the header moves.
    void storesTheComputedValues_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("trenchType");
        QTest::addColumn<int>("dry");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<double>("first1");   // expected first section value, mm (-1: the generator's walls')
        QTest::addColumn<double>("second1");  // expected second section value, mm
        QTest::addColumn<double>("volume");   // expected volume, m3 (-1: the generator's walls')

        // 60 points, 50 mm apart: 59 spans of 0.05 m over the whole range.
        const double span = 59 * 0.05;
        const double roundVolume = M_PI * 0.36 * span;
        QTest::newRow("round, whole file (-1)") << 0 << 0 << 0 << 0 << -1 << 1200.0 << 0.0 << roundVolume;
        QTest::newRow("round, part") << 0 << 0 << 0 << 10 << 29 << 1200.0 << 0.0 << M_PI * 0.36 * 19 * 0.05;
        QTest::newRow("trench XX'") << 1 << 0 << 0 << 0 << -1 << 1200.0 << 1200.0 << 0.0;
        QTest::newRow("trench YY'-X") << 1 << 4 << 0 << 0 << -1 << 960.0 << 960.0 << 0.0;
        QTest::newRow("square pile") << 2 << 0 << 0 << 0 << -1 << 1200.0 << 960.0 << 0.0;
        // Dry walls sit on the dry sampling grid: close to, not exactly, 1.2 m; the diameters and
        // the volume of the generator's walls, dry and mud points each read with their own set.
        QTest::newRow("mixed round") << 0 << 0 << 12 << 0 << -1 << -1.0 << 0.0 << -1.0;
        QTest::newRow("mixed round, across the boundary") << 0 << 0 << 12 << 8 << 16 << -1.0 << 0.0 << -1.0;
        QTest::newRow("mixed, mud part") << 0 << 0 << 12 << 12 << -1 << 1200.0 << 0.0 << M_PI * 0.36 * 47 * 0.05;
    }
    void storesTheComputedValues()
    {
        QFETCH(int, shape);
        QFETCH(int, trenchType);
        QFETCH(int, dry);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(double, first1);
        QFETCH(double, second1);
        QFETCH(double, volume);

        const synth::HolePlan holePlan = plan(synth::Shape(shape), trenchType, dry);
        const synth::HoleTruth truth = modelfixture::load(holePlan);
        QCOMPARE(truth.points.size(), 60);
        FileHeaderPtr header = model()->fileHeader();
        header->fyk.nCalcStart = first;
        header->fyk.nCalcEnd = last;
        const _file_header_info before = *header;
        const AnaDataConstList *list = model()->anaDataList();
        const ResultInputs in = inputsOf(header->fyk);

        const float sediment = calculateResults(header, list, in);
        const _fyk_file_header &f = header->fyk;

        // Exactly the computations' values.
        const FloatPair average = getAverageDiameter(header, list, first, last);
        float lo[2] = {0, 0}, hi[2] = {0, 0};
        getDiameterMinMax(header, list, first, last, lo, hi);
        double offX = 0, offY = 0, depthX = 0, depthY = 0;
        getMaxOffset(header, list, first, last, &offX, &offY, &depthX, &depthY);
        QCOMPARE(f.dAvgDiameter, average.first * 1000.0f);
        QCOMPARE(f.dAvgDiameterYy, average.second * 1000.0f);
        QCOMPARE(f.dAvgDiameterMin, lo[0] * 1000.0f);
        QCOMPARE(f.dAvgDiameterMinYy, lo[1] * 1000.0f);
        QCOMPARE(f.dAvgDiameterMax, hi[0] * 1000.0f);
        QCOMPARE(f.dAvgDiameterMaxYy, hi[1] * 1000.0f);
        QCOMPARE(f.fKMax, float(getVerticalityByMax(header, list, first, last)));
        QCOMPARE(f.fKBottom, float(getVerticalityAtBottom(header, list, first, last)));
        QCOMPARE(int(f.nXoffset), roundHalfUp(offX));
        QCOMPARE(int(f.nYOffset), roundHalfUp(offY));
        QCOMPARE(f.dXDepth, float(depthX));
        QCOMPARE(f.dYDepth, float(depthY));
        QCOMPARE(f.fVolume, getHoleVolume(header, list, first, last));

        // And what the generated hole holds.
        if (first1 >= 0) {
            QCOMPARE(qRound(f.dAvgDiameter), qRound(first1));
            QCOMPARE(qRound(f.dAvgDiameterMin), qRound(first1));
            QCOMPARE(qRound(f.dAvgDiameterMax), qRound(first1));
        }
        if (first1 < 0 || volume < 0) {
            // Single precision leaves some thousandths of a millimetre; one point read with the
            // other set moves the average by millimetres and the volume by a hundredth or more.
            const RoundTruth t = roundTruth(truth, holePlan.encoderSpacing, first, last < 0 ? truth.points.size() - 1 : last);
            const auto near = [](double got, double want, double tolerance) {
                return std::fabs(got - want) <= tolerance ? QString()
                                                          : QStringLiteral("%1, the walls give %2").arg(got, 0, 'f', 6).arg(want, 0, 'f', 6);
            };
            QString fault = near(f.dAvgDiameter, t.average, 0.01);
            QVERIFY2(fault.isEmpty(), qPrintable("average diameter " + fault));
            fault = near(f.dAvgDiameterMin, t.least, 0.01);
            QVERIFY2(fault.isEmpty(), qPrintable("least diameter " + fault));
            fault = near(f.dAvgDiameterMax, t.largest, 0.01);
            QVERIFY2(fault.isEmpty(), qPrintable("largest diameter " + fault));
            fault = near(f.fVolume, t.volume, 1e-5 * std::max(1.0, t.volume));
            QVERIFY2(fault.isEmpty(), qPrintable("volume " + fault));
        }
        QCOMPARE(qRound(f.dAvgDiameterYy), qRound(second1));
        if (volume >= 0)
            QVERIFY2(std::fabs(f.fVolume - volume) <= 1e-4 * std::max(1.0, volume),
                     qPrintable(QStringLiteral("%1 vs %2").arg(f.fVolume).arg(volume)));
        QVERIFY(allFinite(f));

        // The parameters and the sediment.
        QCOMPARE(int(f.nHoleShape), shape);
        QCOMPARE(f.fBuildDepthAna, 30.5f);
        QCOMPARE(f.fTestDepth, 30.2f);
        QCOMPARE(sediment, 30.5f - 30.2f);
        QCOMPARE(f.fCZDepth, sediment);
        QCOMPARE(f.nCZDepthMM, 300);

        // The fields at the offsets their readers use.
        QCOMPARE(floatAt(f, 1236), f.dAvgDiameter);
        QCOMPARE(floatAt(f, 1384), f.dAvgDiameterYy);
        QCOMPARE(floatAt(f, 892), 30.5f);
        QCOMPARE(floatAt(f, 1252), 30.2f);
        QCOMPARE(valueAt<int32_t>(f, 236), 300);
        QCOMPARE(floatAt(f, 1392), f.fVolume);
        QCOMPARE(valueAt<int16_t>(f, 1356), f.nXoffset);
        QCOMPARE(floatAt(f, 1360), f.dXDepth);

        // Nothing outside those fields changed.
        std::set<int> allowed;
        for (const FieldSpan &s : kWritten)
            for (int i = 0; i < s.size; ++i)
                allowed.insert(s.offset + i);
        const auto *a = reinterpret_cast<const unsigned char *>(&before.fyk);
        const auto *b = reinterpret_cast<const unsigned char *>(&header->fyk);
        for (int i = 0; i < int(sizeof(_fyk_file_header)); ++i)
            if (a[i] != b[i])
                QVERIFY2(allowed.count(i), qPrintable(QStringLiteral("byte %1 changed").arg(i)));
        QVERIFY(std::memcmp(&before.cz, &header->cz, sizeof before.cz) == 0);
        QCOMPARE(before.nFileKind, header->nFileKind);
    }

    // A centre that moves 15 mm in X at point 40: the largest X offset, its depth below the first
    // point (not the absolute depth: the file starts at depth index 20) and the verticalities.
    void offsetsAndVerticality()
    {
        synth::HolePlan p = plan(synth::Shape::Round, 0, 0);
        // X moves out by 8 samples (30 mm) from point 40 on: centre offset 15 mm.
        p.walls = [](int i, double) {
            const double x = i >= 40 ? 0.63 : 0.6;
            return std::array<double, 4>{0.6, x, 0.6, 0.6};
        };
        modelfixture::load(p);
        FileHeaderPtr header = model()->fileHeader();
        QCOMPARE(header->fyk.nCalcEnd, -1);
        calculateResults(header, model()->anaDataList(), inputsOf(header->fyk));
        const _fyk_file_header &f = header->fyk;
        QCOMPARE(int(f.nXoffset), 15);
        QCOMPARE(int(f.nYOffset), 0);
        QCOMPARE(f.dXDepth, 2.0f);
        // 15 mm over 40 x 0.05 m is 0.75 %; at the bottom (point 59) 15 mm over 2.95 m.
        QVERIFY(std::fabs(f.fKMax - 0.75f) < 1e-4f);
        QVERIFY(std::fabs(f.fKBottom - float(15 * 0.1 / 2.95)) < 1e-4f);
        QCOMPARE(int(f.bVerticalityByMax), 1);
    }

    // Shape and sound speed are stored before the computations read them: the results equal
    // those of a header that already held them.
    void parametersComeFirst_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<float>("speed");
        QTest::newRow("sound speed") << 0 << 1600.0f;
        QTest::newRow("shape: square pile") << 2 << 1500.0f;
        QTest::newRow("shape: trench") << 1 << 1500.0f;
    }
    void parametersComeFirst()
    {
        QFETCH(int, shape);
        QFETCH(float, speed);
        modelfixture::load(plan(synth::Shape::Round, 0, 0));
        FileHeaderPtr header = model()->fileHeader();
        const AnaDataConstList *list = model()->anaDataList();

        FileHeaderPtr expected = makeFileHeaderInfo();
        *expected = *header;
        expected->fyk.nHoleShape = int16_t(shape);
        expected->fyk.fSoundSpeed = speed;
        const ResultInputs in = [&] {
            ResultInputs r = inputsOf(header->fyk);
            r.holeShape = shape;
            r.soundSpeed = speed;
            return r;
        }();
        calculateResults(expected, list, in);
        calculateResults(header, list, in);
        QVERIFY(std::memcmp(&expected->fyk, &header->fyk, sizeof(_fyk_file_header)) == 0);
        QCOMPARE(int(header->fyk.nHoleShape), shape);
        QCOMPARE(header->fyk.fSoundSpeed, speed);
        if (shape == 0 && speed != 1500.0f) // the walls moved with the speed
            QVERIFY(std::fabs(header->fyk.dAvgDiameter - 1200.0f) > 10.0f);
    }

    // A sound speed that is no positive number keeps the stored one (the walls of every record
    // are measured with it); a shape outside the list keeps the stored shape.
    void refusedParametersKeepTheStoredOnes()
    {
        modelfixture::load(plan(synth::Shape::SquarePile, 0, 0));
        FileHeaderPtr header = model()->fileHeader();
        ResultInputs in = inputsOf(header->fyk);
        in.soundSpeed = 0.0f;
        in.holeShape = -1;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("sound speed .* refused"));
        calculateResults(header, model()->anaDataList(), in);
        QCOMPARE(header->fyk.fSoundSpeed, 1500.0f);
        QCOMPARE(int(header->fyk.nHoleShape), 2);
        QCOMPARE(qRound(header->fyk.dAvgDiameterYy), 960);
    }

    void sediment_data()
    {
        QTest::addColumn<float>("typed");
        QTest::addColumn<float>("build");
        QTest::addColumn<float>("test");
        QTest::addColumn<float>("stored");
        QTest::addColumn<int>("storedMM");
        // Whole millimetres are the nearest (the float difference is 0.29999924 m).
        QTest::newRow("derived") << 0.0f << 30.5f << 30.2f << 0.29999924f << 300;
        QTest::newRow("test deeper than construction") << 0.0f << 30.2f << 30.5f << 0.0f << 0;
        QTest::newRow("typed negative") << -0.05f << 30.5f << 30.2f << -0.05f << -50;
        QTest::newRow("typed 0.00001 counts as zero") << 0.00001f << 30.5f << 30.2f << 0.29999924f << 300;
        QTest::newRow("typed") << 0.42f << 30.5f << 30.2f << 0.42f << 420;
        QTest::newRow("empty depths") << 0.0f << 0.0f << 0.0f << 0.0f << 0;
        QTest::newRow("typed beyond whole mm") << 3.0e7f << 0.0f << 0.0f << 3.0e7f << 2147483647;
    }
    void sediment()
    {
        QFETCH(float, typed);
        QFETCH(float, build);
        QFETCH(float, test);
        QFETCH(float, stored);
        QFETCH(int, storedMM);
        modelfixture::load(synth::smallPlan(4, 64));
        FileHeaderPtr header = model()->fileHeader();
        ResultInputs in = inputsOf(header->fyk);
        in.sediment = typed;
        in.buildDepth = build;
        in.testDepth = test;
        QCOMPARE(calculateResults(header, model()->anaDataList(), in), stored);
        QCOMPARE(header->fyk.fCZDepth, stored);
        QCOMPARE(header->fyk.nCZDepthMM, storedMM);
    }

    // Ranges the computations resolve: -1 the last record, ends clamped, reversed and empty
    // ranges give zeros; never a NaN, an infinity or a read outside the list.
    void rangeEdges_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("no records") << 0 << 0 << -1;
        QTest::newRow("one record") << 1 << 0 << -1;
        QTest::newRow("reversed") << 20 << 15 << 5;
        QTest::newRow("start past the end") << 20 << 500 << -1;
        QTest::newRow("both past the end") << 20 << 500 << 900;
        QTest::newRow("negative start") << 20 << -7 << 10;
        QTest::newRow("end -2") << 20 << 0 << -2;
    }
    void rangeEdges()
    {
        QFETCH(int, points);
        QFETCH(int, first);
        QFETCH(int, last);
        FileHeaderPtr header;
        if (points > 0) {
            synth::HolePlan p = plan(synth::Shape::Round, 0, 0);
            p.points = points;
            modelfixture::load(p);
            header = model()->fileHeader();
        } else {
            header = makeFileHeaderInfo();
            header->fyk.nSampleLen = 400;
            header->fyk.nSampleRate = 200;
            header->fyk.fSoundSpeed = 1500;
            header->fyk.fEncoderSpacing = 50;
            model()->setFileHeader(header, false);
            modelfixture::applyRangesFromHeader();
        }
        header->fyk.nCalcStart = first;
        header->fyk.nCalcEnd = last;
        const AnaDataConstList *list = model()->anaDataList();
        QCOMPARE(list->size(), points);
        calculateResults(header, list, inputsOf(header->fyk));
        QVERIFY(allFinite(header->fyk));
        // The stored range is the operator's; the calculation does not rewrite it.
        QCOMPARE(header->fyk.nCalcStart, first);
        QCOMPARE(header->fyk.nCalcEnd, last);
        if (points == 0 || (first > last && last >= 0)) {
            QCOMPARE(header->fyk.dAvgDiameter, 0.0f);
            QCOMPARE(header->fyk.fVolume, 0.0f);
            QCOMPARE(header->fyk.fKMax, 0.0f);
        }
        QVERIFY(calculateResults(FileHeaderPtr(), list, inputsOf(header->fyk)) == 0.0f);
    }

    void formNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("value");
        QTest::newRow("empty") << QString() << 0.0f;
        QTest::newRow("no number") << QStringLiteral("abc") << 0.0f;
        QTest::newRow("spaces") << QStringLiteral(" 30.5 ") << 30.5f;
        QTest::newRow("negative") << QStringLiteral("-0.05") << -0.05f;
        QTest::newRow("comma") << QStringLiteral("1,5") << 0.0f;
        QTest::newRow("beyond float") << QStringLiteral("1e39") << 0.0f;
        QTest::newRow("inf") << QStringLiteral("inf") << 0.0f;
        QTest::newRow("nan") << QStringLiteral("nan") << 0.0f;
    }
    void formNumbers()
    {
        QFETCH(QString, text);
        QFETCH(float, value);
        QCOMPARE(formFloat(text), value);
    }
};

QTEST_GUILESS_MAIN(TestResultCalculation)
#include "tst_resultcalculation.moc"
