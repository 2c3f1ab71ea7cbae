#include "widgets/StatusNotice.h"

StatusNotice::StatusNotice(QWidget *parent)
    : QLabel(parent)
{
    // A character's room on each side: the text never touches the status bar's edge.
    const int room = fontMetrics().averageCharWidth();
    setContentsMargins(room, 0, room, 0);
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
