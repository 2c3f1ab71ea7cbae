/*
 * Checks a saved Word package for structural errors and returns them as readable lines; an empty
 * list means none of these checks found anything. The check goes from the outside in: content
 * types first, then the relationship parts, which also lead to the main document part, then that
 * part's elements, bookmarks and tables. Problems are added to one shared list and checking goes
 * on, so a single call can report many. It stops early only when the package does not load or its
 * content types cannot be parsed.
 */
#include "OoxmlChecks.h"

#include <QHash>
#include <QSet>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Sequence = std::vector<std::string>;

// Sequences of the ECMA-376 schemas wml.xsd and dml-*.xsd (transitional).
const Sequence P_PR = {
    "w:pStyle", "w:keepNext", "w:keepLines", "w:pageBreakBefore", "w:framePr", "w:widowControl", "w:numPr",
    "w:suppressLineNumbers", "w:pBdr", "w:shd", "w:tabs", "w:suppressAutoHyphens", "w:kinsoku", "w:wordWrap",
    "w:overflowPunct", "w:topLinePunct", "w:autoSpaceDE", "w:autoSpaceDN", "w:bidi", "w:adjustRightInd",
    "w:snapToGrid", "w:spacing", "w:ind", "w:contextualSpacing", "w:mirrorIndents", "w:suppressOverlap", "w:jc",
    "w:textDirection", "w:textAlignment", "w:textboxTightWrap", "w:outlineLvl", "w:divId", "w:cnfStyle", "w:rPr",
    "w:sectPr", "w:pPrChange"};
// The run properties common to both kinds of w:rPr; RUN_R_PR and MARK_R_PR are built from this
// list while the program starts, so it must stay defined above them.
const Sequence R_PR_BASE = {
    "w:rStyle", "w:rFonts", "w:b", "w:bCs", "w:i", "w:iCs", "w:caps", "w:smallCaps", "w:strike", "w:dstrike",
    "w:outline", "w:shadow", "w:emboss", "w:imprint", "w:noProof", "w:snapToGrid", "w:vanish", "w:webHidden",
    "w:color", "w:spacing", "w:w", "w:kern", "w:position", "w:sz", "w:szCs", "w:highlight", "w:u", "w:effect",
    "w:bdr", "w:shd", "w:fitText", "w:vertAlign", "w:rtl", "w:cs", "w:em", "w:lang", "w:eastAsianLayout",
    "w:specVanish", "w:oMath"};
const Sequence TC_PR = {"w:cnfStyle", "w:tcW", "w:gridSpan", "w:hMerge", "w:vMerge", "w:tcBorders", "w:shd",
                        "w:noWrap", "w:tcMar", "w:textDirection", "w:tcFitText", "w:vAlign", "w:hideMark",
                        "w:headers", "w:cellIns", "w:cellDel", "w:cellMerge", "w:tcPrChange"};
const Sequence TR_PR = {"w:cnfStyle", "w:divId", "w:gridBefore", "w:gridAfter", "w:wBefore", "w:wAfter",
                        "w:cantSplit", "w:trHeight", "w:tblHeader", "w:tblCellSpacing", "w:jc", "w:hidden",
                        "w:ins", "w:del", "w:trPrChange"};
const Sequence TBL_PR = {"w:tblStyle", "w:tblpPr", "w:tblOverlap", "w:bidiVisual", "w:tblStyleRowBandSize",
                         "w:tblStyleColBandSize", "w:tblW", "w:jc", "w:tblCellSpacing", "w:tblInd", "w:tblBorders",
                         "w:shd", "w:tblLayout", "w:tblCellMar", "w:tblLook", "w:tblCaption", "w:tblDescription",
                         "w:tblPrChange"};
const Sequence SECT_PR = {"w:headerReference", "w:footerReference", "w:footnotePr", "w:endnotePr", "w:type",
                          "w:pgSz", "w:pgMar", "w:paperSrc", "w:pgBorders", "w:lnNumType", "w:pgNumType", "w:cols",
                          "w:formProt", "w:vAlign", "w:noEndnote", "w:titlePg", "w:textDirection", "w:bidi",
                          "w:rtlGutter", "w:docGrid", "w:printerSettings", "w:sectPrChange"};
const Sequence INLINE = {"wp:extent", "wp:effectExtent", "wp:docPr", "wp:cNvGraphicFramePr", "a:graphic"};
const Sequence PIC = {"pic:nvPicPr", "pic:blipFill", "pic:spPr"};
const Sequence NV_PIC_PR = {"pic:cNvPr", "pic:cNvPicPr"};
const Sequence BLIP_FILL = {"a:blip", "a:srcRect", "a:tile", "a:stretch"};
const Sequence SP_PR = {"a:xfrm", "a:custGeom", "a:prstGeom", "a:noFill", "a:solidFill", "a:ln"};
const Sequence XFRM = {"a:off", "a:ext"};

Sequence joined(std::initializer_list<Sequence> parts)
{
    Sequence out;
    for (const Sequence &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A run's own properties: the common list, then the record of a tracked change at the end.
const Sequence RUN_R_PR = joined({R_PR_BASE, {"w:rPrChange"}});
// The properties of a paragraph mark, a w:rPr inside w:pPr. It may begin with revision marks,
// which a run's properties may not hold; checkOrder passes over names it does not find, so there
// they would go unreported.
const Sequence MARK_R_PR = joined({{"w:ins", "w:del", "w:moveFrom", "w:moveTo"}, R_PR_BASE, {"w:rPrChange"}});

// The index is what the order checks compare; -1 means the sequence does not name the element.
int position(const Sequence &sequence, const char *name)
{
    for (size_t i = 0; i < sequence.size(); ++i)
        if (sequence[i] == name)
            return int(i);
    return -1;
}

// The name is compared with its prefix as written, because pugixml does not resolve namespaces. A
// document that binds another prefix to the same namespace would not match.
bool is(pugi::xml_node node, const char *name)
{
    return std::strcmp(node.name(), name) == 0;
}

// Markers of ranges (bookmarks, comments, permissions, moves, proofing) that may stand
// between blocks.
bool isRangeMarker(pugi::xml_node node)
{
    // The two suffixes cover whole families, such as w:commentRangeStart and w:moveFromRangeEnd;
    // the remaining markers do not follow that pattern and are named one by one.
    const QByteArray name(node.name());
    return name.endsWith("RangeStart") || name.endsWith("RangeEnd") || name == "w:bookmarkStart"
           || name == "w:bookmarkEnd" || name == "w:permStart" || name == "w:permEnd" || name == "w:proofErr";
}

// Builds a path for messages from the node up to the root, such as /w:document/w:body/w:p. It
// holds no sibling numbers, so two paragraphs of the same parent read alike. The document node
// above the root is not an element and ends the loop.
QString where(pugi::xml_node node)
{
    QString path;
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent())
        path.prepend(QLatin1Char('/') + QString::fromUtf8(n.name()));
    return path;
}

// Text, comments and processing instructions are left out, so "first" and "last" in the checks
// mean among elements. A null parent gives an empty list.
std::vector<pugi::xml_node> elements(pugi::xml_node parent)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            out.push_back(c);
    return out;
}

// Children named in the sequence come in its order (each at most once unless repeatable);
// children it does not name (extensions) are passed over.
void checkOrder(pugi::xml_node parent, const Sequence &sequence, QStringList *problems)
{
    // The furthest position reached so far. It never goes back, so each later child that belongs
    // before it is reported: a:ln, a:xfrm, a:prstGeom in SP_PR have positions 5, 0, 2, and the
    // last two are both reported.
    int last = -1;
    QSet<QString> seen;
    for (pugi::xml_node c : elements(parent)) {
        const int p = position(sequence, c.name());
        if (p < 0)
            continue;
        // A section may have several headers or footers, for first, even and other pages, so the
        // same name may follow itself here. For other names a repeat is a problem.
        const bool repeatable = is(c, "w:headerReference") || is(c, "w:footerReference");
        if (p < last || (p == last && !repeatable))
            problems->append(QStringLiteral("%1: %2 out of the schema's order").arg(where(parent), QString::fromUtf8(c.name())));
        last = std::max(last, p);
    }
}

// The named children must be the first ones, in this order, when present.
void checkLeading(pugi::xml_node parent, const Sequence &leading, QStringList *problems)
{
    bool pastLeading = false;
    int last = -1;
    for (pugi::xml_node c : elements(parent)) {
        // A leading name is reported when another element came before it, when it repeats, or when
        // it is out of order: w:tblGrid before w:tblPr gives 1, then 0, and 0 <= 1 is reported. A
        // missing one is not.
        const int p = position(leading, c.name());
        if (p < 0) {
            pastLeading = true;
            continue;
        }
        if (pastLeading || p <= last)
            problems->append(QStringLiteral("%1: %2 must come first").arg(where(parent), QString::fromUtf8(c.name())));
        last = p;
    }
}

// Visits the descendants in document order, a parent before its children, but not the node it is
// given. checkMain relies on this order to tell whether a bookmark ends after it starts.
void walk(pugi::xml_node node, const std::function<void(pugi::xml_node)> &visit)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        visit(c);
        walk(c, visit);
    }
}

QString resolve(const QString &source, const QString &target)
{
    return OpcPackage::resolveTarget(source, target);
}

bool parse(const OpcPackage &package, const QString &name, pugi::xml_document *doc, QStringList *problems)
{
    const QByteArray bytes = package.part(name);
    // load_buffer parses a copy of its own, so the document stays usable after bytes is gone. A
    // failure is already reported here, and callers only need to give up on that part.
    if (!doc->load_buffer(bytes.constData(), size_t(bytes.size()))) {
        problems->append(QStringLiteral("%1: not well-formed XML").arg(name));
        return false;
    }
    return true;
}

void checkTables(pugi::xml_node root, QStringList *problems)
{
    walk(root, [&](pugi::xml_node n) {
        if (is(n, "w:tbl")) {
            // Presence is not checked by this call, but a missing w:tblGrid shows below: it leaves
            // 0 columns, and each row that spans any is reported.
            checkLeading(n, {"w:tblPr", "w:tblGrid"}, problems);
            const int columns = int(elements(n.child("w:tblGrid")).size());
            int rowNumber = 0;
            // Only the table's own rows are counted. A table nested in a cell is visited
            // separately by walk, with its own grid and its own row numbers from 1.
            for (pugi::xml_node row : n.children("w:tr")) {
                ++rowNumber;
                const pugi::xml_node trPr = row.child("w:trPr");
                // Columns skipped before and after the cells count towards the row's width. With a
                // gridBefore of 1 and cells spanning 2 and 1 the row covers 4 columns, and the
                // grid must have 4. Absent elements read as 0.
                int span = trPr.child("w:gridBefore").attribute("w:val").as_int(0)
                           + trPr.child("w:gridAfter").attribute("w:val").as_int(0);
                // A cell without w:gridSpan takes one column, and max makes a value of 0 or less
                // count as one too.
                for (pugi::xml_node cell : row.children("w:tc"))
                    span += std::max(1, cell.child("w:tcPr").child("w:gridSpan").attribute("w:val").as_int(1));
                if (span != columns)
                    problems->append(QStringLiteral("table row %1 spans %2 grid columns of %3").arg(rowNumber).arg(span).arg(columns));
            }
        } else if (is(n, "w:tc")) {
            checkLeading(n, {"w:tcPr"}, problems);
            // The last block must be a paragraph; range markers (bookmarks ...) may follow it.
            std::vector<pugi::xml_node> children = elements(n);
            // The markers are dropped from the end until a real block is last; a cell with nothing
            // but markers ends up empty and is reported as well.
            while (!children.empty() && isRangeMarker(children.back()))
                children.pop_back();
            if (children.empty() || !is(children.back(), "w:p"))
                problems->append(QStringLiteral("%1: a cell must end with a paragraph").arg(where(n)));
        } else if (is(n, "w:tr")) {
            checkLeading(n, {"w:tblPrEx", "w:trPr"}, problems);
        }
    });
}

void checkMain(const OpcPackage &package, const QString &mainPart, QStringList *problems)
{
    pugi::xml_document doc;
    if (!parse(package, mainPart, &doc, problems))
        return;
    const pugi::xml_node root = doc.document_element();
    const pugi::xml_node body = root.child("w:body");
    // Checking goes on without a body: a null node has no children, so the steps on it below find
    // nothing.
    if (!body)
        problems->append(QStringLiteral("no w:body"));

    // Relationship ids used by the main part exist.
    QSet<QString> relationshipIds;
    pugi::xml_document rels;
    const QString relsName = OpcPackage::relationshipsPartName(mainPart);
    // A main part may lack a relationships part. The set then stays empty, and any relationship id
    // the document uses is reported.
    if (package.contains(relsName) && parse(package, relsName, &rels, problems))
        for (pugi::xml_node r : rels.document_element().children("Relationship"))
            relationshipIds.insert(QString::fromUtf8(r.attribute("Id").value()));

    // Counts by bookmark id. Starts and ends are matched up only after the walk, since an end may
    // come much later in the document than its start.
    QHash<QString, int> starts, ends;
    QHash<QString, int> startOrder, endOrder;
    QSet<QString> bookmarkNames, drawingIds;
    int order = 0;
    walk(root, [&](pugi::xml_node n) {
        // Numbers the elements in document order, including those without a bookmark; the numbers
        // serve only to compare a start with its end.
        ++order;
        for (pugi::xml_attribute a : n.attributes()) {
            const char *name = a.name();
            if ((std::strcmp(name, "r:embed") == 0 || std::strcmp(name, "r:id") == 0 || std::strcmp(name, "r:link") == 0)
                && !relationshipIds.contains(QString::fromUtf8(a.value())))
                problems->append(QStringLiteral("%1: relationship %2 does not exist").arg(where(n), QString::fromUtf8(a.value())));
        }
        // Most elements have no w:id and give an empty string, which does no harm because only the
        // bookmark branches use it.
        const QString id = QString::fromUtf8(n.attribute("w:id").value());
        if (is(n, "w:bookmarkStart")) {
            starts[id] += 1;
            startOrder[id] = order;
            const QString name = QString::fromUtf8(n.attribute("w:name").value());
            // Names are checked apart from ids: two bookmarks with different ids may still share a
            // name, and a name must lead to one place.
            if (bookmarkNames.contains(name))
                problems->append(QStringLiteral("bookmark name %1 twice").arg(name));
            bookmarkNames.insert(name);
        } else if (is(n, "w:bookmarkEnd")) {
            ends[id] += 1;
            endOrder[id] = order;
        } else if (is(n, "wp:docPr")) {
            // The drawing's id attribute has no prefix, unlike the w:id read above, and is counted
            // in a set of its own.
            const QString drawing = QString::fromUtf8(n.attribute("id").value());
            if (drawingIds.contains(drawing))
                problems->append(QStringLiteral("drawing id %1 twice").arg(drawing));
            drawingIds.insert(drawing);
        } else if (is(n, "w:pPr")) {
            checkOrder(n, P_PR, problems);
        } else if (is(n, "w:rPr")) {
            // The same element name has two schemas; the parent tells which one applies.
            checkOrder(n, is(n.parent(), "w:pPr") ? MARK_R_PR : RUN_R_PR, problems);
        } else if (is(n, "w:tcPr")) {
            checkOrder(n, TC_PR, problems);
        } else if (is(n, "w:trPr")) {
            checkOrder(n, TR_PR, problems);
        } else if (is(n, "w:tblPr")) {
            checkOrder(n, TBL_PR, problems);
        } else if (is(n, "w:sectPr")) {
            checkOrder(n, SECT_PR, problems);
        } else if (is(n, "wp:inline")) {
            checkOrder(n, INLINE, problems);
            // checkOrder does not notice missing children, so the required ones are looked for
            // separately.
            for (const char *required : {"wp:extent", "wp:docPr", "a:graphic"})
                if (!n.child(required))
                    problems->append(QStringLiteral("%1: no %2").arg(where(n), QString::fromLatin1(required)));
        } else if (is(n, "pic:pic")) {
            checkOrder(n, PIC, problems);
        } else if (is(n, "pic:nvPicPr")) {
            checkOrder(n, NV_PIC_PR, problems);
        } else if (is(n, "pic:blipFill")) {
            checkOrder(n, BLIP_FILL, problems);
        } else if (is(n, "pic:spPr")) {
            checkOrder(n, SP_PR, problems);
        } else if (is(n, "a:xfrm")) {
            checkOrder(n, XFRM, problems);
        } else if (is(n, "w:p")) {
            checkLeading(n, {"w:pPr"}, problems);
        } else if (is(n, "w:r")) {
            checkLeading(n, {"w:rPr"}, problems);
            // Only the direct parent is tested, so a run in a container inside a paragraph, such
            // as a hyperlink, is accepted.
            if (is(n.parent(), "w:body") || is(n.parent(), "w:tc"))
                problems->append(QStringLiteral("%1: run outside a paragraph").arg(where(n)));
        } else if (is(n, "w:t")) {
            if (!is(n.parent(), "w:r"))
                problems->append(QStringLiteral("%1: text outside a run").arg(where(n)));
        }
    });
    for (auto it = starts.cbegin(); it != starts.cend(); ++it) {
        if (it.value() != 1)
            problems->append(QStringLiteral("bookmark id %1 starts %2 times").arg(it.key()).arg(it.value()));
        // Order is compared only when the end exists. A start visited as element 12 with its end
        // as element 9 is reported as ending too early.
        if (!ends.contains(it.key()))
            problems->append(QStringLiteral("bookmark id %1 has no end").arg(it.key()));
        else if (endOrder.value(it.key()) < startOrder.value(it.key()))
            problems->append(QStringLiteral("bookmark id %1 ends before it starts").arg(it.key()));
    }
    // The loop above goes by the starts and cannot see an end whose id never started, hence this
    // second one.
    for (auto it = ends.cbegin(); it != ends.cend(); ++it) {
        if (it.value() != 1)
            problems->append(QStringLiteral("bookmark id %1 ends %2 times").arg(it.key()).arg(it.value()));
        if (!starts.contains(it.key()))
            problems->append(QStringLiteral("bookmark id %1 has no start").arg(it.key()));
    }
    checkTables(body, problems);
    const std::vector<pugi::xml_node> blocks = elements(body);
    // The body's own w:sectPr holds the last section's settings. Sections that end earlier keep
    // theirs in a paragraph's w:pPr, which is not a direct child and so not met here. Writing i +
    // 1 keeps the bound right for an empty body, where size() - 1 would wrap round.
    for (size_t i = 0; i + 1 < blocks.size(); ++i)
        if (is(blocks[i], "w:sectPr"))
            problems->append(QStringLiteral("w:body: w:sectPr must come last"));
}

}

namespace OoxmlChecks {

// Only unpacks the bytes; a package that does not load gives this one problem, as nothing further
// can be looked at.
QStringList check(const QByteArray &zip)
{
    OpcPackage package;
    if (!package.loadFromData(zip))
        return {QStringLiteral("not a package: %1").arg(package.errorString())};
    return check(package);
}

QStringList check(const OpcPackage &package)
{
    QStringList problems;
    const QString typesName = QString::fromLatin1(OpcPackage::CONTENT_TYPES);
    // value(0) gives an empty string for a package without parts, so that case is reported too.
    if (package.partNames().value(0) != typesName)
        problems.append(QStringLiteral("[Content_Types].xml is not the first entry"));
    pugi::xml_document types;
    if (!parse(package, typesName, &types, &problems))
        return problems;

    // Keys are kept in lower case, since part names and extensions are compared without regard to
    // case. mid(1) below drops the leading slash of an override: "/word/document.xml" becomes
    // "word/document.xml", the form partNames uses.
    QHash<QString, QString> defaults, overrides;
    for (pugi::xml_node d : types.document_element().children("Default"))
        defaults.insert(QString::fromUtf8(d.attribute("Extension").value()).toLower(), QString::fromUtf8(d.attribute("ContentType").value()));
    for (pugi::xml_node o : types.document_element().children("Override")) {
        const QString part = QString::fromUtf8(o.attribute("PartName").value()).mid(1).toLower();
        overrides.insert(part, QString::fromUtf8(o.attribute("ContentType").value()));
    }
    for (const QString &name : package.partNames()) {
        if (name == typesName)
            continue;
        // For "word/media/image1.png" this gives "png". Either an override for the part or a
        // default for its extension is enough.
        const QString extension = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1).toLower();
        if (!overrides.contains(name.toLower()) && !defaults.contains(extension))
            problems.append(QStringLiteral("%1 has no content type").arg(name));
    }
    // The opposite direction: an override must name a part that is there. Defaults are not checked
    // so, as an extension nobody uses does no harm.
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
        bool present = false;
        for (const QString &name : package.partNames())
            present = present || name.toLower() == it.key();
        if (!present)
            problems.append(QStringLiteral("content type for the missing part %1").arg(it.key()));
    }

    QString mainPart;
    for (const QString &name : package.partNames()) {
        if (!name.endsWith(QLatin1String(".rels")))
            continue;
        const int marker = name.lastIndexOf(QLatin1String("_rels/"));
        // Works out the part that the relationships belong to, by cutting "_rels/" (6 characters)
        // and ".rels" (5), 11 in all. "word/_rels/document.xml.rels" has 28 characters and the
        // marker at 5, so mid(11, 12) gives "document.xml" and the source is "word/document.xml".
        // "_rels/.rels" gives an empty source, the package itself.
        const QString source = name.left(marker) + name.mid(marker + 6, name.size() - marker - 11);
        pugi::xml_document rels;
        if (!parse(package, name, &rels, &problems))
            continue;
        // Ids need to be unique only within one relationships part, so the set starts empty for
        // each.
        QSet<QString> ids;
        for (pugi::xml_node r : rels.document_element().children("Relationship")) {
            const QString id = QString::fromUtf8(r.attribute("Id").value());
            if (ids.contains(id))
                problems.append(QStringLiteral("%1: relationship id %2 twice").arg(name, id));
            ids.insert(id);
            // An external target, such as a web link, is not a part of the package and cannot be
            // looked up in it.
            if (std::strcmp(r.attribute("TargetMode").value(), "External") == 0)
                continue;
            const QString target = resolve(source, QString::fromUtf8(r.attribute("Target").value()));
            if (!package.contains(target))
                problems.append(QStringLiteral("%1: %2 points at the missing part %3").arg(name, id, target));
            // The main part is found through the package's own relationships rather than by a
            // fixed name. The type is matched by its ending, so the namespace in front of it does
            // not matter.
            if (name == QLatin1String("_rels/.rels")
                && QByteArray(r.attribute("Type").value()).endsWith("/officeDocument"))
                mainPart = target;
        }
    }
    // Without a main part the document checks are left out, but the problems found so far are
    // still returned.
    if (mainPart.isEmpty())
        problems.append(QStringLiteral("no main document part"));
    else
        checkMain(package, mainPart, &problems);
    return problems;
}

}
