#pragma once
// The one rule for lengths that the header keeps in metres as floats and elsewhere as whole
// millimetres. A float cannot hold most decimal metres exactly (0.7f is 0.69999998...), so
// truncating the product would turn 0.7 m into 699 mm; every such conversion goes to the
// nearest millimetre instead.

#include <cmath>
#include <cstdint>
#include <limits>

// Nearest whole millimetre of a length in metres, halves upward; NaN gives 0 and the result is
// clamped to what an int32 holds.
int32_t metresToMillimetres(double metres);
// The same, clamped to an int16 field.
int16_t metresToMillimetres16(double metres);

// Truncation toward zero into an integer field, never undefined whatever a file holds: NaN
// gives 0, values beyond the field's range are clamped to it.
template <typename Int, typename Real>
Int truncTo(Real v)
{
    if (std::isnan(v))
        return 0;
    const long double x = v;
    if (x <= static_cast<long double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (x >= static_cast<long double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}
