#pragma once
// An inline picture of our Word server: "Width" and "Height" in points.

#include "platform/office/WordObject.h"

#include <pugixml.hpp>

class WordInlineShape : public WordObject
{
public:
    WordInlineShape(std::shared_ptr<WordPackage> document, pugi::xml_node shape);
    QString kind() const override { return QStringLiteral("InlineShape"); }
    AutomationAnswer get(const AutomationMember &member, QVariant *value) override;
    AutomationAnswer set(const AutomationMember &member, const QVariant &value) override;

private:
    pugi::xml_node m_shape;  // wp:inline
};
