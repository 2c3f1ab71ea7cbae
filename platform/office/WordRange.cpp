#include "platform/office/WordRange.h"

#include "platform/office/WordInlineShapes.h"
#include "platform/office/WordPackage.h"
#include "platform/office/WordParagraphFormat.h"
#include "platform/office/WordRows.h"

WordRange::WordRange(std::shared_ptr<WordPackage> document, WordLocation location)
    : WordObject(std::move(document))
    , m_location(location)
{
}

AutomationAnswer WordRange::subObject(const AutomationMember &member, const QVariantList &, AutomationDispatchPtr *object)
{
    const bool known = member.is("rows") || member.is("paragraphformat") || member.is("inlineshapes");
    if (!known)
        return AutomationAnswer::Unknown;
    if (!m_location.isLive(*m_document))
        return gone(member);
    if (member.is("rows")) {
        const pugi::xml_node row = m_location.row();
        if (row)
            *object = std::make_shared<WordRows>(m_document, std::vector<pugi::xml_node>{row});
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
    if (member.is("settext")) {
        QString text;
        if (!textArgument(args, 0, &text))
            return AutomationAnswer::Failed;
        return set(AutomationMember::parse("Text"), text);
    }
    return AutomationAnswer::Unknown;
}

AutomationAnswer WordRange::get(const AutomationMember &member, QVariant *value)
{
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
    if (!m_location.isLive(*m_document))
        return gone(member);
    return m_location.setText(*m_document, value.toString()) ? AutomationAnswer::Done : AutomationAnswer::Failed;
}
