#pragma once
// What a Range of our Word server stands for: the content of a bookmark, a table cell, a
// paragraph (where the selection types), a table row or the whole main story.
// Ranges, paragraph formats, inline-shape collections and row collections are made from it.

#include "platform/office/WordXml.h"

#include <QString>

#include <vector>

class WordPackage;

struct WordLocation {
    enum class Kind { Bookmark, Cell, Paragraph, Row, Story };
    Kind kind = Kind::Bookmark;
    pugi::xml_node node;  // w:bookmarkStart, w:tc, w:p, w:tr or w:body

    static WordLocation bookmark(pugi::xml_node start) { return {Kind::Bookmark, start}; }
    static WordLocation cell(pugi::xml_node tc) { return {Kind::Cell, tc}; }
    static WordLocation paragraph(pugi::xml_node p) { return {Kind::Paragraph, p}; }
    static WordLocation tableRow(pugi::xml_node tr) { return {Kind::Row, tr}; }
    static WordLocation story(pugi::xml_node body) { return {Kind::Story, body}; }

    bool isLive(const WordPackage &document) const;
    // Empties the location; where new content goes (invalid when it cannot be emptied: rows
    // and the whole story are not emptied).
    WordSlot clear(WordPackage &document) const;
    bool setText(WordPackage &document, const QString &text) const;
    QString text(WordPackage &document) const;
    std::vector<pugi::xml_node> paragraphs(WordPackage &document) const;
    // The table row holding the location; null outside tables.
    pugi::xml_node row() const;
    // The table rows within or holding the location, in document order.
    std::vector<pugi::xml_node> rows() const;
    // The first table cell within or holding the location; null when there is none.
    pugi::xml_node firstCell() const;
    // Twips available for a picture placed here.
    int availableWidth(WordPackage &document) const;
};
