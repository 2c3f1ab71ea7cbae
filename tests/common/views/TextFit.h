#pragma once
// The text-fit check: every text a user reads is whole and alone. From a recording, no two drawn
// texts' boxes overlap, no text's box leaves the widget it was painted in or the rectangle it was
// drawn into (Qt clips a text to its rectangle only when it does not fit), no text was shortened
// with an ellipsis, and no line, tick or outline the same painter drew crosses a text (a rule
// under a text, at or below its baseline, is its underline and may touch it). Boxes run the
// advance width across and the glyphs' ink from top to bottom, so a text that only touches its
// neighbour or a line passes.

#include "common/views/RecordingPaintDevice.h"

#include <QLineF>
#include <QRectF>
#include <QStringList>
#include <QVector>

class QWidget;

namespace textfit {

struct Options {
    double tolerance = 1.0;      // px a box may cross an edge or its neighbour (hinting, rounding)
    // Rectangles (device coordinates) that scroll vertically: a text cut at their top or bottom
    // edge is a row scrolled half out of sight, not a clipped label.
    QVector<QRectF> verticalScrollers;
    // Rectangles that scroll sideways (a table narrower than its columns, its column header): a
    // text cut at their left or right edge is a column scrolled half out of sight.
    QVector<QRectF> horizontalScrollers;
    // Rectangles of fields that show their whole text as a tool tip: a text shortened with an
    // ellipsis there is read whole by pointing at it.
    QVector<QRectF> toolTipped;
    // Areas of widgets a collapsed ancestor (a splitter pane at zero width) keeps out of sight.
    QVector<QRectF> unseen;
    // For a static painter (no widget areas): every text inside bounds (a sheet of paper), when
    // set, and a text that starts in one of cells (the left end of its baseline inside) whole
    // inside that cell.
    QRectF bounds;
    QVector<QRectF> cells;
};

// True when some part of the segment lies inside r, edges included.
bool crosses(const QLineF &segment, const QRectF &r);

// The faults of one recording, one line each, prefixed with where; empty when every text fits.
QStringList faults(const paintrec::Recording &recording, const QString &where, const Options &options = Options());

// The faults of the texts whose box centre lies in area (device coordinates): each must keep at
// least clearance px between its box and every line, tick or outline the same painter drew,
// underlines included (a tick a figure stands on reads as touching it).
QStringList clearanceFaults(const paintrec::Recording &recording, const QString &where, const QRectF &area, double clearance);

// The faults of texts drawn side by side on one line (an axis' labels): two whose boxes share
// rows must keep at least gap px between them, or a reader takes them for one figure.
QStringList crowdFaults(const paintrec::Recording &recording, const QString &where, double gap);

// Records root with its visible children at its current size and checks it. Item views may cut
// their first and last rows (they scroll); a field whose tool tip holds its text may shorten it.
QStringList check(QWidget &root, const QString &where, double tolerance = 1.0);

} // namespace textfit
