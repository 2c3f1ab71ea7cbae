/*
 * Captures what is painted as a list of items instead of pixels, so that it can be searched by
 * kind, colour, text or place. A painter on the device drives the engine: updateState keeps the
 * current transform, pen, brush and font, and each drawing call then stores items with their
 * coordinates mapped to the device. A text run may instead extend the text item before it. The
 * list lives in the engine, which the device holds, and record() returns a copy that outlives
 * both.
 */
#include "common/views/RecordingPaintDevice.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QStringList>
#include <QTextItem>
#include <QWidget>

#include <climits>
#include <cmath>

namespace paintrec {

bool Item::isVertical() const
{
    // qFuzzyCompare is relative and fails when one value is exactly 0, so both are shifted by 1: 0
    // and 1e-13 count as equal here. A line of zero length is both vertical and horizontal.
    return kind == Kind::Line && points.size() == 2 && qFuzzyCompare(points[0].x() + 1.0, points[1].x() + 1.0);
}

bool Item::isHorizontal() const
{
    return kind == Kind::Line && points.size() == 2 && qFuzzyCompare(points[0].y() + 1.0, points[1].y() + 1.0);
}

namespace {
bool sameColour(const QColor &a, const QColor &b)
{
    // Comparing rgba() includes alpha but ignores how a colour was specified, so an HSV colour
    // matches its RGB equal. An invalid colour matches nothing.
    return a.isValid() && b.isValid() && a.rgba() == b.rgba();
}
}

QVector<Item> Recording::ofKind(Kind kind) const
{
    QVector<Item> out;
    for (const Item &i : m_items)
        if (i.kind == kind)
            out.append(i);
    return out;
}

QVector<Item> Recording::lines(const QColor &colour) const
{
    QVector<Item> out;
    // An item keeps its pen's colour even when the style is NoPen, so the style is tested too, or
    // lines that leave no mark would be found.
    for (const Item &i : m_items)
        if (i.kind == Kind::Line && i.penStyle != Qt::NoPen && sameColour(i.penColor, colour))
            out.append(i);
    return out;
}

QVector<Item> Recording::polylines(const QColor &colour) const
{
    QVector<Item> out;
    for (const Item &i : m_items)
        if (i.kind == Kind::Polyline && i.penStyle != Qt::NoPen && sameColour(i.penColor, colour))
            out.append(i);
    return out;
}

QVector<Item> Recording::rects(const QColor &brushColour) const
{
    QVector<Item> out;
    // The search goes by fill, not outline. A default brush is black with style NoBrush, so
    // without the style test unfilled rectangles would turn up in a search for black.
    for (const Item &i : m_items)
        if (i.kind == Kind::Rect && i.brushStyle != Qt::NoBrush && sameColour(i.brushColor, brushColour))
            out.append(i);
    return out;
}

QStringList Recording::textStrings() const
{
    QStringList out;
    for (const Item &i : m_items)
        if (i.kind == Kind::Text)
            out << i.text;
    return out;
}

const Item *Recording::textAt(const QString &text) const
{
    // The first match in painting order wins. The pointer leads into this recording, so it must
    // not be used after the recording is changed or destroyed.
    for (const Item &i : m_items)
        if (i.kind == Kind::Text && i.text == text)
            return &i;
    return nullptr;
}

QVector<Item> Recording::textsEqual(const QString &text) const
{
    QVector<Item> out;
    for (const Item &i : m_items)
        if (i.kind == Kind::Text && i.text == text)
            out.append(i);
    return out;
}

QVector<Item> Recording::images() const
{
    QVector<Item> out;
    for (const Item &i : m_items)
        if (i.kind == Kind::Image || i.kind == Kind::Pixmap)
            out.append(i);
    return out;
}

namespace {
bool close(const QPointF &p, const QPointF &q, double tolerance)
{
    // The tolerance holds for each axis separately: with 1, a point off by 1 in both x and y still
    // passes, though it is about 1.41 away.
    return std::abs(p.x() - q.x()) <= tolerance && std::abs(p.y() - q.y()) <= tolerance;
}
}

bool Recording::hasLine(const QPointF &a, const QPointF &b, const QColor &colour, double tolerance) const
{
    // The ends are compared both ways round, so a line drawn from b to a matches as well.
    for (const Item &l : lines(colour))
        if ((close(l.points[0], a, tolerance) && close(l.points[1], b, tolerance))
            || (close(l.points[0], b, tolerance) && close(l.points[1], a, tolerance)))
            return true;
    return false;
}

bool Recording::hasTextAt(const QString &text, const QPointF &centre, double tolerance) const
{
    // The centre is that of the box made of the text's advance, ascent and descent, not of its
    // inked pixels.
    for (const Item &t : m_items)
        if (t.kind == Kind::Text && t.text == text && close(t.rect.center(), centre, tolerance))
            return true;
    return false;
}

// ---- the engine

class RecordingEngine : public QPaintEngine
{
public:
    // Declaring all features makes QPainter pass shapes on untransformed instead of emulating what
    // an engine lacks, so the drawing methods have to apply the transform themselves.
    explicit RecordingEngine(int dpi) : QPaintEngine(AllFeatures), m_dpi(dpi) {}

    Recording recording;

    // The recording is not cleared, so painters opened one after another on the same device add to
    // one list.
    bool begin(QPaintDevice *) override
    {
        m_transform = QTransform();
        m_joinable = false;
        return true;
    }
    bool end() override
    {
        m_joinable = false;
        return true;
    }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState &state) override
    {
        const DirtyFlags f = state.state();
        // Render hints change nothing a recording keeps.
        bool changed = f & ~(DirtyTransform | DirtyPen | DirtyBrush | DirtyFont | DirtyHints);
        // The four kept states are compared by value, because a flag can be set without a real
        // change. A flag outside the mask above, such as clipping or opacity, counts as a change
        // at once.
        if (f & DirtyTransform) {
            changed |= state.transform() != m_transform;
            m_transform = state.transform();
        }
        if (f & DirtyPen) {
            changed |= state.pen() != m_pen;
            m_pen = state.pen();
        }
        if (f & DirtyBrush) {
            changed |= state.brush() != m_brush;
            m_brush = state.brush();
        }
        if (f & DirtyFont) {
            changed |= state.font() != m_font;
            m_font = state.font();
        }
        // A text after a change of state belongs to another drawText call (a painter under a
        // scaling transform sets its hints again between the runs of one text).
        if (changed)
            m_joinable = false;
    }

    void drawLines(const QLineF *lines, int lineCount) override
    {
        for (int i = 0; i < lineCount; ++i) {
            Item it = base(Kind::Line);
            it.points = {m_transform.map(lines[i].p1()), m_transform.map(lines[i].p2())};
            add(it);
        }
    }

    void drawRects(const QRectF *rects, int rectCount) override
    {
        for (int i = 0; i < rectCount; ++i) {
            Item it = base(Kind::Rect);
            // Under a rotation this is the bounding rectangle: 10 by 20 turned by 90 degrees is
            // kept as 20 by 10.
            it.rect = m_transform.mapRect(rects[i]);
            add(it);
        }
    }

    void drawEllipse(const QRectF &r) override
    {
        Item it = base(Kind::Ellipse);
        it.rect = m_transform.mapRect(r);
        add(it);
    }

    void drawPath(const QPainterPath &path) override
    {
        Item it = base(Kind::Path);
        const QPainterPath mapped = m_transform.map(path);
        it.rect = mapped.boundingRect();
        // Curves arrive here flattened to line segments, and the points of all subpaths run on in
        // one list, without a mark where one ends.
        for (const QPolygonF &poly : mapped.toSubpathPolygons())
            for (const QPointF &p : poly)
                it.points.append(p);
        add(it);
    }

    void drawPoints(const QPointF *points, int pointCount) override
    {
        Item it = base(Kind::Points);
        for (int i = 0; i < pointCount; ++i)
            it.points.append(m_transform.map(points[i]));
        add(it);
    }

    void drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode) override
    {
        // Only PolylineMode is an open line; the fill modes are all kept as Polygon.
        Item it = base(mode == PolylineMode ? Kind::Polyline : Kind::Polygon);
        it.points.reserve(pointCount);
        for (int i = 0; i < pointCount; ++i)
            it.points.append(m_transform.map(points[i]));
        add(it);
    }

    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override
    {
        Item it = base(Kind::Pixmap);
        it.rect = m_transform.mapRect(r);
        // The source rectangle stays in the pixmap's own coordinates, while the target above is
        // mapped to the device.
        it.source = sr;
        it.imageSize = pm.size();
        add(it);
    }

    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags) override
    {
        Item it = base(Kind::Image);
        it.rect = m_transform.mapRect(r);
        it.source = sr;
        it.imageSize = image.size();
        add(it);
    }

    void drawTextItem(const QPointF &p, const QTextItem &ti) override
    {
        const QPointF start = m_transform.map(p);
        // The given point lies on the baseline, so the top is the ascent above it: y 100, ascent
        // 12 and descent 4 give a box from 88 to 104.
        const QRectF logical(p.x(), p.y() - ti.ascent(), ti.width(), ti.ascent() + ti.descent());
        const QRectF box = m_transform.mapRect(logical);
        const QFont font = ti.font();
        // A font set in points reports a pixel size of -1 and is converted by the device's
        // resolution: 9 points at 96 dpi are 12 pixels.
        const int pixels = font.pixelSize() > 0 ? font.pixelSize() : int(std::lround(font.pointSizeF() * m_dpi / 72.0));

        if (m_joinable && !recording.isEmpty()) {
            Item &last = recording.last();
            // Qt draws one drawText line as one item per font engine, left to right: a run
            // that starts where the previous ended on the same baseline continues it.
            // Under a scaling transform the runs' advances are rounded at the device's size:
            // a run may start a little off where the one before ended.
            const double slack = std::max(0.5, 0.05 * box.height());
            // The slack is 0.5 up to a box height of 10 and grows from there, to 2 at height 40. A
            // run "mm" starting 0.3 after "12" ends gives "12mm", provided pixel size and pen
            // colour agree too.
            if (last.kind == Kind::Text && std::abs(last.baseline.y() - start.y()) < 0.01
                && std::abs(last.rect.right() - box.left()) < slack && last.fontPixelSize == pixels
                && last.penColor.rgba() == m_pen.color().rgba()) {
                // Only the text and the box grow; serial, baseline and font remain those of the
                // first run.
                last.text += ti.text();
                last.rect = last.rect.united(box);
                return;
            }
        }
        Item it = base(Kind::Text);
        // The item is filled and appended here rather than through add(), which would clear the
        // flag that lets the next run join.
        it.serial = recording.size();
        it.text = ti.text();
        it.baseline = start;
        it.rect = box;
        it.font = font;
        it.fontPixelSize = pixels;
        recording.append(it);
        m_joinable = true;
    }

private:
    Item base(Kind kind) const
    {
        Item it;
        it.kind = kind;
        it.penColor = m_pen.color();
        it.penWidth = m_pen.widthF();
        it.penStyle = m_pen.style();
        it.brushColor = m_brush.color();
        it.brushStyle = m_brush.style();
        if (QPainter *p = painter()) {
            // The painter reports its clip in logical coordinates, so it is mapped like the shapes
            // to be comparable with them.
            if (p->hasClipping()) {
                it.clipped = true;
                it.clip = m_transform.mapRect(p->clipBoundingRect());
                it.clipRegion = m_transform.map(p->clipRegion());
            }
        }
        // Rendering a widget tree paints each widget under a system clip of its visible part.
        const QRegion widgetClip = systemClip();
        // The system clip is already in device coordinates and is taken unmapped; without one,
        // area keeps its default.
        if (!widgetClip.isEmpty())
            it.area = widgetClip.boundingRect();
        return it;
    }

    void add(Item it)
    {
        // The serial is the item's index in the whole recording, so painting order can still be
        // compared between items from different filtered lists.
        it.serial = recording.size();
        recording.append(it);
        m_joinable = false;
    }

    int m_dpi;
    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    bool m_joinable = false;
};

// ---- the device

RecordingPaintDevice::RecordingPaintDevice(const QSize &size, int dpi)
    : m_size(size), m_dpi(dpi), m_engine(new RecordingEngine(dpi))
{
}

// Defaulted here, where RecordingEngine is a complete type and can be deleted through the member
// pointer.
RecordingPaintDevice::~RecordingPaintDevice() = default;

QPaintEngine *RecordingPaintDevice::paintEngine() const
{
    return m_engine.get();
}

const Recording &RecordingPaintDevice::recording() const
{
    return m_engine->recording;
}

Recording &RecordingPaintDevice::recording()
{
    return m_engine->recording;
}

int RecordingPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // Pixels become millimetres at 25.4 to the inch, cut to a whole number: 960 pixels at 96
        // dpi are 254.
        return int(m_size.width() * 25.4 / m_dpi);
    case PdmHeightMM:
        return int(m_size.height() * 25.4 / m_dpi);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // Qt expects this ratio multiplied by its fixed scale, so the bare scale means a ratio of
        // 1.
        return int(devicePixelRatioFScale());
    }
    return 0;
}

Recording record(QWidget &widget, const QSize &size)
{
    // An invalid size, such as a default QSize, leaves the widget as large as it is.
    if (size.isValid())
        widget.resize(size);
    RecordingPaintDevice device(widget.size());
    // DrawWindowBackground is left out, so the recording is not filled with a window background
    // that the widget does not paint itself.
    widget.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.recording();
}

bool containsCjk(const QString &text)
{
    // Working on whole code points matters for the last range: characters from 0x20000 up take two
    // QChars each, and neither half would fall into it.
    const QVector<uint> codes = text.toUcs4();
    for (uint c : codes) {
        if ((c >= 0x2E80 && c <= 0x2FDF)       // radicals
            || (c >= 0x3000 && c <= 0x303F)    // CJK punctuation
            || (c >= 0x3040 && c <= 0x30FF)    // kana
            || (c >= 0x3400 && c <= 0x4DBF)    // extension A
            || (c >= 0x4E00 && c <= 0x9FFF)    // unified ideographs
            || (c >= 0xF900 && c <= 0xFAFF)    // compatibility ideographs
            || (c >= 0xFF00 && c <= 0xFFEF)    // full-width forms
            || (c >= 0x20000 && c <= 0x3134F)) // supplementary ideographs
            return true;
    }
    return false;
}

} // namespace paintrec
