#include "reports/WordEngineNew.h"

#include "platform/office/AutomationObject.h"

#include <QDebug>
#include <QDir>

#include <memory>

namespace {

// Deletes a temporary wrapper on every exit path of the operation that queried it.
std::shared_ptr<void> deleteOnExit(AutomationObject *object)
{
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
        const QString fileName = m_strFileName;
        closeWord(false);
        m_strFileName = fileName;
    }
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
    const double width = picture->property("Width").toDouble();
    const double height = picture->property("Height").toDouble();
    picture->setProperty("Width", width * 0.98);
    picture->setProperty("Height", height * 0.98);
    delete picture;
    delete shapes;
    delete range;
    delete bookMarkObject;
    return true;
}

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
    range->setProperty("Text", QString());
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

void WordEngineNew::closeWord(bool save)
{
    if (save)
        saveWord();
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
    m_pWorkDocuments = nullptr;
    m_pWorkDocument = nullptr;
    m_pWord = nullptr;
    m_bIsOpen = false;
    m_bNewFile = false;
    m_strFileName.clear();
}
