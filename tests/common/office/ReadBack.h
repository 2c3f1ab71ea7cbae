#pragma once
// Reads produced files back with programs independent of ours, for the tests labelled
// "readback": LibreOffice converts documents to PDF (headless, with a private profile per
// call so parallel tests do not share one), poppler reads the PDF, python-docx reads .docx and
// openpyxl .xlsx (through /usr/bin/python3, whose packages are Debian's).

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ReadBack {

// Converts the files to PDF into outDir in one LibreOffice run; false (and the program's
// output) when it fails or a PDF is missing.
bool convertToPdf(const QStringList &files, const QString &outDir, QString *log = nullptr);
// pdftotext -layout; pdfimages -list; pdfinfo. Empty when the program fails.
QString pdfText(const QString &pdf);
QString pdfImages(const QString &pdf);
QString pdfInfo(const QString &pdf);
// The words of the first page with their boxes in points (pdftotext -bbox); empty on failure.
struct PdfWord {
    QString text;
    QRectF box;
};
QVector<PdfWord> pdfWords(const QString &pdf);
// The first page rasterised by pdftoppm at dpi without anti-aliasing (pixels land where the
// page's device pixels were at that resolution); a null image when it fails.
QImage pdfPicture(const QString &pdf, int dpi);
// What python-docx reads (tests/common/office/docx_dump.py); empty on failure.
QJsonObject docx(const QString &path, QString *log = nullptr);
// What openpyxl reads (tests/common/office/xlsx_dump.py): "sheetnames", and "sheets" with
// each sheet's cells as [row, column, value, data type]; empty on failure.
QJsonObject xlsx(const QString &path, QString *log = nullptr);

// A text without white space, in NFKC: readers break lines and spaces where the layout does,
// and the embedded CJK face maps some glyphs to the Kangxi radicals (⼯ for 工). Compare both
// sides squeezed.
QString squeezed(QString text);
// The texts of one table row as python-docx reads it (a merged cell repeated over its columns).
QStringList rowTexts(const QJsonArray &row);

}
