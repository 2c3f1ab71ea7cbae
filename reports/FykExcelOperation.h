#pragma once
// Writes the result table into an .xlsx workbook: one sheet "Sheet1", the column titles in
// row 1, below them one row per table row led by its number from 0, every cell text. Progress
// goes out as 10, 20, 80, then 100 and 1 on success, or 0 on failure. Created, filled and run
// on one export thread.

#include "platform/AtomicFile.h"
#include "reports/ExcelEngineNew.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

class FykExcelOperation : public ExcelEngineNew
{
    Q_OBJECT

public:
    explicit FykExcelOperation(QObject *parent = nullptr);
    ~FykExcelOperation() override;

    void setHeaders(const QStringList &titles);
    void clearHeaders();
    // The flag changes nothing.
    void setFileName(const QString &path, bool flag);
    // Row k is stored as the text of k followed by the row's texts.
    void setRows(const QVector<QStringList> &rows);
    const QList<QList<QVariant>> &getRows() const { return rows; }
    // Logs each name; keeps nothing.
    void setFileNames(const QStringList &names);

    void writeXlsx();
    // Why the last writeXlsx could not write its workbook (None when it did, or when it failed
    // before writing: no target).
    platform::WriteFailure writeFailure() const { return m_writeFailure; }
    // The export through a spreadsheet server; no road calls it.
    void createFykNewExcelDoWorker();

    // Spare members that nothing of the program relies on.
    void setSpareHeader(const std::shared_ptr<void> &header) { spareHeader = header; }
    std::shared_ptr<void> spareHeaderValue() const { return spareHeader; }
    void prependSpareRecord(const std::shared_ptr<void> &record) { spareRecords.prepend(record); }
    void setSpareRecords(const QList<std::shared_ptr<void>> &records) { spareRecords = records; }
    std::shared_ptr<void> lastSpareRecord() const { return spareRecords.isEmpty() ? nullptr : spareRecords.last(); }
    std::shared_ptr<void> spareRecordAt(int i) const { return spareRecords.value(i); }
    bool spareRecordsEmpty() const { return spareRecords.isEmpty(); }
    int spareRecordCount() const { return spareRecords.size(); }
    void clearSpareRecords() { spareRecords.clear(); }
    void emitProgress(int value) { emit progressPrompt(value); }

signals:
    void progressPrompt(int value);

public slots:
    void readExcelDoWorker();

private:
    QStringList headers;
    QList<QList<QVariant>> rows;
    std::shared_ptr<void> spareHeader;
    QList<std::shared_ptr<void>> spareRecords;
    platform::WriteFailure m_writeFailure = platform::WriteFailure::None;
};
