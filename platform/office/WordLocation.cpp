/*
 * Maps a kind and a node onto what ranges need: emptying, replacing and reading text, listing
 * paragraphs and finding the table parts around them. Edits of cells and bookmarks are passed to
 * WordTables and WordBookmarks, and paragraphs are emptied here. The node is just a handle into
 * the XML: row, rows, firstCell and availableWidth walk from it without a test, so callers have to
 * check isLive first.
 */
#include "platform/office/WordLocation.h"

#include "platform/office/WordBookmarks.h"
#include "platform/office/WordPackage.h"
#include "platform/office/WordPictures.h"
#include "platform/office/WordTables.h"

#include <cstring>

bool WordLocation::isLive(const WordPackage &document) const
{
    return document.isLive(node);
}

WordSlot WordLocation::clear(WordPackage &document) const
{
    switch (kind) {
    case Kind::Cell:
        return WordTables::clear(document, node);
    case Kind::Bookmark:
        return WordBookmarks::clear(document, node);
    case Kind::Paragraph: {
        if (!document.isLive(node))
            return WordSlot();
        const std::vector<pugi::xml_node> runs = WordXml::descendants(node, "w:r");
        // Detached runs stay readable while the document lives, so their properties can be copied.
        const pugi::xml_node properties = runs.empty() ? WordXml::paragraphMarkProperties(node) : runs.front().child("w:rPr");
        // The next sibling is taken before c is detached, as c then loses its place. The
        // paragraph's properties and bookmark markers stay, so its format and any bookmark
        // starting or ending in it survive.
        for (pugi::xml_node c = node.first_child(); c;) {
            const pugi::xml_node next = c.next_sibling();
            if (std::strcmp(c.name(), "w:pPr") != 0 && !WordXml::isBookmarkMarker(c))
                document.detach(c);
            c = next;
        }
        const WordSlot slot{node, pugi::xml_node(), properties};
        document.touch();
        return slot;
    }
    case Kind::Row:
    case Kind::Story:
        break;
    }
    return WordSlot();
}

bool WordLocation::setText(WordPackage &document, const QString &text) const
{
    if (kind == Kind::Cell)
        return WordTables::setText(document, node, text);
    if (kind == Kind::Bookmark)
        return WordBookmarks::setText(document, node, text);
    // Rows and the story get here too; clear gives them an invalid slot, so they end in false with
    // nothing changed.
    const WordSlot slot = clear(document);
    if (!slot.isValid())
        return false;
    // Empty text counts as success and leaves the paragraph without a new run.
    if (!text.isEmpty())
        WordXml::appendText(WordXml::insertRun(slot), text);
    return true;
}

QString WordLocation::text(WordPackage &document) const
{
    if (!document.isLive(node))
        return QString();
    return kind == Kind::Bookmark ? WordBookmarks::text(document, node) : WordXml::text(node);
}

std::vector<pugi::xml_node> WordLocation::paragraphs(WordPackage &document) const
{
    if (kind == Kind::Bookmark)
        return WordBookmarks::paragraphs(document, node);
    if (!document.isLive(node))
        return {};
    if (kind == Kind::Paragraph)
        return {node};
    return WordXml::descendants(node, "w:p");
}

pugi::xml_node WordLocation::row() const
{
    return kind == Kind::Row ? node : WordXml::ancestor(node, "w:tr");
}

std::vector<pugi::xml_node> WordLocation::rows() const
{
    if (kind == Kind::Story)
        return WordXml::descendants(node, "w:tr");
    // Outside a table the list is empty rather than holding one null node.
    const pugi::xml_node holding = row();
    return holding ? std::vector<pugi::xml_node>{holding} : std::vector<pugi::xml_node>{};
}

pugi::xml_node WordLocation::firstCell() const
{
    if (kind == Kind::Cell)
        return node;
    if (kind == Kind::Row || kind == Kind::Story) {
        const std::vector<pugi::xml_node> cells = WordXml::descendants(node, "w:tc");
        return cells.empty() ? pugi::xml_node() : cells.front();
    }
    return WordXml::ancestor(node, "w:tc");
}

int WordLocation::availableWidth(WordPackage &document) const
{
    // The cell limits the picture before the page does: a bookmark inside a table cell gets the
    // cell's content width, not that of the section.
    const pugi::xml_node tc = kind == Kind::Cell ? node : WordXml::ancestor(node, "w:tc");
    if (tc)
        return WordTables::contentWidth(tc);
    const pugi::xml_node paragraph = WordXml::ancestor(node, "w:p");
    return WordPictures::sectionTextWidth(document, paragraph ? paragraph : node);
}
