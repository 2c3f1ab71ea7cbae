#pragma once
// The edits of our Word server that build a document piece by piece: typing at the end of the
// main story, page breaks, sections and their page setup, new tables and their shape (style,
// borders, cell margins, widths), vertical merges and new rows.

#include "platform/office/WordXml.h"

#include <QString>

#include <vector>

class WordPackage;
struct WordCursor;

namespace WordBuilding {

// The paragraph typing goes into: the last paragraph of the body, added when the body ends
// with something else.
pugi::xml_node currentParagraph(WordPackage &document);
// The text as a run with the cursor's formatting at the end of the current paragraph.
void typeText(WordPackage &document, const QString &text);
// A new current paragraph after the current one, with its paragraph properties.
pugi::xml_node typeParagraph(WordPackage &document);
// A page break closing the current paragraph; typing goes on in a new paragraph.
void insertPageBreak(WordPackage &document);
// Run properties for a font name, a size in points (0: none) and bold (-1: none).
void applyRunProperties(pugi::xml_node properties, const QString &fontName, double size, int bold);

// Section properties in document order (the body's own last).
std::vector<pugi::xml_node> sections(WordPackage &document);
// The section properties governing a paragraph.
pugi::xml_node sectionOf(WordPackage &document, pugi::xml_node paragraph);

// A rows x columns table of equal columns over the text width at a body paragraph: before it
// when it is empty (it then follows the table), else after it with a new empty paragraph after
// the table. Null for a paragraph outside the body or sizes out of range.
pugi::xml_node addTable(WordPackage &document, pugi::xml_node paragraph, int rows, int columns);
// Applies a table style by its name ("Table Grid", or Word's Chinese name of it), adding the
// style to the styles part when the document has none of that name. False for other names.
bool setTableStyle(WordPackage &document, pugi::xml_node table, const QString &name);
// Line style 0 (none) or 1 (single) of the inner or outer borders.
bool setBorders(WordPackage &document, pugi::xml_node table, bool inside, int lineStyle);
// Default cell margin of one side ("w:top", "w:left", "w:bottom", "w:right") in twips.
void setCellMargin(WordPackage &document, pugi::xml_node table, const char *side, int twips);
// Preferred width of the table: type "dxa" (twips), "pct" (fiftieths of a percent) or "auto".
void setTableWidth(WordPackage &document, pugi::xml_node table, const char *type, int value);
// Width of grid column `column` (0-based) in twips; cell widths follow their columns.
bool setColumnWidth(WordPackage &document, pugi::xml_node table, int column, int twips);
int columnWidth(pugi::xml_node table, int column);
int columnCount(pugi::xml_node table);
// Cell width in twips (that cell only).
void setCellWidth(WordPackage &document, pugi::xml_node cell, int twips);
// Cell width in twips from its own width or its grid columns.
int cellWidth(pugi::xml_node cell);
// Joins the cells of one column from `top` down to `bottom` into a vertical merge; the
// contents of the cells that show something follow each other in the top cell. False for
// cells of different columns or spans, or not top over bottom of one table.
bool mergeVertical(WordPackage &document, pugi::xml_node top, pugi::xml_node bottom);
// A new empty row before `row`, shaped like it.
pugi::xml_node insertRowBefore(WordPackage &document, pugi::xml_node row);
// Row height in twips, exactly or at least.
void setRowHeight(WordPackage &document, pugi::xml_node row, int twips, bool exact);

}
