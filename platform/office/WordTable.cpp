/*
 * Serves one table: its cells, rows, columns and borders as objects, and its style, paddings and
 * preferred width as values. Reading goes straight to the w:tblPr element, while writing passes
 * through WordBuilding. Points are stored as twips (times 20) and percent as fiftieths (times 50),
 * so the stored w:type decides how a width is converted. Each request checks that the table is
 * still live; select() differs from the rest in that it changes the document's shared cursor.
 */
#include "platform/office/WordTable.h"

#include "platform/office/WordBorders.h"
#include "platform/office/WordBuilding.h"
#include "platform/office/WordCell.h"
#include "platform/office/WordColumns.h"
#include "platform/office/WordPackage.h"
#include "platform/office/WordRows.h"
#include "platform/office/WordTables.h"

#include <QtMath>

#include <cstring>

namespace {

// Pairs an automation member with the child of w:tblCellMar that stores it.
struct Padding {
    const char *member;
    const char *side;
};
const Padding PADDINGS[] = {{"leftpadding", "w:left"},
                            {"rightpadding", "w:right"},
                            {"toppadding", "w:top"},
                            {"bottompadding", "w:bottom"}};

// Null means that the member is no padding; get() and set() use that both to recognise members and
// to pick the branch.
const char *paddingSide(const AutomationMember &member)
{
    for (const Padding &p : PADDINGS)
        if (member.is(p.member))
            return p.side;
    return nullptr;
}

// "dxa" for points, "pct" for percent, "auto"; null for anything else.
const char *widthType(const QVariant &value)
{
    // The two arrays run in parallel: a name and its stored type share an index.
    const char *const names[] = {"wdPreferredWidthAuto", "wdPreferredWidthPercent", "wdPreferredWidthPoints"};
    const char *const types[] = {"auto", "pct", "dxa"};
    const QString name = value.toString().trimmed();
    for (int i = 0; i < 3; ++i)
        if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return types[i];
    bool ok = false;
    const int number = value.toInt(&ok);
    // The numbers start at 1, so 2 gives types[1], "pct".
    return ok && number >= 1 && number <= 3 ? types[number - 1] : nullptr;
}

}

WordTable::WordTable(std::shared_ptr<WordPackage> document, pugi::xml_node table)
    : WordObject(std::move(document))
    , m_table(table)
{
}

AutomationAnswer WordTable::subObject(const AutomationMember &member, const QVariantList &args, AutomationDispatchPtr *object)
{
    if (member.is("rows") || member.is("columns") || member.is("borders")) {
        if (!m_document->isLive(m_table))
            return gone(member);
        if (member.is("rows")) {
            *object = std::make_shared<WordRows>(m_document, m_table);
        } else if (member.is("borders")) {
            *object = std::make_shared<WordBorders>(m_document, m_table);
        } else if (args.isEmpty()) {
            *object = std::make_shared<WordColumns>(m_document, m_table);
        } else {
            // "Columns(n)" covers one column. A number outside the table answers Done without an
            // object, while an argument that is not a number fails.
            int number = 0;
            if (!intArgument(args, 0, &number))
                return AutomationAnswer::Failed;
            if (number >= 1 && number <= WordBuilding::columnCount(m_table))
                *object = std::make_shared<WordColumns>(m_document, m_table, number);
        }
        return AutomationAnswer::Done;
    }
    if (!member.is("cell"))
        return AutomationAnswer::Unknown;
    int row = 0;
    int column = 0;
    // Both numbers are needed and are judged before the table's state, so bad arguments fail even
    // for a deleted table.
    if (!intArgument(args, 0, &row) || !intArgument(args, 1, &column))
        return AutomationAnswer::Failed;
    if (!m_document->isLive(m_table))
        return gone(member);
    // The null node for a position outside the table or covered by a vertical merge becomes Done
    // with no object.
    if (const pugi::xml_node cell = WordTables::cell(m_table, row, column))
        *object = std::make_shared<WordCell>(m_document, cell);
    return AutomationAnswer::Done;
}

AutomationAnswer WordTable::call(const AutomationMember &member, const QVariantList &, QVariant *)
{
    if (!member.is("select"))
        return AutomationAnswer::Unknown;
    if (!m_document->isLive(m_table))
        return gone(member);
    // The table is stored after collapse(), so that it replaces the earlier selection.
    // WordSelection reads it for "Cells(n)".
    m_document->cursor().collapse();
    m_document->cursor().selectedTable = m_table;
    return AutomationAnswer::Done;
}

AutomationAnswer WordTable::get(const AutomationMember &member, QVariant *value)
{
    const char *side = paddingSide(member);
    // "Style" is missing here on purpose of the interface: it can be set but reading it answers
    // Unknown.
    if (!side && !member.is("preferredwidth") && !member.is("preferredwidthtype"))
        return AutomationAnswer::Unknown;
    if (!m_document->isLive(m_table))
        return gone(member);
    const pugi::xml_node properties = m_table.child("w:tblPr");
    // side[2] is the letter after "w:", so 'l' and 'r' pick the left and right sides. Without a
    // stored margin those read 108 twips, 5.4 points, and top and bottom read 0.
    if (side) {
        *value = float(properties.child("w:tblCellMar").child(side).attribute("w:w").as_int(side[2] == 'l' || side[2] == 'r' ? 108 : 0) / 20.0);
        return AutomationAnswer::Done;
    }
    const pugi::xml_node width = properties.child("w:tblW");
    const char *type = width.attribute("w:type").value();
    // The numbers match widthType(): 3 points, 2 percent, and 1 for "auto", a missing type or
    // another one.
    if (member.is("preferredwidthtype"))
        *value = std::strcmp(type, "dxa") == 0 ? 3 : std::strcmp(type, "pct") == 0 ? 2 : 1;
    else
        *value = float(width.attribute("w:w").as_int(0) / (std::strcmp(type, "pct") == 0 ? 50.0 : 20.0));
    return AutomationAnswer::Done;
}

AutomationAnswer WordTable::set(const AutomationMember &member, const QVariant &value)
{
    const char *side = paddingSide(member);
    const bool known = side || member.is("style") || member.is("preferredwidth") || member.is("preferredwidthtype");
    if (!known)
        return AutomationAnswer::Unknown;
    if (!m_document->isLive(m_table))
        return gone(member);
    if (member.is("style")) {
        // The style has to be known to WordBuilding; otherwise the request fails and the name is
        // logged.
        if (!WordBuilding::setTableStyle(*m_document, m_table, value.toString())) {
            qCDebug(lcAutomation) << "unknown table style" << value;
            return AutomationAnswer::Failed;
        }
        return AutomationAnswer::Done;
    }
    if (member.is("preferredwidthtype")) {
        const char *type = widthType(value);
        if (!type)
            return AutomationAnswer::Failed;
        // The stored number only has meaning in its own unit: 2500 is 50 percent as pct but 125
        // points as dxa. It is kept when the type stays the same, and 0 is written when the type
        // changes.
        const pugi::xml_node width = m_table.child("w:tblPr").child("w:tblW");
        // The width stays as it was until a new preferred width is written in the new unit.
        WordBuilding::setTableWidth(*m_document, m_table, type, std::strcmp(width.attribute("w:type").value(), type) == 0
                                                                     ? width.attribute("w:w").as_int(0)
                                                                     : 0);
        return AutomationAnswer::Done;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    // One range serves paddings in points and widths in points or percent. The negated test
    // refuses NaN as well.
    if (!ok || !(number >= 0 && number <= 1584))
        return AutomationAnswer::Failed;
    if (side) {
        WordBuilding::setCellMargin(*m_document, m_table, side, int(qRound64(number * 20)));
        return AutomationAnswer::Done;
    }
    // An own copy of the type, since setTableWidth is about to write the attribute it was read
    // from. A table with "auto" or no type becomes dxa, so giving a width also fixes the unit: 75
    // is stored as 1500.
    QByteArray type(m_table.child("w:tblPr").child("w:tblW").attribute("w:type").value());
    if (type != "pct")
        type = "dxa";
    WordBuilding::setTableWidth(*m_document, m_table, type.constData(), int(qRound64(number * (type == "pct" ? 50 : 20))));
    return AutomationAnswer::Done;
}
