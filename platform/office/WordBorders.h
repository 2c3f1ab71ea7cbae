#pragma once
// The borders of a table of our Word server: "InsideLineStyle" and "OutsideLineStyle",
// 0 (none) or 1 (single), also by Word's names.

#include "platform/office/WordObject.h"

#include <pugixml.hpp>

class WordBorders : public WordObject
{
public:
    WordBorders(std::shared_ptr<WordPackage> document, pugi::xml_node table);
    QString kind() const override { return QStringLiteral("Borders"); }
    AutomationAnswer set(const AutomationMember &member, const QVariant &value) override;

private:
    pugi::xml_node m_table;  // w:tbl
};
