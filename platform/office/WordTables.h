#pragma once
// Tables of a Word document: addressing tables, rows and cells as Word numbers them, and the
// edits the report needs (row deletion, horizontal merges, cell text). Cells are counted as
// they stand in their row, so a merged cell counts once.

#include "platform/office/WordXml.h"

#include <QString>

#include <vector>

class WordPackage;

namespace WordTables {

// Tables of the main story in order (also those inside block-level content controls).
std::vector<pugi::xml_node> tables(pugi::xml_node body);
std::vector<pugi::xml_node> rows(pugi::xml_node table);
std::vector<pugi::xml_node> cells(pugi::xml_node row);
int gridSpan(pugi::xml_node cell);
// 0-based grid column where a cell starts.
int gridColumn(pugi::xml_node cell);
// A cell continuing a vertical merge from the row above.
bool isMergeContinuation(pugi::xml_node cell);
bool isMergeStart(pugi::xml_node cell);
// Cell (row, column), both 1-based; null when out of range or covered by a vertical merge.
pugi::xml_node cell(pugi::xml_node table, int row, int column);

// Deletes a row. Bookmarks cut by the deletion lose their other marker; a vertical merge
// starting in the row starts in the row below instead; a table left without rows goes.
bool deleteRow(WordPackage &document, pugi::xml_node row);
// Merges two cells of one row and every cell between them into the leftmost: grid spans and
// widths add up, the contents of the cells that show something follow each other as
// paragraphs, bookmarks of empty cells move along. The other cells leave the document.
// False for cells of different rows or cells in a vertical merge.
bool merge(WordPackage &document, pugi::xml_node first, pugi::xml_node second);
// Empties a cell to one paragraph (keeping its paragraph properties) and tells where new
// content goes, with the run properties of the cell's first run.
WordSlot clear(WordPackage &document, pugi::xml_node cell);
bool setText(WordPackage &document, pugi::xml_node cell, const QString &text);
// Twips available for content in the cell: its width less its left and right margins.
int contentWidth(pugi::xml_node cell);

}
