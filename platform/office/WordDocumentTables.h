#pragma once
// The tables of a document of our Word server: "Count", "Item(n)" (1-based) and
// "Add(range, rows, columns)", which puts a new grid table at a paragraph range (where the
// selection types) and yields it.

#include "platform/office/WordObject.h"

class WordDocumentTables : public WordObject
{
public:
    explicit WordDocumentTables(std::shared_ptr<WordPackage> document);
    QString kind() const override { return QStringLiteral("Tables"); }
    AutomationAnswer subObject(const AutomationMember &member, const QVariantList &args,
                               AutomationDispatchPtr *object) override;
    AutomationAnswer call(const AutomationMember &member, const QVariantList &args, QVariant *result) override;
    AutomationAnswer get(const AutomationMember &member, QVariant *value) override;

    // Table n of the document (1-based); null when there is none.
    static AutomationDispatchPtr item(const std::shared_ptr<WordPackage> &document, int number);

private:
    AutomationAnswer add(const AutomationMember &member, const QVariantList &args, AutomationDispatchPtr *object);
};
