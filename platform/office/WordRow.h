#pragma once
// A table row of our Word server: "Range" (its cells' content), "HeightRule" (exactly, at
// least or automatic, also by Word's names) and "Height" in points.

#include "platform/office/WordObject.h"

#include <pugixml.hpp>

class WordRow : public WordObject
{
public:
    WordRow(std::shared_ptr<WordPackage> document, pugi::xml_node row);
    QString kind() const override { return QStringLiteral("Row"); }
    AutomationAnswer subObject(const AutomationMember &member, const QVariantList &args,
                               AutomationDispatchPtr *object) override;
    AutomationAnswer get(const AutomationMember &member, QVariant *value) override;
    AutomationAnswer set(const AutomationMember &member, const QVariant &value) override;

    pugi::xml_node node() const { return m_row; }

private:
    pugi::xml_node m_row;  // w:tr
};
