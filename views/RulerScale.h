#pragma once
// The millimetre scale of the distance axes: which millimetre marks get a tick or a label for
// a range ending at a given distance from the probe centre, and where they lie on an axis half.
// Shared by the rulers and their tests.

#include <QVector>

struct RulerSteps {
    float totalMM = 0.0f; // T: the range end in millimetres
    int minorMM = 0;      // a short tick every minorMM
    int majorMM = 0;      // a long tick and a label every majorMM
};

// T = end x 1000; g = floor(T / 3000 + 1); minor 100 g mm, major 500 g mm.
// A range end that is not a number, negative or absurdly far gives no steps (all zero).
RulerSteps rulerSteps(float endMetres);

struct RulerTick {
    int mm = 0;           // distance from the centre
    float offset = 0.0f;  // mm x halfLength / T, in pixels from the centre
    bool right = false;   // false: left of the centre (drawn first), true: right of it
    bool major = false;
};

// The ticks of one axis half whose half length stands for the range end: every millimetre mark
// 1 .. (int)T that is a multiple of the minor step, outward on the left side first, then on the
// right side. Empty when T is below 1 mm.
QVector<RulerTick> rulerTicks(float endMetres, float halfLength);
