/*
 * Zooms a wave widget inside a scroll area by changing its size. Both scale setters end in
 * changeScale, which clamps the request, stores it and, when asked, resizes the widget by the
 * ratio of new to previous scale. A resize of the container ends that state: the scroll area fits
 * the widget again, both scales go back to their defaults and a signal tells listeners. The stored
 * scale and the widget's present size therefore belong together, since each applied change builds
 * on both.
 */
#include "inactive/WaveScrollWidgetBase.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The new length of one side: trunc(length * scale / previous), kept inside what a widget can
// be. A previous scale of 0 or below (a range whose default is 0) counts as 1, so a size is
// never divided by zero.
int scaledLength(int length, float scale, float previous)
{
    // Truncation is not undone by scaling back: 801 at scale 1 becomes 400 at 0.5, and 400 * 1 /
    // 0.5 gives 800.
    const double from = previous > 0.0f ? double(previous) : 1.0;
    const double value = std::trunc(double(length) * double(scale) / from);
    return int(std::clamp(value, 0.0, double(QWIDGETSIZE_MAX)));
}

} // namespace

WaveScrollWidgetBase::WaveScrollWidgetBase(QWidget *waveWidget, QWidget *parent)
    : QWidget(parent)
    , m_pWaveWidget(waveWidget)
{
    resetScales();
    initUI();
    QMetaObject::connectSlotsByName(this);
}

WaveScrollWidgetBase::~WaveScrollWidgetBase() = default;

void WaveScrollWidgetBase::initUI()
{
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setSpacing(0);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    qDebug("WaveScrollWidgetBase::initUI: m_pWaveWidget ... %p", static_cast<void *>(m_pWaveWidget));

    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // changeScale reads these fixed thicknesses from the bars, even while a bar is hidden, to
    // correct the other side of the wave widget.
    m_pScrollArea->horizontalScrollBar()->setFixedHeight(20);
    m_pScrollArea->verticalScrollBar()->setFixedWidth(20);
    m_pScrollArea->setWidgetResizable(false);
    m_pScrollArea->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The scroll area takes ownership of the widget. With a null widget the area stays empty and
    // changeScale just stores scales.
    if (m_pWaveWidget)
        m_pScrollArea->setWidget(m_pWaveWidget);
    m_pScrollArea->installEventFilter(this);
    m_pLayout->addWidget(m_pScrollArea);
}

void WaveScrollWidgetBase::setHorizontalScaleRange(float minimum, float defaultScale, float maximum)
{
    m_fHorizontalMin = minimum;
    m_fHorizontalDefault = defaultScale;
    m_fHorizontalMax = maximum;
    // The size of the wave widget is not touched here; the next applied scale is measured against
    // this default.
    m_fHorizontalScale = defaultScale;
}

void WaveScrollWidgetBase::setVerticalScaleRange(float minimum, float defaultScale, float maximum)
{
    m_fVerticalMin = minimum;
    m_fVerticalDefault = defaultScale;
    m_fVerticalMax = maximum;
    m_fVerticalScale = defaultScale;
}

float WaveScrollWidgetBase::horizontalScale() const
{
    return m_fHorizontalScale;
}

float WaveScrollWidgetBase::verticalScale() const
{
    return m_fVerticalScale;
}

void WaveScrollWidgetBase::setHorizontalScale(float scale, bool apply)
{
    changeScale(Qt::Horizontal, scale, apply);
}

void WaveScrollWidgetBase::setVerticalScale(float scale, bool apply)
{
    changeScale(Qt::Vertical, scale, apply);
}

void WaveScrollWidgetBase::changeScale(Qt::Orientation orientation, float scale, bool apply)
{
    const bool horizontal = orientation == Qt::Horizontal;
    float &current = horizontal ? m_fHorizontalScale : m_fVerticalScale;
    if (scale == current)
        return;
    // A NaN is unequal to everything, so it passes the comparison above; stored, it would survive
    // min and max and spoil later ratios.
    if (!std::isfinite(scale)) {
        qWarning("WaveScrollWidgetBase: scale %f refused", double(scale));
        return;
    }
    // Must be read before the store below, because current refers to the member itself and the
    // ratio would otherwise be 1.
    const float previous = current;
    // The maximum first, then the minimum: the minimum wins when the two cross.
    float next = std::min(scale, horizontal ? m_fHorizontalMax : m_fVerticalMax);
    next = std::max(next, horizontal ? m_fHorizontalMin : m_fVerticalMin);
    current = next;
    if (!apply || !m_pWaveWidget)
        return;

    const int w = m_pWaveWidget->width();
    const int h = m_pWaveWidget->height();
    const QSize viewport = m_pScrollArea->viewport()->size();
    int newWidth = w;
    int newHeight = h;
    if (horizontal) {
        const QScrollBar *bar = m_pScrollArea->horizontalScrollBar();
        // With an 800 x 600 viewport and widget, going from 1 to 2 gives width 1600 and, as the 20
        // pixel bar appears, height 580. Going back to 1 gives 800 again, which fits, so the
        // height returns to 600.
        newWidth = scaledLength(w, next, previous);
        // The bar is about to appear or go: it takes its height from the viewport or gives it back.
        if (newWidth > viewport.width() && !bar->isVisible())
            newHeight = h - bar->height();
        else if (newWidth <= viewport.width() && bar->isVisible())
            newHeight = h + bar->height();
    } else {
        const QScrollBar *bar = m_pScrollArea->verticalScrollBar();
        newHeight = scaledLength(h, next, previous);
        if (newHeight > viewport.height() && !bar->isVisible())
            newWidth = w - bar->width();
        else if (newHeight <= viewport.height() && bar->isVisible())
            newWidth = w + bar->width();
    }
    // A container resize switches this on, and the scroll area would then impose its own size on
    // the widget; it has to be off before the resize below.
    if (m_pScrollArea->widgetResizable())
        m_pScrollArea->setWidgetResizable(false);
    m_pWaveWidget->resize(std::max(0, newWidth), std::max(0, newHeight));
}

void WaveScrollWidgetBase::resetScales()
{
    // Minimum and maximum are both 1 afterwards, so finite requests clamp to 1 until a range is
    // set.
    m_fHorizontalDefault = m_fHorizontalMin = m_fHorizontalMax = m_fHorizontalScale = 1.0f;
    m_fVerticalDefault = m_fVerticalMin = m_fVerticalMax = m_fVerticalScale = 1.0f;
}

bool WaveScrollWidgetBase::eventFilter(QObject *, QEvent *)
{
    // False lets the scroll area handle its events as usual.
    return false;
}

void WaveScrollWidgetBase::resizeEvent(QResizeEvent *)
{
    // The wave widget follows the viewport again until the next applied scale.
    m_pScrollArea->setWidgetResizable(true);
    // Reset before the signal, so a slot that reads the scales already gets the defaults.
    m_fHorizontalScale = m_fHorizontalDefault;
    m_fVerticalScale = m_fVerticalDefault;
    emit stretchScaleReset(true, true);
}
