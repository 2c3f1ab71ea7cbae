/*
 * Edits and reads a pugixml tree in place. The child orders let ensureChild put a new property
 * where the schema wants it. nextInScope is the one walk that descendants, hasVisibleContent and
 * text are built on. For new content, insertRun makes a run at a slot and fills in its properties
 * through copyRunProperties; appendText then adds text to such a run. Elements are matched by
 * their prefixed name as a plain string, so the tree has to use the prefixes written here.
 */
#include "platform/office/WordXml.h"

#include <cstring>

namespace WordXml {

// Constants at namespace scope are local to their file by default in C++; the extern declarations
// in the included header are what make these, and the orders below, linkable from elsewhere.
const char *const NS_W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char *const NS_R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *const NS_WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
const char *const NS_A = "http://schemas.openxmlformats.org/drawingml/2006/main";
const char *const NS_PIC = "http://schemas.openxmlformats.org/drawingml/2006/picture";
const char *const REL_OFFICE_DOCUMENT = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const char *const REL_IMAGE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
const char *const REL_SETTINGS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";
const char *const REL_ATTACHED_TEMPLATE =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/attachedTemplate";

// In this and the following orders only the relative position counts: ensureChild compares
// indexes, so an entry put in the wrong place yields misplaced elements.
const Order PPR_ORDER = {
    "w:pStyle", "w:keepNext", "w:keepLines", "w:pageBreakBefore", "w:framePr", "w:widowControl", "w:numPr",
    "w:suppressLineNumbers", "w:pBdr", "w:shd", "w:tabs", "w:suppressAutoHyphens", "w:kinsoku", "w:wordWrap",
    "w:overflowPunct", "w:topLinePunct", "w:autoSpaceDE", "w:autoSpaceDN", "w:bidi", "w:adjustRightInd",
    "w:snapToGrid", "w:spacing", "w:ind", "w:contextualSpacing", "w:mirrorIndents", "w:suppressOverlap", "w:jc",
    "w:textDirection", "w:textAlignment", "w:textboxTightWrap", "w:outlineLvl", "w:divId", "w:cnfStyle", "w:rPr",
    "w:sectPr", "w:pPrChange"};

#define FYK_RPR_BASE                                                                                              \
    "w:rStyle", "w:rFonts", "w:b", "w:bCs", "w:i", "w:iCs", "w:caps", "w:smallCaps", "w:strike", "w:dstrike",     \
        "w:outline", "w:shadow", "w:emboss", "w:imprint", "w:noProof", "w:snapToGrid", "w:vanish", "w:webHidden", \
        "w:color", "w:spacing", "w:w", "w:kern", "w:position", "w:sz", "w:szCs", "w:highlight", "w:u", "w:effect", \
        "w:bdr", "w:shd", "w:fitText", "w:vertAlign", "w:rtl", "w:cs", "w:em", "w:lang", "w:eastAsianLayout",     \
        "w:specVanish", "w:oMath"

const Order RPR_ORDER = {FYK_RPR_BASE, "w:rPrChange"};
// A paragraph mark may start with insertion, deletion and move marks, which a run's properties
// lack; the rest is the same list, shared through the macro so the two cannot drift apart.
const Order PARA_RPR_ORDER = {"w:ins", "w:del", "w:moveFrom", "w:moveTo", FYK_RPR_BASE, "w:rPrChange"};
#undef FYK_RPR_BASE

const Order TCPR_ORDER = {"w:cnfStyle", "w:tcW", "w:gridSpan", "w:hMerge", "w:vMerge", "w:tcBorders", "w:shd",
                          "w:noWrap", "w:tcMar", "w:textDirection", "w:tcFitText", "w:vAlign", "w:hideMark",
                          "w:headers", "w:cellIns", "w:cellDel", "w:cellMerge", "w:tcPrChange"};

const Order TRPR_ORDER = {"w:cnfStyle", "w:divId", "w:gridBefore", "w:gridAfter", "w:wBefore", "w:wAfter",
                          "w:cantSplit", "w:trHeight", "w:tblHeader", "w:tblCellSpacing", "w:jc", "w:hidden",
                          "w:ins", "w:del", "w:trPrChange"};

const Order TBLPR_ORDER = {"w:tblStyle", "w:tblpPr", "w:tblOverlap", "w:bidiVisual", "w:tblStyleRowBandSize",
                           "w:tblStyleColBandSize", "w:tblW", "w:jc", "w:tblCellSpacing", "w:tblInd",
                           "w:tblBorders", "w:shd", "w:tblLayout", "w:tblCellMar", "w:tblLook", "w:tblCaption",
                           "w:tblDescription", "w:tblPrChange"};

const Order SECTPR_ORDER = {"w:headerReference", "w:footerReference", "w:footnotePr", "w:endnotePr", "w:type",
                            "w:pgSz", "w:pgMar", "w:paperSrc", "w:pgBorders", "w:lnNumType", "w:pgNumType",
                            "w:cols", "w:formProt", "w:vAlign", "w:noEndnote", "w:titlePg", "w:textDirection",
                            "w:bidi", "w:rtlGutter", "w:docGrid", "w:printerSettings", "w:sectPrChange"};

const Order INLINE_ORDER = {"wp:extent", "wp:effectExtent", "wp:docPr", "wp:cNvGraphicFramePr", "a:graphic"};

// Compares by content, not by pointer, because the names asked for also come from the parsed tree.
int orderIndex(const Order &order, const char *name)
{
    for (size_t i = 0; i < order.size(); ++i)
        if (std::strcmp(order[i], name) == 0)
            return int(i);
    return -1;
}

// Inserts before the first child that belongs later. With TCPR_ORDER, adding w:gridSpan (index 2)
// to a w:tcPr holding w:tcW (1) and w:vAlign (11) passes the first and lands before the second.
// The name should be listed in the order, as its index decides the place.
pugi::xml_node ensureChild(pugi::xml_node parent, const char *name, const Order &order)
{
    if (pugi::xml_node existing = parent.child(name))
        return existing;
    const int index = orderIndex(order, name);
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        // An unlisted child gets -1, which is never above a listed index, so it is stepped over
        // and never chosen as the insertion point.
        const int other = orderIndex(order, c.name());
        if (other > index)
            return parent.insert_child_before(name, c);
    }
    return parent.append_child(name);
}

// An existing child is returned where it stands; only a new one is put in front.
pugi::xml_node ensureFirstChild(pugi::xml_node parent, const char *name)
{
    if (pugi::xml_node existing = parent.child(name))
        return existing;
    return parent.prepend_child(name);
}

// An attribute already there keeps its place and only changes its value, so the name never appears
// twice.
void setAttribute(pugi::xml_node node, const char *name, const char *value)
{
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        a = node.append_attribute(name);
    a.set_value(value);
}

void setAttribute(pugi::xml_node node, const char *name, long long value)
{
    setAttribute(node, name, std::to_string(value).c_str());
}

// Goes down to the first child, else to the next sibling of the node or of its closest ancestor
// that has one. Text and comment nodes are visited too, which is why callers check the node type.
// The node must be scope itself or lie below it.
pugi::xml_node nextInScope(pugi::xml_node node, pugi::xml_node scope)
{
    if (pugi::xml_node c = node.first_child())
        return c;
    // Testing for scope before asking for a sibling keeps the walk from leaving the subtree. For a
    // scope holding a (with child b) and c, the steps are a, b, c, then null.
    for (pugi::xml_node n = node; n && n != scope; n = n.parent()) {
        if (pugi::xml_node s = n.next_sibling())
            return s;
    }
    return pugi::xml_node();
}

// The matches are gathered before returning, so a caller can move or change them without
// disturbing the walk.
std::vector<pugi::xml_node> descendants(pugi::xml_node scope, const char *name)
{
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node n = nextInScope(scope, scope); n; n = nextInScope(n, scope)) {
        if (n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0)
            found.push_back(n);
    }
    return found;
}

pugi::xml_node ancestor(pugi::xml_node node, const char *name)
{
    for (pugi::xml_node n = node.parent(); n; n = n.parent())
        if (std::strcmp(n.name(), name) == 0)
            return n;
    return pugi::xml_node();
}

bool hasVisibleContent(pugi::xml_node node)
{
    static const char *const shown[] = {"w:tab", "w:br", "w:cr", "w:drawing", "w:pict", "w:object", "w:sym",
                                        "w:ptab", "w:noBreakHyphen", "w:softHyphen"};
    // Starts at the node itself, so a w:drawing or a w:t passed in directly counts as well.
    for (pugi::xml_node n = node; n; n = nextInScope(n, node)) {
        if (n.type() != pugi::node_element)
            continue;
        if (std::strcmp(n.name(), "w:t") == 0) {
            // An empty or self-closed w:t shows nothing, while a single space is enough to count.
            if (*n.child_value())
                return true;
            continue;
        }
        // Tab stops in paragraph properties are also called w:tab; only a run's content counts.
        if (std::strcmp(n.name(), "w:tab") == 0 && std::strcmp(n.parent().name(), "w:r") != 0)
            continue;
        for (const char *name : shown)
            if (std::strcmp(n.name(), name) == 0)
                return true;
    }
    return false;
}

// Two paragraphs, the first with "a", a tab and "b", the second with "c", give "a\tb\nc". The line
// end is written when a later paragraph starts, so none trails the last one, and an empty
// paragraph in between still adds its own.
QString text(pugi::xml_node node)
{
    QString out;
    bool firstParagraph = true;
    for (pugi::xml_node n = node; n; n = nextInScope(n, node)) {
        if (n.type() != pugi::node_element)
            continue;
        const char *name = n.name();
        if (std::strcmp(name, "w:p") == 0) {
            if (!firstParagraph)
                out += QLatin1Char('\n');
            firstParagraph = false;
        } else if (std::strcmp(name, "w:t") == 0) {
            out += QString::fromUtf8(n.child_value());
        } else if (std::strcmp(name, "w:tab") == 0 && std::strcmp(n.parent().name(), "w:r") == 0) {
            // The parent check leaves out tab stops in paragraph properties, which share the name.
            out += QLatin1Char('\t');
        } else if (std::strcmp(name, "w:br") == 0 || std::strcmp(name, "w:cr") == 0) {
            out += QLatin1Char('\n');
        }
    }
    return out;
}

// Expects a full code point, not a UTF-16 unit: D800 to DFFF is refused here, so appendText joins
// surrogate pairs before asking.
bool isXmlChar(uint c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// Characters collect in pending until a tab, a line end or the end of the text forces them out.
// "a\tb\r\nc" becomes w:t "a", w:tab, w:t "b", w:br, w:t "c".
void appendText(pugi::xml_node run, const QString &text)
{
    QString pending;
    auto flush = [&] {
        // Without this, two tabs in a row would leave an empty w:t between them.
        if (pending.isEmpty())
            return;
        pugi::xml_node t = run.append_child("w:t");
        // Without this attribute Word drops spaces at the start and end of the text.
        t.append_attribute("xml:space") = "preserve";
        t.text().set(pending.toUtf8().constData());
        pending.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        uint code = c.unicode();
        int width = 1;
        // A character above U+FFFF takes two units in a QString: U+1F600 is D83D DE00, so it is
        // checked as one code point and copied with width 2. Half a pair cannot be written as
        // UTF-8 and is skipped.
        if (c.isHighSurrogate()) {
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                code = QChar::surrogateToUcs4(c, text.at(i + 1));
                width = 2;
            } else {
                continue;  // lone surrogate
            }
        } else if (c.isLowSurrogate()) {
            continue;
        }
        if (code == '\t') {
            flush();
            run.append_child("w:tab");
        } else if (code == '\n' || code == '\r') {
            flush();
            run.append_child("w:br");
            // Steps over the "\n" of a "\r\n" so that the pair makes one break, not two.
            if (code == '\r' && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (isXmlChar(code)) {
            pending += text.mid(i, width);
        }
        // The loop adds one itself; this skips the second unit of a pair.
        i += width - 1;
    }
    // Text after the last tab or line end is still pending here.
    flush();
}

void copyRunProperties(pugi::xml_node run, pugi::xml_node properties)
{
    if (!properties)
        return;
    // Put in front because w:rPr must be the first child of a run. It is a deep copy, so the
    // source stays as it was.
    pugi::xml_node copy = run.prepend_copy(properties);
    // The source's parent has to be asked; the copy's parent is already the run.
    const bool paragraphMark = std::strcmp(properties.parent().name(), "w:pPr") == 0;
    if (!paragraphMark)
        return;
    // The inner loop takes out repeated marks of one name too.
    for (const char *mark : {"w:ins", "w:del", "w:moveFrom", "w:moveTo", "w:rPrChange"})
        while (pugi::xml_node m = copy.child(mark))
            copy.remove_child(m);  // a fresh copy: no server object points into it
}

// When slot.before is set it must be a child of slot.paragraph, as pugixml inserts nothing
// otherwise and the returned run is null.
pugi::xml_node insertRun(const WordSlot &slot)
{
    pugi::xml_node paragraph = slot.paragraph;
    pugi::xml_node run = slot.before ? paragraph.insert_child_before("w:r", slot.before) : paragraph.append_child("w:r");
    copyRunProperties(run, slot.runProperties);
    return run;
}

// pugixml lets child() be called on a null node, so a paragraph without w:pPr simply gives null
// and nothing is created.
pugi::xml_node paragraphMarkProperties(pugi::xml_node paragraph)
{
    return paragraph.child("w:pPr").child("w:rPr");
}

// A null node has an empty name in pugixml and gives false.
bool isBookmarkMarker(pugi::xml_node node)
{
    return std::strcmp(node.name(), "w:bookmarkStart") == 0 || std::strcmp(node.name(), "w:bookmarkEnd") == 0;
}

}
