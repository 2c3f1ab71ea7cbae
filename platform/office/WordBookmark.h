#pragma once
// A bookmark of our Word server: "Range" for its content; "Select" changes nothing.

#include "platform/office/WordObject.h"

#include <pugixml.hpp>

class WordBookmark : public WordObject
{
public:
    WordBookmark(std::shared_ptr<WordPackage> document, pugi::xml_node start);
    QString kind() const override { return QStringLiteral("Bookmark"); }
    AutomationAnswer subObject(const AutomationMember &member, const QVariantList &args,
                               AutomationDispatchPtr *object) override;
    AutomationAnswer call(const AutomationMember &member, const QVariantList &args, QVariant *result) override;
    AutomationAnswer get(const AutomationMember &member, QVariant *value) override;

private:
    pugi::xml_node m_start;  // w:bookmarkStart
};
