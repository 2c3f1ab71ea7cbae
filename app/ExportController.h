#pragma once
// The export and print roads: the threads that write reports and workbooks, the progress overlay
// and the document snapshot they read. The window's export and print slots forward here.
// Every export thread is joined: at once when its overlay is confirmed, when its outcome
// arrives after a cancel, and at the latest when the controller (with its window) goes.

#include "core/FykRecords.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class ExportRun;
class MainWindow;

class ExportController : public QObject
{
    Q_OBJECT
public:
    explicit ExportController(MainWindow *window);
    ~ExportController() override;

    // 输出到Word: asks for the target, writes the report page's pictures, then the report on a
    // thread while the progress overlay waits; the written file is opened on success.
    void exportToWord();

    // 打印设置: the print content options; once they are confirmed the results are calculated
    // again (the document is marked only when a stored value changed), the gain panel shows the
    // header with the chosen decimals and the hole/trench page takes the header again.
    void printSetup();
    // 打印内容: the same options, nothing else follows.
    void printContent();

    // Writes the images row of the report page as a JPEG at path (the Word report's picture);
    // false when nothing was written. None until the report page can be drawn.
    using ReportPictureWriter = std::function<bool(FileHeaderPtr header, const QString &path)>;
    void setReportPictureWriter(ReportPictureWriter writer) { m_reportPictureWriter = std::move(writer); }

    // Exports whose thread has not been joined yet (a cancelled one still running).
    int pendingExports() const { return m_runs.size(); }

    // The data folder "fileDir" of group "App" (default: the application directory) with every
    // trailing "\" and "/" removed.
    static QString dataFolder();
    // The Word report's file name as written: ".docx", which a typed ".doc" becomes and a name
    // without it gets.
    static QString wordReportPath(const QString &chosen);

private:
    void reap(ExportRun *run);

    MainWindow *m_pWindow;
    ReportPictureWriter m_reportPictureWriter;
    QList<ExportRun *> m_runs;
};
