/*
 * Drives a spreadsheet server through automation: application, workbook collection, workbook,
 * sheet collection and current sheet are queried one from the other and kept in member pointers.
 * One of the create or open methods has to run first; the cell and range methods then work on
 * pCurSheet, which selectSheet and appendSheet move. The flags those starts set decide in
 * saveExcel between saving under a name and saving in place. closeExcel ends the server, frees the
 * wrappers and resets the state, after which a new start may follow.
 */
#include "reports/ExcelEngineNew.h"

#include "platform/office/AutomationObject.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace {
// A query can return no wrapper or a wrapper around nothing; both count as failed.
bool holds(const AutomationObject *o)
{
    return o && !o->isNull();
}
} // namespace

ExcelEngineNew::ExcelEngineNew(QObject *parent)
    : QObject(parent)
{
}

ExcelEngineNew::~ExcelEngineNew()
{
    // After an explicit closeExcel the pointers are null and this call has nothing left to do.
    closeExcel(false);
}

void ExcelEngineNew::setFileName(const QString &fileName)
{
    m_strFileName = fileName;
}

// Tries Excel, then WPS on the same wrapper. On false the empty wrapper stays in pExcelApp, where
// the next start reuses it or closeExcel frees it.
bool ExcelEngineNew::startServer(bool logLastFailure)
{
    if (!pExcelApp)
        pExcelApp = new AutomationObject();
    if (!pExcelApp->setControl(QStringLiteral("Excel.Application"))) {
        qDebug("openExcel: 打开excel程序失败，尝试打开WPS程序!");
        if (!pExcelApp->setControl(QStringLiteral("kwps.Application"))) {
            if (logLastFailure)
                qDebug("openExcel: 打开wps程序失败!");
            return false;
        }
    }
    pExcelApp->dynamicCall("SetVisible (bool Visible)", QStringLiteral("false"));
    // With alerts on, a question such as the overwrite prompt of SaveAs would wait in a window
    // that nobody sees.
    pExcelApp->setProperty("DisplayAlerts", false);
    return true;
}

// Needs setFileName first, since saveExcel writes to that name. Each wrapper is checked and the
// failing step logged; what was gathered before a failure stays in the members until closeExcel.
bool ExcelEngineNew::createNewExcel()
{
    if (m_strFileName.isEmpty()) {
        qDebug("createNewExcel,m_strFileName.isEmpty");
        return false;
    }
    if (!startServer(true))
        return false;
    pWorkbooks = pExcelApp->querySubObject("WorkBooks");
    if (!holds(pWorkbooks)) {
        qDebug("pWorkbooks = pExcelApp->querySubObject(); failed");
        return false;
    }
    pWorkbooks->dynamicCall("Add");
    pWorkbook = pExcelApp->querySubObject("ActiveWorkBook");
    if (!holds(pWorkbook)) {
        qDebug("pWorkbook = pExcelApp->querySubObject(); failed");
        return false;
    }
    pSheets = pWorkbook->querySubObject("Sheets");
    if (!holds(pSheets)) {
        qDebug("pSheets = pWorkbook->querySubObject(); failed");
        return false;
    }
    const int count = pSheets->property("Count").toInt();
    for (int k = 1; k < count; ++k) {
        pCurSheet = pSheets->querySubObject("Item(int)", k);
        if (pCurSheet)
            pCurSheet->dynamicCall("Delete()");
    }
    // The loop leaves pCurSheet on a deleted sheet, so the first remaining one is fetched anew;
    // the collection counts from 1.
    pCurSheet = pSheets->querySubObject("Item(int)", 1);
    if (!holds(pCurSheet)) {
        qDebug("pCurSheet = pSheets->querySubObject, failed");
        return false;
    }
    m_bNewFile = true;
    return true;
}

// True means that the server started and gave its workbook collection. Pointers further down the
// chain may still be null, which the sheet methods test for themselves. The workbook keeps its
// default sheets, unlike in createNewExcel.
bool ExcelEngineNew::createExcelFile(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    if (!startServer(false))
        return false;
    pWorkbooks = pExcelApp->querySubObject("WorkBooks");
    if (!pWorkbooks)
        return false;
    pWorkbooks->dynamicCall("Add");
    pWorkbook = pExcelApp->querySubObject("ActiveWorkBook");
    pSheets = pWorkbook ? pWorkbook->querySubObject("Sheets") : nullptr;
    pCurSheet = pSheets ? pSheets->querySubObject("Item(int)", 1) : nullptr;
    m_bNewFile = true;
    m_strFileName = fileName;
    return true;
}

// The new workbook is based on the template, so saving does not touch the template file. The
// target comes from setFileName; with an empty name saveExcel writes nothing.
bool ExcelEngineNew::createExcelFromTemplate(const QString &templatePath)
{
    if (templatePath.isEmpty())
        return false;
    if (!startServer(false))
        return false;
    pWorkbooks = pExcelApp->querySubObject("WorkBooks");
    if (pWorkbooks)
        pWorkbooks->dynamicCall("Add(const QVariant&)", templatePath);
    pWorkbook = pExcelApp->querySubObject("ActiveWorkBook");
    pSheets = pWorkbook ? pWorkbook->querySubObject("Sheets") : nullptr;
    pCurSheet = pSheets ? pSheets->querySubObject("Item(int)", 1) : nullptr;
    m_bNewFile = true;
    return true;
}

bool ExcelEngineNew::openExcel(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        return false;
    if (!startServer(false))
        return false;
    pWorkbooks = pExcelApp->querySubObject("WorkBooks");
    pWorkbook = pWorkbooks ? pWorkbooks->querySubObject("Open(QString&)", fileName) : nullptr;
    pSheets = pWorkbook ? pWorkbook->querySubObject("WorkSheets") : nullptr;
    if (pSheets) {
        qDebug("Excel文件中表的个数 ... %s", qPrintable(QString::number(pSheets->property("Count").toInt())));
        pCurSheet = pSheets->querySubObject("Item(int)", 1);
    }
    // The used range is queried for the log only; no later step depends on these figures.
    AutomationObject *used = pCurSheet ? pCurSheet->querySubObject("UsedRange") : nullptr;
    AutomationObject *rows = used ? used->querySubObject("Rows") : nullptr;
    AutomationObject *columns = used ? used->querySubObject("Columns") : nullptr;
    if (rows && columns) {
        qDebug("行数为 ... %s", qPrintable(QString::number(rows->property("Count").toInt())));
        qDebug("列数为 ... %s", qPrintable(QString::number(columns->property("Count").toInt())));
        qDebug("起始行为 ... %s", qPrintable(QString::number(rows->property("Row").toInt())));
        qDebug("起始列为 ... %s", qPrintable(QString::number(columns->property("Column").toInt())));
    }
    // With m_bNewFile false, as closeExcel leaves it, saveExcel saves this workbook over its own
    // file.
    m_bIsOpen = true;
    m_strFileName = fileName;
    return true;
}

// Add and Move both insert before the sheet they are given, so the order is put right in two
// steps. With sheets A, B, C (count 3) Add puts the new sheet at 3 and C at 4; moving C before it
// gives A, B, C, new, and Item(4) becomes the current sheet.
void ExcelEngineNew::appendSheet(const QString &sheetName)
{
    if (!pSheets)
        return;
    const int count = pSheets->property("Count").toInt();
    AutomationObject *last = pSheets->querySubObject("Item(int)", count);
    if (!last)
        return;
    pSheets->querySubObject("Add(QVariant)", last->asVariant());
    AutomationObject *added = pSheets->querySubObject("Item(int)", count);
    if (!added)
        return;
    last->dynamicCall("Move(QVariant)", added->asVariant());
    added->setProperty("Name", sheetName);
    pCurSheet = pSheets->querySubObject("Item(int)", count + 1);
}

void ExcelEngineNew::setSheetName(const QString &sheetName)
{
    if (!pCurSheet) {
        qDebug("pCurSheet is null, setSheetName");
        return;
    }
    pCurSheet->setProperty("Name", sheetName);
}

// sheetNumber counts from 1. pCurSheet takes whatever the query returns, null included.
void ExcelEngineNew::selectSheet(int sheetNumber)
{
    if (!pSheets) {
        qDebug("pSheets 为空");
        return;
    }
    pCurSheet = pSheets->querySubObject("Item(int)", sheetNumber);
}

void ExcelEngineNew::writeSheetHeader(const QStringList &titles)
{
    for (int i = 0; i < titles.size(); ++i) {
        // Single-letter cell names: past column Z the name would not be a cell.
        if (i >= 26) {
            qDebug("writeSheetHeader: more than 26 titles, %d not written", int(titles.size()) - 26);
            return;
        }
        // i = 0 gives "A1" and i = 25 gives "Z1". The titles fill row 1; writeCurrentSheet starts
        // below them.
        const QString cellName = QStringLiteral("%1%2").arg(QChar('A' + i)).arg(1);
        if (!pCurSheet) {
            qDebug("pCurSheet is null, writeSheetHeader");
            continue;
        }
        AutomationObject *cell = pCurSheet->querySubObject("Range(QVariant, QVariant)", cellName);
        if (!holds(cell)) {
            qDebug("cellX is null, writeSheetHeader");
            continue;
        }
        cell->dynamicCall("SetValue(const QVariant&)", titles.at(i));
    }
}

// Writes the table in one SetValue call, because every automation call has its own cost and a call
// per cell would multiply it. The first row decides the width of the range, so the rows should be
// equally long.
void ExcelEngineNew::writeCurrentSheet(const QList<QList<QVariant>> &rows)
{
    if (rows.isEmpty()) {
        qDebug("cell.size error");
        return;
    }
    if (!holds(pCurSheet)) {
        qDebug("pCurSheet is null");
        return;
    }
    const int columns = rows.first().size();
    // 1000 rows of 100 columns give "A2:CV1001": the data starts in row 2, hence the + 1.
    const QString rangeText = QStringLiteral("A2:") + columnName(columns) + QString::number(rows.size() + 1);
    qDebug("writeCurrentSheet: 写单元格, col ... %d, %s", columns, qPrintable(rangeText));
    AutomationObject *range = pCurSheet->querySubObject("Range(const QString&)", rangeText);
    if (!holds(range)) {
        qDebug("range is null");
        // An empty wrapper still has to be freed; on null the delete does nothing.
        delete range;
        return;
    }
    QVariant block;
    rowsToVariant(rows, block);
    range->dynamicCall("SetValue(const QVariant&)", block);
    qDebug("writeCurrentSheet: 写单元格结束");
    delete range;
}

// Row and column count from 1, so (1, 1) is A1; mergeCells counts its columns from 0.
void ExcelEngineNew::setCellString(int row, int column, const QString &text)
{
    if (!pCurSheet)
        return;
    AutomationObject *cell = pCurSheet->querySubObject("Cells(int,int)", row, column);
    if (cell)
        cell->dynamicCall("SetValue(const QString&)", text);
}

// Rows count from 1, columns from 0: mergeCells(1, 0, 1, 3) merges "A1:D1".
void ExcelEngineNew::mergeCells(int row1, int column1, int row2, int column2)
{
    if (!pCurSheet)
        return;
    // Single letters: columns 0 to 25.
    if (column1 < 0 || column1 > 25 || column2 < 0 || column2 > 25) {
        qDebug("mergeCells: columns %d..%d out of A..Z", column1, column2);
        return;
    }
    const QString rangeText = QString::asprintf("%c%d:%c%d", 'A' + column1, row1, 'A' + column2, row2);
    AutomationObject *range = pCurSheet->querySubObject("Range(QVariant, QVariant)", rangeText);
    if (range)
        range->dynamicCall("Merge()");
    delete range;
}

// Fits the columns to what the sheet holds at this moment, so it belongs after the writing.
void ExcelEngineNew::setColumnWidthAutoFit()
{
    if (!holds(pCurSheet)) {
        qDebug("setColumnWidthAutoFit, pCurSheet is null");
        return;
    }
    AutomationObject *used = pCurSheet->querySubObject("UsedRange");
    if (!holds(used)) {
        qDebug("setColumnWidthAutoFit, usedRange is null");
        delete used;
        return;
    }
    if (AutomationObject *columns = used->querySubObject("Columns()"))
        columns->dynamicCall("AutoFit()");
    delete used;
}

// The height of the used range, not the number of its last row: data in rows 3 to 5 alone gives 3.
// No sheet or no range gives 0.
int ExcelEngineNew::usedRowCount()
{
    if (!holds(pCurSheet))
        return 0;
    AutomationObject *used = pCurSheet->querySubObject("UsedRange");
    int count = 0;
    if (holds(used)) {
        if (AutomationObject *rows = used->querySubObject("Rows()"))
            count = rows->dynamicCall("Count()").toInt();
    }
    delete used;
    return count;
}

// Like usedRowCount, but across: data in columns C and D alone gives 2.
int ExcelEngineNew::usedColumnCount()
{
    if (!holds(pCurSheet))
        return 0;
    AutomationObject *used = pCurSheet->querySubObject("UsedRange");
    int count = 0;
    if (holds(used)) {
        if (AutomationObject *columns = used->querySubObject("Columns()"))
            count = columns->dynamicCall("Count()").toInt();
    }
    delete used;
    return count;
}

// Row and column count from 1. An invalid value means that there was no sheet or no cell to ask.
// The wrapper is deleted at once, so reading many cells does not pile them up.
QVariant ExcelEngineNew::cellValue(int row, int column)
{
    if (!pCurSheet)
        return QVariant();
    AutomationObject *cell = pCurSheet->querySubObject("Cells(int, int)", row, column);
    QVariant value;
    if (cell)
        value = cell->dynamicCall("Value()");
    delete cell;
    return value;
}

// Fetches the used range in a single call; variantToRows takes the result apart.
QVariant ExcelEngineNew::usedRangeValue()
{
    if (!holds(pCurSheet))
        return QVariant();
    AutomationObject *used = pCurSheet->querySubObject("UsedRange");
    QVariant value;
    if (holds(used))
        value = used->dynamicCall("Value");
    delete used;
    return value;
}

void ExcelEngineNew::saveExcel()
{
    // A created workbook has no file yet and needs SaveAs with a native path; an opened one is
    // saved in place. With neither flag set nothing is written.
    if (m_bNewFile) {
        if (!m_strFileName.isEmpty() && pWorkbook)
            pWorkbook->dynamicCall("SaveAs(const QString&)", QDir::toNativeSeparators(m_strFileName));
    } else if (m_bIsOpen && pWorkbook) {
        pWorkbook->dynamicCall("Save()");
    }
}

// The order counts: saving needs the workbook, the workbook closes before the server quits, and
// the wrappers go after the last call through them. Alerts are switched off so that closing a
// changed workbook asks no question.
void ExcelEngineNew::closeExcel(bool save)
{
    if (save)
        saveExcel();
    if (pExcelApp && !pExcelApp->isNull())
        pExcelApp->setProperty("DisplayAlerts", false);
    if (pWorkbook)
        pWorkbook->dynamicCall("Close()");
    if (pExcelApp) {
        if (!pExcelApp->isNull())
            pExcelApp->dynamicCall("Quit()");
        delete pExcelApp; // every wrapper queried from it goes with it
    }
    // Cleared pointers make later calls return early instead of reaching freed wrappers.
    pExcelApp = pWorkbooks = pWorkbook = pSheets = pCurSheet = nullptr;
    m_bIsOpen = m_bNewFile = false;
}

// Counts from 1 in base 26 without a zero digit: a remainder of 0 is written as Z and taken off
// the next place. 28 gives B, then (28 - 2) / 26 = 1 gives A, so "AB"; 52 gives Z, then (52 - 26)
// / 26 = 1, so "AZ". Zero or less gives an empty name.
QString ExcelEngineNew::columnName(int column)
{
    QString name;
    while (column > 0) {
        const int r = column % 26;
        const int d = r == 0 ? 26 : r;
        name.prepend(QChar('A' + d - 1));
        column = (column - d) / 26;
    }
    return name;
}

void ExcelEngineNew::rowsToVariant(const QList<QList<QVariant>> &rows, QVariant &value)
{
    QVariantList outer;
    outer.reserve(rows.size());
    // Wrapping the row in a QVariant keeps it as one element; appending the bare list would run
    // its values into the outer list.
    for (const QList<QVariant> &row : rows)
        outer.append(QVariant(row));
    value = QVariant(outer);
}

// Appends to rows and keeps what they already hold. A value that is no list, such as the invalid
// one of usedRangeValue without a sheet, adds nothing.
void ExcelEngineNew::variantToRows(const QVariant &value, QList<QList<QVariant>> &rows)
{
    const QVariantList outer = value.toList();
    for (const QVariant &row : outer)
        rows.append(row.toList());
}

// Fills row i, column j with i * j, so the last cell, CV1001, holds 999 * 99 = 98901. Saves and
// closes afterwards.
void ExcelEngineNew::writeSampleData(const QString &fileName)
{
    if (!createExcelFile(fileName))
        return;
    QList<QList<QVariant>> rows;
    for (int i = 0; i < 1000; ++i) {
        QList<QVariant> row;
        for (int j = 0; j < 100; ++j)
            row.append(i * j);
        rows.append(row);
    }
    selectSheet(1);
    writeCurrentSheet(rows);
    closeExcel(true);
}

// Logs the time for opening and for reading separately; the rows are dropped and the engine is
// closed without saving.
void ExcelEngineNew::readExcelTimed(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    QElapsedTimer timer;
    timer.start();
    openExcel(fileName);
    qDebug("open cost: %lld ms", timer.elapsed());
    timer.restart();
    selectSheet(1);
    QList<QList<QVariant>> rows;
    variantToRows(usedRangeValue(), rows);
    qDebug("read data cost: %lld ms", timer.elapsed());
    timer.restart();
    closeExcel(false);
}
