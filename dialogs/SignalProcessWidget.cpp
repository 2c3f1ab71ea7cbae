#include "dialogs/SignalProcessWidget.h"

SignalProcessWidget::SignalProcessWidget(const QString &title, QWidget *parent)
    : QDockWidget(title, parent)
{
}

int SignalProcessWidget::shiftValue(int channel) const
{
    return channel >= 0 && channel < 4 ? m_nShift[channel] : 0;
}

void SignalProcessWidget::setZeroingMode(bool zeroing)
{
    setWindowTitle(zeroing ? tr("平移后端清零") : tr("剖面信号平移"));
}
