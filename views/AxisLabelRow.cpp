/*
 * Spans go into m_taken first come, first served: reserve() adds one unchecked, while the placing
 * methods test theirs against all earlier ones, so call order decides which label gives way.
 */
#include "views/AxisLabelRow.h"

#include <QPaintDevice>

#include <algorithm>

AxisLabelRow::AxisLabelRow(const QFont &font, const QPaintDevice *device, double left, double right, double gap)
    : m_metrics(font, const_cast<QPaintDevice *>(device)), m_left(left), m_right(right), m_gap(gap)
{
}

double AxisLabelRow::textWidth(const QString &text, double pad) const
{
    return m_metrics.horizontalAdvance(text) + 2.0 * pad;
}

void AxisLabelRow::reserve(double left, double right)
{
    m_taken.append(qMakePair(left, right));
}

bool AxisLabelRow::place(double left, double right)
{
    if (left < m_left || right > m_right)
        return false;
    // Exactly m_gap apart still passes: with gap 4 and 10 .. 20 taken, a label may start at 24 but
    // not at 23.
    for (const auto &t : m_taken)
        if (left < t.second + m_gap && t.first < right + m_gap)
            return false;
    m_taken.append(qMakePair(left, right));
    return true;
}

bool AxisLabelRow::placeCentred(const QString &text, double x, double pad)
{
    const double w = textWidth(text, pad);
    return place(x - w / 2.0, x + w / 2.0);
}

bool AxisLabelRow::placeEnd(double x, double w, double lo, double hi, double *left)
{
    lo = std::max(lo, m_left);
    hi = std::min(hi, m_right);
    double l = x - w / 2.0;
    // Inward only: a label that fits leaves its tick's centre alone.
    if (l + w > hi)
        l = hi - w;
    // Tested last, so a label wider than lo .. hi starts at lo.
    if (l < lo)
        l = lo;
    if (!place(l, l + w))
        return false;
    if (left)
        *left = l;
    return true;
}

double AxisLabelRow::inkCentredBaseline(const QFontMetricsF &metrics, const QString &text, double top, double bottom)
{
    const QRectF ink = metrics.tightBoundingRect(text);
    // Ink is measured from the baseline, y downward: ink -10 .. 2 between 0 and 20 gives 10 + 4 =
    // 14, glyphs at 4 .. 16.
    return (top + bottom) / 2.0 - (ink.top() + ink.bottom()) / 2.0;
}
