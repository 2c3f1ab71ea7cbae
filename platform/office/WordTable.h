#pragma once
// A table of our Word server: "Cell(row, column)", 1-based, counting a merged cell once; no
// object for a cell outside the table or covered by a vertical merge. "Rows", "Columns",
// "Columns(n)", "Borders"; "Style" (the grid style), the default cell paddings
// ("LeftPadding" ... in points), "PreferredWidthType" and "PreferredWidth"; "Select()" makes
// it the table the selection's "Cells(n)" count in.

#include "platform/office/WordObject.h"

#include <pugixml.hpp>

class WordTable : public WordObject
{
public:
    WordTable(std::shared_ptr<WordPackage> document, pugi::xml_node table);
    QString kind() const override { return QStringLiteral("Table"); }
    AutomationAnswer subObject(const AutomationMember &member, const QVariantList &args,
                               AutomationDispatchPtr *object) override;
    AutomationAnswer call(const AutomationMember &member, const QVariantList &args, QVariant *result) override;
    AutomationAnswer get(const AutomationMember &member, QVariant *value) override;
    AutomationAnswer set(const AutomationMember &member, const QVariant &value) override;

private:
    pugi::xml_node m_table;  // w:tbl
};
