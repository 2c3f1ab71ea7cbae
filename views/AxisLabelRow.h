#pragma once
// Labels along one horizontal axis, each centred on its tick. A scale's step rule can put labels
// closer than their texts are wide (a long range on a narrow column): a label that would leave
// the axis' bounds or touch a label already placed is left out, its tick stays. The labels at
// the ends of an axis are placed first and moved inward as far as they would stick out, so that
// an axis always shows its extent and inner labels give way instead. Widths come from the
// font's metrics.

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <algorithm>

class QPaintDevice;

class AxisLabelRow
{
public:
    // Labels may use left .. right; gap is the least free space between two labels.
    AxisLabelRow(const QFont &font, const QPaintDevice *device, double left, double right, double gap);

    // The width the text takes, with padding pad on each side.
    double textWidth(const QString &text, double pad = 0.0) const;
    // Reserves left .. right (a unit text, another label) so that no label lands on it.
    void reserve(double left, double right);
    // True, and the span reserved, when a label from left to right lies inside the bounds and
    // clear of every label placed before.
    bool place(double left, double right);
    // place() for the text centred at x, padded by pad on each side.
    bool placeCentred(const QString &text, double x, double pad = 0.0);
    // An end label of width w centred at x, moved inward just enough to lie within lo .. hi
    // (the end of its axis, inside the bounds); true, with its left edge in *left, when placed.
    bool placeEnd(double x, double w, double lo, double hi, double *left);

    // The baseline on which text's glyphs stand centred between top and bottom (a label kept
    // clear of the ticks below or above it, whatever the font's line spacing).
    static double inkCentredBaseline(const QFontMetricsF &metrics, const QString &text, double top, double bottom);

    // The order the labels of an axis with a centre are placed in (left and right each run
    // outward from the centre): the outermost of each side first, by label(l, true), then
    // centre(), then the others by label(l, false), outward on both sides alike, so that where
    // labels crowd the inner ones give way.
    template <typename Label, typename Place, typename Centre>
    static void placeOutward(const QVector<Label> &left, const QVector<Label> &right, Place label, Centre centre);

private:
    QFontMetricsF m_metrics;
    double m_left;
    double m_right;
    double m_gap;
    QVector<QPair<double, double>> m_taken;
};

template <typename Label, typename Place, typename Centre>
void AxisLabelRow::placeOutward(const QVector<Label> &left, const QVector<Label> &right, Place label, Centre centre)
{
    for (const QVector<Label> *side : {&left, &right})
        if (!side->isEmpty())
            label(side->last(), true);
    centre();
    for (int i = 0; i + 1 < std::max(left.size(), right.size()); ++i) {
        if (i + 1 < left.size())
            label(left[i], false);
        if (i + 1 < right.size())
            label(right[i], false);
    }
}
