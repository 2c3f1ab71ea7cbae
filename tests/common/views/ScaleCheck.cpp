/*
 * Paints the same content twice, at factor 1 and at a test factor, and reports where the second
 * recording is not the first one multiplied. Each recording is made inside its own factor scope,
 * which puts the previous global factors back before the next one starts. The two recordings are
 * then paired by drawing order and compared item by item.
 */
#include "common/views/ScaleCheck.h"

#include "core/FykGlobals.h"

#include <cmath>

namespace scalecheck {

// The old factors are read in the initialiser list, before the body overwrites them. A print value
// of zero or less, such as the default, leaves the print factor alone.
ScopedScaleFactors::ScopedScaleFactors(double screen, double print)
    : m_oldScreen(screenScaleFactor()), m_oldPrint(printScaleFactor())
{
    setScreenScaleFactor(screen);
    if (print > 0.0)
        setPrintScaleFactor(print);
}

ScopedScaleFactors::~ScopedScaleFactors()
{
    setScreenScaleFactor(m_oldScreen);
    setPrintScaleFactor(m_oldPrint);
}

namespace {

QString kindName(paintrec::Kind k)
{
    // Indexed by the enum's value, so the names must stay in the order of paintrec::Kind, and a
    // new kind needs its name at the same place.
    static const char *names[] = {"line", "polyline", "polygon", "rect", "ellipse", "path", "points", "image", "pixmap", "text"};
    return QLatin1String(names[int(k)]);
}

QString describe(int index, const paintrec::Item &a)
{
    QString s = QStringLiteral("#%1 %2").arg(index).arg(kindName(a.kind));
    if (a.kind == paintrec::Kind::Text)
        s += QStringLiteral(" \"%1\"").arg(a.text);
    return s;
}

// With factor 2 and tolerance 1.5, a unit value of 10 accepts 18.5 to 21.5, so an unscaled 10 is
// off. The negated comparison also makes a NaN count as off.
bool off(double scaledValue, double unitValue, double factor, double tol)
{
    return !(std::abs(scaledValue - unitValue * factor) <= tol);
}

QString pt(const QPointF &p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

QString rc(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

// Colours, brushes and clips are not compared.
QStringList compare(const paintrec::Recording &unit, const paintrec::Recording &scaledRec, double factor,
                    const Tolerance &tol)
{
    QStringList out;
    // Pairing goes by index, so one extra item would shift every later pair; a differing count is
    // therefore the only line reported.
    if (unit.size() != scaledRec.size()) {
        out << QStringLiteral("item count %1 at factor 1, %2 at factor %3").arg(unit.size()).arg(scaledRec.size()).arg(factor);
        return out;
    }
    for (int i = 0; i < unit.size(); ++i) {
        const paintrec::Item &a = unit.items().at(i);
        const paintrec::Item &b = scaledRec.items().at(i);
        const QString what = describe(i, a);
        if (a.kind != b.kind) {
            out << QStringLiteral("%1: kind %2 at factor %3").arg(what, kindName(b.kind)).arg(factor);
            continue;
        }
        if (a.kind == paintrec::Kind::Text) {
            if (a.text != b.text)
                out << QStringLiteral("%1: text \"%2\" at factor %3").arg(what, b.text).arg(factor);
            // Centres are compared rather than edges, so a text whose width does not scale exactly
            // is not reported for growing evenly to both sides. A differing text does not stop the
            // centre and font checks.
            const QPointF ca = a.rect.center(), cb = b.rect.center();
            if (off(cb.x(), ca.x(), factor, tol.text) || off(cb.y(), ca.y(), factor, tol.text))
                out << QStringLiteral("%1: centre %2 at factor 1, %3 at factor %4").arg(what, pt(ca), pt(cb)).arg(factor);
            if (off(b.fontPixelSize, a.fontPixelSize, factor, tol.fontSize))
                out << QStringLiteral("%1: font %2 px at factor 1, %3 px at factor %4")
                           .arg(what).arg(a.fontPixelSize).arg(b.fontPixelSize).arg(factor);
            continue;
        }
        if (a.points.size() != b.points.size()) {
            out << QStringLiteral("%1: %2 points at factor 1, %3 at factor %4").arg(what).arg(a.points.size()).arg(b.points.size()).arg(factor);
        } else {
            for (int k = 0; k < a.points.size(); ++k) {
                const QPointF &pa = a.points.at(k), &pb = b.points.at(k);
                if (off(pb.x(), pa.x(), factor, tol.geometry) || off(pb.y(), pa.y(), factor, tol.geometry)) {
                    out << QStringLiteral("%1: point %2 %3 at factor 1, %4 at factor %5").arg(what).arg(k).arg(pt(pa), pt(pb)).arg(factor);
                    // One line per item is enough: the first point that is off ends the search.
                    break;
                }
            }
        }
        // An item that leaves its rectangle at the null default has zeros on both sides and
        // passes.
        const QRectF &ra = a.rect, &rb = b.rect;
        if (off(rb.x(), ra.x(), factor, tol.geometry) || off(rb.y(), ra.y(), factor, tol.geometry)
            || off(rb.width(), ra.width(), factor, tol.geometry) || off(rb.height(), ra.height(), factor, tol.geometry))
            out << QStringLiteral("%1: rect %2 at factor 1, %3 at factor %4").arg(what, rc(ra), rc(rb)).arg(factor);
        // A pen of width 2 at factor 2 should become 4; left at 2 it is off by 2, beyond the
        // default 1.5.
        if (a.penStyle != Qt::NoPen && a.penWidth > 1.0 && off(b.penWidth, a.penWidth, factor, tol.geometry))
            out << QStringLiteral("%1: pen width %2 at factor 1, %3 at factor %4").arg(what).arg(a.penWidth).arg(b.penWidth).arg(factor);
    }
    return out;
}

namespace {

// Rounds to whole pixels, halves away from zero: 101 x 51 at 1.5 gives 152 x 77.
QSize times(const QSize &size, double factor)
{
    return QSize(int(std::lround(size.width() * factor)), int(std::lround(size.height() * factor)));
}

// For Print the current screen factor is passed back in, so only the print factor changes. The
// scope object cannot be copied, so it is handed out by pointer.
std::unique_ptr<ScopedScaleFactors> scope(double factor, Factor which)
{
    if (which == Factor::Print)
        return std::unique_ptr<ScopedScaleFactors>(new ScopedScaleFactors(screenScaleFactor(), factor));
    return std::unique_ptr<ScopedScaleFactors>(new ScopedScaleFactors(factor));
}

} // namespace

paintrec::Recording recordAt(double factor, const QSize &unitSize, const WidgetMaker &make, Factor which)
{
    // Must be a named local declared before the widget: it is destroyed last, so building,
    // painting and destroying the widget all happen under the factor.
    const auto factors = scope(factor, which);
    std::unique_ptr<QWidget> widget = make();
    return paintrec::record(*widget, times(unitSize, factor));
}

paintrec::Recording recordAt(double factor, const QSize &unitSize, const Painter &paint, Factor which)
{
    const auto factors = scope(factor, which);
    const QSize size = times(unitSize, factor);
    paintrec::RecordingPaintDevice device(size);
    {
        // The inner block ends the painter before the recording is read and before the device goes
        // away.
        QPainter painter(&device);
        paint(painter, size);
    }
    return device.recording();
}

// make() runs twice and must build the same content each time, or the comparison reports
// differences that have nothing to do with scaling. The reference is taken at factor 1, whatever
// factor was set before.
QStringList check(double factor, const QSize &unitSize, const WidgetMaker &make, const Tolerance &tolerance, Factor which)
{
    const paintrec::Recording unit = recordAt(1.0, unitSize, make, which);
    const paintrec::Recording big = recordAt(factor, unitSize, make, which);
    return compare(unit, big, factor, tolerance);
}

QStringList check(double factor, const QSize &unitSize, const Painter &paint, const Tolerance &tolerance, Factor which)
{
    const paintrec::Recording unit = recordAt(1.0, unitSize, paint, which);
    const paintrec::Recording big = recordAt(factor, unitSize, paint, which);
    return compare(unit, big, factor, tolerance);
}

} // namespace scalecheck
