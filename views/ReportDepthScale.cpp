/*
 * Maps depths in metres to pixel rows: the constructor fixes a whole-metre step, the step count
 * and the pixels per step, and the row methods only read those.
 */
#include "views/ReportDepthScale.h"

#include <cmath>

namespace {
// Deeper than any borehole: the step count stays a small integer.
constexpr double kMaxDepthMetres = 1.0e5;
}

int ReportDepthScale::step(double lastDepth, double metresPer30Px)
{
    const double v = metresPer30Px;
    const bool deep = lastDepth >= 40.0;
    if (v > 0.0 && v <= 1.0)
        return 1;
    if (v > 1.0 && v <= 2.0)
        return deep ? 2 : 1;
    if (v > 2.0 && v <= 5.0)
        return deep ? 5 : 2;
    if (v > 5.0 && v <= 10.0)
        return deep ? 10 : 5;
    return deep ? 20 : 10;
}

float ReportDepthScale::recordDepth(const _fyk_file_header &header, const _ana_data_info &record)
{
    return float(record.nDepthIndex) * header.fEncoderSpacing / 1000.0f;
}

ReportDepthScale::ReportDepthScale(double lastDepth, int top, double height, int px30)
    : m_dLastDepth(lastDepth), m_nTop(top), m_dHeight(height)
{
    // A NaN depth fails both comparisons, so the divisions below see only positive, finite values.
    m_bValid = lastDepth > 0.0 && lastDepth < kMaxDepthMetres && height > 0.0 && std::isfinite(height)
        && px30 > 0;
    if (!m_bValid)
        return;
    m_nStep = step(lastDepth, px30 * lastDepth / height);
    // Rounding up can end the last depth above the area's bottom: R = 45, H = 900 and px30 = 30
    // give 1.5, step 2, 23 steps and a y about 880 below top.
    m_nCount = int(std::ceil(lastDepth / m_nStep));
    m_dPitch = height / m_nCount;
}

double ReportDepthScale::y(double depth) const
{
    if (!m_bValid)
        return m_nTop;
    return m_nTop + m_dPitch / m_nStep * depth;
}

int ReportDepthScale::endY() const
{
    return int(y(m_dLastDepth));
}

int ReportDepthScale::tickY(int i) const
{
    return int(i * m_dPitch + m_nTop);
}
