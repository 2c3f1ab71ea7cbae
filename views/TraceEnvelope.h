#pragma once
// Thins a long polyline to the points that decide its picture on a pixel grid, so a trace of
// thousands of samples over a few hundred pixel columns costs a few hundred segments.
//
// Points arrive in drawing order. For each run of points that fall into one pixel column it keeps
// the first point, the points of smallest and of largest y and the last point (each once, in their
// order): the segments between columns stay the original ones, so in every column the kept polyline
// reaches exactly the same smallest and largest y as the full one, and its first and last points are the full one's.
// A kept point lying on a horizontal line between its kept neighbours is dropped as well (the line
// is the same without it). Every kept point is one of the points given, unchanged.

#include <QPointF>
#include <QVector>

#include <cmath>
#include <cstdint>

class TraceEnvelope
{
public:
    // Device column of a point: floor(x * scale + offset) (the painter's horizontal mapping).
    explicit TraceEnvelope(double scale = 1.0, double offset = 0.0);

    // Starts a new polyline; the previous points are dropped, the storage kept.
    void clear();
    void add(const QPointF &point);
    // Adds the samples of a trace as the points (x0 - k * step, yOf(a[k])) (leftward) or
    // (x0 + k * step, yOf(a[k])) for k = 0 .. n - 1, exactly the points add() would get, without
    // working out each one: per pixel column only its first and last sample and its largest and
    // smallest amplitude become points. yOf must never put a larger amplitude lower on the screen
    // (a larger y), so the largest amplitude is the point of smallest y.
    template <class YOf>
    void addSamples(const int16_t *a, int n, double x0, double step, bool leftward, YOf yOf);
    // Ends the polyline; points() holds the kept points afterwards.
    void finish();
    const QVector<QPointF> &points() const { return m_out; }

    // The kept points of a whole polyline in one call.
    static QVector<QPointF> reduce(const QVector<QPointF> &points, double scale = 1.0, double offset = 0.0);

private:
    long long columnOf(double x) const;
    // A run of points of one column, with the places of its extremes inside the run.
    void addRun(long long column, const QPointF &first, const QPointF &low, int lowPlace, const QPointF &high,
                int highPlace, const QPointF &last, int count);
    void flushColumn();
    void keep(const QPointF &point);

    double m_dScale;
    double m_dOffset;
    QVector<QPointF> m_out;
    bool m_bOpen = false;        // a column is being collected
    long long m_nColumn = 0;
    int m_nCount = 0;            // points of the open column
    QPointF m_first, m_low, m_high, m_last;
    int m_nLow = 0, m_nHigh = 0; // their places in the column, for the order
};

template <class YOf>
void TraceEnvelope::addSamples(const int16_t *a, int n, double x0, double step, bool leftward, YOf yOf)
{
    auto xAt = [&](int k) { return leftward ? x0 - k * step : x0 + k * step; };
    const double pixels = step * std::abs(m_dScale);
    // Samples a pixel or more apart, or a step that is no number: each sample is its own point.
    if (!(pixels < 1.0) || !(step > 0.0) || !(m_dScale != 0.0) || !std::isfinite(x0)) {
        for (int k = 0; k < n; ++k)
            add(QPointF(xAt(k), yOf(a[k])));
        return;
    }
    int k = 0;
    while (k < n) {
        const long long column = columnOf(xAt(k));
        // The first sample of the next column: estimated from the column's edge, then settled
        // on the points themselves (their column never goes back).
        const bool down = leftward == (m_dScale > 0.0);
        const double edge = ((down ? double(column) : double(column) + 1.0) - m_dOffset) / m_dScale;
        const double estimate = leftward ? (x0 - edge) / step : (edge - x0) / step;
        int end = n;
        if (std::isfinite(estimate) && estimate < n)
            end = std::max(k + 1, int(std::floor(estimate)) + 1);
        while (end < n && columnOf(xAt(end)) == column)
            ++end;
        while (end > k + 1 && columnOf(xAt(end - 1)) != column)
            --end;
        int kMax = k, kMin = k;
        int16_t vMax = a[k], vMin = a[k];
        for (int j = k + 1; j < end; ++j) {
            const int16_t v = a[j];
            if (v > vMax) {
                vMax = v;
                kMax = j;
            }
            if (v < vMin) {
                vMin = v;
                kMin = j;
            }
        }
        addRun(column, QPointF(xAt(k), yOf(a[k])), QPointF(xAt(kMax), yOf(vMax)), kMax - k,
               QPointF(xAt(kMin), yOf(vMin)), kMin - k, QPointF(xAt(end - 1), yOf(a[end - 1])), end - k);
        k = end;
    }
}
