#pragma once
// Table rows of our Word server (the rows holding a range): "Delete()" and "Count".

#include "platform/office/WordObject.h"

#include <pugixml.hpp>

#include <vector>

class WordRows : public WordObject
{
public:
    WordRows(std::shared_ptr<WordPackage> document, std::vector<pugi::xml_node> rows);
    QString kind() const override { return QStringLiteral("Rows"); }
    AutomationAnswer call(const AutomationMember &member, const QVariantList &args, QVariant *result) override;
    AutomationAnswer get(const AutomationMember &member, QVariant *value) override;

private:
    std::vector<pugi::xml_node> m_rows;  // w:tr
};
