#include "widgets/StatusNotice.h"

StatusNotice::StatusNotice(QWidget *parent)
    : QLabel(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &StatusNotice::dismiss);
    hide();
}

void StatusNotice::showNotice(const QString &text, int timeoutMs)
{
    setText(text);
    show();
    m_timer.start(timeoutMs);
}

void StatusNotice::dismiss()
{
    m_timer.stop();
    clear();
    hide();
}
