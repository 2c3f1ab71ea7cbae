#include "inactive/CylinderScales.h"

#include <cmath>

namespace {

// Beyond a thousand kilometres a value is a damaged header, not a hole.
constexpr double kLargestMillimetres = 1.0e9;

// Multiples of minorStep in first..last; a multiple of majorStep is a major tick.
QVector<CylinderTick> ticksBetween(long long first, long long last, long long minorStep, long long majorStep)
{
    QVector<CylinderTick> ticks;
    if (minorStep <= 0 || first > last)
        return ticks;
    // The first multiple of minorStep at or above first (first may be negative).
    long long v = (first / minorStep) * minorStep;
    if (v < first)
        v += minorStep;
    for (; v <= last; v += minorStep) {
        CylinderTick tick;
        tick.value = v;
        tick.major = v % majorStep == 0;
        if (tick.major)
            tick.label = QString::asprintf("%lld", v / 1000);
        ticks.append(tick);
    }
    return ticks;
}

} // namespace

QVector<CylinderTick> cylinderDepthTicks(double depthMaxMetres)
{
    const double length = depthMaxMetres * 1000.0;
    if (!std::isfinite(length) || length < 1.0 || length > kLargestMillimetres)
        return {};
    const long long k = static_cast<long long>(std::floor(length / 30000.0 + 1.0));
    return ticksBetween(1, static_cast<long long>(std::trunc(length)), 1000 * k, 5000 * k);
}

QVector<CylinderTick> cylinderOffsetTicks(double normaliserMetres)
{
    const double hi = 1000.0 * normaliserMetres;
    const double lo = -hi;
    if (!std::isfinite(hi) || hi <= 0.0 || hi > kLargestMillimetres)
        return {};
    const double span = hi - lo;
    const long long k2 = static_cast<long long>(std::floor(span / 3000.0 + 1.0));
    return ticksBetween(static_cast<long long>(std::trunc(lo + 1.0)), static_cast<long long>(std::trunc(hi)),
                        500 * k2, 1000 * k2);
}
