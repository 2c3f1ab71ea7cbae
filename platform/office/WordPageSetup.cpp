/*
 * Reads and writes one section's page margins, page size and orientation directly on its w:sectPr
 * node. Both get and set first match the member name, then check that the section is still live,
 * and only then touch the XML. A table maps each measure to an element and attribute, while
 * orientation is handled apart. Values are points outside and twips (1/20 point) in the XML, so 72
 * points are stored as 1440.
 */
#include "platform/office/WordPageSetup.h"

#include "platform/office/WordPackage.h"
#include "platform/office/WordXml.h"

#include <QtMath>

#include <cstring>
#include <utility>

namespace {

// Member -> element and attribute.
struct Measure {
    const char *member;
    const char *element;
    const char *attribute;
};
const Measure MEASURES[] = {
    {"leftmargin", "w:pgMar", "w:left"},     {"topmargin", "w:pgMar", "w:top"},
    {"rightmargin", "w:pgMar", "w:right"},   {"bottommargin", "w:pgMar", "w:bottom"},
    {"pagewidth", "w:pgSz", "w:w"},          {"pageheight", "w:pgSz", "w:h"},
};

const Measure *measure(const AutomationMember &member)
{
    for (const Measure &m : MEASURES)
        if (member.is(m.member))
            return &m;
    return nullptr;
}

// Word's page when the section does not say: A4 with 1-inch margins.
int defaultTwips(const char *attribute)
{
    // A missing attribute is read as this value: 11906 twips come out as 595.3 points. The final
    // return serves the four margins, the only other attributes in the table.
    if (std::strcmp(attribute, "w:w") == 0)
        return 11906;
    if (std::strcmp(attribute, "w:h") == 0)
        return 16838;
    return 1440;
}

// 0 portrait, 1 landscape, -1 neither.
int orientation(const QVariant &value)
{
    if (value.type() == QVariant::String) {
        const QString name = value.toString().trimmed();
        if (name.compare(QLatin1String("wdOrientPortrait"), Qt::CaseInsensitive) == 0)
            return 0;
        if (name.compare(QLatin1String("wdOrientLandscape"), Qt::CaseInsensitive) == 0)
            return 1;
    }
    // A string that is neither constant name still gets here, so the text "1" counts as landscape.
    // Text that is no number, or a number such as 2, ends as -1.
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok && (number == 0 || number == 1) ? number : -1;
}

}

WordPageSetup::WordPageSetup(std::shared_ptr<WordPackage> document, pugi::xml_node section)
    : WordObject(std::move(document))
    , m_section(section)
{
}

AutomationAnswer WordPageSetup::get(const AutomationMember &member, QVariant *value)
{
    const Measure *m = measure(member);
    if (!m && !member.is("orientation"))
        return AutomationAnswer::Unknown;
    if (!m_document->isLive(m_section))
        return gone(member);
    if (m) {
        // pugixml returns null handles for a missing element or attribute, so a section without
        // w:pgMar needs no check of its own: its left margin reads as 1440 / 20 = 72 points.
        const pugi::xml_attribute a = m_section.child(m->element).attribute(m->attribute);
        *value = float((a ? a.as_int() : defaultTwips(m->attribute)) / 20.0);
    } else {
        *value = std::strcmp(m_section.child("w:pgSz").attribute("w:orient").value(), "landscape") == 0 ? 1 : 0;
    }
    return AutomationAnswer::Done;
}

AutomationAnswer WordPageSetup::set(const AutomationMember &member, const QVariant &value)
{
    const Measure *m = measure(member);
    if (!m && !member.is("orientation"))
        return AutomationAnswer::Unknown;
    if (!m_document->isLive(m_section))
        return gone(member);
    // Completing both dimensions first means that setting only the width never leaves a size
    // element without a height, and the orientation branch below always has two numbers to compare
    // and swap.
    pugi::xml_node size = WordXml::ensureChild(m_section, "w:pgSz", WordXml::SECTPR_ORDER);
    for (const char *a : {"w:w", "w:h"})
        if (!size.attribute(a))
            WordXml::setAttribute(size, a, defaultTwips(a));
    if (m) {
        bool ok = false;
        // Written as a negated range test so that NaN, which fails every comparison, is refused
        // too. The upper limit is 22 inches * 72 = 1584 points.
        const double points = value.toDouble(&ok);
        // Word refuses margins and sizes outside 0 .. 22 inches.
        if (!ok || !(points >= 0 && points <= 1584))
            return AutomationAnswer::Failed;
        pugi::xml_node element = WordXml::ensureChild(m_section, m->element, WordXml::SECTPR_ORDER);
        // A page margin element carries all its sides.
        if (std::strcmp(m->element, "w:pgMar") == 0) {
            const std::pair<const char *, long long> sides[] = {{"w:top", 1440},   {"w:right", 1440}, {"w:bottom", 1440},
                                                                {"w:left", 1440},  {"w:header", 720}, {"w:footer", 720},
                                                                {"w:gutter", 0}};
            for (const auto &side : sides)
                if (!element.attribute(side.first))
                    WordXml::setAttribute(element, side.first, side.second);
        }
        WordXml::setAttribute(element, m->attribute, qRound64(points * 20));
        m_document->touch();
        return AutomationAnswer::Done;
    }
    const int wanted = orientation(value);
    if (wanted < 0)
        return AutomationAnswer::Failed;
    const int width = size.attribute("w:w").as_int();
    const int height = size.attribute("w:h").as_int();
    // Swaps only when the page's shape disagrees with the request. A 11906 x 16838 page asked for
    // landscape becomes 16838 x 11906; asking again finds width > height and leaves it, so
    // repeated calls don't flip the page.
    if ((wanted == 1) != (width > height)) {
        WordXml::setAttribute(size, "w:w", height);
        WordXml::setAttribute(size, "w:h", width);
    }
    // Portrait is stored as the absence of the attribute, which get reads back as 0.
    if (wanted == 1)
        WordXml::setAttribute(size, "w:orient", "landscape");
    else
        size.remove_attribute("w:orient");
    m_document->touch();
    return AutomationAnswer::Done;
}
