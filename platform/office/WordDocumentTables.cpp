/*
 * Counts, finds and adds tables in the body of one document. No list is kept: each lookup collects
 * the tables again, so numbers and counts follow later edits. Add may arrive as a request for an
 * object or as a plain call, and both routes end in add(). That method checks the arguments, then
 * that the document is open, then the place, before it changes anything.
 */
#include "platform/office/WordDocumentTables.h"

#include "platform/office/WordBuilding.h"
#include "platform/office/WordPackage.h"
#include "platform/office/WordRange.h"
#include "platform/office/WordTable.h"
#include "platform/office/WordTables.h"

WordDocumentTables::WordDocumentTables(std::shared_ptr<WordPackage> document)
    : WordObject(std::move(document))
{
}

// Static, so code that holds only a package can look up a table too. The bounds are compared as
// int before the cast to size_t, because number 0 would otherwise wrap to a huge index.
AutomationDispatchPtr WordDocumentTables::item(const std::shared_ptr<WordPackage> &document, int number)
{
    const std::vector<pugi::xml_node> tables = WordTables::tables(document->body());
    if (number < 1 || number > int(tables.size()))
        return nullptr;
    return std::make_shared<WordTable>(document, tables[size_t(number - 1)]);
}

AutomationAnswer WordDocumentTables::subObject(const AutomationMember &member, const QVariantList &args,
                                               AutomationDispatchPtr *object)
{
    if (member.is("add"))
        return add(member, args, object);
    if (!member.is("item"))
        return AutomationAnswer::Unknown;
    int number = 0;
    if (!intArgument(args, 0, &number))
        return AutomationAnswer::Failed;
    if (m_document->isClosed())
        return gone(member);
    *object = item(m_document, number);
    return AutomationAnswer::Done;
}

// The local pointer stays null when add() fails, so the result then holds a null object and the
// answer carries the failure.
AutomationAnswer WordDocumentTables::call(const AutomationMember &member, const QVariantList &args, QVariant *result)
{
    if (!member.is("add"))
        return AutomationAnswer::Unknown;
    AutomationDispatchPtr table;
    const AutomationAnswer answer = add(member, args, &table);
    *result = toVariant(table);
    return answer;
}

AutomationAnswer WordDocumentTables::get(const AutomationMember &member, QVariant *value)
{
    if (!member.is("count"))
        return AutomationAnswer::Unknown;
    if (m_document->isClosed())
        return gone(member);
    *value = int(WordTables::tables(m_document->body()).size());
    return AutomationAnswer::Done;
}

AutomationAnswer WordDocumentTables::add(const AutomationMember &member, const QVariantList &args,
                                         AutomationDispatchPtr *object)
{
    // A missing argument, or an object of another kind, ends as a null pointer here and is refused
    // below.
    const auto range = std::dynamic_pointer_cast<WordRange>(fromVariant(args.value(0)));
    int rows = 0;
    int columns = 0;
    // The null test must come first, as the next operand dereferences the range. A range of
    // another document is refused because its node belongs to a different tree.
    if (!range || range->document() != m_document || !intArgument(args, 1, &rows) || !intArgument(args, 2, &columns)) {
        qCDebug(lcAutomation) << "Tables.Add needs a range of the document, a row and a column count";
        return AutomationAnswer::Failed;
    }
    if (m_document->isClosed())
        return gone(member);
    // Tables go where the selection types: at a paragraph of the main story.
    if (range->location().kind != WordLocation::Kind::Paragraph) {
        qCDebug(lcAutomation) << "Tables.Add places tables at a paragraph of the main story only";
        return AutomationAnswer::Failed;
    }
    // Row and column counts are not checked here; addTable returns a null node for sizes out of
    // range or a paragraph outside the body.
    const pugi::xml_node table = WordBuilding::addTable(*m_document, range->location().node, rows, columns);
    if (!table)
        return AutomationAnswer::Failed;
    // Character offsets of a selection were measured before the table went in, so they are dropped
    // along with the selected table. The cursor's font, size and bold stay as they were.
    m_document->cursor().collapse();
    *object = std::make_shared<WordTable>(m_document, table);
    return AutomationAnswer::Done;
}
