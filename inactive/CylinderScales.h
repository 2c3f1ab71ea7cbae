#pragma once
// Tick marks of the cylinder view's scales, as plain values so that they can be checked
// without a display.
//
// Depth scale: the box height stands for 0 .. the deepest depth L (mm); a major tick every
// 5000 k mm and a minor one every 1000 k mm, k = floor(L / 30000 + 1), so a deep hole still
// gets some thirty ticks. Offset scales: the box width stands for -1000 N .. 1000 N (mm, N the
// view's normaliser in metres); a major tick every 1000 k2 mm, a minor one every 500 k2 mm,
// k2 = floor(span / 3000 + 1). Major ticks carry the whole metres as a label ("%d").
//
// Only multiples of the minor step are visited: a corrupt header's huge, infinite or NaN depth
// or diameter yields no ticks instead of a loop over every millimetre.

#include <QString>
#include <QVector>

struct CylinderTick {
    long long value = 0;   // mm: the depth P, or the offset v
    bool major = false;
    QString label;         // "%d" of value / 1000 on major ticks, empty on minor ones
};

// Ticks of the depth scale for the deepest depth in metres, in rising order.
QVector<CylinderTick> cylinderDepthTicks(double depthMaxMetres);
// Ticks of an offset scale for the normaliser in metres, in rising order.
QVector<CylinderTick> cylinderOffsetTicks(double normaliserMetres);
