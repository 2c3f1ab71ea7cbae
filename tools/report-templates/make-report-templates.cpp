// Writes the six Word report templates from the one layout file:
//   make-report-templates <layout.json> <output directory>
// Each template is a macro-enabled Word template package without macros: an A4 page with the
// report title above one table of ten equal grid columns. Label cells carry the texts of the
// template's hole shape and language; value cells and the picture cell hold empty bookmarks
// that the Word report fills. Exits with 1 and a message when the layout is unusable or a
// file cannot be written.

#include "platform/office/OpcPackage.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTextStream>

#include <cstdio>
#include <stdexcept>

namespace {

// Each part written below starts with this text. It has to stay at the very first byte of a part,
// because XML allows nothing before a declaration, not even a blank.
const QByteArray DECLARATION("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
const QByteArray NS_W("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QByteArray NS_R("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QByteArray NS_PKG_REL("http://schemas.openxmlformats.org/package/2006/relationships");
// Ends in a slash because package() appends the short kind, such as styles or settings.
const QByteArray REL_BASE("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
// Ends in a dot because contentTypes() appends the rest of the type, such as styles+xml.
const QByteArray TYPE_BASE("application/vnd.openxmlformats-officedocument.wordprocessingml.");

// Lengths are in twips (twentieths of a point) and font sizes in half points, so 21 means 10.5 pt.
// The font names are already escaped for XML; escaping them again would spoil a name with an
// ampersand.
struct Page {
    int width, height, left, right, top, bottom;
    int columns, rowHeight, cellMargin, fontSize, titleSize;
    QByteArray latinFont, eastAsiaFont, titleEastAsiaFont;
};

// The shape is matched against the shapes of a row and the keys of a label, so its spelling has to
// agree throughout the layout. The language is the index into a label's pair of texts: 0 Chinese,
// 1 English.
struct Target {
    QString file;
    QString shape;
    int language;
};

// Ends the whole run: the exception passes through run() to main(), which prints it and returns 1.
// Since it never returns, code after a check can rely on the condition.
[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// Replaces the ampersand, both angle brackets and the double quote. That is enough for element
// text and for the attributes built here, which are delimited by double quotes.
QByteArray escaped(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

QByteArray num(int value)
{
    return QByteArray::number(value);
}

// A missing key gives an undefined value, which is not a number either, so one test covers absent
// and wrongly typed entries. A number written in quotes is refused too.
int requireInt(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        fail(QStringLiteral("page: \"%1\" missing or not a number").arg(QLatin1String(key)));
    return value.toInt();
}

// Returns the text escaped, unlike labelText(), so that fonts() and fontTable() can paste it as it
// is. An empty text counts as missing.
QByteArray requireText(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString() || value.toString().isEmpty())
        fail(QStringLiteral("page: \"%1\" missing or not a text").arg(QLatin1String(key)));
    return escaped(value.toString());
}

// Delivers a complete page or fails. A layout without a page object arrives here as an empty
// object and stops at the first key.
Page readPage(const QJsonObject &object)
{
    Page page;
    page.width = requireInt(object, "widthTwips");
    page.height = requireInt(object, "heightTwips");
    page.left = requireInt(object, "leftTwips");
    page.right = requireInt(object, "rightTwips");
    page.top = requireInt(object, "topTwips");
    page.bottom = requireInt(object, "bottomTwips");
    page.columns = requireInt(object, "columns");
    page.rowHeight = requireInt(object, "rowHeightTwips");
    page.cellMargin = requireInt(object, "cellMarginTwips");
    page.fontSize = requireInt(object, "fontSizeHalfPoints");
    page.titleSize = requireInt(object, "titleSizeHalfPoints");
    page.latinFont = requireText(object, "latinFont");
    page.eastAsiaFont = requireText(object, "eastAsiaFont");
    page.titleEastAsiaFont = requireText(object, "titleEastAsiaFont");
    // The column count must be at least 1 because cell() and table() divide by it. Each column has
    // to hold its two cell margins and one twip more: ten columns with a margin of 50 need 10 * 2
    // * 50 + 10 = 1010 twips between the page margins.
    if (page.columns < 1 || page.width - page.left - page.right < page.columns * 2 * page.cellMargin + page.columns)
        fail(QStringLiteral("page: the columns do not fit between the margins"));
    return page;
}

// The label text of a cell for one shape and language.
QString labelText(const QJsonValue &label, const QString &shape, int language)
{
    // A label is either one pair of texts for all shapes or an object with a pair for each shape.
    // The object form is reduced to its pair first, so the checks below serve both.
    QJsonValue pair = label;
    if (label.isObject()) {
        pair = label.toObject().value(shape);
        if (pair.isUndefined())
            fail(QStringLiteral("a label has no text for the shape \"%1\"").arg(shape));
    }
    // Anything but an array becomes an empty array here and fails the size test. Only the wanted
    // language is checked to be a string; the index is in range because run() admits no language
    // but 0 and 1.
    const QJsonArray texts = pair.toArray();
    if (texts.size() != 2 || !texts.at(language).isString())
        fail(QStringLiteral("a label is not a pair of texts"));
    return texts.at(language).toString();
}

// Builds one template after another from the same layout. package() is the entry and has the parts
// written as strings; between calls only the bookmark state changes.
class TemplateWriter
{
public:
    // Keeps references, not copies, so the layout and the page must outlive the writer, as the
    // locals of run() do.
    TemplateWriter(const QJsonObject &layout, const Page &page)
        : m_layout(layout)
        , m_page(page)
    {
    }

    // Returns the finished package as bytes and leaves the disk alone. Relationship targets and
    // part names have to agree: the root points to word/document.xml, and that part names its
    // three neighbours relative to its own folder.
    QByteArray package(const Target &target)
    {
        // Bookmark ids and names are unique within one document only. Without this reset the
        // second template would fail in bookmark(), since the first had already used the title's
        // name.
        m_nextBookmarkId = 0;
        m_bookmarks.clear();
        OpcPackage package;
        package.setPart(QStringLiteral("[Content_Types].xml"), contentTypes());
        package.setPart(QStringLiteral("_rels/.rels"),
                        relationships({{"rId1", REL_BASE + "officeDocument", "word/document.xml"}}));
        package.setPart(QStringLiteral("word/document.xml"), document(target));
        package.setPart(QStringLiteral("word/_rels/document.xml.rels"),
                        relationships({{"rId1", REL_BASE + "styles", "styles.xml"},
                                       {"rId2", REL_BASE + "settings", "settings.xml"},
                                       {"rId3", REL_BASE + "fontTable", "fontTable.xml"}}));
        package.setPart(QStringLiteral("word/styles.xml"), styles(target));
        package.setPart(QStringLiteral("word/settings.xml"), settings());
        package.setPart(QStringLiteral("word/fontTable.xml"), fontTable());
        // An empty result is taken as failure, and the reason is then read from the same package
        // object.
        const QByteArray data = package.toData();
        if (data.isEmpty())
            fail(QStringLiteral("%1: %2").arg(target.file, package.errorString()));
        return data;
    }

private:
    // The type is a full URI, the target a path seen from the folder of the owning part. All three
    // values go into attributes unescaped, so they must not contain XML special characters.
    struct Relationship {
        QByteArray id, type, target;
    };

    static QByteArray relationships(const QList<Relationship> &list)
    {
        QByteArray xml = DECLARATION + "<Relationships xmlns=\"" + NS_PKG_REL + "\">";
        for (const Relationship &r : list)
            xml += "<Relationship Id=\"" + r.id + "\" Type=\"" + r.type + "\" Target=\"" + r.target + "\"/>";
        return xml + "</Relationships>";
    }

    // Extensions give the default types, and each Word part overrides its own. Part names need a
    // leading slash here, while setPart() is given them without one. The type of the main document
    // declares the macro-enabled template, so the file names in the layout should carry the
    // matching extension.
    static QByteArray contentTypes()
    {
        return DECLARATION
               + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                 "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                 "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                 "<Override PartName=\"/word/document.xml\" "
                 "ContentType=\"application/vnd.ms-word.template.macroEnabledTemplate.main+xml\"/>"
                 "<Override PartName=\"/word/styles.xml\" ContentType=\""
               + TYPE_BASE + "styles+xml\"/><Override PartName=\"/word/settings.xml\" ContentType=\"" + TYPE_BASE
               + "settings+xml\"/><Override PartName=\"/word/fontTable.xml\" ContentType=\"" + TYPE_BASE
               + "fontTable+xml\"/></Types>";
    }

    // Word chooses the face by character, so Chinese and Latin text in one run can differ. Callers
    // vary only the East Asian face: styles() passes the one for body text, document() the one for
    // the title.
    QByteArray fonts(const QByteArray &eastAsia) const
    {
        return "<w:rFonts w:ascii=\"" + m_page.latinFont + "\" w:eastAsia=\"" + eastAsia + "\" w:hAnsi=\""
               + m_page.latinFont + "\" w:cs=\"" + m_page.latinFont + "\"/>";
    }

    // Body font and size sit in the document defaults, so runs in the table need no more than a
    // font hint. The target's language sets the proofing language of Latin text; East Asian text
    // stays zh-CN. The side margins of the default table style do not show, because table() sets
    // its own.
    QByteArray styles(const Target &target) const
    {
        const QByteArray lang = target.language ? "en-US" : "zh-CN";
        return DECLARATION + "<w:styles xmlns:w=\"" + NS_W + "\"><w:docDefaults><w:rPrDefault><w:rPr>"
               + fonts(m_page.eastAsiaFont) + "<w:sz w:val=\"" + num(m_page.fontSize) + "\"/><w:szCs w:val=\""
               + num(m_page.fontSize) + "\"/><w:lang w:val=\"" + lang
               + "\" w:eastAsia=\"zh-CN\" w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr>"
                 "<w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults>"
                 "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
                 "<w:qFormat/></w:style>"
                 "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal Table\"/>"
                 "<w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/><w:tblCellMar>"
                 "<w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/>"
                 "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/>"
                 "</w:tblCellMar></w:tblPr></w:style></w:styles>";
    }

    // Compatibility mode 15 keeps Word from opening the file in a layout mode for older versions.
    static QByteArray settings()
    {
        return DECLARATION + "<w:settings xmlns:w=\"" + NS_W
               + "\"><w:defaultTabStop w:val=\"420\"/><w:characterSpacingControl w:val=\"compressPunctuation\"/>"
                 "<w:compat><w:compatSetting w:name=\"compatibilityMode\" "
                 "w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"15\"/></w:compat></w:settings>";
    }

    QByteArray fontTable() const
    {
        // The Chinese faces with their character set, so a reader without them picks a
        // Chinese substitute.
        auto font = [](const QByteArray &name, const QByteArray &alt, const QByteArray &charset,
                       const QByteArray &family) {
            QByteArray xml = "<w:font w:name=\"" + name + "\">";
            // The Latin face has no alternative name, and the element is then left out. Where
            // present it has to precede the charset, because the schema fixes the order.
            if (!alt.isEmpty())
                xml += "<w:altName w:val=\"" + alt + "\"/>";
            return xml + "<w:charset w:val=\"" + charset + "\"/><w:family w:val=\"" + family
                   + "\"/><w:pitch w:val=\"variable\"/></w:font>";
        };
        return DECLARATION + "<w:fonts xmlns:w=\"" + NS_W + "\">" + font(m_page.latinFont, "", "00", "roman")
               + font(m_page.eastAsiaFont, "SimSun", "86", "auto") + font(m_page.titleEastAsiaFont, "SimHei", "86", "modern")
               + "</w:fonts>";
    }

    // Start and end follow each other directly, so the bookmark encloses nothing and marks a
    // position. The shared id is what pairs them.
    QByteArray bookmark(const QString &name)
    {
        // Covers the title and the cells together, since both come through here. Rows skipped for
        // another shape do not count, so separate rows for different shapes may reuse a name.
        if (m_bookmarks.contains(name))
            fail(QStringLiteral("bookmark \"%1\" twice in one template").arg(name));
        m_bookmarks.insert(name);
        // Ids run from 0 in the order of writing; the title gets 0 because document() writes it
        // before the table.
        const QByteArray id = num(m_nextBookmarkId++);
        return "<w:bookmarkStart w:id=\"" + id + "\" w:name=\"" + escaped(name) + "\"/><w:bookmarkEnd w:id=\"" + id
               + "\"/>";
    }

    // In a paragraph without a run, as in the bookmark cells, the paragraph mark is the only place
    // for character formatting, hence its own properties. The content must be finished XML.
    QByteArray paragraph(const QByteArray &justification, const QByteArray &markProperties, const QByteArray &content) const
    {
        return "<w:p><w:pPr><w:jc w:val=\"" + justification + "\"/><w:rPr>" + markProperties + "</w:rPr></w:pPr>" + content
               + "</w:p>";
    }

    // A bookmark wins if a cell has both a bookmark and a label. The picture flag centres bookmark
    // cells only. table() sums the spans itself, so both places must read a missing span as 1.
    QByteArray cell(const QJsonObject &object, const Target &target, bool picture)
    {
        const int span = object.value(QLatin1String("span")).toInt(1);
        if (span < 1)
            fail(QStringLiteral("a cell spans less than one column"));
        // Must be the same rounded-down width as in table(), or the cells would not match the
        // grid: 9026 twips over ten columns give 902, and a span of 3 gives 2706.
        const int columnWidth = (m_page.width - m_page.left - m_page.right) / m_page.columns;
        QByteArray tc = "<w:tc><w:tcPr><w:tcW w:w=\"" + num(span * columnWidth) + "\" w:type=\"dxa\"/>";
        if (span > 1)
            tc += "<w:gridSpan w:val=\"" + num(span) + "\"/>";
        tc += "<w:vAlign w:val=\"center\"/></w:tcPr>";
        // The hint makes Word use the East Asian face for characters found in both kinds of font,
        // such as curly quotation marks.
        const QByteArray mark = "<w:rFonts w:hint=\"eastAsia\"/>";
        if (object.contains(QLatin1String("bookmark"))) {
            const QString name = object.value(QLatin1String("bookmark")).toString();
            if (name.isEmpty())
                fail(QStringLiteral("a bookmark without a name"));
            tc += paragraph(picture ? "center" : "left", mark, bookmark(name));
        } else if (object.contains(QLatin1String("label"))) {
            const QString text = labelText(object.value(QLatin1String("label")), target.shape, target.language);
            // The preserve attribute keeps blanks at either end of a label, which would otherwise
            // be dropped.
            tc += paragraph("left", mark,
                            "<w:r><w:rPr><w:rFonts w:hint=\"eastAsia\"/></w:rPr><w:t xml:space=\"preserve\">"
                                + escaped(text) + "</w:t></w:r>");
        } else {
            fail(QStringLiteral("a cell with neither a label nor a bookmark"));
        }
        return tc + "</w:tc>";
    }

    QByteArray table(const Target &target)
    {
        const int textWidth = m_page.width - m_page.left - m_page.right;
        // The division may leave a remainder, so the table takes columns times column width
        // instead of the text width: 9026 twips give ten columns of 902 and a table of 9020,
        // centred on the page.
        const int columnWidth = textWidth / m_page.columns;
        QByteArray xml = "<w:tbl><w:tblPr><w:tblW w:w=\"" + num(columnWidth * m_page.columns)
                         + "\" w:type=\"dxa\"/><w:jc w:val=\"center\"/><w:tblBorders>";
        for (const char *side : {"top", "left", "bottom", "right", "insideH", "insideV"})
            xml += QByteArray("<w:") + side + " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>";
        // Fixed layout holds the grid widths; with automatic layout Word could shift the columns
        // once long values are filled in.
        xml += "</w:tblBorders><w:tblLayout w:type=\"fixed\"/><w:tblCellMar><w:left w:w=\"" + num(m_page.cellMargin)
               + "\" w:type=\"dxa\"/><w:right w:w=\"" + num(m_page.cellMargin)
               + "\" w:type=\"dxa\"/></w:tblCellMar><w:tblLook w:val=\"0000\" w:firstRow=\"0\" w:lastRow=\"0\" "
                 "w:firstColumn=\"0\" w:lastColumn=\"0\" w:noHBand=\"0\" w:noVBand=\"0\"/></w:tblPr><w:tblGrid>";
        for (int i = 0; i < m_page.columns; ++i)
            xml += "<w:gridCol w:w=\"" + num(columnWidth) + "\"/>";
        xml += "</w:tblGrid>";
        const QJsonArray rows = m_layout.value(QLatin1String("rows")).toArray();
        if (rows.isEmpty())
            fail(QStringLiteral("the layout has no rows"));
        for (const QJsonValue &rowValue : rows) {
            const QJsonObject row = rowValue.toObject();
            // A row without shapes, or with an empty list, belongs to all of them. A skipped row
            // is not checked, so a mistake in it shows only when a template of its shape is built.
            const QJsonArray shapes = row.value(QLatin1String("shapes")).toArray();
            if (!shapes.isEmpty() && !shapes.contains(target.shape))
                continue;
            const bool picture = row.value(QLatin1String("picture")).toBool();
            xml += "<w:tr><w:trPr><w:cantSplit/>";
            // A picture row gets no height, so its content decides how tall it becomes.
            if (!picture)
                xml += "<w:trHeight w:val=\"" + num(m_page.rowHeight) + "\"/>";
            xml += "</w:trPr>";
            int spans = 0;
            for (const QJsonValue &cellValue : row.value(QLatin1String("cells")).toArray()) {
                spans += cellValue.toObject().value(QLatin1String("span")).toInt(1);
                xml += cell(cellValue.toObject(), target, picture);
            }
            // The cells have to fill the grid exactly: spans of 2, 3, 2 and 3 fill ten columns. A
            // row without cells sums to 0 and fails too.
            if (spans != m_page.columns)
                fail(QStringLiteral("a row of the %1 templates spans %2 columns, not %3")
                         .arg(target.shape)
                         .arg(spans)
                         .arg(m_page.columns));
            xml += "</w:tr>";
        }
        return xml + "</w:tbl>";
    }

    // The order is fixed: title, table, closing paragraph, and last the section properties, which
    // the schema wants at the end of the body.
    QByteArray document(const Target &target)
    {
        const QString titleBookmark = m_layout.value(QLatin1String("title")).toString();
        if (titleBookmark.isEmpty())
            fail(QStringLiteral("the layout names no title bookmark"));
        const QByteArray titleMark = fonts(m_page.titleEastAsiaFont) + "<w:b/><w:bCs/><w:sz w:val=\""
                                     + num(m_page.titleSize) + "\"/><w:szCs w:val=\"" + num(m_page.titleSize) + "\"/>";
        QByteArray body = "<w:p><w:pPr><w:spacing w:after=\"240\"/><w:jc w:val=\"center\"/><w:rPr>" + titleMark
                          + "</w:rPr></w:pPr>" + bookmark(titleBookmark) + "</w:p>";
        body += table(target);
        // Word ends a document with a paragraph, never with a table.
        body += "<w:p/>";
        body += "<w:sectPr><w:pgSz w:w=\"" + num(m_page.width) + "\" w:h=\"" + num(m_page.height)
                + "\"/><w:pgMar w:top=\"" + num(m_page.top) + "\" w:right=\"" + num(m_page.right) + "\" w:bottom=\""
                + num(m_page.bottom) + "\" w:left=\"" + num(m_page.left)
                + "\" w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/></w:sectPr>";
        return DECLARATION + "<w:document xmlns:w=\"" + NS_W + "\" xmlns:r=\"" + NS_R + "\"><w:body>" + body
               + "</w:body></w:document>";
    }

    const QJsonObject &m_layout;
    const Page &m_page;
    int m_nextBookmarkId = 0;
    QSet<QString> m_bookmarks;
};

// Checks the page once, then builds and saves the templates one at a time. A failure at the third
// entry leaves the first two files in place.
int run(const QString &layoutPath, const QString &outDir)
{
    QFile file(layoutPath);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(layoutPath));
    QJsonParseError error;
    // Broken JSON gives a null document, which is no object, so the next test catches it together
    // with a top-level array.
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &error);
    if (!json.isObject())
        fail(QStringLiteral("%1: %2 at offset %3").arg(layoutPath, error.errorString()).arg(error.offset));
    const QJsonObject layout = json.object();
    const Page page = readPage(layout.value(QLatin1String("page")).toObject());
    if (!QDir().mkpath(outDir))
        fail(QStringLiteral("cannot create %1").arg(outDir));
    TemplateWriter writer(layout, page);
    const QJsonArray targets = layout.value(QLatin1String("templates")).toArray();
    if (targets.isEmpty())
        fail(QStringLiteral("the layout names no templates"));
    for (const QJsonValue &value : targets) {
        const QJsonObject object = value.toObject();
        const Target target{object.value(QLatin1String("file")).toString(), object.value(QLatin1String("shape")).toString(),
                            object.value(QLatin1String("language")).toInt()};
        // A name with a slash could lead out of the output directory, and labelText() uses the
        // language as an array index. A missing language reads as 0. The shape is not checked
        // here; an unknown one fails in labelText() at the first label with texts by shape.
        if (target.file.isEmpty() || target.file.contains(QLatin1Char('/')) || target.language < 0 || target.language > 1)
            fail(QStringLiteral("a template entry needs a plain file name and a language 0 or 1"));
        // The finished bytes are loaded into a second package before saving, so output that cannot
        // be read back stops the run before it reaches the disk.
        OpcPackage package;
        if (!package.loadFromData(writer.package(target)) || !package.saveAs(QDir(outDir).filePath(target.file)))
            fail(QStringLiteral("%1: %2").arg(target.file, package.errorString()));
    }
    return 0;
}

}

// Returns 0 on success, 1 when run() throws and 2 for a wrong number of arguments. The count of 3
// includes the program name.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make-report-templates <layout.json> <output directory>\n");
        return 2;
    }
    try {
        return run(args.at(1), args.at(2));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "make-report-templates: %s\n", e.what());
        return 1;
    }
}
