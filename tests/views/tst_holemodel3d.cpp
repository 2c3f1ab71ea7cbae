// The 3D model and how it is looked at, without a display: the round and wall builds from
// generated recordings with known walls, the echo levels and their normalisation, the camera's
// limits and input rules, the section under the mouse, the report picture's scales, the texts,
// and files that give nothing to scale by (no diameter, one record, no depth span).

#include "common/ModelFixture.h"

#include "core/FykCompute.h"
#include "views/HoleCamera3D.h"
#include "views/HoleModel3D.h"
#include "views/HolePlanText.h"

#include <QtTest>

#include <cmath>

namespace {

// Wall distance that lies on the generator's sample grid (start 0.18 m, 3.75 mm per sample).
double gridWall(int sample)
{
    return 0.18 + sample * 0.00375;
}

// Every wall at 0.48 m except that from point `shifted` on the centre moves 10 samples towards X.
synth::HolePlan constantPlan(int points, int shifted = -1)
{
    synth::HolePlan plan = synth::smallPlan(points, 400);
    plan.walls = [shifted](int i, double) {
        const int k = (shifted >= 0 && i >= shifted) ? 10 : 0;
        return std::array<double, 4>{gridWall(80), gridWall(80 + k), gridWall(80), gridWall(80 - k)};
    };
    return plan;
}

HoleModel3D roundModelOfOpenFile()
{
    HoleModel3D m;
    CurrentFileInfo *model = CurrentFileInfo::instance();
    m.buildRound(model->fileHeader(), model->anaDataList());
    return m;
}

bool allFinite(const HoleModel3D &m)
{
    for (int s = 0; s < m.sectionCount(); ++s) {
        if (!std::isfinite(m.z(s)) || !std::isfinite(m.radius(s)) || !std::isfinite(m.centreX(s)))
            return false;
    }
    return std::isfinite(m.norm()) && std::isfinite(m.modelLength()) && std::isfinite(m.modelExtent());
}

// A header for the level rule alone: S samples, gray threshold, sample width.
_fyk_file_header levelHeader(int samples, int threshold, bool sixteenBit)
{
    _fyk_file_header h{};
    h.nSampleLen = int16_t(samples);
    h.nGrayThreshold = int16_t(threshold);
    h.b16BitSample = sixteenBit ? 1 : 0;
    return h;
}

AnaDataPtr recordWithSamples(std::initializer_list<int> samples, int firstWave)
{
    AnaDataPtr rec = modelfixture::record(0, firstWave, int(samples.size()));
    for (int d = 0; d < 4; ++d) {
        int i = 0;
        for (int v : samples)
            rec->nData[d][i++] = int16_t(v);
    }
    return rec;
}

} // namespace

class TstHoleModel3D : public QObject
{
    Q_OBJECT

private slots:
    void roundBuildFromKnownWalls()
    {
        const synth::HolePlan plan = constantPlan(6);
        modelfixture::load(plan);
        const HoleModel3D m = roundModelOfOpenFile();

        QCOMPARE(m.sectionCount(), 6);
        QVERIFY(m.isRound());
        // Diameter 0.96 m everywhere: norm twice the largest, radius a quarter.
        QVERIFY(qAbs(m.norm() - 1.92) < 1e-5);
        const double z0 = plan.firstDepthIndex * plan.encoderSpacing / 1000.0 / 10.0;
        const HoleModel3D::Quadrant &q0 = m.quadrant(0, 0);
        const double expected0[9] = {0, -0.25, z0, 0.25, -0.25, z0, 0.25, 0, z0};
        for (int i = 0; i < 9; ++i)
            QVERIFY2(qAbs(q0[size_t(i)] - expected0[i]) < 1e-6, qPrintable(QString::number(i)));
        // The other quadrants continue the circle: 1 to the top, 2 to the left, 3 back down.
        QVERIFY(qAbs(m.quadrant(0, 1)[7] - 0.25) < 1e-6);
        QVERIFY(qAbs(m.quadrant(0, 2)[6] + 0.25) < 1e-6);
        QVERIFY(qAbs(m.quadrant(0, 3)[7] + 0.25) < 1e-6);

        // z is depth / 10, one encoder step per point; length and extent from the last build.
        const double step = plan.encoderSpacing / 1000.0 / 10.0;
        QVERIFY(qAbs(m.z(5) - (z0 + 5 * step)) < 1e-9);
        QVERIFY(qAbs(m.modelLength() - m.z(5)) < 1e-9);
        QVERIFY(qAbs(m.modelExtent() - 0.25) < 1e-6);
        QVERIFY(allFinite(m));
    }

    void roundBuildFollowsTheCentre()
    {
        // X - X' grows by 75 mm from point 3 on: the centre moves by half of it to -x. The
        // largest diameter is then 0.48 + sqrt(0.96^2 + 0.075^2) / 2.
        modelfixture::load(constantPlan(6, 3));
        const HoleModel3D m = roundModelOfOpenFile();
        const double norm = 2.0 * (0.48 + 0.5 * std::sqrt(0.96 * 0.96 + 0.075 * 0.075));
        QVERIFY(qAbs(m.norm() - norm) < 1e-5);
        QVERIFY(qAbs(m.centreX(2)) < 1e-9);
        const double shift = -0.075 * 0.5 / norm;
        QVERIFY(qAbs(m.centreX(3) - shift) < 1e-6);
        QVERIFY(qAbs(m.centreY(3)) < 1e-9);
        const double r3 = m.radius(3);
        QVERIFY(qAbs(m.quadrant(3, 0)[3] - (shift + r3)) < 1e-6);
        QVERIFY(qAbs(m.minX() - (shift - r3)) < 1e-6);
        QVERIFY(qAbs(m.modelExtent() - (r3 - shift)) < 1e-6);
        QVERIFY(allFinite(m));
    }

    // The faces drawn between two sections: each strip runs along the arc of the upper section
    // with every point followed by its partner on the lower one (the next section's arc, or the
    // same arc for the last ring), the arc's ends at its control points, its middle the Bezier
    // point a quarter, half, quarter of the three.
    void tubeStripsJoinNeighbouringArcs()
    {
        modelfixture::load(constantPlan(6, 3));
        const HoleModel3D m = roundModelOfOpenFile();
        for (const int s : {2, 5})
            for (int q = 0; q < 4; ++q) {
                const bool toNext = s + 1 < m.sectionCount();
                float v[3 * HoleModel3D::kTubeStripVertices];
                m.tubeStrip(s, q, toNext, v);
                const HoleModel3D::Quadrant &up = m.quadrant(s, q);
                const HoleModel3D::Quadrant &down = m.quadrant(toNext ? s + 1 : s, q);
                auto at = [&](int vertex, int k) { return double(v[3 * vertex + k]); };
                for (int k = 0; k < 3; ++k) {
                    const QString where = QString("section %1, quadrant %2, coordinate %3").arg(s).arg(q).arg(k);
                    QVERIFY2(qAbs(at(0, k) - up[size_t(k)]) < 1e-6, qPrintable(where));
                    QVERIFY2(qAbs(at(1, k) - down[size_t(k)]) < 1e-6, qPrintable(where));
                    QVERIFY2(qAbs(at(8, k) - up[size_t(6 + k)]) < 1e-6, qPrintable(where));
                    QVERIFY2(qAbs(at(9, k) - down[size_t(6 + k)]) < 1e-6, qPrintable(where));
                    const double middle = 0.25 * up[size_t(k)] + 0.5 * up[size_t(3 + k)] + 0.25 * up[size_t(6 + k)];
                    QVERIFY2(qAbs(at(4, k) - middle) < 1e-6, qPrintable(where));
                }
            }
    }

    void wallDirectionsByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("floor");
        QTest::addColumn<int>("reference");
        QTest::newRow("1 XX'") << 1 << 1 << 3 << 2 << 1;
        QTest::newRow("2 YY'") << 2 << 2 << 0 << 1 << 2;
        QTest::newRow("3 XX'-Y") << 3 << 1 << 3 << 2 << 1;
        QTest::newRow("4 XX'-Y'") << 4 << 1 << 3 << 0 << 1;
        QTest::newRow("5 YY'-X") << 5 << 2 << 0 << 1 << 2;
        QTest::newRow("6 YY'-X'") << 6 << 2 << 0 << 3 << 2;
        QTest::newRow("unknown") << 7 << 1 << 3 << 2 << 0;
    }
    void wallDirectionsByMode()
    {
        QFETCH(int, mode);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, floor);
        QFETCH(int, reference);
        const HoleModel3D::WallDirections d = HoleModel3D::wallDirections(mode);
        QCOMPARE(d.a, a);
        QCOMPARE(d.b, b);
        QCOMPARE(d.floor, floor);
        QCOMPARE(d.reference, reference);
    }

    void wallBuildOfTrench()
    {
        synth::HolePlan plan = constantPlan(4, 2);
        plan.shape = synth::Shape::Trench;
        plan.trenchType = 0;
        modelfixture::load(plan);
        CurrentFileInfo *model = CurrentFileInfo::instance();
        HoleModel3D m;
        m.buildWall(model->fileHeader(), model->anaDataList(), 1);

        QCOMPARE(m.sectionCount(), 4);
        QVERIFY(!m.isRound());
        QCOMPARE(m.wallDirA(), 1);
        QCOMPARE(m.floorDir(), 2);
        // Width X + X' = 0.96 m in every section: norm 1.92, half width (a + b) / 2 / norm = 0.5.
        QVERIFY(qAbs(m.norm() - 1.92) < 1e-5);
        const HoleModel3D::WallSection &w0 = m.wall(0);
        QVERIFY(qAbs(w0.centre) < 1e-9);
        QVERIFY(qAbs(w0.right - 0.5) < 1e-6);
        QVERIFY(qAbs(w0.left + 0.5) < 1e-6);
        QVERIFY(qAbs(w0.height - 0.48 / 1.92) < 1e-6);
        const double shift = -(2 * 10 * 0.00375) * 0.5 / 1.92;
        QVERIFY(qAbs(m.wall(2).centre - shift) < 1e-6);
        QVERIFY(qAbs(m.modelExtent() - (0.5 - shift)) < 1e-6);
        QVERIFY(qAbs(m.radius(2) - 0.5) < 1e-6);
    }

    void echoLevels()
    {
        // The climb stops at the first local maximum after the first wave.
        const _fyk_file_header plain = levelHeader(6, 10, false);
        AnaDataPtr rec = recordWithSamples({5, 10, 20, 30, 25, 40}, 1);
        QCOMPARE(HoleModel3D::sectionPeakLevel(plain, *rec, 2, 0), amplitudeToGray(30, 10));
        // 16-bit samples are scaled to full range by the file's peak: 2450 / 1000 = 2.
        const _fyk_file_header wide = levelHeader(6, 10, true);
        QCOMPARE(HoleModel3D::sectionPeakLevel(wide, *rec, 2, 1000), amplitudeToGray(60, 10));
        QCOMPARE(HoleModel3D::sectionPeakLevel(wide, *rec, 2, 2000), amplitudeToGray(30, 10));
        // A direction louder than the peak (taken from X): 32,000 × 2 is past 16 bits and stays
        // the strongest echo there is (wrapped it would read -1,536, a pale gray).
        AnaDataPtr loud = recordWithSamples({5, 32000, 100}, 1);
        QCOMPARE(HoleModel3D::sectionPeakLevel(wide, *loud, 2, 1000), amplitudeToGray(32767, 10));
        QVERIFY(amplitudeToGray(32767, 10) != amplitudeToGray(-1536, 10));

        // The climb never passes the sample count, even when the slot holds more.
        const _fyk_file_header four = levelHeader(4, 1, false);
        AnaDataPtr rising = recordWithSamples({100, 200, 300, 400, 2400, 2450}, 2);
        rising->nSampleLen = 6;
        QCOMPARE(HoleModel3D::sectionPeakLevel(four, *rising, 0, 0), amplitudeToGray(400, 1));
        rising->nSampleLen = 3; // the record's own count bounds it too
        QCOMPARE(HoleModel3D::sectionPeakLevel(four, *rising, 0, 0), amplitudeToGray(300, 1));

        // No first wave, or one outside the samples: the level of amplitude 0, nothing read.
        const int none = amplitudeToGray(0, 1);
        QVERIFY(none != amplitudeToGray(400, 1));
        for (int first : {FIRST_WAVE_NONE, -1, 3, 4, 4096, 1 << 30}) {
            AnaDataPtr r = recordWithSamples({100, 200, 300, 400}, first);
            QCOMPARE(HoleModel3D::sectionPeakLevel(levelHeader(3, 1, false), *r, 1, 0), none);
        }
        AnaDataPtr hostileCount = recordWithSamples({100, 200}, 1);
        QCOMPARE(HoleModel3D::sectionPeakLevel(levelHeader(30000, 1, false), *hostileCount, 1, 0),
                 amplitudeToGray(200, 1));

        // The file's peak skips records without a first wave inside their samples.
        AnaDataConstList list;
        list << recordWithSamples({50, 900, 10}, 1) << recordWithSamples({2000, 2000, 2000}, FIRST_WAVE_NONE)
             << recordWithSamples({700, 10, 3000}, 3);
        QCOMPARE(HoleModel3D::peakAmplitudeOf(levelHeader(3, 1, false), list), 900);
    }

    void levelNormalisation()
    {
        // Gray threshold 100 maps every amplitude to 255; the normalisation keeps 255.
        synth::HolePlan plan = constantPlan(3);
        modelfixture::load(plan);
        CurrentFileInfo *model = CurrentFileInfo::instance();
        model->editFileHeader([](_file_header_info &h) { h.fyk.nGrayThreshold = 100; });
        HoleModel3D m = roundModelOfOpenFile();
        for (int s = 0; s < 3; ++s)
            for (int d = 0; d < 4; ++d)
                QCOMPARE(m.level(s, d), 255);
        const std::array<float, 3> c = m.sectionColour(0);
        QCOMPARE(c[0], 0.0f);
        QVERIFY(qAbs(c[1] - 127.0f / 255.0f) < 1e-6);
        QCOMPARE(c[2], 1.0f);

        // Levels 0, 128, 255 (running minimum -1) become (l + 1) * 255 / 256.
        model->editFileHeader([](_file_header_info &h) { h.fyk.nGrayThreshold = 30; });
        m = roundModelOfOpenFile();
        const _fyk_file_header &f = model->fileHeader()->fyk;
        int high = 0;
        for (int s = 0; s < 3; ++s)
            for (int d = 0; d < 4; ++d)
                high = std::max(high, HoleModel3D::sectionPeakLevel(f, *model->anaData(s), d, m.peakAmplitude()));
        for (int s = 0; s < 3; ++s) {
            for (int d = 0; d < 4; ++d) {
                const int raw = HoleModel3D::sectionPeakLevel(f, *model->anaData(s), d, m.peakAmplitude());
                QCOMPARE(m.level(s, d), (raw + 1) * 255 / (high + 1));
            }
        }
        const std::array<float, 3> black = HoleModel3D::levelColour(0);
        QCOMPARE(black[0], 1.0f);
        QVERIFY(qAbs(black[1] - 128.0f / 255.0f) < 1e-6);
        QCOMPARE(black[2], 0.0f);
    }

    void trenchLevelsDoNotDependOnTheFileBefore()
    {
        synth::HolePlan trench = constantPlan(5);
        trench.shape = synth::Shape::Trench;
        trench.burstAmplitude = 1000;
        modelfixture::load(trench);
        CurrentFileInfo *model = CurrentFileInfo::instance();
        HoleModel3D alone;
        alone.buildWall(model->fileHeader(), model->anaDataList(), 1);

        synth::HolePlan hole = constantPlan(5);
        hole.burstAmplitude = 2400;
        modelfixture::load(hole);
        HoleModel3D m = roundModelOfOpenFile();
        modelfixture::load(trench);
        m.buildWall(model->fileHeader(), model->anaDataList(), 1);

        QCOMPARE(m.peakAmplitude(), alone.peakAmplitude());
        for (int s = 0; s < 5; ++s)
            for (int d = 0; d < 4; ++d)
                QCOMPARE(m.level(s, d), alone.level(s, d));
    }

    void resetViewTurnsByXDirection_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("wall");
        QTest::addColumn<float>("rotation");
        const float byCode[9] = {270, 90, 180, 0, 0, 270, 180, 90, 180};
        for (int code = 0; code <= 8; ++code)
            QTest::addRow("code %d", code) << code << false << byCode[code];
        QTest::newRow("no header") << -1 << false << 180.0f;
        QTest::newRow("wall, code 3") << 3 << true << 180.0f;
    }
    void resetViewTurnsByXDirection()
    {
        QFETCH(int, code);
        QFETCH(bool, wall);
        QFETCH(float, rotation);
        synth::HolePlan plan = constantPlan(3);
        if (wall)
            plan.shape = synth::Shape::Trench;
        modelfixture::load(plan);
        CurrentFileInfo *model = CurrentFileInfo::instance();
        HoleModel3D m;
        if (wall)
            m.buildWall(model->fileHeader(), model->anaDataList(), 1);
        else
            m.buildRound(model->fileHeader(), model->anaDataList());
        _fyk_file_header h = model->fileHeader()->fyk;
        h.nXDirection = code;

        HoleCamera3D cam;
        cam.setZoom(3.0f);
        cam.setScrollY(9.0f);
        cam.resetView(m, code < 0 ? nullptr : &h);
        QCOMPARE(cam.rotation(), rotation);
        QCOMPARE(cam.zoom(), 1.0f);
        QCOMPARE(cam.scrollMargin(), 0.18f);
        QVERIFY(qAbs(cam.scrollY() - 1.64f) < 1e-6);
        QCOMPARE(cam.cosTilt(), 0.866f);
        QCOMPARE(cam.firstVisible(), 0);
    }

    void zoomLimits_data()
    {
        QTest::addColumn<float>("zoom");
        QTest::addColumn<float>("clamped");
        QTest::addColumn<float>("margin");
        QTest::newRow("above 6") << 7.0f << 6.0f << 0.3f;
        QTest::newRow("below 0.3") << 0.2f << 0.3f << 0.054f;
        QTest::newRow("1") << 1.0f << 1.0f << 0.18f;
        QTest::newRow("2, margin capped") << 2.0f << 2.0f << 0.3f;
    }
    void zoomLimits()
    {
        QFETCH(float, zoom);
        QFETCH(float, clamped);
        QFETCH(float, margin);
        HoleCamera3D cam;
        cam.setZoom(zoom);
        cam.clampZoom();
        QCOMPARE(cam.zoom(), clamped);
        QVERIFY(qAbs(cam.scrollMargin() - margin) < 1e-6);
    }

    void screenZoomFlattensTheTilt()
    {
        HoleCamera3D cam;
        cam.setZoom(1.5f);
        cam.applyScreenZoom();
        QCOMPARE(cam.zoomH(), 1.5f);
        QCOMPARE(cam.tiltDegrees(), 60.0f);
        QCOMPARE(cam.cosTilt(), 0.866f);
        cam.setZoom(3.0f);
        cam.applyScreenZoom();
        QCOMPARE(cam.zoomH(), 2.0f);
        QCOMPARE(cam.zoomV(), 3.0f);
        QCOMPARE(cam.tiltDegrees(), 80.0f);
        QCOMPARE(cam.cosTilt(), 0.9848f);
    }

    void wheelSteps_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<float>("move");
        QTest::newRow("angle 120") << QPoint() << QPoint(0, 120) << -0.4f;
        QTest::newRow("angle -120") << QPoint() << QPoint(0, -120) << 0.4f;
        QTest::newRow("angle 8 rounds to no step") << QPoint() << QPoint(0, 8) << 0.4f;
        QTest::newRow("pixel delta wins") << QPoint(0, -3) << QPoint(0, 120) << 0.4f;
        QTest::newRow("pixel delta up") << QPoint(0, 5) << QPoint(0, -120) << -0.4f;
    }
    void wheelSteps()
    {
        QFETCH(QPoint, pixel);
        QFETCH(QPoint, angle);
        QFETCH(float, move);
        // A model long enough that the scroll limits stay out of the way (length about 20).
        synth::HolePlan plan = constantPlan(400);
        plan.encoderSpacing = 500.0f;
        modelfixture::load(plan);
        const HoleModel3D m = roundModelOfOpenFile();
        HoleCamera3D cam;
        cam.setScrollY(3.0f);
        cam.wheel(pixel, angle, m);
        QVERIFY(qAbs(cam.scrollY() - (3.0f + move)) < 1e-6);
    }

    void scrollLimits()
    {
        synth::HolePlan plan = constantPlan(400); // depths 1.0 .. 20.95 m: length 2.095
        modelfixture::load(plan);
        const HoleModel3D m = roundModelOfOpenFile();
        HoleCamera3D cam;
        cam.setScrollY(100.0f);
        cam.clampScrollPosition(m);
        QVERIFY(qAbs(cam.scrollY() - float(m.modelLength())) < 1e-5);
        cam.setScrollY(-100.0f);
        cam.clampScrollPosition(m);
        QVERIFY(qAbs(cam.scrollY() - (2.0f - 0.36f)) < 1e-6);
        // A short model may scroll no lower than half the view.
        const HoleModel3D empty;
        cam.setScrollY(100.0f);
        cam.clampScrollPosition(empty);
        QCOMPARE(cam.scrollY(), 2.0f);
    }

    void resizeRoundsToMultiplesOfEight()
    {
        const HoleModel3D m;
        HoleCamera3D cam;
        cam.resize(803, 601, m);
        QCOMPARE(cam.viewportWidth(), 800);
        QCOMPARE(cam.viewportHeight(), 600);
        QVERIFY(qAbs(cam.viewWidth() - 16.0f / 3.0f) < 1e-6);
        QCOMPARE(cam.viewHeight(), 4.0f);
        cam.setZoom(9.0f);
        cam.resize(0, 3, m); // a collapsed widget keeps a finite view
        QCOMPARE(cam.viewportHeight(), 8);
        QVERIFY(std::isfinite(cam.viewWidth()));
        QCOMPARE(cam.zoom(), 6.0f);
    }

    void dragsTurnAndZoom()
    {
        synth::HolePlan plan = constantPlan(400);
        modelfixture::load(plan);
        const HoleModel3D m = roundModelOfOpenFile();
        HoleCamera3D cam;
        cam.resetView(m, nullptr);
        cam.mouseMove(10, 10, false, false, m);
        QCOMPARE(cam.mouseX(), 10);
        cam.mouseMove(110, 10, true, false, m);
        QCOMPARE(cam.rotation(), 180.0f + 50.0f);
        QCOMPARE(cam.mouseX(), 10); // a drag is no hover
        cam.mouseMove(400, 10, true, false, m); // 145 degrees more leaves the range: back to 0
        QCOMPARE(cam.rotation(), 0.0f);
        cam.mouseMove(400, -10, false, true, m); // 20 pixels up
        QVERIFY(qAbs(cam.zoom() - 2.0f) < 1e-5);
        QVERIFY(qAbs(cam.scrollMargin() - 0.3f) < 1e-6);
        cam.mouseMove(400, 100, false, true, m); // 110 down: below the least zoom
        QCOMPARE(cam.zoom(), 0.3f);
        QVERIFY(qAbs(cam.scrollMargin() - 0.054f) < 1e-6);
        cam.mouseMove(400, -200, false, true, m);
        QCOMPARE(cam.zoom(), 6.0f);
        QCOMPARE(cam.scrollMargin(), 0.3f);
        cam.leave();
        QCOMPARE(cam.mouseX(), -1);
        QCOMPARE(cam.mouseY(), -1);
    }

    void hoverPicksTheSectionUnderTheMouse()
    {
        synth::HolePlan plan = constantPlan(10);
        plan.firstDepthIndex = 0;
        plan.encoderSpacing = 1000.0f; // z = 0.1 per point
        modelfixture::load(plan);
        const HoleModel3D m = roundModelOfOpenFile();
        HoleCamera3D cam;
        cam.resize(800, 600, m);
        cam.resetView(m, nullptr);
        cam.applyScreenZoom();
        // Mouse y for a ruler depth: Z = 4 y / 600 + (scrollY - 2) at zoom 1.
        auto yFor = [&](double depth) { return int(std::lround((depth - (cam.scrollY() - 2.0)) * 600.0 / 4.0)); };
        auto hoverAt = [&](double depth) {
            cam.mouseMove(100, yFor(depth), false, false, m);
            return cam.updateHover(m);
        };
        const double cos = 0.866;
        QCOMPARE(hoverAt(m.z(5) * cos), 5);
        QCOMPARE(hoverAt((m.z(5) + 0.01) * cos), 5);
        QCOMPARE(hoverAt((m.z(6) - 0.01) * cos), 6); // within 0.02 above the next one
        QCOMPARE(hoverAt((m.z(0) + m.z(1)) * 0.5 * cos), 0);
        QVERIFY(cam.hasHover(m));
        QCOMPARE(hoverAt(m.modelLength() * cos - 0.001), 9); // the last section too
        QCOMPARE(hoverAt(m.modelLength() + 0.2), -1);
        QVERIFY(!cam.hasHover(m));
        cam.leave();
        QCOMPARE(cam.updateHover(m), -1);
    }

    void firstVisibleSection()
    {
        synth::HolePlan plan = constantPlan(40);
        plan.firstDepthIndex = 0;
        plan.encoderSpacing = 500.0f;
        modelfixture::load(plan);
        const HoleModel3D m = roundModelOfOpenFile();
        HoleCamera3D cam;
        cam.resetView(m, nullptr);
        cam.applyScreenZoom();
        QCOMPARE(cam.updateFirstVisible(m), 0);
        // Scrolled down by 0.8 (two wheel steps): the sections above t = 0.62 / 0.866 are hidden.
        cam.setScrollY(2.0f - 0.36f + 0.8f);
        const double t = (cam.scrollY() - 2.0 + 0.18) / 0.866;
        int expected = 0;
        while (!(t < m.z(expected) - m.radius(expected) / 10.0))
            ++expected;
        QCOMPARE(cam.updateFirstVisible(m), expected);
        QVERIFY(expected > 10);
        cam.setScrollY(100.0f); // past the end: everything is drawn from the top
        QCOMPARE(cam.updateFirstVisible(m), 0);
    }

    void piecesBelowThePictureAreLeftOut()
    {
        synth::HolePlan plan = constantPlan(400);
        plan.encoderSpacing = 500.0f; // z 0.1 .. 20.05
        modelfixture::load(plan);
        const HoleModel3D m = roundModelOfOpenFile();
        HoleCamera3D cam;
        cam.resize(800, 600, m);
        cam.resetView(m, nullptr);
        for (float zoom : {1.0f, 0.3f, 3.0f}) {
            cam.setZoom(zoom);
            cam.applyScreenZoom();
            // The screen's lowest row lies at ruler depth (scrollY + 2) / zoomV.
            const double bottom = (cam.scrollY() + 2.0) / cam.zoomV();
            int left = 0;
            for (int s = 0; s < m.sectionCount() - 1; ++s) {
                const double depth = std::abs(m.z(s)) * cam.cosTilt();
                if (depth <= bottom + 0.01)
                    QVERIFY2(!cam.sectionBelowView(m, s), qPrintable(QString::number(s)));
                else if (depth > bottom + 0.6 / cam.zoomV())
                    QVERIFY2(cam.sectionBelowView(m, s), qPrintable(QString::number(s)));
                left += cam.sectionBelowView(m, s) ? 1 : 0;
            }
            QVERIFY(left > 0);
        }
    }

    void reportPictureScales()
    {
        synth::HolePlan plan = constantPlan(400);
        modelfixture::load(plan);
        HoleModel3D m = roundModelOfOpenFile();
        HoleCamera3D cam;
        cam.resetView(m, nullptr);
        const float screenScroll = cam.scrollY();
        cam.beginPrint(m);
        const double s = 4.0 / (0.25 + m.modelLength()) / 0.87;
        QVERIFY(qAbs(cam.zoomV() - s) < 1e-5);
        QVERIFY(qAbs(cam.scrollY() - (0.25 + 2.0) * (s >= 2 ? 0.827 : 0.866)) < 1e-5);
        QCOMPARE(cam.printScaleX(), std::min(cam.zoomV(), 0.75f));
        cam.endPrint();
        QCOMPARE(cam.scrollY(), screenScroll);

        synth::HolePlan trench = constantPlan(400);
        trench.shape = synth::Shape::Trench;
        modelfixture::load(trench);
        CurrentFileInfo *model = CurrentFileInfo::instance();
        m.buildWall(model->fileHeader(), model->anaDataList(), 1);
        cam.beginPrint(m);
        const float w = float(4.0 / m.modelLength());
        QVERIFY(qAbs(cam.zoomV() - w) < 1e-5);
        QCOMPARE(cam.scrollY(), 2.0f);
        QVERIFY(qAbs(cam.printScaleX() - (w > 1 ? 1.95f - w : w)) < 1e-5);
        cam.endPrint();
    }

    void degenerateFiles()
    {
        // No diameter anywhere (walls at distance 0, no first waves): no model, nothing non-finite.
        synth::HolePlan flat = synth::smallPlan(5, 400);
        flat.delay = flat.zeroOffset;
        flat.probeDiameter = 0.0f;
        modelfixture::load(flat, false);
        HoleModel3D m = roundModelOfOpenFile();
        QVERIFY(m.isEmpty());
        QVERIFY(allFinite(m));
        CurrentFileInfo *model = CurrentFileInfo::instance();
        m.buildWall(model->fileHeader(), model->anaDataList(), 1);
        QVERIFY(m.isEmpty());
        HoleCamera3D cam;
        cam.resetView(m, nullptr);
        cam.mouseMove(10, 300, false, false, m);
        QCOMPARE(cam.updateHover(m), -1);
        QCOMPARE(cam.updateFirstVisible(m), 0);
        cam.beginPrint(m);
        QVERIFY(std::isfinite(cam.zoomV()) && std::isfinite(cam.scrollY()));
        cam.endPrint();

        // One record at depth 0: one ring, a model of no length; the picture takes its scale
        // from that ring and no division by the length happens.
        synth::HolePlan one = constantPlan(1);
        one.firstDepthIndex = 0;
        modelfixture::load(one);
        m = roundModelOfOpenFile();
        QCOMPARE(m.sectionCount(), 1);
        QCOMPARE(m.modelLength(), 0.0);
        cam.resize(640, 480, m);
        cam.resetView(m, nullptr);
        cam.beginPrint(m);
        QVERIFY(qAbs(cam.zoomV() - 4.0 / 0.25 / 0.87) < 1e-4);
        cam.endPrint();
        cam.applyScreenZoom();
        QCOMPARE(cam.updateFirstVisible(m), 0);
        for (int y : {0, 240, 479}) {
            cam.mouseMove(10, y, false, false, m);
            QVERIFY(cam.updateHover(m) <= 0);
        }

        synth::HolePlan oneTrench = one;
        oneTrench.shape = synth::Shape::Trench;
        modelfixture::load(oneTrench);
        m.buildWall(model->fileHeader(), model->anaDataList(), 1);
        QCOMPARE(m.sectionCount(), 1);
        cam.beginPrint(m);
        QVERIFY(std::isfinite(cam.zoomV()) && std::isfinite(cam.scrollY()));
        QVERIFY(std::isfinite(cam.printScaleX()));
        cam.endPrint();

        // Without a header the model stays as it was.
        m.buildRound(FileHeaderPtr(), model->anaDataList());
        QCOMPARE(m.sectionCount(), 1);
        QVERIFY(!m.isRound());
    }

    // The hover block's labels end before their values on any view (the block is drawn at 1.5
    // view units per plan unit), and the ruler's labels end left of its line, inside the view.
    void labelPlaces_data()
    {
        QTest::addColumn<int>("viewportHeight");
        QTest::addColumn<double>("extent");
        QTest::addColumn<double>("zoomH");
        QTest::newRow("small view, narrow plan") << 320 << 0.1 << 1.0;
        QTest::newRow("1366 x 768 window") << 560 << 0.25 << 1.0;
        QTest::newRow("large view, wide plan") << 1000 << 0.6 << 1.0;
        QTest::newRow("zoomed in") << 560 << 0.25 << 2.0;
    }
    void labelPlaces()
    {
        QFETCH(int, viewportHeight);
        QFETCH(double, extent);
        QFETCH(double, zoomH);
        const double viewWidth = 4.0 * 1.6, viewportWidth = viewportHeight * 1.6;
        const double planUnitsPerPixel = 4.0 / viewportHeight / 1.5;
        const double widest = 130; // "[Verticality]" in 18-pixel bold Arial, about
        const double x = HolePlanText::labelColumnX(extent, widest, 6, planUnitsPerPixel);
        QVERIFY(x <= -std::max(extent, 0.3));
        QVERIFY2((0 - x) / planUnitsPerPixel >= widest + 6 - 1e-9, qPrintable(QString::number(x)));

        const double upp = viewWidth / viewportWidth / zoomH;
        const double line = (-0.3 * viewWidth + 0.3) / zoomH;
        const double leftEdge = (-0.5 * viewWidth + 0.02) / zoomH;
        const double label = 52; // " 12.35"
        const double start = HolePlanText::rulerLabelX(line, label, 4, upp, leftEdge);
        QVERIFY(start >= leftEdge);
        QVERIFY2(start + label * upp <= line, qPrintable(QString::number(start)));
    }

    void texts()
    {
        QCOMPARE(HolePlanText::depthLabel(1.2346, false), QStringLiteral(" 12.35"));
        QCOMPARE(HolePlanText::depthLabel(-1.2345, true), QStringLiteral("12.345"));
        QCOMPARE(HolePlanText::depthLabel(0.05, false), QStringLiteral(" 0.50"));

        HolePlanText::Figures f;
        f.depth = 12.345;
        f.diameter = 1.2004;
        f.verticality = 0.12345;
        f.wall[0] = 0.6;
        f.wall[1] = 0.61;
        f.wall[2] = 0.62;
        f.wall[3] = 0.63;
        f.offsetX = -0.0104;
        f.offsetY = 0.0204;
        const QString c = QString::fromUtf8("\xEF\xBC\x9A"); // the full-width colon
        const auto two = HolePlanText::lines(f, false, false);
        const QStringList expected = {"[Depth]" + c + "12.35 m", "[Diameter]" + c + "1200 mm",
                                      "[Verticality]" + c + "0.12%", "[LX]" + c + "610 mm",
                                      "[LX']" + c + "630 mm", "[LY]" + c + "620 mm", "[LY']" + c + "600 mm",
                                      "[OXX']" + c + "-10 mm", "[OYY']" + c + "20 mm"};
        QStringList got;
        for (const auto &line : two)
            got << line.first + line.second;
        QCOMPARE(got, expected);
        const auto three = HolePlanText::lines(f, true, true);
        QCOMPARE(three[0].second, c + "12.345 m");
        QCOMPARE(three[2].second, c + "0.123%");

        // The figures of a generated section: offsets from record 0, depth from z.
        synth::HolePlan plan = constantPlan(6, 3);
        modelfixture::load(plan);
        CurrentFileInfo *model = CurrentFileInfo::instance();
        const HoleModel3D m = roundModelOfOpenFile();
        const HolePlanText::Figures g = HolePlanText::figuresOf(model->fileHeader(), model->anaDataList(), m, 4);
        QVERIFY(qAbs(g.depth - (plan.firstDepthIndex + 4) * plan.encoderSpacing / 1000.0) < 1e-9);
        QVERIFY(qAbs(g.diameter - (0.48 + 0.5 * std::sqrt(0.96 * 0.96 + 0.075 * 0.075))) < 1e-5);
        QVERIFY(qAbs(g.wall[1] - gridWall(90)) < 1e-9);
        QVERIFY(qAbs(g.offsetX - 0.0375) < 1e-9);
        QVERIFY(qAbs(g.offsetY) < 1e-9);
        const HolePlanText::Figures none = HolePlanText::figuresOf(model->fileHeader(), model->anaDataList(), m, 6);
        QCOMPARE(none.diameter, 0.0);
    }
};

QTEST_MAIN(TstHoleModel3D)
#include "tst_holemodel3d.moc"
