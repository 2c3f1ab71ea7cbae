// Every view of the hole/trench page and of the sediment page paints documents whose files carry
// hostile values: floats that are not a number, infinite, the largest or the smallest, and the
// extremes of every integer, in header fields and in depth points. Each file goes through the
// opening road; what it opens is painted by every view, on screen and in its printed form, and
// the 3D model is built from it. Nothing may crash, and under the sanitizers no value may leave
// the range of the integer it becomes. A GL context is not needed: the 3D view is covered by its
// geometry, which must stay finite.

#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "core/FykGlobals.h"
#include "platform/ui/FontSetup.h"
#include "tools/synth/Synth.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/CkGrayDataWidget.h"
#include "views/CkHDVWidget.h"
#include "views/CkOffsetCurveWidget.h"
#include "views/CkWaveWidget.h"
#include "views/CzWaveWidget.h"
#include "views/HoleModel3D.h"
#include "views/PixelCoordinate.h"
#include "views/SectionLayout.h"
#include "views/ShowCkWaveDataWidget.h"
#include "views/ShowCkWaveWidget.h"
#include "views/ShowCzWaveDataWidget.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The float values that break arithmetic: no number, the infinities, the extremes and the
// smallest positive value (a divisor that makes anything enormous), and 0.
const std::vector<std::pair<const char *, float>> kFloats = {
    {"NaN", kNaN}, {"+inf", kInf}, {"-inf", -kInf}, {"FLT_MAX", FLT_MAX}, {"-FLT_MAX", -FLT_MAX},
    {"denormal", std::numeric_limits<float>::denorm_min()}, {"0", 0.0f}};
// For values that are only shown, or that the file layer bounds itself: no number and the two
// far ends.
const std::vector<std::pair<const char *, float>> kShownFloats = {{"NaN", kNaN}, {"-inf", -kInf}, {"FLT_MAX", FLT_MAX}};

// ---- hole/trench files

// A file as the opening road reads it, patched in place: the header and the records of an
// analysis file, or the header and the raw groups' depths of a raw recording.
struct HoleFile {
    _fyk_file_header &header;
    std::vector<_ana_data_info *> records;  // analysis 2.0 (packed: any address will do)
    std::vector<char *> groupDepths;        // raw: where each group's float depth lies
    void setGroupDepth(int i, float depth) { std::memcpy(groupDepths[size_t(i)], &depth, sizeof depth); }
};
using HolePatch = std::function<void(HoleFile &)>;

struct HoleCase {
    QString name;
    synth::FileVersion version;
    bool mixed;        // a dry part over mud
    HolePatch patch;
};

synth::HolePlan smallHole(bool mixed)
{
    synth::HolePlan plan = synth::smallPlan(12, 64);
    plan.storeTrueFirstWave = true;
    if (mixed)
        plan.dryCount = 4;
    return plan;
}

// The generator's file with the patch applied to its bytes.
QByteArray holeBytes(const HoleCase &c)
{
    const synth::HolePlan plan = smallHole(c.mixed);
    QByteArray bytes = synth::fykBytes(plan, c.version);
    char *data = bytes.data();
    const int groupSize = groupSizeFor(plan.samples);
    HoleFile file{*reinterpret_cast<_fyk_file_header *>(data), {}, {}};
    // Each point a band of 8 pixel rows in the section view, as a short recording is looked at.
    file.header.nZoomScale = 8;
    const qint64 recordsAt = FILE_HEAD_SIZE + qint64(plan.points) * groupSize;
    for (int i = 0; i < plan.points; ++i) {
        if (c.version == synth::FileVersion::Ana20)
            file.records.push_back(reinterpret_cast<_ana_data_info *>(data + recordsAt + qint64(i) * ANA_DATA_SIZE));
        else
            file.groupDepths.push_back(data + FILE_HEAD_SIZE + qint64(i) * groupSize);
    }
    c.patch(file);
    return bytes;
}

template <class T>
HolePatch headerField(T _fyk_file_header::*field, T value)
{
    return [field, value](HoleFile &f) { f.header.*field = value; };
}

template <class T, size_t N>
HolePatch headerArray(T (_fyk_file_header::*field)[N], T value)
{
    return [field, value](HoleFile &f) {
        for (T &v : f.header.*field)
            v = value;
    };
}

template <class Each>
HolePatch everyRecord(Each each)
{
    return [each](HoleFile &f) {
        for (size_t i = 0; i < f.records.size(); ++i)
            each(*f.records[i], int(i));
    };
}

std::vector<HoleCase> holeCases()
{
    using V = synth::FileVersion;
    using H = _fyk_file_header;
    std::vector<HoleCase> cases;
    auto add = [&](const QString &name, HolePatch patch, V version = V::Ana20, bool mixed = false) {
        cases.push_back({name, version, mixed, std::move(patch)});
    };

    // Header floats the distances, depths and sizes are computed from, in a hole of mud and in
    // one with a dry part; the raw recording's preset first waves and group depths.
    const std::vector<std::pair<const char *, float H::*>> floats = {
        {"fEncoderSpacing", &H::fEncoderSpacing}, {"fProbeDiameter", &H::fProbeDiameter},
        {"fDesignDiameter", &H::fDesignDiameter}, {"fSoundSpeed", &H::fSoundSpeed}};
    for (const auto &v : kFloats) {
        for (const auto &f : floats)
            add(QStringLiteral("%1 %2").arg(f.first, v.first), headerField(f.second, v.second));
        add(QStringLiteral("fWallDistance %1").arg(v.first), headerArray(&H::fWallDistance, v.second));
        add(QStringLiteral("mixed fSoundSpeed %1").arg(v.first), headerField(&H::fSoundSpeed, v.second), V::Ana20, true);
        add(QStringLiteral("mixed fDrySoundSpeed %1").arg(v.first), headerField(&H::fDrySoundSpeed, v.second), V::Ana20, true);
    }
    // A start some million kilometres behind the probe and a range that still ends in front of
    // it (an enormous speed against an enormous negative probe diameter): the range is short,
    // its start no int holds.
    add("range ending near the probe, starting far behind it", [](HoleFile &f) {
        f.header.nSampleLen = 64;
        f.header.nSampleRate = 200;
        f.header.nDelay = 192;
        f.header.nMudZeroOffset = 32;
        f.header.fSoundSpeed = 13999999549440.0f;
        f.header.fProbeDiameter = -6719999574016.0f;
    });
    // A range of a few femtometres: the millimetre shifts of the signal panel become enormous
    // numbers of pixels.
    add("range of femtometres", [](HoleFile &f) {
        f.header.nDelay = 32;
        f.header.nMudZeroOffset = 32;
        f.header.fProbeDiameter = 0.0f;
        f.header.fSoundSpeed = 1.0e-10f;
    });
    // A raw recording's preset first waves and group depths become positions and depth indexes.
    for (const auto &v : kShownFloats) {
        add(QStringLiteral("raw fWallDistance %1").arg(v.first), headerArray(&H::fWallDistance, v.second), V::Raw16);
        add(QStringLiteral("raw group depth %1").arg(v.first), [v](HoleFile &f) { f.setGroupDepth(0, v.second); }, V::Raw16);
    }
    // Header floats that are shown as they are (results, tolerances, table settings), all at once.
    for (const auto &v : kShownFloats)
        add(QStringLiteral("shown floats %1").arg(v.first), [v](HoleFile &f) {
            for (float H::*field : {&H::fDesignDepth, &H::fDiameterTolerance, &H::fVerticalityTolerance,
                                     &H::fTableInterval, &H::fVolume, &H::fKBottom, &H::fKMax, &H::dAvgDiameter,
                                     &H::dAvgDiameterMax, &H::dAvgDiameterMin, &H::dAvgDiameterYy,
                                     &H::dAvgDiameterMaxYy, &H::dAvgDiameterMinYy, &H::fCZDepth, &H::dXDepth,
                                     &H::dYDepth, &H::fBuildDepthAna, &H::dDepth})
                f.header.*field = v.second;
        });

    // Header integers: those the distances and sizes are computed from take 0 as well.
    const std::vector<std::pair<const char *, int16_t>> extremes = {{"-32768", INT16_MIN}, {"32767", INT16_MAX}};
    const std::vector<std::pair<const char *, int16_t H::*>> sampling = {
        {"nSampleLen", &H::nSampleLen}, {"nSampleRate", &H::nSampleRate}, {"nDelay", &H::nDelay},
        {"nMudZeroOffset", &H::nMudZeroOffset}, {"nHoleShape", &H::nHoleShape}};
    const std::vector<std::pair<const char *, int16_t H::*>> dry = {
        {"nDrySampleRate", &H::nDrySampleRate}, {"nDryDelay", &H::nDryDelay}, {"nDryZeroOffset", &H::nDryZeroOffset}};
    for (auto v : extremes) {
        for (const auto &f : sampling)
            add(QStringLiteral("%1 %2").arg(f.first, v.first), headerField(f.second, v.second));
        for (const auto &f : dry)
            add(QStringLiteral("mixed %1 %2").arg(f.first, v.first), headerField(f.second, v.second), V::Ana20, true);
        // Settings and sizes that are shown or scale a view, all at once.
        add(QStringLiteral("shown integers %1").arg(v.first), [v](HoleFile &f) {
            for (int16_t H::*field : {&H::nZeroOffset, &H::nSquareSide1, &H::nSquareSide2, &H::nDiameter, &H::nXoffset,
                                       &H::nYOffset, &H::nZoomScale, &H::nGrayThreshold, &H::nTestStandard,
                                       &H::nDiameterRange, &H::nAdjustThreshold, &H::nImageFilterParam1,
                                       &H::nImageFilterParam2})
                f.header.*field = v.second;
        });
        add(QStringLiteral("nGain %1").arg(v.first), headerArray(&H::nGain, v.second));
        add(QStringLiteral("nWallDistanceMM %1").arg(v.first), headerArray(&H::nWallDistanceMM, v.second));
        add(QStringLiteral("raw nSampleRate %1").arg(v.first), headerField(&H::nSampleRate, v.second), V::Raw16);
        add(QStringLiteral("raw nDelay %1").arg(v.first), headerField(&H::nDelay, v.second), V::Raw16);
    }
    for (const auto &f : sampling)
        add(QStringLiteral("%1 0").arg(f.first), headerField(f.second, int16_t(0)));
    add("mixed nDrySampleRate 0", headerField(&H::nDrySampleRate, int16_t(0)), V::Ana20, true);
    const std::vector<std::pair<const char *, int32_t H::*>> ints = {
        {"nGroupCount", &H::nGroupCount}, {"nCalcStart", &H::nCalcStart}, {"nCalcEnd", &H::nCalcEnd},
        {"nXDirectionCopy", &H::nXDirectionCopy}, {"nDryStart", &H::nDryStart}, {"nDryCount", &H::nDryCount}};
    const std::vector<std::pair<const char *, int32_t>> intValues = {{"INT_MIN", INT_MIN}, {"INT_MAX", INT_MAX}, {"-1", -1}};
    for (const auto &f : ints)
        for (const auto &v : intValues)
            add(QStringLiteral("mixed %1 %2").arg(f.first, v.first), headerField(f.second, v.second), V::Ana20, true);
    add("nHoleMode 255", headerField(&H::nHoleMode, uint8_t(255)));
    add("shown bytes 255", [](HoleFile &f) {
        for (uint8_t H::*field : {&H::nTrenchType, &H::nTableDataKind, &H::nTableDepthRange, &H::nTableOutputMode,
                                   &H::bColorImage, &H::bVerticalityByMax, &H::bImageFilterForward})
            f.header.*field = 255;
        for (uint8_t &on : f.header.bChannelEnabled)
            on = 0;
    });
    // Trenches and square piles with hostile side lengths and walls.
    for (int shape = 1; shape <= 2; ++shape)
        for (int trench : {0, 5, 200})
            add(QStringLiteral("shape %1 trench %2, sides and walls hostile").arg(shape).arg(trench), [shape, trench](HoleFile &f) {
                f.header.nHoleShape = int16_t(shape);
                f.header.nTrenchType = uint8_t(trench);
                f.header.nSquareSide1 = INT16_MIN;
                f.header.nSquareSide2 = INT16_MAX;
                f.header.fDesignDiameter = std::numeric_limits<float>::denorm_min();
                for (float &w : f.header.fWallDistance)
                    w = FLT_MAX;
            });

    // Depth points.
    for (const auto &v : intValues) {
        const int32_t value = v.second;
        add(QStringLiteral("nDepthIndex %1").arg(v.first),
            everyRecord([value](_ana_data_info &r, int) { r.nDepthIndex = value; }));
        add(QStringLiteral("nFirstWavePos %1").arg(v.first), everyRecord([value](_ana_data_info &r, int) {
                for (int32_t &p : r.nFirstWavePos)
                    p = value;
            }));
        add(QStringLiteral("mixed nFirstWavePos %1").arg(v.first), everyRecord([value](_ana_data_info &r, int) {
                for (int32_t &p : r.nFirstWavePos)
                    p = value;
            }), V::Ana20, true);
        add(QStringLiteral("nSampleLen of the records %1").arg(v.first),
            everyRecord([value](_ana_data_info &r, int) { r.nSampleLen = value; }));
        add(QStringLiteral("nTravelTime %1").arg(v.first), everyRecord([value](_ana_data_info &r, int) {
                for (int32_t &t : r.nTravelTime)
                    t = value;
            }));
    }
    add("nDepthIndex from INT_MIN to INT_MAX", everyRecord([](_ana_data_info &r, int i) { r.nDepthIndex = i % 2 ? INT_MAX : INT_MIN; }));
    add("nDepthIndex falling", everyRecord([](_ana_data_info &r, int i) { r.nDepthIndex = 1000 - 100 * i; }));
    add("nFirstWavePos past the samples", everyRecord([](_ana_data_info &r, int i) {
            for (int32_t &p : r.nFirstWavePos)
                p = 63 + i * 1000;
        }));
    for (const int16_t s : {int16_t(INT16_MIN), int16_t(INT16_MAX)})
        add(QStringLiteral("samples all %1").arg(s), everyRecord([s](_ana_data_info &r, int) {
                for (auto &channel : r.nData)
                    for (int16_t &a : channel)
                        a = s;
            }));
    add("samples alternating extremes", everyRecord([](_ana_data_info &r, int) {
            for (auto &channel : r.nData)
                for (int j = 0; j < MAX_SAMPLE_LEN; ++j)
                    channel[j] = j % 2 ? INT16_MAX : INT16_MIN;
        }));
    return cases;
}

// ---- sediment files

struct CzCase {
    QString name;
    std::function<void(_cz_file_header &, std::vector<_cz_point_info> &)> patch;
};

std::vector<CzCase> czCases()
{
    std::vector<CzCase> cases;
    for (const auto &v : kFloats) {
        const float value = v.second;
        cases.push_back({QStringLiteral("first angle %1").arg(v.first),
                         [value](_cz_file_header &, std::vector<_cz_point_info> &p) { p[0].fAngle = value; }});
        cases.push_back({QStringLiteral("every angle %1").arg(v.first), [value](_cz_file_header &, std::vector<_cz_point_info> &p) {
                             for (_cz_point_info &q : p)
                                 q.fAngle = value;
                         }});
        cases.push_back({QStringLiteral("fCzStep %1").arg(v.first),
                         [value](_cz_file_header &h, std::vector<_cz_point_info> &) { h.fCzStep = value; }});
    }
    for (const int32_t value : {INT_MIN, INT_MAX, -1}) {
        cases.push_back({QStringLiteral("first pressure %1").arg(value),
                         [value](_cz_file_header &, std::vector<_cz_point_info> &p) { p[0].nPressure = value; }});
        cases.push_back({QStringLiteral("every pressure %1").arg(value), [value](_cz_file_header &, std::vector<_cz_point_info> &p) {
                             for (_cz_point_info &q : p)
                                 q.nPressure = value;
                         }});
        cases.push_back({QStringLiteral("nCzThickness %1").arg(value),
                         [value](_cz_file_header &h, std::vector<_cz_point_info> &) { h.nCzThickness = value; }});
        cases.push_back({QStringLiteral("nCzPointCount %1").arg(value),
                         [value](_cz_file_header &h, std::vector<_cz_point_info> &) { h.nCzPointCount = value; }});
    }
    cases.push_back({"pressure and angle extremes alternating", [](_cz_file_header &h, std::vector<_cz_point_info> &p) {
                         h.fCzStep = FLT_MAX;
                         for (size_t i = 0; i < p.size(); ++i) {
                             p[i].nPressure = i % 2 ? INT_MAX : INT_MAX / 2 + 1;
                             p[i].fAngle = i % 2 ? -FLT_MAX : FLT_MAX;
                         }
                     }});
    return cases;
}

QByteArray czBytes(const CzCase &c)
{
    synth::TczPlan plan;
    plan.points = 60;
    QByteArray bytes = synth::tczBytes(plan);
    _cz_file_header header;
    std::memcpy(&header, bytes.constData(), sizeof header);
    std::vector<_cz_point_info> points(size_t(plan.points));
    std::memcpy(points.data(), bytes.constData() + FILE_HEAD_SIZE, points.size() * sizeof(_cz_point_info));
    c.patch(header, points);
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + FILE_HEAD_SIZE, points.data(), points.size() * sizeof(_cz_point_info));
    return bytes;
}

// ---- painting

QImage canvas(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Every vertex of every face the GL view would draw is a number.
bool modelIsFinite(const HoleModel3D &m)
{
    float xyz[3 * HoleModel3D::kTubeStripVertices];
    for (int s = 0; s < m.sectionCount(); ++s) {
        if (!std::isfinite(m.z(s)))
            return false;
        for (int q = 0; q < 4; ++q) {
            m.tubeStrip(s, q, s + 1 < m.sectionCount(), xyz);
            for (float v : xyz)
                if (!std::isfinite(v))
                    return false;
        }
    }
    return true;
}

} // namespace

class TstHostileValues : public QObject
{
    Q_OBJECT

private:
    // The recordings, and the cache folder where the result panel keeps its direction sketch as
    // a picture at every file (written safely, with a sync): in memory where the machine has a
    // folder there, so that a few hundred files do not wait for the disk.
    QTemporaryDir m_dir{QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/fyk-hostile-XXXXXX")
                                                                             : QDir::tempPath() + QStringLiteral("/fyk-hostile-XXXXXX")};
    FileHeaderPtr m_header = makeFileHeaderInfo(); // the window's one header record
    // The views live as long as the window's do: each file is pushed into the same ones.
    std::unique_ptr<ShowCkWaveDataWidget> m_holePage;
    std::unique_ptr<CkHDVWidget> m_printedGraph;
    std::unique_ptr<CkOffsetCurveWidget> m_printedCurves;
    std::unique_ptr<CkOffsetCurveWidget> m_curves;
    std::unique_ptr<ShowCzWaveDataWidget> m_czPage;
    std::unique_ptr<CzWaveWidget> m_printedChart;

    // One sheet the views paint on, as large as the largest: a new picture for every paint
    // would cost more than the painting.
    QImage m_sheet{QSize(960, 400), QImage::Format_RGB32};

    void paint(QWidget *view)
    {
        view->render(&m_sheet);
    }

    bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile out(path);
        return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
    }

private slots:
    void initTestCase()
    {
        installFontSubstitutions();
        QVERIFY(m_dir.isValid());
        qputenv("FYK_CACHE_DIR", m_dir.filePath(QStringLiteral("cache")).toLocal8Bit());
        // The result table is shown beside the waves, so that every push rebuilds it.
        setShowDataList(true);
        setSignalProcessMode(true);
        m_holePage.reset(new ShowCkWaveDataWidget);
        m_holePage->resize(960, 400);
        // Shown, so that the section view's scroll area gives its sections their width.
        m_holePage->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_holePage.get()));
        m_holePage->setFocusWaveVisible(true);
        // The printed forms are laid out once at the size of a page's area at 300 dots per inch,
        // as the report page lays out its own; they are painted on a small sheet (the rest is
        // clipped), their coordinates are a page's.
        const QSize pageArea(1800, 2400);
        m_printedGraph.reset(new CkHDVWidget(true));
        m_printedGraph->resize(pageArea);
        m_printedGraph->grab();
        m_printedCurves.reset(new CkOffsetCurveWidget(true));
        m_printedCurves->resize(pageArea);
        m_printedCurves->grab();
        m_curves.reset(new CkOffsetCurveWidget(false));
        m_curves->resize(480, 300);
        // As wide as a window: the chart's areas are some hundred pixels wide each.
        m_czPage.reset(new ShowCzWaveDataWidget);
        m_czPage->resize(960, 360);
        m_printedChart.reset(new CzWaveWidget(true));
        m_printedChart->resize(pageArea);
        m_printedChart->grab();
    }

    void cleanupTestCase()
    {
        setShowDataList(false);
        setSignalProcessMode(false);
        for (int d = 0; d < 4; ++d)
            setSignalShift(d, 0);
    }

    void cleanup()
    {
        g_nSelectedCzPoint = -1;
    }

    // A value computed from a file becomes a pixel truncated toward zero and held within
    // +-kFarPixel, whatever it is; not a number gives no pixel. Without the bound an infinite or
    // enormous value leaves the range of an int, which only a sanitizer would notice otherwise.
    void pixelOfAHostileValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("hasPixel");
        QTest::addColumn<int>("pixel");
        const int far = int(kFarPixel);
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false << 0;
        QTest::newRow("+inf") << std::numeric_limits<double>::infinity() << true << far;
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity() << true << -far;
        QTest::newRow("DBL_MAX") << DBL_MAX << true << far;
        QTest::newRow("-DBL_MAX") << -DBL_MAX << true << -far;
        QTest::newRow("FLT_MAX") << double(FLT_MAX) << true << far;
        QTest::newRow("INT_MAX") << double(INT_MAX) << true << far;
        QTest::newRow("INT_MIN") << double(INT_MIN) << true << -far;
        QTest::newRow("2^31") << 2147483648.0 << true << far;
        QTest::newRow("just beyond the bound") << kFarPixel + 0.5 << true << far;
        QTest::newRow("just below minus the bound") << -kFarPixel - 0.5 << true << -far;
        QTest::newRow("on the bound") << kFarPixel << true << far;
        QTest::newRow("inside, positive") << 123.9 << true << 123;
        QTest::newRow("inside, negative") << -123.9 << true << -123;
        QTest::newRow("denormal") << std::numeric_limits<double>::denorm_min() << true << 0;
    }
    void pixelOfAHostileValue()
    {
        QFETCH(double, value);
        QFETCH(bool, hasPixel);
        QFETCH(int, pixel);
        int got = 4242;
        QCOMPARE(toPixel(value, &got), hasPixel);
        QCOMPARE(got, hasPixel ? pixel : 4242);
    }

    void holePageViews_data()
    {
        QTest::addColumn<int>("index");
        const std::vector<HoleCase> cases = holeCases();
        for (size_t i = 0; i < cases.size(); ++i)
            QTest::newRow(qPrintable(cases[i].name)) << int(i);
    }
    void holePageViews()
    {
        QFETCH(int, index);
        const HoleCase c = holeCases()[size_t(index)];
        const QString path = m_dir.filePath(QStringLiteral("hostile.fyk"));
        QVERIFY(writeFile(path, holeBytes(c)));

        WaveGroupList groups;
        const DocumentLoader::FykResult result = DocumentLoader::loadFyk(path, m_header, &groups);
        // A file the road refuses has nothing to paint (its refusal is for the opening tests): a
        // sample count that does not fit the file's size, say.
        if (result.status != DocumentLoader::Status::Loaded)
            return;
        // The signal panel's shifts on, as a user may have them: the sections draw the shifted
        // first waves as well.
        for (int d = 0; d < 4; ++d)
            setSignalShift(d, 30);
        CurrentFileInfo *model = CurrentFileInfo::instance();
        const int last = model->anaDataList()->size() - 1;

        // The page has followed the load itself (header, records, a refresh); the window adds
        // the 3D model and the sections shown. Wave list, section, diameter graph, each beside
        // the focused waves and the result table; the side panel with the results and the
        // direction sketch.
        ShowCkWaveDataWidget &page = *m_holePage;
        page.refresh3DModel();
        page.setShowSection(result.sectionDisplay);
        page.setViewMode(0);
        paint(&page);
        // The last record in focus, on the colour section (the gray one is printed below).
        page.waveViews()->setFocusWaveIndex(last);
        page.setGrayImageMode(false);
        page.setViewMode(2);
        paint(page.waveWidget());
        // The cursor over both sections reads the sample, distance and diameter under it; a
        // click marks the point (painted with the next grab).
        for (int section = 0; section < 2; ++section) {
            CkGrayDataHelperWidget *view = page.waveWidget()->sectionView()->section(section);
            for (const QPointF &at : {QPointF(0.25, 0.1), QPointF(0.75, 0.5), QPointF(0.4, 0.9)}) {
                const QPointF pos(at.x() * view->width(), at.y() * view->height());
                QMouseEvent move(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(view, &move);
            }
            QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(view->width() / 4, view->height() / 2));
        }
        paint(page.waveWidget());
        page.setViewMode(4);
        paint(page.waveWidget());
        // The first-wave x of any position a file may hold, in both columns of both sections,
        // on dry rows and mud rows: a pixel within the bound.
        for (int section = 0; section < 2; ++section) {
            const SectionLayout lay = page.waveWidget()->sectionView()->section(section)->layout();
            for (const SectionLayout::Column column : {SectionLayout::LeftColumn, SectionLayout::RightColumn})
                for (const int g : {0, last})
                    for (const int pos : {INT_MIN, -1, model->anaData(g)->nFirstWavePos[lay.direction(column)], INT_MAX}) {
                        int x = 0;
                        if (!lay.sampleX(column, g, pos, &x))
                            continue;
                        const QString where = QStringLiteral("section %1 group %2 position %3: x %4").arg(section).arg(g).arg(pos).arg(x);
                        QVERIFY2(x >= -kFarPixel && x <= kFarPixel, qPrintable(where));
                    }
        }

        // The printed forms: section images, diameter graph, offset curves; the offset curves
        // on screen.
        QImage paper = canvas(QSize(320, 400));
        {
            QPainter p(&paper);
            for (int section = 0; section < 2; ++section)
                CkGrayDataHelperWidget::drawAllItems(p, QRect(10, 10, 140, 360), section, section == 0, m_header, true);
            CkHDVWidget::drawHdvCurves(&p, 20, 30, m_printedGraph.get(), m_header);
            CkOffsetCurveWidget::drawOffsetCurves(&p, 20, 30, m_printedCurves.get(), m_header);
        }
        paint(m_curves.get());

        // The sample under a point of a section image, in every direction, dry rows and mud rows.
        for (int d = 0; d < 4; ++d)
            for (const int g : {0, last})
                for (const double x : {0.0, 0.5, 1.0}) {
                    int sample = -1;
                    if (CurrentFileInfo::imageXToSampleIndex(d, g, x, &sample))
                        QVERIFY(sample >= 0 && sample < MAX_SAMPLE_LEN);
                }

        // The 3D view's geometry, round and every wall model.
        HoleModel3D model3d;
        model3d.buildRound(m_header, model->anaDataList());
        QVERIFY(modelIsFinite(model3d));
        for (int mode = 1; mode <= 6; ++mode) {
            model3d.buildWall(m_header, model->anaDataList(), mode);
            QVERIFY2(modelIsFinite(model3d), qPrintable(QStringLiteral("wall model %1").arg(mode)));
        }
    }

    void sedimentPage_data()
    {
        QTest::addColumn<int>("index");
        const std::vector<CzCase> cases = czCases();
        for (size_t i = 0; i < cases.size(); ++i)
            QTest::newRow(qPrintable(cases[i].name)) << int(i);
    }
    void sedimentPage()
    {
        QFETCH(int, index);
        const CzCase c = czCases()[size_t(index)];
        const QString path = m_dir.filePath(QStringLiteral("hostile.tcz"));
        QVERIFY(writeFile(path, czBytes(c)));
        WaveGroupList groups;
        const DocumentLoader::CzResult r = DocumentLoader::loadTcz(path, m_header, &groups);
        if (r.status != DocumentLoader::Status::Loaded)
            return;

        // Nothing picked (the last point), the first point and one in the middle.
        for (const int picked : {-1, 0, r.count / 2}) {
            g_nSelectedCzPoint = picked;
            paint(m_czPage.get());
        }
        // A pick in the pressure area writes the thickness from the file's step.
        CzWaveWidget *chart = m_czPage->findChild<CzWaveWidget *>();
        QVERIFY(chart);
        QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, chart->forceRect().center());
        paint(chart);

        QImage paper = canvas(QSize(320, 400));
        QPainter p(&paper);
        CzWaveWidget::drawCzChart(&p, 30, 40, m_printedChart.get(), m_header);
    }
};

QTEST_MAIN(TstHostileValues)
#include "tst_hostilevalues.moc"
