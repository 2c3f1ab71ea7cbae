/*
 * One class plays both the column collection and a single column, told apart by m_column: 0 is the
 * collection, a positive value a 1-based column. Item on the collection makes a second object over
 * the same table with the number filled in. Reading and setting a width then go to WordBuilding,
 * which counts columns from 0 and works in twips.
 */
#include "platform/office/WordColumns.h"

#include "platform/office/WordBuilding.h"
#include "platform/office/WordPackage.h"

#include <QtMath>

WordColumns::WordColumns(std::shared_ptr<WordPackage> document, pugi::xml_node table, int column)
    : WordObject(std::move(document))
    , m_table(table)
    , m_column(column)
{
}

AutomationAnswer WordColumns::subObject(const AutomationMember &member, const QVariantList &args,
                                        AutomationDispatchPtr *object)
{
    if (m_column || !member.is("item"))
        return AutomationAnswer::Unknown;
    int number = 0;
    if (!intArgument(args, 0, &number))
        return AutomationAnswer::Failed;
    if (!m_document->isLive(m_table))
        return gone(member);
    // A number outside the table leaves the object unset and still answers Done, so a missing
    // column is no failure. With three columns, 1 to 3 yield an object while 0 and 4 do not.
    // Letting 0 through would hand back the collection again.
    if (number >= 1 && number <= WordBuilding::columnCount(m_table))
        *object = std::make_shared<WordColumns>(m_document, m_table, number);
    return AutomationAnswer::Done;
}

AutomationAnswer WordColumns::get(const AutomationMember &member, QVariant *value)
{
    // Each role knows its own names only: Count on a single column and Width on the collection
    // both end as Unknown.
    const bool known = m_column ? member.is("width") || member.is("preferredwidth") || member.is("preferredwidthtype")
                                : member.is("count");
    if (!known)
        return AutomationAnswer::Unknown;
    if (!m_document->isLive(m_table))
        return gone(member);
    if (!m_column)
        *value = WordBuilding::columnCount(m_table);
    else if (member.is("preferredwidthtype"))
        *value = 3;  // points
    else
        *value = float(WordBuilding::columnWidth(m_table, m_column - 1) / 20.0);
    return AutomationAnswer::Done;
}

AutomationAnswer WordColumns::set(const AutomationMember &member, const QVariant &value)
{
    if (!m_column)
        return AutomationAnswer::Unknown;
    if (member.is("preferredwidthtype")) {
        // Widths are kept in points; other kinds of preferred width are not supported.
        const QString name = value.toString().trimmed();
        // Accepts the constant by name in any letter case or as its number, because an integer
        // variant turns into the text "3". Nothing is stored, so this branch needs no live table.
        const bool points = name.compare(QLatin1String("wdPreferredWidthPoints"), Qt::CaseInsensitive) == 0
                            || name == QLatin1String("3");
        return points ? AutomationAnswer::Done : AutomationAnswer::Failed;
    }
    if (!member.is("width") && !member.is("preferredwidth"))
        return AutomationAnswer::Unknown;
    bool ok = false;
    const double points = value.toDouble(&ok);
    if (!ok || !(points >= 0 && points <= 1584))
        return AutomationAnswer::Failed;
    if (!m_document->isLive(m_table))
        return gone(member);
    // Column 2 set to 72 points becomes index 1 and 1440 twips. WordBuilding can still refuse the
    // change, which is passed on as Failed.
    return WordBuilding::setColumnWidth(*m_document, m_table, m_column - 1, int(qRound64(points * 20)))
               ? AutomationAnswer::Done
               : AutomationAnswer::Failed;
}
