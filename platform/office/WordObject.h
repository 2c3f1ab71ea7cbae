#pragma once
// Base of the objects of our Word server that belong to one document: they share the
// document (so it lives while any wrapper of it does) and refuse edits once their XML has
// left the document or the document is closed.

#include "platform/office/AutomationDispatch.h"

#include <memory>

class WordPackage;

class WordObject : public AutomationDispatch
{
public:
    std::shared_ptr<WordPackage> document() const { return m_document; }

protected:
    explicit WordObject(std::shared_ptr<WordPackage> document);

    // The answer to a member used on an object whose XML is gone.
    AutomationAnswer gone(const AutomationMember &member) const;

    static bool intArgument(const QVariantList &args, int index, int *value);
    static bool textArgument(const QVariantList &args, int index, QString *value);

    std::shared_ptr<WordPackage> m_document;
};
