/*
 * Edits the main document's XML directly: typing at the end of the body, page breaks, sections,
 * and tables with their style, borders, widths, merges and rows. Text goes through
 * currentParagraph, which finds or makes the paragraph at the end of the body, while the
 * document's cursor supplies font, size and bold for new runs and paragraph marks. Optional
 * property elements are created on demand by the ensure helpers, which are given the schema order
 * where it matters. Changes are reported with document.touch(); applyRunProperties leaves that to
 * its caller.
 */
#include "platform/office/WordBuilding.h"

#include "platform/office/WordCursor.h"
#include "platform/office/WordPackage.h"
#include "platform/office/WordPictures.h"
#include "platform/office/WordTables.h"

#include <QtMath>

#include <algorithm>
#include <cstring>

namespace {

bool named(pugi::xml_node node, const char *name)
{
    return std::strcmp(node.name(), name) == 0;
}

// A copy of a paragraph's properties for a new paragraph: section breaks and revision marks stay
// where they were.
void copyParagraphProperties(pugi::xml_node from, pugi::xml_node to)
{
    pugi::xml_node properties = from.child("w:pPr");
    if (!properties)
        return;
    pugi::xml_node copy = to.prepend_copy(properties);
    // A copied w:sectPr would end another section at the new paragraph, and copied revision marks
    // would claim a tracked change it never had.
    for (const char *name : {"w:sectPr", "w:pPrChange"})
        if (pugi::xml_node c = copy.child(name))
            copy.remove_child(c);
    if (pugi::xml_node mark = copy.child("w:rPr"))
        for (const char *name : {"w:ins", "w:del", "w:moveFrom", "w:moveTo"})
            if (pugi::xml_node c = mark.child(name))
                mark.remove_child(c);
}

// The paragraph mark of a new paragraph carries the cursor's formatting, so that Word shows an
// empty paragraph (or a table cell) at the size typing would have.
void markWithCursor(pugi::xml_node paragraph, const WordCursor &cursor)
{
    // A cursor that sets nothing adds nothing, so no empty w:pPr or w:rPr is left behind.
    if (cursor.fontName.isEmpty() && cursor.fontSize <= 0 && cursor.bold < 0)
        return;
    pugi::xml_node properties = WordXml::ensureFirstChild(paragraph, "w:pPr");
    pugi::xml_node mark = WordXml::ensureChild(properties, "w:rPr", WordXml::PPR_ORDER);
    WordBuilding::applyRunProperties(mark, cursor.fontName, cursor.fontSize, cursor.bold);
}

pugi::xml_node border(pugi::xml_node borders, const char *side, int lineStyle)
{
    pugi::xml_node b = borders.child(side);
    if (!b)
        b = borders.append_child(side);
    // Old attributes go first, so a former colour or width does not survive a change of line
    // style. For no line the element stays with the value "nil", which also overrides a border
    // coming from the table style.
    b.remove_attributes();
    WordXml::setAttribute(b, "w:val", lineStyle ? "single" : "nil");
    if (lineStyle) {
        WordXml::setAttribute(b, "w:sz", 4);
        WordXml::setAttribute(b, "w:space", "0");
        WordXml::setAttribute(b, "w:color", "auto");
    }
    return b;
}

// Border and cell-margin children in schema order.
const WordXml::Order BORDER_ORDER = {"w:top", "w:left", "w:start", "w:bottom", "w:right", "w:end", "w:insideH",
                                     "w:insideV"};
const WordXml::Order MARGIN_ORDER = {"w:top", "w:left", "w:start", "w:bottom", "w:right", "w:end"};

// Children of the cell a merge joins: its blocks (everything but its properties).
std::vector<pugi::xml_node> blocks(pugi::xml_node cell)
{
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node c = cell.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && !named(c, "w:tcPr"))
            found.push_back(c);
    return found;
}

std::vector<pugi::xml_node> gridColumns(pugi::xml_node table)
{
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node g : table.child("w:tblGrid").children("w:gridCol"))
        found.push_back(g);
    return found;
}

const char *TABLE_GRID_ID = "TableGrid";

}

namespace WordBuilding {

// Passes over trailing bookmark markers and the final w:sectPr. If the last block is then a
// paragraph it is used; otherwise, say after a table, a new one is inserted right behind that
// block. In a body without blocks the new paragraph still goes before w:sectPr, which has to stay
// last.
pugi::xml_node currentParagraph(WordPackage &document)
{
    pugi::xml_node body = document.body();
    pugi::xml_node last = body.last_child();
    while (last && (last.type() != pugi::node_element || named(last, "w:sectPr") || WordXml::isBookmarkMarker(last)))
        last = last.previous_sibling();
    if (last && named(last, "w:p"))
        return last;
    pugi::xml_node paragraph;
    if (last)
        paragraph = body.insert_child_after("w:p", last);
    else if (pugi::xml_node sectPr = body.child("w:sectPr"))
        paragraph = body.insert_child_before("w:p", sectPr);
    else
        paragraph = body.append_child("w:p");
    document.touch();
    return paragraph;
}

// An empty name, a size of 0 or less and a negative bold each mean that the existing setting is
// left as it is.
void applyRunProperties(pugi::xml_node properties, const QString &fontName, double size, int bold)
{
    if (!fontName.isEmpty()) {
        pugi::xml_node fonts = WordXml::ensureChild(properties, "w:rFonts", WordXml::RPR_ORDER);
        const QByteArray name = fontName.toUtf8();
        for (const char *slot : {"w:ascii", "w:hAnsi", "w:eastAsia", "w:cs"})
            WordXml::setAttribute(fonts, slot, name.constData());
    }
    if (bold >= 0) {
        for (const char *name : {"w:b", "w:bCs"}) {
            pugi::xml_node b = WordXml::ensureChild(properties, name, WordXml::RPR_ORDER);
            // Without w:val the element means on; a w:val of 0 switches bold off even where a
            // style turns it on.
            b.remove_attributes();
            if (!bold)
                WordXml::setAttribute(b, "w:val", "0");
        }
    }
    if (size > 0) {
        // Word stores sizes in half-points: 10.5 becomes 21, and 10.25 is rounded from 20.5 to 21.
        const long long halfPoints = qRound64(size * 2);
        for (const char *name : {"w:sz", "w:szCs"})
            WordXml::setAttribute(WordXml::ensureChild(properties, name, WordXml::RPR_ORDER), "w:val", halfPoints);
    }
}

void typeText(WordPackage &document, const QString &text)
{
    WordCursor &cursor = document.cursor();
    cursor.collapse();
    pugi::xml_node paragraph = currentParagraph(document);
    if (text.isEmpty())
        return;
    pugi::xml_node run = paragraph.append_child("w:r");
    if (!cursor.fontName.isEmpty() || cursor.fontSize > 0 || cursor.bold >= 0)
        applyRunProperties(run.append_child("w:rPr"), cursor.fontName, cursor.fontSize, cursor.bold);
    WordXml::appendText(run, text);
    document.touch();
}

// Opens a paragraph after the current one with the same properties, then lets the cursor's
// settings override the formatting of the copied mark. The order matters: markWithCursor builds on
// the copied w:pPr, and copying afterwards would prepend a second one.
pugi::xml_node typeParagraph(WordPackage &document)
{
    WordCursor &cursor = document.cursor();
    cursor.collapse();
    pugi::xml_node current = currentParagraph(document);
    pugi::xml_node paragraph = current.parent().insert_child_after("w:p", current);
    copyParagraphProperties(current, paragraph);
    markWithCursor(paragraph, cursor);
    document.touch();
    return paragraph;
}

void insertPageBreak(WordPackage &document)
{
    document.cursor().collapse();
    pugi::xml_node paragraph = currentParagraph(document);
    pugi::xml_node run = paragraph.append_child("w:r");
    WordXml::setAttribute(run.append_child("w:br"), "w:type", "page");
    typeParagraph(document);
}

// Lists the sections in document order: those ending in a top-level paragraph's w:pPr, then the
// last one, whose w:sectPr is a child of the body. The result is never empty, which sectionOf
// relies on, but asking may add a w:sectPr to the document.
std::vector<pugi::xml_node> sections(WordPackage &document)
{
    std::vector<pugi::xml_node> found;
    pugi::xml_node body = document.body();
    for (pugi::xml_node p : body.children("w:p"))
        if (pugi::xml_node s = p.child("w:pPr").child("w:sectPr"))
            found.push_back(s);
    pugi::xml_node last = body.child("w:sectPr");
    if (!last) {
        // A body without its own section properties has Word's defaults: A4 here.
        last = body.append_child("w:sectPr");
        pugi::xml_node size = last.append_child("w:pgSz");
        // Sizes are in twips, 1440 to the inch, which leaves 11906 - 2 * 1440 = 9026 for text.
        WordXml::setAttribute(size, "w:w", 11906);
        WordXml::setAttribute(size, "w:h", 16838);
        pugi::xml_node margins = last.append_child("w:pgMar");
        for (const char *side : {"w:top", "w:right", "w:bottom", "w:left"})
            WordXml::setAttribute(margins, side, 1440);
        document.touch();
    }
    found.push_back(last);
    return found;
}

// A w:sectPr describes the section that ends with its paragraph, so the search runs forward from
// the paragraph's own block. A paragraph inside a table is first traced up to the table standing
// in the body. Without a later break, or for a node outside the body, the last section is
// returned.
pugi::xml_node sectionOf(WordPackage &document, pugi::xml_node paragraph)
{
    pugi::xml_node block = paragraph;
    while (block && block.parent() != document.body())
        block = block.parent();
    for (pugi::xml_node b = block; b; b = b.next_sibling())
        if (pugi::xml_node s = b.child("w:pPr").child("w:sectPr"))
            return s;
    return sections(document).back();
}

// Takes only a live paragraph standing directly in the body, 1 to 32767 rows and 1 to 63 columns;
// otherwise it returns a null node and changes nothing.
pugi::xml_node addTable(WordPackage &document, pugi::xml_node paragraph, int rows, int columns)
{
    if (!document.isLive(paragraph) || paragraph.parent() != document.body() || rows < 1 || columns < 1
        || rows > 32767 || columns > 63)
        return pugi::xml_node();
    const WordCursor &cursor = document.cursor();
    // Integer division: a text width of 9026 over 3 columns gives 3008 each, and the last 2 twips
    // are dropped.
    const int width = WordPictures::sectionTextWidth(document, paragraph) / columns;
    // An empty paragraph ends up below the table, which is put before it; one with content stays
    // above, and a new paragraph is added below. Either way a paragraph with this formatting
    // follows the table, where typing can go on.
    const bool empty = !WordXml::hasVisibleContent(paragraph);
    pugi::xml_node table = empty ? document.body().insert_child_before("w:tbl", paragraph)
                                 : document.body().insert_child_after("w:tbl", paragraph);
    pugi::xml_node properties = table.append_child("w:tblPr");
    pugi::xml_node tableWidth = properties.append_child("w:tblW");
    WordXml::setAttribute(tableWidth, "w:w", "0");
    WordXml::setAttribute(tableWidth, "w:type", "auto");
    pugi::xml_node look = properties.append_child("w:tblLook");
    WordXml::setAttribute(look, "w:val", "04A0");
    pugi::xml_node grid = table.append_child("w:tblGrid");
    for (int c = 0; c < columns; ++c)
        WordXml::setAttribute(grid.append_child("w:gridCol"), "w:w", width);
    for (int r = 0; r < rows; ++r) {
        pugi::xml_node row = table.append_child("w:tr");
        for (int c = 0; c < columns; ++c) {
            pugi::xml_node cell = row.append_child("w:tc");
            pugi::xml_node cellWidth = cell.append_child("w:tcPr").append_child("w:tcW");
            WordXml::setAttribute(cellWidth, "w:w", width);
            WordXml::setAttribute(cellWidth, "w:type", "dxa");
            pugi::xml_node cellParagraph = cell.append_child("w:p");
            copyParagraphProperties(paragraph, cellParagraph);
            markWithCursor(cellParagraph, cursor);
        }
    }
    if (!empty) {
        pugi::xml_node after = document.body().insert_child_after("w:p", table);
        copyParagraphProperties(paragraph, after);
        markWithCursor(after, cursor);
    }
    document.touch();
    return table;
}

// Only the three spellings below are accepted, case included; other names leave the document
// untouched and return false. The style is defined in the styles part when it is missing there,
// then referenced by its id from the table.
bool setTableStyle(WordPackage &document, pugi::xml_node table, const QString &name)
{
    const QString wanted = name.trimmed();
    if (wanted != QLatin1String("Table Grid") && wanted != QLatin1String("TableGrid")
        && wanted != QStringLiteral("网格型"))
        return false;
    XmlPart *styles = document.styles(true);
    if (!styles)
        return false;
    pugi::xml_node root = styles->root();
    // A style the document already has under Word's name keeps its own id.
    QByteArray id;
    bool hasNormalTable = false;
    for (pugi::xml_node s : root.children("w:style")) {
        const char *styleName = s.child("w:name").attribute("w:val").value();
        if (std::strcmp(s.attribute("w:type").value(), "table") != 0)
            continue;
        if (std::strcmp(styleName, "Table Grid") == 0 || std::strcmp(s.attribute("w:styleId").value(), TABLE_GRID_ID) == 0)
            id = s.attribute("w:styleId").value();
        if (std::strcmp(styleName, "Normal Table") == 0)
            hasNormalTable = true;
    }
    if (id.isEmpty()) {
        id = TABLE_GRID_ID;
        pugi::xml_node style = root.append_child("w:style");
        WordXml::setAttribute(style, "w:type", "table");
        WordXml::setAttribute(style, "w:styleId", TABLE_GRID_ID);
        WordXml::setAttribute(style.append_child("w:name"), "w:val", "Table Grid");
        // The new style builds on the document's Normal Table through the id that style has there;
        // without one w:basedOn is left out, so it cannot point to a missing style.
        if (hasNormalTable)
            for (pugi::xml_node s : root.children("w:style"))
                if (std::strcmp(s.child("w:name").attribute("w:val").value(), "Normal Table") == 0)
                    WordXml::setAttribute(style.append_child("w:basedOn"), "w:val", s.attribute("w:styleId").value());
        WordXml::setAttribute(style.append_child("w:uiPriority"), "w:val", 59);
        pugi::xml_node spacing = style.append_child("w:pPr").append_child("w:spacing");
        WordXml::setAttribute(spacing, "w:after", "0");
        WordXml::setAttribute(spacing, "w:line", 240);
        WordXml::setAttribute(spacing, "w:lineRule", "auto");
        pugi::xml_node borders = style.append_child("w:tblPr").append_child("w:tblBorders");
        for (const char *side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"})
            border(borders, side, 1);
        styles->setModified();
    }
    pugi::xml_node properties = WordXml::ensureFirstChild(table, "w:tblPr");
    WordXml::setAttribute(WordXml::ensureChild(properties, "w:tblStyle", WordXml::TBLPR_ORDER), "w:val", id.constData());
    document.touch();
    return true;
}

// Sets either the two inner sides or the four outer ones and leaves the other group as it is. A
// line style other than 0 and 1 is refused before anything changes.
bool setBorders(WordPackage &document, pugi::xml_node table, bool inside, int lineStyle)
{
    if (lineStyle != 0 && lineStyle != 1)
        return false;
    pugi::xml_node properties = WordXml::ensureFirstChild(table, "w:tblPr");
    pugi::xml_node borders = WordXml::ensureChild(properties, "w:tblBorders", WordXml::TBLPR_ORDER);
    const std::vector<const char *> sides = inside ? std::vector<const char *>{"w:insideH", "w:insideV"}
                                                   : std::vector<const char *>{"w:top", "w:left", "w:bottom", "w:right"};
    for (const char *side : sides) {
        // ensureChild puts a missing side at its schema position; border() alone would append it
        // at the end.
        pugi::xml_node b = WordXml::ensureChild(borders, side, BORDER_ORDER);
        border(borders, b.name(), lineStyle);
    }
    document.touch();
    return true;
}

void setCellMargin(WordPackage &document, pugi::xml_node table, const char *side, int twips)
{
    pugi::xml_node properties = WordXml::ensureFirstChild(table, "w:tblPr");
    pugi::xml_node margins = WordXml::ensureChild(properties, "w:tblCellMar", WordXml::TBLPR_ORDER);
    pugi::xml_node m = WordXml::ensureChild(margins, side, MARGIN_ORDER);
    WordXml::setAttribute(m, "w:w", qMax(0, twips));
    WordXml::setAttribute(m, "w:type", "dxa");
    document.touch();
}

void setTableWidth(WordPackage &document, pugi::xml_node table, const char *type, int value)
{
    pugi::xml_node properties = WordXml::ensureFirstChild(table, "w:tblPr");
    pugi::xml_node width = WordXml::ensureChild(properties, "w:tblW", WordXml::TBLPR_ORDER);
    // An automatic width carries no number, so value is ignored for "auto"; otherwise it is in the
    // unit that type names.
    WordXml::setAttribute(width, "w:w", std::strcmp(type, "auto") == 0 ? 0 : qMax(0, value));
    WordXml::setAttribute(width, "w:type", type);
    document.touch();
}

int columnCount(pugi::xml_node table)
{
    return int(gridColumns(table).size());
}

// An answer of -1 means there is no such column, 0 a column whose width is missing.
int columnWidth(pugi::xml_node table, int column)
{
    const std::vector<pugi::xml_node> grid = gridColumns(table);
    return column >= 0 && column < int(grid.size()) ? grid[size_t(column)].attribute("w:w").as_int(0) : -1;
}

bool setColumnWidth(WordPackage &document, pugi::xml_node table, int column, int twips)
{
    const std::vector<pugi::xml_node> grid = gridColumns(table);
    if (column < 0 || column >= int(grid.size()) || twips < 0)
        return false;
    // The grid is changed first because cell widths are summed from it. With columns of 2000, 3000
    // and 4000, setting column 1 to 3500 gives a cell spanning columns 0 and 1 a width of 5500.
    WordXml::setAttribute(grid[size_t(column)], "w:w", twips);
    for (pugi::xml_node row : WordTables::rows(table)) {
        for (pugi::xml_node cell : WordTables::cells(row)) {
            const int first = WordTables::gridColumn(cell);
            const int last = first + WordTables::gridSpan(cell);
            if (column < first || column >= last)
                continue;
            int width = 0;
            for (int c = first; c < last && c < int(grid.size()); ++c)
                width += grid[size_t(c)].attribute("w:w").as_int(0);
            setCellWidth(document, cell, width);
        }
    }
    document.touch();
    return true;
}

void setCellWidth(WordPackage &document, pugi::xml_node cell, int twips)
{
    pugi::xml_node properties = WordXml::ensureFirstChild(cell, "w:tcPr");
    pugi::xml_node width = WordXml::ensureChild(properties, "w:tcW", WordXml::TCPR_ORDER);
    WordXml::setAttribute(width, "w:w", qMax(0, twips));
    WordXml::setAttribute(width, "w:type", "dxa");
    document.touch();
}

int cellWidth(pugi::xml_node cell)
{
    pugi::xml_node width = cell.child("w:tcPr").child("w:tcW");
    const char *type = width.attribute("w:type").value();
    // A missing type counts as twips. Percentages and automatic widths are no use here, so the
    // grid columns under the cell are added up instead: a span of 2 over 3000 and 2500 gives 5500.
    if (width && (!*type || std::strcmp(type, "dxa") == 0))
        return width.attribute("w:w").as_int(0);
    pugi::xml_node table = WordXml::ancestor(cell, "w:tbl");
    const int first = WordTables::gridColumn(cell);
    int sum = 0;
    for (int c = first; c < first + WordTables::gridSpan(cell); ++c)
        sum += qMax(0, columnWidth(table, c));
    return sum;
}

// Joins the cells from top down to bottom in one grid column. All checks come before the first
// change, so a refusal leaves the table as it was: both cells must share the table, starting
// column and span, bottom must lie below top, and each row on the way needs a matching cell
// outside any merge.
bool mergeVertical(WordPackage &document, pugi::xml_node top, pugi::xml_node bottom)
{
    pugi::xml_node table = WordXml::ancestor(top, "w:tbl");
    if (!table || table != WordXml::ancestor(bottom, "w:tbl") || top == bottom)
        return false;
    const int column = WordTables::gridColumn(top);
    const int span = WordTables::gridSpan(top);
    if (WordTables::gridColumn(bottom) != column || WordTables::gridSpan(bottom) != span)
        return false;
    const std::vector<pugi::xml_node> rows = WordTables::rows(table);
    const auto topRow = std::find(rows.begin(), rows.end(), WordXml::ancestor(top, "w:tr"));
    const auto bottomRow = std::find(rows.begin(), rows.end(), WordXml::ancestor(bottom, "w:tr"));
    if (topRow == rows.end() || bottomRow == rows.end() || bottomRow <= topRow)
        return false;
    // The cells of that column in every row from top to bottom, none already in a merge.
    std::vector<pugi::xml_node> merged;
    for (auto r = topRow; r <= bottomRow; ++r) {
        pugi::xml_node found;
        // Cells are matched by grid column, not by their index, because earlier cells in a row may
        // span several columns.
        for (pugi::xml_node c : WordTables::cells(*r))
            if (WordTables::gridColumn(c) == column && WordTables::gridSpan(c) == span)
                found = c;
        if (!found || found.child("w:tcPr").child("w:vMerge"))
            return false;
        merged.push_back(found);
    }
    for (size_t i = 1; i < merged.size(); ++i) {
        pugi::xml_node cell = merged[i];
        if (WordXml::hasVisibleContent(cell)) {
            // A blank top cell gives up its empty blocks before the first content arrives, so the
            // merged text does not start with a blank line. Cells without visible content
            // contribute nothing.
            if (!WordXml::hasVisibleContent(top))
                for (pugi::xml_node b : blocks(top))
                    document.detach(b);
            for (pugi::xml_node b : blocks(cell))
                top.append_move(b);
        }
        // A continuation cell keeps one empty paragraph.
        for (pugi::xml_node b : blocks(cell))
            document.detach(b);
        cell.append_child("w:p");
        pugi::xml_node properties = WordXml::ensureFirstChild(cell, "w:tcPr");
        WordXml::ensureChild(properties, "w:vMerge", WordXml::TCPR_ORDER);
    }
    // The moved blocks may hold no paragraph, for instance only a table, and a cell needs one.
    if (!top.child("w:p"))
        top.append_child("w:p");
    pugi::xml_node properties = WordXml::ensureFirstChild(top, "w:tcPr");
    WordXml::setAttribute(WordXml::ensureChild(properties, "w:vMerge", WordXml::TCPR_ORDER), "w:val", "restart");
    document.touch();
    return true;
}

// Copies the row for its widths, spans and formatting, then empties the copy: each cell keeps one
// paragraph with nothing but its w:pPr. Bookmark markers inside the cells go with the rest, so
// they are not duplicated. Inserted above the first row of a merge, the copy loses that merge's
// start, while a continuation cell keeps its w:vMerge.
pugi::xml_node insertRowBefore(WordPackage &document, pugi::xml_node row)
{
    if (!document.isLive(row))
        return pugi::xml_node();
    pugi::xml_node copy = row.parent().insert_copy_before(row, row);
    for (pugi::xml_node cell : WordTables::cells(copy)) {
        pugi::xml_node paragraph = cell.child("w:p");
        // The copied nodes are not yet known outside this function, so they are removed outright,
        // without document.detach.
        for (pugi::xml_node b : blocks(cell))
            if (b != paragraph)
                cell.remove_child(b);
        if (!paragraph)
            paragraph = cell.append_child("w:p");
        for (pugi::xml_node c = paragraph.first_child(); c;) {
            pugi::xml_node next = c.next_sibling();
            if (!named(c, "w:pPr"))
                paragraph.remove_child(c);
            c = next;
        }
        // The new row continues a merge that runs through it, and starts none of its own.
        if (WordTables::isMergeStart(cell))
            cell.child("w:tcPr").remove_child("w:vMerge");
    }
    document.touch();
    return copy;
}

void setRowHeight(WordPackage &document, pugi::xml_node row, int twips, bool exact)
{
    pugi::xml_node properties = row.child("w:trPr");
    if (!properties) {
        // w:trPr has to follow w:tblPrEx where a row has one; otherwise it comes first.
        pugi::xml_node before = row.child("w:tblPrEx");
        properties = before ? row.insert_child_after("w:trPr", before) : row.prepend_child("w:trPr");
    }
    pugi::xml_node height = WordXml::ensureChild(properties, "w:trHeight", WordXml::TRPR_ORDER);
    WordXml::setAttribute(height, "w:val", qMax(0, twips));
    WordXml::setAttribute(height, "w:hRule", exact ? "exact" : "atLeast");
    document.touch();
}

}
