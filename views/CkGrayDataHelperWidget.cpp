#include "views/CkGrayDataHelperWidget.h"
#include "views/PixelCoordinate.h"
#include "views/SectionPrintPainter.h"

#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/SampleCodec.h"
#include "core/SectionEdits.h"
#include "core/SysConfig.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QFontMetrics>
#include <QPixmap>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>

int g_nCurrentHeightIdx = -1;
int g_nSelectionHeightIdxStart = -1;
int g_nSelectionHeightIdxEnd = -1;

void resetSectionSelection()
{
    g_nCurrentHeightIdx = -1;
    g_nSelectionHeightIdxStart = -1;
    g_nSelectionHeightIdxEnd = -1;
}

namespace {

// Saves the painter and restores it on every way out, exceptions included.
class PainterGuard
{
public:
    explicit PainterGuard(QPainter &painter) : m_painter(painter) { m_painter.save(); }
    ~PainterGuard() { m_painter.restore(); }
    PainterGuard(const PainterGuard &) = delete;
    PainterGuard &operator=(const PainterGuard &) = delete;

private:
    QPainter &m_painter;
};

double depthOf(const _ana_data_info &record, double spacing)
{
    return record.nDepthIndex * spacing / 1000.0;
}

QString depthText(double metres)
{
    return QString::asprintf(ReportOptions.nDepthDecimalPlaces ? "%.3f" : "%.2f", metres);
}

// Millimetres as a whole number; a damaged header's distances may be of any size and are shown
// only as far as 10^15 (not a number as 0).
qint64 shownMM(double mm)
{
    return std::isfinite(mm) ? qint64(std::max(-1.0e15, std::min(1.0e15, mm))) : 0;
}

// Halves away from zero.
QPoint nearestPoint(const QPointF &p)
{
    return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
}

// The groups whose rows reach into the pixel rows top..bottom (first > last when none).
void groupsBetween(const SectionLayout &lay, int top, int bottom, int *first, int *last)
{
    const int n = lay.groupCount();
    const int end = lay.rowsEnd();
    *first = top < lay.y1() ? 0 : (top >= end ? n : lay.rowAt(top));
    *last = bottom >= end ? n - 1 : (bottom < lay.y1() ? -1 : lay.rowAt(bottom));
}

// Each piece on its own; pieces wholly left or right of the exposed columns are not stroked (a
// thin strip, such as the marker's column, shows a few of the thousands of a long section).
void drawSegments(QPainter &painter, const QVector<QPoint> &points, const QRect &visible)
{
    const int reach = 3; // the pen's half width and its square caps
    for (const QLine &l : CkGrayDataHelperWidget::segments(points)) {
        if (std::max(l.x1(), l.x2()) + reach < visible.left() || std::min(l.x1(), l.x2()) - reach > visible.right())
            continue;
        const QPoint pair[2] = {l.p1(), l.p2()};
        painter.drawPolyline(pair, 2);
    }
}

void drawScreen(QPainter &painter, const QRect &rect, int section, bool gray, const FileHeaderPtr &header,
                const QPen &callerPen, SectionImageCache *cache)
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    const int n = model->groupCount();
    const SectionLayout lay(rect, section, false, isManualAdjust(), n);
    const int y1 = lay.y1(), y2 = lay.y2();
    const int m = scaled(40), s4 = scaled(4), s8 = scaled(8), s10 = scaled(10), labelH = scaled(20);
    const double spacing = header->fyk.fEncoderSpacing;
    // Only rows the clip shows are walked (the content of a long hole is thousands of pixels
    // high, the scroll area shows a screenful); a label reaches labelH beyond its row.
    const QRect visible = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : rect;

    // 1. Images, the whole image stretched over its column; from the widget's kept images scaled
    // to the column, of which only the rows shown are filled.
    int leftImageHeight = 0;
    for (int c = 0; c < 2; ++c) {
        const auto column = SectionLayout::Column(c);
        const int d = lay.direction(column);
        const QSharedPointer<QImage> image = gray ? model->grayImage(d) : model->colorImage(d);
        if (c == 0)
            leftImageHeight = image->height();
        if (!header->fyk.bChannelEnabled[d] || image->isNull())
            continue;
        const QRectF target(c == 0 ? lay.xL() : lay.xR(), y1, lay.columnWidth(column), y2 - y1 + 1);
        if (!cache) {
            painter.drawImage(target, *image, QRectF(0, 0, image->width(), image->height()));
            continue;
        }
        const double perPixel = image->height() / target.height();
        const int first = int(std::floor((visible.top() - y1) * perPixel)) - 1;
        const int last = int(std::floor((visible.bottom() + 1 - y1) * perPixel)) + 1;
        const QImage &scaled = cache->rows(c, *image, lay.columnWidth(column), first, last);
        painter.drawImage(target, scaled, QRectF(0, 0, scaled.width(), scaled.height()));
    }

    // 2. Ruler strip and its edge.
    painter.fillRect(QRect(QPoint(lay.stripLeft(), y1), QPoint(lay.stripRight(), y2)), Qt::white);
    painter.setPen(callerPen);
    const int xr = lay.edgeX();
    painter.drawLine(xr, y1, xr, y2);

    // 3. Depth ruler: ticks away from the images.
    const int out = section == 0 ? -1 : 1;
    const int labelX = section == 0 ? xr - m : xr + s8;
    const QPen black(Qt::black);
    QPen dashed(Qt::gray);
    dashed.setStyle(Qt::DashLine);
    const AnaDataConstPtr lastRecord = model->anaData(n - 1);
    const double lastDepth = lastRecord ? depthOf(*lastRecord, spacing) : 0.0;
    painter.setPen(black);
    int from = 0, to = -1;
    groupsBetween(lay, visible.top() - 2 * labelH, visible.bottom() + 2 * labelH, &from, &to);
    for (int i = from; i <= to; ++i) {
        const int y = lay.rowTop(i);
        if (i % 50 == 0) {
            painter.setPen(black);
            painter.drawLine(xr, y, xr + out * s8, y);
            const AnaDataConstPtr record = model->anaData(i);
            if (!record)
                break;
            const double d = depthOf(*record, spacing);
            if (lastDepth - d > 0.05)
                painter.drawText(QRect(labelX, y - s10 + (i == 0 ? s10 : 0), m - s8, labelH), Qt::AlignCenter,
                                 depthText(d));
        } else if (i % 10 == 0) {
            painter.setPen(black);
            painter.drawLine(xr, y, xr + out * s4, y);
        }
        if (i > 19 && i % 20 == 0) {
            painter.setPen(dashed);
            painter.drawLine(lay.xL(), y, lay.imageEnd(), y);
            painter.setPen(black);
        }
    }
    if (lastRecord) {
        const int yEnd = lay.rowsEnd();
        painter.drawText(QRect(labelX, yEnd - scaled(15), m - s8, labelH), Qt::AlignCenter, depthText(lastDepth));
        painter.drawLine(xr, yEnd, xr + out * s8, yEnd);
    }

    // 4. Centre line.
    const double c = lay.centre();
    painter.drawLine(int(c), y1, int(c), y2);

    // 5. Distance grid from group 0's range: E in millimetres, the start left in metres (a
    // fraction of a metre, so R is the span in millimetres to within one).
    double s = 0, e = 0;
    getGroupDistanceRange(header, 0, &s, &e);
    const double E = e * 1000.0;
    const double R = E - s;
    // A damaged header's start may lie anywhere: no grid unless both ends fit the millimetre steps.
    const bool haveRange = R > 0 && E < 1e7 && s > -1e7;
    if (haveRange) {
        const int step = 100 * int(std::floor(1 + R / 3000.0));
        const double halfSpan = lay.span() / 2.0;
        painter.setPen(dashed);
        // Dashes counted from the top of the rows, each line drawn over the exposed rows only and
        // starting inside them: a line begun above the painter's clip has its dashes moved by a
        // pixel, so strips repainted after a click or a stroke showed them out of step.
        const QVector<qreal> pattern = dashed.dashPattern();
        const qreal unit = std::max<qreal>(1.0, dashed.widthF());
        qreal sum = 0;
        for (qreal d : pattern)
            sum += d;
        const int period = std::max(1, qRound(sum * unit));
        const int on = pattern.isEmpty() ? period : std::max(1, qRound(pattern.first() * unit));
        const int top = std::max(y1, visible.top());
        const int gridBottom = std::min(y2, visible.bottom() + 1);
        // The first period starting in the exposed rows, and the dash before it reaching into them.
        const int gridTop = y1 + (top - y1 + period - 1) / period * period;
        const int partFrom = std::max(top, gridTop - period), partTo = std::min(gridTop - period + on - 1, gridBottom);
        const auto dashedLine = [&](int x) {
            if (gridTop - period >= y1 && partFrom <= partTo)
                painter.fillRect(QRect(x, partFrom, 1, partTo - partFrom + 1), dashed.color());
            if (gridTop <= gridBottom)
                painter.drawLine(x, gridTop, x, gridBottom);
        };
        const int firstD = int(s + 1);
        const int start = ((firstD + step - 1) / step) * step;
        for (int side = 0; side < 2; ++side)
            for (int d = std::max(start, step); d <= int(E); d += step) {
                const double off = (d - s) * halfSpan / (E - s);
                const double x = side == 0 ? c - off : c + off;
                if (side == 0 ? x > lay.xL() + 1 : x < lay.imageEnd() - 1)
                    dashedLine(int(x));
            }
    }

    // 6. First-wave lines; every sixth group a point moved by the direction's signal shift.
    const int samples = std::min(int(header->fyk.nSampleLen), MAX_SAMPLE_LEN);
    int shift[4] = {0, 0, 0, 0};
    if (haveRange) {
        const double k = lay.wL() / R;
        for (int d = 0; d < 4; ++d) {
            int v = 0;
            toPixel(std::floor(getSignalShift(d) * k), &v);
            shift[d] = d == 1 || d == 2 ? v : -v;
        }
    }
    QVector<QPoint> main[2], shifted[2];
    const int end = std::min(leftImageHeight, n);
    groupsBetween(lay, visible.top() - 2, visible.bottom() + 2, &from, &to);
    // A shifted point joins the one six groups away: start a whole stride earlier.
    from = std::max(0, (from / 6 - 1) * 6);
    to = std::min(end - 1, to + 7);
    int g = from;
    for (; g <= to; ++g) {
        const AnaDataConstPtr record = model->anaData(g);
        if (!record)
            break;
        const int y = lay.rowTop(g);
        for (int col = 0; col < 2; ++col) {
            const auto column = SectionLayout::Column(col);
            const int d = lay.direction(column);
            const int pos = record->nFirstWavePos[d];
            int x = CkGrayDataHelperWidget::kNoPoint;
            if (pos < 0 || pos >= samples || !lay.sampleX(column, g, pos, &x))
                x = CkGrayDataHelperWidget::kNoPoint;
            main[col].append(QPoint(x, y));
            if (g % 6 == 0)
                shifted[col].append(x == CkGrayDataHelperWidget::kNoPoint ? QPoint(x, y) : QPoint(x - shift[d], y));
        }
    }
    if (g == end && g > 0)
        for (auto &line : main)
            if (!line.isEmpty() && line.last().x() != CkGrayDataHelperWidget::kNoPoint)
                line.append(line.last() + QPoint(0, 1));
    QPen green(Qt::green, 2);
    if (isSignalProcessMode() && haveRange) {
        QPen yellow(Qt::yellow, 2);
        yellow.setStyle(Qt::DotLine);
        painter.setPen(yellow);
        drawSegments(painter, shifted[0], visible);
        drawSegments(painter, shifted[1], visible);
    }
    painter.setPen(green);
    drawSegments(painter, main[0], visible);
    drawSegments(painter, main[1], visible);
}

} // namespace

// ===================================================================== painter

void CkGrayDataHelperWidget::drawAllItems(QPainter &painter, const QRect &rect, int section, bool gray,
                                          FileHeaderPtr header, bool print)
{
    drawItems(painter, rect, section, gray, header, print, nullptr);
}

void CkGrayDataHelperWidget::drawItems(QPainter &painter, const QRect &rect, int section, bool gray,
                                       const FileHeaderPtr &header, bool print, SectionImageCache *cache)
{
    if (!header)
        return;
    PainterGuard guard(painter);
    QFont font = painter.font();
    font.setPixelSize(scaled(10, print));
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    const QPen callerPen = painter.pen();
    if (section != 0 && section != 1)
        return;
    if (!print)
        drawScreen(painter, rect, section, gray, header, callerPen, cache);
    else
        SectionPrintPainter::draw(painter, rect, section, gray, header, callerPen);
}

QVector<QLine> CkGrayDataHelperWidget::segments(const QVector<QPoint> &points)
{
    QVector<QLine> out;
    for (int i = 0; i + 1 < points.size(); ++i) {
        const QPoint a = points[i], b = points[i + 1];
        if (a.x() == kNoPoint || b.x() == kNoPoint)
            continue;
        if (std::abs(b.x() - a.x()) <= 3)
            out.append(QLine(a, b));
    }
    return out;
}

// ===================================================================== widget

CkGrayDataHelperWidget::CkGrayDataHelperWidget(QWidget *parent)
    : CkWaveWidgetBase(parent)
{
    const QPixmap pen(QStringLiteral(":/images/Resources/png/draw_pen.png"));
    // The drawing's tip is its top left corner: the hot spot.
    m_penCursor = pen.isNull() ? QCursor(Qt::CrossCursor)
                               : QCursor(pen.scaled(scaled(32), scaled(32), Qt::KeepAspectRatio, Qt::SmoothTransformation), 0, 0);
    setDrawMargins(scaled(40), 0, 0, 0);
    setAttribute(Qt::WA_MouseTracking);
    setMouseTracking(true);
    connect(&m_markerTimer, &QTimer::timeout, this, [this] {
        m_markerTimer.stop();
        const QRegion was = markerRegion(m_markerPoint);
        clearMarker();
        update(was);
    });
}

CkGrayDataHelperWidget::~CkGrayDataHelperWidget() = default;

void CkGrayDataHelperWidget::setSectionIndex(int index)
{
    m_nSectionIndex = qint16(index);
    if (index != 0)
        setDrawMargins(0, 0, scaled(40), 0);
    else
        setDrawMargins(scaled(40), 0, 0, 0);
}

void CkGrayDataHelperWidget::setGrayImageMode(bool gray)
{
    if (m_bGray == gray)
        return;
    m_bGray = gray;
    update();
}

void CkGrayDataHelperWidget::resetStartWaveIdx()
{
    m_nStartWaveIdx = 0;
    update();
}

void CkGrayDataHelperWidget::updateRows(int first, int last)
{
    const SectionLayout lay = layout();
    const int n = lay.groupCount();
    if (n <= 0 || last < first) {
        update();
        return;
    }
    const int reach = scaled(20) + 2;
    const int top = lay.rowTop(std::max(0, first - 7)) - reach;
    const int bottom = (last + 8 >= n ? lay.rowsEnd() : lay.rowTop(last + 8)) + reach;
    update(QRect(0, top, width(), bottom - top + 1));
}

SectionLayout CkGrayDataHelperWidget::layout() const
{
    return SectionLayout(QRect(0, 0, width(), height()), m_nSectionIndex, false, isManualAdjust(),
                         CurrentFileInfo::instance()->groupCount());
}

void CkGrayDataHelperWidget::clearMarker()
{
    m_markerPoint = QPoint(-1, -1);
    m_lastMarkerPoint = QPoint(-1, -1);
}

void CkGrayDataHelperWidget::clearInteraction()
{
    m_markerTimer.stop();
    clearMarker();
    m_images.clear();
    m_nMarkerSample = -1;
    m_penLast[0] = m_penLast[1] = QPoint(-1, -1);
    m_bStrokeChanged = false;
    update();
}

void CkGrayDataHelperWidget::removeMarkerOffRow(int group)
{
    if (m_markerPoint == QPoint(-1, -1) || layout().rowAt(m_markerPoint.y()) == group)
        return;
    m_markerTimer.stop();
    const QRegion was = markerRegion(m_markerPoint);
    clearMarker();
    update(was);
}

void CkGrayDataHelperWidget::updateRowLine(int group)
{
    const SectionLayout lay = layout();
    if (group < 0 || group >= lay.groupCount())
        return;
    const int y = lay.rowTop(group);
    update(QRect(0, y - 1, width(), 3));
}

void CkGrayDataHelperWidget::setCurrentRow(int group)
{
    if (group == g_nCurrentHeightIdx)
        return;
    // Both sections draw the current row.
    QList<CkGrayDataHelperWidget *> sections;
    if (QWidget *parent = parentWidget())
        sections = parent->findChildren<CkGrayDataHelperWidget *>(QString(), Qt::FindDirectChildrenOnly);
    if (!sections.contains(this))
        sections << this;
    for (CkGrayDataHelperWidget *w : sections) {
        w->updateRowLine(g_nCurrentHeightIdx);
        w->updateRowLine(group);
    }
    g_nCurrentHeightIdx = group;
}

QRegion CkGrayDataHelperWidget::markerRegion(const QPoint &p) const
{
    // Not drawn while the pen is on; its labels a font height and a margin beside the lines.
    if (p == QPoint(-1, -1) || isManualAdjust())
        return QRegion();
    const QRect a = drawArea().toAlignedRect();
    QFont font = this->font();
    font.setPixelSize(scaled(12));
    const int reach = QFontMetrics(font).height() + scaled(4) + 2;
    QRegion r(QRect(a.left() - 1, p.y() - reach, a.width() + 2, 2 * reach + 1));
    r += QRect(p.x() - 1, a.top() - 1, 3, a.height() + 2);
    r += QRect(a.left() - 1, a.top() - 1, a.width() + 2, reach + scaled(4));
    return r;
}

void CkGrayDataHelperWidget::repaintFocus(qint64 before)
{
    // The focus line moves from one row to another: those two strips. A focus of 0 draws none.
    const auto row = [](qint64 focus) { return focus > 0 ? int(focus & 0xFFFF) : -1; };
    updateRowLine(row(before));
    updateRowLine(row(focusWaveIndex()));
}

void CkGrayDataHelperWidget::applyModeCursor()
{
    const bool pen = isManualAdjust();
    m_bPenCursorShown = pen;
    setCursor(pen ? m_penCursor : QCursor(Qt::ArrowCursor));
}

// ---- paint

void CkGrayDataHelperWidget::updateDrawArea(QPainter *painter)
{
    const QMargins m = drawMargins();
    const QRect window = painter->window();
    setDrawArea(QRectF(m.left(), m.top(), window.width() - m.left() - m.right(),
                       window.height() - m.top() - m.bottom()));
    const FileHeaderPtr header = fileHeader();
    if (!header)
        return;
    double start = 0, end = 0;
    if (getMudGroupRange().first != -1 && getMudGroupRange().second != -1)
        getMudDistanceRange(header, &start, &end);
    if (getDryGroupRange().first != -1 && getDryGroupRange().second != -1)
        getDryDistanceRange(header, &start, &end);
    setValueRange(start, end);
    const double zoom = std::max(1.0, CurrentFileInfo::instance()->zoomScale());
    m_nVisibleRows = int(contentsRect().height() / zoom);
}

void CkGrayDataHelperWidget::paintEvent(QPaintEvent *event)
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    if (model->isEmpty())
        return;
    QPainter painter(this);
    updateDrawArea(&painter);
    // Only the exposed parts are drawn, each on its own: the content of a long hole is many
    // screens high, and a focus change exposes two thin strips far apart.
    for (const QRect &band : event->region()) {
        painter.setClipRect(band);
        drawItems(painter, QRect(0, 0, width(), height()), m_nSectionIndex, m_bGray, model->fileHeader(), false,
                  &m_images);
        drawOverlayLines(painter);
        if (!isManualAdjust())
            drawMeasureMarker(painter);
    }
}

void CkGrayDataHelperWidget::drawOverlayLines(QPainter &painter)
{
    const SectionLayout lay = layout();
    const int n = lay.groupCount();
    const bool manual = isManualAdjust();
    const int w = width();
    if (focusWaveIndex() != 0) {
        if (!lay.isValid())
            return;
        // The record part of the focus (a focus without record draws nothing). The pen draws
        // with the focused row in sight: the line stays in manual-adjust mode.
        const qint64 focus = focusWaveIndex();
        if (focus >= 0) {
            const int g = int(focus & 0xFFFF);
            if (g < n) {
                const int y = lay.rowTop(g);
                painter.setPen(Qt::black);
                painter.drawLine(0, y, w - 1, y);
            }
        }
    }
    const int s42 = scaled(42);
    const int xa = m_nSectionIndex == 0 ? s42 : 0;
    const int xb = m_nSectionIndex == 0 ? w - 1 : w - 1 - s42;
    const auto rowLine = [&](int index, const QColor &colour) {
        if (index <= 0 || index >= n)
            return;
        const int y = lay.rowTop(index);
        painter.setPen(colour);
        painter.drawLine(xa, y, xb, y);
    };
    if (!manual)
        rowLine(g_nCurrentHeightIdx, Qt::black);
    rowLine(CurrentFileInfo::instance()->autoAdjustHeightIdx(), Qt::darkMagenta);
    rowLine(g_nSelectionHeightIdxStart, Qt::yellow);
    rowLine(g_nSelectionHeightIdxEnd, Qt::yellow);
}

void CkGrayDataHelperWidget::drawMeasureMarker(QPainter &painter)
{
    const QRectF a = drawArea();
    if (isWaveListEmpty() || m_markerPoint == QPoint(-1, -1) || !a.contains(m_markerPoint))
        return;
    if (m_markerPoint != m_lastMarkerPoint) {
        m_lastMarkerPoint = m_markerPoint;
        m_markerTimer.start(5000);
    }
    PainterGuard guard(painter);
    QFont font = painter.font();
    font.setPixelSize(scaled(12));
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    const QFontMetrics fm(font);
    const int x = m_markerPoint.x(), y = m_markerPoint.y();
    painter.setPen(Qt::black);
    painter.drawLine(QPointF(a.left(), y), QPointF(a.left() + a.width(), y));
    painter.drawLine(QPointF(x, a.top()), QPointF(x, a.top() + a.height()));
    painter.setPen(Qt::white);
    const QColor box(0, 0, 0, 200);
    const int s4 = scaled(4);

    const QString distance = QString::number(shownMM(std::round(m_dMarkerDistance * 1000.0)));
    const double dw = fm.horizontalAdvance(distance) + scaled(2), dh = fm.height();
    const double dx = std::max(a.left() + s4, std::min(x - dw / 2, a.right() - s4 - dw));
    const QRectF distanceBox(dx, a.top() + s4, dw, dh);
    painter.fillRect(distanceBox, box);
    painter.drawText(distanceBox, Qt::AlignCenter, distance);

    const QString depth = QString::number(m_dMarkerDepth, 'f', ReportOptions.nDepthDecimalPlaces ? 3 : 2);
    const double ww = fm.horizontalAdvance(depth) + s4, wh = fm.height();
    const double wy = std::max(a.top() + s4, std::min(y - wh / 2, a.bottom() - s4 - wh));
    const double wx = m_nSectionIndex == 0 ? a.left() + s4 : a.right() - ww - s4;
    const QRectF depthBox(wx, wy, ww, wh);
    painter.fillRect(depthBox, box);
    painter.drawText(depthBox, Qt::AlignCenter, depth);
}

// ---- hit test

bool CkGrayDataHelperWidget::hitTest(const QPoint &pos, int *direction, int *group, int *sample, double *distance,
                                     double *diameter1, double *diameter2, double *depth) const
{
    const SectionLayout lay = layout();
    const int g = lay.rowAt(pos.y());
    if (group)
        *group = g;
    const FileHeaderPtr header = fileHeader();
    if (!header || g < 0)
        return false;
    const SectionLayout::Column column = lay.columnAt(pos.x());
    int s = 0;
    if (column == SectionLayout::NoColumn || !lay.sampleAt(column, g, pos.x(), &s))
        return false;
    CurrentFileInfo *model = CurrentFileInfo::instance();
    const AnaDataConstPtr record = model->anaData(g);
    const AnaDataConstPtr first = model->anaData(0);
    if (!record || !first)
        return false;
    if (direction)
        *direction = lay.direction(column);
    if (sample)
        *sample = s;
    if (depth)
        // The depth the ruler beside it shows for the row, as every other view does: a depth
        // below the first record read 7.50 on the row the ruler labels 8.50.
        *depth = double(record->nDepthIndex) * header->fyk.fEncoderSpacing / 1000.0;
    if (distance)
        *distance = getSampleDistance(header, g, s);
    const FloatPair d = getSectionDiameter(header, model->anaDataList(), g);
    if (diameter1)
        *diameter1 = d.first;
    if (diameter2)
        *diameter2 = d.second;
    return true;
}

// ---- mouse

bool CkGrayDataHelperWidget::handleClick(QMouseEvent *event, bool press)
{
    const QPoint p = nearestPoint(event->localPos());
    int direction = -1, group = -1, sample = -1;
    double distance = 0, d1 = 0, d2 = 0, depth = 0;
    const bool hit = hitTest(p, &direction, &group, &sample, &distance, &d1, &d2, &depth);
    if (hit) {
        update(markerRegion(m_markerPoint));
        m_markerPoint = p;
        m_dMarkerDistance = distance;
        m_nMarkerSample = sample;
        m_dMarkerDepth = depth;
        update(markerRegion(m_markerPoint));
        setCurrentRow(group);
        CurrentFileInfo::instance()->setCurrentSectionIndex(direction);
        emit focusSectionIndexChanged(direction);
    }
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier) {
        // The focus line, the current row and the marker repaint their own rows.
        if (group >= 0 && group < CurrentFileInfo::instance()->groupCount()) {
            setFocusWaveIndex(focusWithGroup(group));
            emit focusWaveIndexChanged(focusWaveIndex());
        }
    } else if (press) {
        QWidget::mousePressEvent(event);
    } else {
        QWidget::mouseReleaseEvent(event);
    }
    return hit;
}

void CkGrayDataHelperWidget::mousePressEvent(QMouseEvent *event)
{
    if (isWaveListEmpty())
        return;
    if (event->button() == Qt::LeftButton)
        m_bStrokeChanged = false;
    handleClick(event, true);
}

void CkGrayDataHelperWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = nearestPoint(event->localPos());
    setMousePos(p.x(), p.y());
    // The mode may have changed since the cursor entered.
    if (m_bPenCursorShown != bool(isManualAdjust()))
        applyModeCursor();
    if (isManualAdjust() && (event->buttons() & Qt::LeftButton) && !isWaveListEmpty())
        penTo(p);
    const QString tip = statusText(p);
    if (!tip.isEmpty())
        emit sigWaveInfoTip(tip);
}

void CkGrayDataHelperWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (!isWaveListEmpty())
        handleClick(event, false);
    if (event->button() == Qt::LeftButton) {
        m_penLast[0] = m_penLast[1] = QPoint(-1, -1);
        // Only a stroke that moved a first wave tells the page: a plain click changed nothing.
        if (isManualAdjust() && m_bStrokeChanged)
            emit sigManualAdjustedWaveData();
        m_bStrokeChanged = false;
    } else if (event->button() == Qt::RightButton && rect().contains(event->pos())) {
        execContextMenu(event->pos());
    }
}

// ---- context menu

void CkGrayDataHelperWidget::execContextMenu(const QPoint &pos)
{
    // Owned by this opening: the menu, its paste submenu and their actions go when it closes.
    QMenu menu;
    const auto add = [this](QMenu *into, const QString &text, void (CkGrayDataHelperWidget::*slot)()) {
        QAction *action = into->addAction(text);
        action->setShortcut(QKeySequence());
        if (slot)
            connect(action, &QAction::triggered, this, slot);
    };
    add(&menu, tr("起点"), &CkGrayDataHelperWidget::onSetSelectionHeightIdxStart);
    add(&menu, tr("终点"), &CkGrayDataHelperWidget::onSetSelectionHeightIdxEnd);
    add(&menu, tr("取消选择"), &CkGrayDataHelperWidget::onCancelSelectionHeightIdx);
    menu.addSeparator();
    add(&menu, tr("删除"), &CkGrayDataHelperWidget::onDeleteSelectionHeightData);
    add(&menu, tr("复制"), &CkGrayDataHelperWidget::onCopySelectionHeightData);
    QMenu *paste = menu.addMenu(tr("粘贴"));
    paste->menuAction()->setShortcut(QKeySequence());
    add(paste, tr("剖面顶部"), &CkGrayDataHelperWidget::onPasteSelectionHeightDataAtTop);
    add(paste, tr("当前位置"), &CkGrayDataHelperWidget::onPasteSelectionHeightDataAtCurrent);
    add(paste, tr("剖面底部"), &CkGrayDataHelperWidget::onPasteSelectionHeightDataAtBottom);
    menu.addSeparator();
    add(&menu, tr("前端清零"), &CkGrayDataHelperWidget::onZeroFront);
    add(&menu, tr("后端清零"), &CkGrayDataHelperWidget::onZeroEnd);
    menu.addSeparator();
    add(&menu, tr("设为分界线"), &CkGrayDataHelperWidget::onSetAutoAdjustHeightIdx);
    add(&menu, tr("清除分界线"), &CkGrayDataHelperWidget::onClearAutoAdjustHeightIdx);
    menu.addSeparator();
    // Offered, and doing nothing yet.
    add(&menu, tr("校准波速"), nullptr);
    add(&menu, tr("局部放大"), nullptr);
    Modal::execMenu(&menu, mapToGlobal(pos));
}

void CkGrayDataHelperWidget::updateBothSections()
{
    // Both sections draw the selection and the boundary.
    if (QWidget *parent = parentWidget())
        parent->update();
    else
        update();
}

void CkGrayDataHelperWidget::afterRecordsChanged()
{
    g_nSelectionHeightIdxStart = -1;
    g_nSelectionHeightIdxEnd = -1;
    updateBothSections();
    emit sigManualAdjustedWaveData();
}

void CkGrayDataHelperWidget::onSetSelectionHeightIdxStart()
{
    const int end = g_nSelectionHeightIdxEnd;
    g_nSelectionHeightIdxStart = g_nCurrentHeightIdx;
    if (end >= 0 && g_nCurrentHeightIdx > end) {
        g_nSelectionHeightIdxStart = end;
        g_nSelectionHeightIdxEnd = g_nCurrentHeightIdx;
    }
    updateBothSections();
}

void CkGrayDataHelperWidget::onSetSelectionHeightIdxEnd()
{
    const int start = g_nSelectionHeightIdxStart;
    g_nSelectionHeightIdxEnd = g_nCurrentHeightIdx;
    if (start >= 0 && g_nCurrentHeightIdx < start) {
        g_nSelectionHeightIdxEnd = start;
        g_nSelectionHeightIdxStart = g_nCurrentHeightIdx;
    }
    updateBothSections();
}

void CkGrayDataHelperWidget::onCancelSelectionHeightIdx()
{
    resetSectionSelection();
    updateBothSections();
}

void CkGrayDataHelperWidget::onDeleteSelectionHeightData()
{
    // A selection with an end not set is refused by the model, and stays.
    if (SectionEdits::deleteGroups(g_nSelectionHeightIdxStart, g_nSelectionHeightIdxEnd))
        afterRecordsChanged();
}

void CkGrayDataHelperWidget::onCopySelectionHeightData()
{
    CurrentFileInfo::instance()->copyGroups(g_nSelectionHeightIdxStart, g_nSelectionHeightIdxEnd);
}

void CkGrayDataHelperWidget::onPasteSelectionHeightDataAtTop()
{
    if (SectionEdits::pasteGroups(0))
        afterRecordsChanged();
}

void CkGrayDataHelperWidget::onPasteSelectionHeightDataAtCurrent()
{
    // The record part of the focus; a focus on no record pastes nowhere.
    const qint64 focus = focusWaveIndex();
    if (focus < 0)
        return;
    if (SectionEdits::pasteGroups(int(focus & 0xFFFF)))
        afterRecordsChanged();
}

void CkGrayDataHelperWidget::onPasteSelectionHeightDataAtBottom()
{
    if (SectionEdits::pasteGroups(CurrentFileInfo::instance()->groupCount()))
        afterRecordsChanged();
}

void CkGrayDataHelperWidget::onZeroFront()
{
    // The undo step marks the document and the model's announcement hands the page the records.
    SectionEdits::zeroFront(CurrentFileInfo::instance()->currentSectionIndex());
    update();
}

void CkGrayDataHelperWidget::onZeroEnd()
{
    SectionEdits::zeroEnd(CurrentFileInfo::instance()->currentSectionIndex());
    update();
}

void CkGrayDataHelperWidget::onSetAutoAdjustHeightIdx()
{
    CurrentFileInfo::instance()->setAutoAdjustHeightIdx(g_nCurrentHeightIdx);
    updateBothSections();
}

void CkGrayDataHelperWidget::onClearAutoAdjustHeightIdx()
{
    CurrentFileInfo::instance()->setAutoAdjustHeightIdx(-1);
    updateBothSections();
}

// ---- mouse (continued)

void CkGrayDataHelperWidget::enterEvent(QEvent *event)
{
    applyModeCursor();
    CkWaveWidgetBase::enterEvent(event);
}

void CkGrayDataHelperWidget::wheelEvent(QWheelEvent *event)
{
    // The container scrolls.
    QWidget::wheelEvent(event);
}

// ---- draw pen

void CkGrayDataHelperWidget::penTo(const QPoint &q)
{
    const SectionLayout lay = layout();
    const SectionLayout::Column column = lay.columnAt(q.x());
    if (column == SectionLayout::NoColumn || lay.rowAt(q.y()) < 0)
        return;
    QPoint &last = m_penLast[column];
    QVector<QPoint> stroke;
    if (last == QPoint(-1, -1))
        stroke << q;
    else if (last != q)
        stroke << last << q;
    last = q;
    if (stroke.isEmpty())
        return;
    // Every pixel row between the two points gets a point.
    fillPointGaps(stroke);

    CurrentFileInfo *model = CurrentFileInfo::instance();
    const int direction = lay.direction(column);
    const FileHeaderPtr header = model->fileHeader();
    const int samples = header ? std::min(int(header->fyk.nSampleLen), MAX_SAMPLE_LEN) : 0;
    // Whether x lies on the first-wave line of group g as it is drawn now: on its point or on the
    // joined piece towards the next group's point.
    const auto onLine = [&](int g, int x) {
        const AnaDataConstPtr r = model->anaData(g);
        int xg = 0;
        if (!r || r->nFirstWavePos[direction] < 0 || r->nFirstWavePos[direction] >= samples ||
            !lay.sampleX(column, g, r->nFirstWavePos[direction], &xg))
            return false;
        if (x == xg)
            return true;
        const AnaDataConstPtr next = model->anaData(g + 1);
        int xn = 0;
        if (!next || next->nFirstWavePos[direction] < 0 || next->nFirstWavePos[direction] >= samples ||
            !lay.sampleX(column, g + 1, next->nFirstWavePos[direction], &xn) || std::abs(xn - xg) > 3)
            return false;
        return x >= std::min(xg, xn) && x <= std::max(xg, xn);
    };

    int top = INT_MAX, bottom = -1;
    {
        // One announcement for the whole move. The state before the stroke is kept as one undo
        // step, taken at the stroke's first change, whatever the file's size: a click that
        // changes nothing takes none.
        CurrentFileInfo::Edit edit(!m_bStrokeChanged);
        for (const QPoint &pt : stroke) {
            int first = 0, lastRow = -1;
            if (!lay.rowsAt(pt.y(), &first, &lastRow))
                continue;
            // The pen on the line as drawn confirms it: the groups drawn on this pixel row keep
            // their positions.
            bool confirms = false;
            for (int g = first; g <= lastRow && !confirms; ++g)
                confirms = onLine(g, pt.x());
            if (confirms)
                continue;
            for (int g = first; g <= lastRow; ++g) {
                int sample = 0;
                if (!lay.sampleAt(column, g, pt.x(), &sample))
                    continue;
                const AnaDataConstPtr before = model->anaData(g);
                if (!before)
                    continue;
                const int old = before->nFirstWavePos[direction];
                model->setFirstWavePos(direction, g, sample);
                if (model->anaData(g)->nFirstWavePos[direction] != old) {
                    m_bStrokeChanged = true;
                    top = std::min(top, g);
                    bottom = std::max(bottom, g);
                }
            }
        }
    }
    if (bottom >= 0) {
        // The changed rows and the pieces joining them to their neighbours.
        const int y0 = lay.rowTop(std::max(0, top - 1)) - 2;
        const int y1 = lay.rowTop(std::min(lay.groupCount(), bottom + 2)) + 2;
        update(QRect(0, y0, width(), y1 - y0 + 1));
    }
}

QString CkGrayDataHelperWidget::statusText(const QPoint &p) const
{
    int direction = -1, group = -1, sample = -1;
    double distance = 0, d1 = 0, d2 = 0, depth = 0;
    const FileHeaderPtr header = fileHeader();
    if (!hitTest(p, &direction, &group, &sample, &distance, &d1, &d2, &depth) || !header)
        return QString();
    const double diameter = header->fyk.nHoleShape == 2 ? (d1 + d2) * 1000.0 : d1 * 1000.0;
    return tr("%1 深度:%2米 点号:%3 距离:%4mm 孔径:%5mm")
        .arg(directionName(direction))
        .arg(depth, 0, 'f', ReportOptions.nDepthDecimalPlaces ? 3 : 2)
        .arg(sample)
        .arg(shownMM(distance * 1000.0))
        .arg(shownMM(std::round(diameter)));
}
