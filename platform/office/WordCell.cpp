/*
 * Answers automation members of one table cell by matching the name and passing the work to
 * WordTables, WordBuilding or a new row or range object. The cell is only a node inside the shared
 * document, so a matched member tests that the node is still live and otherwise answers through
 * gone(). Names that match nothing yield Unknown. Widths are points for the caller and twips
 * inside, 20 to the point.
 */
#include "platform/office/WordCell.h"

#include "platform/office/WordBuilding.h"
#include "platform/office/WordLocation.h"
#include "platform/office/WordPackage.h"
#include "platform/office/WordRange.h"
#include "platform/office/WordRow.h"
#include "platform/office/WordTables.h"

#include <QtMath>

WordCell::WordCell(std::shared_ptr<WordPackage> document, pugi::xml_node cell)
    : WordObject(std::move(document))
    , m_cell(cell)
{
}

AutomationAnswer WordCell::subObject(const AutomationMember &member, const QVariantList &, AutomationDispatchPtr *object)
{
    if (!member.is("range") && !member.is("row"))
        return AutomationAnswer::Unknown;
    if (!m_document->isLive(m_cell))
        return gone(member);
    if (member.is("row"))
        *object = std::make_shared<WordRow>(m_document, WordXml::ancestor(m_cell, "w:tr"));
    else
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
        // Both nodes are tested because an earlier edit may have removed either one, for instance
        // a merge that took the cell out of its row.
        if (!m_document->isLive(m_cell) || !m_document->isLive(other->node()))
            return gone(member);
        // The nearest row decides the kind of merge. Cells sharing a w:tr are joined sideways;
        // cells of different rows go to mergeVertical, which wants m_cell as the upper cell and
        // fails when the order is reversed.
        const bool sameRow = WordXml::ancestor(m_cell, "w:tr") == WordXml::ancestor(other->node(), "w:tr");
        const bool merged = sameRow ? WordTables::merge(*m_document, m_cell, other->node())
                                    : WordBuilding::mergeVertical(*m_document, m_cell, other->node());
        if (!merged) {
            qCDebug(lcAutomation) << "Merge joins cells of one row outside vertical merges, or a cell with the cells"
                                     " below it in its column";
            return AutomationAnswer::Failed;
        }
        return AutomationAnswer::Done;
    }
    if (member.is("setwidth")) {
        bool ok = false;
        const double points = args.value(0).toDouble(&ok);
        // Written as a negated range so that NaN is refused too, since both comparisons are false
        // for it.
        if (!ok || !(points >= 0 && points <= 1584))
            return AutomationAnswer::Failed;
        if (!m_document->isLive(m_cell))
            return gone(member);
        // Rounds before narrowing to int: 72.5 points gives 1450 twips, and 10.13 points (202.6)
        // gives 203 where a plain cast would give 202.
        WordBuilding::setCellWidth(*m_document, m_cell, int(qRound64(points * 20)));
        return AutomationAnswer::Done;
    }
    if (member.is("clear")) {
        if (!m_document->isLive(m_cell))
            return gone(member);
        return WordTables::clear(*m_document, m_cell).isValid() ? AutomationAnswer::Done : AutomationAnswer::Failed;
    }
    return AutomationAnswer::Unknown;
}

// Dividing by 20.0 rather than 20 keeps fractions of a point, so 1450 twips reads back as 72.5.
AutomationAnswer WordCell::get(const AutomationMember &member, QVariant *value)
{
    if (!member.is("width"))
        return AutomationAnswer::Unknown;
    if (!m_document->isLive(m_cell))
        return gone(member);
    *value = float(WordBuilding::cellWidth(m_cell) / 20.0);
    return AutomationAnswer::Done;
}
