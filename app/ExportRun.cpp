#include "app/ExportRun.h"

#include "app/MainWindow.h"
#include "dialogs/ShowProgressDialog.h"

#include <QDebug>

ExportRun::ExportRun(ShowProgressDialog *overlay, const QString &okLine, const QString &failLine, QObject *parent)
    : QObject(parent)
    , m_pOverlay(overlay)
    , m_strOkLine(okLine)
    , m_strFailLine(failLine)
{
}

ExportRun::~ExportRun()
{
    join();
}

void ExportRun::start(std::function<void()> body)
{
    m_thread = std::thread(std::move(body));
}

void ExportRun::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void ExportRun::postProgress(int value)
{
    QMetaObject::invokeMethod(this, "onProgress", Qt::QueuedConnection, Q_ARG(int, value));
}

void ExportRun::postFailureText(const QString &text)
{
    QMetaObject::invokeMethod(this, "setFailureText", Qt::QueuedConnection, Q_ARG(QString, text));
}

void ExportRun::onProgress(int value)
{
    if (value == 0 || value == 1) {
        if (m_nResult >= 0)
            return;
        m_nResult = value;
        qDebug().noquote() << (value == 1 ? m_strOkLine : m_strFailLine);
        if (value == 0 && !m_strFailureText.isEmpty())
            qDebug().noquote() << "export failed:" << m_strFailureText;
    }
    // A cancelled export's overlay is gone from the screen; its values change nothing there.
    if (m_bCancelled || !m_pOverlay) {
        if (value == 0 || value == 1)
            emit ended();
        return;
    }
    if (value == 1 || value == 0) {
        // Either outcome ends the overlay; the road tells a failure's cause once it has closed.
        m_pOverlay->setText(value == 1 ? MainWindow::tr("导出完毕") : failureMessage());
        m_pOverlay->setButtonText(ShowProgressDialog::acceptText());
        m_pOverlay->clickButton();
    } else {
        m_pOverlay->setValue(value);
    }
    if (value == 0 || value == 1)
        emit ended();
}

QString ExportRun::failureMessage() const
{
    // The cause on its own line: the user learns why, the log has the details.
    return m_strFailureText.isEmpty() ? MainWindow::tr("导出失败")
                                      : MainWindow::tr("导出失败") + QLatin1Char('\n') + m_strFailureText;
}
