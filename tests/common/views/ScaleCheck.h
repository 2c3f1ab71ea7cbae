#pragma once
// The screen-factor check: every pixel size of a painter goes through scaled(). A widget built
// and sized under factor f must paint exactly what it paints under factor 1, with every
// coordinate, size, pen width and font size f times as large (within rounding). A size that
// skipped scaled() stays the same and shows up as a mismatch.

#include "common/views/RecordingPaintDevice.h"

#include <QPainter>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace scalecheck {

// Sets the screen and print factors for one scope and restores the previous ones.
class ScopedScaleFactors
{
public:
    explicit ScopedScaleFactors(double screen, double print = -1.0);
    ~ScopedScaleFactors();
    ScopedScaleFactors(const ScopedScaleFactors &) = delete;
    ScopedScaleFactors &operator=(const ScopedScaleFactors &) = delete;

private:
    double m_oldScreen;
    double m_oldPrint;
};

struct Tolerance {
    double geometry = 1.5;  // px, for points, rectangles and pen widths
    double text = 3.0;      // px, for text positions (glyph hinting does not scale exactly)
    double fontSize = 1.0;  // px
};

// The differences between unit (factor 1) and scaled (factor f), one line each; empty when the
// second is the first scaled by f. Texts must be equal; items are paired in order. Pens of
// width 1 or less are hairlines at every factor and are not compared.
QStringList compare(const paintrec::Recording &unit, const paintrec::Recording &scaled, double factor,
                    const Tolerance &tolerance = Tolerance());

// Which factor a check varies: the screen factor (widgets on screen) or the print factor
// (widgets and painters built for the printed page, scaled(px, true)); the other stays as it is.
enum class Factor { Screen, Print };

using WidgetMaker = std::function<std::unique_ptr<QWidget>()>;
// A static painter drawing into a target rectangle of the given size at (0, 0).
using Painter = std::function<void(QPainter &, const QSize &)>;

// Builds a widget with make() under the factor and records it at unitSize times the factor.
paintrec::Recording recordAt(double factor, const QSize &unitSize, const WidgetMaker &make, Factor which = Factor::Screen);
// Runs paint under the factor on a recording device of unitSize times the factor.
paintrec::Recording recordAt(double factor, const QSize &unitSize, const Painter &paint, Factor which = Factor::Screen);

// Both recordings (factor 1 and factor) and their comparison in one call.
QStringList check(double factor, const QSize &unitSize, const WidgetMaker &make,
                  const Tolerance &tolerance = Tolerance(), Factor which = Factor::Screen);
QStringList check(double factor, const QSize &unitSize, const Painter &paint,
                  const Tolerance &tolerance = Tolerance(), Factor which = Factor::Screen);

} // namespace scalecheck
