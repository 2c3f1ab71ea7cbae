/*
 * Works out the rectangle covered by a text's ink and paints it white. Width comes from the
 * laid-out lines, height from the ink of the first and last line.
 */
#include "views/TextGround.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <algorithm>

QRectF TextGround::rect(const QPainter &painter, const QRectF &rect, int flags, const QString &text, double margin)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QRectF lines = metrics.boundingRect(rect, flags, text);
    // split returns at least one part even for an empty text, so first and last are valid.
    const QStringList parts = text.split(QLatin1Char('\n'));
    // The first line's glyphs stand on the first baseline, the last line's on the last one.
    const double top = lines.top() + metrics.ascent() + metrics.tightBoundingRect(parts.first()).top();
    // Ink is measured from the baseline, y downward: line bottom 116, descent 4 and ink bottom 0
    // give 112.
    const double bottom = lines.bottom() - metrics.descent() + metrics.tightBoundingRect(parts.last()).bottom();
    return QRectF(lines.left() - margin, top - margin, lines.width() + 2 * margin,
                  std::max(0.0, bottom - top) + 2 * margin);
}

void TextGround::fill(QPainter &painter, const QRectF &rect, int flags, const QString &text, double margin)
{
    painter.fillRect(TextGround::rect(painter, rect, flags, text, margin), Qt::white);
}
