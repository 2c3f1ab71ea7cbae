/*
 * Collects titles and rows as text and writes them to a workbook in one of two ways. The setters
 * fill headers and rows and must run first, since both ways read them; the target path is held in
 * the base class. writeXlsx goes through XlsxDocument, while createFykNewExcelDoWorker drives the
 * inherited spreadsheet engine inside a COM scope. Both report through progressPrompt, where 0
 * means failure and a 1 after 100 means success.
 */
#include "reports/FykExcelOperation.h"

#include "platform/XlsxDocument.h"
#include "platform/office/ComThreadScope.h"

#include <QDebug>

FykExcelOperation::FykExcelOperation(QObject *parent)
    : ExcelEngineNew(parent)
{
}

FykExcelOperation::~FykExcelOperation() = default;

void FykExcelOperation::setHeaders(const QStringList &titles)
{
    headers = titles;
}

void FykExcelOperation::clearHeaders()
{
    headers.clear();
}

void FykExcelOperation::setFileName(const QString &path, bool flag)
{
    Q_UNUSED(flag)
    ExcelEngineNew::setFileName(path);
}

void FykExcelOperation::setRows(const QVector<QStringList> &input)
{
    rows.clear();
    rows.reserve(input.size());
    for (int k = 0; k < input.size(); ++k) {
        QList<QVariant> row;
        row.reserve(input.at(k).size() + 1);
        row.append(QVariant(QString::number(k)));
        for (const QString &text : input.at(k))
            row.append(QVariant(text));
        rows.append(row);
    }
}

void FykExcelOperation::setFileNames(const QStringList &names)
{
    for (const QString &name : names)
        qDebug().noquote() << "fileName:" + name;
}

void FykExcelOperation::readExcelDoWorker()
{
    // Initialised for the thread and left so, as the slot's callers expect.
    ComThreadScope::initialize();
}

void FykExcelOperation::writeXlsx()
{
    XlsxDocument document;
    document.addSheet(QStringLiteral("Sheet1"));
    emit progressPrompt(10);
    for (int i = 0; i < headers.size(); ++i)
        document.write(1, i + 1, headers.at(i));
    emit progressPrompt(20);
    // Sheet rows and columns count from 1 and row 1 holds the titles, so r = 0, j = 0 lands in row
    // 2, column 1.
    for (int r = 0; r < rows.size(); ++r) {
        const QList<QVariant> &row = rows.at(r);
        for (int j = 0; j < row.size(); ++j)
            document.write(r + 2, j + 1, row.at(j).toString());
    }
    emit progressPrompt(80);
    m_writeFailure = platform::WriteFailure::None;
    if (document.saveAs(m_strFileName)) {
        emit progressPrompt(100);
        emit progressPrompt(1);
    } else {
        m_writeFailure = document.writeFailure();
        // An empty path also ends as a failure, but without a log line.
        if (!m_strFileName.isEmpty())
            qWarning().noquote() << "writeXlsx:" << m_strFileName << document.errorString();
        emit progressPrompt(0);
    }
}

void FykExcelOperation::createFykNewExcelDoWorker()
{
    // Declared first so that it is destroyed last, after closeExcel has run on either way out.
    ComThreadScope com;
    if (!createNewExcel()) {
        qDebug("createNewExcel 失败");
        closeExcel(false);
        emit progressPrompt(0);
        return;
    }
    emit progressPrompt(10);
    selectSheet(1);
    emit progressPrompt(20);
    emit progressPrompt(25);
    setSheetName(QStringLiteral("Sheet1"));
    writeSheetHeader(headers);
    writeCurrentSheet(rows);
    setColumnWidthAutoFit();
    emit progressPrompt(90);
    closeExcel(true);
    emit progressPrompt(100);
    emit progressPrompt(1);
}
