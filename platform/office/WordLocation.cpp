#include "platform/office/WordLocation.h"

#include "platform/office/WordBookmarks.h"
#include "platform/office/WordPackage.h"
#include "platform/office/WordPictures.h"
#include "platform/office/WordTables.h"

bool WordLocation::isLive(const WordPackage &document) const
{
    return document.isLive(node);
}

WordSlot WordLocation::clear(WordPackage &document) const
{
    return kind == Kind::Cell ? WordTables::clear(document, node) : WordBookmarks::clear(document, node);
}

bool WordLocation::setText(WordPackage &document, const QString &text) const
{
    return kind == Kind::Cell ? WordTables::setText(document, node, text) : WordBookmarks::setText(document, node, text);
}

QString WordLocation::text(WordPackage &document) const
{
    if (!document.isLive(node))
        return QString();
    return kind == Kind::Cell ? WordXml::text(node) : WordBookmarks::text(document, node);
}

std::vector<pugi::xml_node> WordLocation::paragraphs(WordPackage &document) const
{
    if (kind == Kind::Bookmark)
        return WordBookmarks::paragraphs(document, node);
    if (!document.isLive(node))
        return {};
    return WordXml::descendants(node, "w:p");
}

pugi::xml_node WordLocation::row() const
{
    return WordXml::ancestor(node, "w:tr");
}

int WordLocation::availableWidth(WordPackage &document) const
{
    const pugi::xml_node tc = kind == Kind::Cell ? node : WordXml::ancestor(node, "w:tc");
    if (tc)
        return WordTables::contentWidth(tc);
    const pugi::xml_node paragraph = WordXml::ancestor(node, "w:p");
    return WordPictures::sectionTextWidth(document, paragraph ? paragraph : node);
}
