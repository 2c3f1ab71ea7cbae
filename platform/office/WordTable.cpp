#include "platform/office/WordTable.h"

#include "platform/office/WordCell.h"
#include "platform/office/WordPackage.h"
#include "platform/office/WordTables.h"

WordTable::WordTable(std::shared_ptr<WordPackage> document, pugi::xml_node table)
    : WordObject(std::move(document))
    , m_table(table)
{
}

AutomationAnswer WordTable::subObject(const AutomationMember &member, const QVariantList &args, AutomationDispatchPtr *object)
{
    if (!member.is("cell"))
        return AutomationAnswer::Unknown;
    int row = 0;
    int column = 0;
    if (!intArgument(args, 0, &row) || !intArgument(args, 1, &column))
        return AutomationAnswer::Failed;
    if (!m_document->isLive(m_table))
        return gone(member);
    if (const pugi::xml_node cell = WordTables::cell(m_table, row, column))
        *object = std::make_shared<WordCell>(m_document, cell);
    return AutomationAnswer::Done;
}
