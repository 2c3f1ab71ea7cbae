// The section painter's printed layout, read back through the recording device: the image bands
// of a recording that starts at 0 m (the band layout of the print mode, band by band and the
// remainder) and of one that starts at 1 m (bands and first-wave points on the report's depth
// scale), the header band with its titles and distance axis, the report options that switch
// lines and grids, and what is drawn without records or without depth.

#include "common/views/RecordingPaintDevice.h"
#include "common/views/TextFit.h"
#include "common/views/ViewFixture.h"

#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "platform/ui/FontSetup.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/ReportDepthScale.h"

#include <QPainter>
#include <QtTest>

#include <cmath>

namespace {

// 300 dpi: the header band is 150 pixels (scaled(48)), the image area below it 1050 pixels.
const QRect kRect(0, 0, 800, 1200);
constexpr int kY1 = 150;

class OptionsScope
{
public:
    OptionsScope() : m_options(ReportOptions), m_mode(sectionMode())
    {
        ReportOptions.bLine = 1;
        ReportOptions.nLineWidth = 2;
        ReportOptions.bHGrid = 1;
        ReportOptions.bVGrid = 1;
        ReportOptions.bPYLines = 1;
        ReportOptions.bPnt3D = 0;
    }
    ~OptionsScope()
    {
        ReportOptions = m_options;
        setSectionMode(m_mode);
    }

private:
    _report_options m_options;
    int m_mode;
};

paintrec::Recording print(int section, const FileHeaderPtr &header, const QRect &rect = kRect)
{
    paintrec::RecordingPaintDevice device(QSize(1000, 1400), 300);
    {
        QPainter p(&device);
        CkGrayDataHelperWidget::drawAllItems(p, rect, section, true, header, true);
    }
    return device.recording();
}

struct Band {
    QRectF target;
    QRectF source;
};

// The left image's bands in drawing order (the left column starts at the smaller x).
QVector<Band> leftBands(const paintrec::Recording &rec)
{
    QVector<Band> out;
    const QVector<paintrec::Item> images = rec.images();
    double leftX = 1e9;
    for (const paintrec::Item &i : images)
        leftX = std::min(leftX, i.rect.left());
    for (const paintrec::Item &i : images)
        if (i.rect.left() == leftX)
            out.append({i.rect, i.source});
    return out;
}

QVector<paintrec::Item> dashedGray(const paintrec::Recording &rec, bool horizontal)
{
    QVector<paintrec::Item> out;
    for (const paintrec::Item &l : rec.lines(Qt::gray))
        if (l.penStyle == Qt::DashLine && (horizontal ? l.isHorizontal() : l.isVertical()))
            out.append(l);
    return out;
}

} // namespace

class TstSectionPrintPainter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installFontSubstitutions();
        setPrintScaleFactor(3.125);
    }

    // 0 .. 19.95 m on 1050 pixels: 1-m bands of 52.5 pixels, each from its metre's row to the next
    // metre's row (rounded from the depths, so each band starts where the one above ended: no
    // white row and no doubled row between them), then 0.95 m of remainder.
    void bandsOfARecordingFromZero()
    {
        OptionsScope options;
        viewfixture::ViewFixture fx;
        synth::HolePlan plan = viewfixture::defaultPlan(400);
        plan.firstDepthIndex = 0;
        const viewfixture::Hole hole = fx.loadHole(plan);
        QVERIFY(hole.ok());
        const QVector<Band> bands = leftBands(print(0, hole.header));
        QCOMPARE(bands.size(), 20);
        const double bandH = 1050.0 / 20;
        for (int k = 0; k < 19; ++k) {
            QCOMPARE(bands[k].target.top(), double(kY1 + std::lround(k * bandH)));
            QCOMPARE(bands[k].target.bottom(), double(kY1 + std::lround((k + 1) * bandH)));
            QCOMPARE(bands[k + 1].target.top(), bands[k].target.bottom());
            QCOMPARE(bands[k].source.top(), 20.0 * k);
            QCOMPARE(bands[k].source.height(), 21.0);
        }
        QCOMPARE(bands[19].target.bottom(), double(int(kY1 + 19.95f * bandH)));
        QCOMPARE(bands[19].source.top(), 380.0);
        QCOMPARE(bands[19].source.height(), 20.0);
        QCOMPARE(leftBands(print(0, hole.header)).first().source.width(), double(viewfixture::kImageWidth));
    }

    // 1.00 .. 20.95 m: 21 steps of 50 pixels from 0 m, so depth d lies at 150 + 50 d. The images
    // start at the 1-m step and every first-wave point lies at the height of its depth.
    void bandsAndPointsOnTheDepthScale()
    {
        OptionsScope options;
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(400));
        QVERIFY(hole.ok());
        for (int section : {0, 1}) {
            const paintrec::Recording rec = print(section, hole.header);
            const QVector<Band> bands = leftBands(rec);
            // 19 whole metres from 1 m, then the remainder 20.00 .. 20.95 m.
            QCOMPARE(bands.size(), 20);
            for (int k = 0; k < 20; ++k) {
                QCOMPARE(bands[k].target.top(), double(kY1 + 50 * (k + 1)));
                QCOMPARE(bands[k].target.height(), k < 19 ? 50.0 : double(int(0.95f * 50)));
                QCOMPARE(bands[k].source.top(), 20.0 * k);
                QCOMPARE(bands[k].source.height(), k < 19 ? 21.0 : 20.0);
            }
            // Both images in every band.
            QCOMPARE(rec.images().size(), 2 * bands.size());

            // First-wave segments: every point at the height of its record's depth.
            QSet<int> ys;
            for (const paintrec::Item &l : rec.polylines(Qt::green))
                for (const QPointF &p : l.points)
                    ys.insert(int(p.y()));
            for (int i = 0; i < 400; ++i) {
                const double depth = float(20 + i) * 50.0f / 1000.0f;
                const int y = std::min(int(kY1 + 50 * depth), kY1 + 1047);
                QVERIFY2(ys.contains(y), qPrintable(QString::number(i)));
            }
            QVERIFY(ys.contains(kY1 + 500)); // the record at 10.00 m
            QCOMPARE(*std::min_element(ys.begin(), ys.end()), kY1 + 50);
        }
    }

    void headerBandAndDistanceAxis()
    {
        OptionsScope options;
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(100));
        QVERIFY(hole.ok());
        const struct {
            int section;
            const char *left;
            const char *right;
        } sections[] = {{0, "X(m)", "X'(m)"}, {1, "Y(m)", "Y'(m)"}};
        for (const auto &s : sections) {
            const paintrec::Recording rec = print(s.section, hole.header);
            const paintrec::Item *l = rec.textAt(QString::fromLatin1(s.left));
            const paintrec::Item *r = rec.textAt(QString::fromLatin1(s.right));
            QVERIFY(l && r);
            QVERIFY(l->rect.center().x() < r->rect.center().x());
            QVERIFY(l->rect.bottom() <= kY1 / 2 + 1);
            // Frame: top of the band, the row between titles and axis, the top of the images.
            const QVector<paintrec::Item> lines = rec.lines();
            for (int y : {0, int((150 + 1) * 0.5), kY1})
                QVERIFY2(std::any_of(lines.begin(), lines.end(),
                                     [y](const paintrec::Item &i) { return i.isHorizontal() && i.points[0].y() == y; }),
                         qPrintable(QString::number(y)));
            // The generator's range ends at 1.68 m: labels every 0.5 m on both sides of "0.0".
            QCOMPARE(rec.textsEqual(QStringLiteral("0.0")).size(), 1);
            for (const char *label : {"0.5", "1.0", "1.5"}) {
                const QVector<paintrec::Item> found = rec.textsEqual(QString::fromLatin1(label));
                QCOMPARE(found.size(), 2);
                QVERIFY(found[0].rect.bottom() <= kY1 - scaled(8, true) + 1);
            }
            QVERIFY(!rec.textAt(QStringLiteral("2.0")));
        }
    }

    // The outermost label of each side is always printed, inside the axis (moved in where it lies
    // on the axis' end); inner labels give way where the steps crowd a narrow column. No label
    // runs into another, leaves the column or has a tick or line through it.
    void endLabelsKeptInside_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("width");
        // The generator's range ends at (samples + 48) x 3.75 mm: 1.68, 3.00 and 6.00 m.
        QTest::newRow("1.68 m, wide") << 400 << 800;
        QTest::newRow("1.68 m, narrow") << 400 << 200;
        QTest::newRow("3 m on the end, wide") << 752 << 800;
        QTest::newRow("3 m on the end, narrow") << 752 << 240;
        QTest::newRow("6 m on the end, narrow") << 1552 << 300;
    }
    void endLabelsKeptInside()
    {
        QFETCH(int, samples);
        QFETCH(int, width);
        OptionsScope options;
        viewfixture::ViewFixture fx;
        synth::HolePlan plan = viewfixture::defaultPlan(60);
        plan.samples = samples;
        const viewfixture::Hole hole = fx.loadHole(plan);
        QVERIFY(hole.ok());
        double start = 0, end = 0;
        getMudDistanceRange(hole.header, &start, &end);
        const int endMM = int(std::lround(end * 1000.0));
        const int major = 500 * (endMM / 3000 + 1);
        const QString outermost = QString::asprintf("%.1f", (endMM / major) * major / 1000.0);
        const QRect rect(100, 0, width, 1200);
        for (int section : {0, 1}) {
            const paintrec::Recording rec = print(section, hole.header, rect);
            const QVector<paintrec::Item> ends = rec.textsEqual(outermost);
            QCOMPARE(ends.size(), 2);
            for (const paintrec::Item &t : rec.texts())
                QVERIFY2(t.rect.left() >= rect.left() - 0.5 && t.rect.right() <= rect.right() + 1.5,
                         qPrintable(t.text + QStringLiteral(" at %1 .. %2").arg(t.rect.left()).arg(t.rect.right())));
            QCOMPARE(rec.textsEqual(QStringLiteral("0.0")).size(), 1);
            QCOMPARE(textfit::faults(rec, QStringLiteral("section %1").arg(section)), QStringList());
        }
    }

    void reportOptionsSwitchLinesAndGrids()
    {
        OptionsScope options;
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(400));
        QVERIFY(hole.ok());
        {
            const paintrec::Recording rec = print(0, hole.header);
            QVERIFY(!rec.polylines(Qt::green).isEmpty());
            QCOMPARE(rec.polylines(Qt::green).first().penWidth, qreal(scaled(2, true)));
            // The horizontal grid at every step of the depth scale, 0 m included.
            QSet<int> rows;
            for (const paintrec::Item &l : dashedGray(rec, true))
                rows.insert(int(l.points[0].y()));
            for (int i = 0; i < 21; ++i)
                QVERIFY(rows.contains(kY1 + 50 * i));
            QVERIFY(!dashedGray(rec, false).isEmpty());
        }
        ReportOptions.nLineWidth = 3;
        QCOMPARE(print(0, hole.header).polylines(Qt::green).first().penWidth, qreal(9));
        ReportOptions.bLine = 0;
        ReportOptions.bHGrid = 0;
        ReportOptions.bVGrid = 0;
        const paintrec::Recording rec = print(0, hole.header);
        QVERIFY(rec.polylines(Qt::green).isEmpty());
        QVERIFY(dashedGray(rec, true).isEmpty());
        QVERIFY(dashedGray(rec, false).isEmpty());
        // The axis keeps its ticks and labels.
        QCOMPARE(rec.textsEqual(QStringLiteral("1.0")).size(), 2);
    }

    // A switched-off channel is still printed.
    void disabledChannelIsPrinted()
    {
        OptionsScope options;
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(100));
        QVERIFY(hole.ok());
        const int full = print(0, hole.header).images().size();
        hole.header->fyk.bChannelEnabled[1] = 0;
        hole.header->fyk.bChannelEnabled[3] = 0;
        QCOMPARE(print(0, hole.header).images().size(), full);
        QVERIFY(full > 0);
    }

    // One record: nothing. No depth below 0 m: the frame and the titles only.
    void nothingToPlace()
    {
        OptionsScope options;
        viewfixture::ViewFixture fx;
        {
            const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(1));
            QVERIFY(hole.ok());
            QVERIFY(print(0, hole.header).isEmpty());
        }
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(50));
        QVERIFY(hole.ok());
        hole.header->fyk.fEncoderSpacing = 0.0f;
        const paintrec::Recording rec = print(1, hole.header);
        QVERIFY(rec.images().isEmpty());
        QVERIFY(rec.polylines(Qt::green).isEmpty());
        QVERIFY(rec.textAt(QStringLiteral("Y(m)")));
        QVERIFY(!rec.textAt(QStringLiteral("0.0")));
        QVERIFY(!rec.lines().isEmpty());
    }
};

QTEST_MAIN(TstSectionPrintPainter)
#include "tst_sectionprintpainter.moc"
