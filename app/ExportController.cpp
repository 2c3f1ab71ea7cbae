#include "app/ExportController.h"

#include "app/ExportRun.h"
#include "app/MainWindow.h"
#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "core/DocumentSnapshot.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "platform/DataDirs.h"
#include "platform/FileAccess.h"
#include "platform/ScratchFolder.h"
#include "dialogs/GainSettingWidget.h"
#include "dialogs/ShowProgressDialog.h"
#include "platform/AtomicFile.h"
#include "reports/FykExcelOperation.h"
#include "reports/FykWordOperation.h"
#include "reports/FYKPrintPreivewWidget.h"
#include "reports/PrintOptionDialog.h"
#include "views/ShowCkWaveDataWidget.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QUrl>

#include <memory>

ExportController::ExportController(MainWindow *window)
    : QObject(window)
    , m_pWindow(window)
    , m_reportPictureWriter(&FYKPrintPreivewWidget::saveImages)
    , m_snapshotWriter([window](const QString &path) { return window->ckPage()->save3DImage(path); })
{
}

std::shared_ptr<platform::ScratchFolder> ExportController::exportFolder(bool with3D, QString *snapshot)
{
    snapshot->clear();
    // Only the folders no live export holds go: those of exports killed before their end.
    platform::ScratchFolder::removeLeftovers(cacheDir());
    auto folder = std::make_shared<platform::ScratchFolder>(cacheDir());
    if (!folder->isValid()) {
        qWarning().noquote() << "no folder for the report's pictures in" << cacheDir() << folder->errorString();
        return folder;
    }
    const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
    if (with3D && header && header->nFileKind == 0) {
        const QString path = folder->filePath(QStringLiteral("histo.jpg"));
        if (m_snapshotWriter && m_snapshotWriter(path))
            *snapshot = path;
        else
            qDebug() << "保存3D图截图失败";
    }
    return folder;
}

ExportController::~ExportController()
{
    // No export thread outlives the window: a cancelled one is waited for here.
    for (ExportRun *run : m_runs) {
        run->join();
        delete run;
    }
    m_runs.clear();
}

QString ExportController::dataFolder()
{
    QString dir = readConfig(QLatin1String(ConfigKey::GROUP_APP), QLatin1String(ConfigKey::FILE_DIR),
                             QCoreApplication::applicationDirPath())
                      .toString();
    while (dir.endsWith(QLatin1Char('\\')) || dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

QString ExportController::wordReportPath(const QString &chosen)
{
    if (chosen.endsWith(QLatin1String(".docx"), Qt::CaseInsensitive))
        return chosen;
    if (chosen.endsWith(QLatin1String(".doc"), Qt::CaseInsensitive))
        return chosen + QLatin1Char('x');
    return chosen + QStringLiteral(".docx");
}

void ExportController::printSetup()
{
    const _report_options before = ReportOptions;
    PrintOptionDialog dialog(nullptr);
    if (Modal::exec(&dialog) != QDialog::Accepted)
        return;
    GainSettingWidget *panel = m_pWindow->gainSettingWidget();
    panel->clickCalculate();
    panel->refreshFromHeader();
    const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
    m_pWindow->ckPage()->setFileHeader(header);
    // The views write depths and verticalities with the report's decimals; a calculation that
    // changed nothing of the header redraws nothing, so new decimals are shown here.
    if ((ReportOptions.nDepthDecimalPlaces != before.nDepthDecimalPlaces
         || ReportOptions.nVerticalityDecimalPlaces != before.nVerticalityDecimalPlaces)
        && header && header->nFileKind == 0)
        m_pWindow->ckPage()->refreshViews(false);
}

void ExportController::printContent()
{
    PrintOptionDialog dialog(nullptr);
    Modal::exec(&dialog);
}

void ExportController::exportToImage()
{
    const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
    if (!header)
        return;
    const QString path = Modal::getSaveFileName(m_pWindow, MainWindow::tr("导出至图片"),
                                                dataFolder() + QLatin1Char('/') + getHoleNumber(header)
                                                    + QStringLiteral(".jpg"),
                                                MainWindow::tr("JPG文件 (*.jpg)"));
    if (path.isEmpty())
        return;
    // The page writes its offsets into the header it is drawn from: a copy, not the document's.
    const FileHeaderPtr copy = makeFileHeaderInfo();
    *copy = *header;
    // The picture shows the current view's image alone; the options stay so for later prints.
    switch (m_pWindow->viewMode()) {
    case 3:
        ReportOptions.bPnt3D = 1;
        ReportOptions.bPYLines = 0;
        ReportOptions.bGray = 0;
        break;
    case 4:
        ReportOptions.bPnt3D = 0;
        ReportOptions.bPYLines = 1;
        ReportOptions.bGray = 0;
        break;
    default:
        ReportOptions.bPnt3D = 0;
        ReportOptions.bPYLines = 0;
        ReportOptions.bGray = 1;
        break;
    }
    // The 3D snapshot of this export alone, gone with it.
    QString snapshot;
    const auto folder = exportFolder(ReportOptions.bPnt3D != 0, &snapshot);
    platform::WriteFailure failure = platform::WriteFailure::None;
    if (FYKPrintPreivewWidget::saveReportImage(copy, path, &failure, snapshot)) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        return;
    }
    // Why, in the user's words, under the message; the log line has the system's.
    Modal::message(m_pWindow, QMessageBox::Critical, MainWindow::tr("提示"),
                   MainWindow::tr("保存到图片失败") + QLatin1Char('\n') + writeFailureText(failure, path),
                   QMessageBox::Ok);
}

bool ExportController::paintReportPage(QPrinter *printer, bool with3D, platform::WriteFailure *failure)
{
    if (failure)
        *failure = platform::WriteFailure::None;
    if (!printer)
        return false;
    CurrentFileInfo *model = CurrentFileInfo::instance();
    if (!model->fileHeader() || (model->isEmpty() && model->isCzDataEmpty()))
        return true; // nothing of the document to print, and no file written
    // A printout to a file is written like every other file of the program: a temporary beside
    // the target, renamed over it only when the whole document is on the disk.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        return printToFile(printer, with3D, failure);
    QPainter painter;
    if (!paintReport(printer, printer->resolution(), with3D, &painter))
        return false;
    const bool ended = painter.end();
    if (!ended || printer->printerState() == QPrinter::Error || printer->printerState() == QPrinter::Aborted) {
        qWarning().noquote() << "printing failed:" << printer->printerName() << printer->outputFileName();
        return false;
    }
    return true;
}

bool ExportController::printToFile(QPrinter *printer, bool with3D, platform::WriteFailure *failure)
{
    platform::AtomicFile file(printer->outputFileName());
    if (!file.open()) {
        qWarning().noquote() << "printing to a file failed:" << file.detail();
        if (failure)
            *failure = file.failure();
        return false;
    }
    bool ok = true;
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(printer->pageLayout());
        writer.setResolution(printer->resolution());
        writer.setCreator(printer->creator());
        writer.setTitle(printer->docName());
        QPainter painter;
        ok = paintReport(&writer, printer->resolution(), with3D, &painter) && painter.end();
    }
    if (!ok || !file.commit()) {
        qWarning().noquote() << "printing to" << printer->outputFileName() << "failed:" << file.detail();
        if (failure)
            *failure = file.failure();
        file.abandon();
        return false;
    }
    return true;
}

bool ExportController::paintReport(QPaintDevice *device, int resolution, bool with3D, QPainter *painter)
{
    const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
    // The page as the picture of it is laid out, scaled to the printer: the same column widths
    // and line breaks on paper as in the image, whatever the printer's resolution.
    setPrintScaleFactor(FYKPrintPreivewWidget::kLayoutResolution / 96.0);
    FYKPrintPreivewWidget page(header, FYKPrintPreivewWidget::kLayoutResolution);
    if (with3D && header->nFileKind == 0) {
        // The snapshot is read into the page at once; its folder goes with this call.
        QString snapshot;
        const auto folder = exportFolder(true, &snapshot);
        qDebug().noquote() << "histogramImage path:" << snapshot;
        if (!snapshot.isEmpty())
            page.setHistogramImage(snapshot);
    }
    if (!painter->begin(device)) {
        qWarning().noquote() << "the printer did not start; nothing printed";
        return false;
    }
    // From the sheet's corner, not from the printable area's: the page keeps its own margins
    // and is not pushed off the sheet's right and bottom edges by the printer's.
    FYKPrintPreivewWidget::paintSheet(header, painter, &page, resolution,
                                      FYKPrintPreivewWidget::sheetOrigin(device, resolution));
    return true;
}

void ExportController::printPreview()
{
    QPrintPreviewDialog dialog(static_cast<QWidget *>(nullptr));
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *printer) { paintReportPage(printer, ReportOptions.bPnt3D != 0); });
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    Modal::exec(&dialog);
}

void ExportController::print()
{
    QPrintDialog dialog(static_cast<QWidget *>(nullptr));
    if (Modal::exec(&dialog) != QDialog::Accepted)
        return;
    // The snapshot by the options the page lays its 3D column out by, as the preview takes it.
    platform::WriteFailure failure = platform::WriteFailure::None;
    if (paintReportPage(dialog.printer(), ReportOptions.bPnt3D != 0, &failure))
        return;
    // A file printed to says why it was not written, as the other outputs do.
    QString text = MainWindow::tr("打印失败");
    const QString file = dialog.printer()->outputFileName();
    if (dialog.printer()->outputFormat() == QPrinter::PdfFormat && !file.isEmpty())
        text += QLatin1Char('\n') + writeFailureText(failure, file);
    Modal::message(m_pWindow, QMessageBox::Critical, MainWindow::tr("提示"), text, QMessageBox::Ok);
}

void ExportController::exportToWord()
{
    const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
    if (!header) {
        qDebug() << "文件头为空，不能导出word";
        return;
    }
    const QString chosen = Modal::getSaveFileName(m_pWindow, MainWindow::tr("另存为"),
                                                  dataFolder() + QLatin1Char('/') + getHoleNumber(header)
                                                      + QStringLiteral(".docx"),
                                                  MainWindow::tr("保存Word文件(*.docx)"));
    if (chosen.isEmpty()) {
        qDebug() << "导出文件名为空，不能导出word";
        return;
    }
    // The opened file is the written one: Office Open XML, named as such.
    const QString path = wordReportPath(chosen);

    auto *overlay = new ShowProgressDialog(m_pWindow);
    overlay->setRange(0, 100);
    overlay->setValue(0);
    overlay->setText(MainWindow::tr("正在导出Word"));

    // The page's pictures are the program's own files in its cache folder; nothing beside the
    // user's recordings is written or removed. They lie in a folder of this export's own, made
    // private and exclusively, so that two exports at once (in one instance or two) never place
    // each other's: the 3D snapshot, whenever the report page lays out the 3D column (which
    // follows the options the page is drawn by), and the page's picture drawn from it. The
    // folder goes once the report's thread is done with it (the thread and this call hold it),
    // whether the report was written, failed or was cancelled. A picture not written now is not
    // placed: an earlier export's would show another state of the file.
    QString column;
    const auto scratch = exportFolder(ReportOptions.bPnt3D != 0, &column);
    const QString picture = scratch->isValid() ? scratch->filePath(QStringLiteral("images.jpg")) : QString();
    const bool pictureWritten =
        !picture.isEmpty() && m_reportPictureWriter && m_reportPictureWriter(header, picture, column);
    if (!pictureWritten)
        qDebug().noquote() << "images.jpg not written, the report goes without the page's picture:" << picture;
    const QString reportPicture = pictureWritten ? picture : QString();
    const DocumentSnapshot snapshot = DocumentSnapshot::take();

    // What the written report lacks, read once its thread is joined.
    struct Lacks {
        QStringList bookmarks;
        bool picture = false;
    };
    const auto lacks = std::make_shared<Lacks>();
    const bool written = runExport(overlay, QStringLiteral("word文件导出成功"), QStringLiteral("word文件导出失败"),
                                   [path, snapshot, reportPicture, lacks, scratch](ExportRun *run) {
        try {
            auto operation = std::make_shared<FykWordOperation>();
            FykWordOperation *op = operation.get();
            // A failure's cause reaches the overlay before the failure itself.
            QObject::connect(op, &FykWordOperation::progressPrompt, run, [run, op, path](int value) {
                if (value == 0)
                    run->postFailureText(wordFailureText(int(op->failure()), op->writeFailure(), path));
                run->postProgress(value);
            }, Qt::DirectConnection);
            operation->setSnapshot(snapshot);
            operation->setPicturePath(reportPicture);
            operation->setFileName(path, true);
            operation->createFykNewWordDoWorker();
            lacks->bookmarks = operation->missingBookmarks();
            lacks->picture = operation->pictureMissing();
        } catch (...) {
            // The operation's guards have closed Word and released the scope on the way out.
            run->postProgress(0);
        }
    });
    if (!written)
        return;
    // A report written without parts of it is kept, and says what it lacks.
    QStringList missing;
    if (lacks->picture)
        missing << MainWindow::tr("报告中缺少剖面图片");
    for (const QString &bookmark : lacks->bookmarks)
        missing << MainWindow::tr("模板缺少书签: %1").arg(bookmark);
    if (!missing.isEmpty()) {
        qWarning().noquote() << "Word report incomplete:" << path << missing.join(QStringLiteral("; "));
        Modal::message(m_pWindow, QMessageBox::Warning, MainWindow::tr("提示"), missing.join(QLatin1Char('\n')),
                       QMessageBox::Ok);
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString ExportController::wordFailureText(int failure, platform::WriteFailure cause, const QString &path)
{
    switch (FykWordOperation::Failure(failure)) {
    case FykWordOperation::Failure::TemplateMissing:
        return MainWindow::tr("找不到报告模板");
    case FykWordOperation::Failure::TemplateDamaged:
        return MainWindow::tr("报告模板已损坏");
    case FykWordOperation::Failure::NotWritten:
        // The document server's cause; where it gave none, what the target's place shows.
        return writeFailureText(cause, path);
    case FykWordOperation::Failure::None:
        break;
    }
    return QString();
}

QString ExportController::writeFailureText(platform::WriteFailure failure, const QString &path)
{
    switch (failure) {
    case platform::WriteFailure::ReadOnlyTarget:
        return MainWindow::tr("目标文件为只读");
    case platform::WriteFailure::NoPermission:
    case platform::WriteFailure::FolderTakesNoFile:
        return MainWindow::tr("目标文件夹不可写");
    case platform::WriteFailure::LinkLoop:
        return MainWindow::tr("目标的符号链接构成循环");
    case platform::WriteFailure::UntrustedLink:
        return MainWindow::tr("目标路径经过共享文件夹中其他用户的符号链接，已拒绝");
    case platform::WriteFailure::TargetChanged:
        return MainWindow::tr("写入期间目标文件被换成了链接或其他用户的文件，未覆盖");
    case platform::WriteFailure::DiskFull:
        return MainWindow::tr("磁盘已满");
    case platform::WriteFailure::FileTooLarge:
        return MainWindow::tr("文件超出大小限制");
    case platform::WriteFailure::TargetInUse:
        return MainWindow::tr("目标文件正被占用");
    case platform::WriteFailure::TargetIsFolder:
        return MainWindow::tr("目标是一个文件夹");
    case platform::WriteFailure::FolderMissing:
        return MainWindow::tr("目标文件夹不存在");
    case platform::WriteFailure::TargetExists:
        return MainWindow::tr("目标文件已存在");
    case platform::WriteFailure::OwnedByOther:
        return MainWindow::tr("目标文件属于另一个用户");
    case platform::WriteFailure::GroupNotHeld:
        return MainWindow::tr("目标文件属于您不在其中的用户组");
    case platform::WriteFailure::None:
    case platform::WriteFailure::Other:
        break;
    }
    return targetFailureText(path);
}

QString ExportController::targetFailureText(const QString &path)
{
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (target.isDir())
        return MainWindow::tr("目标是一个文件夹");
    if (!folder.isDir())
        return MainWindow::tr("目标文件夹不存在");
    if (!platform::canWriteIn(folder.absoluteFilePath()))
        return MainWindow::tr("目标文件夹不可写");
    if (platform::AtomicFile::isReadOnlyFile(path))
        return MainWindow::tr("目标文件为只读");
    return MainWindow::tr("文件未能写入");
}

QString ExportController::excelPath(const FileHeaderPtr &header)
{
    return dataFolder() + QDir::separator() + getHoleNumber(header) + QStringLiteral(".xlsx");
}

void ExportController::exportToExcel()
{
    const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
    if (!header) {
        qDebug() << "文件头为空，不能导出excel";
        return;
    }
    const QString path = Modal::getSaveFileName(m_pWindow, MainWindow::tr("另存为"), excelPath(header),
                                                MainWindow::tr("保存Excel文件(*.xlsx)"));
    if (path.isEmpty()) {
        qDebug() << "导出文件名为空，不能导出excel";
        return;
    }
    // The table's rows are what gets written, and the table is shown. A shown table holds the
    // current rows already; a hidden one has them worked out here and is filled and shown while
    // the thread writes them; no other view is refreshed for it.
    setShowDataList(true);
    m_pWindow->action(QStringLiteral("activeViewDataListGraph"))->setChecked(true);
    ShowCkWaveDataWidget *page = m_pWindow->ckPage();
    page->prepareDataTable();

    auto *overlay = new ShowProgressDialog(m_pWindow);
    overlay->setRange(0, 100);
    overlay->setValue(0);
    overlay->setText(MainWindow::tr("正在导出Excel"));

    // The texts are taken here, on the GUI thread: the thread reads neither the page nor the
    // open document.
    const QStringList titles = page->dataTableHeaders();
    const QVector<QStringList> rows = page->dataTableRows();
    const bool written = runExport(overlay, QStringLiteral("导出excel成功"), QStringLiteral("导出excel失败"),
                                   [path, titles, rows](ExportRun *run) {
        std::shared_ptr<FykExcelOperation> operation;
        try {
            operation = std::make_shared<FykExcelOperation>();
        } catch (...) {
            qDebug() << "std::make_shared<FykExcelOperation>() failed";
            QMetaObject::invokeMethod(run, "onProgress", Qt::QueuedConnection, Q_ARG(int, 0));
            return;
        }
        // A failure's cause reaches the overlay before the failure itself.
        FykExcelOperation *op = operation.get();
        QObject::connect(op, &FykExcelOperation::progressPrompt, run, [run, op, path](int value) {
            if (value == 0)
                run->postFailureText(writeFailureText(op->writeFailure(), path));
            run->postProgress(value);
        }, Qt::DirectConnection);
        try {
            operation->setHeaders(titles);
            operation->setFileName(path, false);
            operation->setRows(rows);
            operation->writeXlsx();
        } catch (...) {
            QMetaObject::invokeMethod(run, "onProgress", Qt::QueuedConnection, Q_ARG(int, 0));
        }
    }, [page] { page->showDataTable(); });
    if (written)
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void ExportController::exportFolderToExcel()
{
    const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
    if (!header) {
        qDebug() << "文件头为空，不能导出excel";
        return;
    }
    const QString folder = Modal::getExistingDirectory(m_pWindow, MainWindow::tr("请选择文件夹"), dataFolder());
    qDebug() << "Sel FilePath:" << folder;
    if (folder.isEmpty())
        return;

    auto *overlay = new ShowProgressDialog(m_pWindow);
    overlay->setRange(0, 100);
    overlay->setValue(0);
    overlay->setText(MainWindow::tr("正在导出Excel"));
    // The operation only lists the folder's name: with no target it writes nothing and reports
    // the failure.
    const bool written = runExport(overlay, QStringLiteral("导出excel成功"), QStringLiteral("导出excel失败"),
                                   [folder](ExportRun *run) {
        try {
            auto operation = std::make_shared<FykExcelOperation>();
            QObject::connect(operation.get(), &FykExcelOperation::progressPrompt, run, &ExportRun::onProgress,
                             Qt::QueuedConnection);
            operation->setFileNames(QStringList{folder});
            operation->writeXlsx();
        } catch (...) {
            QMetaObject::invokeMethod(run, "onProgress", Qt::QueuedConnection, Q_ARG(int, 0));
        }
    });
    if (written)
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool ExportController::runExport(ShowProgressDialog *overlay, const QString &okLine, const QString &failLine,
                                 std::function<void(ExportRun *)> body, const std::function<void()> &meanwhile)
{
    auto *run = new ExportRun(overlay, okLine, failLine, this);
    m_runs.append(run);
    connect(run, &ExportRun::ended, this, [this, run] {
        if (run->isCancelled())
            reap(run);
    });
    run->start([body, run] { body(run); });
    if (meanwhile)
        meanwhile();

    // An outcome that arrived meanwhile has ended the overlay before it ran.
    if (run->result() >= 0 || Modal::exec(overlay) == QDialog::Accepted) {
        run->join();
        // The outcome the thread posted before it ended, should the overlay have closed first.
        QCoreApplication::sendPostedEvents(run, QEvent::MetaCall);
        const bool written = run->result() == 1;
        const QString failure = run->failureMessage();
        reap(run);
        // The overlay is closed; why the file was not written stays until the user has read it.
        if (!written)
            Modal::message(m_pWindow, QMessageBox::Critical, MainWindow::tr("提示"), failure, QMessageBox::Ok);
        return written;
    }
    // Cancelled: the export still runs on what it took; its thread is joined when its outcome
    // arrives, or with the window.
    run->setCancelled();
    if (run->result() >= 0)
        reap(run);
    return false;
}

void ExportController::reap(ExportRun *run)
{
    if (!m_runs.removeOne(run))
        return;
    run->join();
    if (ShowProgressDialog *overlay = run->overlay())
        overlay->deleteLater();
    run->deleteLater();
}
