#pragma once
// A workbook of text cells kept in memory and written as one .xlsx file. The only place that
// talks to the spreadsheet writer library. Cells are numbered from 1 like the sheet shows them;
// every value is stored as text, so a cell reading "=1+1" or "12.50" stays that text.

#include <QString>
#include <QVector>

#include "platform/AtomicFile.h"

class XlsxDocument
{
public:
    // Adds a worksheet; later cells go into it.
    void addSheet(const QString &name);
    // Writes text into the current sheet at row, column (both from 1). Adds "Sheet1" when no
    // sheet exists yet.
    void write(int row, int column, const QString &text);

    // Writes the workbook under path. The file is written beside the target under a temporary
    // name and renamed over it only once it is complete, so a failed save leaves an earlier file
    // of that name as it was. False for an empty path, a missing or unwritable folder, a target
    // marked read-only, or a cell the format cannot hold (out of range, text too long).
    bool saveAs(const QString &path) const;

    // Why the last saveAs failed (for the log); empty after a success.
    QString errorString() const { return m_error; }
    // Why the last saveAs could not write its file (None when it did, or failed before writing).
    platform::WriteFailure writeFailure() const { return m_writeFailure; }

private:
    struct Cell
    {
        int row;
        int column;
        QString text;
    };
    struct Sheet
    {
        QString name;
        QVector<Cell> cells;
    };
    QVector<Sheet> m_sheets;
    mutable QString m_error;
    mutable platform::WriteFailure m_writeFailure = platform::WriteFailure::None;
};
