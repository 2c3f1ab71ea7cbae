#include "views/CkWaveRulertWidget.h"

#include "core/FykGlobals.h"
#include "views/RulerScale.h"

#include <QFontMetricsF>
#include <QPainter>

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
    painter->setPen(Qt::blue);
    if (xx)
        painter->drawText(QRect(0, 0, m_nLeft, int(H)), Qt::AlignCenter, tr("mm"));
    if (yy)
        painter->drawText(QRect(int(W + float(m_nLeft)), 0, m_nRight, int(H)), Qt::AlignCenter, tr("mm"));
    painter->setPen(Qt::black);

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
        drawHalf(painter, float(m_nLeft), span, half, true, b, H);
    if (yy)
        drawHalf(painter, xx ? float(m_nLeft) + span + G : float(m_nLeft), span, half, false, b, H);
    painter->restore();
}

void CkWaveRulertWidget::drawHalf(QPainter *painter, float x0, float span, float half, bool xHalf, float axisY,
                                  float height)
{
    const float major = float(scaled(8));
    const float minor = float(scaled(4));
    const float dir = m_bBottomAxis ? -1.0f : 1.0f;
    const float c = x0 + half;

    painter->drawLine(QPointF(x0, axisY), QPointF(x0 + span, axisY));
    const float centre = xHalf ? c + 1.0f : c;
    painter->drawLine(QPointF(centre, axisY), QPointF(centre, axisY + dir * major));
    drawLabel(painter, centre, axisY, height, 0);

    for (const RulerTick &t : rulerTicks(m_fEnd, half)) {
        const float x = t.right ? c + t.offset : c - t.offset;
        painter->drawLine(QPointF(x, axisY), QPointF(x, axisY + dir * (t.major ? major : minor)));
        if (t.major)
            drawLabel(painter, x, axisY, height, t.mm);
    }
}

void CkWaveRulertWidget::drawLabel(QPainter *painter, float x, float axisY, float height, int mm)
{
    const float major = float(scaled(8));
    const QString text = QString::asprintf("%d", mm);
    const float tw = float(QFontMetricsF(painter->font(), painter->device()).boundingRect(text).width()) + float(scaled(2));
    const int top = m_bBottomAxis ? int(axisY - height) : int(axisY + major);
    const QRect rect(int(x - tw / 2.0f), top, int(tw), int(height - major));
    painter->drawText(rect, Qt::AlignCenter, text);
}
