/*
 * Finds the rows and cells of tables and changes them while keeping the markup valid. Lookups go
 * through collect(), which sees through wrappers but does not enter nested tables. deleteRow(),
 * merge() and clear() share one pattern: check that the nodes are live, move the content that must
 * survive, detach the rest, then call touch() and WordBookmarks::removeOrphans. Node lists are
 * gathered before anything is moved, so loops do not depend on siblings that change.
 */
#include "platform/office/WordTables.h"

#include "platform/office/WordBookmarks.h"
#include "platform/office/WordPackage.h"

#include <algorithm>
#include <cstring>

namespace {

// Word's default left and right cell margin (the "Normal Table" style).
constexpr int DEFAULT_CELL_MARGIN = 108;

bool named(pugi::xml_node node, const char *name)
{
    return std::strcmp(node.name(), name) == 0;
}

// Children of that name, looking through content controls and custom XML wrappers.
void collect(pugi::xml_node parent, const char *name, std::vector<pugi::xml_node> *out)
{
    // A match is taken but not searched further, so a table inside a cell is not counted among the
    // outer tables, nor its rows among the outer rows.
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (named(c, name))
            out->push_back(c);
        else if (named(c, "w:sdt"))
            collect(c.child("w:sdtContent"), name, out);
        else if (named(c, "w:customXml"))
            collect(c, name, out);
    }
}

// Block content of a cell: everything but its properties.
std::vector<pugi::xml_node> blocks(pugi::xml_node cell)
{
    // Returned as a list so that callers can detach or move the blocks while looping. Bookmark
    // markers directly in the cell count as blocks too.
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node c = cell.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && !named(c, "w:tcPr"))
            found.push_back(c);
    return found;
}

// A table cell must end with a paragraph (range markers such as bookmarks may follow it).
void endWithParagraph(pugi::xml_node cell)
{
    // Looks back past bookmark markers and non-element nodes. A cell ending in a nested table gets
    // an empty paragraph; one that already ends in a paragraph is left alone.
    pugi::xml_node last = cell.last_child();
    while (last && (last.type() != pugi::node_element || WordXml::isBookmarkMarker(last)))
        last = last.previous_sibling();
    if (!last || !named(last, "w:p"))
        cell.append_child("w:p");
}

int twips(pugi::xml_node width)
{
    // Width in twips, or -1 when it is absent or in another unit such as pct. A missing type
    // counts as dxa.
    const char *type = width.attribute("w:type").value();
    if (*type && std::strcmp(type, "dxa") != 0)
        return -1;
    return width.attribute("w:w").as_int(-1);
}

int margin(pugi::xml_node margins, const char *side, const char *sideAlias)
{
    // The alias is tried only when the first name is absent. -1 tells the caller to fall back to
    // the next source, while a stored 0 is a real margin.
    pugi::xml_node m = margins.child(side);
    if (!m)
        m = margins.child(sideAlias);
    return m ? twips(m) : -1;
}

}

namespace WordTables {

std::vector<pugi::xml_node> tables(pugi::xml_node body)
{
    std::vector<pugi::xml_node> found;
    collect(body, "w:tbl", &found);
    return found;
}

std::vector<pugi::xml_node> rows(pugi::xml_node table)
{
    std::vector<pugi::xml_node> found;
    collect(table, "w:tr", &found);
    return found;
}

std::vector<pugi::xml_node> cells(pugi::xml_node row)
{
    std::vector<pugi::xml_node> found;
    collect(row, "w:tc", &found);
    return found;
}

int gridSpan(pugi::xml_node cell)
{
    // Missing or nonsensical spans count as 1, so the column sums always advance.
    return std::max(1, cell.child("w:tcPr").child("w:gridSpan").attribute("w:val").as_int(1));
}

int gridColumn(pugi::xml_node cell)
{
    // Zero-based grid column where the cell starts. With w:gridBefore 1 and two cells before it
    // spanning 2 and 1, the result is 1 + 2 + 1 = 4. Cells of different rows are matched by this,
    // as their index in the row differs once spans differ.
    const pugi::xml_node row = WordXml::ancestor(cell, "w:tr");
    int column = row.child("w:trPr").child("w:gridBefore").attribute("w:val").as_int(0);
    for (pugi::xml_node c : cells(row)) {
        if (c == cell)
            break;
        column += gridSpan(c);
    }
    return column;
}

bool isMergeContinuation(pugi::xml_node cell)
{
    // A w:vMerge without a value continues the merge above, so anything but "restart" counts as
    // continuation.
    const pugi::xml_node merge = cell.child("w:tcPr").child("w:vMerge");
    return merge && std::strcmp(merge.attribute("w:val").value(), "restart") != 0;
}

bool isMergeStart(pugi::xml_node cell)
{
    return std::strcmp(cell.child("w:tcPr").child("w:vMerge").attribute("w:val").value(), "restart") == 0;
}

pugi::xml_node cell(pugi::xml_node table, int row, int column)
{
    // Row and column are 1-based, and column counts the cells present in the row, not grid
    // columns: after a cell spanning 2, the next cell is column 2. Covered cells of a vertical
    // merge keep their number but give a null node.
    const std::vector<pugi::xml_node> allRows = rows(table);
    if (row < 1 || row > int(allRows.size()))
        return pugi::xml_node();
    const std::vector<pugi::xml_node> rowCells = cells(allRows[size_t(row - 1)]);
    if (column < 1 || column > int(rowCells.size()))
        return pugi::xml_node();
    const pugi::xml_node found = rowCells[size_t(column - 1)];
    return isMergeContinuation(found) ? pugi::xml_node() : found;
}

bool deleteRow(WordPackage &document, pugi::xml_node row)
{
    if (!document.isLive(row))
        return false;
    const pugi::xml_node table = WordXml::ancestor(row, "w:tbl");
    const std::vector<pugi::xml_node> allRows = rows(table);
    const auto at = std::find(allRows.begin(), allRows.end(), row);
    // Found before the row is detached, as afterwards its neighbour can no longer be told. Null
    // for the last row, where no merge can go on.
    const pugi::xml_node below = (at != allRows.end() && at + 1 != allRows.end()) ? *(at + 1) : pugi::xml_node();

    // A vertical merge that starts here starts in the row below, with this cell's content.
    for (pugi::xml_node c : cells(row)) {
        if (!below || !isMergeStart(c))
            continue;
        const int column = gridColumn(c);
        for (pugi::xml_node next : cells(below)) {
            // Only a continuation starting at the same grid column belongs to this merge.
            if (gridColumn(next) != column || !isMergeContinuation(next))
                continue;
            // Without this the cells below would continue a merge whose first cell is gone.
            WordXml::setAttribute(next.child("w:tcPr").child("w:vMerge"), "w:val", "restart");
            // The content moves only if the cell below shows nothing itself, so nothing visible
            // there is overwritten. Its empty blocks go first, or they would stand above the moved
            // text.
            if (WordXml::hasVisibleContent(c) && !WordXml::hasVisibleContent(next)) {
                for (pugi::xml_node b : blocks(next))
                    document.detach(b);
                for (pugi::xml_node b : blocks(c))
                    next.append_move(b);
            }
            break;
        }
    }
    document.detach(row);
    // A table without rows is not valid, so it goes with its last row. The parent is fetched
    // before detaching, since the table has none in the document afterwards.
    if (rows(table).empty()) {
        const pugi::xml_node container = table.parent();
        document.detach(table);
        // The removed table may have stood in a cell of an outer table, which still needs its
        // closing paragraph.
        if (named(container, "w:tc"))
            endWithParagraph(container);
    }
    document.touch();
    WordBookmarks::removeOrphans(document);
    return true;
}

bool merge(WordPackage &document, pugi::xml_node first, pugi::xml_node second)
{
    // Joins the cells from first to second, in either order and with all between them, into the
    // leftmost. Refused without any change for dead cells, twice the same cell, cells of different
    // rows and cells in a vertical merge.
    if (!document.isLive(first) || !document.isLive(second) || first == second)
        return false;
    const pugi::xml_node row = WordXml::ancestor(first, "w:tr");
    if (row != WordXml::ancestor(second, "w:tr"))
        return false;
    const std::vector<pugi::xml_node> rowCells = cells(row);
    const long a = std::find(rowCells.begin(), rowCells.end(), first) - rowCells.begin();
    const long b = std::find(rowCells.begin(), rowCells.end(), second) - rowCells.begin();
    // find() returns the end when a cell is not among those collect() sees, which gives an index
    // equal to the size.
    if (a >= long(rowCells.size()) || b >= long(rowCells.size()))
        return false;
    // Cells 3 and 1 give a = 2 and b = 0, hence the range from 0 up to but excluding 3: three
    // cells in row order.
    const std::vector<pugi::xml_node> merged(rowCells.begin() + std::min(a, b), rowCells.begin() + std::max(a, b) + 1);
    for (pugi::xml_node c : merged)
        if (c.child("w:tcPr").child("w:vMerge"))
            return false;

    pugi::xml_node survivor = merged.front();
    int span = 0;
    int width = 0;
    int widths = 0;
    QByteArray widthType;
    bool sameWidthType = true;
    for (pugi::xml_node c : merged) {
        // The survivor takes over all grid columns of the merged cells. Spans 2 and 1 add up to 3,
        // which keeps the cells to the right in their columns.
        span += gridSpan(c);
        const pugi::xml_node w = c.child("w:tcPr").child("w:tcW");
        if (!w)
            continue;
        ++widths;
        // An absent type is treated as dxa, so it can be added to explicit dxa widths.
        QByteArray type(w.attribute("w:type").value());
        if (type.isEmpty())
            type = "dxa";
        if (widthType.isEmpty())
            widthType = type;
        sameWidthType = sameWidthType && type == widthType;
        width += w.attribute("w:w").as_int(0);
    }

    // Content: the cells that show something, in row order; bookmarks of the others move along.
    std::vector<pugi::xml_node> markers;
    std::vector<pugi::xml_node> shown;
    for (pugi::xml_node c : merged) {
        if (WordXml::hasVisibleContent(c)) {
            shown.push_back(c);
        } else {
            // Cells that show nothing lose their blocks, so their bookmark markers are noted here
            // and put back below. Cells with visible content carry theirs along when moved.
            for (pugi::xml_node m : WordXml::descendants(c, "w:bookmarkStart"))
                markers.push_back(m);
            for (pugi::xml_node m : WordXml::descendants(c, "w:bookmarkEnd"))
                markers.push_back(m);
        }
    }
    if (!shown.empty()) {
        // The leftmost cell is emptied when it shows nothing but another cell does; otherwise its
        // blank paragraph would stay above the moved text.
        if (shown.front() != survivor)
            for (pugi::xml_node b : blocks(survivor))
                document.detach(b);
        for (pugi::xml_node c : shown)
            if (c != survivor)
                for (pugi::xml_node b : blocks(c))
                    survivor.append_move(b);
    }
    // Some noted markers sit inside nodes detached here or above and are moved out afterwards, so
    // this relies on detach() keeping such nodes usable.
    for (size_t i = 1; i < merged.size(); ++i)
        document.detach(merged[i]);
    // Also guarantees that the child("w:p") below finds a paragraph to hold the markers.
    endWithParagraph(survivor);
    pugi::xml_node paragraph = survivor.child("w:p");
    // Paragraph properties must stay the first child, so markers go behind them, each after the
    // one moved before. Without properties the first marker is put at the front.
    pugi::xml_node anchor = paragraph.child("w:pPr");
    for (pugi::xml_node m : markers) {
        // Already in the right paragraph, as for an empty survivor that kept its own blocks.
        if (m.parent() == paragraph)
            continue;
        anchor = anchor ? paragraph.insert_move_after(m, anchor) : paragraph.prepend_move(m);
    }

    pugi::xml_node properties = WordXml::ensureFirstChild(survivor, "w:tcPr");
    if (widths > 0) {
        pugi::xml_node w = WordXml::ensureChild(properties, "w:tcW", WordXml::TCPR_ORDER);
        // Widths are added only if each cell has one and all share the dxa or pct unit: 2000 and
        // 2500 dxa give 4500. Otherwise the width becomes "auto" with 0. When no cell had a width,
        // none is written.
        const bool additive = widths == int(merged.size()) && sameWidthType && (widthType == "dxa" || widthType == "pct");
        WordXml::setAttribute(w, "w:w", additive ? width : 0);
        WordXml::setAttribute(w, "w:type", additive ? widthType.constData() : "auto");
    }
    if (span > 1) {
        pugi::xml_node g = WordXml::ensureChild(properties, "w:gridSpan", WordXml::TCPR_ORDER);
        WordXml::setAttribute(g, "w:val", span);
    } else if (pugi::xml_node g = properties.child("w:gridSpan")) {
        document.detach(g);
    }
    document.touch();
    WordBookmarks::removeOrphans(document);
    return true;
}

WordSlot clear(WordPackage &document, pugi::xml_node cell)
{
    // Empties the cell down to one paragraph and returns the slot where new text goes, with the
    // formatting to use. For a cell no longer live the default slot comes back.
    WordSlot slot;
    if (!document.isLive(cell))
        return slot;
    // The first paragraph directly in the cell is kept, so its paragraph properties outlast the
    // clearing.
    pugi::xml_node paragraph = cell.child("w:p");
    if (!paragraph)
        paragraph = cell.append_child("w:p");
    pugi::xml_node properties;
    const std::vector<pugi::xml_node> runs = WordXml::descendants(cell, "w:r");
    // The formatting comes from the first run, or from the paragraph mark if there are no runs. It
    // is looked up before the runs are detached, as they cannot be found through the cell
    // afterwards.
    properties = runs.empty() ? WordXml::paragraphMarkProperties(paragraph) : runs.front().child("w:rPr");
    for (pugi::xml_node b : blocks(cell))
        if (b != paragraph)
            document.detach(b);
    for (pugi::xml_node c = paragraph.first_child(); c;) {
        // Fetched before the detach, which takes c out of its list of siblings.
        pugi::xml_node next = c.next_sibling();
        if (!named(c, "w:pPr"))
            document.detach(c);
        c = next;
    }
    document.touch();
    WordBookmarks::removeOrphans(document);
    slot = {paragraph, pugi::xml_node(), properties};
    return slot;
}

bool setText(WordPackage &document, pugi::xml_node cell, const QString &text)
{
    // Replaces the content in the formatting found by clear(). Empty text leaves the paragraph
    // without a run, and a cell no longer live answers false.
    const WordSlot slot = clear(document, cell);
    if (!slot.isValid())
        return false;
    if (!text.isEmpty())
        WordXml::appendText(WordXml::insertRun(slot), text);
    return true;
}

int contentWidth(pugi::xml_node cell)
{
    const pugi::xml_node table = WordXml::ancestor(cell, "w:tbl");
    int width = twips(cell.child("w:tcPr").child("w:tcW"));
    // A missing width, a percentage or "auto" gives no usable number here, so the grid columns
    // under the cell are added up instead.
    if (width <= 0) {
        width = 0;
        const int first = gridColumn(cell);
        const int last = first + gridSpan(cell);
        int column = 0;
        for (pugi::xml_node g : table.child("w:tblGrid").children("w:gridCol")) {
            // last is exclusive. A cell starting at column 1 with span 2, over columns of 1000,
            // 2000 and 3000, gets 5000; less two default margins of 108 that leaves 4784.
            if (column >= first && column < last)
                width += g.attribute("w:w").as_int(0);
            ++column;
        }
    }
    const pugi::xml_node own = cell.child("w:tcPr").child("w:tcMar");
    const pugi::xml_node shared = table.child("w:tblPr").child("w:tblCellMar");
    // The cell's own margin wins over the table's, and the default stands in for both. Tests are
    // for below 0, so an explicit margin of 0 is kept.
    int left = margin(own, "w:left", "w:start");
    if (left < 0)
        left = margin(shared, "w:left", "w:start");
    int right = margin(own, "w:right", "w:end");
    if (right < 0)
        right = margin(shared, "w:right", "w:end");
    width -= (left < 0 ? DEFAULT_CELL_MARGIN : left) + (right < 0 ? DEFAULT_CELL_MARGIN : right);
    // Margins wider than the cell give 0, never a negative width.
    return std::max(0, width);
}

}
