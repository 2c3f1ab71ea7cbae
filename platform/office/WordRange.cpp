/*
 * Exposes a location in the document as a range object: its text, its position in a table, and
 * further objects for its rows, columns, font, paragraphs and pictures. The range holds no content
 * itself; it keeps the shared document and a location, and passes both on, or nodes found from
 * them, to the objects it creates. Since edits may remove what the location refers to, liveness is
 * checked on access, after the member name has been recognised.
 */
#include "platform/office/WordRange.h"

#include "platform/office/WordColumns.h"
#include "platform/office/WordFont.h"
#include "platform/office/WordInlineShapes.h"
#include "platform/office/WordPackage.h"
#include "platform/office/WordParagraphFormat.h"
#include "platform/office/WordRows.h"
#include "platform/office/WordTables.h"

#include <algorithm>

WordRange::WordRange(std::shared_ptr<WordPackage> document, WordLocation location)
    : WordObject(std::move(document))
    , m_location(location)
{
}

AutomationAnswer WordRange::subObject(const AutomationMember &member, const QVariantList &, AutomationDispatchPtr *object)
{
    // Deciding this first lets an unsupported name answer Unknown even on a dead range, and
    // guarantees that the last branch below can only be inlineshapes. A new member has to be added
    // both here and in the chain.
    const bool known = member.is("rows") || member.is("paragraphformat") || member.is("inlineshapes")
                       || member.is("font") || member.is("columns");
    if (!known)
        return AutomationAnswer::Unknown;
    if (!m_location.isLive(*m_document))
        return gone(member);
    if (member.is("rows")) {
        // Outside a table there are no rows, and the answer is Done with the object left as the
        // caller passed it. Columns behave the same way when there is no first cell.
        const std::vector<pugi::xml_node> rows = m_location.rows();
        if (!rows.empty())
            *object = std::make_shared<WordRows>(m_document, rows);
    } else if (member.is("columns")) {
        // Columns are built from the whole table around the first cell, whereas rows are limited
        // to those the location gives.
        if (const pugi::xml_node cell = m_location.firstCell())
            *object = std::make_shared<WordColumns>(m_document, WordXml::ancestor(cell, "w:tbl"));
    } else if (member.is("font")) {
        *object = std::make_shared<WordFont>(m_document, m_location);
    } else if (member.is("paragraphformat")) {
        *object = std::make_shared<WordParagraphFormat>(m_document, m_location);
    } else {
        *object = std::make_shared<WordInlineShapes>(m_document, m_location);
    }
    return AutomationAnswer::Done;
}

AutomationAnswer WordRange::call(const AutomationMember &member, const QVariantList &args, QVariant *)
{
    if (member.is("select"))
        return m_location.isLive(*m_document) ? AutomationAnswer::Done : gone(member);
    if (member.is("setbold")) {
        if (args.isEmpty())
            return AutomationAnswer::Failed;
        // A false result from apply() is answered as a range that is gone, unlike a refused text
        // change, which set answers with Failed.
        return WordFont::apply(*m_document, m_location, QString(), 0, args.first().toBool() ? 1 : 0)
                   ? AutomationAnswer::Done
                   : gone(member);
    }
    if (member.is("settext")) {
        QString text;
        if (!textArgument(args, 0, &text))
            return AutomationAnswer::Failed;
        // Goes through the Text property so that the method and the property share the same
        // liveness check and the same write.
        return set(AutomationMember::parse("Text"), text);
    }
    return AutomationAnswer::Unknown;
}

AutomationAnswer WordRange::get(const AutomationMember &member, QVariant *value)
{
    if (member.is("row") || member.is("column")) {
        if (!m_location.isLive(*m_document))
            return gone(member);
        // Where the range starts in its table, 1-based; nothing outside tables.
        const pugi::xml_node cell = m_location.firstCell();
        // Failed rather than gone: the range still exists, it just has no table position.
        if (!cell)
            return AutomationAnswer::Failed;
        const pugi::xml_node row = WordXml::ancestor(cell, "w:tr");
        if (member.is("row")) {
            // The position is found by searching the table's rows for this one: the third row is
            // at index 2 and gives 3. Cells are counted the same way, within their own row only,
            // so the column is the cell's place in that row's list.
            const std::vector<pugi::xml_node> rows = WordTables::rows(WordXml::ancestor(row, "w:tbl"));
            *value = int(std::find(rows.begin(), rows.end(), row) - rows.begin()) + 1;
        } else {
            const std::vector<pugi::xml_node> cells = WordTables::cells(row);
            *value = int(std::find(cells.begin(), cells.end(), cell) - cells.begin()) + 1;
        }
        return AutomationAnswer::Done;
    }
    if (!member.is("text"))
        return AutomationAnswer::Unknown;
    if (!m_location.isLive(*m_document))
        return gone(member);
    *value = m_location.text(*m_document);
    return AutomationAnswer::Done;
}

AutomationAnswer WordRange::set(const AutomationMember &member, const QVariant &value)
{
    if (!member.is("text"))
        return AutomationAnswer::Unknown;
    // Checking this before writing separates a range that no longer exists from a text change that
    // setText() refuses.
    if (!m_location.isLive(*m_document))
        return gone(member);
    // QVariant's conversion lets non-text values through: the number 12 is written as "12", and an
    // invalid variant becomes empty text.
    return m_location.setText(*m_document, value.toString()) ? AutomationAnswer::Done : AutomationAnswer::Failed;
}
