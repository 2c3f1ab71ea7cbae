/*
 * Maps the members of one document to objects for its parts, and writes the file for Save, SaveAs
 * and Close. The objects it hands out share its WordPackage, so they all work on the same document
 * tree. Requests for such objects are refused through gone() once the document is closed, while
 * FullName and Name only read the path. Every write passes through save(), which logs an error and
 * raises it to the caller.
 */
#include "platform/office/WordDocument.h"

#include "platform/office/WordBookmark.h"
#include "platform/office/WordBookmarks.h"
#include "platform/office/WordDocumentTables.h"
#include "platform/office/WordLocation.h"
#include "platform/office/WordPackage.h"
#include "platform/office/WordRange.h"
#include "platform/office/WordSections.h"
#include "platform/office/WordWindow.h"
#include "platform/office/WordTable.h"
#include "platform/office/WordTables.h"

#include <QDir>
#include <QFileInfo>

WordDocument::WordDocument(std::shared_ptr<WordPackage> document)
    : WordObject(std::move(document))
{
}

AutomationAnswer WordDocument::subObject(const AutomationMember &member, const QVariantList &args,
                                         AutomationDispatchPtr *object)
{
    // Bookmarks is matched only with an argument; without one it falls through to Unknown.
    if (member.is("bookmarks") && !args.isEmpty()) {
        QString name;
        if (!textArgument(args, 0, &name))
            return AutomationAnswer::Failed;
        if (m_document->isClosed())
            return gone(member);
        // An unknown bookmark name leaves the object unset but answers Done, so the caller can
        // tell it from a bad argument, which is Failed.
        if (const pugi::xml_node start = WordBookmarks::find(*m_document, name))
            *object = std::make_shared<WordBookmark>(m_document, start);
        return AutomationAnswer::Done;
    }
    // Tables has two meanings. Without arguments it is the collection, built here; with a number
    // it is that single table, handled further down.
    const bool building = (member.is("tables") && args.isEmpty()) || member.is("sections") || member.is("range")
                          || member.is("activewindow");
    if (building) {
        if (m_document->isClosed())
            return gone(member);
        if (member.is("tables"))
            *object = std::make_shared<WordDocumentTables>(m_document);
        else if (member.is("sections"))
            *object = std::make_shared<WordSections>(m_document);
        else if (member.is("range"))
            *object = std::make_shared<WordRange>(m_document, WordLocation::story(m_document->body()));
        else
            *object = std::make_shared<WordWindow>(m_document, false);
        return AutomationAnswer::Done;
    }
    if (member.is("tables") && !args.isEmpty()) {
        int number = 0;
        if (!intArgument(args, 0, &number))
            return AutomationAnswer::Failed;
        if (m_document->isClosed())
            return gone(member);
        // The tables are collected anew for each request, so a number is a position in the body as
        // it is now: after a table is added before it, Tables(2) is found as Tables(3).
        const std::vector<pugi::xml_node> tables = WordTables::tables(m_document->body());
        if (number >= 1 && number <= int(tables.size()))
            *object = std::make_shared<WordTable>(m_document, tables[size_t(number - 1)]);
        return AutomationAnswer::Done;
    }
    return AutomationAnswer::Unknown;
}

bool WordDocument::save(const QString &path)
{
    QString error;
    platform::WriteFailure failure = platform::WriteFailure::None;
    // The write happens inside the second condition, which fills in error and failure when it does
    // not succeed. An empty path never gets that far; it is reported with its own text and with
    // failure still None.
    if (path.isEmpty())
        error = QStringLiteral("the document has no file name yet");
    else if (m_document->saveAs(QDir::fromNativeSeparators(path), &error, &failure))
        return true;
    qCDebug(lcAutomation).noquote() << "save failed:" << error;
    // The caller learns why, as Word's own SaveAs raises its error.
    raise(int(failure), error);
    return false;
}

AutomationAnswer WordDocument::call(const AutomationMember &member, const QVariantList &args, QVariant *result)
{
    // Done means the request was understood, even when the write failed. The outcome is the
    // boolean result, and the reason arrives through raise(). Failed is left for a path argument
    // that is not text.
    if (member.is("saveas")) {
        QString path;
        if (!textArgument(args, 0, &path))
            return AutomationAnswer::Failed;
        *result = save(path);
        return AutomationAnswer::Done;
    }
    if (member.is("save")) {
        *result = save(m_document->path());
        return AutomationAnswer::Done;
    }
    // A missing argument reads as an invalid variant and so as false, which makes a bare Close()
    // skip the write. The write has to come before close(), since it is only tried on a document
    // that is still open.
    if (member.is("close")) {
        // Close(SaveChanges): saving applies only to a document that has a file.
        if (!m_document->isClosed() && args.value(0).toBool() && !m_document->path().isEmpty())
            save(m_document->path());
        m_document->close();
        return AutomationAnswer::Done;
    }
    return AutomationAnswer::Unknown;
}

AutomationAnswer WordDocument::get(const AutomationMember &member, QVariant *value)
{
    // Paths are converted from native separators on saving and back again here. Both names are
    // empty while the document has no path.
    if (member.is("fullname")) {
        *value = QDir::toNativeSeparators(m_document->path());
        return AutomationAnswer::Done;
    }
    if (member.is("name")) {
        *value = QFileInfo(m_document->path()).fileName();
        return AutomationAnswer::Done;
    }
    return AutomationAnswer::Unknown;
}
