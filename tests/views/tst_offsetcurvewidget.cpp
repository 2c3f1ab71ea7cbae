// The offset curves and the report's depth scale: the step table, the panel's columns, every
// point read back through the recording device at the height of its depth (first depth 1 m and
// 0 m) and at its wall or diameter position, single-axis trenches, centre lines, the design size
// of square piles, nothing placed without a design size or a depth, the painter state, the
// report-style use at an offset, and the click.

#include "common/views/RecordingPaintDevice.h"
#include "common/views/Retranslation.h"
#include "common/views/ViewFixture.h"

#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "platform/ui/FontSetup.h"
#include "views/CkOffsetCurveWidget.h"
#include "views/ReportDepthScale.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr double kPrintFactor = 3.125; // 300 dpi
constexpr int kPlotTopBelowPanel = 150; // title and ruler, scaled(24) each at 300 dpi

// The panel as the report page uses it: print mode, no parent, resized to its area, grabbed once.
std::unique_ptr<CkOffsetCurveWidget> printPanel(const QSize &size)
{
    std::unique_ptr<CkOffsetCurveWidget> w(new CkOffsetCurveWidget(true));
    w->resize(size);
    w->grab();
    return w;
}

paintrec::Recording drawAt(CkOffsetCurveWidget &panel, const FileHeaderPtr &header, const QPoint &at,
                           const QSize &deviceSize = QSize(1400, 1500))
{
    paintrec::RecordingPaintDevice device(deviceSize, 300);
    {
        QPainter p(&device);
        CkOffsetCurveWidget::drawOffsetCurves(&p, at.x(), at.y(), &panel, header);
    }
    return device.recording();
}

QRect areaIn(CkOffsetCurveWidget &panel, QWidget *child, const QPoint &at)
{
    return QRect(child->mapTo(&panel, QPoint(0, 0)) + at, child->size());
}

int clampTrunc(double v, int lo, int hi)
{
    if (v <= lo)
        return lo;
    if (v >= hi)
        return hi;
    return int(v);
}

// The x of a wall at distance L from the centre c of a plot, as the panel places it.
int wallX(int c, double sign, double wall, double design, const QRect &plot)
{
    return clampTrunc(c + sign * wall / design * plot.width() * 0.5, plot.left(), plot.right());
}

} // namespace

class TstOffsetCurveWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installFontSubstitutions();
        setPrintScaleFactor(kPrintFactor);
    }

    void cleanup()
    {
        setPrintScaleFactor(kPrintFactor);
    }

    // Steps, counts and the end row of the depth scale for the drawings that use it.
    void depthScale_data()
    {
        QTest::addColumn<double>("lastDepth");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("px30");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("endY"); // with top 100

        // Section bands at 300 dpi (30 design pixels are 94).
        QTest::newRow("25 m on 1000 px: 2 m bands") << 25.0 << 1000.0 << 94 << 2 << 13 << 100 + 961;
        QTest::newRow("60 m on 2400 px: 5 m bands") << 60.0 << 2400.0 << 94 << 5 << 12 << 100 + 2400;
        QTest::newRow("below 0.1 m per 30 px") << 1.0 << 2000.0 << 94 << 1 << 1 << 100 + 2000;
        // Curves on screen: 12 m and 12.5 m on a 600-pixel plot.
        QTest::newRow("12 m on 600 px") << 12.0 << 600.0 << 30 << 1 << 12 << 100 + 600;
        QTest::newRow("12.5 m on 600 px") << 12.5 << 600.0 << 30 << 1 << 13 << 100 + 576;
        // The report ruler: 25.37 m on a tall area.
        QTest::newRow("25.37 m tall") << 25.37 << 2600.0 << 94 << 1 << 26 << 100 + 2537;
        // 1.41 m per 30 px: 2 m steps from 40 m on, 1 m above.
        QTest::newRow("45 m, 1 < X <= 2") << 45.0 << 3000.0 << 94 << 2 << 23 << 100 + 2934;
        QTest::newRow("39 m, 1 < X <= 2") << 39.0 << 2340.0 << 94 << 1 << 39 << 100 + 2340;
        QTest::newRow("X above 10, shallow") << 30.0 << 240.0 << 94 << 10 << 3 << 100 + 240;
        QTest::newRow("X above 10, deep") << 90.0 << 600.0 << 94 << 20 << 5 << 100 + 540;
    }

    void depthScale()
    {
        QFETCH(double, lastDepth);
        QFETCH(double, height);
        QFETCH(int, px30);
        QFETCH(int, step);
        QFETCH(int, count);
        QFETCH(int, endY);
        const ReportDepthScale s(lastDepth, 100, height, px30);
        QVERIFY(s.isValid());
        QCOMPARE(s.stepMetres(), step);
        QCOMPARE(s.stepCount(), count);
        QCOMPARE(s.pitch(), height / count);
        QCOMPARE(s.endY(), endY);
        // Step i starts at the depth i x S.
        for (int i = 0; i < count; ++i)
            QVERIFY(std::abs(s.y(i * step) - s.tickY(i)) < 1.0);
    }

    void depthScaleWithoutDepthOrRoom()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        for (double depth : {0.0, -3.0, nan, inf, 1e30})
            QVERIFY2(!ReportDepthScale(depth, 0, 1000, 94).isValid(), qPrintable(QString::number(depth)));
        for (double height : {0.0, -10.0, nan})
            QVERIFY(!ReportDepthScale(10.0, 0, height, 94).isValid());
        const ReportDepthScale none(0.0, 40, 1000, 94);
        QCOMPARE(none.endY(), 40);
        QCOMPARE(none.y(12.0), 40.0);
    }

    void designSizeOfEachShape()
    {
        FileHeaderPtr header = makeFileHeaderInfo();
        header->fyk.fDesignDiameter = 1.2f;
        QCOMPARE(designSizeMM(header), 1200.0);
        header->fyk.nHoleShape = 1;
        QCOMPARE(designSizeMM(header), 1200.0);
        // A square pile's size is the mean of its sides, whatever its diameter field holds.
        header->fyk.nHoleShape = 2;
        header->fyk.nSquareSide1 = 1000;
        header->fyk.nSquareSide2 = 1400;
        QCOMPARE(designSizeMM(header), 1200.0);
        QCOMPARE(designSizeMM(FileHeaderPtr()), 0.0);
    }

    void columnsOfThePanel()
    {
        for (bool print : {true, false}) {
            CkOffsetCurveWidget w(print);
            const int strip = scaled(24, print);
            const struct {
                QWidget *child;
                const char *role;
                bool fixed;
            } children[] = {
                {w.xxTitle(), "diameterTitle", true},   {w.xxRuler(), "diameterRuler", true},
                {w.xxPlot(), "diameterWidget", false},  {w.yyTitle(), "depthTitle", true},
                {w.yyRuler(), "depthUnit", true},       {w.yyPlot(), "depthWidget", false},
                {w.diameterTitle(), "verticalyTitle", true}, {w.diameterRuler(), "verticalyRuler", true},
                {w.diameterPlot(), "verticalyWidget", false},
            };
            for (const auto &c : children) {
                QCOMPARE(c.child->parent(), &w);
                QCOMPARE(c.child->property("class").toString(), QString::fromLatin1(c.role));
                if (c.fixed) {
                    QCOMPARE(c.child->minimumHeight(), strip);
                    QCOMPARE(c.child->maximumHeight(), strip);
                } else {
                    QCOMPARE(c.child->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
                    QCOMPARE(c.child->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
                }
            }
            QCOMPARE(w.xxTitle()->text(), QStringLiteral("X-X' 偏移量(m)"));
            QCOMPARE(w.yyTitle()->text(), QStringLiteral("Y-Y' 偏移量(m)"));
            QCOMPARE(w.diameterTitle()->text(), QStringLiteral("孔径曲线(m)"));
            QCOMPARE(w.layout(), w.mainLayout());
            QCOMPARE(w.mainLayout()->contentsMargins(),
                     print ? QMargins() : QMargins(scaled(50), scaled(10), scaled(50), scaled(10)));
            QVERIFY(w.styleSheet().isEmpty());
            w.resize(900, 1200);
            w.grab();
            // Title and ruler on top of each column, the plot taking the rest of the height.
            const int top = print ? 0 : scaled(10);
            const int bottom = print ? 0 : scaled(10);
            for (QWidget *plot : {w.xxPlot(), w.yyPlot(), w.diameterPlot()}) {
                QCOMPARE(plot->mapTo(&w, QPoint(0, 0)).y(), top + 2 * strip);
                QCOMPARE(plot->height(), 1200 - top - bottom - 2 * strip);
            }
        }
    }

    // The generator's hole starts at 1.00 m and ends at 20.95 m. On a 1050-pixel plot at 300 dpi
    // (1.88 m per 30 px: 1-m steps, 21 of them, 50 px each) depth d lies at plot top + 50 d:
    // the curves start at the 1-m step, not at the top of the plot.
    void pointsAtTheHeightOfTheirDepth_data()
    {
        QTest::addColumn<int>("firstDepthIndex");
        QTest::addColumn<double>("pixelsPerMetre");
        QTest::addColumn<int>("endY"); // below the plot top
        QTest::newRow("first depth 1 m") << 20 << 50.0 << 1047;   // 20.95 m, 21 steps
        QTest::newRow("first depth 0 m") << 0 << 52.5 << 1047;    // 19.95 m, 20 steps of 52.5
    }

    void pointsAtTheHeightOfTheirDepth()
    {
        QFETCH(int, firstDepthIndex);
        QFETCH(double, pixelsPerMetre);
        QFETCH(int, endY);
        viewfixture::ViewFixture fx;
        synth::HolePlan plan = viewfixture::defaultPlan(400);
        plan.firstDepthIndex = firstDepthIndex;
        const viewfixture::Hole hole = fx.loadHole(plan);
        QVERIFY(hole.ok());
        auto panel = printPanel(QSize(900, 1200));
        const QPoint at(100, 50);
        const paintrec::Recording rec = drawAt(*panel, hole.header, at);

        const QRect xxPlot = areaIn(*panel, panel->xxPlot(), at);
        const QRect yyPlot = areaIn(*panel, panel->yyPlot(), at);
        const QRect dPlot = areaIn(*panel, panel->diameterPlot(), at);
        const int top = at.y() + kPlotTopBelowPanel;
        QCOMPARE(xxPlot.top(), top);
        QCOMPARE(xxPlot.height(), 1200 - kPlotTopBelowPanel);
        const int plotBottom = top + endY - 1;

        // X-X' walls, Y-Y' walls (centre lines are on by the header's default options), diameter.
        const QVector<paintrec::Item> red = rec.polylines(Qt::red);
        const QVector<paintrec::Item> blue = rec.polylines(Qt::blue);
        QCOMPARE(red.size(), 6);
        QCOMPARE(blue.size(), 1);
        const double design = designSizeMM(hole.header) / 1000.0;
        const auto ruler = [&](QWidget *r) {
            const QRect a = areaIn(*panel, r, at);
            return int((a.left() + a.right()) * 0.5);
        };
        const int cX = ruler(panel->xxRuler());
        const int cY = ruler(panel->yyRuler());
        CurrentFileInfo *model = CurrentFileInfo::instance();
        for (int i = 0; i < plan.points; ++i) {
            const synth::PointTruth &t = hole.truth.points[i];
            const double depth = float(t.depthIndex) * 50.0f / 1000.0f;
            const int y = std::min(int(top + pixelsPerMetre * depth), plotBottom);
            for (const paintrec::Item &line : red)
                QCOMPARE(int(line.points[i].y()), y);
            QCOMPARE(int(blue[0].points[i].y()), y);
            const auto wall = [&](int direction) {
                return getSampleDistance(hole.header, i, model->anaData(i)->nFirstWavePos[direction]);
            };
            QVERIFY(std::abs(wall(1) - t.wall[1]) < 1e-6);
            const int xl = wallX(cX, -1, wall(1), design, xxPlot);
            const int xr = wallX(cX, +1, wall(3), design, xxPlot);
            QCOMPARE(int(red[0].points[i].x()), xl);
            QCOMPARE(int(red[1].points[i].x()), xr);
            QCOMPARE(int(red[2].points[i].x()), (xl + xr) / 2);
            QCOMPARE(int(red[3].points[i].x()), wallX(cY, -1, wall(2), design, yyPlot));
            QCOMPARE(int(red[4].points[i].x()), wallX(cY, +1, wall(0), design, yyPlot));
            const double d = getHoleDiameter(hole.header, model->anaDataList(), i);
            const double dx = dPlot.left() + dPlot.width() * (d - design / 2) / (3 * design / 2 - design / 2);
            QCOMPARE(int(blue[0].points[i].x()), clampTrunc(dx, dPlot.left(), dPlot.right()));
        }
        // The record at 10.00 m lies where the depth scale puts 10 m.
        const int at10 = firstDepthIndex == 20 ? 180 : 200;
        QCOMPARE(int(blue[0].points[at10].y()), int(top + pixelsPerMetre * 10.0));

        // The plots end at the row of the last depth; the grid runs down to it.
        for (const QRect &plot : {xxPlot, yyPlot, dPlot}) {
            bool framed = false;
            for (const paintrec::Item &r : rec.rects())
                framed = framed || (r.rect.left() == plot.left() && r.rect.top() == plot.top()
                                    && r.rect.bottom() == plotBottom);
            QVERIFY2(framed, "plot outline ends at the last depth");
        }
        int gridLines = 0;
        for (const paintrec::Item &l : rec.lines())
            if (l.penStyle == Qt::DashLine) {
                ++gridLines;
                QCOMPARE(int(std::max(l.points[0].y(), l.points[1].y())), top + endY);
            }
        QCOMPARE(gridLines, 3 * 7); // the centre and three quarters each side, three columns
    }

    void rulerLabelsAndTicks()
    {
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(40));
        QVERIFY(hole.ok());
        auto panel = printPanel(QSize(900, 800));
        const paintrec::Recording rec = drawAt(*panel, hole.header, QPoint());
        const int s8 = scaled(8, true);
        const int bottom = areaIn(*panel, panel->xxRuler(), QPoint()).bottom();
        const struct {
            QWidget *ruler;
            QStringList labels; // left, centre, right
        } rulers[] = {
            {panel->xxRuler(), {"1.20", "0.0", "1.20"}},
            {panel->yyRuler(), {"1.20", "0.0", "1.20"}},
            {panel->diameterRuler(), {"0.60", "1.20", "1.80"}},
        };
        const int s2 = scaled(2, true);
        for (const auto &r : rulers) {
            const QRect whole = areaIn(*panel, r.ruler, QPoint());
            const int c = int((whole.left() + whole.right()) * 0.5);
            const QRect a = whole.adjusted(s2, s2, -s2, -s2);
            QVERIFY(rec.hasLine(QPointF(c, bottom), QPointF(c, bottom - s8), Qt::black));
            int found = 0;
            for (const paintrec::Item &t : rec.texts()) {
                if (!a.contains(t.rect.center().toPoint()))
                    continue;
                const int side = t.rect.center().x() < a.center().x() - a.width() / 4 ? 0
                    : t.rect.center().x() > a.center().x() + a.width() / 4           ? 2
                                                                                      : 1;
                QCOMPARE(t.text, r.labels[side]);
                ++found;
            }
            QCOMPARE(found, 3);
        }
    }

    void printTitles()
    {
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(40));
        QVERIFY(hole.ok());
        {
            auto panel = printPanel(QSize(900, 800));
            const paintrec::Recording rec = drawAt(*panel, hole.header, QPoint());
            for (auto *title : {panel->xxTitle(), panel->yyTitle(), panel->diameterTitle()}) {
                const paintrec::Item *t = rec.textAt(title->text());
                QVERIFY2(t, qPrintable(title->text()));
                QVERIFY(areaIn(*panel, title, QPoint()).contains(t->rect.center().toPoint()));
            }
        }
        // Built while the English catalogue is installed, the panel prints English titles.
        retranslation::EnglishScope english;
        QVERIFY(english.isLoaded());
        auto panel = printPanel(QSize(900, 800));
        const paintrec::Recording rec = drawAt(*panel, hole.header, QPoint());
        QVERIFY(retranslation::cjkTexts(rec).isEmpty());
        for (const char *text : {"X-X' Offset(m)", "Y-Y' Offset(m)", "Diameter(m)"})
            QVERIFY2(rec.textAt(QString::fromLatin1(text)), text);
        // On screen the labels show the titles; the painter draws none.
        CkOffsetCurveWidget screen(false);
        screen.resize(900, 800);
        screen.grab();
        paintrec::RecordingPaintDevice device(QSize(900, 800));
        {
            QPainter p(&device);
            CkOffsetCurveWidget::drawOffsetCurves(&p, 0, 0, &screen, hole.header);
        }
        QVERIFY(!device.recording().textAt(QStringLiteral("Diameter(m)")));
    }

    // A trench measured along Y-Y' only: one widened offset column with the Y-Y' title and the
    // Y walls, the diameter column widened to the other side.
    void singleAxisTrench()
    {
        viewfixture::ViewFixture fx;
        synth::HolePlan plan = viewfixture::defaultPlan(40);
        plan.shape = synth::Shape::Trench;
        plan.trenchType = 1;
        const viewfixture::Hole hole = fx.loadHole(plan);
        QVERIFY(hole.ok());
        auto panel = printPanel(QSize(900, 800));
        const paintrec::Recording rec = drawAt(*panel, hole.header, QPoint());
        const int half = panel->yyTitle()->width() / 2;
        QRect xxTitle = areaIn(*panel, panel->xxTitle(), QPoint());
        xxTitle.setRight(xxTitle.right() + half);
        QRect xxPlot = areaIn(*panel, panel->xxPlot(), QPoint());
        xxPlot.setRight(xxPlot.right() + half);
        QRect xxRuler = areaIn(*panel, panel->xxRuler(), QPoint());
        xxRuler.setRight(xxRuler.right() + half);
        const QRect dRuler = areaIn(*panel, panel->diameterRuler(), QPoint()).adjusted(-half, 0, 0, 0);

        const paintrec::Item *title = rec.textAt(QStringLiteral("Y-Y' 偏移量(m)"));
        QVERIFY(title);
        QVERIFY(qAbs(title->rect.center().x() - (xxTitle.left() + xxTitle.right() + 1) / 2.0) <= 1.5);
        QVERIFY(!rec.textAt(QStringLiteral("X-X' 偏移量(m)")));
        // "0.0" only in the one offset ruler; the diameter ruler centred on its widened strip.
        QCOMPARE(rec.textsEqual(QStringLiteral("0.0")).size(), 1);
        const int cX = int((xxRuler.left() + xxRuler.right()) * 0.5);
        const int cD = int((dRuler.left() + dRuler.right()) * 0.5);
        QVERIFY(rec.hasLine(QPointF(cX, xxRuler.bottom()), QPointF(cX, xxRuler.bottom() - scaled(8, true)), Qt::black));
        QVERIFY(rec.hasLine(QPointF(cD, xxRuler.bottom()), QPointF(cD, xxRuler.bottom() - scaled(8, true)), Qt::black));

        // Y-Y' walls with the centre line between them, all inside the widened column.
        const QVector<paintrec::Item> red = rec.polylines(Qt::red);
        QCOMPARE(red.size(), 3);
        for (int i = 0; i < plan.points; ++i) {
            const synth::PointTruth &t = hole.truth.points[i];
            const AnaDataConstPtr r = CurrentFileInfo::instance()->anaData(i);
            QVERIFY(std::abs(getSampleDistance(hole.header, i, r->nFirstWavePos[2]) - t.wall[2]) < 1e-6);
            QCOMPARE(int(red[0].points[i].x()), wallX(cX, -1, getSampleDistance(hole.header, i, r->nFirstWavePos[2]), designSizeMM(hole.header) / 1000.0, xxPlot));
            QCOMPARE(int(red[1].points[i].x()), wallX(cX, +1, getSampleDistance(hole.header, i, r->nFirstWavePos[0]), designSizeMM(hole.header) / 1000.0, xxPlot));
        }
    }

    void centreLinesFollowTheHeaderOption()
    {
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(40));
        QVERIFY(hole.ok());
        const std::size_t option = offsetof(_report_options, bPXYCenterLines);
        auto panel = printPanel(QSize(900, 800));
        hole.header->fyk.reportOptions[option] = 0;
        QCOMPARE(drawAt(*panel, hole.header, QPoint()).polylines(Qt::red).size(), 4);
        hole.header->fyk.reportOptions[option] = 1;
        QCOMPARE(drawAt(*panel, hole.header, QPoint()).polylines(Qt::red).size(), 6);
    }

    // Walls beyond the design size and diameters outside half to one and a half of it stay on
    // the plots' edges.
    void positionsHeldInsideThePlots()
    {
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(40));
        QVERIFY(hole.ok());
        auto panel = printPanel(QSize(900, 800));
        for (float design : {0.3f, 10.0f}) {
            hole.header->fyk.fDesignDiameter = design;
            const paintrec::Recording rec = drawAt(*panel, hole.header, QPoint());
            const QRect xx = areaIn(*panel, panel->xxPlot(), QPoint());
            const QRect d = areaIn(*panel, panel->diameterPlot(), QPoint());
            const QVector<paintrec::Item> red = rec.polylines(Qt::red);
            const QVector<paintrec::Item> blue = rec.polylines(Qt::blue);
            QCOMPARE(blue.size(), 1);
            for (int i = 0; i < 40; ++i) {
                if (design < 1.0f) {
                    QCOMPARE(int(red[0].points[i].x()), xx.left());
                    QCOMPARE(int(red[1].points[i].x()), xx.right());
                    QCOMPARE(int(blue[0].points[i].x()), d.right());
                } else {
                    QCOMPARE(int(blue[0].points[i].x()), d.left());
                }
            }
        }
    }

    // A square pile is drawn against the mean of its design sides, not its stale diameter field.
    void squarePileUsesItsDesignSides()
    {
        viewfixture::ViewFixture fx;
        synth::HolePlan plan = viewfixture::defaultPlan(40);
        plan.shape = synth::Shape::SquarePile;
        const viewfixture::Hole hole = fx.loadHole(plan);
        QVERIFY(hole.ok());
        hole.header->fyk.nSquareSide1 = 1000;
        hole.header->fyk.nSquareSide2 = 1400;
        hole.header->fyk.fDesignDiameter = 0.0f;
        auto panel = printPanel(QSize(900, 800));
        const paintrec::Recording rec = drawAt(*panel, hole.header, QPoint());
        QCOMPARE(rec.textsEqual(QStringLiteral("1.20")).size(), 5); // offset rulers 2 x 2, diameter centre
        QVERIFY(rec.textAt(QStringLiteral("0.60")));
        QVERIFY(rec.textAt(QStringLiteral("1.80")));
        QCOMPARE(rec.polylines(Qt::blue).size(), 1);
        QCOMPARE(rec.polylines(Qt::red).size(), 6);
    }

    // No design size (a hole whose diameter was never entered): frames, rulers and grid, no
    // curve. No depth below 0 m: frames only.
    void nothingPlacedWithoutDesignOrDepth()
    {
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(40));
        QVERIFY(hole.ok());
        auto panel = printPanel(QSize(900, 800));
        for (float design : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
            hole.header->fyk.fDesignDiameter = design;
            const paintrec::Recording rec = drawAt(*panel, hole.header, QPoint());
            QVERIFY(rec.polylines(Qt::red).isEmpty());
            QVERIFY(rec.polylines(Qt::blue).isEmpty());
            QCOMPARE(rec.rects().size(), 9);
        }
        hole.header->fyk.fDesignDiameter = 1.2f;
        hole.header->fyk.fEncoderSpacing = 0.0f;
        const paintrec::Recording rec = drawAt(*panel, hole.header, QPoint());
        QCOMPARE(rec.rects().size(), 9);
        QVERIFY(rec.lines().isEmpty());
        QVERIFY(rec.polylines(Qt::red).isEmpty());
        QVERIFY(rec.textAt(QStringLiteral("孔径曲线(m)")));
    }

    // One record: only the titles; the painter comes back as it was given on every road.
    void oneRecordDrawsTitlesAndKeepsThePainter()
    {
        viewfixture::ViewFixture fx;
        for (int points : {1, 40}) {
            const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(points));
            QVERIFY(hole.ok());
            auto panel = printPanel(QSize(900, 800));
            paintrec::RecordingPaintDevice device(QSize(1000, 900), 300);
            QPainter p(&device);
            const QPen pen(QColor(10, 20, 30), 3, Qt::DotLine);
            QFont font = p.font();
            font.setPixelSize(17);
            p.setPen(pen);
            p.setFont(font);
            p.translate(5, 6);
            CkOffsetCurveWidget::drawOffsetCurves(&p, 0, 0, panel.get(), hole.header);
            QCOMPARE(p.pen(), pen);
            QCOMPARE(p.font(), font);
            QCOMPARE(p.transform(), QTransform::fromTranslate(5, 6));
            p.end();
            const paintrec::Recording &rec = device.recording();
            if (points == 1) {
                QCOMPARE(rec.texts().size(), 3);
                QVERIFY(rec.lines().isEmpty());
                QVERIFY(rec.rects().isEmpty());
            } else {
                QVERIFY(!rec.polylines(Qt::red).isEmpty());
            }
        }
        // Neither a header nor a panel of this kind: nothing drawn.
        auto panel = printPanel(QSize(900, 800));
        QWidget other;
        paintrec::RecordingPaintDevice device(QSize(1000, 900), 300);
        {
            QPainter p(&device);
            CkOffsetCurveWidget::drawOffsetCurves(&p, 0, 0, panel.get(), FileHeaderPtr());
            CkOffsetCurveWidget::drawOffsetCurves(&p, 0, 0, &other, CurrentFileInfo::instance()->fileHeader());
        }
        QVERIFY(device.recording().isEmpty());
    }

    // The report draws the panel at its area's corner: every coordinate moves by that corner.
    void drawnAtAnOffset()
    {
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(60));
        QVERIFY(hole.ok());
        auto panel = printPanel(QSize(800, 600));
        const paintrec::Recording a = drawAt(*panel, hole.header, QPoint());
        const paintrec::Recording b = drawAt(*panel, hole.header, QPoint(100, 50));
        QCOMPARE(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i) {
            const paintrec::Item &p = a.items()[i];
            const paintrec::Item &q = b.items()[i];
            QCOMPARE(q.kind, p.kind);
            QCOMPARE(q.points.size(), p.points.size());
            for (int k = 0; k < p.points.size(); ++k)
                QCOMPARE(q.points[k], p.points[k] + QPointF(100, 50));
            if (p.kind == paintrec::Kind::Rect || p.kind == paintrec::Kind::Text)
                QCOMPARE(q.rect, p.rect.translated(100, 50));
        }
    }

    void clickFocusesTheRecordUnderIt()
    {
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(100));
        QVERIFY(hole.ok());
        CkOffsetCurveWidget w(false);
        w.resize(900, 700);
        w.grab();
        QSignalSpy spy(&w, &CkOffsetCurveWidget::focusWaveIndexChanged);
        const QRect xx(w.xxPlot()->mapTo(&w, QPoint()), w.xxPlot()->size());
        const QRect d(w.diameterPlot()->mapTo(&w, QPoint()), w.diameterPlot()->size());
        const QRect yy(w.yyPlot()->mapTo(&w, QPoint()), w.yyPlot()->size());
        // The record whose share of the plot height holds the click.
        const auto share = [](const QRect &plot, int y) { return int(double(y - plot.top()) / plot.height() * 100); };
        const struct {
            QPoint at;
            int index; // -1: nothing found
        } clicks[] = {
            {QPoint(xx.center().x(), xx.top()), 0},
            {QPoint(xx.center().x(), xx.top() + xx.height() / 2), share(xx, xx.top() + xx.height() / 2)},
            {QPoint(d.center().x(), d.bottom()), share(d, d.bottom())},
            {QPoint(yy.center().x(), yy.center().y()), -1},
            {QPoint(xx.center().x(), 2), -1},
        };
        for (const auto &c : clicks) {
            spy.clear();
            QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, c.at);
            QCOMPARE(w.focusIndex(), c.index);
            QCOMPARE(spy.size(), c.index >= 0 ? 1 : 0);
            if (c.index >= 0)
                QCOMPARE(spy.first().first().toLongLong(), qlonglong(c.index));
        }
    }

    // On screen the panel fills itself white and draws the open file.
    void screenPaintDrawsTheOpenFile()
    {
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(60));
        QVERIFY(hole.ok());
        CkOffsetCurveWidget w(false);
        w.resize(900, 700);
        w.grab();
        const paintrec::Recording rec = paintrec::record(w);
        QVERIFY(!rec.rects(Qt::white).isEmpty());
        QCOMPARE(rec.polylines(Qt::blue).size(), 1);
        QCOMPARE(rec.polylines(Qt::blue).first().points.size(), 60);
    }
};

QTEST_MAIN(TstOffsetCurveWidget)
#include "tst_offsetcurvewidget.moc"
