/*
 * Gives document objects their shared hold on the package, one logged failure for XML that is
 * gone, and helpers that read arguments by position.
 */
#include "platform/office/WordObject.h"

WordObject::WordObject(std::shared_ptr<WordPackage> document)
    : m_document(std::move(document))
{
}

AutomationAnswer WordObject::gone(const AutomationMember &member) const
{
    qCDebug(lcAutomation).noquote() << member.signature << "on a" << kind()
                                    << "that is no longer part of an open document";
    return AutomationAnswer::Failed;
}

bool WordObject::intArgument(const QVariantList &args, int index, int *value)
{
    if (index >= args.size())
        return false;
    // A failed conversion writes 0 to the output, so a default put there beforehand survives just
    // a missing argument.
    bool ok = false;
    *value = args.at(index).toInt(&ok);
    return ok;
}

bool WordObject::textArgument(const QVariantList &args, int index, QString *value)
{
    if (index >= args.size() || !args.at(index).canConvert<QString>())
        return false;
    *value = args.at(index).toString();
    return true;
}
