// The cylinder view's model, built without a display: rings from the generator's known walls,
// the mouth and the normaliser, depths from top to bottom of the box, the gray levels of the
// direction slots, bounds that only grow, the list operations, the scale ticks, odd inputs, and
// the holder around the view.

#include "common/ModelFixture.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "inactive/CylinderAssistantWidget.h"
#include "inactive/CylinderScales.h"
#include "inactive/ShowCylinderWidget.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Feeds generated holes to the cylinder view and compares the numbers it builds with values worked
// out here. The usual path is a plan loaded by the fixture into the shared CurrentFileInfo, its
// header and then its records handed to the view, and the control points, gray levels and bounds
// read back. The header goes first because setting the list builds the model at once. The shared
// file info and the screen factor outlive a test, so tests load their own hole and the factor is
// reset before each one.
struct Ring {
    double cx, cy, z, r;
};

// Quadrant points of one section as the view lays them out (the corner of the square between
// two points on the ring).
void expectSection(const CylinderAssistantWidget &view, int section, const Ring &ring, double tolerance = 1e-5)
{
    const double x = ring.cx, y = ring.cy, z = ring.z, r = ring.r;
    // Each quadrant runs from a ring point over the outer corner to the next ring point, and its
    // last point is the first of the next quadrant. For a ring of radius 1 around 0 the first
    // quadrant is (0,-1), (1,-1), (1,0).
    const double expected[4][3][2] = {
        {{x, y - r}, {x + r, y - r}, {x + r, y}},
        {{x + r, y}, {x + r, y + r}, {x, y + r}},
        {{x, y + r}, {x - r, y + r}, {x - r, y}},
        {{x - r, y}, {x - r, y - r}, {x, y - r}},
    };
    for (int q = 0; q < 4; ++q) {
        for (int p = 0; p < 3; ++p) {
            // A quadrant's list holds three points per section, one section after another: section
            // 2, point 1 is at index 7.
            const CylinderPoint &point = view.controlPoints(q).at(3 * section + p);
            const QString where = QStringLiteral("section %1 quadrant %2 point %3").arg(section).arg(q + 1).arg(p);
            QVERIFY2(std::abs(point.x - expected[q][p][0]) < tolerance, qPrintable(where + " x"));
            QVERIFY2(std::abs(point.y - expected[q][p][1]) < tolerance, qPrintable(where + " y"));
            QVERIFY2(std::abs(point.z - z) < tolerance, qPrintable(where + " z"));
        }
    }
}

// Diameter of a circle from four wall distances measured at right angles from a point that need
// not be the centre. The square of one chord plus the square of the difference of the two parts of
// the other is the squared diameter. With x 0.8, x' 0.2 and both y 0.4 the two roots are sqrt(1 +
// 0) and sqrt(0.64 + 0.36), so both give 1. On a true circle they agree; otherwise their mean
// counts.
double holeDiameter(const std::array<double, 4> &w)
{
    const double x = w[1], xp = w[3], y = w[2], yp = w[0];
    return (std::sqrt((x + xp) * (x + xp) + (y - yp) * (y - yp)) + std::sqrt((yp + y) * (yp + y) + (x - xp) * (x - xp)))
           / 2.0;
}

// A copy of a record that the test may change.
AnaDataPtr copyOf(const AnaDataConstPtr &record)
{
    return AnaDataPtr::create(*record);
}

// Copies the list, not the records: the pointers still lead to the loaded data, so a test that
// changes a record goes through copyOf first.
AnaDataConstList currentRecords()
{
    return *CurrentFileInfo::instance()->anaDataList();
}

// The first quadrant stands for all four. A built range of n records gives 3 * (n + 1) points,
// because the mouth adds a section of its own in front of the records.
int pointsPerQuadrant(const CylinderAssistantWidget &view)
{
    return view.controlPoints(0).size();
}

} // namespace

class TstCylinderAssistantWidget : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function and every data row, so the factor that
    // holderLayout sets never reaches the next one.
    void init() { setScreenScaleFactor(1.0); }
    void cleanupTestCase() { setScreenScaleFactor(1.0); }

    void newViewIsEmpty()
    {
        CylinderAssistantWidget view;
        QVERIFY(view.isEmpty());
        QCOMPARE(view.waveCount(), 0);
        QCOMPARE(view.startIndex(), 0);
        QCOMPARE(view.endIndex(), 0);
        QVERIFY(view.isAxisVisible());
        // The empty box is inside out, minimum 1 and maximum -1, so the first coordinate between
        // -1 and 1 can set both ends without a special case.
        QCOMPARE(view.minX(), 1.0);
        QCOMPARE(view.maxX(), -1.0);
        QCOMPARE(view.minY(), 1.0);
        QCOMPARE(view.maxY(), -1.0);
        QCOMPARE(view.minZ(), 1.0);
        QCOMPARE(view.maxZ(), -1.0);
        QCOMPARE(view.diameterMax(0), 0.f);
        QCOMPARE(view.depthMax(), 0.f);
        for (int q = 0; q < 4; ++q)
            QVERIFY(view.controlPoints(q).isEmpty());
        QVERIFY(view.sectionGray().isEmpty());
        QVERIFY(!view.waveAt(0));
        QVERIFY(!view.firstWave());
        QVERIFY(!view.lastWave());
    }

    // Rings of the generator's hole against its known walls: centre offsets from the mouth,
    // radius 0.8 D / 2N, the shallowest record at the top of the box and the deepest at the
    // bottom (the generator's first record is 1 m down, not at 0).
    void ringsFollowTheKnownWalls_data()
    {
        QTest::addColumn<double>("inclinationX");
        QTest::addColumn<double>("inclinationY");
        QTest::addColumn<double>("mouthWall"); // < 0: the generator's own mouth walls
        QTest::newRow("drift in X, generator's mouth") << 0.005 << 0.0 << -1.0;
        QTest::newRow("drift in Y") << 0.0 << 0.02 << -1.0;
        // Four walls of 0.9 give a mouth of 1.8, wider than any ring of this hole, so the
        // normaliser has to come from the mouth and not from the records.
        QTest::newRow("mouth wider than the hole sets N") << 0.005 << 0.0 << 0.9;
    }
    void ringsFollowTheKnownWalls()
    {
        QFETCH(double, inclinationX);
        QFETCH(double, inclinationY);
        QFETCH(double, mouthWall);
        synth::HolePlan plan;
        plan.points = 41;
        plan.inclinationX = inclinationX;
        plan.inclinationY = inclinationY;
        const synth::HoleTruth truth = modelfixture::load(plan);
        // This is the loaded header itself, not a copy, so the mouth walls written below go into
        // the shared file info; the next row loads its hole afresh.
        FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
        if (mouthWall > 0)
            for (float &w : header->fyk.fWallDistance)
                w = float(mouthWall);
        // The two wall arrays differ in order: the header holds X, X', Y, Y', while the
        // generator's truth holds Y', X, Y, X'.
        const float x0 = header->fyk.fWallDistance[0], xp0 = header->fyk.fWallDistance[1];
        const float y0 = header->fyk.fWallDistance[2], yp0 = header->fyk.fWallDistance[3];
        const double mouth = (std::sqrt(double(x0 + xp0) * (x0 + xp0) + double(y0 - yp0) * (y0 - yp0))
                              + std::sqrt(double(x0 - xp0) * (x0 - xp0) + double(y0 + yp0) * (y0 + yp0)))
                             / 2.0;
        double largest = 0;
        for (const synth::PointTruth &p : truth.points)
            largest = std::max(largest, holeDiameter(p.wall));
        // N is the largest diameter of the records and the mouth together, so no ring's radius 0.8
        // D / 2N goes beyond 0.4.
        const double n = std::max(largest, mouth);
        if (mouthWall > 0)
            QVERIFY(mouth > largest);

        CylinderAssistantWidget view;
        view.setFileHeader(header);
        view.setWaveList(currentRecords());
        QCOMPARE(view.startIndex(), 0);
        // The end of the range is exclusive: 41 records give 0 to 41, and with the mouth 42
        // sections or 126 points per quadrant.
        QCOMPARE(view.endIndex(), plan.points);
        QCOMPARE(pointsPerQuadrant(view), 3 * (plan.points + 1));
        QVERIFY(std::abs(view.diameterMax(0) - n) < 1e-5);
        QVERIFY(std::abs(view.normaliser() - n) < 1e-5);
        QCOMPARE(view.depthMin(), 1.0f);
        QCOMPARE(view.depthMax(), 3.0f);

        // Section 0 is the mouth: centred on the axis, at the same height as the first record,
        // with radius 0.8 * mouth / 2N.
        expectSection(view, 0, {0.0, 0.0, 1.0, mouth / n * 0.4});
        double maxX = mouth / n * 0.4;
        for (int k = 0; k < plan.points; ++k) {
            const std::array<double, 4> &w = truth.points.at(k).wall;
            // Each centre is half the difference between the record's wall offsets and the
            // mouth's, so a record with the mouth's walls sits on the axis. X and Y are subtracted
            // in opposite order. With 41 points z is 1 for k = 0, 0 for k = 20 and -1 for k = 40.
            const Ring ring{((x0 - xp0) * 0.5 - (w[1] - w[3]) * 0.5) / n, ((w[2] - w[0]) * 0.5 - (y0 - yp0) * 0.5) / n,
                            1.0 - 2.0 * k / (plan.points - 1), 0.8 * holeDiameter(w) / (2 * n)};
            expectSection(view, k + 1, ring);
            // A failing check inside expectSection returns only from that helper, so the loop has
            // to ask whether it failed and stop here.
            if (QTest::currentTestFailed())
                return;
            // The corner points reach out to centre plus radius, so this is the largest x of the
            // section; the start value above is the mouth's.
            maxX = std::max(maxX, ring.cx + ring.r);
        }
        QCOMPARE(view.maxZ(), 1.0);
        QCOMPARE(view.minZ(), -1.0);
        QVERIFY(std::abs(view.maxX() - maxX) < 1e-5);
    }

    // Every slot of the generator's records peaks at the burst amplitude: equal levels, which
    // keep their value (smallest and largest become 0 and 255 instead of dividing by zero).
    void equalLevelsKeepTheirValue()
    {
        synth::HolePlan plan;
        plan.points = 6;
        modelfixture::load(plan);
        CylinderAssistantWidget view;
        view.setFileHeader(CurrentFileInfo::instance()->fileHeader());
        view.setWaveList(currentRecords());
        // The 30 has to agree with the gray threshold in the generated header, from which the view
        // works out its own levels.
        const int level = amplitudeToGray(plan.burstAmplitude, 30);
        // A level strictly between the two ends shows that the value was kept, since a stretch to
        // 0 or 255 would then be noticed.
        QVERIFY(level > 0 && level < 255);
        // One entry per record: the mouth has points but no gray levels.
        QCOMPARE(view.sectionGray().size(), plan.points);
        for (const std::array<int, 4> &levels : view.sectionGray())
            QCOMPARE(levels, (std::array<int, 4>{level, level, level, level}));
    }

    // Slot 3 of one record holds the case; slot 1 has no first wave (level 0) and slot 2 a
    // quiet channel (level 255), so the normalisation leaves the levels as they are.
    void peakSearchOfOneSlot_data()
    {
        QTest::addColumn<int>("sampleLen");      // the header's samples per channel
        QTest::addColumn<QVector<int>>("samples"); // written from position `at`
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("firstWave");
        QTest::addColumn<int>("peak");           // INT_MIN: level 0, nothing read
        // The search starts at the first wave and climbs while the samples do not fall: 100, 500,
        // 1000, 1500 are taken, 1200 ends the run, and the peak is 1500.
        QTest::newRow("rise then fall") << 400 << QVector<int>{100, 500, 1000, 1500, 1200} << 10 << 10 << 1500;
        // The second 800 equals the first and does not end the run, otherwise the peak would be
        // 800 instead of 2000.
        QTest::newRow("plateau continues the run") << 400 << QVector<int>{100, 800, 800, 2000, 100} << 10 << 10 << 2000;
        QTest::newRow("falling at once") << 400 << QVector<int>{1500, 1200} << 10 << 10 << 1500;
        // The samples land on 397 to 400, but a channel of 400 ends at 399, so the 2450 at 400
        // must not be read and 2000 remains.
        QTest::newRow("run to the channel end") << 400 << QVector<int>{100, 200, 2000, 2450} << 397 << 397 << 2000;
        QTest::newRow("no first wave") << 400 << QVector<int>{2450} << 0 << FIRST_WAVE_NONE << INT_MIN;
        // Position 399 is the last valid one, so a run of a single sample still gives its value.
        QTest::newRow("first wave at the channel end") << 400 << QVector<int>{2450} << 399 << 399 << 2450;
        // The 2450 lies exactly at position 400, the first one outside, so a bound that is off by
        // one would pick it up.
        QTest::newRow("first wave past the channel") << 400 << QVector<int>{0, 2450} << 399 << 400 << INT_MIN;
        QTest::newRow("first wave past the record") << 400 << QVector<int>{} << 0 << MAX_SAMPLE_LEN << INT_MIN;
        QTest::newRow("first wave at INT_MAX") << 400 << QVector<int>{} << 0 << INT_MAX << INT_MIN;
        QTest::newRow("negative first wave") << 400 << QVector<int>{2450} << 0 << -5 << INT_MIN;
        // The header's 30000 must not lead the search: it is held to the samples a record can
        // hold, and the rise still ends at 1800.
        QTest::newRow("damaged header: more samples than a record holds")
            << 30000 << QVector<int>{100, 1800} << 4094 << 4094 << 1800;
        QTest::newRow("damaged header: no samples") << 0 << QVector<int>{2450} << 0 << 0 << INT_MIN;
    }
    void peakSearchOfOneSlot()
    {
        QFETCH(int, sampleLen);
        QFETCH(QVector<int>, samples);
        QFETCH(int, at);
        QFETCH(int, firstWave);
        QFETCH(int, peak);
        synth::HolePlan plan;
        plan.points = 2;
        modelfixture::load(plan);
        // A header of its own, so that the altered sample length and threshold stay out of the
        // loaded file's header.
        FileHeaderPtr header = makeFileHeaderInfo();
        *header = *CurrentFileInfo::instance()->fileHeader();
        header->fyk.nSampleLen = int16_t(sampleLen);
        header->fyk.nGrayThreshold = 10;

        AnaDataPtr record = copyOf(currentRecords().at(0));
        std::memset(record->nData, 0, sizeof(record->nData));
        // Slots without a first wave give 0, and the silent slot 2, read from position 0, gives
        // 255. The stretch is then (g - 0) * 255 / 255, which leaves the level of slot 3 as it was
        // computed.
        record->nFirstWavePos[0] = FIRST_WAVE_NONE;
        record->nFirstWavePos[1] = FIRST_WAVE_NONE;
        record->nFirstWavePos[2] = 0;
        record->nFirstWavePos[3] = firstWave;
        for (int i = 0; i < samples.size(); ++i)
            record->nData[3][at + i] = int16_t(samples.at(i));

        CylinderAssistantWidget view;
        view.setFileHeader(header);
        view.setWaveList({record});
        QCOMPARE(view.sectionGray().size(), 1);
        const std::array<int, 4> levels = view.sectionGray().at(0);
        if (sampleLen <= 0) {
            // Every slot reads nothing: all levels 0, kept by the equal-levels rule.
            QCOMPARE(levels, (std::array<int, 4>{0, 0, 0, 0}));
            return;
        }
        // From here on only the header without samples has been dealt with, so slot 2 has been
        // read and the full range from 0 to 255 is present.
        QCOMPARE(levels[1], 0);
        QCOMPARE(levels[2], 255);
        QCOMPARE(levels[3], peak == INT_MIN ? 0 : amplitudeToGray(peak, 10));
    }

    // Levels spread over the range found: (g - smallest) * 255 / (largest - smallest).
    void levelsAreStretchedToFullRange()
    {
        synth::HolePlan plan;
        plan.points = 2;
        modelfixture::load(plan);
        FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
        header->fyk.nGrayThreshold = 0;
        // Threshold 0: level = trunc((2450 - peak) * 255 / 2450).
        const int peaks[2][4] = {{2450 - 980, 2450 - 1470, 2450 - 1960, 2450 - 1225},
                                 {2450 - 1715, 2450 - 980, 2450 - 1470, 2450 - 2450}};
        AnaDataConstList list;
        for (int k = 0; k < 2; ++k) {
            AnaDataPtr record = copyOf(currentRecords().at(k));
            std::memset(record->nData, 0, sizeof(record->nData));
            for (int d = 0; d < 4; ++d) {
                // One sample at the first wave in a silent channel: the next sample is 0, so the
                // run ends and the peak is exactly the value stored. The peak of 0 simply runs on
                // over zeros.
                record->nFirstWavePos[d] = 5;
                record->nData[d][5] = int16_t(peaks[k][d]);
            }
            list << record;
        }
        // Raw levels 102, 153, 204, 127 / 178, 102, 153, 255: smallest 102, largest 255.
        CylinderAssistantWidget view;
        view.setFileHeader(header);
        view.setWaveList(list);
        // Integer division cuts off: 153 becomes 85, 204 becomes 170, 127 becomes 41 (from 41.67)
        // and 178 becomes 126 (from 126.67). The range is taken over both records: the first one's
        // largest level ends at 170, not 255.
        const auto stretch = [](int g) { return (g - 102) * 255 / (255 - 102); };
        QCOMPARE(view.sectionGray().at(0), (std::array<int, 4>{0, stretch(153), stretch(204), stretch(127)}));
        QCOMPARE(view.sectionGray().at(1), (std::array<int, 4>{stretch(178), 0, stretch(153), 255}));
    }

    // A second, narrower model (one depth instead of the whole hole) does not shrink the bounds:
    // they span both models. A view that built only the narrow one has its narrow bounds;
    // clearData starts over.
    void boundsOnlyGrow()
    {
        synth::HolePlan plan;
        plan.points = 20;
        modelfixture::load(plan);
        const auto boundsOf = [](const CylinderAssistantWidget &v) {
            // Minimum and maximum alternate, so even places hold minima and odd places maxima; the
            // loop below relies on this.
            return std::array<double, 6>{v.minX(), v.maxX(), v.minY(), v.maxY(), v.minZ(), v.maxZ()};
        };
        CylinderAssistantWidget view;
        view.setFileHeader(CurrentFileInfo::instance()->fileHeader());
        view.setWaveList(currentRecords());
        const std::array<double, 6> wide = boundsOf(view);
        QCOMPARE(wide[4], -1.0);
        QCOMPARE(wide[5], 1.0);

        CylinderAssistantWidget narrow;
        narrow.setFileHeader(CurrentFileInfo::instance()->fileHeader());
        narrow.setWaveList(currentRecords().mid(0, 1));
        const std::array<double, 6> small = boundsOf(narrow);
        // The mouth and the single record both lie at the top, z = 1, so both ends of the z range
        // are 1.
        QCOMPARE(small[4], 1.0);
        QCOMPARE(small[5], 1.0);

        // The end is exclusive, so this builds one record plus the mouth: two sections, six
        // points.
        view.setWaveRange(0, 1);
        QCOMPARE(pointsPerQuadrant(view), 6);
        const std::array<double, 6> kept = boundsOf(view);
        for (int i = 0; i < 6; i += 2) {
            QCOMPARE(kept[i], std::min(wide[i], small[i]));
            QCOMPARE(kept[i + 1], std::max(wide[i + 1], small[i + 1]));
        }
        // The narrow model alone has its lowest z at 1; the -1 can only be left from the first
        // build.
        QCOMPARE(kept[4], -1.0);

        view.clearData();
        QCOMPARE(boundsOf(view), (std::array<double, 6>{1.0, -1.0, 1.0, -1.0, 1.0, -1.0}));
    }

    void listOperations()
    {
        synth::HolePlan plan;
        plan.points = 5;
        modelfixture::load(plan);
        const AnaDataConstList records = currentRecords();
        CylinderAssistantWidget view;
        view.setFileHeader(CurrentFileInfo::instance()->fileHeader());
        view.setWaveList(records.mid(0, 3));
        // Three records and the mouth make four sections of three points.
        QCOMPARE(pointsPerQuadrant(view), 12);

        // Appending widens the range but builds nothing until refreshModel.
        view.appendWave(records.at(3));
        QCOMPARE(view.waveCount(), 4);
        QCOMPARE(view.endIndex(), 4);
        QCOMPARE(pointsPerQuadrant(view), 12);
        view.refreshModel();
        QCOMPARE(pointsPerQuadrant(view), 15);
        // Shared pointers compare by address, so the view hands back the very record it was given,
        // not a copy.
        QCOMPARE(view.waveAt(3), records.at(3));
        QVERIFY(!view.waveAt(4));
        // Positions outside the list, on either side, give a null pointer.
        QVERIFY(!view.waveAt(-1));
        QCOMPARE(view.firstWave(), records.at(0));
        QCOMPARE(view.lastWave(), records.at(3));
        QCOMPARE(view.waveList().size(), 4);

        // Handing the view its own list again keeps it and rebuilds over all of it.
        view.setWaveRange(1, 2);
        // Start 1 and exclusive end 2 leave one record, and the mouth still comes in front of it.
        QCOMPARE(pointsPerQuadrant(view), 6);
        view.setWaveList(view.waveList());
        QCOMPARE(view.waveCount(), 4);
        QCOMPARE(view.endIndex(), 4);
        QCOMPARE(pointsPerQuadrant(view), 15);

        // Empty records are refused.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("empty record")));
        view.appendWave(AnaDataConstPtr());
        QCOMPARE(view.waveCount(), 4);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("empty record")));
        // One empty entry refuses the whole list: the count stays at the four old records and does
        // not become one.
        view.setWaveList({records.at(0), AnaDataConstPtr()});
        QCOMPARE(view.waveCount(), 4);

        // resetParameters keeps list and model; clearData empties the list, the model stays
        // until the next build.
        view.setAxisVisible(false);
        QVERIFY(!view.isAxisVisible());
        view.resetParameters();
        QVERIFY(view.isAxisVisible());
        QCOMPARE(view.waveCount(), 4);
        // The range and the depths go back to their start values although the records are still
        // there, so the range has to be set again before a useful rebuild.
        QCOMPARE(view.endIndex(), 0);
        QCOMPARE(view.depthMax(), 0.f);
        QCOMPARE(pointsPerQuadrant(view), 15);
        view.clearData();
        QVERIFY(view.isEmpty());
        QCOMPARE(pointsPerQuadrant(view), 15);
        view.refreshModel();
        // An empty list builds nothing at all, not even the mouth's section.
        QCOMPARE(pointsPerQuadrant(view), 0);
    }

    // Inputs that leave nothing sensible to model end in a small or empty model, every
    // coordinate a number.
    void oddInputsBuildWithoutFault_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("sections"); // per quadrant list / 3
        QTest::addColumn<int>("grays");
        QTest::newRow("no records") << "empty" << 0 << 0;
        // A range end of 0 or below builds nothing. That differs from the start-equals-end row,
        // which keeps the mouth: one section, no gray levels.
        QTest::newRow("range end 0") << "end0" << 0 << 0;
        QTest::newRow("negative range end") << "endneg" << 0 << 0;
        QTest::newRow("range without records") << "startend" << 1 << 0;
        // The range is cut to the ten records of the list, giving eleven sections with the mouth.
        QTest::newRow("range past the list") << "past" << 11 << 10;
        QTest::newRow("one record") << "one" << 2 << 1;
        QTest::newRow("all records at one depth") << "onedepth" << 11 << 10;
        QTest::newRow("normaliser 0: no walls, no mouth") << "nwalls" << 11 << 10;
        QTest::newRow("mouth walls not numbers") << "nanmouth" << 11 << 10;
        QTest::newRow("trench: negative radii") << "trench" << 11 << 10;
        QTest::newRow("no header") << "noheader" << 0 << 0;
    }
    void oddInputsBuildWithoutFault()
    {
        QFETCH(QString, kind);
        QFETCH(int, sections);
        QFETCH(int, grays);
        synth::HolePlan plan;
        plan.points = 10;
        modelfixture::load(plan);
        // The kinds below change this header, so it is a copy. The view is given it before those
        // changes, and they still count because the model is built only when the list is set.
        FileHeaderPtr header = makeFileHeaderInfo();
        *header = *CurrentFileInfo::instance()->fileHeader();
        AnaDataConstList list = currentRecords();

        CylinderAssistantWidget view;
        if (kind != QLatin1String("noheader"))
            view.setFileHeader(header);
        if (kind == QLatin1String("empty")) {
            list.clear();
        } else if (kind == QLatin1String("one")) {
            list = list.mid(0, 1);
        } else if (kind == QLatin1String("onedepth")) {
            // The loaded records are shared and constant, so new ones are made; with one depth for
            // all, the depth range is zero and cannot be divided by.
            AnaDataConstList same;
            for (const AnaDataConstPtr &r : list) {
                AnaDataPtr c = copyOf(r);
                c->nDepthIndex = 7;
                same << c;
            }
            list = same;
        } else if (kind == QLatin1String("nwalls")) {
            // Without a sound speed the records' wall distances come out as 0, and with the mouth
            // walls zeroed too no diameter is left to normalise by.
            header->fyk.fSoundSpeed = 0.f;
            for (float &w : header->fyk.fWallDistance)
                w = 0.f;
        } else if (kind == QLatin1String("nanmouth")) {
            header->fyk.fWallDistance[0] = std::nanf("");
        } else if (kind == QLatin1String("trench")) {
            header->fyk.nHoleShape = 1;
        } else if (kind == QLatin1String("noheader")) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no header")));
        }
        // Every kind first builds over the whole list; the range kinds then build a second time
        // over their own range.
        view.setWaveList(list);
        if (kind == QLatin1String("end0")) {
            view.setWaveRange(0, 0);
        } else if (kind == QLatin1String("endneg")) {
            view.setWaveRange(3, -2);
        } else if (kind == QLatin1String("startend")) {
            view.setWaveRange(4, 4);
        } else if (kind == QLatin1String("past")) {
            // Qt Test has to know the expected warning before the call that logs it, and fails the
            // test if it never comes.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("outside")));
            view.setWaveRange(-3, 1000);
        }
        QCOMPARE(pointsPerQuadrant(view), 3 * sections);
        QCOMPARE(view.sectionGray().size(), grays);
        for (int q = 0; q < 4; ++q) {
            for (const CylinderPoint &p : view.controlPoints(q)) {
                if (kind == QLatin1String("nanmouth"))
                    break; // the mouth offsets are not numbers; nothing else is checked there
                QVERIFY(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
                // The small allowance covers float rounding at the two ends of the box.
                QVERIFY(p.z >= -1.f - 1e-6f && p.z <= 1.f + 1e-6f);
            }
        }
        // These hold for the mouth that is not a number as well: such coordinates may stand in the
        // points but must not get into the bounds or the normaliser.
        QVERIFY(std::isfinite(view.minX()) && std::isfinite(view.maxX()));
        QVERIFY(std::isfinite(view.minZ()) && std::isfinite(view.maxZ()));
        QVERIFY(std::isfinite(view.normaliser()) && view.normaliser() > 0.f);

        if (kind == QLatin1String("onedepth") || kind == QLatin1String("one")) {
            // Index 3 * s is the first point of section s; without any depth range all sections
            // lie at the top.
            for (int s = 0; s < sections; ++s)
                QCOMPARE(view.controlPoints(0).at(3 * s).z, 1.f);
        } else if (kind == QLatin1String("nwalls")) {
            QCOMPARE(view.diameterMax(0), 0.f);
            // A largest diameter of 0 is replaced by 1 as the divisor, so the coordinates become 0
            // instead of not-a-number.
            QCOMPARE(view.normaliser(), 1.f);
            for (const CylinderPoint &p : view.controlPoints(0))
                QCOMPARE(p.x, 0.f);
        } else if (kind == QLatin1String("trench")) {
            // The ring radius comes from the round-hole diameter, which a trench does not have.
            const CylinderPoint &a = view.controlPoints(0).at(3);
            // Indexes 3 and 4 are the first two points of section 1, at x and x + r, so a smaller
            // second x means a negative radius.
            const CylinderPoint &b = view.controlPoints(0).at(4);
            QVERIFY(b.x < a.x);
        } else if (kind == QLatin1String("startend")) {
            // No record set a depth, so the maximum is left negative; the depth scale gives no
            // ticks for such a value.
            QVERIFY(view.depthMax() < 0.f);
        }
    }

    // Depth 12.5 m: labels "5" and "10", minor ticks every 1000 mm; N 1.2 m: labels -1, 0, 1
    // and minor ticks at +-500 mm; deep holes and wide diameters thin the ticks out; values of a
    // damaged header give none.
    void scaleTicks_data()
    {
        QTest::addColumn<bool>("depth");
        QTest::addColumn<double>("metres");
        QTest::addColumn<QString>("ticks"); // value, "M" label for majors
        // Ticks are in millimetres and labels in metres. 12.5 m is 12500 mm: every 1000 up to
        // 12000, a label at each 5000, and no tick at 0.
        QTest::newRow("depth 12.5 m") << true << 12.5
                                      << "1000 2000 3000 4000 5000M5 6000 7000 8000 9000 10000M10 11000 12000";
        QTest::newRow("depth 0.9 m") << true << 0.9 << "";
        // Factor 4 widens both steps, minor from 1000 to 4000 and labelled from 5000 to 20000, so
        // 100 m needs 25 ticks instead of 100.
        QTest::newRow("depth 100 m, k 4")
            << true << 100.0
            << "4000 8000 12000 16000 20000M20 24000 28000 32000 36000 40000M40 44000 48000 52000 56000 60000M60 "
               "64000 68000 72000 76000 80000M80 84000 88000 92000 96000 100000M100";
        QTest::newRow("depth negative") << true << -2147483648.0 << "";
        QTest::newRow("depth not a number") << true << double(NAN) << "";
        QTest::newRow("depth infinite") << true << double(INFINITY) << "";
        QTest::newRow("depth 1e12 m") << true << 1e12 << "";
        // The offset scale runs to both sides of 0: within -1200 to 1200 the multiples of 500 end
        // at -1000 and 1000, and whole metres are labelled.
        QTest::newRow("N 1.2 m") << false << 1.2 << "-1000M-1 -500 0M0 500 1000M1";
        // Factor 2 gives minor steps of 1000 and labels every 2000. The scan starts at -1999, so
        // -2000 gets no tick while 2000 does.
        QTest::newRow("N 2.0 m, k2 2, from -1999") << false << 2.0 << "-1000 0M0 1000 2000M2";
        QTest::newRow("N 0.4 m") << false << 0.4 << "0M0";
        QTest::newRow("N 0") << false << 0.0 << "";
        QTest::newRow("N not a number") << false << double(NAN) << "";
        QTest::newRow("N 1e12 m") << false << 1e12 << "";
    }
    void scaleTicks()
    {
        QFETCH(bool, depth);
        QFETCH(double, metres);
        QFETCH(QString, ticks);
        const QVector<CylinderTick> got = depth ? cylinderDepthTicks(metres) : cylinderOffsetTicks(metres);
        QStringList text;
        for (const CylinderTick &t : got) {
            // A label marks a major tick and only a major tick, which lets the text form below
            // tell the two kinds apart.
            QCOMPARE(t.major, !t.label.isEmpty());
            text << QString::number(t.value) + (t.major ? QStringLiteral("M") + t.label : QString());
        }
        QCOMPARE(text.join(QLatin1Char(' ')), ticks);
    }

    // The holder: the view beside a disabled vertical scroll bar, layouts without margins, the
    // bar's sizes through the screen factor, the view's operations forwarded.
    void holderLayout_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("maximum");
        QTest::newRow("factor 1") << 1.0 << 20 << 99;
        // The bar's maximum is rounded, not cut off: 99 * 1.5 = 148.5 becomes 149.
        QTest::newRow("factor 1.5") << 1.5 << 30 << 149;
    }
    void holderLayout()
    {
        QFETCH(double, factor);
        QFETCH(int, width);
        QFETCH(int, maximum);
        // Set before the holder is built, because the sizes checked below are read straight after
        // construction.
        setScreenScaleFactor(factor);
        ShowCylinderWidget holder;
        auto *outer = qobject_cast<QVBoxLayout *>(holder.layout());
        QVERIFY(outer);
        QCOMPARE(outer->spacing(), 0);
        QCOMPARE(outer->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(outer->count(), 1);
        QWidget *inner = outer->itemAt(0)->widget();
        QVERIFY(inner);
        auto *row = qobject_cast<QHBoxLayout *>(inner->layout());
        QVERIFY(row);
        QCOMPARE(row->spacing(), 0);
        QCOMPARE(row->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(row->count(), 2);
        QVERIFY(qobject_cast<CylinderAssistantWidget *>(row->itemAt(0)->widget()));
        auto *bar = qobject_cast<QScrollBar *>(row->itemAt(1)->widget());
        QVERIFY(bar);
        QCOMPARE(bar->objectName(), QStringLiteral("verticalScrollBar"));
        // Equal minimum and maximum widths fix the bar's width, while its height stays free to
        // follow the window.
        QCOMPARE(bar->minimumSize(), QSize(width, 0));
        QCOMPARE(bar->maximumSize(), QSize(width, QWIDGETSIZE_MAX));
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), maximum);
        QCOMPARE(bar->singleStep(), 1);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(bar->orientation(), Qt::Vertical);
        QVERIFY(!bar->isEnabled());
        // The signal is looked up by its normalised signature; indexOfSignal gives -1 if the name
        // or the argument type differs.
        QVERIFY(holder.metaObject()->indexOfSignal("startDepthChanged(float)") >= 0);
    }

    void holderForwards()
    {
        synth::HolePlan plan;
        plan.points = 4;
        modelfixture::load(plan);
        const AnaDataConstList records = currentRecords();
        ShowCylinderWidget holder;
        // The inner view is read directly, so that what the holder forwards is checked on the view
        // itself and not only through the holder.
        auto *view = holder.findChild<CylinderAssistantWidget *>();
        QVERIFY(view);
        QVERIFY(holder.isEmpty());
        holder.setFileHeader(CurrentFileInfo::instance()->fileHeader());
        holder.setWaveList(records.mid(0, 3));
        QCOMPARE(holder.waveCount(), 3);
        QCOMPARE(holder.waveAt(2), records.at(2));
        QCOMPARE(pointsPerQuadrant(*view), 12);
        holder.appendWave(records.at(3));
        // As on the view itself, appending builds nothing: 12 points stay until refreshModel makes
        // them 15.
        QCOMPARE(pointsPerQuadrant(*view), 12);
        holder.refreshModel();
        QCOMPARE(pointsPerQuadrant(*view), 15);
        holder.resetUpVector(true);
        // The depth axis becomes the camera's up direction; the vectors are compared by distance
        // because their parts are floating point.
        QVERIFY((view->camera()->upVector() - qglviewer::Vec(0, 0, 1)).norm() < 1e-6);
        holder.clearData();
        QVERIFY(holder.isEmpty());
        QCOMPARE(holder.waveCount(), 0);
    }

    // Without a display the view has no OpenGL context: no snapshot and no dialog, a log line.
    void snapshotRefusedWithoutContext()
    {
        ShowCylinderWidget holder;
        const QString path = QDir::temp().filePath(QStringLiteral("cylinder-offscreen.png"));
        // A picture left over from an earlier run would make the check for a missing file fail for
        // the wrong reason.
        QFile::remove(path);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no OpenGL context")));
        QVERIFY(!holder.saveImage(path));
        QVERIFY(!QFile::exists(path));
        // An empty file name is refused with a message of its own, before the lack of a context is
        // reported.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no file name")));
        QVERIFY(!holder.saveImage(QString()));
    }
};

QTEST_MAIN(TstCylinderAssistantWidget)
#include "tst_cylinderassistantwidget.moc"
