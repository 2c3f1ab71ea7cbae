/*
 * Paints a millimetre scale for one or two halves lying side by side. The setters only store
 * values and request a repaint, so they can be called in any order; the geometry is worked out
 * afresh from those values at each paint. drawRuler divides the width, reserves the room of the
 * unit texts and hands each shown half to drawHalf, which draws the axis and ticks and sends its
 * labels through drawLabel. One AxisLabelRow serves both halves, so a label of one half also takes
 * room from the other.
 */
#include "views/CkWaveRulertWidget.h"

#include "core/FykGlobals.h"
#include "views/AxisLabelRow.h"
#include "views/RulerScale.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

CkWaveRulertWidget::CkWaveRulertWidget(bool bottomAxis, QWidget *parent)
    : QWidget(parent), m_bBottomAxis(bottomAxis)
{
    update();
}

void CkWaveRulertWidget::setRange(float start, float end)
{
    m_fStart = start;
    m_fEnd = end;
    update();
}

// Either pointer may be null when only the other end is wanted.
void CkWaveRulertWidget::range(float *start, float *end) const
{
    if (start)
        *start = m_fStart;
    if (end)
        *end = m_fEnd;
}

void CkWaveRulertWidget::setRulerMargins(int left, int top, int right, int bottom)
{
    m_nLeft = left;
    m_nTop = top;
    m_nRight = right;
    m_nBottom = bottom;
    update();
}

QMargins CkWaveRulertWidget::rulerMargins() const
{
    return QMargins(m_nLeft, m_nTop, m_nRight, m_nBottom);
}

void CkWaveRulertWidget::setSectionMask(int mask)
{
    m_nSectionMask = mask;
    update();
}

void CkWaveRulertWidget::clearRuler()
{
    m_nLeft = m_nTop = m_nRight = m_nBottom = 0;
    m_nSectionMask = 0;
    // Equal ends make paintEvent return early, so the ruler stays blank until a new range arrives.
    // Margins and section mask have to be set again too: with mask 0 only the white background
    // would be painted.
    m_fStart = m_fEnd = 0.0f;
    update();
}

void CkWaveRulertWidget::paintEvent(QPaintEvent *)
{
    // Until a range arrives (start equal to end) the ruler shows nothing.
    if (m_fStart == m_fEnd)
        return;
    QPainter painter(this);
    drawRuler(&painter);
}

void CkWaveRulertWidget::drawRuler(QPainter *painter)
{
    const float H = float(height() - m_nTop - m_nBottom);
    const float W = float(width() - m_nLeft - m_nRight);
    // A bottom axis lies on the last pixel row inside the margins: top 0 and H 30 give 29.
    const float b = m_bBottomAxis ? float(m_nTop) + H - 1.0f : float(m_nTop);
    const float G = float(scaled(5));
    const bool xx = m_nSectionMask & 1;
    const bool yy = m_nSectionMask & 2;

    painter->save();
    QFont font = painter->font();
    font.setPixelSize(scaled(10));
    font.setWeight(50);
    painter->setFont(font);

    painter->fillRect(painter->window(), Qt::white);
    // Labels stay inside the ruler, clear of the unit texts and of each other: the ones nearest
    // the centre come first, so a long range on a narrow ruler loses its outer labels.
    AxisLabelRow labels(font, painter->device(), 0.0, double(width()), double(scaled(4)));
    const QString unit = tr("mm");
    const double unitWidth = labels.textWidth(unit);
    painter->setPen(Qt::blue);
    if (xx) {
        painter->drawText(QRect(0, 0, m_nLeft, int(H)), Qt::AlignCenter, unit);
        // The unit is centred in the left margin: a margin of 40 and a text of 20 reserve 10 to
        // 30. This must happen before the halves are drawn, because labels only avoid what is
        // already reserved.
        labels.reserve((m_nLeft - unitWidth) / 2.0, (m_nLeft + unitWidth) / 2.0);
    }
    if (yy) {
        painter->drawText(QRect(int(W + float(m_nLeft)), 0, m_nRight, int(H)), Qt::AlignCenter, unit);
        // Centre of the right margin: left 40, W 400 and right 60 give 470.
        const double mid = double(W) + m_nLeft + m_nRight / 2.0;
        labels.reserve(mid - unitWidth / 2.0, mid + unitWidth / 2.0);
    }
    painter->setPen(Qt::black);

    // With both halves shown the gap G is taken off first: W 405 and G 5 leave a span of 200 for
    // each half, so its centre lies 100 from its edge. With neither bit set the span stays 0 and
    // no half is drawn.
    float span = 0.0f;
    if (xx && yy)
        span = (W - G) / 2.0f;
    else if (xx || yy)
        span = W;
    const float half = span / 2.0f;

    if (xx && yy) {
        const int y0 = m_bBottomAxis ? int(b - H) : int(b);
        painter->fillRect(QRect(int(float(m_nLeft) + span), y0, int(G), int(H)), QColor(240, 240, 240));
    }
    if (xx)
        drawHalf(painter, labels, float(m_nLeft), span, half, true, b, H);
    // The Y-Y' half starts behind the gap, at 40 + 200 + 5 = 245 for a left margin of 40, or at
    // the left margin when it stands alone.
    if (yy)
        drawHalf(painter, labels, xx ? float(m_nLeft) + span + G : float(m_nLeft), span, half, false, b, H);
    painter->restore();
}

void CkWaveRulertWidget::drawHalf(QPainter *painter, AxisLabelRow &labels, float x0, float span, float half, bool xHalf,
                                  float axisY, float height)
{
    const float major = float(scaled(8));
    const float minor = float(scaled(4));
    // Widget y grows downwards, so -1 turns the ticks upwards from a bottom axis.
    const float dir = m_bBottomAxis ? -1.0f : 1.0f;
    const float c = x0 + half;

    painter->drawLine(QPointF(x0, axisY), QPointF(x0 + span, axisY));
    // The zero tick and its label of the X-X' half sit one pixel right of c; the other ticks are
    // measured from c itself.
    const float centre = xHalf ? c + 1.0f : c;
    painter->drawLine(QPointF(centre, axisY), QPointF(centre, axisY + dir * major));

    // Only the range end enters the scale. The start matters just for the test in paintEvent.
    const QVector<RulerTick> ticks = rulerTicks(m_fEnd, half);
    for (const RulerTick &t : ticks) {
        const float x = t.right ? c + t.offset : c - t.offset;
        painter->drawLine(QPointF(x, axisY), QPointF(x, axisY + dir * (t.major ? major : minor)));
    }

    // The outermost label of each side is kept, moved inside the half where it would stick out,
    // so the half always shows how far it reaches; where labels crowd the inner ones give way.
    QVector<RulerTick> left, right;
    for (const RulerTick &t : ticks)
        if (t.major)
            (t.right ? right : left).append(t);
    AxisLabelRow::placeOutward(
        left, right,
        [&](const RulerTick &t, bool end) {
            // The limits 0 and 0 mark an ordinary label, since drawLabel takes its end branch only
            // for endLow < endHigh.
            drawLabel(painter, labels, t.right ? c + t.offset : c - t.offset, axisY, height, t.mm, end ? x0 : 0.0f,
                      end ? x0 + span : 0.0f);
        },
        [&] { drawLabel(painter, labels, centre, axisY, height, 0); });
}

void CkWaveRulertWidget::drawLabel(QPainter *painter, AxisLabelRow &labels, float x, float axisY, float height, int mm,
                                   float endLow, float endHigh)
{
    const float major = float(scaled(8));
    const QString text = QString::asprintf("%d", mm);
    double middle = double(x);
    if (endLow < endHigh) {
        const double w = labels.textWidth(text);
        double left = 0.0;
        // A label that finds no room is dropped while its tick stays. One that was moved is no
        // longer centred on its tick, so the middle is taken from the left edge found: left 220
        // and width 20 give 230.
        if (!labels.placeEnd(double(x), w, double(endLow), double(endHigh), &left))
            return;
        middle = left + w / 2.0;
    } else if (!labels.placeCentred(text, double(x))) {
        return;
    }
    // The glyphs' bounds, or their advance where that is wider, so the rectangle holds the text.
    const float ink = float(QFontMetricsF(painter->font(), painter->device()).boundingRect(text).width());
    const float tw = float(std::max(double(ink), labels.textWidth(text))) + float(scaled(2));
    // The text rectangle leaves out the length of a major tick. With height 30 and major 8, a top
    // axis at 0 gets its text from 8 down to 30, and a bottom axis at 29 gets it above 21, where
    // the tick ends.
    const int top = m_bBottomAxis ? int(axisY - height) : int(axisY + major);
    const QRect rect(int(middle - tw / 2.0), top, int(tw), int(height - major));
    painter->drawText(rect, Qt::AlignCenter, text);
}
