/*
 * Reads a saved .docx back into plain values that tests can compare. read makes one forward pass
 * over the main part, and its few state variables (table depth, current cell, current paragraph)
 * decide where each text goes. Texts inside table 1 go to its cells, texts outside tables to the
 * paragraph list, while bookmarks and picture extents are taken wherever they stand.
 */
#include "DocxContent.h"

#include "platform/office/OpcPackage.h"

#include <QXmlStreamReader>

namespace DocxContent {

Document read(const QString &docxPath)
{
    Document doc;
    OpcPackage package;
    if (!package.load(docxPath))
        return doc;
    QXmlStreamReader xml(package.part(QStringLiteral("word/document.xml")));
    int tableDepth = 0;
    int tablesSeen = 0;
    bool inFirstTable = false;
    bool inParagraph = false;
    bool firstParagraphOfCell = false;
    QString paragraph;
    Cell *cell = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringRef name = xml.qualifiedName();
        if (xml.isStartElement()) {
            if (name == QLatin1String("w:tbl")) {
                // Depth separates nested tables from outer ones, and tablesSeen counts outer
                // tables only. A table nested in a cell of table 1 therefore adds no rows or
                // cells.
                if (++tableDepth == 1)
                    inFirstTable = ++tablesSeen == 1;
            } else if (name == QLatin1String("w:tr") && inFirstTable && tableDepth == 1) {
                doc.table.append(Row());
            } else if (name == QLatin1String("w:tc") && inFirstTable && tableDepth == 1) {
                doc.table.last().append(Cell());
                // The pointer stays valid because no row or cell is appended to doc.table until
                // this cell's end tag has cleared it.
                cell = &doc.table.last().last();
                firstParagraphOfCell = true;
            } else if (name == QLatin1String("w:gridSpan") && cell) {
                cell->span = xml.attributes().value(QLatin1String("w:val")).toInt();
            } else if (name == QLatin1String("w:p")) {
                inParagraph = true;
                paragraph.clear();
            } else if (name == QLatin1String("w:jc") && cell && firstParagraphOfCell && inParagraph) {
                cell->align = xml.attributes().value(QLatin1String("w:val")).toString();
            } else if (name == QLatin1String("w:t")) {
                // readElementText moves the reader to the end tag of w:t, so name must not be used
                // after it. Texts of several runs join without a separator.
                paragraph += xml.readElementText();
            } else if (name == QLatin1String("w:bookmarkStart")) {
                ++doc.bookmarks[xml.attributes().value(QLatin1String("w:name")).toString()];
            } else if (name == QLatin1String("wp:extent")) {
                doc.pictures.append({xml.attributes().value(QLatin1String("cx")).toLongLong(),
                                     xml.attributes().value(QLatin1String("cy")).toLongLong()});
            }
        } else if (xml.isEndElement()) {
            if (name == QLatin1String("w:tbl")) {
                if (--tableDepth == 0)
                    inFirstTable = false;
            } else if (name == QLatin1String("w:tc") && inFirstTable && tableDepth == 1) {
                cell = nullptr;
            } else if (name == QLatin1String("w:p")) {
                inParagraph = false;
                if (cell && tableDepth == 1) {
                    // The flag, not an empty text, decides about the separator, so empty
                    // paragraphs count: "a", "" and "b" give "a\n\nb".
                    if (!firstParagraphOfCell)
                        cell->text += QLatin1Char('\n');
                    cell->text += paragraph;
                    firstParagraphOfCell = false;
                } else if (tableDepth == 0) {
                    // Paragraphs of nested tables and of later tables match neither branch and are
                    // dropped.
                    doc.paragraphs.append(paragraph);
                }
            }
        }
    }
    // On malformed XML the loop ends early: ok is false, but what was read up to there stays in
    // doc.
    doc.ok = !xml.hasError();
    return doc;
}

QList<QByteArray> pictureParts(const QString &docxPath)
{
    QList<QByteArray> pictures;
    OpcPackage package;
    if (!package.load(docxPath))
        return pictures;
    // Pictures are found by their folder, whether or not the document refers to them.
    for (const QString &name : package.partNames())
        if (name.startsWith(QLatin1String("word/media/")))
            pictures << package.part(name);
    return pictures;
}

QStringList cellsOf(const Row &row)
{
    QStringList out;
    for (const Cell &cell : row)
        out << cell.text + QLatin1Char('/') + QString::number(cell.span);
    return out;
}

}
