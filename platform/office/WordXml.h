#pragma once
// WordprocessingML helpers shared by the Word server's edits: namespaces, the schema's child
// orders for the properties it writes, text into runs, and walking the tree.
// Elements are named with the prefixes Word uses ("w:", "wp:", "a:", "pic:", "r:"); a main
// part that does not bind "w" to the WordprocessingML namespace is refused when loaded.

#include <QString>

#include <pugixml.hpp>

#include <functional>
#include <vector>

// Where new content goes once a range has been emptied: into `paragraph` before `before`
// (at its end when null), with `runProperties` copied into each new run (none when null).
struct WordSlot {
    pugi::xml_node paragraph;
    pugi::xml_node before;
    pugi::xml_node runProperties;
    bool isValid() const { return bool(paragraph); }
};

namespace WordXml {

extern const char *const NS_W;
extern const char *const NS_R;
extern const char *const NS_WP;
extern const char *const NS_A;
extern const char *const NS_PIC;
extern const char *const REL_OFFICE_DOCUMENT;
extern const char *const REL_IMAGE;
extern const char *const REL_SETTINGS;
extern const char *const REL_ATTACHED_TEMPLATE;

using Order = std::vector<const char *>;
// Child sequences of the WordprocessingML schema (ECMA-376, wml.xsd) for the elements the
// server writes into.
extern const Order PPR_ORDER;        // w:pPr
extern const Order RPR_ORDER;        // w:rPr of a run
extern const Order PARA_RPR_ORDER;   // w:rPr of a paragraph mark
extern const Order TCPR_ORDER;       // w:tcPr
extern const Order TRPR_ORDER;       // w:trPr
extern const Order TBLPR_ORDER;      // w:tblPr
extern const Order SECTPR_ORDER;     // w:sectPr
extern const Order INLINE_ORDER;     // wp:inline

// Position of a name in an order; -1 when it is not listed.
int orderIndex(const Order &order, const char *name);
// The child of that name, created at its place in the order when missing.
pugi::xml_node ensureChild(pugi::xml_node parent, const char *name, const Order &order);
// The properties element that must come first ("w:pPr" in w:p, "w:tcPr" in w:tc ...),
// created when missing.
pugi::xml_node ensureFirstChild(pugi::xml_node parent, const char *name);
void setAttribute(pugi::xml_node node, const char *name, const char *value);
void setAttribute(pugi::xml_node node, const char *name, long long value);

// Next node in document order below scope (scope itself excluded); null past its end.
pugi::xml_node nextInScope(pugi::xml_node node, pugi::xml_node scope);
// Every descendant element of that name, in document order.
std::vector<pugi::xml_node> descendants(pugi::xml_node scope, const char *name);
// The nearest ancestor (not the node itself) of that name.
pugi::xml_node ancestor(pugi::xml_node node, const char *name);

// Whether the content shows something: text, a tab or break, a picture or object.
bool hasVisibleContent(pugi::xml_node node);
// The text of the runs below node as Word shows it (w:tab as "\t", w:br and w:cr as "\n",
// paragraphs after the first start with "\n").
QString text(pugi::xml_node node);

// Characters XML 1.0 can carry.
bool isXmlChar(uint codePoint);
// Appends text to a run: w:t (space preserved), "\t" as w:tab, line ends ("\n", "\r",
// "\r\n") as w:br; characters XML cannot carry are dropped.
void appendText(pugi::xml_node run, const QString &text);
// Copies run properties for a new run: a run's w:rPr as it is, a paragraph mark's without
// the revision marks that only a paragraph mark may carry.
void copyRunProperties(pugi::xml_node run, pugi::xml_node properties);
// A new run at the slot, with the slot's run properties.
pugi::xml_node insertRun(const WordSlot &slot);
// The run properties of a paragraph mark (null when it has none).
pugi::xml_node paragraphMarkProperties(pugi::xml_node paragraph);
// Whether a node is a bookmark's start or end marker.
bool isBookmarkMarker(pugi::xml_node node);

}
