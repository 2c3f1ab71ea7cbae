#pragma once
// A position computed from a file's values, as a whole pixel. Damaged files carry values no
// screen or page can hold (not a number, infinite, far beyond any area); converted as they are,
// they leave the range of an int. A position beyond kFarPixel is held there, far outside every
// area, so a line towards it still leaves the area on its side and is clipped; not a number has
// no position at all and its point is left out.

#include <algorithm>
#include <cmath>

constexpr double kFarPixel = 1.0e6;

// Truncated toward zero, held within +-kFarPixel; false (and *pixel untouched) for not a number.
inline bool toPixel(double v, int *pixel)
{
    if (std::isnan(v))
        return false;
    *pixel = int(std::max(-kFarPixel, std::min(kFarPixel, v)));
    return true;
}
