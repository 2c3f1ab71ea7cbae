#pragma once
// The one rule for lengths that the header keeps in metres as floats and elsewhere as whole
// millimetres. A float cannot hold most decimal metres exactly (0.7f is 0.69999998...), so
// truncating the product would turn 0.7 m into 699 mm; every such conversion goes to the
// nearest millimetre instead.

#include <cstdint>

// Nearest whole millimetre of a length in metres, halves upward; NaN gives 0 and the result is
// clamped to what an int32 holds.
int32_t metresToMillimetres(double metres);
// The same, clamped to an int16 field.
int16_t metresToMillimetres16(double metres);
