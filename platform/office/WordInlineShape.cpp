/*
 * Exposes the size of one inline picture by handing its stored node to WordPictures. Both
 * accessors test again that the node is still part of the document, because a script can hold this
 * object after the picture around it has been removed.
 */
#include "platform/office/WordInlineShape.h"

#include "platform/office/WordPackage.h"
#include "platform/office/WordPictures.h"

WordInlineShape::WordInlineShape(std::shared_ptr<WordPackage> document, pugi::xml_node shape)
    : WordObject(std::move(document))
    , m_shape(shape)
{
}

AutomationAnswer WordInlineShape::get(const AutomationMember &member, QVariant *value)
{
    if (!member.is("width") && !member.is("height"))
        return AutomationAnswer::Unknown;
    if (!m_document->isLive(m_shape))
        return gone(member);
    *value = member.is("width") ? WordPictures::width(m_shape) : WordPictures::height(m_shape);
    return AutomationAnswer::Done;
}

AutomationAnswer WordInlineShape::set(const AutomationMember &member, const QVariant &value)
{
    if (!member.is("width") && !member.is("height"))
        return AutomationAnswer::Unknown;
    if (!m_document->isLive(m_shape))
        return gone(member);
    bool ok = false;
    const double points = value.toDouble(&ok);
    if (!ok)
        return AutomationAnswer::Failed;
    // Only the conversion to a number is checked above; a size that WordPictures refuses comes
    // back as false and becomes Failed.
    const bool done = member.is("width") ? WordPictures::setWidth(*m_document, m_shape, points)
                                         : WordPictures::setHeight(*m_document, m_shape, points);
    return done ? AutomationAnswer::Done : AutomationAnswer::Failed;
}
