/*
 * Puts a picture file into a range and hands back an object for the new picture. subObject and
 * call both lead to addPicture and differ just in how they return that object. addPicture checks
 * the argument and the range first, then the file, and changes the document last.
 */
#include "platform/office/WordInlineShapes.h"

#include "platform/office/WordInlineShape.h"
#include "platform/office/WordPackage.h"
#include "platform/office/WordPictures.h"

WordInlineShapes::WordInlineShapes(std::shared_ptr<WordPackage> document, WordLocation location)
    : WordObject(std::move(document))
    , m_location(location)
{
}

AutomationAnswer WordInlineShapes::subObject(const AutomationMember &member, const QVariantList &args,
                                             AutomationDispatchPtr *object)
{
    if (member.is("addpicture"))
        return addPicture(member, args, object);
    return AutomationAnswer::Unknown;
}

AutomationAnswer WordInlineShapes::call(const AutomationMember &member, const QVariantList &args, QVariant *result)
{
    if (!member.is("addpicture"))
        return AutomationAnswer::Unknown;
    // This stays null when the file was refused, although the answer is then still Done, so Done
    // alone does not prove that a picture was placed.
    AutomationDispatchPtr picture;
    const AutomationAnswer answer = addPicture(member, args, &picture);
    *result = toVariant(picture);
    return answer;
}

AutomationAnswer WordInlineShapes::addPicture(const AutomationMember &member, const QVariantList &args,
                                              AutomationDispatchPtr *object)
{
    QString path;
    if (!textArgument(args, 0, &path))
        return AutomationAnswer::Failed;
    if (!m_location.isLive(*m_document))
        return gone(member);
    // The file is read and checked before the range is emptied: a picture that cannot be
    // placed leaves the document as it was, and yields no object.
    WordPictures::PictureFile picture;
    QString error;
    if (!WordPictures::read(path, &picture, &error) || !WordPictures::canPlaceIn(*m_document, &error)) {
        qCDebug(lcAutomation).noquote() << "AddPicture:" << error;
        // The object is left unset and the script carries on; the reason is found in the debug
        // log.
        return AutomationAnswer::Done;
    }
    // Measured in a statement of its own, before the clear call in the arguments below empties the
    // range.
    const int width = m_location.availableWidth(*m_document);
    const pugi::xml_node shape = WordPictures::insert(*m_document, m_location.clear(*m_document), picture, width);
    if (!shape)
        return AutomationAnswer::Failed;
    *object = std::make_shared<WordInlineShape>(m_document, shape);
    return AutomationAnswer::Done;
}
