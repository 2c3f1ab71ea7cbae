#pragma once
// The documents of one instance of our Word server: "Add(template)" makes a new document
// from a template, "Add()" an empty one, "Open(path)" opens one; the last of them still open
// is the application's active document.

#include "platform/office/AutomationDispatch.h"

#include <memory>
#include <vector>

class WordPackage;

class WordDocuments : public AutomationDispatch
{
public:
    QString kind() const override { return QStringLiteral("Documents"); }
    AutomationAnswer subObject(const AutomationMember &member, const QVariantList &args,
                               AutomationDispatchPtr *object) override;
    AutomationAnswer call(const AutomationMember &member, const QVariantList &args, QVariant *result) override;
    AutomationAnswer get(const AutomationMember &member, QVariant *value) override;

    std::shared_ptr<WordPackage> active() const;
    void closeAll();

private:
    AutomationAnswer make(const AutomationMember &member, const QVariantList &args, AutomationDispatchPtr *object);

    std::vector<std::shared_ptr<WordPackage>> m_documents;
};
