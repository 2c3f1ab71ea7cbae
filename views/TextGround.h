#pragma once
// A white ground under a text drawn over a plot or a trace (the values at a picked depth, the
// names of the directions), so that the grid lines, curves and traces under it do not run
// through its letters. The ground covers the glyphs' ink with a small margin, not the whole
// line box, so a line just above or below the text (a focus line the text stands on) stays
// whole. Fill it after the lines it hides and before the lines that must stay over it.

#include <QRectF>
#include <QString>

class QPainter;

class TextGround
{
public:
    // The ground of text as drawText(rect, flags, text) lays it out with the painter's font,
    // margin pixels round the ink.
    static QRectF rect(const QPainter &painter, const QRectF &rect, int flags, const QString &text, double margin);
    static void fill(QPainter &painter, const QRectF &rect, int flags, const QString &text, double margin);
};
