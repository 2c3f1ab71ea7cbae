#pragma once
// The inline pictures of a range of our Word server: "AddPicture" places a picture file there
// (replacing the range's content) and yields the new picture.

#include "platform/office/WordLocation.h"
#include "platform/office/WordObject.h"

class WordInlineShapes : public WordObject
{
public:
    WordInlineShapes(std::shared_ptr<WordPackage> document, WordLocation location);
    QString kind() const override { return QStringLiteral("InlineShapes"); }
    AutomationAnswer subObject(const AutomationMember &member, const QVariantList &args,
                               AutomationDispatchPtr *object) override;
    AutomationAnswer call(const AutomationMember &member, const QVariantList &args, QVariant *result) override;

private:
    AutomationAnswer addPicture(const AutomationMember &member, const QVariantList &args, AutomationDispatchPtr *object);

    WordLocation m_location;
};
