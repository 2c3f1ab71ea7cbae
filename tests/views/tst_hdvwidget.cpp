// The diameter graph, read back through the recording device at coordinates computed here from
// the child areas: the diameter axis for several distance spans, the design line of a hole and of
// a square pile, the verticality curve held inside its plot and the tolerance line, depth labels
// and grid every 40 records, the focus by click (index, signal, marker, texts above the line in
// the lower half, nothing outside the plots), no axis without a distance span, the print form,
// the screen and print factors, English titles and the mark cleared for another file.

#include "common/views/RecordingPaintDevice.h"
#include "common/views/Retranslation.h"
#include "common/views/ScaleCheck.h"
#include "common/views/TextFit.h"
#include "common/views/GroupRangesScope.h"
#include "common/views/ViewFixture.h"

#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "platform/ui/FontSetup.h"
#include "views/CkHDVWidget.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using viewfixture::GroupRangesScope;

namespace {

const QSize kSize(900, 640);

// A graph laid out at kSize, as the page shows it.
std::unique_ptr<CkHDVWidget> makeGraph(bool print = false)
{
    std::unique_ptr<CkHDVWidget> g(new CkHDVWidget(print));
    g->resize(kSize);
    g->layout()->activate();
    return g;
}

QRect areaOf(CkHDVWidget &g, QWidget *child)
{
    return QRect(child->mapTo(&g, QPoint(0, 0)), child->size());
}

// Texts whose box centre lies inside rect widened by dx and dy, in drawing order.
QStringList textsIn(const paintrec::Recording &rec, const QRect &rect, int dx = 3, int dy = 3)
{
    QStringList out;
    for (const paintrec::Item &t : rec.texts())
        if (rect.adjusted(-dx, -dy, dx, dy).contains(t.rect.center().toPoint()))
            out << t.text;
    return out;
}

QVector<paintrec::Item> dashed(const paintrec::Recording &rec, const QColor &colour)
{
    QVector<paintrec::Item> out;
    for (const paintrec::Item &l : rec.lines(colour))
        if (l.penStyle == Qt::DashLine)
            out << l;
    return out;
}

// Clicks at a point of the graph.
void clickAt(CkHDVWidget &g, const QPoint &p)
{
    QTest::mouseClick(&g, Qt::LeftButton, Qt::NoModifier, p);
}

} // namespace

class TstHdvWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installFontSubstitutions();
    }

    void diameterAxis_data()
    {
        QTest::addColumn<float>("speed");   // sets the distance span: delay and probe 0, so M = speed / 1000
        QTest::addColumn<int>("span");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("1.0 m") << 1000.0f << 2000 << 200 << 10 << 2000
                               << QStringList{"2000", "1600", "1200", "800", "400", "0"};
        QTest::newRow("1.2 m") << 1200.0f << 2400 << 400 << 6 << 2400 << QStringList{"2400", "1600", "800", "0"};
        QTest::newRow("2.0 m") << 2000.0f << 4000 << 600 << 7 << 4200 << QStringList{"3600", "2400", "1200", "0"};
        // The generator's own hole (sampling untouched): 1.68 m.
        QTest::newRow("generated 1.68 m") << 0.0f << 3360 << 600 << 6 << 3600 << QStringList{"3600", "2400", "1200", "0"};
    }

    void diameterAxis()
    {
        QFETCH(float, speed);
        QFETCH(int, span);
        QFETCH(int, step);
        QFETCH(int, steps);
        QFETCH(int, maximum);
        QFETCH(QStringList, labels);
        GroupRangesScope globals;
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(60));
        QVERIFY(hole.ok());
        if (speed > 0) {
            _fyk_file_header &h = hole.header->fyk;
            h.fSoundSpeed = speed;
            h.nDelay = 0;
            h.nMudZeroOffset = 0;
            h.fProbeDiameter = 0;
        }
        double start = 0, end = 0;
        getMudDistanceRange(hole.header, &start, &end);
        const HdvDiameterAxis axis = HdvDiameterAxis::forSpan(end);
        QCOMPARE(axis.span, span);
        QCOMPARE(axis.step, step);
        QCOMPARE(axis.steps, steps);
        QCOMPARE(axis.maximum, maximum);

        auto g = makeGraph();
        const paintrec::Recording rec = paintrec::record(*g);
        const QRect ruler = areaOf(*g, g->diameterRuler());
        // Labels for even steps, right (0) to left (maximum): sorted by x they read from the left.
        QVector<paintrec::Item> found;
        for (const paintrec::Item &t : rec.texts())
            if (ruler.adjusted(-3, -3, 3, 3).contains(t.rect.center().toPoint()))
                found << t;
        std::sort(found.begin(), found.end(), [](const paintrec::Item &a, const paintrec::Item &b) {
            return a.rect.center().x() < b.rect.center().x();
        });
        QStringList read;
        for (const paintrec::Item &t : found)
            read << t.text;
        QCOMPARE(read, labels);
        // Each label is centred on its tick at trunc(right - i * width / n).
        for (int i = 0; i <= steps; i += 2) {
            const int x = int(ruler.right() - double(i) * ruler.width() / steps);
            QVERIFY2(rec.hasLine(QPointF(x, ruler.bottom()), QPointF(x, ruler.bottom() - 8), Qt::black),
                     qPrintable(QStringLiteral("tick %1 at %2").arg(i).arg(x)));
            const paintrec::Item *t = rec.textAt(QString::number(i * step));
            QVERIFY(t);
            QVERIFY(std::abs(t->rect.center().x() - x) <= 1.5);
        }
    }

    void designLine_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("expectedMM");
        QTest::newRow("hole: the design diameter") << 0 << 1200.0;
        // A square pile's design diameter field is set too, and must not be taken.
        QTest::newRow("square pile: the mean of its sides") << 2 << 900.0;
    }

    void designLine()
    {
        QFETCH(int, shape);
        QFETCH(double, expectedMM);
        GroupRangesScope globals;
        viewfixture::ViewFixture fx;
        synth::HolePlan plan = viewfixture::defaultPlan(60);
        plan.shape = shape == 2 ? synth::Shape::SquarePile : synth::Shape::Round;
        const viewfixture::Hole hole = fx.loadHole(plan);
        QVERIFY(hole.ok());
        hole.header->fyk.fDesignDiameter = 1.2f;
        hole.header->fyk.nSquareSide1 = 800;
        hole.header->fyk.nSquareSide2 = 1000;
        auto g = makeGraph();
        const paintrec::Recording rec = paintrec::record(*g);
        const QRect plot = areaOf(*g, g->diameterWidget());
        const int x = int(plot.right() - expectedMM / 3600.0 * plot.width());
        const QVector<paintrec::Item> red = dashed(rec, Qt::red);
        QCOMPARE(red.size(), 1);
        QVERIFY(red[0].isVertical());
        QCOMPARE(red[0].points[0].x(), double(x));
        QCOMPARE(std::min(red[0].points[0].y(), red[0].points[1].y()), double(plot.top()));
        QCOMPARE(std::max(red[0].points[0].y(), red[0].points[1].y()), double(plot.bottom()));
        // 1,200 mm lies on a ruler step: the grid line there must not cover the design line.
        int redAt = -1, grayAt = -1;
        for (int i = 0; i < rec.size(); ++i) {
            const paintrec::Item &item = rec.items()[i];
            if (item.kind != paintrec::Kind::Line || item.penStyle != Qt::DashLine || item.points[0].x() != x || !item.isVertical())
                continue;
            if (item.penColor == QColor(Qt::red))
                redAt = i;
            else if (item.penColor == QColor(Qt::lightGray))
                grayAt = i;
        }
        if (shape == 0)
            QVERIFY(grayAt >= 0);
        QVERIFY(redAt > grayAt);
    }

    // A verticality beyond 10 % stands at the plot's right edge, 0 % at its left edge; the
    // tolerance line at the header's percentage of the 10 % axis.
    void verticalityInsideItsPlot()
    {
        GroupRangesScope globals;
        viewfixture::ViewFixture fx;
        synth::HolePlan plan = viewfixture::defaultPlan(40);
        plan.inclinationX = 0.12; // 12 % from the first record on
        const viewfixture::Hole hole = fx.loadHole(plan);
        QVERIFY(hole.ok());
        hole.header->fyk.fVerticalityTolerance = 0.5f;
        const AnaDataConstList *list = CurrentFileInfo::instance()->anaDataList();
        QVERIFY(getVerticality(hole.header, list, 0, 5) > 10.0);
        auto g = makeGraph();
        const paintrec::Recording rec = paintrec::record(*g);
        const QRect plot = areaOf(*g, g->verticalityWidget());
        const QVector<paintrec::Item> blue = rec.polylines(Qt::blue);
        QCOMPARE(blue.size(), 1);
        QCOMPARE(blue[0].points.size(), 40);
        QCOMPARE(blue[0].points[0].x(), double(plot.left()));
        for (int j = 1; j < 40; ++j)
            QCOMPARE(blue[0].points[j].x(), double(plot.right()));

        const QVector<paintrec::Item> tolerance = dashed(rec, Qt::blue);
        QCOMPARE(tolerance.size(), 1);
        QCOMPARE(tolerance[0].points[0].x(), double(int(plot.left() + plot.width() * 0.05)));
        // The verticality ruler takes the depth decimals.
        ReportOptions.nDepthDecimalPlaces = 1;
        const paintrec::Recording three = paintrec::record(*g);
        QCOMPARE(textsIn(three, areaOf(*g, g->verticalityRuler())),
                 QStringList({"0.000", "2.000", "4.000", "6.000", "8.000", "10.000"}));
    }

    // With 100 records: depth labels at records 0, 40, 80 and the last; grid lines at 40 and 80
    // (record 0 is too near the top); points of the diameter curve at the diameters' places.
    void depthColumnAndCurve()
    {
        GroupRangesScope globals;
        ReportOptions.nDepthDecimalPlaces = 0;
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(100));
        QVERIFY(hole.ok());
        auto g = makeGraph();
        const paintrec::Recording rec = paintrec::record(*g);
        const QRect depth = areaOf(*g, g->depthWidget());
        const QRect dPlot = areaOf(*g, g->diameterWidget());
        const QRect vPlot = areaOf(*g, g->verticalityWidget());
        const auto yOf = [&](int j) { return int(depth.top() + double(depth.height()) / 100 * j); };
        // Depth index 20 + j at 50 mm.
        QCOMPARE(textsIn(rec, depth, 0, 12), QStringList({"1.00", "3.00", "5.00", "5.95"}));
        for (int j : {0, 40, 80})
            QVERIFY(rec.hasTextAt(QString::number((20 + j) * 0.05, 'f', 2), QPointF(depth.center().x(), yOf(j)), 2.0));
        const paintrec::Item *last = rec.textAt(QStringLiteral("5.95"));
        // The last depth sits on the column's bottom edge, in a strip reaching 10 px below it.
        QVERIFY(last && last->rect.bottom() <= depth.bottom() + 11 && last->rect.bottom() >= depth.bottom() + 4);
        QVector<int> gridRows;
        for (const paintrec::Item &l : dashed(rec, Qt::lightGray))
            if (l.isHorizontal() && l.points[0].x() == dPlot.left())
                gridRows << int(l.points[0].y());
        QCOMPARE(gridRows, QVector<int>({yOf(40), yOf(80)}));
        for (const paintrec::Item &l : dashed(rec, Qt::lightGray))
            if (l.isHorizontal() && l.points[0].x() == vPlot.left())
                QVERIFY(l.points[0].y() == yOf(40) || l.points[0].y() == yOf(80));

        const QVector<paintrec::Item> red = rec.polylines(Qt::red);
        QCOMPARE(red.size(), 1);
        QCOMPARE(red[0].points.size(), 100);
        // The diameter curve keeps to its own plot (a damaged record cannot cross the depth column).
        QVERIFY(red[0].clipped);
        QCOMPARE(red[0].clip.toRect(), dPlot);
        const AnaDataConstList *list = CurrentFileInfo::instance()->anaDataList();
        for (int j : {0, 37, 99}) {
            const double a = getSectionDiameter(hole.header, list, j).first;
            QVERIFY(a > 1.0 && a < 1.5);
            QCOMPARE(red[0].points[j], QPointF(int(dPlot.right() - a * 1000.0 / 3600.0 * dPlot.width()), yOf(j)));
        }
    }

    void clickFocuses()
    {
        GroupRangesScope globals;
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(100));
        QVERIFY(hole.ok());
        auto g = makeGraph();
        g->show();
        QVERIFY(QTest::qWaitForWindowExposed(g.get()));
        const QRect dPlot = areaOf(*g, g->diameterWidget());
        const QRect vPlot = areaOf(*g, g->verticalityWidget());
        const QRect depth = areaOf(*g, g->depthWidget());
        QSignalSpy spy(g.get(), &CkHDVWidget::focusWaveIndexChanged);

        clickAt(*g, QPoint(dPlot.center().x(), dPlot.top() + int(std::ceil(dPlot.height() * 0.25))));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.last().at(0).toLongLong(), 25LL);
        QCOMPARE(g->focusIndex(), 25);
        {
            const paintrec::Recording rec = paintrec::record(*g);
            const int yF = int(depth.top() + double(depth.height()) / 100 * 25);
            QVERIFY(rec.hasLine(QPointF(dPlot.left(), yF), QPointF(dPlot.right(), yF), Qt::black));
            QVERIFY(rec.hasLine(QPointF(vPlot.left(), yF), QPointF(vPlot.right(), yF), Qt::black));
            const AnaDataConstList *list = CurrentFileInfo::instance()->anaDataList();
            const QString d = QStringLiteral("D=%1mm").arg(int(getSectionDiameter(hole.header, list, 25).first * 1000.0));
            const QString k = QStringLiteral("K=%1%").arg(QString::number(getVerticality(hole.header, list, 0, 25), 'f', 2));
            const paintrec::Item *dt = rec.textAt(d);
            const paintrec::Item *kt = rec.textAt(k);
            QVERIFY2(dt && kt, qPrintable(rec.textStrings().join(QLatin1Char('|'))));
            QCOMPARE(dt->penColor, QColor(Qt::red));
            QCOMPARE(kt->penColor, QColor(Qt::blue));
            // Upper half: at the line, right-aligned 10 px inside each plot's right edge.
            QVERIFY(std::abs(dt->rect.center().y() - (yF + dt->rect.height() / 2)) <= 3);
            QVERIFY(std::abs(dt->rect.right() - (dPlot.right() - 10)) <= 2);
            QVERIFY(std::abs(kt->rect.right() - (vPlot.right() - 10)) <= 2);
        }

        // The verticality plot focuses alike; in the lower half the texts go 20 px above the line.
        clickAt(*g, QPoint(vPlot.center().x(), vPlot.top() + int(std::ceil(vPlot.height() * 0.75))));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.last().at(0).toLongLong(), 75LL);
        {
            const paintrec::Recording rec = paintrec::record(*g);
            const int yF = int(depth.top() + double(depth.height()) / 100 * 75);
            const AnaDataConstList *list = CurrentFileInfo::instance()->anaDataList();
            const paintrec::Item *dt =
                rec.textAt(QStringLiteral("D=%1mm").arg(int(getSectionDiameter(hole.header, list, 75).first * 1000.0)));
            QVERIFY(dt);
            QVERIFY(std::abs(dt->rect.center().y() - (yF - 20 + dt->rect.height() / 2)) <= 3);
        }

        const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
        if (!shots.isEmpty()) {
            QVERIFY(QDir().mkpath(shots));
            QVERIFY(g->grab().save(QDir(shots).filePath(QStringLiteral("hdv-focus.png"))));
        }

        // Outside both plots: no signal, no mark, no repaint.
        int paints = 0;
        struct Counter : QObject {
            int *n;
            explicit Counter(int *c) : n(c) {}
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    ++*n;
                return false;
            }
        } counter(&paints);
        QCoreApplication::processEvents();
        g->installEventFilter(&counter);
        clickAt(*g, depth.center());
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(g->focusIndex(), -1);
        QCOMPARE(paints, 0);
        clickAt(*g, QPoint(dPlot.right(), dPlot.bottom())); // the border belongs to the plot
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.last().at(0).toLongLong(), 99LL);
        QTRY_VERIFY(paints > 0);
        g->removeEventFilter(&counter);

        // Another file: the graph's own mark goes.
        g->clearData();
        QCOMPARE(g->focusIndex(), -1);
        const paintrec::Recording cleared = paintrec::record(*g);
        for (const QString &t : cleared.textStrings())
            QVERIFY2(!t.startsWith(QLatin1String("D=")) && !t.startsWith(QLatin1String("K=")), qPrintable(t));
    }

    // Every text of the graph reads whole: the axis figures stand above the ticks, the depth
    // figures centred on theirs and clear of them (the column widens for a deep hole's "400.950"),
    // depth labels of a long recording thinned where they would crowd, and the focus values where
    // the curve does not run, on a white ground that keeps the grid out of them. Nothing overlaps,
    // leaves the graph or has a line through it.
    void everyTextReadsWhole_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("samples");
        QTest::addColumn<float>("spacing"); // mm per depth step
        QTest::addColumn<double>("radius");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("focusAt"); // fraction of the plot's height; below 0 no focus
        QTest::addColumn<bool>("threeDecimals");
        QTest::newRow("6 m, no focus") << 100 << 400 << 50.0f << 0.6 << QSize(900, 640) << -1.0 << false;
        QTest::newRow("6 m, focus in the upper half") << 100 << 400 << 50.0f << 0.6 << QSize(900, 640) << 0.25 << false;
        QTest::newRow("6 m, focus in the lower half, narrow") << 100 << 400 << 50.0f << 0.6 << QSize(560, 640) << 0.75 << false;
        QTest::newRow("small hole: the curve where the value would stand") << 100 << 400 << 50.0f << 0.25 << QSize(700, 640) << 0.3 << false;
        QTest::newRow("200.64 m") << 399 << 400 << 480.0f << 0.6 << QSize(900, 640) << 0.5 << false;
        QTest::newRow("200.64 m, narrow, focus at the bottom") << 399 << 400 << 480.0f << 0.6 << QSize(560, 640) << 0.99 << false;
        // 30 depth marks about 10 px apart (7 in the lowest graph): the labels thin out, no tick runs
        // through one.
        QTest::newRow("205 m in 1200 records") << 1200 << 100 << 168.0f << 0.45 << QSize(900, 400) << 0.4 << false;
        QTest::newRow("122 m in 1200 records") << 1200 << 100 << 100.0f << 0.45 << QSize(900, 400) << -1.0 << false;
        QTest::newRow("6 m in 1200 records in a low graph: narrow labels between the ticks") << 1200 << 100 << 5.0f << 0.45
                                                                                              << QSize(900, 300) << -1.0 << false;
        // Long holes: 2,000 points of 50 mm, and deep holes whose figures run to four digits before
        // the point, one in a graph low enough that its marks lie as close as 8,000 points' would
        // in a tall one (each 8,000-point load takes half a gigabyte and seconds).
        QTest::newRow("100 m in 2,000 records") << 2000 << 100 << 50.0f << 0.6 << QSize(900, 840) << -1.0 << false;
        QTest::newRow("400 m in 2,000 records, three decimals, low graph") << 2000 << 100 << 200.0f << 0.6 << QSize(900, 300) << 0.5 << true;
        QTest::newRow("1,200 m in 2,000 records, three decimals") << 2000 << 100 << 600.0f << 0.6 << QSize(900, 840) << -1.0 << true;
    }
    void everyTextReadsWhole()
    {
        QFETCH(int, points);
        QFETCH(int, samples);
        QFETCH(float, spacing);
        QFETCH(double, radius);
        QFETCH(QSize, size);
        QFETCH(double, focusAt);
        QFETCH(bool, threeDecimals);
        GroupRangesScope globals;
        // The program's own font, as its labels read.
        const QFont saved = QApplication::font();
        QFont font = saved;
        font.setFamily(QStringLiteral("微软雅黑"));
        font.setPixelSize(13);
        QApplication::setFont(font);
        const auto restore = qScopeGuard([&saved] { QApplication::setFont(saved); });
        viewfixture::ViewFixture fx;
        synth::HolePlan plan = viewfixture::defaultPlan(points);
        plan.samples = samples;
        plan.encoderSpacing = spacing;
        plan.radius = radius;
        plan.radiusAmplitude = 0.01;
        // Long holes as raw recordings, which keep only the samples taken (a 2,000-point analysis
        // file is 70 MB).
        const viewfixture::Hole hole = fx.loadHole(plan, points >= 2000 ? synth::FileVersion::Raw16 : synth::FileVersion::Ana20);
        QVERIFY(hole.ok());
        ReportOptions.nDepthDecimalPlaces = threeDecimals ? 1 : 0; // the load takes the stored options
        auto g = makeGraph();
        g->resize(size);
        g->show();
        QVERIFY(QTest::qWaitForWindowExposed(g.get()));
        const QRect dPlot = areaOf(*g, g->diameterWidget());
        if (focusAt >= 0)
            clickAt(*g, QPoint(dPlot.center().x(), dPlot.top() + int(dPlot.height() * focusAt)));
        const paintrec::Recording rec = paintrec::record(*g);
        QStringList faults = textfit::check(*g, QStringLiteral("graph"));
        // The depth figures keep clear of every tick, measured on their font's boxes.
        const QRect depth = areaOf(*g, g->depthWidget());
        faults << textfit::clearanceFaults(rec, QStringLiteral("depth column"), QRectF(depth).adjusted(0, -20, 0, 20), 2.0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // Depth labels on the depth column: as many as have room, the last depth always.
        int depthLabels = 0;
        for (const paintrec::Item &t : rec.texts())
            depthLabels += depth.adjusted(0, -20, 0, 20).contains(t.rect.center().toPoint()) && t.text.contains(QLatin1Char('.'));
        QVERIFY2(depthLabels >= std::min(points / 40 + 1, depth.height() / 40), qPrintable(QString::number(depthLabels)));
        // The last depth is always written; the focus values when a depth is focused.
        const AnaDataConstList *list = CurrentFileInfo::instance()->anaDataList();
        const double lastDepth = list->last()->nDepthIndex * double(spacing) / 1000.0;
        QVERIFY2(rec.textAt(QString::number(lastDepth, 'f', threeDecimals ? 3 : 2)), qPrintable(rec.textStrings().join(QLatin1Char('|')) + QString::number(lastDepth, 'f', 3)));
        QStringList marks;
        for (const QString &t : rec.textStrings())
            if (t.startsWith(QLatin1String("D=")) || t.startsWith(QLatin1String("K=")))
                marks << t;
        QCOMPARE(marks.size(), focusAt >= 0 ? 2 : 0);
        // The values stand where their curve does not run: the ground hides what lies under them,
        // and the curve at the focused depth is what the user looks at.
        for (const QString &mark : marks) {
            const QRectF box = rec.textAt(mark)->rect;
            const QColor colour = mark.startsWith(QLatin1String("D=")) ? QColor(Qt::red) : QColor(Qt::blue);
            for (const paintrec::Item &curve : rec.polylines(colour))
                for (int k = 1; k < curve.points.size(); ++k)
                    QVERIFY2(!textfit::crosses(QLineF(curve.points[k - 1], curve.points[k]), box.adjusted(1, 1, -1, -1)),
                             qPrintable(QStringLiteral("%1 over its curve at %2,%3").arg(mark).arg(curve.points[k].x()).arg(curve.points[k].y())));
        }
    }

    // Neither group range set: no distance span, so no diameter axis, design line or curve, and
    // nothing drawn at a coordinate that a division by zero would give.
    void noSpanNoAxis()
    {
        GroupRangesScope globals;
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(30));
        QVERIFY(hole.ok());
        setMudGroupRange(-1, -1);
        setDryGroupRange(-1, -1);
        auto g = makeGraph();
        const paintrec::Recording rec = paintrec::record(*g);
        QVERIFY(rec.polylines(Qt::red).isEmpty());
        QVERIFY(dashed(rec, Qt::red).isEmpty());
        QCOMPARE(rec.polylines(Qt::blue).size(), 1);
        QVERIFY(textsIn(rec, areaOf(*g, g->diameterRuler())).isEmpty());
        const QRectF bounds(QPointF(-1, -1), QSizeF(kSize.width() + 2, kSize.height() + 2));
        for (const paintrec::Item &item : rec.items())
            for (const QPointF &p : item.points)
                QVERIFY2(std::isfinite(p.x()) && std::isfinite(p.y()) && bounds.contains(p),
                         qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    }

    // Built for print: no margins, the outline of the whole graph and the three titles drawn by
    // the painter in their colours, no focus mark.
    void printForm()
    {
        GroupRangesScope globals;
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(100));
        QVERIFY(hole.ok());
        auto g = makeGraph(true);
        QCOMPARE(g->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
        const QRect dPlot = areaOf(*g, g->diameterWidget());
        clickAt(*g, QPoint(dPlot.center().x(), dPlot.top() + int(std::ceil(dPlot.height() * 0.5))));
        QCOMPARE(g->focusIndex(), 50);

        paintrec::RecordingPaintDevice device(kSize);
        {
            QPainter p(&device);
            CkHDVWidget::drawHdvCurves(&p, 0, 0, g.get(), hole.header);
        }
        const paintrec::Recording &rec = device.recording();
        bool outline = false;
        for (const paintrec::Item &r : rec.rects())
            outline |= r.rect.toRect() == QRect(QPoint(0, 0), kSize);
        QVERIFY(outline);
        const struct {
            QLabel *label;
            QColor colour;
        } titles[] = {{g->diameterTitle(), Qt::red}, {g->depthTitle(), Qt::black}, {g->verticalityTitle(), Qt::blue}};
        for (const auto &t : titles) {
            const QString text = t.label->text().split(QLatin1Char('\n')).first();
            const QVector<paintrec::Item> found = rec.textsEqual(text);
            QVERIFY2(found.size() == 1, qPrintable(text));
            QCOMPARE(found[0].penColor, t.colour);
            QVERIFY(areaOf(*g, t.label).adjusted(-2, -2, 2, 2).contains(found[0].rect.center().toPoint()));
        }
        for (const QString &t : rec.textStrings())
            QVERIFY(!t.startsWith(QLatin1String("D=")));
        // Drawn at an offset, everything moves with it.
        paintrec::RecordingPaintDevice shifted(kSize + QSize(40, 30));
        {
            QPainter p(&shifted);
            CkHDVWidget::drawHdvCurves(&p, 40, 30, g.get(), hole.header);
        }
        QVERIFY(shifted.recording().textAt(QStringLiteral("2400")));
        QCOMPARE(shifted.recording().textAt(QStringLiteral("2400"))->rect.center() - QPointF(40, 30),
                 rec.textAt(QStringLiteral("2400"))->rect.center());
        // A widget of another class draws nothing.
        paintrec::RecordingPaintDevice other(kSize);
        {
            QPainter p(&other);
            QWidget plain;
            CkHDVWidget::drawHdvCurves(&p, 0, 0, &plain, hole.header);
        }
        QVERIFY(other.recording().isEmpty());
    }

    // Rulers stand exactly over their plots, so the axis labels read the curve's scale.
    void rulersOverPlots()
    {
        for (bool print : {false, true}) {
            auto g = makeGraph(print);
            QCOMPARE(areaOf(*g, g->diameterRuler()).left(), areaOf(*g, g->diameterWidget()).left());
            QCOMPARE(areaOf(*g, g->diameterRuler()).width(), areaOf(*g, g->diameterWidget()).width());
            QCOMPARE(areaOf(*g, g->verticalityRuler()).left(), areaOf(*g, g->verticalityWidget()).left());
            QCOMPARE(areaOf(*g, g->verticalityRuler()).width(), areaOf(*g, g->verticalityWidget()).width());
        }
    }

    void scaleFactors()
    {
        GroupRangesScope globals;
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(60));
        QVERIFY(hole.ok());
        // The titles are labels: they draw in the program's font, which start-up scales.
        const QFont appFont = QApplication::font();
        const auto make = [appFont](bool print) {
            QFont font = appFont;
            font.setPixelSize(scaled(13, print));
            QApplication::setFont(font);
            return std::unique_ptr<QWidget>(new CkHDVWidget(print));
        };
        const scalecheck::WidgetMaker screen = [make] { return make(false); };
        // The header row is as high as the two-line depth title, whose line height does not
        // double exactly with the font: a pixel or two, where a size that missed the factor is
        // off by its whole size.
        scalecheck::Tolerance tolerance;
        tolerance.geometry = 2.5;
        QCOMPARE(scalecheck::check(2.0, QSize(900, 640), screen, tolerance), QStringList());
        const scalecheck::WidgetMaker print = [make] { return make(true); };
        // The print factor is checked at 2 (at 3.125 the whole pixels the layout and the
        // truncations give at factor 1 grow past any useful tolerance); the page's own sizes
        // are checked below at 3.125.
        QCOMPARE(scalecheck::check(2.0, QSize(600, 400), print, tolerance, scalecheck::Factor::Print), QStringList());
        QApplication::setFont(appFont);
        scalecheck::ScopedScaleFactors factors(1.0, 3.125);
        CkHDVWidget printed(true);
        QCOMPARE(printed.diameterTitle()->maximumHeight(), 63);
        QCOMPARE(printed.depthWidget()->maximumWidth(), 156);
    }

    void english()
    {
        GroupRangesScope globals;
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(60));
        QVERIFY(hole.ok());
        auto g = makeGraph();
        retranslation::EnglishScope english;
        QVERIFY(english.isLoaded());
        QCOMPARE(retranslation::cjkTexts(g.get()), QStringList());
        QCOMPARE(g->diameterTitle()->text(), QStringLiteral("Diameter(mm)"));
        QCOMPARE(g->depthTitle()->text(), QStringLiteral("Depth\n(m)"));
        QCOMPARE(g->verticalityTitle()->text(), QStringLiteral("Verticality(%)"));
        QCOMPARE(retranslation::cjkTexts(paintrec::record(*g)), QStringList());
    }

    // The width the graph asks for follows its titles through a language change: it is what a
    // graph made afresh in that language asks for.
    void minimumWidthFollowsTitles()
    {
        GroupRangesScope globals;
        viewfixture::ViewFixture fx;
        QVERIFY(fx.loadHole(viewfixture::defaultPlan(60)).ok());
        auto g = makeGraph();
        const int chinese = g->minimumSizeHint().width();
        {
            retranslation::EnglishScope english;
            QVERIFY(english.isLoaded());
            const int fresh = makeGraph()->minimumSizeHint().width();
            QVERIFY(fresh != chinese);
            QCOMPARE(g->minimumSizeHint().width(), fresh);
        }
        QCOMPARE(g->minimumSizeHint().width(), chinese);
    }
};

QTEST_MAIN(TstHdvWidget)
#include "tst_hdvwidget.moc"
