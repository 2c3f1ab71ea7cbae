// Word templates made of arbitrary bytes: a package (when the input is a zip) or a main part
// whose body is the input. Loading must refuse cleanly or give a document on which every
// edit the report makes (bookmark texts, row deletions, merges, alignment) and a save to
// memory run without fault, leaving a package that loads again.
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/office/OpcPackage.h"
#include "platform/office/WordBookmarks.h"
#include "platform/office/WordPackage.h"
#include "platform/office/WordTables.h"

namespace {

QByteArray packageAround(const QByteArray &body)
{
    OpcPackage p;
    p.setPart(QStringLiteral("[Content_Types].xml"),
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.ms-word.template.macroEnabledTemplate.main+xml\"/></Types>");
    p.setPart(QStringLiteral("_rels/.rels"),
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    p.setPart(QStringLiteral("word/document.xml"),
              "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" + body
                  + "</w:body></w:document>");
    return p.toData();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool once = (fuzzsupport::quiet(), true);
    (void)once;
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const QByteArray zip = input.startsWith("PK") ? input : packageAround(input);
    auto document = WordPackage::loadFromData(zip, WordPackage::Origin::Template);
    if (!document)
        return 0;

    for (pugi::xml_node start : WordXml::descendants(document->body(), "w:bookmarkStart"))
        WordBookmarks::setText(*document, start, QStringLiteral("值\n1"));
    const auto tables = WordTables::tables(document->body());
    for (size_t t = 0; t < tables.size() && t < 4; ++t) {
        const auto rows = WordTables::rows(tables[t]);
        for (size_t r = 0; r < rows.size() && r < 16; ++r) {
            const auto cells = WordTables::cells(rows[r]);
            if (cells.size() >= 2)
                WordTables::merge(*document, cells[cells.size() - 1], cells[cells.size() - 2]);
            if (!cells.empty())
                WordTables::setText(*document, cells.front(), QString());
            if (r % 3 == 1)
                WordTables::deleteRow(*document, rows[r]);
        }
    }
    const OpcPackage saved = document->savedPackage();
    if (!WordPackage::loadFromData(saved.toData(), WordPackage::Origin::Opened))
        std::abort();  // what we write must load again
    return 0;
}
