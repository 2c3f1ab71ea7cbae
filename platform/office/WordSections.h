#pragma once
// The sections of a document of our Word server: "Count" and "Item(n)" (1-based), each a
// WordSection.

#include "platform/office/WordObject.h"

class WordSections : public WordObject
{
public:
    explicit WordSections(std::shared_ptr<WordPackage> document);
    QString kind() const override { return QStringLiteral("Sections"); }
    AutomationAnswer subObject(const AutomationMember &member, const QVariantList &args,
                               AutomationDispatchPtr *object) override;
    AutomationAnswer get(const AutomationMember &member, QVariant *value) override;
};
