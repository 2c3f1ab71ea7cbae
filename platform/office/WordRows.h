#pragma once
// Table rows of our Word server, the rows holding a range or all rows of a table: "Delete()",
// "Count", "Item(n)" (also with the number written in the member's name, "Item(3)"), "First",
// "Last", and "Add(row)", which puts a new empty row before that row (at the end without one).

#include "platform/office/WordObject.h"

#include <pugixml.hpp>

#include <vector>

class WordRows : public WordObject
{
public:
    WordRows(std::shared_ptr<WordPackage> document, std::vector<pugi::xml_node> rows);
    // Every row of the table, as it stands when asked.
    WordRows(std::shared_ptr<WordPackage> document, pugi::xml_node table);
    AutomationAnswer subObject(const AutomationMember &member, const QVariantList &args,
                               AutomationDispatchPtr *object) override;
    QString kind() const override { return QStringLiteral("Rows"); }
    AutomationAnswer call(const AutomationMember &member, const QVariantList &args, QVariant *result) override;
    AutomationAnswer get(const AutomationMember &member, QVariant *value) override;

private:
    std::vector<pugi::xml_node> rows() const;

    std::vector<pugi::xml_node> m_rows;  // w:tr
    pugi::xml_node m_table;              // w:tbl, for all its rows
};
