#include "views/TraceEnvelope.h"

#include <climits>
#include <cmath>

TraceEnvelope::TraceEnvelope(double scale, double offset)
    : m_dScale(scale), m_dOffset(offset)
{
}

void TraceEnvelope::clear()
{
    m_out.clear();
    m_bOpen = false;
    m_nCount = 0;
}

long long TraceEnvelope::columnOf(double x) const
{
    const double v = std::floor(x * m_dScale + m_dOffset);
    // Outside the range of a column number (or not a number): one column at either end.
    if (!(std::abs(v) < 9.0e18))
        return v > 0 ? LLONG_MAX : LLONG_MIN;
    return (long long)v;
}

void TraceEnvelope::add(const QPointF &point)
{
    const long long column = columnOf(point.x());
    if (m_bOpen && column != m_nColumn)
        flushColumn();
    if (!m_bOpen) {
        m_bOpen = true;
        m_nColumn = column;
        m_nCount = 1;
        m_first = m_low = m_high = m_last = point;
        m_nLow = m_nHigh = 0;
        return;
    }
    if (point.y() < m_low.y()) {
        m_low = point;
        m_nLow = m_nCount;
    }
    if (point.y() > m_high.y()) {
        m_high = point;
        m_nHigh = m_nCount;
    }
    m_last = point;
    ++m_nCount;
}

void TraceEnvelope::addRun(long long column, const QPointF &first, const QPointF &low, int lowPlace,
                           const QPointF &high, int highPlace, const QPointF &last, int count)
{
    if (m_bOpen && column != m_nColumn)
        flushColumn();
    if (!m_bOpen) {
        m_bOpen = true;
        m_nColumn = column;
        m_nCount = count;
        m_first = first;
        m_low = low;
        m_high = high;
        m_nLow = lowPlace;
        m_nHigh = highPlace;
        m_last = last;
        return;
    }
    // The run continues the open column: an extreme of the run replaces the column's only when it
    // goes further (on a tie the earlier point stays, as point by point).
    if (low.y() < m_low.y()) {
        m_low = low;
        m_nLow = m_nCount + lowPlace;
    }
    if (high.y() > m_high.y()) {
        m_high = high;
        m_nHigh = m_nCount + highPlace;
    }
    m_last = last;
    m_nCount += count;
}

void TraceEnvelope::finish()
{
    if (m_bOpen)
        flushColumn();
}

void TraceEnvelope::flushColumn()
{
    m_bOpen = false;
    keep(m_first);
    // The two extremes in the order they came; a place already kept is not kept twice.
    const bool lowFirst = m_nLow <= m_nHigh;
    const int places[2] = {lowFirst ? m_nLow : m_nHigh, lowFirst ? m_nHigh : m_nLow};
    const QPointF *pts[2] = {lowFirst ? &m_low : &m_high, lowFirst ? &m_high : &m_low};
    int last = 0;
    for (int i = 0; i < 2; ++i) {
        if (places[i] != last) {
            keep(*pts[i]);
            last = places[i];
        }
    }
    if (m_nCount - 1 != last)
        keep(m_last);
}

void TraceEnvelope::keep(const QPointF &point)
{
    const int n = m_out.size();
    if (n >= 2) {
        const QPointF &a = m_out[n - 2];
        QPointF &b = m_out[n - 1];
        const bool between = (a.x() <= b.x() && b.x() <= point.x()) || (a.x() >= b.x() && b.x() >= point.x());
        if (a.y() == b.y() && b.y() == point.y() && between) {
            b = point;   // the middle of a horizontal run adds nothing
            return;
        }
    }
    m_out.append(point);
}

QVector<QPointF> TraceEnvelope::reduce(const QVector<QPointF> &points, double scale, double offset)
{
    TraceEnvelope env(scale, offset);
    for (const QPointF &p : points)
        env.add(p);
    env.finish();
    return env.points();
}
