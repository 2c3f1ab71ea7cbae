#pragma once
// Columns of a table of our Word server. The collection answers "Count" and "Item(n)"; a
// column (1-based) has "Width" (also written "width") in points, and "PreferredWidthType"
// (points only) with "PreferredWidth", which set the same width. The cells of the column
// take its width.

#include "platform/office/WordObject.h"

#include <pugixml.hpp>

class WordColumns : public WordObject
{
public:
    // column 0: the collection; else that column.
    WordColumns(std::shared_ptr<WordPackage> document, pugi::xml_node table, int column = 0);
    QString kind() const override { return m_column ? QStringLiteral("Column") : QStringLiteral("Columns"); }
    AutomationAnswer subObject(const AutomationMember &member, const QVariantList &args,
                               AutomationDispatchPtr *object) override;
    AutomationAnswer get(const AutomationMember &member, QVariant *value) override;
    AutomationAnswer set(const AutomationMember &member, const QVariant &value) override;

private:
    pugi::xml_node m_table;  // w:tbl
    int m_column;
};
