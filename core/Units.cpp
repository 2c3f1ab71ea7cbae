/*
 * Rounds metres to whole millimetres through one template, which the two public functions
 * instantiate for their integer width.
 */
#include "Units.h"

#include <cmath>
#include <limits>

namespace {

template <typename Int>
Int nearestMillimetre(double metres)
{
    if (std::isnan(metres))
        return 0;
    const double mm = std::floor(metres * 1000.0 + 0.5);
    // The limits are tested before the cast, because converting an out-of-range double is
    // undefined.
    if (mm <= double(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (mm >= double(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return Int(mm);
}

} // namespace

int32_t metresToMillimetres(double metres)
{
    return nearestMillimetre<int32_t>(metres);
}

int16_t metresToMillimetres16(double metres)
{
    return nearestMillimetre<int16_t>(metres);
}
