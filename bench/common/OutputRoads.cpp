/*
 * Answers dialogs and takes file URLs in place of a user and a desktop. The handlers are
 * process-wide, set on construction and removed on destruction, so both objects must live as long
 * as the code they serve. writeWorkbook runs the workbook writer directly and turns its progress
 * values into one yes or no.
 */
#include "OutputRoads.h"

#include "dialogs/ShowProgressDialog.h"
#include "reports/FykExcelOperation.h"
#include "widgets/ModalSeam.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>

namespace {

QString overlayText(QDialog *dialog)
{
    // An overlay without the label gives an empty text, which matches neither outcome.
    QLabel *label = dialog->findChild<QLabel *>(QStringLiteral("progressText"));
    return label ? label->text() : QString();
}

// The outcomes the window's progress overlay shows (MainWindow's texts).
QString exported()
{
    return QCoreApplication::translate("MainWindow", "导出完毕");
}
QString exportFailed()
{
    return QCoreApplication::translate("MainWindow", "导出失败");
}

} // namespace

UrlSink::UrlSink()
{
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

UrlSink::~UrlSink()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void UrlSink::open(const QUrl &)
{
    ++opened;
}

RoadAnswers::RoadAnswers()
{
    Modal::setFileHandler([this](const Modal::FileRequest &, QString *) { return file; });
    Modal::setHandler([this](QDialog *dialog) -> int {
        if (auto *print = qobject_cast<QPrintDialog *>(dialog)) {
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(pdf);
            return QDialog::Accepted;
        }
        if (qobject_cast<ShowProgressDialog *>(dialog)) {
            // A failure names its cause on a line of its own below the failure text.
            while (overlayText(dialog) != exported() && !overlayText(dialog).startsWith(exportFailed()))
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            return overlayText(dialog) == exported() ? QDialog::Accepted : QDialog::Rejected;
        }
        return QDialog::Rejected;
    });
    Modal::setMenuHandler([](QMenu *, const QPoint &) -> QAction * { return nullptr; });
}

RoadAnswers::~RoadAnswers()
{
    // The first two handlers hold this, so they must not outlast the object.
    Modal::setHandler({});
    Modal::setFileHandler({});
    Modal::setMenuHandler({});
}

bool writeWorkbook(const QStringList &titles, const QVector<QStringList> &rows, const QString &target)
{
    // Stays -1 until the writer reports 0 or 1; other progress values are passed over. A run that
    // reports neither therefore returns false, the same as a reported failure.
    int outcome = -1;
    FykExcelOperation operation;
    QObject::connect(&operation, &FykExcelOperation::progressPrompt, [&outcome](int v) {
        if (v == 0 || v == 1)
            outcome = v;
    });
    operation.setHeaders(titles);
    operation.setFileName(target, false);
    operation.setRows(rows);
    operation.writeXlsx();
    return outcome == 1;
}
