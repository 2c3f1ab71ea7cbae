/*
 * Turns an assignment to a line-style member into a number and has WordBuilding write it to the
 * table. Unknown members are turned away before the value is read, and the table must still be
 * live before it is changed.
 */
#include "platform/office/WordBorders.h"

#include "platform/office/WordBuilding.h"
#include "platform/office/WordPackage.h"

WordBorders::WordBorders(std::shared_ptr<WordPackage> document, pugi::xml_node table)
    : WordObject(std::move(document))
    , m_table(table)
{
}

AutomationAnswer WordBorders::set(const AutomationMember &member, const QVariant &value)
{
    const bool inside = member.is("insidelinestyle");
    if (!inside && !member.is("outsidelinestyle"))
        return AutomationAnswer::Unknown;
    // Stays -1 for a value that is neither a known name nor a number; setBorders takes only 0 and
    // 1, so the answer becomes Failed.
    int style = -1;
    const QString name = value.toString().trimmed();
    if (name.compare(QLatin1String("wdLineStyleNone"), Qt::CaseInsensitive) == 0)
        style = 0;
    else if (name.compare(QLatin1String("wdLineStyleSingle"), Qt::CaseInsensitive) == 0)
        style = 1;
    else {
        bool ok = false;
        const int number = value.toInt(&ok);
        if (ok)
            style = number;
    }
    if (!m_document->isLive(m_table))
        return gone(member);
    return WordBuilding::setBorders(*m_document, m_table, inside, style) ? AutomationAnswer::Done
                                                                        : AutomationAnswer::Failed;
}
