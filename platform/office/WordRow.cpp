/*
 * Reads and writes the height of one table row through its w:trHeight element. get() and set()
 * look that element up again at each call, and subObject() hands out a WordRange over the row. All
 * three turn away unknown members first and then check that the row is still live. Heights are
 * stored in twips, twentieths of a point, and set() passes size and rule together to
 * WordBuilding::setRowHeight.
 */
#include "platform/office/WordRow.h"

#include "platform/office/WordBuilding.h"
#include "platform/office/WordLocation.h"
#include "platform/office/WordPackage.h"
#include "platform/office/WordRange.h"

#include <QtMath>

#include <cstring>

namespace {

// 0 automatic, 1 at least, 2 exactly; -1 neither.
int heightRule(const QVariant &value)
{
    // A name's position here is the rule's number. Names match in any letter case; what matches
    // none is read as a number, so 2 and "2" both mean exactly.
    const char *const names[] = {"wdRowHeightAuto", "wdRowHeightAtLeast", "wdRowHeightExactly"};
    const QString name = value.toString().trimmed();
    for (int i = 0; i < 3; ++i)
        if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return i;
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok && number >= 0 && number <= 2 ? number : -1;
}

}

WordRow::WordRow(std::shared_ptr<WordPackage> document, pugi::xml_node row)
    : WordObject(std::move(document))
    , m_row(row)
{
}

AutomationAnswer WordRow::subObject(const AutomationMember &member, const QVariantList &, AutomationDispatchPtr *object)
{
    if (!member.is("range"))
        return AutomationAnswer::Unknown;
    if (!m_document->isLive(m_row))
        return gone(member);
    *object = std::make_shared<WordRange>(m_document, WordLocation::tableRow(m_row));
    return AutomationAnswer::Done;
}

AutomationAnswer WordRow::get(const AutomationMember &member, QVariant *value)
{
    if (!member.is("height") && !member.is("heightrule"))
        return AutomationAnswer::Unknown;
    if (!m_document->isLive(m_row))
        return gone(member);
    // Without the element this is a null node whose attributes read as defaults, so height and
    // rule both answer 0.
    const pugi::xml_node height = m_row.child("w:trPr").child("w:trHeight");
    if (member.is("height"))
        *value = float(height.attribute("w:val").as_int(0) / 20.0);
    else
        *value = !height ? 0 : std::strcmp(height.attribute("w:hRule").value(), "exact") == 0 ? 2 : 1;
    return AutomationAnswer::Done;
}

AutomationAnswer WordRow::set(const AutomationMember &member, const QVariant &value)
{
    if (!member.is("height") && !member.is("heightrule"))
        return AutomationAnswer::Unknown;
    if (!m_document->isLive(m_row))
        return gone(member);
    pugi::xml_node height = m_row.child("w:trPr").child("w:trHeight");
    // Size and rule are both read before writing, because setRowHeight takes the two: a new rule
    // keeps the size, a new size keeps "exact".
    const int twips = height.attribute("w:val").as_int(0);
    const bool exact = std::strcmp(height.attribute("w:hRule").value(), "exact") == 0;
    if (member.is("heightrule")) {
        const int rule = heightRule(value);
        if (rule < 0)
            return AutomationAnswer::Failed;
        if (rule == 0) {
            // Automatic means no w:trHeight at all, so the stored size goes with it and "Height"
            // reads 0 afterwards.
            if (height)
                height.parent().remove_child(height);
            m_document->touch();
        } else {
            WordBuilding::setRowHeight(*m_document, m_row, twips, rule == 2);
        }
        return AutomationAnswer::Done;
    }
    bool ok = false;
    const double points = value.toDouble(&ok);
    // Written as a negation so that NaN, which fails both comparisons, is refused too. 1584 points
    // are 22 inches.
    if (!ok || !(points >= 0 && points <= 1584))
        return AutomationAnswer::Failed;
    // 20.5 points become 410 twips. A row that had no height yet gets the "at least" rule, as
    // exact is false then.
    WordBuilding::setRowHeight(*m_document, m_row, int(qRound64(points * 20)), exact);
    return AutomationAnswer::Done;
}
