#pragma once
// A table cell of our Word server: "Merge" with another cell of its row (the leftmost cell
// stays, the others leave the document) or of its column below it (a vertical merge),
// "Range" for its content, "Row", "Clear()" empties it, "SetWidth" and "Width" in points.

#include "platform/office/WordObject.h"

#include <pugixml.hpp>

class WordCell : public WordObject
{
public:
    WordCell(std::shared_ptr<WordPackage> document, pugi::xml_node cell);
    QString kind() const override { return QStringLiteral("Cell"); }
    AutomationAnswer subObject(const AutomationMember &member, const QVariantList &args,
                               AutomationDispatchPtr *object) override;
    AutomationAnswer call(const AutomationMember &member, const QVariantList &args, QVariant *result) override;
    AutomationAnswer get(const AutomationMember &member, QVariant *value) override;

    pugi::xml_node node() const { return m_cell; }

private:
    pugi::xml_node m_cell;  // w:tc
};
