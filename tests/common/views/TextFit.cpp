#include "common/views/TextFit.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QWidget>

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
double overhang(const QRectF &inner, const QRectF &outer, bool vertical)
{
    double d = std::max(outer.left() - inner.left(), inner.right() - outer.right());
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

} // namespace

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
        // Scrolled rows may cross their view's top and bottom, never its sides.
        const bool scrolls = within(t.rect, options.verticalScrollers);
        if (!t.area.isNull() && overhang(t.rect, t.area, !scrolls) > tol)
            problems << QStringLiteral("leaves its widget ") + rc(t.area);
        if (t.clipped && overhang(t.rect, t.clip, !scrolls) > tol)
            problems << QStringLiteral("is cut by its rectangle ") + rc(t.clip);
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

QStringList check(QWidget &root, const QString &where, double tolerance)
{
    Options options;
    options.tolerance = tolerance;
    const auto rectOf = [&root](QWidget *w) { return QRectF(QRect(w->mapTo(&root, QPoint(0, 0)), w->size())); };
    for (QAbstractScrollArea *area : root.findChildren<QAbstractScrollArea *>()) {
        // Item views and their headers scroll their rows together, whichever shows the bar.
        if (area->isVisible() && (area->verticalScrollBar()->isVisible() || qobject_cast<QAbstractItemView *>(area)))
            options.verticalScrollers << rectOf(area->viewport());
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
