#include "platform/office/WordRows.h"

#include "platform/office/WordPackage.h"
#include "platform/office/WordTables.h"

WordRows::WordRows(std::shared_ptr<WordPackage> document, std::vector<pugi::xml_node> rows)
    : WordObject(std::move(document))
    , m_rows(std::move(rows))
{
}

AutomationAnswer WordRows::call(const AutomationMember &member, const QVariantList &, QVariant *)
{
    if (!member.is("delete"))
        return AutomationAnswer::Unknown;
    bool any = false;
    for (pugi::xml_node row : m_rows)
        any = WordTables::deleteRow(*m_document, row) || any;
    return any ? AutomationAnswer::Done : gone(member);
}

AutomationAnswer WordRows::get(const AutomationMember &member, QVariant *value)
{
    if (!member.is("count"))
        return AutomationAnswer::Unknown;
    int live = 0;
    for (pugi::xml_node row : m_rows)
        live += m_document->isLive(row) ? 1 : 0;
    *value = live;
    return AutomationAnswer::Done;
}
