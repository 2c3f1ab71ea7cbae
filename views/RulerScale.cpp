#include "views/RulerScale.h"

#include <cmath>

namespace {
// Beyond this the millimetre count no longer fits the integer steps; no real range comes near
// (a 4,096-sample trace at the slowest rate and fastest speed stays below a kilometre).
constexpr float kMaxTotalMM = 1.0e9f;
}

RulerSteps rulerSteps(float endMetres)
{
    RulerSteps s;
    const float total = endMetres * 1000.0f;
    if (!(total >= 0.0f) || !(total < kMaxTotalMM))
        return s;
    s.totalMM = total;
    const int g = int(std::floor(total / 3000.0f + 1.0f));
    s.minorMM = 100 * g;
    s.majorMM = 500 * g;
    return s;
}

QVector<RulerTick> rulerTicks(float endMetres, float halfLength)
{
    QVector<RulerTick> ticks;
    const RulerSteps s = rulerSteps(endMetres);
    if (s.minorMM <= 0 || !(s.totalMM >= 1.0f))
        return ticks;
    const int last = int(s.totalMM);
    // Only multiples of the minor step carry a tick, so they are visited directly instead of
    // every millimetre; the order (outward, left side first) is the same.
    for (int side = 0; side < 2; ++side) {
        for (qint64 i = s.minorMM; i <= last; i += s.minorMM) {
            RulerTick t;
            t.mm = int(i);
            t.offset = float(i) * halfLength / s.totalMM;
            t.right = side == 1;
            t.major = i % s.majorMM == 0;
            ticks.append(t);
        }
    }
    return ticks;
}
