/*
 * Creates and opens documents and keeps them in m_documents in order of arrival. Closed documents
 * stay in that list, so the count and the search for the active one skip them by isClosed(). Add
 * and Open share make(), whether an object or a call result is wanted.
 */
#include "platform/office/WordDocuments.h"

#include "platform/office/WordDocument.h"
#include "platform/office/WordPackage.h"

#include <QDir>

AutomationAnswer WordDocuments::subObject(const AutomationMember &member, const QVariantList &args,
                                          AutomationDispatchPtr *object)
{
    if (member.is("add") || member.is("open"))
        return make(member, args, object);
    return AutomationAnswer::Unknown;
}

AutomationAnswer WordDocuments::call(const AutomationMember &member, const QVariantList &args, QVariant *result)
{
    if (!member.is("add") && !member.is("open"))
        return AutomationAnswer::Unknown;
    AutomationDispatchPtr document;
    const AutomationAnswer answer = make(member, args, &document);
    *result = toVariant(document);
    return answer;
}

AutomationAnswer WordDocuments::get(const AutomationMember &member, QVariant *value)
{
    if (!member.is("count"))
        return AutomationAnswer::Unknown;
    int open = 0;
    for (const auto &d : m_documents)
        open += d->isClosed() ? 0 : 1;
    *value = open;
    return AutomationAnswer::Done;
}

AutomationAnswer WordDocuments::make(const AutomationMember &member, const QVariantList &args,
                                     AutomationDispatchPtr *object)
{
    std::shared_ptr<WordPackage> document;
    QString path;
    // An empty string counts as no path. Add without a path gives a blank document, Add with one
    // loads it as a template, Open with one loads it as the file itself, and Open without one is
    // an error.
    const bool hasPath = !args.isEmpty() && args.first().canConvert<QString>() && !args.first().toString().isEmpty();
    if (hasPath)
        path = QDir::fromNativeSeparators(args.first().toString());
    QString error;
    if (member.is("add") && !hasPath)
        document = WordPackage::blank();
    else if (hasPath)
        document = WordPackage::load(path, member.is("add") ? WordPackage::Origin::Template : WordPackage::Origin::Opened,
                                     &error);
    else
        error = QStringLiteral("no file name");
    // Covers a failed load and a missing name alike. Returning before the list is touched keeps
    // the active document unchanged.
    if (!document) {
        qCDebug(lcAutomation).noquote() << member.signature << "failed for" << path << ":" << error;
        return AutomationAnswer::Failed;
    }
    m_documents.push_back(document);
    *object = std::make_shared<WordDocument>(document);
    return AutomationAnswer::Done;
}

// Searches from the back, so the latest document still open is the active one. After A, B and C
// are opened and C is closed, B is active; null means none is open.
std::shared_ptr<WordPackage> WordDocuments::active() const
{
    for (auto it = m_documents.rbegin(); it != m_documents.rend(); ++it)
        if (!(*it)->isClosed())
            return *it;
    return nullptr;
}

// Entries are closed but not removed, and objects that still share a package keep it alive.
void WordDocuments::closeAll()
{
    for (const auto &d : m_documents)
        d->close();
}
