#include "common/views/TextFit.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QLineF>
#include <QPolygonF>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

namespace textfit {

namespace {

QString rc(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)")
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

// How far inner sticks out of outer on its worst side; 0 when inside.
double overhang(const QRectF &inner, const QRectF &outer, bool vertical, bool horizontal = true)
{
    double d = 0.0;
    if (horizontal)
        d = std::max(outer.left() - inner.left(), inner.right() - outer.right());
    if (vertical)
        d = std::max({d, outer.top() - inner.top(), inner.bottom() - outer.bottom()});
    return std::max(0.0, d);
}

// A text within the sides of one of the rectangles (above, below or inside it).
bool within(const QRectF &box, const QVector<QRectF> &areas)
{
    for (const QRectF &s : areas)
        if (box.left() >= s.left() - 1.0 && box.right() <= s.right() + 1.0 && box.top() < s.bottom() + box.height()
            && box.bottom() > s.top() - box.height())
            return true;
    return false;
}

// A text within the top and bottom of one of the rectangles (left of, right of or inside it).
bool withinRows(const QRectF &box, const QVector<QRectF> &areas)
{
    for (const QRectF &s : areas)
        if (box.top() >= s.top() - 1.0 && box.bottom() <= s.bottom() + 1.0 && box.left() < s.right() + box.width()
            && box.right() > s.left() - box.width())
            return true;
    return false;
}

// One text drawn more than once at one place (a progress bar draws its text once over the
// filled part and once over the rest, each under its own clip) is one text under the clips' union.
QVector<paintrec::Item> joinRepeats(const QVector<paintrec::Item> &texts)
{
    QVector<paintrec::Item> out;
    for (const paintrec::Item &t : texts) {
        bool joined = false;
        for (paintrec::Item &o : out) {
            if (o.text == t.text && o.rect == t.rect && o.area == t.area && o.clipped && t.clipped) {
                o.clip = o.clip.united(t.clip);
                joined = true;
                break;
            }
        }
        if (!joined)
            out << t;
    }
    return out;
}

// The straight pieces a drawn item puts on the device: a line, the sides of a polyline or polygon,
// the outline of a rectangle. Other items draw no lines.
QVector<QLineF> segmentsOf(const paintrec::Item &i)
{
    QVector<QLineF> out;
    using paintrec::Kind;
    if (i.penStyle == Qt::NoPen || i.penColor.alpha() == 0)
        return out;
    if (i.kind == Kind::Line && i.points.size() == 2) {
        out << QLineF(i.points[0], i.points[1]);
    } else if ((i.kind == Kind::Polyline || i.kind == Kind::Polygon) && i.points.size() >= 2) {
        for (int k = 1; k < i.points.size(); ++k)
            out << QLineF(i.points[k - 1], i.points[k]);
        if (i.kind == Kind::Polygon)
            out << QLineF(i.points.last(), i.points.first());
    } else if (i.kind == Kind::Rect && !i.rect.isNull()) {
        const QRectF &r = i.rect;
        out << QLineF(r.topLeft(), r.topRight()) << QLineF(r.topRight(), r.bottomRight())
            << QLineF(r.bottomRight(), r.bottomLeft()) << QLineF(r.bottomLeft(), r.topLeft());
    }
    return out;
}

// The parts of the device where a drawn item shows: its clip, within the widget painted.
QVector<QRectF> shownParts(const paintrec::Item &i)
{
    QVector<QRectF> parts;
    if (!i.clipped) {
        parts << QRectF(-1.0e9, -1.0e9, 2.0e9, 2.0e9);
    } else if (!i.clipRegion.isEmpty()) {
        for (const QRect &r : i.clipRegion)
            parts << QRectF(r);
    } else {
        parts << i.clip;
    }
    if (!i.area.isNull())
        for (QRectF &r : parts)
            r = r.intersected(i.area);
    return parts;
}

struct DrawnLines {
    QRectF area;            // the widget painted (null for a static painter): the painter
    int serial = -1;
    QVector<QLineF> lines;
    QVector<QRectF> parts;
    QRectF bounds;
    double halfWidth = 0.0;
    QColor colour;
};

// An opaque filling (a text's white ground) hides what was drawn before it.
struct Cover {
    QRectF area;
    int serial = -1;
    QRectF rect;
};

QVector<Cover> covers(const paintrec::Recording &recording)
{
    QVector<Cover> out;
    for (const paintrec::Item &i : recording.items()) {
        if (i.kind != paintrec::Kind::Rect || i.brushStyle != Qt::SolidPattern || i.brushColor.alpha() != 255)
            continue;
        QRectF r = i.rect;
        if (i.clipped)
            r = r.intersected(i.clip);
        if (!i.area.isNull())
            r = r.intersected(i.area);
        out << Cover{i.area, i.serial, r};
    }
    return out;
}

// True when a filling drawn after the line and before the text covers the text's box.
bool hidden(const DrawnLines &line, const paintrec::Item &t, const QRectF &box, const QVector<Cover> &covers)
{
    for (const Cover &c : covers)
        if (c.area == t.area && c.serial > line.serial && c.serial < t.serial && c.rect.contains(box))
            return true;
    return false;
}

// The first drawn line that crosses the text's seen box; false when none does.
bool crossedBy(const paintrec::Item &t, const QRectF &seen, const QVector<DrawnLines> &drawn,
               const QVector<Cover> &covered, double tol, DrawnLines const **which)
{
    const double baseline = t.baseline.y();
    for (const DrawnLines &d : drawn) {
        if (d.area != t.area)
            continue; // another widget's painter
        const QRectF box = seen.adjusted(tol - d.halfWidth, tol - d.halfWidth, d.halfWidth - tol, d.halfWidth - tol);
        if (box.width() < 0 || box.height() < 0 || !d.bounds.adjusted(-1, -1, 1, 1).intersects(box)
            || hidden(d, t, box, covered))
            continue;
        for (const QLineF &l : d.lines) {
            // A rule at or below the baseline underlines the text.
            if (l.y1() == l.y2() && l.y1() >= baseline - tol)
                continue;
            for (const QRectF &part : d.parts) {
                if (crosses(l, box.intersected(part))) {
                    *which = &d;
                    return true;
                }
            }
        }
    }
    return false;
}

QVector<DrawnLines> drawnLines(const paintrec::Recording &recording)
{
    QVector<DrawnLines> out;
    for (const paintrec::Item &i : recording.items()) {
        DrawnLines d;
        d.lines = segmentsOf(i);
        if (d.lines.isEmpty())
            continue;
        d.area = i.area;
        d.serial = i.serial;
        d.parts = shownParts(i);
        QPolygonF all;
        for (const QLineF &l : d.lines)
            all << l.p1() << l.p2();
        d.bounds = all.boundingRect();
        d.halfWidth = i.penWidth / 2.0;
        d.colour = i.penColor;
        out << d;
    }
    return out;
}

} // namespace

bool crosses(const QLineF &l, const QRectF &r)
{
    if (r.width() < 0 || r.height() < 0)
        return false;
    // Liang-Barsky: the part of the segment inside r.
    const double dx = l.dx(), dy = l.dy();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {l.x1() - r.left(), r.right() - l.x1(), l.y1() - r.top(), r.bottom() - l.y1()};
    double t0 = 0.0, t1 = 1.0;
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return false;
        } else if (p[k] < 0.0) {
            t0 = std::max(t0, q[k] / p[k]);
        } else {
            t1 = std::min(t1, q[k] / p[k]);
        }
    }
    return t0 <= t1;
}

// The part of a text's box a reader sees: the advance across, the glyphs' ink from top to bottom
// (a line's box is taller than its glyphs, and a label centred in a low field keeps its glyphs
// whole while its box crosses the field's edges).
QRectF readBox(const paintrec::Item &t)
{
    const QFontMetricsF metrics(t.font);
    const double logicalHeight = metrics.ascent() + metrics.descent();
    if (logicalHeight <= 0.0)
        return t.rect;
    const QRectF ink = metrics.tightBoundingRect(t.text);
    const double k = t.rect.height() / logicalHeight; // the device's scale of this font
    const double baseline = t.rect.top() + metrics.ascent() * k;
    return QRectF(t.rect.left(), baseline + ink.top() * k, t.rect.width(), ink.height() * k);
}

QStringList faults(const paintrec::Recording &recording, const QString &where, const Options &options)
{
    const double tol = options.tolerance;
    QStringList out;
    QVector<paintrec::Item> shown;
    QVector<QRectF> visible;
    const QVector<DrawnLines> drawn = drawnLines(recording);
    const QVector<Cover> covered = covers(recording);
    for (paintrec::Item t : joinRepeats(recording.texts())) {
        if (t.text.trimmed().isEmpty() || t.rect.isEmpty())
            continue;
        if (t.clipped && t.clip.isEmpty())
            continue; // drawn under an empty clip: nothing of it shows
        if (options.unseen.contains(t.area))
            continue;
        t.rect = readBox(t);
        QRectF seen = t.rect;
        if (!t.area.isNull())
            seen = seen.intersected(t.area);
        if (t.clipped)
            seen = seen.intersected(t.clip);
        if (seen.isEmpty() || seen.height() <= tol)
            continue; // wholly scrolled or clipped away: nothing of it is read
        const QString name = QStringLiteral("%1: \"%2\" %3").arg(where, t.text, rc(t.rect));
        // One line per text, naming every way it fails.
        QStringList problems;
        if (t.text.contains(QChar(0x2026)) && !within(t.rect, options.toolTipped))
            problems << QStringLiteral("is shortened");
        // Scrolled rows may cross their view's top and bottom, never its sides; columns scrolled
        // sideways its sides.
        const bool scrolls = within(t.rect, options.verticalScrollers);
        const bool sideways = withinRows(t.rect, options.horizontalScrollers);
        if (!t.area.isNull() && overhang(t.rect, t.area, !scrolls, !sideways) > tol)
            problems << QStringLiteral("leaves its widget ") + rc(t.area);
        if (t.clipped && overhang(t.rect, t.clip, !scrolls, !sideways) > tol)
            problems << QStringLiteral("is cut by its rectangle ") + rc(t.clip);
        if (!options.bounds.isNull() && overhang(t.rect, options.bounds, true) > tol)
            problems << QStringLiteral("leaves the sheet ") + rc(options.bounds);
        for (const QRectF &cell : options.cells) {
            const QPointF start(t.rect.left() + tol, t.baseline.y());
            if (cell.contains(start) && overhang(t.rect, cell, true) > tol) {
                problems << QStringLiteral("leaves its cell ") + rc(cell);
                break;
            }
        }
        const DrawnLines *line = nullptr;
        if (crossedBy(t, seen, drawn, covered, tol, &line))
            problems << QStringLiteral("is crossed by a line (%1) in %2").arg(line->colour.name(), rc(line->bounds));
        if (!problems.isEmpty())
            out << name + QLatin1Char(' ') + problems.join(QStringLiteral(", "));
        for (int i = 0; i < shown.size(); ++i) {
            const QRectF common = visible[i].intersected(seen);
            if (common.width() > tol && common.height() > tol)
                out << name + QStringLiteral(" overlaps \"%1\" %2").arg(shown[i].text, rc(shown[i].rect));
        }
        shown << t;
        visible << seen;
    }
    return out;
}

QStringList clearanceFaults(const paintrec::Recording &recording, const QString &where, const QRectF &area, double clearance)
{
    QStringList out;
    const QVector<DrawnLines> drawn = drawnLines(recording);
    for (const paintrec::Item &text : recording.texts()) {
        if (text.text.trimmed().isEmpty() || text.rect.isEmpty() || !area.contains(text.rect.center()))
            continue;
        const QRectF box = readBox(text);
        for (const DrawnLines &d : drawn) {
            if (d.area != text.area)
                continue;
            const double reach = clearance + d.halfWidth;
            const QRectF near = box.adjusted(-reach, -reach, reach, reach);
            for (const QLineF &l : d.lines) {
                if (crosses(l, near)) {
                    out << QStringLiteral("%1: \"%2\" %3 is within %4 px of a line (%5, %6)-(%7, %8)")
                               .arg(where, text.text, rc(box))
                               .arg(clearance)
                               .arg(l.x1())
                               .arg(l.y1())
                               .arg(l.x2())
                               .arg(l.y2());
                    break;
                }
            }
        }
    }
    return out;
}

QStringList crowdFaults(const paintrec::Recording &recording, const QString &where, double gap)
{
    QStringList out;
    QVector<paintrec::Item> texts;
    for (const paintrec::Item &t : recording.texts())
        if (!t.text.trimmed().isEmpty() && !t.rect.isEmpty())
            texts << t;
    for (int i = 0; i < texts.size(); ++i) {
        const QRectF a = readBox(texts[i]);
        for (int j = i + 1; j < texts.size(); ++j) {
            const QRectF b = readBox(texts[j]);
            if (a.bottom() <= b.top() || b.bottom() <= a.top())
                continue; // on different lines
            const double apart = std::max(b.left() - a.right(), a.left() - b.right());
            if (apart < gap)
                out << QStringLiteral("%1: \"%2\" %3 and \"%4\" %5 are %6 px apart")
                           .arg(where, texts[i].text, rc(a), texts[j].text, rc(b))
                           .arg(apart, 0, 'f', 1);
        }
    }
    return out;
}

QStringList check(QWidget &root, const QString &where, double tolerance)
{
    Options options;
    options.tolerance = tolerance;
    const auto rectOf = [&root](QWidget *w) { return QRectF(QRect(w->mapTo(&root, QPoint(0, 0)), w->size())); };
    for (QAbstractScrollArea *area : root.findChildren<QAbstractScrollArea *>()) {
        // Item views and their headers scroll their rows together, whichever shows the bar.
        if (area->isVisible() && (area->verticalScrollBar()->isVisible() || qobject_cast<QAbstractItemView *>(area)))
            options.verticalScrollers << rectOf(area->viewport());
        // A view scrolled sideways, and the column header that scrolls with it.
        auto *header = qobject_cast<QHeaderView *>(area);
        QAbstractScrollArea *scrolled = header && header->orientation() == Qt::Horizontal
                                            ? qobject_cast<QAbstractScrollArea *>(header->parentWidget())
                                            : area;
        if (area->isVisible() && scrolled && scrolled->horizontalScrollBar()->isVisible())
            options.horizontalScrollers << rectOf(area->viewport());
    }
    for (QWidget *w : root.findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (!w->toolTip().isEmpty())
            options.toolTipped << rectOf(w);
        for (QWidget *p = w->parentWidget(); p && p != &root; p = p->parentWidget())
            if (p->width() <= 0 || p->height() <= 0) {
                options.unseen << rectOf(w);
                break;
            }
    }
    return faults(paintrec::record(root), where, options);
}

} // namespace textfit
