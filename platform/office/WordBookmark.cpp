/*
 * Represents a bookmark by its start marker and hands out a range located by that marker. Ranges
 * and selection first ask the document whether the marker is still live, because content can be
 * removed while a client keeps this object.
 */
#include "platform/office/WordBookmark.h"

#include "platform/office/WordLocation.h"
#include "platform/office/WordPackage.h"
#include "platform/office/WordRange.h"

WordBookmark::WordBookmark(std::shared_ptr<WordPackage> document, pugi::xml_node start)
    : WordObject(std::move(document))
    , m_start(start)
{
}

AutomationAnswer WordBookmark::subObject(const AutomationMember &member, const QVariantList &,
                                         AutomationDispatchPtr *object)
{
    if (!member.is("range"))
        return AutomationAnswer::Unknown;
    // Checked before the range is built, so a removed bookmark is reported through gone() instead
    // of yielding a range on a detached node.
    if (!m_document->isLive(m_start))
        return gone(member);
    *object = std::make_shared<WordRange>(m_document, WordLocation::bookmark(m_start));
    return AutomationAnswer::Done;
}

AutomationAnswer WordBookmark::call(const AutomationMember &member, const QVariantList &, QVariant *)
{
    if (!member.is("select"))
        return AutomationAnswer::Unknown;
    return m_document->isLive(m_start) ? AutomationAnswer::Done : gone(member);
}

AutomationAnswer WordBookmark::get(const AutomationMember &member, QVariant *value)
{
    if (!member.is("name"))
        return AutomationAnswer::Unknown;
    *value = QString::fromUtf8(m_start.attribute("w:name").value());
    return AutomationAnswer::Done;
}
