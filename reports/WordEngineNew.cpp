/*
 * Fills and builds a document through a chain of automation objects: application, documents
 * collection, active document, then bookmarks, tables or the selection. The three start operations
 * share startServer, which ends an earlier session first, and they set the flags that later tell
 * saveDocument whether to save under the chosen name or in place. The bookmark and first-table
 * operations report success, while the building operations work from the selection, a numbered
 * table or a section and quietly stop when an object is missing. closeWord ends the session and
 * leaves the engine ready for another start.
 */
#include "reports/WordEngineNew.h"

#include "platform/office/AutomationObject.h"

#include <QDebug>
#include <QDir>

#include <memory>

namespace {

// Deletes a temporary wrapper on every exit path of the operation that queried it.
std::shared_ptr<void> deleteOnExit(AutomationObject *object)
{
    // The shared_ptr holds a null pointer, yet with a deleter given it still runs that deleter
    // when its last copy goes, and this deletes the captured wrapper. The caller must keep the
    // result in a named variable; an unnamed one would delete the wrapper at the end of the
    // statement.
    return std::shared_ptr<void>(nullptr, [object](void *) { delete object; });
}

}

WordEngineNew::WordEngineNew(QObject *parent)
    : QObject(parent)
{
}

WordEngineNew::~WordEngineNew()
{
    closeWord(false);
}

void WordEngineNew::setFileName(const QString &fileName)
{
    m_strFileName = fileName;
}

bool WordEngineNew::startServer(bool visible, bool logFailures)
{
    // A second start on a busy engine would orphan the first server: end it first.
    if (m_pWord) {
        // closeWord clears the file name, which may already have been set for the new document, so
        // it is carried across the restart.
        const QString fileName = m_strFileName;
        closeWord(false);
        m_strFileName = fileName;
    }
    // From here on m_pWord is set even if the start fails. The wrapper is kept then, and the next
    // start, closeWord or the destructor removes it.
    m_pWord = new AutomationObject();
    if (m_pWord->setControl(QStringLiteral("word.Application"))) {
        qDebug() << "createNewWord: 打开word程序成功!";
    } else {
        qDebug() << "createNewWord: 打开word程序失败，尝试打开WPS程序!";
        if (!m_pWord->setControl(QStringLiteral("kwps.Application"))) {
            if (logFailures)
                qDebug() << "createNewWord: 打开wps程序失败";
            return false;
        }
    }
    m_pWord->setProperty("Visible", visible);
    m_pWorkDocuments = m_pWord->querySubObject("Documents");
    if (!m_pWorkDocuments) {
        if (logFailures)
            qDebug() << "m_pWorkDocuments = m_pWord->querySubObject failed";
        return false;
    }
    return true;
}

bool WordEngineNew::createNewWord(const QString &templatePath, bool visible)
{
    if (!startServer(visible, true))
        return false;
    m_pWorkDocuments->dynamicCall("Add(QString)", templatePath);
    m_pWorkDocument = m_pWord->querySubObject("ActiveDocument");
    if (!m_pWorkDocument) {
        qDebug() << "m_pWorkDocument = m_pWord->querySubObject(ActiveDocument) failed";
        m_bIsOpen = false;
        return false;
    }
    m_bNewFile = true;
    m_bIsOpen = true;
    return true;
}

bool WordEngineNew::createNewWord(bool visible)
{
    // The name is demanded before the server starts, so a missing one costs no server process and
    // leaves a running session untouched. The template form does not check it; there it can be set
    // any time before saveWord.
    if (m_strFileName.isEmpty())
        return false;
    if (!startServer(visible, false))
        return false;
    m_pWorkDocuments->dynamicCall("Add (void)");
    m_pWorkDocument = m_pWord->querySubObject("ActiveDocument");
    if (m_pWorkDocument) {
        qDebug() << "createNewWord: 创建word文档成功!";
        m_bNewFile = true;
        return true;
    }
    qDebug() << "createNewWord: 创建word文档失败!";
    m_bNewFile = false;
    return false;
}

bool WordEngineNew::openWord(const QString &path, bool visible)
{
    if (!startServer(visible, false))
        return false;
    // The opened document is reached as the active one; the object the call yields stays a
    // child of the collection until the engine closes.
    m_pWorkDocuments->querySubObject("Open(QString&)", path);
    m_pWorkDocument = m_pWord->querySubObject("ActiveDocument");
    // The file name is not touched, as an opened document is saved in place. m_bNewFile is already
    // false here: it is true only while a server exists, and startServer resets such a session.
    m_bIsOpen = m_pWorkDocument != nullptr;
    return m_bIsOpen;
}

bool WordEngineNew::setBookMarkText(const QString &bookMark, const QString &text)
{
    if (!m_pWorkDocument) {
        qDebug() << "setBookMarkText m_pWorkDocument is null";
        return false;
    }
    AutomationObject *bookMarkObject = m_pWorkDocument->querySubObject("Bookmarks(QString)", bookMark);
    if (!bookMarkObject) {
        qDebug() << "setBookMarkText m_pWorkDocument->querySubObject failed";
        return false;
    }
    const std::shared_ptr<void> bookMarkGuard = deleteOnExit(bookMarkObject);
    if (bookMarkObject->isNull()) {
        qDebug() << "bookMarkObject->isNull";
        return false;
    }
    bookMarkObject->dynamicCall("Select(void)");
    AutomationObject *range = bookMarkObject->querySubObject("Range");
    if (!range) {
        qDebug() << "auto range = bookMarkObject->querySubObject failed";
        return false;
    }
    // Declared after the bookmark's guard, so the range goes first.
    const std::shared_ptr<void> rangeGuard = deleteOnExit(range);
    if (range->isNull()) {
        qDebug() << "range is null";
        return false;
    }
    return range->setProperty("Text", text);
}

// Walks from the bookmark to its range, the range's inline shapes and the added picture. Each
// failing exit deletes by hand what has been queried so far, so a step added in between needs its
// own delete in every exit below it.
bool WordEngineNew::insertBookMarkPicture(const QString &bookMark, const QString &picturePath)
{
    if (!m_pWorkDocument)
        return false;
    AutomationObject *bookMarkObject = m_pWorkDocument->querySubObject("Bookmarks(QString)", bookMark);
    if (!bookMarkObject) {
        qDebug() << "QAxObject *bookMarkObject = m_pWorkDocument->querySubObject failed";
        return false;
    }
    if (bookMarkObject->isNull()) {
        qDebug() << "bookMarkObject->isNull";
        delete bookMarkObject;
        return false;
    }
    bookMarkObject->dynamicCall("Select(void)");
    AutomationObject *range = bookMarkObject->querySubObject("Range");
    if (!range || range->isNull()) {
        qDebug() << (range ? "range->isNull" : "auto range = bookMarkObject->querySubObject failed");
        delete range;
        delete bookMarkObject;
        return false;
    }
    AutomationObject *shapes = range->querySubObject("InlineShapes");
    if (!shapes || shapes->isNull()) {
        qDebug() << (shapes ? "shapes->isNull" : "auto shapes = range->querySubObject failed");
        delete shapes;
        delete range;
        delete bookMarkObject;
        return false;
    }
    AutomationObject *picture = shapes->querySubObject("AddPicture(const QString&)", picturePath);
    if (!picture || picture->isNull()) {
        qDebug() << "Failed to add picture.";
        delete picture;
        delete shapes;
        delete range;
        delete bookMarkObject;
        return false;
    }
    // Both sizes are read before either is changed. If the server keeps the proportions and
    // shrinks the height along with the width, the height written is still 98 % of the first one:
    // 400 x 300 becomes 392 x 294, not about 392 x 288.
    const double width = picture->property("Width").toDouble();
    const double height = picture->property("Height").toDouble();
    picture->setProperty("Width", width * 0.98);
    picture->setProperty("Height", height * 0.98);
    // Children go before the object they were queried from; deleting the bookmark first would take
    // the others with it and leave these pointers dangling.
    delete picture;
    delete shapes;
    delete range;
    delete bookMarkObject;
    return true;
}

// Deletes the whole row that holds cell (row, 1). The rows below move up by one, so to remove rows
// 3 and 5 delete 5 first; after deleting 3 the old row 5 would be number 4.
bool WordEngineNew::deleteTableRow(int row)
{
    if (!m_pWorkDocument)
        return false;
    AutomationObject *table = m_pWorkDocument->querySubObject("Tables(int)", 1);
    if (!table)
        return false;
    // The cell, range and rows wrappers are children of the table and go with it.
    const std::shared_ptr<void> tableGuard = deleteOnExit(table);
    AutomationObject *cell = table->querySubObject("Cell(int,int)", row, 1);
    if (!cell)
        return false;
    AutomationObject *range = cell->querySubObject("Range");
    if (!range)
        return false;
    AutomationObject *rows = range->querySubObject("Rows");
    if (!rows)
        return false;
    rows->dynamicCall("Delete()");
    return true;
}

// With row 2 and column 3, cell 3 takes in cell 4 and is emptied, then cell 2 takes in the result:
// columns 2 to 4 become one cell and the former cell 5 is now cell 3. The column needs a neighbour
// on both sides. A failing step leaves the merges already made, so false does not mean an
// unchanged table.
bool WordEngineNew::clearAndMergeCell(int row, int column)
{
    if (!m_pWorkDocument)
        return false;
    AutomationObject *table = m_pWorkDocument->querySubObject("Tables(int)", 1);
    if (!table)
        return false;
    const std::shared_ptr<void> tableGuard = deleteOnExit(table);
    AutomationObject *cell = table->querySubObject("Cell(int, int)", row, column);
    AutomationObject *right = table->querySubObject("Cell(int, int)", row, column + 1);
    if (!cell || !right)
        return false;
    cell->dynamicCall("Merge(QAxObject*)", right->asVariant());
    AutomationObject *range = cell->querySubObject("Range");
    if (!range)
        return false;
    range->dynamicCall("Select()");
    // Emptied while it is still a separate cell, so the text of the left cell survives the second
    // merge.
    range->setProperty("Text", QString());
    // Fetched after the first merge; the number column - 1 is still right, because that merge
    // renumbers only cells further right.
    AutomationObject *left = table->querySubObject("Cell(int, int)", row, column - 1);
    if (!left)
        return false;
    left->dynamicCall("Merge(QAxObject*)", cell->asVariant());
    AutomationObject *leftRange = left->querySubObject("Range");
    if (!leftRange)
        return false;
    AutomationObject *format = leftRange->querySubObject("ParagraphFormat");
    if (!format)
        return false;
    format->dynamicCall("Alignment", QStringLiteral("wdAlignParagraphLeft"));
    return true;
}

bool WordEngineNew::clearTableCell(int row, int column)
{
    if (!m_pWorkDocument)
        return false;
    AutomationObject *table = m_pWorkDocument->querySubObject("Tables(int)", 1);
    if (!table)
        return false;
    const std::shared_ptr<void> tableGuard = deleteOnExit(table);
    AutomationObject *cell = table->querySubObject("Cell(int, int)", row, column);
    if (!cell)
        return false;
    cell->dynamicCall("Clear()");
    return true;
}

bool WordEngineNew::saveWord()
{
    m_nSaveFailure = 0;
    m_strSaveFailure.clear();
    // The server raises why a save failed (the disk full, the folder read-only ...).
    QMetaObject::Connection raised;
    if (m_pWorkDocument)
        raised = connect(m_pWorkDocument, &AutomationObject::exception, this,
                         [this](int code, const QString &, const QString &description, const QString &) {
                             m_nSaveFailure = code;
                             m_strSaveFailure = description;
                         });
    const bool saved = saveDocument();
    // The connection lives for this one save. Left in place, every further save would add another
    // handler, and exceptions raised by later document calls would overwrite the stored cause.
    // Without a document the connection is empty and disconnecting it does nothing.
    disconnect(raised);
    return saved;
}

bool WordEngineNew::saveDocument()
{
    // Tested before m_bIsOpen because a template document has both flags set but no file yet to
    // save in place. The flag stays set after a save, so a second saveWord writes again under the
    // current file name.
    if (m_bNewFile) {
        if (m_strFileName.isEmpty())
            return false;
        qDebug() << "保存新文件!";
        if (!m_pWorkDocument) {
            qDebug() << "m_bNewFile saveWord, m_pWorkDocument is null";
            return false;
        }
        // The server answers whether it wrote the file; an answer without a value is a failure.
        return m_pWorkDocument->dynamicCall("SaveAs (const QString&)", QDir::toNativeSeparators(m_strFileName))
            .toBool();
    }
    if (m_bIsOpen) {
        qDebug() << "保存已经更改后的文件!";
        if (!m_pWorkDocument) {
            qDebug() << "m_bIsOpen saveWord, m_pWorkDocument is null";
            return false;
        }
        return m_pWorkDocument->dynamicCall("Save()").toBool();
    }
    return false;
}

// May be called twice or without a start, as the server calls are guarded by null checks. The
// result of the optional save is not handed back, but saveFailure and saveFailureDetail keep its
// cause, since they are not reset here.
void WordEngineNew::closeWord(bool save)
{
    if (save)
        saveWord();
    // Alerts are switched off before Close and Quit, so that an invisible server does not wait at
    // a question nobody can see.
    if (m_pWord)
        m_pWord->setProperty("DisplayAlerts", false);
    if (m_pWorkDocument)
        m_pWorkDocument->dynamicCall("Close(BOOL)", false);
    if (m_pWord)
        m_pWord->dynamicCall("Quit()");
    // The documents collection and the active document are children of the application
    // wrapper; the collection goes first, then the application with everything still queried.
    delete m_pWorkDocuments;
    delete m_pWord;
    // The other methods take a null pointer as the sign that no session exists, so the deleted
    // wrappers must not stay reachable.
    m_pWorkDocuments = nullptr;
    m_pWorkDocument = nullptr;
    m_pWord = nullptr;
    m_bIsOpen = false;
    m_bNewFile = false;
    m_strFileName.clear();
}

// ---- building operations

namespace {

// setViewType takes entry type - 1, so type 3 is wdPrintView. A name added at the end also needs
// the limit of 8 there raised; one inserted in the middle would renumber the types for callers.
const char *const VIEW_TYPES[] = {"wdNormalView", "wdOutlineView", "wdPrintView", "wdPrintPreview",
                                  "wdMasterView", "wdWebView", "wdReadingView", "wdConflictView"};
// This engine's own numbering: 0 centred, 1 justified, 2 right, 3 left.
const char *const ALIGNMENTS[] = {"wdAlignParagraphCenter", "wdAlignParagraphJustify", "wdAlignParagraphRight",
                                  "wdAlignParagraphLeft"};

}

// Asks the server anew on each call, so the wrapper stands for the current selection. It belongs
// to m_pWord, so callers must not keep it beyond closeWord.
AutomationObject *WordEngineNew::selection()
{
    return m_pWord ? m_pWord->querySubObject("Selection") : nullptr;
}

AutomationObject *WordEngineNew::selectionFont()
{
    AutomationObject *sel = selection();
    return sel ? sel->querySubObject("Font") : nullptr;
}

void WordEngineNew::setPageOrientation(int orientation)
{
    AutomationObject *sel = selection();
    AutomationObject *pageSetup = sel ? sel->querySubObject("PageSetup") : nullptr;
    if (!pageSetup)
        return;
    QString value;
    if (orientation == 0)
        value = QStringLiteral("wdOrientPortrait");
    else if (orientation == 1)
        value = QStringLiteral("wdOrientLandscape");
    pageSetup->setProperty("Orientation", value);
}

void WordEngineNew::setViewType(int type)
{
    AutomationObject *window = m_pWord ? m_pWord->querySubObject("ActiveWindow") : nullptr;
    AutomationObject *view = window ? window->querySubObject("View") : nullptr;
    if (!view)
        return;
    const QString value = type >= 1 && type <= 8 ? QString::fromLatin1(VIEW_TYPES[type - 1]) : QString();
    view->setProperty("Type", value);
}

void WordEngineNew::typeParagraph()
{
    if (AutomationObject *sel = selection())
        sel->dynamicCall("TypeParagraph(void)");
}

void WordEngineNew::insertPageBreak()
{
    if (AutomationObject *sel = selection())
        sel->dynamicCall("InsertBreak(WdBreakType)", QStringLiteral("wdPageBreak"));
}

// Typed text takes the formatting in force at the selection, so font and alignment are set before
// this call.
void WordEngineNew::typeText(const QString &text)
{
    if (AutomationObject *sel = selection())
        sel->dynamicCall("TypeText(const QString&)", text);
}

QString WordEngineNew::getSelectionText()
{
    AutomationObject *sel = selection();
    return sel ? sel->dynamicCall("GetText(void)").toString() : QString();
}

void WordEngineNew::setParagraphAlignment(int alignment)
{
    AutomationObject *sel = selection();
    if (!sel || alignment < 0 || alignment > 2)
        return;
    if (AutomationObject *format = sel->querySubObject("ParagraphFormat"))
        format->setProperty("Alignment", QString::fromLatin1(ALIGNMENTS[alignment]));
}

void WordEngineNew::setFontSize(int size)
{
    if (AutomationObject *font = selectionFont())
        font->setProperty("Size", size);
}

void WordEngineNew::setFontBold(bool bold)
{
    if (AutomationObject *font = selectionFont())
        font->setProperty("Bold", bold);
}

void WordEngineNew::setFontName(const QString &name)
{
    if (AutomationObject *font = selectionFont())
        font->setProperty("Name", name);
}

void WordEngineNew::setSelectionRange(int start, int end)
{
    if (AutomationObject *sel = selection())
        sel->dynamicCall("SetRange(int, int)", start, end);
}

void WordEngineNew::moveToEnd()
{
    AutomationObject *sel = selection();
    if (!sel)
        return;
    // wdStory, wdMove: the end of the document, the selection collapsed there.
    QList<QVariant> args{6, 0};
    sel->dynamicCall("EndOf(QVariant&, QVariant&)", args).toInt();
}

AutomationObject *WordEngineNew::getSelection()
{
    return selection();
}

AutomationObject *WordEngineNew::getActiveWindow()
{
    return m_pWorkDocument ? m_pWorkDocument->querySubObject("ActiveWindow") : nullptr;
}

AutomationObject *WordEngineNew::getTable(int table)
{
    AutomationObject *tables = m_pWorkDocument ? m_pWorkDocument->querySubObject("Tables") : nullptr;
    return tables ? tables->querySubObject("Item(int)", table) : nullptr;
}

// For a range that starts at row 2 and counts 3 rows, lastRow is 2 + 3 - 1 = 4. The results are
// written step by step: if Rows or Columns is missing, the first values are new and the later ones
// are still the caller's, so initialise all four before the call.
void WordEngineNew::getRangeBounds(int &firstRow, int &firstColumn, int &lastRow, int &lastColumn)
{
    AutomationObject *range = m_pWorkDocument ? m_pWorkDocument->querySubObject("Range") : nullptr;
    if (!range)
        return;
    firstRow = range->property("Row").toInt();
    firstColumn = range->property("Column").toInt();
    AutomationObject *rows = range->querySubObject("Rows");
    if (!rows)
        return;
    lastRow = firstRow + rows->property("Count").toInt() - 1;
    AutomationObject *columns = range->querySubObject("Columns");
    if (!columns)
        return;
    lastColumn = firstColumn + columns->property("Count").toInt() - 1;
}

void WordEngineNew::setTableRowAlignment(int table, int row, int alignment)
{
    AutomationObject *t = getTable(table);
    AutomationObject *rows = t ? t->querySubObject("Rows") : nullptr;
    AutomationObject *columns = t ? t->querySubObject("Columns") : nullptr;
    if (!rows || !columns)
        return;
    AutomationObject *rowObject = rows->querySubObject("Item(int)", row);
    AutomationObject *range = rowObject ? rowObject->querySubObject("Range") : nullptr;
    if (!range)
        return;
    rowObject->querySubObject("Alignment(int)", alignment);
    // Only 0 to 3 are indexes of ALIGNMENTS; the return keeps other numbers from reading outside
    // the array.
    if (alignment < 0 || alignment > 3)
        return;
    if (AutomationObject *format = range->querySubObject("ParagraphFormat"))
        format->setProperty("Alignment", QString::fromLatin1(ALIGNMENTS[alignment]));
}

void WordEngineNew::setColumnWidth(int table, int column, int width)
{
    AutomationObject *t = getTable(table);
    if (AutomationObject *columnObject = t ? t->querySubObject("Columns(int)", column) : nullptr)
        columnObject->setProperty("width", width);
}

// Fetches one cell for the per-cell operations. member is the call text with its placeholders, so
// it must name a table member that takes row and column in that order.
AutomationObject *WordEngineNew::cellOf(int table, int row, int column, const char *member)
{
    AutomationObject *t = getTable(table);
    return t ? t->querySubObject(member, row, column) : nullptr;
}

void WordEngineNew::setCellText(int table, int row, int column, const QString &text)
{
    AutomationObject *cell = cellOf(table, row, column, "Cell(int, int)");
    if (AutomationObject *range = cell ? cell->querySubObject("Range") : nullptr)
        range->dynamicCall("SetText(QString)", text);
}

void WordEngineNew::setCellWidth(int table, int row, int column, int width)
{
    if (AutomationObject *cell = cellOf(table, row, column, "Cell(int, int)"))
        cell->dynamicCall("SetWidth(Single, WdRulerStyle)", width, QStringLiteral("wdAdjustNone"));
}

float WordEngineNew::getCellWidth(int table, int row, int column)
{
    AutomationObject *cell = cellOf(table, row, column, "Cell(int, int)");
    return cell ? cell->property("Width").toFloat() : -1.0f;
}

void WordEngineNew::mergeCells(int table, int row1, int column1, int row2, int column2)
{
    AutomationObject *t = getTable(table);
    if (!t)
        return;
    // Both cells are fetched before merging, because the merge renumbers cells and a later lookup
    // could hit a different one. They are opposite corners: (1, 1) and (2, 3) join six cells.
    AutomationObject *first = t->querySubObject("Cell(int, int)", row1, column1);
    AutomationObject *second = t->querySubObject("Cell(int, int)", row2, column2);
    if (first && second)
        first->dynamicCall("Merge(QAxObject *)", second->asVariant());
}

// The cell number counts through the table row by row: in a table of three columns without merged
// cells, cell 4 is the first of row 2, so the height of row 2 is set.
void WordEngineNew::setRowHeight(int table, int cell, float height)
{
    AutomationObject *tables = m_pWorkDocument ? m_pWorkDocument->querySubObject("Tables") : nullptr;
    if (!tables) {
        qDebug() << "setRowHeight: 获取表格列表失败!";
        return;
    }
    AutomationObject *t = tables->querySubObject("Item(int)", table);
    if (!t) {
        qDebug() << "setRowHeight: 获取表格失败!";
        return;
    }
    // Cells(int) below counts within the selection, so the table has to be selected first. It
    // stays selected afterwards, and building calls that follow act on it unless the selection is
    // moved, for example with moveToEnd.
    t->dynamicCall("Select(void)");
    AutomationObject *sel = selection();
    if (!sel) {
        qDebug() << "setRowHeight: 获取selection失败!";
        return;
    }
    AutomationObject *cellObject = sel->querySubObject("Cells(int)", cell);
    if (!cellObject) {
        qDebug() << "获取单元格失败!";
        return;
    }
    AutomationObject *row = cellObject->querySubObject("Row");
    if (!row) {
        qDebug() << "获取行失败!";
        return;
    }
    row->setProperty("HeightRule", QStringLiteral("wdRowHeightExactly"));
    row->setProperty("Height", height);
}

void WordEngineNew::setCellFontSize(int table, int row, int column, int size)
{
    AutomationObject *cell = cellOf(table, row, column, "Cell(int,int)");
    AutomationObject *range = cell ? cell->querySubObject("Range") : nullptr;
    if (AutomationObject *font = range ? range->querySubObject("Font") : nullptr)
        font->setProperty("Size", size);
}

void WordEngineNew::setCellBold(int table, int row, int column, bool bold)
{
    AutomationObject *cell = cellOf(table, row, column, "Cell(int,int )");
    if (AutomationObject *range = cell ? cell->querySubObject("Range") : nullptr)
        range->dynamicCall("SetBold(int)", bold);
}

void WordEngineNew::insertCellPicture(int table, int row, int column, const QString &picturePath)
{
    AutomationObject *cell = cellOf(table, row, column, "Cell(int, int)");
    AutomationObject *range = cell ? cell->querySubObject("Range") : nullptr;
    if (AutomationObject *shapes = range ? range->querySubObject("InlineShapes") : nullptr)
        shapes->dynamicCall("AddPicture(const QString&)", picturePath);
}

void WordEngineNew::insertTableRows(int table, int row, int count)
{
    AutomationObject *t = getTable(table);
    AutomationObject *rows = t ? t->querySubObject("Rows") : nullptr;
    if (!rows)
        return;
    const int n = rows->dynamicCall("Count").toInt();
    // The row must exist already: in a table of 4 rows, row 5 is refused and nothing is added.
    if (row <= 0 || n < row || count <= 0)
        return;
    // Each pass adds a row before row k. With row 2 and count 3 the new rows become 2, 3 and 4 and
    // the old row 2 ends as row 5; it moves down by one per pass just as k does, so the same old
    // row is fetched each time.
    for (int k = row; k < row + count; ++k) {
        // The row number is part of the member's name; no argument goes with it.
        const QByteArray item = QStringLiteral("Item(%1)").arg(k).toLatin1();
        AutomationObject *rowObject = rows->querySubObject(item.constData());
        rows->querySubObject("Last");
        rows->querySubObject("Row(int)", k);
        rows->querySubObject("Item(int)", k);
        if (rowObject)
            rows->querySubObject("Add(Variant)", rowObject->asVariant());
    }
}

void WordEngineNew::insertTable(int table, int rows, int columns)
{
    AutomationObject *tables = m_pWorkDocument ? m_pWorkDocument->querySubObject("Tables") : nullptr;
    AutomationObject *sel = tables ? selection() : nullptr;
    AutomationObject *range = sel ? sel->querySubObject("Range") : nullptr;
    if (!range)
        return;
    QList<QVariant> args{range->asVariant(), rows, columns};
    tables->querySubObject("Add(QAxObject*, int, int, QVariant&, QVariant&)", args);
    // The table to format is looked up as number table among the selection's own tables. If it is
    // not found there, the grid has been requested but style, borders and padding are not applied.
    AutomationObject *t = sel->querySubObject("Tables(int)", table);
    if (!t)
        return;
    // The style name passes through tr, so an installed translation decides which name the server
    // is asked for; it must match a style the server knows.
    t->setProperty("Style", tr("网格型"));
    AutomationObject *borders = t->querySubObject("Borders");
    if (!borders)
        return;
    borders->setProperty("InsideLineStyle", 1);
    borders->setProperty("OutsideLineStyle", 1);
    t->setProperty("LeftPadding", 0);
    t->setProperty("RightPadding", 0);
    t->setProperty("TopPadding", 0);
    t->setProperty("BottomPadding", 0);
}

AutomationObject *WordEngineNew::getSection(int section)
{
    AutomationObject *sections = m_pWorkDocument ? m_pWorkDocument->querySubObject("Sections") : nullptr;
    if (!sections)
        return nullptr;
    const int count = sections->property("Count").toInt();
    // Section 3 of a document with 2 sections gives null without asking for the item.
    return count >= section ? sections->querySubObject("Item(int)", section) : nullptr;
}

AutomationObject *WordEngineNew::sectionPageSetup(int section)
{
    AutomationObject *s = getSection(section);
    return s ? s->querySubObject("pageSetup") : nullptr;
}

void WordEngineNew::setPageMargins(int section, double left, double top, double right, double bottom)
{
    AutomationObject *pageSetup = sectionPageSetup(section);
    if (!pageSetup)
        return;
    // The margins come in millimetres, but the page setup holds points: 25.4 mm is 72 points. The
    // values pass through float, so reading them back may differ in the last digits.
    pageSetup->setProperty("LeftMargin", millimetersToPoints(float(left)));
    pageSetup->setProperty("TopMargin", millimetersToPoints(float(top)));
    pageSetup->setProperty("RightMargin", millimetersToPoints(float(right)));
    pageSetup->setProperty("BottomMargin", millimetersToPoints(float(bottom)));
}

void WordEngineNew::getPageSize(int section, double &width, double &height)
{
    // Zeroed first, so a missing section yields 0 x 0 rather than the caller's old values. An A4
    // width of about 595.3 points comes out as about 210 mm.
    width = 0;
    height = 0;
    AutomationObject *pageSetup = sectionPageSetup(section);
    if (!pageSetup)
        return;
    width = pointsToMillimeters(pageSetup->property("PageWidth").toFloat());
    height = pointsToMillimeters(pageSetup->property("PageHeight").toFloat());
}

void WordEngineNew::getPageMargins(int section, double &left, double &top, double &right, double &bottom)
{
    left = top = right = bottom = 0;
    AutomationObject *pageSetup = sectionPageSetup(section);
    if (!pageSetup)
        return;
    left = pointsToMillimeters(pageSetup->property("LeftMargin").toFloat());
    top = pointsToMillimeters(pageSetup->property("TopMargin").toFloat());
    right = pointsToMillimeters(pageSetup->property("RightMargin").toFloat());
    bottom = pointsToMillimeters(pageSetup->property("BottomMargin").toFloat());
}

// The server does the arithmetic, so a conversion needs a started one; without it the 0 returned
// cannot be told from a converted 0. member carries the signature of the server's function.
float WordEngineNew::convert(const char *member, float value)
{
    return m_pWord ? m_pWord->dynamicCall(member, value).toFloat() : 0.0f;
}

float WordEngineNew::pixelsToPoints(float pixels)
{
    // The result depends on the screen resolution the server sees, so unlike the millimetre and
    // inch conversions it can differ between machines.
    return convert("PixelsToPoints(Single)", pixels);
}

float WordEngineNew::pointsToPixels(float points)
{
    return convert("PointsToPixels(Single)", points);
}

float WordEngineNew::millimetersToPoints(float millimetres)
{
    return convert("MillimetersToPoints(Single)", millimetres);
}

float WordEngineNew::pointsToMillimeters(float points)
{
    return convert("PointsToMillimeters(Single)", points);
}

float WordEngineNew::inchesToPoints(float inches)
{
    return convert("InchesToPoints(Single)", inches);
}

float WordEngineNew::pointsToInches(float points)
{
    return convert("PointsToInches(Single)", points);
}
