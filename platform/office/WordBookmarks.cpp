/*
 * Finds bookmarks by name, reads their text and paragraphs, and replaces their content while
 * keeping both markers. A bookmark is identified by its start marker; endOf follows document order
 * to the end marker with the same w:id, and clear, text and paragraphs build on that. Replacing
 * goes through clear, which removes the content and returns the slot where setText inserts a run.
 * Clearing can take other bookmarks' markers with it, so it finishes with removeOrphans.
 */
#include "platform/office/WordBookmarks.h"

#include "platform/office/WordPackage.h"

#include <QHash>

#include <algorithm>

#include <cstring>

namespace {

bool named(pugi::xml_node node, const char *name)
{
    return std::strcmp(node.name(), name) == 0;
}

// The paragraph a marker sits in (directly or inside a hyperlink, field ...); null at block level.
pugi::xml_node paragraphOf(pugi::xml_node node)
{
    return WordXml::ancestor(node, "w:p");
}

// Run properties of the first run in or at a node.
bool firstRunIn(pugi::xml_node node, pugi::xml_node *properties)
{
    // True means a run was found, even one without w:rPr; properties is then null and callers do
    // not look further for formatting.
    if (named(node, "w:r")) {
        *properties = node.child("w:rPr");
        return true;
    }
    const std::vector<pugi::xml_node> runs = WordXml::descendants(node, "w:r");
    if (runs.empty())
        return false;
    *properties = runs.front().child("w:rPr");
    return true;
}

// Run properties of the first run among the siblings strictly between two nodes (to null:
// up to the last sibling).
bool firstRunBetween(pugi::xml_node from, pugi::xml_node to, pugi::xml_node *properties)
{
    for (pugi::xml_node n = from.next_sibling(); n && n != to; n = n.next_sibling())
        if (firstRunIn(n, properties))
            return true;
    return false;
}

// Run properties of the nearest run before a node within its paragraph.
bool runBefore(pugi::xml_node node, pugi::xml_node paragraph, pugi::xml_node *properties)
{
    // Climbs from the node towards the paragraph, so a marker inside a hyperlink also sees the
    // runs before the hyperlink. Siblings are walked backwards and the last run of a container is
    // taken, since that is the nearest one.
    for (pugi::xml_node n = node; n && n != paragraph; n = n.parent()) {
        for (pugi::xml_node s = n.previous_sibling(); s; s = s.previous_sibling()) {
            if (named(s, "w:r")) {
                *properties = s.child("w:rPr");
                return true;
            }
            const std::vector<pugi::xml_node> runs = WordXml::descendants(s, "w:r");
            if (!runs.empty()) {
                *properties = runs.back().child("w:rPr");
                return true;
            }
        }
    }
    return false;
}

// Detaches the siblings strictly between two nodes (from and to may be null: from the first,
// up to the last). Other bookmarks' markers stay where they are.
void detachBetween(WordPackage &document, pugi::xml_node parent, pugi::xml_node from, pugi::xml_node to,
                   bool keepMarkers)
{
    pugi::xml_node n = from ? from.next_sibling() : parent.first_child();
    while (n && n != to) {
        // The next sibling is fetched first because detaching n takes it out of the sibling chain.
        // A w:pPr stays as well, so a paragraph emptied here keeps its formatting.
        pugi::xml_node next = n.next_sibling();
        if (!(keepMarkers && WordXml::isBookmarkMarker(n)) && !named(n, "w:pPr"))
            document.detach(n);
        n = next;
    }
}

}

namespace WordBookmarks {

pugi::xml_node find(WordPackage &document, const QString &name)
{
    const QByteArray wanted = name.toUtf8();
    for (pugi::xml_node start : WordXml::descendants(document.body(), "w:bookmarkStart"))
        if (wanted == start.attribute("w:name").value())
            return start;
    return pugi::xml_node();
}

pugi::xml_node endOf(WordPackage &document, pugi::xml_node start)
{
    // The search covers the whole main part, not just the start's parent, because the end may sit
    // in another paragraph. Ids are compared as text.
    const pugi::xml_node scope = document.main().root();
    const char *id = start.attribute("w:id").value();
    for (pugi::xml_node n = WordXml::nextInScope(start, scope); n; n = WordXml::nextInScope(n, scope))
        if (named(n, "w:bookmarkEnd") && std::strcmp(n.attribute("w:id").value(), id) == 0)
            return n;
    return pugi::xml_node();
}

WordSlot clear(WordPackage &document, pugi::xml_node start)
{
    WordSlot slot;
    if (!document.isLive(start))
        return slot;
    const pugi::xml_node end = endOf(document, start);
    if (!end)
        return slot;
    pugi::xml_node parent = start.parent();
    pugi::xml_node startParagraph = paragraphOf(start);
    const pugi::xml_node endParagraph = paragraphOf(end);

    // Formatting is looked up before anything is detached, as the search walks the very siblings
    // that are then removed.
    pugi::xml_node properties;
    if (parent == end.parent() && startParagraph) {
        // Within one paragraph (or one hyperlink, field ... of it).
        if (!firstRunBetween(start, end, &properties) && !runBefore(start, startParagraph, &properties))
            properties = WordXml::paragraphMarkProperties(startParagraph);
        detachBetween(document, parent, start, end, true);
        slot = {parent, end, properties};
    } else if (startParagraph && endParagraph && startParagraph != endParagraph && parent == startParagraph
               && end.parent() == endParagraph && startParagraph.parent() == endParagraph.parent()) {
        // Over several paragraphs of one story: the start paragraph takes the end's rest.
        bool found = firstRunBetween(start, pugi::xml_node(), &properties);
        // Searches in reading order: the rest of the start paragraph, the blocks between, then the
        // end paragraph up to the marker. Once a run has turned up, found stops the later loops.
        for (pugi::xml_node n = startParagraph.next_sibling(); !found && n && n != endParagraph; n = n.next_sibling())
            found = firstRunIn(n, &properties);
        for (pugi::xml_node n = endParagraph.first_child(); !found && n && n != end; n = n.next_sibling())
            found = firstRunIn(n, &properties);
        if (!found && !runBefore(start, startParagraph, &properties))
            properties = WordXml::paragraphMarkProperties(startParagraph);
        // Other bookmarks' markers go too in these three steps; a partner left outside the range
        // is dropped by removeOrphans below.
        detachBetween(document, startParagraph, start, pugi::xml_node(), false);
        detachBetween(document, startParagraph.parent(), startParagraph, endParagraph, false);
        detachBetween(document, endParagraph, pugi::xml_node(), end, false);
        // Moves the end marker and all that follows it into the start paragraph. With [ and ] as
        // markers, the paragraphs "A[b" and "c]D" become "A[]D", and the slot lies just before the
        // end marker.
        for (pugi::xml_node n = end; n;) {
            pugi::xml_node next = n.next_sibling();
            startParagraph.append_move(n);
            n = next;
        }
        document.detach(endParagraph);
        slot = {startParagraph, end, properties};
    } else if (parent == end.parent() && !startParagraph) {
        // Around whole paragraphs at block level: one new paragraph takes their place.
        firstRunBetween(start, end, &properties);
        pugi::xml_node firstParagraph;
        // The first paragraph of the range lends its w:pPr to the replacement, so it is noted
        // before detachBetween takes it out of the siblings.
        for (pugi::xml_node n = start.next_sibling(); n && n != end && !firstParagraph; n = n.next_sibling())
            if (named(n, "w:p"))
                firstParagraph = n;
        detachBetween(document, parent, start, end, false);
        pugi::xml_node paragraph = parent.insert_child_before("w:p", end);
        if (firstParagraph && firstParagraph.child("w:pPr"))
            paragraph.append_copy(firstParagraph.child("w:pPr"));
        slot = {paragraph, pugi::xml_node(), properties};
    } else {
        // The markers sit in places that cannot be joined, such as two table cells; nothing has
        // been changed, and the slot is returned unset.
        return slot;
    }
    document.touch();
    removeOrphans(document);
    return slot;
}

bool setText(WordPackage &document, pugi::xml_node start, const QString &text)
{
    const WordSlot slot = clear(document, start);
    if (!slot.isValid())
        return false;
    // An empty text still clears the bookmark and succeeds, leaving just the markers.
    if (!text.isEmpty())
        WordXml::appendText(WordXml::insertRun(slot), text);
    return true;
}

QString text(WordPackage &document, pugi::xml_node start)
{
    const pugi::xml_node end = endOf(document, start);
    if (!document.isLive(start) || !end)
        return QString();
    // The runs met in document order between the markers; a paragraph entered after another
    // one starts a new line.
    QString out;
    const pugi::xml_node scope = document.main().root();
    // A bookmark starting inside a paragraph gets a line break at the next w:p; one starting at
    // block level gets none before its first paragraph. For "A[b", "cd" and "e]F" the result is b,
    // cd and e on three lines.
    bool inParagraph = bool(paragraphOf(start));
    for (pugi::xml_node n = WordXml::nextInScope(start, scope); n && n != end; n = WordXml::nextInScope(n, scope)) {
        if (named(n, "w:p")) {
            if (inParagraph)
                out += QLatin1Char('\n');
            inParagraph = true;
        } else if (named(n, "w:r")) {
            out += WordXml::text(n);
        }
    }
    return out;
}

std::vector<pugi::xml_node> paragraphs(WordPackage &document, pugi::xml_node start)
{
    std::vector<pugi::xml_node> found;
    const pugi::xml_node end = endOf(document, start);
    if (!document.isLive(start) || !end)
        return found;
    if (pugi::xml_node p = paragraphOf(start))
        found.push_back(p);
    const pugi::xml_node scope = document.main().root();
    for (pugi::xml_node n = WordXml::nextInScope(start, scope); n && n != end; n = WordXml::nextInScope(n, scope))
        if (named(n, "w:p"))
            found.push_back(n);
    // The check keeps a paragraph that holds both markers, or was met on the way, from being
    // listed twice.
    if (pugi::xml_node p = paragraphOf(end))
        if (std::find(found.begin(), found.end(), p) == found.end())
            found.push_back(p);
    return found;
}

void removeOrphans(WordPackage &document)
{
    const pugi::xml_node root = document.main().root();
    const std::vector<pugi::xml_node> starts = WordXml::descendants(root, "w:bookmarkStart");
    const std::vector<pugi::xml_node> ends = WordXml::descendants(root, "w:bookmarkEnd");
    // Both sides are collected before the first detach, so removing a start cannot change which
    // ends count as paired. Pairing goes by w:id alone.
    QHash<QByteArray, int> startIds, endIds;
    for (pugi::xml_node s : starts)
        ++startIds[QByteArray(s.attribute("w:id").value())];
    for (pugi::xml_node e : ends)
        ++endIds[QByteArray(e.attribute("w:id").value())];
    for (pugi::xml_node s : starts)
        if (!endIds.contains(QByteArray(s.attribute("w:id").value())))
            document.detach(s);
    for (pugi::xml_node e : ends)
        if (!startIds.contains(QByteArray(e.attribute("w:id").value())))
            document.detach(e);
}

}
