#pragma once
// The export and print roads: the threads that write reports and workbooks, the progress overlay
// and the document snapshot they read. The window's export and print slots forward here.
// Every export thread is joined: at once when its overlay is confirmed, when its outcome
// arrives after a cancel, and at the latest when the controller (with its window) goes.

#include "core/FykRecords.h"
#include "platform/AtomicFile.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace platform {
class ScratchFolder;
}

class ExportRun;
class MainWindow;
class QPainter;
class QPaintDevice;
class QPrinter;
class ShowProgressDialog;

class ExportController : public QObject
{
    Q_OBJECT
public:
    explicit ExportController(MainWindow *window);
    ~ExportController() override;

    // 输出到Word: asks for the target, writes the report page's pictures, then the report on a
    // thread while the progress overlay waits; the written file is opened on success.
    void exportToWord();
    // 输出到Excel: asks for the target, shows the result table, then writes its titles and rows
    // into a workbook on a thread while the progress overlay waits; the written file is opened
    // on success. A failed write leaves an earlier file of that name as it was.
    void exportToExcel();
    // The folder variant: asks for a folder and runs the workbook operation with its name only,
    // which has no target and reports the failure.
    void exportFolderToExcel();

    // 打印设置: the print content options; once they are confirmed the results are calculated
    // again (the document is marked only when a stored value changed), the gain panel shows the
    // header with the chosen decimals and the hole/trench page takes the header again.
    void printSetup();
    // 打印内容: the same options, nothing else follows.
    void printContent();

    // 输出到图片: asks for a ".jpg" file and writes the whole report page of the current view's
    // picture (3D view, diameter graph or section images; the report options keep that choice)
    // at 300 dpi; the file is opened on success, a failure says so.
    void exportToImage();
    // 打印预览: the preview dialog, maximised; its pages come from paintReportPage.
    void printPreview();
    // 打印: the print dialog; once accepted the report page on its printer.
    void print();
    // The report page of the open file on printer at the printer's resolution, with the 3D
    // snapshot taken first when with3D. Nothing without a header or without records and
    // sediment points. False when the printer or the file printed to failed (an earlier file of
    // that name is then left as it was); *failure, when given, then says why the file was not
    // written (None for a printer).
    bool paintReportPage(QPrinter *printer, bool with3D, platform::WriteFailure *failure = nullptr);

    // Writes the images row of the report page as a JPEG at path (the Word report's picture),
    // its 3D column from the snapshot file given (none when empty); false when nothing was
    // written. The report page's own by default.
    using ReportPictureWriter =
        std::function<bool(FileHeaderPtr header, const QString &path, const QString &snapshot)>;
    void setReportPictureWriter(ReportPictureWriter writer) { m_reportPictureWriter = std::move(writer); }
    // Writes the 3D snapshot of the shown model to path; false when none was written. The hole
    // page's own by default.
    using SnapshotWriter = std::function<bool(const QString &path)>;
    void setSnapshotWriter(SnapshotWriter writer) { m_snapshotWriter = std::move(writer); }

    // Exports whose thread has not been joined yet (a cancelled one still running).
    int pendingExports() const { return m_runs.size(); }

    // The data folder "fileDir" of group "App" (default: the application directory) with every
    // trailing "\" and "/" removed.
    static QString dataFolder();
    // The Word report's file name as written: ".docx", which a typed ".doc" becomes and a name
    // without it gets.
    static QString wordReportPath(const QString &chosen);
    // Why a Word report failed, in the user's language (a FykWordOperation::Failure, the cause
    // the document server gave for an unwritten file, its target path); empty when none is known.
    static QString wordFailureText(int failure, platform::WriteFailure cause, const QString &path);
    // Why a file was not written, from the writer's cause (the target's place when it gave none).
    static QString writeFailureText(platform::WriteFailure failure, const QString &path);
    // What the target's place shows when a writer gave no cause: a folder in its way, no
    // folder, a folder this user may not write in, a read-only file; else only that it failed.
    static QString targetFailureText(const QString &path);
    // The workbook name proposed: <data folder><native separator><number>.xlsx.
    static QString excelPath(const FileHeaderPtr &header);

private:
    // Runs body on an export thread while overlay waits modally; true when the export reported
    // a written file. A failure closes the overlay and then says why in a message box. A
    // cancelled export keeps running on what it took and is joined when its
    // outcome arrives (or with the controller). meanwhile, when given, runs on the GUI thread
    // once the thread has started, before the overlay.
    bool runExport(ShowProgressDialog *overlay, const QString &okLine, const QString &failLine,
                   std::function<void(ExportRun *)> body, const std::function<void()> &meanwhile = {});
    void reap(ExportRun *run);
    // The printout to printer's output file, through a temporary beside it.
    bool printToFile(QPrinter *printer, bool with3D, platform::WriteFailure *failure);
    // Begins painter on device and paints the report page of the open file (the caller ends it).
    bool paintReport(QPaintDevice *device, int resolution, bool with3D, QPainter *painter);

    // The pictures of one export: a folder of its own in the cache folder, made after the
    // folders killed exports left there are removed. The 3D snapshot is written into it when
    // with3D and the open file is a hole/trench; *snapshot is then its path (empty when none).
    std::shared_ptr<platform::ScratchFolder> exportFolder(bool with3D, QString *snapshot);

    MainWindow *m_pWindow;
    ReportPictureWriter m_reportPictureWriter;
    SnapshotWriter m_snapshotWriter;
    QList<ExportRun *> m_runs;
};
