/*
 * Serves a set of table rows that comes either from a fixed list of nodes or from a table read
 * afresh. subObject(), call() and get() all go through rows(), so they see the rows as they stand
 * at that moment and not those deleted since. Single rows are handed out as WordRow objects;
 * deletion is left to WordTables::deleteRow, which also repairs merges and removes an emptied
 * table.
 */
#include "platform/office/WordRows.h"

#include "platform/office/WordBuilding.h"
#include "platform/office/WordPackage.h"
#include "platform/office/WordRow.h"
#include "platform/office/WordTables.h"

#include <algorithm>

WordRows::WordRows(std::shared_ptr<WordPackage> document, std::vector<pugi::xml_node> rows)
    : WordObject(std::move(document))
    , m_rows(std::move(rows))
{
}

WordRows::WordRows(std::shared_ptr<WordPackage> document, pugi::xml_node table)
    : WordObject(std::move(document))
    , m_table(table)
{
}

// The table form follows rows added or removed later. The list form can only shrink: rows that are
// no longer live drop out, and the numbers of those after them move down.
std::vector<pugi::xml_node> WordRows::rows() const
{
    if (m_table)
        return m_document->isLive(m_table) ? WordTables::rows(m_table) : std::vector<pugi::xml_node>{};
    std::vector<pugi::xml_node> live;
    for (pugi::xml_node row : m_rows)
        if (m_document->isLive(row))
            live.push_back(row);
    return live;
}

AutomationAnswer WordRows::subObject(const AutomationMember &member, const QVariantList &args,
                                     AutomationDispatchPtr *object)
{
    const bool known = member.is("item") || member.is("first") || member.is("last") || member.is("add");
    if (!known)
        return AutomationAnswer::Unknown;
    // The list form has no single node to test, so here only a closed document counts as gone;
    // deleted rows just make the list shorter.
    if (m_document->isClosed())
        return gone(member);
    const std::vector<pugi::xml_node> all = rows();
    if (member.is("add")) {
        // A fixed list of rows names no table to add to, so "Add" works in the table form only.
        if (!m_table)
            return AutomationAnswer::Failed;
        pugi::xml_node before;
        if (!args.isEmpty()) {
            const auto row = std::dynamic_pointer_cast<WordRow>(fromVariant(args.first()));
            // The row given must be one of this table's own; a row of another table, or one
            // already deleted, is refused.
            if (!row || std::find(all.begin(), all.end(), row->node()) == all.end())
                return AutomationAnswer::Failed;
            before = row->node();
        }
        pugi::xml_node added;
        if (before) {
            added = WordBuilding::insertRowBefore(*m_document, before);
        } else if (!all.empty()) {
            // At the end: a copy of the last row, emptied, after it.
            added = WordBuilding::insertRowBefore(*m_document, all.back());
            if (added)
                all.back().parent().insert_move_after(all.back(), added);
        }
        if (!added)
            return AutomationAnswer::Failed;
        *object = std::make_shared<WordRow>(m_document, added);
        return AutomationAnswer::Done;
    }
    int number = 0;
    if (member.is("first")) {
        number = 1;
    } else if (member.is("last")) {
        number = int(all.size());
    } else if (!intArgument(args, 0, &number)) {
        // "Item(3)": the number written in the member's name.
        const QByteArray &signature = member.signature;
        // For "Item(3)" open is 4 and the closing bracket is at 6, so one character from position
        // 5 is taken: 3. Without brackets the whole name is tried as a number and fails.
        const int open = signature.indexOf('(');
        bool ok = false;
        number = signature.mid(open + 1, signature.lastIndexOf(')') - open - 1).trimmed().toInt(&ok);
        // The number in the name counts only when no argument was passed; an argument that is not
        // a number is an error.
        if (!args.isEmpty() || !ok)
            return AutomationAnswer::Failed;
    }
    // A number outside the rows, or "First" of an empty set, still answers Done but leaves the
    // object as it was.
    if (number >= 1 && number <= int(all.size()))
        *object = std::make_shared<WordRow>(m_document, all[size_t(number - 1)]);
    return AutomationAnswer::Done;
}

AutomationAnswer WordRows::call(const AutomationMember &member, const QVariantList &, QVariant *)
{
    if (!member.is("delete"))
        return AutomationAnswer::Unknown;
    bool any = false;
    // deleteRow stands before the ||, or the first success would keep the remaining rows from
    // being deleted. rows() returns a copy, so deleting does not disturb the loop.
    for (pugi::xml_node row : rows())
        any = WordTables::deleteRow(*m_document, row) || any;
    return any ? AutomationAnswer::Done : gone(member);
}

AutomationAnswer WordRows::get(const AutomationMember &member, QVariant *value)
{
    // Never answers gone(): a deleted table simply counts 0 rows.
    if (!member.is("count"))
        return AutomationAnswer::Unknown;
    *value = int(rows().size());
    return AutomationAnswer::Done;
}
