#include "views/CkWaveListAssistantWidget.h"

#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "views/TraceEnvelope.h"
#include "views/WaveDistanceScale.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Amplitudes are drawn around the middle of the 14-bit scale, 2450 counts to a row height.
constexpr double kAmplitudeMiddle = 1225.0;
constexpr double kAmplitudeSpan = 2450.0;

} // namespace

CkWaveListAssistantWidget::CkWaveListAssistantWidget(QWidget *parent)
    : CkWaveWidgetBase(parent)
{
    setValueRange(0.0, 0.0);
    setDrawMargins(scaled(40), 0, 0, 0);
}

void CkWaveListAssistantWidget::setSection(int section)
{
    m_nSection = qint16(quint16(section));
    if (m_nSection != 0)
        setDrawMargins(0, 0, scaled(40), 0);
    else
        setDrawMargins(scaled(40), 0, 0, 0);
}

void CkWaveListAssistantWidget::scrollBy(int delta)
{
    const qint64 start = qint64(m_nStartWaveIdx) + delta;
    m_nStartWaveIdx = int(std::max<qint64>(0, std::min<qint64>(start, waveCount())));
    update();
}

void CkWaveListAssistantWidget::setFileHeader(FileHeaderPtr header)
{
    m_nStartWaveIdx = 0;
    CkWaveWidgetBase::setFileHeader(std::move(header));
    ++m_nGeneration;
}

void CkWaveListAssistantWidget::refresh()
{
    ++m_nGeneration;
    update();
}

void CkWaveListAssistantWidget::refreshRows(int first, int last)
{
    if (last < m_nStartWaveIdx || first >= m_nStartWaveIdx + m_nRowsPerPage)
        return;
    refresh();
}

bool CkWaveListAssistantWidget::isFocusedRow(int row) const
{
    return int16_t(quint16(quint64(focusWaveIndex()) & 0xFFFFu)) == m_nStartWaveIdx + row;
}

// ---- mouse

void CkWaveListAssistantWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos(qRound(event->localPos().x()), qRound(event->localPos().y()));
    setMousePos(pos.x(), pos.y());
    if (isWaveListEmpty())
        return;
    if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton
        || event->modifiers() != Qt::NoModifier) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QRectF area = drawArea();
    if (!area.contains(pos) || !(m_dRowHeight > 0.0))
        return;
    // The rows as drawn: a row reaches from its top to the next one's.
    const int row = int(std::floor((pos.y() - (absoluteTop(m_nStartWaveIdx) - m_dRowOffset)) / m_dRowHeight));
    if (row < m_nShowRows) {
        const int group = m_nStartWaveIdx + row;
        setFocusWaveIndex(focusWithGroup(group));
        emit focusWaveIndexChanged(qlonglong(group));
    }
    update();
}

void CkWaveListAssistantWidget::mouseMoveEvent(QMouseEvent *event)
{
    setMousePos(qRound(event->localPos().x()), qRound(event->localPos().y()));
    update();
}

void CkWaveListAssistantWidget::wheelEvent(QWheelEvent *event)
{
    // The list page scrolls (it filters the wheel events of both drawings); the event goes on to
    // the parents.
    QWidget::wheelEvent(event);
}

// ---- paint stages

void CkWaveListAssistantWidget::updateDrawArea(QPainter *painter)
{
    if (isWaveListEmpty())
        return;
    const QRect window = painter->window();
    const QMargins m = drawMargins();
    setDrawArea(QRectF(m.left(), m.top(), window.width() - m.left() - m.right(),
                       window.height() - m.top() - m.bottom()));
    double start = 0.0, end = 0.0;
    waveDistanceRange(fileHeader(), &start, &end);
    setValueRange(start, end);
    m_nShowRows = std::min(m_nRowsPerPage, waveCount() - m_nStartWaveIdx);
    m_dRowHeight = drawArea().height() / m_nRowsPerPage;
    // Summed over the records before the page once per paint; the stages use it from here.
    m_dStartTop = absoluteTop(m_nStartWaveIdx);
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    m_dRowOffset = double(rowOffsetPixels(ratio)) / ratio;
}

double CkWaveListAssistantWidget::absoluteTop(int record) const
{
    // Summed row by row, as the rows of a page are: a record's top is the same number whatever
    // record a page starts with.
    double t = drawArea().y();
    for (int i = 0; i < record; ++i)
        t += m_dRowHeight;
    return t;
}

qint64 CkWaveListAssistantWidget::rowOffsetPixels(double ratio) const
{
    const double offset = (m_dStartTop - drawArea().y()) * ratio;
    return std::isfinite(offset) ? qint64(std::llround(offset)) : 0;
}

void CkWaveListAssistantWidget::drawBackground(QPainter *painter)
{
    m_bFromPicture = false;
    if (isWaveListEmpty())
        return;
    // On a raster target (the screen's backing store, a grab) the rows are kept as one picture;
    // any other target (a recording, a printer) gets the primitives themselves.
    const bool keepPicture = painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster
        && painter->worldTransform().type() == QTransform::TxNone;
    if (!keepPicture) {
        paintRows(painter);
        return;
    }
    const PictureKey key = pictureKey(painter);
    if (!m_previous.image.isNull() && key == m_previous.key)
        std::swap(m_picture, m_previous); // a notch back
    if (m_picture.image.isNull() || !(key == m_picture.key)) {
        const QSize size = painter->window().size() * key.pixelRatio;
        int top = 0, bottom = size.height();
        // The picture that moves by whole pixels with the fewer rows to draw anew becomes the
        // current one; without either everything is drawn into the older one.
        int dy = 0, dyPrevious = 0;
        const bool moves = scrollShift(m_picture, key, &dy);
        const bool previousMoves = scrollShift(m_previous, key, &dyPrevious);
        if (previousMoves && (!moves || std::abs(dyPrevious) < std::abs(dy))) {
            std::swap(m_picture, m_previous);
            scrollPicture(dyPrevious, &top, &bottom);
        } else if (moves) {
            scrollPicture(dy, &top, &bottom);
        } else {
            std::swap(m_picture, m_previous);
            if (m_picture.image.size() != size)
                m_picture.image = QImage(size, QImage::Format_RGB32);
            m_picture.image.setDevicePixelRatio(key.pixelRatio);
        }
        QImage &image = m_picture.image;
        QPainter p(&image);
        p.setFont(painter->font());
        p.setPen(painter->pen());
        p.setBrush(painter->brush());
        p.setRenderHints(painter->renderHints());
        p.setLayoutDirection(painter->layoutDirection());
        if (top > 0 || bottom < image.height())
            p.setClipRect(QRectF(0, top / key.pixelRatio, image.width() / key.pixelRatio,
                                 (bottom - top) / key.pixelRatio));
        paintRows(&p);
        p.end();
        paintTracePixels(top, bottom);
        m_picture.key = key;
        m_picture.showRows = m_nShowRows;
        m_picture.offset = rowOffsetPixels(key.pixelRatio);
        // The previous picture is kept only while a scroll may still move it into place.
        PictureKey previous = m_previous.key;
        previous.start = key.start;
        if (!(previous == key) || m_previous.image.size() != m_picture.image.size())
            m_previous = KeptPicture();
    }
    painter->drawImage(QPointF(0, 0), m_picture.image);
    m_bFromPicture = true;
}

void CkWaveListAssistantWidget::drawWaveData(QPainter *painter)
{
    if (isWaveListEmpty() || m_bFromPicture)
        return;
    paintTraces(painter);
}

void CkWaveListAssistantWidget::paintRows(QPainter *painter)
{
    const QRectF area = drawArea();
    const double x = area.x(), y = area.y(), w = area.width(), h = area.height();
    const QMargins margins = drawMargins();
    const FileHeaderPtr &header = fileHeader();

    painter->save();
    painter->fillRect(painter->window(), Qt::white);
    QFont font = painter->font();
    font.setPixelSize(scaled(10));
    font.setWeight(50);
    painter->setFont(font);

    if (m_nSection == 0)
        painter->drawLine(QLineF(x, 0, x, y + h + margins.bottom()));
    else
        painter->drawLine(QLineF(x + w, 0, x + w, y + h + margins.bottom()));

    const char *format = ReportOptions.nDepthDecimalPlaces == 0 ? "%.2f" : "%.3f";
    double top = m_dStartTop;
    for (int i = 0; i < m_nShowRows; ++i, top += m_dRowHeight) {
        // Worked out where the row lies from the first record, then moved up by whole pixels (a
        // first row may start a fraction above the top: its box starts on the pixel above).
        const double t = top - m_dRowOffset;
        const double m = (top + m_dRowHeight * 0.5) - m_dRowOffset;
        painter->setPen(isFocusedRow(i) ? QColor(Qt::red) : QColor(Qt::black));
        const AnaDataConstPtr &record = wave(m_nStartWaveIdx + i);
        // Without a header (no encoder spacing) a row has its tick but no depth.
        QString text;
        if (header && record) {
            const float depth = float(record->nDepthIndex) * header->fyk.fEncoderSpacing / 1000.0f;
            text = QString::asprintf(format, double(depth));
        }
        if (m_nSection == 0) {
            const QRect box(int(x - margins.left() + scaled(2)), int(std::floor(t)), scaled(40), int(m_dRowHeight - scaled(2)));
            painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
            painter->drawLine(QLineF(x - scaled(8), m, x, m));
        } else {
            const QRect box(int(x + w), int(std::floor(t)), scaled(40), int(m_dRowHeight - scaled(2)));
            painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
            painter->drawLine(QLineF(x + w, m, x + w + scaled(8), m));
        }
    }
    // The centre line keeps the pen of the last row (red when that row is focused).
    painter->drawLine(QLineF(x + w / 2, y, x + w / 2, y + h));
    painter->restore();
}

template <class Skip, class Draw>
void CkWaveListAssistantWidget::forEachTrace(double scale, double offset, bool thin, Skip skip, Draw draw) const
{
    const FileHeaderPtr &header = fileHeader();
    if (!header)
        return;
    const int sampleLen = std::min<int>(header->fyk.nSampleLen, MAX_SAMPLE_LEN);
    const QRectF area = drawArea();
    const double x = area.x(), w = area.width();
    double start = 0.0, end = 0.0;
    valueRange(&start, &end);
    // No range (neither group range set, or a header without sampling values), no samples or no
    // room: the rows keep their labels and no trace is drawn.
    if (sampleLen <= 0 || !(end > 0.0) || !std::isfinite(end) || !std::isfinite(start) || !(w > 0.0)
        || !(m_dRowHeight > 0.0))
        return;

    const double half = w / 2;
    const double c = x + half;
    const int leftChannel = m_nSection == 1 ? 2 : 1;
    const int rightChannel = m_nSection == 1 ? 0 : 3;
    TraceEnvelope envelope(scale, offset);
    QVector<QPointF> full;

    const double shift = m_dRowOffset;
    double top = m_dStartTop;
    for (int i = 0; i < m_nShowRows; ++i, top += m_dRowHeight) {
        const AnaDataConstPtr &record = wave(m_nStartWaveIdx + i);
        if (!record)
            continue;
        // The row's lines where it lies from the first record; drawn moved up by whole pixels.
        const double tAbs = top, mAbs = top + m_dRowHeight * 0.5, bAbs = top + m_dRowHeight;
        const double t = tAbs - shift, b = bAbs - shift;
        if (skip(t, b))
            continue;
        // The record's own distances on the file's scale (the same as the file's range unless
        // the hole is mixed).
        double rs = start, re = end;
        recordDistanceRange(header, m_nStartWaveIdx + i, &rs, &re);
        const double d = std::abs(half * rs / end);
        const double span = re == end ? half : half * re / end;
        const double step = (span - d) / sampleLen;
        if (!std::isfinite(d) || !std::isfinite(step))
            continue;
        const QColor colour = isFocusedRow(i) ? QColor(Qt::red) : QColor(Qt::black);

        const double rowHeight = m_dRowHeight;
        const double m = mAbs - shift;
        // y of an amplitude, limited to the row: a larger amplitude never lies lower.
        auto yOf = [mAbs, rowHeight, tAbs, bAbs, shift](int16_t a) {
            double y = mAbs - rowHeight * (a - kAmplitudeMiddle) / kAmplitudeSpan;
            if (y < tAbs)
                y = tAbs;
            else if (y > bAbs)
                y = bAbs;
            return y - shift;
        };
        for (int side = 0; side < 2; ++side) {
            const int16_t *samples = record->nData[side == 0 ? leftChannel : rightChannel];
            const bool left = side == 0;
            const double x0 = left ? c - d : c + d;
            if (thin) {
                envelope.clear();
                envelope.add(QPointF(c, m));
                envelope.add(QPointF(x0, m));
                envelope.addSamples(samples, sampleLen, x0, step, left, yOf);
                envelope.finish();
                draw(envelope.points().constData(), envelope.points().size(), colour, t, b);
            } else {
                full.clear();
                full.append(QPointF(c, m));
                full.append(QPointF(x0, m));
                for (int k = 0; k < sampleLen; ++k)
                    full.append(QPointF(left ? x0 - k * step : x0 + k * step, yOf(samples[k])));
                draw(full.constData(), full.size(), colour, t, b);
            }
        }
    }
}

void CkWaveListAssistantWidget::paintTraces(QPainter *painter)
{
    painter->save();
    painter->scale(1, 1);
    // Traces are thinned to their device pixel columns when the painter maps x by a plain scale
    // and offset; otherwise every point is drawn.
    const QTransform device = painter->deviceTransform();
    const bool thin = device.type() <= QTransform::TxScale;
    forEachTrace(device.m11(), device.dx(), thin, [](double, double) { return false; },
                 [painter](const QPointF *points, int count, const QColor &colour, double, double) {
                     painter->setPen(QPen(colour, 1.0, Qt::SolidLine));
                     painter->drawPolyline(points, count);
                 });
    painter->restore();
}

void CkWaveListAssistantWidget::paintTracePixels(int top, int bottom)
{
    // Each pixel column the polyline passes gets one vertical run from the smallest to the
    // largest y the polyline reaches in it (its points there and where it crosses the column's
    // edges), written straight into the picture: the same extremes per column as the drawn
    // polyline, without stroking thousands of short segments. Pixel (i, j) holds the points of
    // [i, i + 1) x [j, j + 1), as aliased painting places horizontal and vertical lines.
    QImage &image = m_picture.image;
    const double scale = image.devicePixelRatio();
    const int width = image.width();
    top = std::max(0, top);
    bottom = std::min(image.height(), bottom);
    if (top >= bottom || width <= 0)
        return;
    const int bpl = image.bytesPerLine();
    uchar *bits = image.bits();
    // Smallest and largest y per column of the trace at hand.
    std::vector<double> low(static_cast<size_t>(width)), high(static_cast<size_t>(width));
    // A row's trace stays within its row (the bottom edge is the next row's top): rows outside
    // the band are not read.
    auto outside = [&](double rowTop, double rowBottom) {
        return rowBottom * scale + 2 < top || rowTop * scale - 2 >= bottom;
    };
    // The pixel column of an x. Columns beyond the picture are all alike (none is written), so a
    // trace far off it (a damaged header's distances) is held just outside before it becomes one.
    auto columnOf = [width](double x) { return (long long)std::floor(std::max(-1.0, std::min(double(width), x))); };
    forEachTrace(scale, 0.0, true, outside,
                 [&](const QPointF *points, int count, const QColor &colour, double, double) {
                     int first = width, last = -1;
                     auto note = [&](long long col, double y0, double y1) {
                         if (col < 0 || col >= width)
                             return;
                         const int c = int(col);
                         auto clear = [&](int k0, int k1) {
                             for (int k = k0; k <= k1; ++k) {
                                 low[size_t(k)] = std::numeric_limits<double>::infinity();
                                 high[size_t(k)] = -std::numeric_limits<double>::infinity();
                             }
                         };
                         // Columns join the trace's range as they are reached; a new one starts empty.
                         if (last < 0) {
                             clear(c, c);
                             first = last = c;
                         } else if (c < first) {
                             clear(c, first - 1);
                             first = c;
                         } else if (c > last) {
                             clear(last + 1, c);
                             last = c;
                         }
                         low[size_t(c)] = std::min({low[size_t(c)], y0, y1});
                         high[size_t(c)] = std::max({high[size_t(c)], y0, y1});
                     };
                     for (int i = 0; i < count; ++i) {
                         const double ax = points[i].x() * scale, ay = points[i].y() * scale;
                         if (!std::isfinite(ax) || !std::isfinite(ay))
                             continue;
                         if (i == 0 || !std::isfinite(points[i - 1].x()) || !std::isfinite(points[i - 1].y())) {
                             note(columnOf(ax), ay, ay);
                             continue;
                         }
                         const double bx = points[i - 1].x() * scale, by = points[i - 1].y() * scale;
                         const double lo = std::min(ax, bx), hi = std::max(ax, bx);
                         const long long c0 = columnOf(lo);
                         const long long c1 = columnOf(hi);
                         for (long long col = c0; col <= c1; ++col) {
                             // The part of the segment inside this column.
                             const double xa = std::max(lo, double(col)), xb = std::min(hi, double(col + 1));
                             double ya = ay, yb = by;
                             if (hi > lo) {
                                 ya = by + (ay - by) * (xa - bx) / (ax - bx);
                                 yb = by + (ay - by) * (xb - bx) / (ax - bx);
                             }
                             note(col, ya, yb);
                         }
                     }
                     const QRgb rgb = colour.rgb();
                     for (int c = first; c <= last; ++c) {
                         const double f0 = std::max(double(top), std::floor(low[size_t(c)]));
                         const double f1 = std::min(double(bottom - 1), std::floor(high[size_t(c)]));
                         if (!(f0 <= f1))
                             continue;
                         uchar *p = bits + size_t(c) * 4 + size_t(f0) * size_t(bpl);
                         for (int r = int(f0); r <= int(f1); ++r, p += bpl)
                             *reinterpret_cast<QRgb *>(p) = rgb;
                     }
                 });
}

// ---- the kept picture

bool CkWaveListAssistantWidget::scrollShift(const KeptPicture &kept, const PictureKey &key, int *dy) const
{
    // Only the first shown record moved: the rows still shown move by whole device pixels, the
    // rest is drawn anew. Anything else, or a move by a fraction of a pixel, draws everything.
    if (kept.image.isNull() || key.start == kept.key.start)
        return false;
    PictureKey moved = key;
    moved.start = kept.key.start;
    if (!(moved == kept.key) || kept.image.size() != key.size * key.pixelRatio)
        return false;
    // The rows lie where they lay from the first record: the picture moves by the difference of
    // the whole pixels the two pages move their rows up by. A pixel ratio that is no whole number
    // makes that no exact move; such a picture moves only when the rows do by whole pixels.
    if (key.pixelRatio == std::floor(key.pixelRatio)) {
        const qint64 d = rowOffsetPixels(key.pixelRatio) - kept.offset;
        if (std::llabs(d) >= kept.image.height())
            return false;
        *dy = int(d);
    } else {
        const double shift = double(key.start - kept.key.start) * m_dRowHeight * key.pixelRatio;
        *dy = int(std::lround(shift));
        if (!(std::abs(shift - *dy) < 1e-6) || std::abs(*dy) >= kept.image.height())
            return false;
    }
    // The centre line takes the pen of the last shown row: a change of its colour draws all.
    const int focus = key.focusRow;
    const bool lastWasFocused = kept.showRows > 0 && focus == kept.key.start + kept.showRows - 1;
    const bool lastIsFocused = m_nShowRows > 0 && focus == key.start + m_nShowRows - 1;
    return lastWasFocused == lastIsFocused;
}

void CkWaveListAssistantWidget::scrollPicture(int dy, int *top, int *bottom)
{
    QImage &image = m_picture.image;
    const int height = image.height();
    const int bpl = image.bytesPerLine();
    uchar *bits = image.bits();
    const size_t kept = size_t(bpl) * size_t(height - std::abs(dy));
    // The pixel rows that were the picture's edge are drawn again with the new band: a row
    // the edge cut, or the fraction of a pixel the rows left free there, is whole now.
    const int edge = 2;
    if (dy > 0) {
        std::memmove(bits, bits + size_t(dy) * size_t(bpl), kept);
        *top = std::max(0, height - dy - edge);
        *bottom = height;
    } else {
        std::memmove(bits + size_t(-dy) * size_t(bpl), bits, kept);
        *top = 0;
        *bottom = std::min(height, -dy + edge);
    }
}

bool CkWaveListAssistantWidget::PictureKey::operator==(const PictureKey &o) const
{
    return generation == o.generation && listData == o.listData && count == o.count && start == o.start
        && focusRow == o.focusRow && size == o.size && pixelRatio == o.pixelRatio && section == o.section
        && decimals == o.decimals && screenScale == o.screenScale && rangeStart == o.rangeStart
        && rangeEnd == o.rangeEnd && mud == o.mud && dry == o.dry && header == o.header
        && sampleLen == o.sampleLen && spacing == o.spacing && font == o.font;
}

CkWaveListAssistantWidget::PictureKey CkWaveListAssistantWidget::pictureKey(QPainter *painter) const
{
    PictureKey k;
    k.generation = m_nGeneration;
    k.listData = isWaveListEmpty() ? nullptr : static_cast<const void *>(&waveList().at(0));
    k.count = waveCount();
    k.start = m_nStartWaveIdx;
    k.focusRow = int16_t(quint16(quint64(focusWaveIndex()) & 0xFFFFu));
    k.size = painter->window().size();
    k.pixelRatio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    k.section = m_nSection;
    k.decimals = ReportOptions.nDepthDecimalPlaces;
    k.screenScale = screenScaleFactor();
    valueRange(&k.rangeStart, &k.rangeEnd);
    k.mud = getMudGroupRange();
    k.dry = getDryGroupRange();
    const FileHeaderPtr &header = fileHeader();
    k.header = header.data();
    if (header) {
        k.sampleLen = header->fyk.nSampleLen;
        k.spacing = header->fyk.fEncoderSpacing;
    }
    k.font = painter->font().key();
    return k;
}
