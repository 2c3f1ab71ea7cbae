#pragma once
// The depth axis of the printed report's images row. The section images, the offset curves and
// the report's depth ruler all put a depth at the height this scale gives it, so one depth lies on
// one line across the row: absolute depth from 0 m at the top of the drawing area, in steps of S
// metres, n = ceil(R / S) steps down to the last depth R, each step P = H / n pixels high.
// A recording whose first depth is below 0 m therefore starts lower down, where the ruler shows
// that depth, instead of at the top of the area.

#include "core/FykRecords.h"

class ReportDepthScale
{
public:
    // The step in metres for a drawing of depth R whose metres per 30 design pixels are
    // metresPer30Px: below 0.1 (and up to 1) one metre; then, for R below 40 m, 1 up to 2, 2 up to
    // 5, 5 up to 10 and 10 above; for deeper drawings 2, 5, 10 and 20. A value that is not a
    // positive number takes the coarsest step.
    static int step(double lastDepth, double metresPer30Px);

    // Depth of a record in metres, as every depth of the report is computed.
    static float recordDepth(const _fyk_file_header &header, const _ana_data_info &record);

    // lastDepth R in metres; top and height H of the drawing area in pixels; px30 = 30 design
    // pixels in the drawing's mode (scaled(30, forPrint)).
    ReportDepthScale(double lastDepth, int top, double height, int px30);

    // False when R or H is not a positive number (a recording with no depth below 0 m, or an
    // area with no room): nothing can be placed then, and the painters draw no depth content.
    bool isValid() const { return m_bValid; }

    double lastDepth() const { return m_dLastDepth; }
    int top() const { return m_nTop; }
    double height() const { return m_dHeight; }
    int stepMetres() const { return m_nStep; }   // S
    int stepCount() const { return m_nCount; }   // n
    double pitch() const { return m_dPitch; }    // P, pixels per step

    // top + P / S x depth, unrounded.
    double y(double depth) const;
    // The row of the last depth: trunc(top + P / S x R).
    int endY() const;
    // The row of step i: trunc(top + i x P).
    int tickY(int i) const;

private:
    double m_dLastDepth = 0.0;
    int m_nTop = 0;
    double m_dHeight = 0.0;
    int m_nStep = 1;
    int m_nCount = 0;
    double m_dPitch = 0.0;
    bool m_bValid = false;
};
