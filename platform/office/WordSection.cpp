/*
 * Gives access to the page setup of one section. The w:sectPr node is checked to be live at the
 * time of the request, then passed on to a new WordPageSetup that works on the same document and
 * node.
 */
#include "platform/office/WordSection.h"

#include "platform/office/WordPackage.h"
#include "platform/office/WordPageSetup.h"

WordSection::WordSection(std::shared_ptr<WordPackage> document, pugi::xml_node section)
    : WordObject(std::move(document))
    , m_section(section)
{
}

AutomationAnswer WordSection::subObject(const AutomationMember &member, const QVariantList &, AutomationDispatchPtr *object)
{
    if (!member.is("pagesetup"))
        return AutomationAnswer::Unknown;
    if (!m_document->isLive(m_section))
        return gone(member);
    *object = std::make_shared<WordPageSetup>(m_document, m_section);
    return AutomationAnswer::Done;
}
