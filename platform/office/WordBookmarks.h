#pragma once
// Bookmarks of a Word document's main story: finding them, replacing what they hold, and
// keeping every w:bookmarkStart paired with its w:bookmarkEnd after content is removed.

#include "platform/office/WordXml.h"

#include <QString>

#include <vector>

class WordPackage;

namespace WordBookmarks {

// The start marker of the bookmark with exactly that name; null when there is none.
pugi::xml_node find(WordPackage &document, const QString &name);
// The end marker that pairs with a start marker; null when there is none.
pugi::xml_node endOf(WordPackage &document, pugi::xml_node start);

// Removes what lies between the markers and tells where new content goes: in the start's
// paragraph before the end marker, with the run properties of the first removed run, else
// of the nearest run before the start, else of the paragraph mark. The markers stay, so the
// new content is still the bookmark's. A bookmark running over several paragraphs of one
// story keeps the start paragraph, the end paragraph's rest joining it. Invalid for a
// bookmark without an end or one whose ends lie in different cells or stories.
WordSlot clear(WordPackage &document, pugi::xml_node start);
bool setText(WordPackage &document, pugi::xml_node start, const QString &text);
QString text(WordPackage &document, pugi::xml_node start);
// The paragraphs the bookmark's range touches.
std::vector<pugi::xml_node> paragraphs(WordPackage &document, pugi::xml_node start);

// Removes every start or end marker of the main part whose partner is gone.
void removeOrphans(WordPackage &document);

}
