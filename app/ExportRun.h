#pragma once
// One threaded export (the Word report, the result-table workbook): its thread, its progress overlay
// and the outcome the thread reported. The export's operation reports through the queued slot
// onProgress, which runs on the GUI thread: 1 ends the overlay as completed, 0 ends it as
// failed (the road then tells why, the overlay gone), any other value moves the bar. Once
// cancelled, the overlay is left alone and only the outcome is kept. The thread is joined before the run is
// destroyed, never detached.

#include "dialogs/ShowProgressDialog.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <thread>

class ExportRun : public QObject
{
    Q_OBJECT
public:
    // okLine and failLine: the debug lines written when the export ends.
    ExportRun(ShowProgressDialog *overlay, const QString &okLine, const QString &failLine, QObject *parent = nullptr);
    ~ExportRun() override;  // joins the thread

    // Starts the thread; the body reports through onProgress (queued).
    void start(std::function<void()> body);
    void join();
    bool isJoined() const { return !m_thread.joinable(); }

    void setCancelled() { m_bCancelled = true; }
    bool isCancelled() const { return m_bCancelled; }
    // -1 while running, then 1 (written) or 0 (failed).
    int result() const { return m_nResult; }
    ShowProgressDialog *overlay() const { return m_pOverlay; }

    // From the export's thread: the queued onProgress, and the cause a failure shows (posted
    // before the failure, so that the overlay names it).
    void postProgress(int value);
    void postFailureText(const QString &text);
    QString failureText() const { return m_strFailureText; }
    // What the user is told of a failure: "导出失败" and the cause below it, when one is known.
    QString failureMessage() const;

public slots:
    void onProgress(int value);
    void setFailureText(const QString &text) { m_strFailureText = text; }

signals:
    // The outcome has arrived (1 or 0).
    void ended();

private:
    QPointer<ShowProgressDialog> m_pOverlay;
    QString m_strOkLine;
    QString m_strFailLine;
    std::thread m_thread;
    bool m_bCancelled = false;
    int m_nResult = -1;
    QString m_strFailureText;
};
