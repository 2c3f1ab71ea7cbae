// Word templates made of arbitrary bytes: a package (when the input is a zip) or a main part
// whose body is the input. Loading must refuse cleanly or give a document on which every
// edit the report makes (bookmark texts, row deletions, merges, alignment) and a save to
// memory run without fault, leaving a package that loads again.
#include <QList>
#include <QPair>

#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/office/OpcPackage.h"
#include "platform/office/WordBookmarks.h"
#include "platform/office/WordPackage.h"
#include "platform/office/WordTables.h"

namespace {

quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put16(QByteArray &out, quint32 v)
{
    out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

void put32(QByteArray &out, quint32 v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The parts as a zip archive whose entries are stored, not compressed: the compressor's set-up
// for each part would cost more than everything the run tests.
QByteArray storedZip(const QList<QPair<QByteArray, QByteArray>> &parts)
{
    QByteArray zip;
    QByteArray directory;
    for (const auto &part : parts) {
        const quint32 crc = crc32Of(part.second);
        const quint32 offset = quint32(zip.size());
        QByteArray common;
        put16(common, 20);      // version needed
        put16(common, 0);       // flags
        put16(common, 0);       // stored
        put16(common, 0);       // time
        put16(common, 0x21);    // 1 January 1980
        put32(common, crc);
        put32(common, quint32(part.second.size()));
        put32(common, quint32(part.second.size()));
        put16(common, quint32(part.first.size()));
        put16(common, 0);       // no extra field
        put32(zip, 0x04034b50);
        zip += common + part.first + part.second;
        put32(directory, 0x02014b50);
        put16(directory, 20);   // made by
        directory += common;
        put16(directory, 0);    // no comment
        put16(directory, 0);    // disk
        put16(directory, 0);    // internal attributes
        put32(directory, 0);    // external attributes
        put32(directory, offset);
        directory += part.first;
    }
    const quint32 start = quint32(zip.size());
    zip += directory;
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, quint32(parts.size()));
    put16(zip, quint32(parts.size()));
    put32(zip, quint32(directory.size()));
    put32(zip, start);
    put16(zip, 0);
    return zip;
}

QByteArray packageAround(const QByteArray &body)
{
    return storedZip({
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.ms-word.template.macroEnabledTemplate.main+xml\"/></Types>"},
        {"_rels/.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
        {"word/document.xml",
         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" + body
             + "</w:body></w:document>"},
    });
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
