#pragma once
// What a saved .docx shows, read straight from its main part with Qt's XML reader (not the
// Word server's code): the cells of table 1 with their texts, spans and alignment, the texts
// of the body's paragraphs outside tables, bookmark names, and the pictures' extents.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace DocxContent {

struct Cell {
    QString text;     // every w:t of the cell, paragraphs joined by "\n"
    int span = 1;     // w:gridSpan
    QString align;    // w:jc of the first paragraph ("" when none)
};
using Row = QList<Cell>;

struct Document {
    bool ok = false;
    QList<Row> table;            // table 1
    QStringList paragraphs;      // paragraphs of the body outside tables
    QMap<QString, int> bookmarks;  // bookmark name -> number of starts
    QList<QPair<qint64, qint64>> pictures;  // wp:extent cx, cy
};

Document read(const QString &docxPath);

// The bytes of the package's pictures (its parts under word/media/), in part order; empty when
// the package does not load.
QList<QByteArray> pictureParts(const QString &docxPath);

// "text/span" of each cell of a row, e.g. "检测孔深/1"; for compact comparisons.
QStringList cellsOf(const Row &row);

}
