#include "BusySign.h"

#include <QGuiApplication>
#include <QStatusBar>

BusySign::BusySign(QStatusBar *bar, const QString &text)
    : m_pBar(bar)
    , m_strText(text)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_pBar) {
        m_pBar->showMessage(m_strText);
        // Painted now, not when the event loop runs again after the work.
        m_pBar->repaint();
    }
}

BusySign::~BusySign()
{
    if (m_pBar && m_pBar->currentMessage() == m_strText)
        m_pBar->clearMessage();
    QGuiApplication::restoreOverrideCursor();
}
