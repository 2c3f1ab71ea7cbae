/*
 * Starts an automation server, adds one document from a template and edits that document by
 * bookmark name or by cell of its first table. The constructor stops at the first step that fails
 * and leaves the document pointer null; the editing and saving methods test it first and answer
 * false. close() ends the session without saving, so saveAs has to come before it.
 */
#include "WordSession.h"

#include <QDir>

#include <memory>

WordSession::WordSession(const QString &templatePath)
{
    if (!m_app.setControl(QStringLiteral("word.Application")))
        return;
    m_app.setProperty("Visible", false);
    m_documents = m_app.querySubObject("Documents");
    if (!m_documents)
        return;
    m_documents->dynamicCall("Add(QString)", templatePath);
    // The new document is taken as the active one, so this must follow Add directly.
    m_document = m_app.querySubObject("ActiveDocument");
}

WordSession::~WordSession()
{
    close();
}

bool WordSession::setBookmarkText(const QString &name, const QString &text)
{
    if (!m_document)
        return false;
    std::unique_ptr<AutomationObject> bookmark(m_document->querySubObject("Bookmarks(QString)", name));
    if (!bookmark || bookmark->isNull())
        return false;
    bookmark->dynamicCall("Select(void)");
    std::unique_ptr<AutomationObject> range(bookmark->querySubObject("Range"));
    if (!range || range->isNull())
        return false;
    return range->setProperty("Text", text);
}

bool WordSession::deleteTableRow(int row)
{
    if (!m_document)
        return false;
    std::unique_ptr<AutomationObject> table(m_document->querySubObject("Tables(int)", 1));
    if (!table)
        return false;
    // The row is reached through its first cell. Word counts rows from 1, and the rows below move
    // up after a deletion, so several rows are best deleted from the bottom up.
    AutomationObject *cell = table->querySubObject("Cell(int,int)", row, 1);
    AutomationObject *range = cell ? cell->querySubObject("Range") : nullptr;
    AutomationObject *rows = range ? range->querySubObject("Rows") : nullptr;
    if (!rows)
        return false;
    rows->dynamicCall("Delete()");
    return true;
}

bool WordSession::clearAndMergeCell(int row, int column)
{
    if (!m_document)
        return false;
    std::unique_ptr<AutomationObject> table(m_document->querySubObject("Tables(int)", 1));
    if (!table)
        return false;
    AutomationObject *cell = table->querySubObject("Cell(int, int)", row, column);
    // Both cells are looked up before anything is merged, so a missing right neighbour returns
    // false with the table unchanged. With column 3, cells 3 and 4 merge first, then cell 2 takes
    // in the result.
    AutomationObject *right = table->querySubObject("Cell(int, int)", row, column + 1);
    if (!cell || !right)
        return false;
    cell->dynamicCall("Merge(QAxObject*)", right->asVariant());
    AutomationObject *range = cell->querySubObject("Range");
    if (!range)
        return false;
    range->dynamicCall("Select()");
    // The text is blanked before the second merge, since merging would carry it into the left
    // cell.
    range->setProperty("Text", QString());
    AutomationObject *left = table->querySubObject("Cell(int, int)", row, column - 1);
    if (!left)
        return false;
    left->dynamicCall("Merge(QAxObject*)", cell->asVariant());
    AutomationObject *leftRange = left->querySubObject("Range");
    AutomationObject *format = leftRange ? leftRange->querySubObject("ParagraphFormat") : nullptr;
    if (!format)
        return false;
    format->dynamicCall("Alignment", QStringLiteral("wdAlignParagraphLeft"));
    return true;
}

bool WordSession::insertBookmarkPicture(const QString &name, const QString &picture)
{
    if (!m_document)
        return false;
    std::unique_ptr<AutomationObject> bookmark(m_document->querySubObject("Bookmarks(QString)", name));
    if (!bookmark || bookmark->isNull())
        return false;
    bookmark->dynamicCall("Select(void)");
    AutomationObject *range = bookmark->querySubObject("Range");
    AutomationObject *shapes = range ? range->querySubObject("InlineShapes") : nullptr;
    AutomationObject *shape = shapes ? shapes->querySubObject("AddPicture(const QString&)", picture) : nullptr;
    if (!shape || shape->isNull())
        return false;
    // Both sizes are read before either is written: if setting the width also changed the height,
    // the height would otherwise shrink twice. 100 by 50 becomes 98 by 49.
    const double width = shape->property("Width").toDouble();
    const double height = shape->property("Height").toDouble();
    shape->setProperty("Width", width * 0.98);
    shape->setProperty("Height", height * 0.98);
    return true;
}

bool WordSession::saveAs(const QString &path)
{
    return m_document && m_document->dynamicCall("SaveAs (const QString&)", QDir::toNativeSeparators(path)).toBool();
}

void WordSession::close()
{
    // The destructor calls this again after an explicit close, and this test makes the second call
    // do nothing.
    if (m_app.isNull())
        return;
    // Alerts go off first so that no prompt holds up the shutdown; the document is then closed
    // with its changes discarded, before the application quits.
    m_app.setProperty("DisplayAlerts", false);
    if (m_document)
        m_document->dynamicCall("Close(BOOL)", false);
    m_app.dynamicCall("Quit()");
    m_app.clear();
    delete m_documents;  // the wrappers queried from the application go with it
    m_documents = nullptr;
    m_document = nullptr;
}
