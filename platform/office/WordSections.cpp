/*
 * Counts the document's sections and hands them out by number. The list is asked of
 * WordBuilding::sections at each request and not kept, so numbers follow the document as it
 * stands.
 */
#include "platform/office/WordSections.h"

#include "platform/office/WordBuilding.h"
#include "platform/office/WordPackage.h"
#include "platform/office/WordSection.h"

WordSections::WordSections(std::shared_ptr<WordPackage> document)
    : WordObject(std::move(document))
{
}

AutomationAnswer WordSections::subObject(const AutomationMember &member, const QVariantList &args,
                                         AutomationDispatchPtr *object)
{
    if (!member.is("item"))
        return AutomationAnswer::Unknown;
    int number = 0;
    // The argument is judged before the document's state, so a missing number fails even when the
    // document is closed.
    if (!intArgument(args, 0, &number))
        return AutomationAnswer::Failed;
    if (m_document->isClosed())
        return gone(member);
    const std::vector<pugi::xml_node> sections = WordBuilding::sections(*m_document);
    // Number 1 is sections[0]. A number past the end answers Done without setting an object.
    if (number >= 1 && number <= int(sections.size()))
        *object = std::make_shared<WordSection>(m_document, sections[size_t(number - 1)]);
    return AutomationAnswer::Done;
}

AutomationAnswer WordSections::get(const AutomationMember &member, QVariant *value)
{
    if (!member.is("count"))
        return AutomationAnswer::Unknown;
    if (m_document->isClosed())
        return gone(member);
    *value = int(WordBuilding::sections(*m_document).size());
    return AutomationAnswer::Done;
}
