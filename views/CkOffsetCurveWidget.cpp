/*
 * Draws wall positions and diameter against depth as framed columns, on screen or on a painter
 * handed in from outside. The constructor builds three columns through getters that create their
 * child on first call, and the layout then gives the geometry. Painting reads that geometry back,
 * adds the caller's shift and fetches the records from the shared CurrentFileInfo, so no curve
 * data is held here. The columns must be laid out before drawing, since unplaced children have no
 * useful rectangles. A click is turned into a record index, kept as the focus and sent out as a
 * signal.
 */
#include "views/CkOffsetCurveWidget.h"

#include "core/CurrentFileInfo.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "views/AxisLabelRow.h"
#include "views/ReportDepthScale.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTextOption>
#include <QVBoxLayout>

#include <cmath>
#include <cstddef>

namespace {

// Directions in the record's first-wave slots.
constexpr int kY1 = 0; // Y'
// These four numbers index nFirstWavePos, so they must keep the order in which the records store
// their directions; swapping two would exchange walls without any error.
constexpr int kX = 1;
constexpr int kY = 2;
constexpr int kX1 = 3; // X'

// Byte of the report options (and of the header's copy) that switches the centre lines on.
constexpr std::size_t kCentreLinesOption = offsetof(_report_options, bPXYCenterLines);

// Ties save and restore to a scope, so a drawing routine with several early returns still hands
// the painter back with its own font and pen.
class PainterState
{
public:
    // The painter must not be null, as save is called on it at once; drawOffsetCurves checks that
    // before it creates the guard.
    explicit PainterState(QPainter *painter) : m_pPainter(painter) { m_pPainter->save(); }
    ~PainterState() { m_pPainter->restore(); }
    // A copy would restore the same painter a second time and unbalance its state stack.
    PainterState(const PainterState &) = delete;
    PainterState &operator=(const PainterState &) = delete;

private:
    QPainter *m_pPainter;
};

// A child's area in the panel, shifted by (x, y); right and bottom are inclusive.
QRect areaOf(QWidget *panel, QWidget *child, int x, int y)
{
    // mapTo needs the panel to be an ancestor of the child, which holds because the children are
    // created with the panel as parent.
    return QRect(child->mapTo(panel, QPoint(0, 0)) + QPoint(x, y), child->size());
}

// A coordinate truncated to a pixel, held inside first..last (a column's or a plot's pixels). A
// position that is not a number (from a damaged header) goes to the first pixel.
int toPixel(double v, int left, int right)
{
    // NaN is tested by itself because comparisons with it are false and it would fall through to
    // the conversion below.
    if (std::isnan(v) || v <= left)
        return left;
    if (v >= right)
        return right;
    // Only values strictly between the two limits arrive here, so the conversion cannot overflow
    // int. For 10..50 the value 33.9 gives 33, 70 gives 50 and 4 gives 10.
    return int(v);
}

// Outline of an inclusive rectangle: the lines lie on its first and last rows and columns.
void outline(QPainter *painter, const QRect &r)
{
    // With a one-pixel pen drawRect covers one pixel more than the given width and height, hence a
    // size one less than that of r. A rectangle over columns 0..99 is passed with width 99 and its
    // right line falls on column 99.
    painter->drawRect(QRect(r.left(), r.top(), r.right() - r.left(), r.bottom() - r.top()));
}

// The three points of one axis (left wall, right wall, centre) in a column centred on c.
struct AxisPoints {
    int left = 0;
    int right = 0;
    int centre = 0;
};

// Half the plot's width stands for one full design size. With a plot 200 pixels wide from 0, c =
// 100 and a design of 1.0, walls at 0.6 and 0.5 land on 40 and 150 and the centre on 95. The
// design must be above zero, which the caller checks, and wall distances must be in the same unit.
AxisPoints axisPoints(double leftWall, double rightWall, double design, int c, const QRect &plot)
{
    const double hx = plot.width() * 0.5;
    AxisPoints p;
    p.left = toPixel(c - leftWall / design * hx, plot.left(), plot.right());
    p.right = toPixel(c + rightWall / design * hx, plot.left(), plot.right());
    // The centre is taken from the two pixels already held inside the plot, so it lies midway
    // between the points that are really drawn.
    p.centre = toPixel((p.left + p.right) * 0.5, plot.left(), plot.right());
    return p;
}

} // namespace

CkOffsetCurveWidget::CkOffsetCurveWidget(bool printMode, QWidget *parent)
    : QWidget(parent), m_bPrintMode(printMode)
{
    // Asking for the main layout builds the whole tree of columns and children; setLayout then
    // takes ownership of the layouts, which are created without a parent.
    setLayout(mainLayout());
}

// The flag has no effect here. Nothing is cached, so a repaint is enough to pick up changed
// records.
void CkOffsetCurveWidget::refresh(bool)
{
    update();
}

// The "class" property is what style sheets match with a leading dot, so the role strings must
// agree with the selectors in use. The fixed height equals that of makeStrip, which keeps titles
// and rulers level across the columns.
QLabel *CkOffsetCurveWidget::makeTitle(const QString &text, const char *role)
{
    auto *label = new QLabel(text, this);
    label->setProperty("class", QString::fromLatin1(role));
    label->setFixedHeight(scaled(24, m_bPrintMode));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QWidget *CkOffsetCurveWidget::makeStrip(const char *role)
{
    auto *strip = new QWidget(this);
    strip->setProperty("class", QString::fromLatin1(role));
    strip->setFixedHeight(scaled(24, m_bPrintMode));
    return strip;
}

QWidget *CkOffsetCurveWidget::makePlot(const char *role)
{
    auto *plot = new QWidget(this);
    plot->setProperty("class", QString::fromLatin1(role));
    // The expanding vertical policy gives the plot the height that the fixed title and ruler leave
    // over.
    plot->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    return plot;
}

QVBoxLayout *CkOffsetCurveWidget::makeColumn(QLabel *title, QWidget *ruler, QWidget *plot)
{
    // The column has no parent until mainLayout adds it, and it needs the three widgets to exist
    // already, since it only stacks them.
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignTop);
    column->addWidget(title);
    column->addWidget(ruler);
    column->addWidget(plot);
    return column;
}

// The order of the addLayout calls is the order of the columns from left to right.
// drawOffsetCurves relies on it when it shares out the middle column of a file with one axis.
QHBoxLayout *CkOffsetCurveWidget::mainLayout()
{
    if (!m_pMainLayout) {
        m_pMainLayout = new QHBoxLayout;
        m_pMainLayout->setSpacing(0);
        // In print the columns fill the panel up to its edges, so the caller's area is used in
        // full.
        if (m_bPrintMode)
            m_pMainLayout->setContentsMargins(0, 0, 0, 0);
        else
            m_pMainLayout->setContentsMargins(scaled(50), scaled(10), scaled(50), scaled(10));
        m_pMainLayout->addLayout(xxLayout());
        m_pMainLayout->addLayout(yyLayout());
        m_pMainLayout->addLayout(diameterLayout());
    }
    return m_pMainLayout;
}

// The children come from their own getters, so it does not matter whether a child or its column is
// asked for first: one instance is made and then reused. The other two columns work the same way.
QVBoxLayout *CkOffsetCurveWidget::xxLayout()
{
    if (!m_pXxLayout)
        m_pXxLayout = makeColumn(xxTitle(), xxRuler(), xxPlot());
    return m_pXxLayout;
}

QLabel *CkOffsetCurveWidget::xxTitle()
{
    if (!m_pXxTitle)
        m_pXxTitle = makeTitle(tr("X-X' 偏移量(m)"), "diameterTitle");
    return m_pXxTitle;
}

QWidget *CkOffsetCurveWidget::xxRuler()
{
    if (!m_pXxRuler)
        m_pXxRuler = makeStrip("diameterRuler");
    return m_pXxRuler;
}

QWidget *CkOffsetCurveWidget::xxPlot()
{
    if (!m_pXxPlot)
        m_pXxPlot = makePlot("diameterWidget");
    return m_pXxPlot;
}

QVBoxLayout *CkOffsetCurveWidget::yyLayout()
{
    if (!m_pYyLayout)
        m_pYyLayout = makeColumn(yyTitle(), yyRuler(), yyPlot());
    return m_pYyLayout;
}

QLabel *CkOffsetCurveWidget::yyTitle()
{
    if (!m_pYyTitle)
        m_pYyTitle = makeTitle(tr("Y-Y' 偏移量(m)"), "depthTitle");
    return m_pYyTitle;
}

QWidget *CkOffsetCurveWidget::yyRuler()
{
    if (!m_pYyRuler)
        m_pYyRuler = makeStrip("depthUnit");
    return m_pYyRuler;
}

QWidget *CkOffsetCurveWidget::yyPlot()
{
    if (!m_pYyPlot)
        m_pYyPlot = makePlot("depthWidget");
    return m_pYyPlot;
}

QVBoxLayout *CkOffsetCurveWidget::diameterLayout()
{
    if (!m_pDiameterLayout)
        m_pDiameterLayout = makeColumn(diameterTitle(), diameterRuler(), diameterPlot());
    return m_pDiameterLayout;
}

QLabel *CkOffsetCurveWidget::diameterTitle()
{
    if (!m_pDiameterTitle)
        m_pDiameterTitle = makeTitle(tr("孔径曲线(m)"), "verticalyTitle");
    return m_pDiameterTitle;
}

QWidget *CkOffsetCurveWidget::diameterRuler()
{
    if (!m_pDiameterRuler)
        m_pDiameterRuler = makeStrip("verticalyRuler");
    return m_pDiameterRuler;
}

QWidget *CkOffsetCurveWidget::diameterPlot()
{
    if (!m_pDiameterPlot)
        m_pDiameterPlot = makePlot("verticalyWidget");
    return m_pDiameterPlot;
}

// The background is filled before the model is looked at, so without an open file or records the
// panel is plain white.
void CkOffsetCurveWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    CurrentFileInfo *model = CurrentFileInfo::instance();
    const FileHeaderPtr header = model->fileHeader();
    if (header && !model->isEmpty())
        drawOffsetCurves(&painter, 0, 0, this, header);
}

void CkOffsetCurveWidget::mousePressEvent(QMouseEvent *event)
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    const int count = model->groupCount();
    if (count <= 0)
        return;
    // The old focus goes before the hit test, so a click outside both plots leaves -1 and sends no
    // signal. With no records the handler has already returned and the focus stays.
    m_nFocusIndex = -1;
    const QPoint pos = event->pos();
    int index = -1;
    for (QWidget *plot : {xxPlot(), diameterPlot()}) {
        const QRect area = areaOf(this, plot, 0, 0);
        // The height check protects the division below.
        if (area.contains(pos) && area.height() > 0) {
            // The click's share of the plot height is applied to the record count: 100 pixels down
            // a plot of 400 with 200 records gives 50. A hit is at most 399 pixels down, which
            // gives 199, so the index stays below count.
            index = int(double(pos.y() - area.top()) / area.height() * count);
            break;
        }
    }
    if (index >= 0) {
        m_nFocusIndex = index;
        emit focusWaveIndexChanged(index);
        update();
    }
}

void CkOffsetCurveWidget::drawOffsetCurves(QPainter *painter, int x, int y, QWidget *widget, FileHeaderPtr header)
{
    // A widget of another class yields null here, and then nothing is drawn.
    auto *panel = qobject_cast<CkOffsetCurveWidget *>(widget);
    if (!header || !painter || !panel)
        return;
    const _fyk_file_header &h = header->fyk;
    const bool print = panel->isPrintMode();
    CurrentFileInfo *model = CurrentFileInfo::instance();

    bool hasXX = true;
    bool hasYY = true;
    model->getSectionFlags(&hasXX, &hasYY);
    // With only one measured axis the X-X' column shows whichever axis there is, and the Y-Y'
    // column is left out of frames, rulers and grid.
    const bool singleAxis = !(hasXX && hasYY);

    // From here on the font and pens may change freely; the guard restores them on the early
    // returns below as well.
    PainterState state(painter);
    QFont font = painter->font();
    font.setPixelSize(scaled(10, print));
    painter->setFont(font);

    QRect xxTitle = areaOf(panel, panel->xxTitle(), x, y);
    QRect xxRuler = areaOf(panel, panel->xxRuler(), x, y);
    QRect xxPlot = areaOf(panel, panel->xxPlot(), x, y);
    const QRect yyTitle = areaOf(panel, panel->yyTitle(), x, y);
    const QRect yyRuler = areaOf(panel, panel->yyRuler(), x, y);
    QRect yyPlot = areaOf(panel, panel->yyPlot(), x, y);
    QRect dTitle = areaOf(panel, panel->diameterTitle(), x, y);
    QRect dRuler = areaOf(panel, panel->diameterRuler(), x, y);
    QRect dPlot = areaOf(panel, panel->diameterPlot(), x, y);
    if (singleAxis) {
        // The absent axis gives its column to its neighbours, half to each.
        const int half = yyTitle.width() / 2;
        // With a middle column of 120 pixels, the left column grows by 60 to the right and the
        // diameter column by 60 to the left. This must come before the centres and the scales are
        // taken from these rectangles.
        for (QRect *r : {&xxTitle, &xxRuler, &xxPlot})
            r->setRight(r->right() + half);
        for (QRect *r : {&dTitle, &dRuler, &dPlot})
            r->setLeft(r->left() - half);
    }

    if (print) {
        // On screen the labels paint themselves as child widgets, while in print the text has to
        // go through the painter.
        auto title = [painter](const QRect &r, QLabel *label) {
            painter->drawText(r, label->text(), QTextOption(label->alignment()));
        };
        if (singleAxis) {
            if (hasXX)
                title(xxTitle, panel->xxTitle());
            if (hasYY)
                title(xxTitle, panel->yyTitle());
        } else {
            title(xxTitle, panel->xxTitle());
            title(yyTitle, panel->yyTitle());
        }
        title(dTitle, panel->diameterTitle());
    }

    // Every wall and diameter is placed against the design size; a missing or damaged one
    // (zero for piles whose sides were never entered) places nothing.
    const double design = designSizeMM(header) / 1000.0;
    const bool designUsable = std::isfinite(design) && design > 0.0;

    double coordStart = 0.0;
    double coordEnd = 0.0;
    if (getMudGroupRange().first >= 0 || getDryGroupRange().first >= 0)
        getMudDistanceRange(header, &coordStart, &coordEnd);
    qDebug("CkOffsetCurveWidget: fMinCoordinate, fMaxCoordinate ... %f, %f", coordStart, coordEnd);

    // Centres are taken after any widening, so a single axis is centred in its enlarged column.
    const int cX = int((xxRuler.left() + xxRuler.right()) * 0.5);
    const int cY = int((yyRuler.left() + yyRuler.right()) * 0.5);
    const int cD = int((dRuler.left() + dRuler.right()) * 0.5);

    const AnaDataConstList *list = model->anaDataList();
    const int count = list ? list->size() : 0;
    // A curve needs two points. With fewer records the routine ends here, before frames and
    // rulers, and in print leaves just the titles.
    if (count < 2)
        return;
    const AnaDataConstPtr last = model->anaData(count - 1);
    if (!last)
        return;

    // The last record supplies the depth that the scale has to reach, so the records are expected
    // in order of depth. The plot's full height goes in here, before its bottom is moved below.
    const ReportDepthScale scale(ReportDepthScale::recordDepth(h, *last), xxPlot.top(), xxPlot.height(),
                                 scaled(30, print));
    if (scale.isValid()) {
        // The scale's end is one past the last row, while QRect's bottom is inclusive, hence the
        // minus one.
        const int bottom = scale.endY() - 1;
        for (QRect *r : {&xxPlot, &yyPlot, &dPlot})
            r->setBottom(bottom);
    }
    const int plotsEnd = scale.endY();

    if (singleAxis) {
        outline(painter, xxTitle);
        outline(painter, xxRuler);
        outline(painter, xxPlot);
    } else {
        for (const QRect &r : {xxTitle, xxRuler, xxPlot, yyTitle, yyRuler, yyPlot})
            outline(painter, r);
    }
    outline(painter, dTitle);
    outline(painter, dRuler);
    outline(painter, dPlot);
    // No depth below 0 m or no room for the plots: nothing can be placed, the frames stay empty.
    if (!scale.isValid())
        return;

    // ---- the points of every record
    QPolygon xxLeft, xxRight, xxCentre, yyLeft, yyRight, yyCentre, diameter;
    // Adds one record to the curves at row py. If the record is absent or the design size unusable
    // it adds nothing, so the curves stay empty while rulers and grid are still drawn.
    auto addPoints = [&](int index, int py) {
        const AnaDataConstPtr r = model->anaData(index);
        if (!r || !designUsable)
            return;
        const double lx = getSampleDistance(header, index, r->nFirstWavePos[kX]);
        const double lx1 = getSampleDistance(header, index, r->nFirstWavePos[kX1]);
        const double ly = getSampleDistance(header, index, r->nFirstWavePos[kY]);
        const double ly1 = getSampleDistance(header, index, r->nFirstWavePos[kY1]);
        const FloatPair sd = getSectionDiameter(header, list, index);
        // Shape 2 has two side lengths and is plotted by their mean, so 1.0 and 1.2 give 1.1;
        // other shapes use the first value alone.
        const double d = h.nHoleShape == 2 ? (double(sd.first) + sd.second) * 0.5 : sd.first;
        if (singleAxis) {
            const AxisPoints p = hasYY ? axisPoints(ly, ly1, design, cX, xxPlot) : axisPoints(lx, lx1, design, cX, xxPlot);
            // Both sets receive the same points, so the curve stage below can draw whichever axis
            // is flagged without knowing that they share a column.
            for (QPolygon *poly : {&xxLeft, &yyLeft})
                *poly << QPoint(p.left, py);
            for (QPolygon *poly : {&xxRight, &yyRight})
                *poly << QPoint(p.right, py);
            for (QPolygon *poly : {&xxCentre, &yyCentre})
                *poly << QPoint(p.centre, py);
        } else {
            const AxisPoints px = axisPoints(lx, lx1, design, cX, xxPlot);
            const AxisPoints py2 = axisPoints(ly, ly1, design, cY, yyPlot);
            xxLeft << QPoint(px.left, py);
            xxRight << QPoint(px.right, py);
            xxCentre << QPoint(px.centre, py);
            yyLeft << QPoint(py2.left, py);
            yyRight << QPoint(py2.right, py);
            yyCentre << QPoint(py2.centre, py);
        }
        // The diameter axis runs from half to one and a half design sizes, a span of one design
        // size. For a design of 1.0, a diameter of 1.0 falls in the middle and 1.25 at three
        // quarters of the width.
        const double dx = dPlot.left() + dPlot.width() * (d - design / 2) / (3 * design / 2 - design / 2);
        diameter << QPoint(toPixel(dx, dPlot.left(), dPlot.right()), py);
    };

    // Every record at the height of its depth on the report's depth scale, held inside the
    // plots (the last depth lands on their lower edge).
    for (int i = 0; i < count; ++i) {
        const AnaDataConstPtr r = model->anaData(i);
        if (!r)
            break;
        const double py = scale.y(ReportDepthScale::recordDepth(h, *r));
        // One row serves all the columns, because their plots were given the same bottom and start
        // level with each other.
        addPoints(i, toPixel(py, xxPlot.top(), xxPlot.bottom()));
    }

    // ---- rulers
    const int rulerBottom = xxRuler.bottom();
    const int s2 = scaled(2, print);
    const int s4 = scaled(4, print);
    const int s8 = scaled(8, print);
    QVector<int> centres;
    centres << cX;
    if (!singleAxis)
        centres << cY;
    centres << cD;
    // Ticks rise from the ruler's lower edge, so each tick and its dashed line in the plot meet at
    // the same point.
    for (int c : centres)
        painter->drawLine(c, rulerBottom, c, rulerBottom - s8);
    const QString designText = QString::number(design, 'f', 2);
    // The figures stand between the ruler's top and the tops of its long ticks, so that no tick
    // runs through them; at the left end, the centre and the right end of the ruler.
    const QFontMetricsF metrics(painter->font(), painter->device());
    auto rulerLabels = [&](const QRect &ruler, const QString &left, const QString &centre, const QString &right) {
        const QRect r = ruler.adjusted(s2, s2, -s2, -s2);
        // The references are valid only during the call, which is enough because the texts are
        // drawn before it returns.
        const struct {
            const QString &text;
            int at; // -1 left, 0 centre, 1 right
        } labels[] = {{centre, 0}, {left, -1}, {right, 1}};
        for (const auto &l : labels) {
            const double w = metrics.horizontalAdvance(l.text);
            // right() is the last pixel inside, so one is added before the width is taken off:
            // with right 97 and a text 20 wide it starts at 78 and ends flush.
            const double x = l.at < 0 ? r.left() : (l.at > 0 ? r.right() + 1 - w : r.left() + (r.width() - w) / 2.0);
            const double baseline = AxisLabelRow::inkCentredBaseline(metrics, l.text, r.top(), ruler.bottom() - s8 - s2);
            painter->drawText(QPointF(x, baseline), l.text);
        }
    };
    rulerLabels(xxRuler, designText, QStringLiteral("0.0"), designText);
    if (!singleAxis)
        rulerLabels(yyRuler, designText, QStringLiteral("0.0"), designText);
    rulerLabels(dRuler, QString::number(design / 2, 'f', 2), designText, QString::number(3 * design / 2, 'f', 2));
    qDebug("maxDiameter, hdvMidDiameter, hdvMaxDiameter ... %f, %f, %f", design, design, 3 * design / 2);

    // ---- grid: the centre lines, and quarter steps of half a ruler on both sides of each centre
    painter->setPen(Qt::DashLine);
    for (int c : centres)
        painter->drawLine(c, rulerBottom, c, plotsEnd);
    const double qx = xxRuler.width() * 0.5 * 0.25;
    const double qd = dRuler.width() * 0.5 * 0.25;
    auto quarterLines = [&](int c, double q) {
        for (int w = 1; w <= 3; ++w) {
            for (int side : {-1, 1}) {
                const int gx = int(c + side * w * q);
                painter->setPen(Qt::SolidLine);
                // The second line, halfway to the edge, gets the long tick, the first and third
                // the short one. The tick is drawn solid, so the pen changes style twice per line.
                painter->drawLine(gx, rulerBottom, gx, rulerBottom - (w % 2 ? s4 : s8));
                painter->setPen(Qt::DashLine);
                painter->drawLine(gx, rulerBottom, gx, plotsEnd);
            }
        }
    };
    quarterLines(cX, qx);
    if (!singleAxis)
        quarterLines(cY, qx);
    quarterLines(cD, qd);
    painter->setPen(Qt::SolidLine);

    // ---- curves
    const bool centreLines = h.reportOptions[kCentreLinesOption] != 0;
    // Setting the pen by colour also makes it solid again, so no dash from the grid carries over
    // to the curves.
    painter->setPen(QColor(Qt::red));
    if (hasXX) {
        painter->drawPolyline(xxLeft);
        painter->drawPolyline(xxRight);
        if (centreLines)
            painter->drawPolyline(xxCentre);
    }
    if (hasYY) {
        painter->drawPolyline(yyLeft);
        painter->drawPolyline(yyRight);
        if (centreLines)
            painter->drawPolyline(yyCentre);
    }
    painter->setPen(QColor(Qt::blue));
    painter->drawPolyline(diameter);
}
