/*
 * Builds Word templates from strings of WordprocessingML, and writes test pictures and reads back
 * single parts. reportBody assembles table rows from the cell helper, which wraps text in runs;
 * its result can be handed as the body to templatePackage, which adds the parts a package needs
 * around it, or to writeTemplate, which also saves it. Texts and bodies are inserted as they are,
 * so callers must pass valid, already escaped XML in UTF-8.
 */
#include "WordFixtures.h"

#include "platform/office/OpcPackage.h"

#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace {

const QByteArray DECLARATION("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
const QByteArray NS_W("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QByteArray NS_R("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// Counts on over all bodies built in the process and is never reset. The first id given out is
// 101, clear of the fixed 97 to 99 in reportBody. Two calls of reportBody therefore differ in
// their ids.
int g_bookmarkId = 100;

// The properties go before the text because the schema wants w:rPr first in a run. There is no
// xml:space here, so spaces at the ends of text may be lost.
QByteArray run(const QByteArray &text, const QByteArray &properties = QByteArray())
{
    return "<w:r>" + (properties.isEmpty() ? QByteArray() : "<w:rPr>" + properties + "</w:rPr>") + "<w:t>" + text
           + "</w:t></w:r>";
}

// A cell of `span` grid columns holding one paragraph: a label, or a bookmark around a
// placeholder run.
QByteArray cell(int span, const QByteArray &label, const QByteArray &bookmark = QByteArray())
{
    // One grid column is 860 twentieths of a point wide, the same figure as in reportBody's grid:
    // a span of 4 gives 3440. The two must change together.
    QByteArray tc = "<w:tc><w:tcPr><w:tcW w:w=\"" + QByteArray::number(span * 860) + "\" w:type=\"dxa\"/>";
    // A cell without gridSpan covers one column. The element has to stand between tcW and vAlign
    // to keep the schema's order.
    if (span > 1)
        tc += "<w:gridSpan w:val=\"" + QByteArray::number(span) + "\"/>";
    tc += "<w:vAlign w:val=\"center\"/></w:tcPr><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr>";
    if (bookmark.isEmpty()) {
        tc += run(label, "<w:rFonts w:hint=\"eastAsia\"/><w:sz w:val=\"18\"/>");
    } else {
        // The start and end marks are paired by this id, so it is taken once and used for both.
        // The placeholder run lies between them, inside the bookmark.
        const QByteArray id = QByteArray::number(++g_bookmarkId);
        tc += "<w:bookmarkStart w:id=\"" + id + "\" w:name=\"" + bookmark + "\"/>"
              + run(label, "<w:rFonts w:hint=\"eastAsia\"/><w:b/><w:sz w:val=\"18\"/>") + "<w:bookmarkEnd w:id=\"" + id
              + "\"/>";
    }
    return tc + "</w:p></w:tc>";
}

QByteArray row(const QByteArray &cells)
{
    // The height is in twentieths of a point: 454 is 22.7 pt, about 8 mm.
    return "<w:tr><w:trPr><w:trHeight w:val=\"454\"/></w:trPr>" + cells + "</w:tr>";
}

}

namespace WordFixtures {

QByteArray templatePackage(const QByteArray &body, const TemplateOptions &options)
{
    OpcPackage package;
    // The main part's content type is what marks the package as a plain or a macro-enabled
    // template, so it must agree with the macro parts added further down.
    const QByteArray mainType = options.macroEnabled
                                    ? "application/vnd.ms-word.template.macroEnabledTemplate.main+xml"
                                    : "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
    QByteArray types = DECLARATION
                       + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    if (options.macroEnabled)
        types += "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/>";
    // These parts end in .xml and would otherwise fall under the generic application/xml default,
    // so each needs an override with its real type.
    types += "<Override PartName=\"/word/document.xml\" ContentType=\"" + mainType + "\"/>"
             "<Override PartName=\"/word/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
             "<Override PartName=\"/word/settings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>";
    if (options.macroEnabled)
        types += "<Override PartName=\"/word/vbaData.xml\" ContentType=\"application/vnd.ms-word.vbaData+xml\"/>";
    types += "</Types>";
    package.setPart(QStringLiteral("[Content_Types].xml"), types);
    package.setPart(QStringLiteral("_rels/.rels"),
                    DECLARATION + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                  "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
                                  "</Relationships>");
    // Without the option the drawing prefixes are left undeclared, and any drawing put into the
    // document has to declare them itself. The body is followed by w:sectPr, which must be the
    // last child of w:body; passing a section of one's own at the end of the body would break
    // that.
    QByteArray root = "<w:document xmlns:w=\"" + NS_W + "\" xmlns:r=\"" + NS_R + "\"";
    if (options.rootDeclaresDrawing)
        root += " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
                " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";
    package.setPart(QStringLiteral("word/document.xml"),
                    DECLARATION + root + "><w:body>" + body
                        + "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1650\" "
                          "w:bottom=\"1440\" w:left=\"1650\" w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/>"
                          "</w:sectPr></w:body></w:document>");
    // Relationship ids count per source part: rId1 is the styles part here, while rId1 in the
    // settings part's own relationships is the attached template. That one is external, so its
    // target is not a part of this package.
    QByteArray documentRels = DECLARATION
                              + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
                                "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" Target=\"settings.xml\"/>";
    if (options.macroEnabled)
        documentRels += "<Relationship Id=\"rId3\" Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProject\" Target=\"vbaProject.bin\"/>";
    documentRels += "</Relationships>";
    package.setPart(QStringLiteral("word/_rels/document.xml.rels"), documentRels);
    package.setPart(QStringLiteral("word/styles.xml"),
                    DECLARATION + "<w:styles xmlns:w=\"" + NS_W + "\"><w:docDefaults><w:rPrDefault><w:rPr>"
                                  "<w:rFonts w:ascii=\"Liberation Serif\" w:eastAsia=\"Noto Sans CJK SC\" w:hAnsi=\"Liberation Serif\"/>"
                                  "<w:sz w:val=\"21\"/><w:lang w:val=\"en-US\" w:eastAsia=\"zh-CN\"/></w:rPr></w:rPrDefault>"
                                  "</w:docDefaults><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
                                  "<w:name w:val=\"Normal\"/></w:style></w:styles>");
    package.setPart(QStringLiteral("word/settings.xml"),
                    DECLARATION + "<w:settings xmlns:w=\"" + NS_W + "\" xmlns:r=\"" + NS_R
                        + "\"><w:attachedTemplate r:id=\"rId1\"/><w:defaultTabStop w:val=\"420\"/></w:settings>");
    package.setPart(QStringLiteral("word/_rels/settings.xml.rels"),
                    DECLARATION + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                  "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/attachedTemplate\" "
                                  "Target=\"file:///C:\\Templates\\Normal.dotm\" TargetMode=\"External\"/></Relationships>");
    // The document links to vbaProject.bin, which links to vbaData.xml through its own
    // relationships part. The stub's length is given by hand: 4 bytes, 25 characters and the
    // terminating zero make 30, so a change of the text needs a new count.
    if (options.macroEnabled) {
        package.setPart(QStringLiteral("word/vbaProject.bin"), QByteArray("\xD0\xCF\x11\xE0 not really a VBA project", 30));
        package.setPart(QStringLiteral("word/_rels/vbaProject.bin.rels"),
                        DECLARATION + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                      "<Relationship Id=\"rId1\" Type=\"http://schemas.microsoft.com/office/2006/relationships/wordVbaData\" Target=\"vbaData.xml\"/>"
                                      "</Relationships>");
        package.setPart(QStringLiteral("word/vbaData.xml"),
                        DECLARATION + "<wne:vbaSuppData xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\"/>");
    }
    return package.toData();
}

bool writeTemplate(const QString &path, const QByteArray &body, const TemplateOptions &options)
{
    OpcPackage package;
    // The bytes are parsed again before saving, so nothing is written when the package does not
    // load.
    return package.loadFromData(templatePackage(body, options)) && package.saveAs(path);
}

// Each row's spans must add up to the ten grid columns. The bookmark names are those of
// ReportFixtures::expectedValues, but not all of them occur: dLevel and fVolume, for example, have
// no bookmark here.
QByteArray reportBody()
{
    // The width is the ten columns of 860 together. It fits the page made by templatePackage,
    // where 11906 less two margins of 1650 leaves 8606.
    QByteArray table = "<w:tbl><w:tblPr><w:tblW w:w=\"8600\" w:type=\"dxa\"/><w:jc w:val=\"center\"/><w:tblBorders>";
    // The sides are listed in the order the schema gives for w:tblBorders. A size of 4 eighths is
    // a half-point line.
    for (const char *side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        table += QByteArray("<w:") + side + " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>";
    // The fixed layout keeps the columns at their grid widths whatever text is filled in. The
    // margins take 108 on each side, leaving 644 of a single column's 860 for text.
    table += "</w:tblBorders><w:tblLayout w:type=\"fixed\"/><w:tblCellMar><w:left w:w=\"108\" w:type=\"dxa\"/>"
             "<w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr><w:tblGrid>";
    for (int i = 0; i < 10; ++i)
        table += "<w:gridCol w:w=\"860\"/>";
    table += "</w:tblGrid>";
    // 1: title; 2-4: project texts; 5: results, labels in odd columns, values in even ones;
    // 6: offsets; 7: conclusion; 8: signatures; 9: the picture.
    table += row(cell(10, "TITLE", "szTitle"));
    // Spans of 1, 4, 1 and 4 make ten.
    table += row(cell(1, "工程名称") + cell(4, "P", "szProject") + cell(1, "孔号") + cell(4, "N", "szNumber"));
    table += row(cell(1, "仪器型号") + cell(4, "D", "szDeviceType") + cell(1, "设计孔径") + cell(4, "d", "nDiameter"));
    table += row(cell(1, "检测方法") + cell(9, "M", "szTestMethod"));
    // Ten single cells, so a value's column number here equals its position: fKBottom is in column
    // 6.
    table += row(cell(1, "检测孔深") + cell(1, "x", "nToIndex") + cell(1, "沉渣厚度") + cell(1, "x", "fCZDepth")
                 + cell(1, "垂直度") + cell(1, "x", "fKBottom") + cell(1, "平均孔径") + cell(1, "x", "dAvgDiameter")
                 + cell(1, "最小孔径") + cell(1, "x", "dAvgDiameterMin"));
    table += row(cell(1, "X偏移") + cell(1, "x", "nXoffset") + cell(1, "X深度") + cell(1, "x", "dXDepth")
                 + cell(1, "Y偏移") + cell(1, "x", "nYOffset") + cell(1, "Y深度") + cell(1, "x", "dYDepth")
                 + cell(1, "最大孔径") + cell(1, "x", "dAvgDiameterMax"));
    table += row(cell(1, "检测结论") + cell(9, "R", "strResult"));
    // Here the spans are 1, 3, 1, 2, 1 and 2.
    table += row(cell(1, "检测单位") + cell(3, "U", "szUnit") + cell(1, "检测人") + cell(2, "W", "szName")
                 + cell(1, "检测日期") + cell(2, "T", "szTestDate"));
    // Written out by hand because the cell helper always adds a run. This paragraph has none: the
    // Image bookmark is empty, its end directly after its start.
    table += row("<w:tc><w:tcPr><w:tcW w:w=\"8600\" w:type=\"dxa\"/><w:gridSpan w:val=\"10\"/></w:tcPr>"
                 "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:bookmarkStart w:id=\"99\" w:name=\"Image\"/>"
                 "<w:bookmarkEnd w:id=\"99\"/></w:p></w:tc>");
    table += "</w:tbl>";
    // These two bookmarks lie outside the table and are empty as well, so a value has to be
    // inserted at a point, not put in place of a placeholder. The preserve attribute keeps the run
    // that holds a single space from being dropped.
    const QByteArray after = "<w:p><w:r><w:t xml:space=\"preserve\">施工孔深：</w:t></w:r>"
                             "<w:bookmarkStart w:id=\"97\" w:name=\"fBuildDepth\"/><w:bookmarkEnd w:id=\"97\"/>"
                             "<w:r><w:t xml:space=\"preserve\"> </w:t></w:r><w:r><w:t xml:space=\"preserve\">孔深：</w:t></w:r>"
                             "<w:bookmarkStart w:id=\"98\" w:name=\"dDepth\"/><w:bookmarkEnd w:id=\"98\"/></w:p>";
    return table + after;
}

bool writePicture(const QString &path, int width, int height, const char *format, int dpi)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before anything is drawn. The blue left
    // half and the falling diagonal make a mirrored or turned copy differ from the original.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, QColor(30, 90, 160));
    painter.drawLine(0, 0, width - 1, height - 1);
    // The painter must let go of the image before it is changed and written below.
    painter.end();
    if (dpi > 0) {
        // Qt stores the resolution per metre: 96 dpi is 3779.5, rounded to 3780. With dpi at 0 or
        // less the image keeps its default resolution.
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
    }
    QImageWriter writer(path, format);
    // False when the format is not supported or the file cannot be written.
    return writer.write(image);
}

QByteArray partOf(const QString &packagePath, const QString &partName)
{
    OpcPackage package;
    // A package that does not load gives an empty array, so an empty result alone does not tell
    // what the part contains.
    if (!package.load(packagePath))
        return QByteArray();
    return package.part(partName);
}

}
