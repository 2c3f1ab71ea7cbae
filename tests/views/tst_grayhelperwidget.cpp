// The section view: its painter read back through the recording device at coordinates computed
// from the layout rules (columns, ruler, grid, first-wave lines, modes), its mapping between
// pixels, rows and samples, and its mouse handling driven by Qt Test events on generated
// recordings: focus clicks, the measuring marker, the status text, the overlay rows and the
// draw pen with its undo steps. A stroke drawn along the green line as painted changes nothing;
// a click on a row focuses that row.

#include "common/views/PenStroke.h"
#include "common/views/GrabProbe.h"
#include "common/views/RecordingPaintDevice.h"
#include "common/views/Retranslation.h"
#include "common/views/ViewFixture.h"

#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/SectionLayout.h"
#include "widgets/ModalSeam.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

CurrentFileInfo *model()
{
    return CurrentFileInfo::instance();
}

// Keeps the process-wide modes, options and selection of one test.
class GlobalsScope
{
public:
    GlobalsScope()
        : m_manual(isManualAdjust())
        , m_signal(isSignalProcessMode())
        , m_options(ReportOptions)
        , m_scale(screenScaleFactor())
    {
        for (int d = 0; d < 4; ++d)
            m_shift[d] = getSignalShift(d);
        resetSectionSelection();
    }
    ~GlobalsScope()
    {
        setManualAdjust(m_manual);
        setSignalProcessMode(m_signal);
        ReportOptions = m_options;
        setScreenScaleFactor(m_scale);
        for (int d = 0; d < 4; ++d)
            setSignalShift(d, m_shift[d]);
        resetSectionSelection();
        model()->setAutoAdjustHeightIdx(-1);
    }

private:
    bool m_manual, m_signal;
    _report_options m_options;
    double m_scale;
    int m_shift[4];
};

void setZoom(int zoom)
{
    model()->editFileHeader([zoom](_file_header_info &h) { h.fyk.nZoomScale = int16_t(zoom); }, false);
}

// A section widget as the container makes it: section index, the pushed header and records,
// one row of zoom pixels per group, 640 wide.
struct Section {
    CkGrayDataHelperWidget widget;
    Section(int section, int zoom, bool gray = true)
    {
        widget.setSectionIndex(section);
        widget.setGrayImageMode(gray);
        viewfixture::pushToView(widget, model()->fileHeader());
        setZoom(zoom);
        widget.resize(640, model()->groupCount() * zoom);
    }
};

paintrec::Recording recordPainter(const QSize &size, int section, bool gray = true, FileHeaderPtr header = {})
{
    paintrec::RecordingPaintDevice device(size);
    {
        QPainter p(&device);
        CkGrayDataHelperWidget::drawAllItems(p, QRect(QPoint(0, 0), size), section, gray,
                                             header ? header : model()->fileHeader(), false);
    }
    return device.recording();
}

// Mouse events with the buttons held that a move carries.
void sendMouse(QWidget &w, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w.mapToGlobal(pos)), button, held, mods);
    QApplication::sendEvent(&w, &e);
}

// The first-wave positions of one direction, record by record.
QVector<int> positions(int direction)
{
    QVector<int> out;
    for (int i = 0; i < model()->groupCount(); ++i)
        out << model()->anaData(i)->nFirstWavePos[direction];
    return out;
}

// The green pieces the widget paints in one column (left of the centre or right of it), in
// drawing order.
QVector<QLineF> greenPieces(CkGrayDataHelperWidget &w, bool left)
{
    const paintrec::Recording rec = paintrec::record(w);
    const int xR = w.layout().xR();
    QVector<QLineF> out;
    for (const paintrec::Item &it : rec.polylines(Qt::green))
        if (it.points.size() == 2 && ((it.points[0].x() <= xR) == left))
            out << QLineF(it.points[0], it.points[1]);
    return out;
}

} // namespace

class TstGrayHelperWidget : public QObject
{
    Q_OBJECT

    viewfixture::ViewFixture m_fx;

    // The generator's default hole (S 400: sample offset 48, image width 448), 60 points.
    void loadDefault(int points = 60)
    {
        const viewfixture::Hole hole = m_fx.loadHole(viewfixture::defaultPlan(points));
        QVERIFY(hole.ok());
        QCOMPARE(model()->imageWidth(1), viewfixture::kImageWidth);
    }

    // A long-sample recording: 4,096 samples per trace.
    void loadLong(int points = 400)
    {
        synth::HolePlan plan = viewfixture::defaultPlan(points);
        plan.samples = 4096;
        const viewfixture::Hole hole = m_fx.loadHole(plan, synth::FileVersion::Ana20, QStringLiteral("long.fyk"));
        QVERIFY(hole.ok());
        QCOMPARE(int(model()->fileHeader()->fyk.nSampleLen), 4096);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_fx.dir() != QString());
        // A right click opens the context menu: closed unchosen here.
        Modal::setMenuHandler([](QMenu *, const QPoint &) -> QAction * { return nullptr; });
    }
    void cleanupTestCase() { Modal::setMenuHandler({}); }

    // ---------------------------------------------------------------- painter

    // Columns of a 640-wide rect at factor 1 and 2.
    void columns()
    {
        GlobalsScope g;
        const SectionLayout s0(QRect(0, 0, 640, 300), 0, false, false, 60);
        QCOMPARE(s0.xL(), 41);
        QCOMPARE(s0.xR(), 340);
        QCOMPARE(s0.imageEnd(), 639);
        QCOMPARE(s0.wL(), 300);
        QCOMPARE(s0.wR(), 300);
        QCOMPARE(s0.stripLeft(), 0);
        QCOMPARE(s0.stripRight(), 41);
        QCOMPARE(int(s0.centre()), 340);
        QCOMPARE(s0.leftDirection(), 1);
        QCOMPARE(s0.rightDirection(), 3);
        const SectionLayout s1(QRect(0, 0, 640, 300), 1, false, false, 60);
        QCOMPARE(s1.xL(), 0);
        QCOMPARE(s1.xR(), 299);
        QCOMPARE(s1.imageEnd(), 598);
        QCOMPARE(s1.stripLeft(), 598);
        QCOMPARE(s1.stripRight(), 639);
        QCOMPARE(int(s1.centre()), 300);
        QCOMPARE(s1.leftDirection(), 2);
        QCOMPARE(s1.rightDirection(), 0);
        QVERIFY(!SectionLayout(QRect(0, 0, 640, 300), 2, false, false, 60).isValid());
        setScreenScaleFactor(2.0);
        const SectionLayout big(QRect(0, 0, 1280, 600), 0, false, false, 60);
        QCOMPARE(big.stripRight() - big.stripLeft(), 81);
        QCOMPARE(big.xR(), 680);
    }

    // The painter's entry: nothing without a header or for a third section, the painter's state
    // as it was, images stretched over the columns, the strip white with its edge.
    void entryImagesAndStrip()
    {
        GlobalsScope g;
        loadDefault();
        {
            paintrec::RecordingPaintDevice device(QSize(640, 300));
            QPainter p(&device);
            CkGrayDataHelperWidget::drawAllItems(p, QRect(0, 0, 640, 300), 0, true, FileHeaderPtr(), false);
            CkGrayDataHelperWidget::drawAllItems(p, QRect(0, 0, 640, 300), 2, true, model()->fileHeader(), false);
            p.end();
            QVERIFY(device.recording().isEmpty());
        }
        {
            paintrec::RecordingPaintDevice device(QSize(640, 300));
            QPainter p(&device);
            p.setPen(QPen(Qt::blue, 3));
            p.setBrush(Qt::red);
            QFont f = p.font();
            f.setPixelSize(17);
            p.setFont(f);
            p.translate(5, 7);
            CkGrayDataHelperWidget::drawAllItems(p, QRect(0, 0, 640, 300), 0, true, model()->fileHeader(), false);
            QCOMPARE(p.pen(), QPen(Qt::blue, 3));
            QCOMPARE(p.brush().color(), QColor(Qt::red));
            QCOMPARE(p.font().pixelSize(), 17);
            QCOMPARE(p.transform(), QTransform::fromTranslate(5, 7));
        }
        const paintrec::Recording rec = recordPainter(QSize(640, 300), 0);
        const QVector<paintrec::Item> images = rec.images();
        QCOMPARE(images.size(), 2);
        QCOMPARE(images[0].rect, QRectF(41, 0, 300, 300));
        QCOMPARE(images[1].rect, QRectF(340, 0, 300, 300));
        QCOMPARE(images[0].source, QRectF(0, 0, 448, 60));
        QVERIFY(std::any_of(rec.items().begin(), rec.items().end(), [](const paintrec::Item &it) {
            return it.kind == paintrec::Kind::Rect && it.brushColor == QColor(Qt::white) && it.rect == QRectF(0, 0, 42, 300);
        }));
        // The edge line with the caller's (default black) pen, the centre line.
        QVERIFY(rec.hasLine(QPointF(41, 0), QPointF(41, 299), Qt::black));
        QVERIFY(rec.hasLine(QPointF(340, 0), QPointF(340, 299), Qt::black));
        // Section 1 mirrors it: strip on the right.
        const paintrec::Recording rec1 = recordPainter(QSize(640, 300), 1);
        QCOMPARE(rec1.images()[0].rect, QRectF(0, 0, 300, 300));
        QCOMPARE(rec1.images()[1].rect, QRectF(299, 0, 300, 300));
        QVERIFY(rec1.hasLine(QPointF(598, 0), QPointF(598, 299), Qt::black));
        QVERIFY(rec1.hasLine(QPointF(300, 0), QPointF(300, 299), Qt::black));
        // Colour mode takes the colour images.
        const paintrec::Recording colour = recordPainter(QSize(640, 300), 0, false);
        QCOMPARE(colour.images().size(), 2);
    }

    // The depth ruler of 60 groups (depths 1.00 .. 3.95 m), with the label near the bottom
    // dropped and three decimals on demand.
    void depthRuler()
    {
        GlobalsScope g;
        loadDefault(60);
        const paintrec::Recording rec = recordPainter(QSize(640, 300), 0);
        // rowH 5: group 50 at y 250. Labels centred in (xr - 40, y - 10, 32, 20).
        QVERIFY(rec.hasTextAt(QStringLiteral("1.00"), QPointF(1 + 16, 0 + 10)));
        QVERIFY(rec.hasTextAt(QStringLiteral("3.50"), QPointF(1 + 16, 250)));
        QVERIFY(rec.hasTextAt(QStringLiteral("3.95"), QPointF(1 + 16, 300 - 15 + 10)));
        QVERIFY(rec.hasLine(QPointF(41, 0), QPointF(33, 0), Qt::black));
        QVERIFY(rec.hasLine(QPointF(41, 250), QPointF(33, 250), Qt::black));
        for (int i : {10, 20, 30, 40})
            QVERIFY(rec.hasLine(QPointF(41, i * 5), QPointF(37, i * 5), Qt::black));
        QVERIFY(rec.hasLine(QPointF(41, 300), QPointF(33, 300), Qt::black));
        // Dashed rows at 20 and 40 only.
        QVector<double> dashedRows;
        for (const paintrec::Item &it : rec.lines(Qt::gray))
            if (it.isHorizontal())
                dashedRows << it.points[0].y();
        QCOMPARE(dashedRows, QVector<double>({100.0, 200.0}));
        QCOMPARE(rec.textStrings().size(), 3);
        // Section 1: ticks to the right of the edge, labels beside them.
        const paintrec::Recording rec1 = recordPainter(QSize(640, 300), 1);
        QVERIFY(rec1.hasLine(QPointF(598, 250), QPointF(606, 250), Qt::black));
        QVERIFY(rec1.hasTextAt(QStringLiteral("3.50"), QPointF(606 + 16, 250)));

        ReportOptions.nDepthDecimalPlaces = 1;
        QVERIFY(recordPainter(QSize(640, 300), 0).textAt(QStringLiteral("1.000")));

        // The last record at the depth of group 50: that label goes, the last depth stays.
        ReportOptions.nDepthDecimalPlaces = 0;
        {
            CurrentFileInfo::Edit edit;
            model()->editAnaData(59)->nDepthIndex = 20 + 50;
        }
        const paintrec::Recording near = recordPainter(QSize(640, 300), 0);
        QCOMPARE(near.textsEqual(QStringLiteral("3.50")).size(), 1);
        QVERIFY(near.hasTextAt(QStringLiteral("3.50"), QPointF(17, 295)));
    }

    // The distance grid of the generator's range (0.18 .. 1.68 m): a line every 100 mm, the 100 mm
    // line of the left half at x 322; none inside the outer pixel of either image.
    void distanceGrid()
    {
        GlobalsScope g;
        loadDefault();
        const paintrec::Recording rec = recordPainter(QSize(640, 300), 0);
        QVector<int> xs;
        for (const paintrec::Item &it : rec.lines(Qt::gray))
            if (it.isVertical())
                xs << int(it.points[0].x());
        QVERIFY(xs.contains(322));
        QVERIFY(xs.contains(357));
        QCOMPARE(xs.size(), 2 * 16);
        for (int x : xs)
            QVERIFY(x > 42 && x < 638);
    }

    // First-wave points: pos 100 lies at x 240 (left) and 439 (right); a jump of more than three
    // pixels leaves a gap; a disabled direction keeps its line but loses its image; no first wave
    // draws no point.
    void firstWaveLines()
    {
        GlobalsScope g;
        loadDefault(60);
        {
            CurrentFileInfo::Edit edit;
            for (int i = 0; i < 60; ++i) {
                model()->setFirstWavePos(1, i, 100);
                model()->setFirstWavePos(3, i, i == 30 ? 120 : 100);
            }
            model()->editAnaData(40)->nFirstWavePos[1] = -100;
        }
        const SectionLayout lay(QRect(0, 0, 640, 300), 0, false, false, 60);
        int x = 0;
        QVERIFY(lay.sampleX(SectionLayout::LeftColumn, 5, 100, &x));
        QCOMPARE(x, 240);
        QVERIFY(lay.sampleX(SectionLayout::RightColumn, 5, 100, &x));
        QCOMPARE(x, 439);
        const paintrec::Recording rec = recordPainter(QSize(640, 300), 0);
        QVector<paintrec::Item> left, right;
        for (const paintrec::Item &it : rec.polylines(Qt::green)) {
            QCOMPARE(it.penWidth, 2.0);
            (it.points[0].x() < 340 ? left : right) << it;
        }
        // Left: 59 pieces less the two touching record 40, plus the extra point below the last.
        QCOMPARE(left.size(), 59 - 2 + 1);
        QCOMPARE(left.first().points, QVector<QPointF>({QPointF(240, 0), QPointF(240, 5)}));
        QCOMPARE(left.last().points, QVector<QPointF>({QPointF(240, 295), QPointF(240, 296)}));
        // Right: record 30 sits 13 px further out, so both pieces to it are missing.
        QCOMPARE(right.size(), 59 - 2 + 1);
        for (const paintrec::Item &it : right)
            QVERIFY(it.points[0].y() != 150 && it.points[1].y() != 150);

        model()->fileHeader()->fyk.bChannelEnabled[1] = 0;
        const paintrec::Recording off = recordPainter(QSize(640, 300), 0);
        model()->fileHeader()->fyk.bChannelEnabled[1] = 1;
        QCOMPARE(off.images().size(), 1);
        QCOMPARE(off.images()[0].rect.x(), 340.0);
        QCOMPARE(off.polylines(Qt::green).size(), rec.polylines(Qt::green).size());
    }

    // At screen factor 2 the strip, the ticks and the label font double; the first-wave pen stays
    // 2 px wide.
    void screenFactorTwo()
    {
        GlobalsScope g;
        loadDefault(60);
        setScreenScaleFactor(2.0);
        const paintrec::Recording rec = recordPainter(QSize(1280, 600), 0);
        QCOMPARE(rec.images()[0].rect, QRectF(81, 0, 600, 600));
        QVERIFY(rec.hasLine(QPointF(81, 500), QPointF(65, 500), Qt::black)); // group 50, s8 = 16
        QVERIFY(rec.hasLine(QPointF(81, 100), QPointF(73, 100), Qt::black)); // group 10, s4 = 8
        const paintrec::Item *label = rec.textAt(QStringLiteral("3.50"));
        QVERIFY(label);
        QCOMPARE(label->fontPixelSize, 20);
        QVERIFY(rec.hasTextAt(QStringLiteral("3.50"), QPointF(1 + 32, 500)));
        QCOMPARE(rec.polylines(Qt::green).first().penWidth, 2.0);
    }

    void segmentRule()
    {
        const QVector<QLine> s = CkGrayDataHelperWidget::segments({QPoint(10, 0), QPoint(12, 1), QPoint(20, 2)});
        QCOMPARE(s, QVector<QLine>({QLine(10, 0, 12, 1)}));
        const QVector<QLine> gap = CkGrayDataHelperWidget::segments(
            {QPoint(10, 0), QPoint(CkGrayDataHelperWidget::kNoPoint, 1), QPoint(10, 2), QPoint(7, 3)});
        QCOMPARE(gap, QVector<QLine>({QLine(10, 2, 7, 3)}));
    }

    // Manual-adjust mode draws the images between the margins; signal-processing mode adds the
    // yellow dotted lines shifted by the direction's shift.
    void modes()
    {
        GlobalsScope g;
        loadDefault(60);
        setManualAdjust(true);
        const paintrec::Recording manual = recordPainter(QSize(640, 300), 0);
        QCOMPARE(manual.images()[0].rect, QRectF(41, 10, 300, 270));
        setManualAdjust(false);

        {
            CurrentFileInfo::Edit edit;
            for (int i = 0; i < 60; ++i)
                model()->setFirstWavePos(1, i, 100);
        }
        QVERIFY(recordPainter(QSize(640, 300), 0).polylines(Qt::yellow).isEmpty());
        setSignalProcessMode(true);
        setSignalShift(1, 100);
        const paintrec::Recording sp = recordPainter(QSize(640, 300), 0);
        // k = 300 px / 1679.82 mm; shift = floor(100 k) = 17 px outward on the left image.
        const QVector<paintrec::Item> yellow = sp.polylines(Qt::yellow);
        QVERIFY(!yellow.isEmpty());
        const paintrec::Item &first = yellow.first();
        QCOMPARE(first.penStyle, Qt::DotLine);
        QCOMPARE(first.points, QVector<QPointF>({QPointF(240 - 17, 0), QPointF(240 - 17, 30)}));
        // Drawn before the green lines.
        const auto &items = sp.items();
        const int firstYellow = int(std::find_if(items.begin(), items.end(), [](const paintrec::Item &it) {
                                        return it.penColor == QColor(Qt::yellow);
                                    }) - items.begin());
        const int firstGreen = int(std::find_if(items.begin(), items.end(), [](const paintrec::Item &it) {
                                       return it.penColor == QColor(Qt::green);
                                   }) - items.begin());
        QVERIFY(firstYellow < firstGreen);
    }

    // A mixed hole: the dry rows (the last dry one included) map through the ratio as the image
    // stacks them, so the drawn point and the hit-test sample agree on both parts with the core.
    void mixedHoleRows()
    {
        GlobalsScope g;
        const viewfixture::Hole hole = m_fx.loadHole([] {
            synth::HolePlan p = synth::mixedHolePlan();
            p.points = 120;
            p.storeTrueFirstWave = true;
            return p;
        }(), synth::FileVersion::Ana20, QStringLiteral("mixed.fyk"));
        QVERIFY(hole.ok());
        QVERIFY(isMixedHoleFile());
        const int lastDry = getDryGroupRange().second;
        const SectionLayout lay(QRect(0, 0, 640, 480), 0, false, false, 120);
        for (int g : {0, lastDry, lastDry + 1, 100}) {
            for (int x : {300, 380}) {
                const SectionLayout::Column c = lay.columnAt(x);
                int sample = -1, core = -1;
                QVERIFY(lay.sampleAt(c, g, x, &sample));
                const double r = c == SectionLayout::LeftColumn ? double(lay.xR() - x) / lay.wL()
                                                                : double(x - lay.xR()) / lay.wR();
                QVERIFY(CurrentFileInfo::imageXToSampleIndex(lay.direction(c), g, r, &core));
                int back = 0;
                QVERIFY(lay.sampleX(c, g, sample, &back));
                QCOMPARE(back, x);
                const double perPixel = model()->imageWidth(lay.direction(c)) / 300.0 /
                                        (g <= lastDry ? dryMudRangeRatio() : 1.0); // samples per pixel
                QVERIFY2(std::abs(sample - core) <= perPixel + 1,
                         qPrintable(QStringLiteral("group %1 x %2: %3 vs %4").arg(g).arg(x).arg(sample).arg(core)));
            }
        }
    }

    // ---------------------------------------------------------------- mapping and hit test

    // Every pixel row belongs to exactly the group drawn there, and every sample's x maps back to
    // a sample drawn at that x, for rows of any height.
    void rowsAndSamplesRoundTrip()
    {
        GlobalsScope g;
        loadLong(400);
        for (int height : {400, 370, 1600, 1571}) {
            const SectionLayout lay(QRect(0, 0, 640, height), 0, false, false, 400);
            for (int y = 0; y < height; ++y) {
                const int row = lay.rowAt(y);
                QVERIFY(row >= 0 && lay.rowTop(row) <= y && (row == 399 || lay.rowTop(row + 1) > y));
            }
            for (int row = 0; row < 400; ++row) {
                int first = 0, last = 0;
                QVERIFY(lay.rowsAt(lay.rowTop(row), &first, &last));
                QVERIFY(first <= row && row <= last);
            }
            QCOMPARE(lay.rowAt(height), -1);
        }
        const SectionLayout lay(QRect(0, 0, 640, 400), 0, false, false, 400);
        for (const SectionLayout::Column c : {SectionLayout::LeftColumn, SectionLayout::RightColumn})
            for (int s = 0; s < 4096; s += 37) {
                int x = 0, back = -1, again = 0;
                QVERIFY(lay.sampleX(c, 7, s, &x));
                QVERIFY(lay.sampleAt(c, 7, x, &back));
                QVERIFY(lay.sampleX(c, 7, back, &again));
                QCOMPARE(again, x);
            }
        // Across the centre there is no sample; between the centre and sample 0 (the white margin)
        // sample 0; the outer pixel holds the last samples.
        int s = -1;
        QVERIFY(!lay.sampleAt(SectionLayout::LeftColumn, 7, 400, &s));
        QVERIFY(lay.sampleAt(SectionLayout::RightColumn, 7, 341, &s));
        QCOMPARE(s, 0);
        QVERIFY(lay.sampleAt(SectionLayout::RightColumn, 7, 639, &s));
        QVERIFY(s > 4080 && s < 4096);
    }

    void hitTest()
    {
        GlobalsScope g;
        loadDefault(60);
        for (int section : {0, 1}) {
            Section s(section, 2);
            CkGrayDataHelperWidget &w = s.widget;
            const SectionLayout lay = w.layout();
            int dir = -1, group = -1, sample = -1;
            double dist = 0, d1 = 0, d2 = 0, depth = 0;
            QVERIFY(w.hitTest(QPoint(lay.xL() + 60, 21), &dir, &group, &sample, &dist, &d1, &d2, &depth));
            QCOMPARE(dir, section == 0 ? 1 : 2);
            QCOMPARE(group, 10);
            QCOMPARE(depth, 1.5);   // the ruler's depth of group 10 (first record at 1.00 m)
            int x = 0;
            QVERIFY(lay.sampleX(SectionLayout::LeftColumn, 10, sample, &x));
            QCOMPARE(x, lay.xL() + 60);
            QCOMPARE(dist, getSampleDistance(model()->fileHeader(), 10, sample));
            const FloatPair diam = getSectionDiameter(model()->fileHeader(), model()->anaDataList(), 10);
            QCOMPARE(d1, double(diam.first));
            QCOMPARE(d2, double(diam.second));
            QVERIFY(w.hitTest(QPoint(lay.imageEnd() - 60, 119), &dir, &group, &sample, &dist, &d1, &d2, &depth));
            QCOMPARE(dir, section == 0 ? 3 : 0);
            QCOMPARE(group, 59);
            // The ruler strip: no hit, the group still set.
            const int strip = (lay.stripLeft() + lay.stripRight()) / 2;
            group = -1;
            QVERIFY(!w.hitTest(QPoint(strip, 40), &dir, &group, &sample, &dist, &d1, &d2, &depth));
            QCOMPARE(group, 20);
        }
    }

    // ---------------------------------------------------------------- mouse

    // Acceptance: a click anywhere on a row's pixels focuses that row, at zoom 1 and 4, in both
    // sections, browsing and drawing, on a 4,096-sample recording.
    void clickFocusesTheRowUnderTheCursor()
    {
        GlobalsScope g;
        loadLong(400);
        for (bool manual : {false, true})
            for (int zoom : {1, 4})
                for (int section : {0, 1}) {
                    setManualAdjust(manual);
                    Section s(section, zoom);
                    CkGrayDataHelperWidget &w = s.widget;
                    const SectionLayout lay = w.layout();
                    QSignalSpy focus(&w, &CkGrayDataHelperWidget::focusWaveIndexChanged);
                    QSignalSpy sectionSpy(&w, &CkGrayDataHelperWidget::focusSectionIndexChanged);
                    const int xLeft = lay.xL() + 100, xRight = lay.imageEnd() - 100;
                    for (int row : {0, 1, 37, 200, 398, 399}) {
                        // The row's own pixels: its top and, on rows taller than a pixel, its last.
                        const int top = lay.rowTop(row);
                        const int bottom = row == 399 ? lay.rowsEnd() - 1 : lay.rowTop(row + 1) - 1;
                        if (bottom < top)
                            continue; // a row sharing its pixel with the next (drawing mode, zoom 1)
                        for (int y : {top, bottom})
                            for (int x : {xLeft, xRight}) {
                                const QString where = QStringLiteral("manual %1 zoom %2 section %3 row %4 y %5 x %6")
                                                          .arg(manual).arg(zoom).arg(section).arg(row).arg(y).arg(x);
                                focus.clear();
                                sectionSpy.clear();
                                QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
                                QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
                                QVERIFY2(!focus.isEmpty(), qPrintable(where));
                                QCOMPARE(int(w.focusWaveIndex() & 0xFFFF), row);
                                QCOMPARE(g_nCurrentHeightIdx, row);
                                const int dir = lay.direction(lay.columnAt(x));
                                QCOMPARE(sectionSpy.first().first().toInt(), dir);
                                QCOMPARE(model()->currentSectionIndex(), dir);
                            }
                    }
                }
    }

    // A left click shows the crosshair with distance and depth labels until the timer fires; a
    // click beside the images keeps them; a right click does the click handling without
    // changing the focus; a click with a modifier does not focus.
    void markerAndButtons()
    {
        GlobalsScope g;
        loadDefault(60);
        Section s(0, 4);
        CkGrayDataHelperWidget &w = s.widget;
        const SectionLayout lay = w.layout();
        const QPoint p(lay.xL() + 80, 4 * 30 + 1);
        QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, p);
        QCOMPARE(w.markerPoint(), p);
        QCOMPARE(int(w.focusWaveIndex()), 30);
        int dir = 0, group = 0, sample = 0;
        double dist = 0, d1 = 0, d2 = 0, depth = 0;
        QVERIFY(w.hitTest(p, &dir, &group, &sample, &dist, &d1, &d2, &depth));
        paintrec::Recording rec = paintrec::record(w);
        QVERIFY(rec.hasLine(QPointF(40, p.y()), QPointF(640, p.y()), Qt::black));
        QVERIFY(rec.hasLine(QPointF(p.x(), 0), QPointF(p.x(), 240), Qt::black));
        QVERIFY(rec.textAt(QString::number(std::lround(dist * 1000))));
        QVERIFY(rec.textAt(QStringLiteral("2.50")));   // the depth the ruler shows for group 30
        QVERIFY(w.markerTimer()->isActive());
        QCOMPARE(w.markerTimer()->interval(), 5000);
        // Beside the images: marker and current row stay.
        QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 4 * 50));
        QCOMPARE(w.markerPoint(), p);
        QCOMPARE(g_nCurrentHeightIdx, 30);
        QMetaObject::invokeMethod(w.markerTimer(), "timeout");
        QCOMPARE(w.markerPoint(), QPoint(-1, -1));
        QVERIFY(!w.markerTimer()->isActive());
        QVERIFY(!paintrec::record(w).textAt(QStringLiteral("2.50")));

        const qint64 focus = w.focusWaveIndex();
        QTest::mouseClick(&w, Qt::RightButton, Qt::NoModifier, QPoint(lay.xL() + 80, 4 * 12));
        QCOMPARE(g_nCurrentHeightIdx, 12);
        QCOMPARE(w.focusWaveIndex(), focus);
        QTest::mouseClick(&w, Qt::LeftButton, Qt::ControlModifier, QPoint(lay.xL() + 80, 4 * 14));
        QCOMPARE(g_nCurrentHeightIdx, 14);
        QCOMPARE(w.focusWaveIndex(), focus);

        // No records pushed: the press does nothing.
        CkGrayDataHelperWidget empty;
        empty.setSectionIndex(0);
        empty.resize(640, 240);
        QSignalSpy spy(&empty, &CkGrayDataHelperWidget::focusSectionIndexChanged);
        QTest::mouseClick(&empty, Qt::LeftButton, Qt::NoModifier, p);
        QVERIFY(spy.isEmpty());
    }

    // The status text of the point under the cursor, in both languages; a square pile adds both
    // section sizes.
    void statusText()
    {
        GlobalsScope g;
        loadDefault(60);
        Section s(0, 2);
        CkGrayDataHelperWidget &w = s.widget;
        QSignalSpy tip(&w, &CkGrayDataHelperWidget::sigWaveInfoTip);
        const QPoint p(w.layout().xL() + 70, 2 * 20);
        int dir = 0, group = 0, sample = 0;
        double dist = 0, d1 = 0, d2 = 0, depth = 0;
        QVERIFY(w.hitTest(p, &dir, &group, &sample, &dist, &d1, &d2, &depth));
        sendMouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        QCOMPARE(tip.size(), 1);
        QCOMPARE(tip.first().first().toString(),
                 QStringLiteral("X 深度:2.00米 点号:%1 距离:%2mm 孔径:%3mm")
                     .arg(sample).arg(int(dist * 1000)).arg(std::lround(d1 * 1000)));
        {
            retranslation::EnglishScope english;
            QVERIFY(english.isLoaded());
            sendMouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
            QCOMPARE(tip.last().first().toString(),
                     QStringLiteral("X Depth:2.00m Point No.:%1 Width:%2mm Diameter:%3mm")
                         .arg(sample).arg(int(dist * 1000)).arg(std::lround(d1 * 1000)));
        }
        model()->fileHeader()->fyk.nHoleShape = 2;
        QVERIFY(w.hitTest(p, &dir, &group, &sample, &dist, &d1, &d2, &depth));
        sendMouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        QVERIFY(tip.last().first().toString().endsWith(QStringLiteral("孔径:%1mm").arg(std::lround((d1 + d2) * 1000))));
        model()->fileHeader()->fyk.nHoleShape = 0;
        // Beside the images: no text.
        const int before = tip.size();
        sendMouse(w, QEvent::MouseMove, QPoint(5, 40), Qt::NoButton, Qt::NoButton);
        QCOMPARE(tip.size(), before);
    }

    // The widget paints from its images kept scaled to its columns: what it shows is what the
    // model's images stretched over the columns show, at zoom 1 and 4, with the pen on (rows of
    // a fraction of a pixel), after an edit of the images, after a resize and in colour.
    void keptImagesShowTheStretchedImages()
    {
        GlobalsScope g;
        loadLong(120);
        const auto stretched = [](CkGrayDataHelperWidget &w) {
            QImage img(w.size(), QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            CkGrayDataHelperWidget::drawAllItems(p, w.rect(), w.sectionIndex(), w.grayImageMode(), model()->fileHeader(),
                                                 false);
            return img;
        };
        // The images alone: the parts of both columns the overlays and lines leave.
        const auto differs = [&](CkGrayDataHelperWidget &w, const char *step) -> QString {
            const QImage kept = grabprobe::grab(w);
            const QImage direct = stretched(w);
            const SectionLayout lay = w.layout();
            int n = 0;
            QPoint first;
            for (int y = lay.y1(); y <= std::min(lay.y2(), kept.height() - 1); ++y)
                for (int x = lay.xL(); x <= lay.imageEnd(); ++x)
                    if (kept.pixel(x, y) != direct.pixel(x, y) && n++ == 0)
                        first = QPoint(x, y);
            return n ? QStringLiteral("%1: %2 pixels differ, first (%3, %4)").arg(QLatin1String(step)).arg(n)
                           .arg(first.x()).arg(first.y())
                     : QString();
        };
        QString fault;
        for (int zoom : {1, 4}) {
            Section s(0, zoom);
            fault = differs(s.widget, zoom == 1 ? "zoom 1" : "zoom 4");
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        Section s(1, 1);
        CkGrayDataHelperWidget &w = s.widget;
        setManualAdjust(true);
        fault = differs(w, "pen on");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(w.imageCache().bytes() > 0);
        setManualAdjust(false);
        // The Y image changes (its first samples zeroed, the image built again): no row of the
        // image before stays.
        model()->zeroSectionFront(2, 0, model()->groupCount() - 1, 2000);
        model()->buildImage(2);
        fault = differs(w, "edited image");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        w.resize(517, w.height());
        fault = differs(w, "resized");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        w.setGrayImageMode(false);
        fault = differs(w, "colour");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Marked rows at the row as drawn: the selection at row 5 in yellow from x 42 to the right
    // edge; nothing for row 0; in drawing mode the line follows the rows between the margins.
    void overlayRows()
    {
        GlobalsScope g;
        loadDefault(60);
        Section s(0, 2);
        CkGrayDataHelperWidget &w = s.widget;
        g_nSelectionHeightIdxStart = 5;
        g_nSelectionHeightIdxEnd = 0;
        QImage img = grabprobe::grab(w);
        QVERIFY(grabprobe::rowIs(img, 10, 42, 639, Qt::yellow));
        QVERIFY(!grabprobe::rowHas(img, 0, 42, 639, Qt::yellow));
        g_nCurrentHeightIdx = 7;
        model()->setAutoAdjustHeightIdx(9);
        img = grabprobe::grab(w);
        QVERIFY(grabprobe::rowIs(img, 14, 42, 639, Qt::black));
        QVERIFY(grabprobe::rowIs(img, 18, 42, 639, QColor(Qt::darkMagenta)));
        setManualAdjust(true);
        const SectionLayout lay = w.layout();
        img = grabprobe::grab(w);
        QVERIFY(lay.rowTop(5) != 10);
        QVERIFY(grabprobe::rowIs(img, lay.rowTop(5), 42, 639, Qt::yellow));
        QVERIFY(!grabprobe::rowIs(img, lay.rowTop(7), 42, 639, Qt::black));
        // Section 1 spares its strip on the right.
        setManualAdjust(false);
        Section s1(1, 2);
        img = grabprobe::grab(s1.widget);
        QVERIFY(grabprobe::rowIs(img, 10, 0, 639 - 42, Qt::yellow));
        QVERIFY(!grabprobe::rowHas(img, 10, 639 - 40, 639, Qt::yellow));
    }

    // The focus line on the focused group's first pixel row, read from the painted pixels. The
    // rows' rule: the images stretch over y1..y2 (0..H-1; in drawing mode 10 below the top to 20
    // above the bottom), group g of N starts at int(y1 + g (y2 - y1 + 1) / N). Here N = 60; the
    // rows worked out by hand.
    void focusLineOnTheFocusedRow_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("row");
        QTest::newRow("2 rows a group, X-X'") << 0 << 120 << false << 7 << 14;
        QTest::newRow("2 rows a group, Y-Y'") << 1 << 120 << false << 37 << 74;
        QTest::newRow("2.5 rows a group, group 7") << 0 << 150 << false << 7 << 17;       // 17.5
        QTest::newRow("2.5 rows a group, group 23") << 1 << 150 << false << 23 << 57;     // 57.5
        QTest::newRow("2.5 rows a group, last group") << 0 << 150 << false << 59 << 147;  // 147.5
        QTest::newRow("5/3 rows a group") << 1 << 100 << false << 31 << 51;               // 51.67
        QTest::newRow("drawing mode, 2 rows a group") << 0 << 150 << true << 7 << 24;     // 10 + 14
        QTest::newRow("drawing mode, 17/6 rows a group") << 1 << 200 << true << 23 << 75; // 10 + 65.17
    }
    void focusLineOnTheFocusedRow()
    {
        QFETCH(int, section);
        QFETCH(int, height);
        QFETCH(bool, manual);
        QFETCH(int, group);
        QFETCH(int, row);
        GlobalsScope g;
        loadDefault(60);
        setManualAdjust(manual);
        Section s(section, 1);
        CkGrayDataHelperWidget &w = s.widget;
        w.resize(640, height);
        w.setFocusWaveIndex(group);
        QCOMPARE(int(w.focusWaveIndex()), group);
        // Rows black over three quarters of the images' width: the images' own dark stripes run
        // down the rows and fill far less of one.
        const QImage img = grabprobe::grab(w);
        const SectionLayout lay = w.layout();
        const int width = lay.imageEnd() - lay.xL() + 1;
        QVector<int> black;
        for (int y = 0; y < img.height(); ++y)
            if (grabprobe::countColour(img, QRect(lay.xL(), y, width, 1), Qt::black) * 4 >= width * 3)
                black << y;
        QCOMPARE(black, QVector<int>{row});
    }

    // Acceptance: in drawing mode a stroke along the green line as painted changes no position,
    // at zoom 1 and 4, in both sections, on a 4,096-sample recording; it takes one press step
    // that holds no change and does not tell the page.
    void penAlongTheDrawnLineChangesNothing()
    {
        GlobalsScope g;
        loadLong(400);
        setManualAdjust(true);
        for (int zoom : {1, 4})
            for (int section : {0, 1}) {
                Section s(section, zoom);
                CkGrayDataHelperWidget &w = s.widget;
                const SectionLayout lay = w.layout();
                QSignalSpy adjusted(&w, &CkGrayDataHelperWidget::sigManualAdjustedWaveData);
                for (bool left : {true, false}) {
                    const int dir = lay.direction(left ? SectionLayout::LeftColumn : SectionLayout::RightColumn);
                    const QVector<int> before = positions(dir);
                    // The painted pieces of rows 100..120, end to end.
                    QVector<QPoint> trace;
                    for (const QLineF &l : greenPieces(w, left))
                        if (l.p1().y() >= lay.rowTop(100) && l.p2().y() <= lay.rowTop(120)) {
                            if (trace.isEmpty() || trace.last() != l.p1().toPoint())
                                trace << l.p1().toPoint();
                            trace << l.p2().toPoint();
                        }
                    QVERIFY(trace.size() >= 20);
                    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, trace.first());
                    for (const QPoint &p : trace)
                        pen::moveHeld(w, p);
                    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, trace.last());
                    QCOMPARE(positions(dir), before);
                }
                QVERIFY(adjusted.isEmpty());
                QVERIFY(!model()->isModified());
            }
    }

    // A quick drag across rows 10..14, 40 pixels outside the line, sets every row drawn on the
    // pixel rows in between (gaps filled), takes one undo step that restores them and tells the
    // page once, at the release. The same drag while browsing changes nothing. On a file of 800
    // points as on a small one: the undo step is taken whatever the file's length (a limit at 800
    // points would leave a long recording's strokes without one).
    void penDragSetsEveryRowInBetween()
    {
        GlobalsScope g;
        for (int points : {400, 800}) {
            loadLong(points);
            for (int zoom : {1, 4}) {
                Section s(0, zoom);
                CkGrayDataHelperWidget &w = s.widget;
                for (bool manual : {false, true}) {
                    setManualAdjust(manual);
                    const SectionLayout lay = w.layout();
                    const QVector<int> before = positions(1);
                    QSignalSpy adjusted(&w, &CkGrayDataHelperWidget::sigManualAdjustedWaveData);
                    int x10 = 0, line = 0;
                    QVERIFY(lay.sampleX(SectionLayout::LeftColumn, 10, before[10], &line));
                    x10 = line - 40;
                    const QPoint a(x10, lay.rowTop(10)), b(x10, lay.rowTop(14));
                    pen::stroke(w, a, b);
                    const QVector<int> after = positions(1);
                    if (!manual) {
                        QCOMPARE(after, before);
                        QVERIFY(adjusted.isEmpty());
                        QVERIFY(!model()->isModified());
                        continue;
                    }
                    QCOMPARE(adjusted.size(), 1);
                    // Rows sharing the first or the last pixel row with 10 or 14 are drawn there too.
                    int first = 0, last = 0, unused = 0;
                    QVERIFY(lay.rowsAt(a.y(), &first, &unused));
                    QVERIFY(lay.rowsAt(b.y(), &unused, &last));
                    QVERIFY(first <= 10 && last >= 14 && last - first <= 6);
                    for (int row = 0; row < points; ++row) {
                        if (row < first || row > last) {
                            QCOMPARE(after[row], before[row]);
                            continue;
                        }
                        int expected = -1, x = 0;
                        QVERIFY(lay.sampleAt(SectionLayout::LeftColumn, row, x10, &expected));
                        QCOMPARE(after[row], expected);
                        QVERIFY(lay.sampleX(SectionLayout::LeftColumn, row, after[row], &x));
                        QCOMPARE(x, x10);
                    }
                    // One undo takes the whole stroke back.
                    QVERIFY(model()->isModified());
                    model()->undo();
                    QCOMPARE(positions(1), before);
                    QVERIFY(!model()->isModified());
                }
                setManualAdjust(false);
            }
        }
    }

    // Another file: the container clears the marker and the stroke in progress, so the next move
    // starts a stroke of its own instead of joining the old one.
    void clearInteractionEndsTheStroke()
    {
        GlobalsScope g;
        loadDefault(60);
        setManualAdjust(true);
        Section s(0, 4);
        CkGrayDataHelperWidget &w = s.widget;
        const SectionLayout lay = w.layout();
        const QVector<int> before = positions(1);
        const int x = lay.xL() + 30;
        QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(x, lay.rowTop(10)));
        pen::moveHeld(w, QPoint(x, lay.rowTop(10)));
        w.clearInteraction();
        QCOMPARE(w.markerPoint(), QPoint(-1, -1));
        pen::moveHeld(w, QPoint(x, lay.rowTop(20)));
        const QVector<int> after = positions(1);
        for (int row = 11; row < 20; ++row)
            QCOMPARE(after[row], before[row]);
        QVERIFY(after[10] != before[10] && after[20] != before[20]);
        QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(x, lay.rowTop(20)));
    }

    // After a Save a stroke marks the document and its undo makes it clean again; a click
    // without a stroke leaves it clean and takes no undo step.
    void strokeUndoAfterSave()
    {
        GlobalsScope g;
        loadDefault(60);
        setManualAdjust(true);
        Section s(1, 4);
        CkGrayDataHelperWidget &w = s.widget;
        const SectionLayout lay = w.layout();
        model()->markSaved();
        const QPoint p(lay.imageEnd() - 30, lay.rowTop(20));
        const int steps = model()->historySize();
        QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, p);
        QVERIFY(!model()->isModified());
        // Nor does it leave an undo step that would undo nothing.
        QCOMPARE(model()->historySize(), steps);
        pen::stroke(w, p, p + QPoint(0, 12));
        QVERIFY(model()->isModified());
        model()->undo();
        QVERIFY(!model()->isModified());
    }

    // A generated recording's gray and colour sections side by side in a test window, saved as a
    // picture: images between the strips, green lines on the walls.
    void sectionsInATestWindow()
    {
        GlobalsScope g;
        loadDefault(400);
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        setZoom(2);
        CkGrayDataHelperWidget *widgets[4];
        for (int i = 0; i < 4; ++i) {
            widgets[i] = new CkGrayDataHelperWidget;
            widgets[i]->setSectionIndex(i % 2);
            widgets[i]->setGrayImageMode(i < 2);
            viewfixture::pushToView(*widgets[i], model()->fileHeader());
            widgets[i]->setFixedSize(380, 800);
            row->addWidget(widgets[i]);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(widgets[0], Qt::LeftButton, Qt::NoModifier, QPoint(150, 300));
        const QImage img = grabprobe::grab(window);
        for (CkGrayDataHelperWidget *w : widgets) {
            const QRect r = w->geometry();
            QVERIFY(grabprobe::countColour(img, r, Qt::green, 40) > 500);
        }
        // Colour images are blue where the traces are quiet.
        QVERIFY(grabprobe::countColour(img, widgets[2]->geometry(), QColor(0, 128, 255), 10) > 10000);
        const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
        if (!shots.isEmpty()) {
            QVERIFY(QDir().mkpath(shots));
            QVERIFY(img.save(QDir(shots).filePath(QStringLiteral("sections.png"))));
        }
    }
};

QTEST_MAIN(TstGrayHelperWidget)
#include "tst_grayhelperwidget.moc"
