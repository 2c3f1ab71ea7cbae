#pragma once
// What a Range of our Word server stands for: the content of a bookmark or of a table cell.
// Ranges, paragraph formats, inline-shape collections and row collections are made from it.

#include "platform/office/WordXml.h"

#include <QString>

#include <vector>

class WordPackage;

struct WordLocation {
    enum class Kind { Bookmark, Cell };
    Kind kind = Kind::Bookmark;
    pugi::xml_node node;  // w:bookmarkStart or w:tc

    static WordLocation bookmark(pugi::xml_node start) { return {Kind::Bookmark, start}; }
    static WordLocation cell(pugi::xml_node tc) { return {Kind::Cell, tc}; }

    bool isLive(const WordPackage &document) const;
    // Empties the location; where new content goes (invalid when it cannot be emptied).
    WordSlot clear(WordPackage &document) const;
    bool setText(WordPackage &document, const QString &text) const;
    QString text(WordPackage &document) const;
    std::vector<pugi::xml_node> paragraphs(WordPackage &document) const;
    // The table row holding the location; null outside tables.
    pugi::xml_node row() const;
    // Twips available for a picture placed here.
    int availableWidth(WordPackage &document) const;
};
