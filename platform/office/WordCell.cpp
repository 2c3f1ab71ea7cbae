#include "platform/office/WordCell.h"

#include "platform/office/WordLocation.h"
#include "platform/office/WordPackage.h"
#include "platform/office/WordRange.h"
#include "platform/office/WordTables.h"

WordCell::WordCell(std::shared_ptr<WordPackage> document, pugi::xml_node cell)
    : WordObject(std::move(document))
    , m_cell(cell)
{
}

AutomationAnswer WordCell::subObject(const AutomationMember &member, const QVariantList &, AutomationDispatchPtr *object)
{
    if (!member.is("range"))
        return AutomationAnswer::Unknown;
    if (!m_document->isLive(m_cell))
        return gone(member);
    *object = std::make_shared<WordRange>(m_document, WordLocation::cell(m_cell));
    return AutomationAnswer::Done;
}

AutomationAnswer WordCell::call(const AutomationMember &member, const QVariantList &args, QVariant *)
{
    if (member.is("merge")) {
        const auto other = std::dynamic_pointer_cast<WordCell>(fromVariant(args.value(0)));
        if (!other || other->document() != m_document) {
            qCDebug(lcAutomation) << "Merge needs a cell of the same document";
            return AutomationAnswer::Failed;
        }
        if (!m_document->isLive(m_cell) || !m_document->isLive(other->node()))
            return gone(member);
        if (!WordTables::merge(*m_document, m_cell, other->node())) {
            qCDebug(lcAutomation) << "Merge joins cells of one row outside vertical merges only";
            return AutomationAnswer::Failed;
        }
        return AutomationAnswer::Done;
    }
    if (member.is("clear")) {
        if (!m_document->isLive(m_cell))
            return gone(member);
        return WordTables::clear(*m_document, m_cell).isValid() ? AutomationAnswer::Done : AutomationAnswer::Failed;
    }
    return AutomationAnswer::Unknown;
}
