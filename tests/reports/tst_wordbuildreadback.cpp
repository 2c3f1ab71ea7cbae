// A document typed through the Word engine's building operations alone: two image pages with
// their information tables and pictures, then a page built with every other operation (text,
// fonts, alignment, a table with widths, merges, row height, cell fonts, a picture and an
// inserted row, page setup and units). LibreOffice (to PDF, then poppler) and python-docx read
// it back.
#include "OoxmlChecks.h"
#include "ReadBack.h"
#include "ReportFixtures.h"
#include "WordFixtures.h"
#include "core/DocumentSnapshot.h"
#include "reports/FykWordOperation.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Keeps the order of the array. A value that is not an integer becomes 0, so a malformed entry
// shows up as a wrong number and not as a shorter list.
QList<int> ints(const QJsonArray &array)
{
    QList<int> out;
    for (const QJsonValue &v : array)
        out.append(v.toInt());
    return out;
}

// Cells as python-docx lists them, [row, column] each. Spelt out: a braced QJsonArray holding
// one QJsonArray is a copy to one compiler and a nesting to another.
QJsonArray cellList(const QList<QPair<int, int>> &cells)
{
    QJsonArray out;
    for (const auto &cell : cells) {
        QJsonArray pair;
        pair.append(cell.first);
        pair.append(cell.second);
        out.append(pair);
    }
    return out;
}

// EMU of a length in millimetres, as Word stores it (whole twips).
double emuOfMm(double mm)
{
    // Worked for 10 mm: 10 * 72 / 25.4 * 20 = 566.93 twips, rounded to 567, times 635 EMU per twip
    // = 360045. Rounding after the conversion to EMU would miss the stored value.
    return qRound(mm * 72 / 25.4 * 20) * 635.0;
}

}

// One long test in two halves. The first builds and saves a document through FykWordOperation,
// checking what the engine's own readers return on the way. The second trusts only the saved file:
// a package check, then python-docx for structure and formatting, then a PDF for what lands on
// each page. The later numbers follow from the build steps, so a change to the steps means working
// them out again.
class TestWordBuildReadback : public QObject
{
    Q_OBJECT

private slots:
    void buildsAndReadsBack()
    {
        // Holds every input and output of the test and is deleted when the test ends, so anything
        // to be kept must be copied out first.
        QTemporaryDir dir;
        const QString page1 = dir.filePath(QStringLiteral("page1.jpg"));
        const QString page2 = dir.filePath(QStringLiteral("page2.png"));
        const QString side = dir.filePath(QStringLiteral("side.jpg"));
        const QString small = dir.filePath(QStringLiteral("small.png"));
        QVERIFY(WordFixtures::writePicture(page1, 600, 300, "jpeg", 72));
        QVERIFY(WordFixtures::writePicture(page2, 500, 250, "png", 72));
        QVERIFY(WordFixtures::writePicture(side, 300, 200, "jpeg", 72));
        QVERIFY(WordFixtures::writePicture(small, 80, 40, "png", 72));

        // These values return as cell texts further down: 1500 as "1500mm", 42.5 as "42.50m" with
        // two decimals, and the date as "2024-3-7" without leading zeros.
        FileHeaderPtr header = ReportFixtures::header(0);
        header->fyk.nDiameter = 1500;
        header->fyk.fDesignDepth = 42.5f;
        header->fyk.nTestTimeCopy[0] = 2024;
        header->fyk.nTestTimeCopy[1] = 3;
        header->fyk.nTestTimeCopy[2] = 7;
        DocumentSnapshot snapshot;
        snapshot.header = header;
        const QString title = QStringLiteral("滨江大桥桩基工程 影像图");

        const QString docx = dir.filePath(QStringLiteral("pages.docx"));
        {
            // The inner block destroys the operation object before the saved file is opened for
            // reading.
            FykWordOperation word;
            word.setSnapshot(snapshot);
            word.setFileName(docx, true);
            QVERIFY(word.createNewWord(false));

            // Two image pages: the first without a side picture, the second with one.
            word.initWordPage();
            // The counter is the number of the next table. It starts at 1 and each image page
            // moves it on by one, so after two pages it is 3, the number used for the extra table
            // below.
            QCOMPARE(word.tableCounter(), 1);
            word.setPagePictures({page1});
            word.addImagePages();
            // Set only after the first page is built, so the side picture belongs to the second
            // page alone. That page also goes through addImagePage with an explicit title, and
            // both routes must give the same title.
            word.setSidePictures({side});
            word.addImagePage(title, page2);
            QCOMPARE(word.tableCounter(), 3);

            // Page setup and units.
            double left = 0, top = 0, right = 0, bottom = 0;
            word.getPageMargins(1, left, top, right, bottom);
            // The tolerance is needed because lengths are stored in whole twips: 567 twips are
            // 10.00125 mm.
            for (double m : {left, top, right, bottom})
                QVERIFY2(qAbs(m - 10) < 0.01, qPrintable(QString::number(m)));
            QVERIFY(!word.getSection(2));
            // Turning the page must swap width and height. It is turned back afterwards because
            // the file is later expected to be portrait.
            word.setPageOrientation(1);
            double width = 0, height = 0;
            word.getPageSize(1, width, height);
            QVERIFY(qAbs(width - 297) < 0.05 && qAbs(height - 210) < 0.05);
            word.setPageOrientation(0);
            word.getPageSize(1, width, height);
            QVERIFY(qAbs(width - 210) < 0.05 && qAbs(height - 297) < 0.05);
            word.setViewType(3);
            QVERIFY(word.getActiveWindow());
            // These follow from 96 pixels, 72 points and 25.4 mm to the inch. The millimetre
            // checks allow a small error because 25.4 has no exact float form.
            QCOMPARE(word.pixelsToPoints(96), 72.0f);
            QCOMPARE(word.pointsToPixels(72), 96.0f);
            QCOMPARE(word.inchesToPoints(1.5f), 108.0f);
            QCOMPARE(word.pointsToInches(36), 0.5f);
            QVERIFY(qAbs(word.millimetersToPoints(25.4f) - 72) < 1e-4);
            QVERIFY(qAbs(word.pointsToMillimeters(72) - 25.4) < 1e-4);

            // The selection reads the document's text.
            word.setSelectionRange(0, title.size());
            QCOMPARE(word.getSelectionText(), title);
            QVERIFY(word.getSelection());

            // A third page with every other building operation.
            word.moveToEnd();
            word.insertPageBreak();
            // Font and alignment act on the selection, so they are set before the text is typed.
            // Alignment 2 is right, and the read-back expects right-aligned text that is not bold.
            word.setFontName(QStringLiteral("黑体"));
            word.setFontSize(12);
            word.setFontBold(false);
            word.setParagraphAlignment(2);
            word.typeText(QStringLiteral("附表 钻孔记录"));
            word.typeParagraph();
            word.insertTable(3, 3, 4);
            QVERIFY(word.getTable(3));
            // The two empty strings sit in the cells that the merges below absorb, (2,4) and
            // (3,3), so each merged cell keeps a single text.
            const char *texts[3][4] = {{"深度", "孔径", "偏移", "备注"}, {"5.00", "1502", "12", ""}, {"10.00", "1498", "", "复测"}};
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c)
                    word.setCellText(3, r + 1, c + 1, QString::fromUtf8(texts[r][c]));
            // The column width is set before the single cell's width. Reading cell (2,1) shows
            // that it reached a row other than the first, and row 9 does not exist, hence -1.
            word.setColumnWidth(3, 1, 90);
            word.setCellWidth(3, 1, 4, 80);
            QCOMPARE(word.getCellWidth(3, 1, 4), 80.0f);
            QCOMPARE(word.getCellWidth(3, 2, 1), 90.0f);
            QCOMPARE(word.getCellWidth(3, 9, 1), -1.0f);
            word.mergeCells(3, 3, 2, 3, 3);  // one row
            word.mergeCells(3, 1, 4, 2, 4);  // one column
            word.setTableRowAlignment(3, 1, 0);
            word.setRowHeight(3, 1, 30);
            word.setCellFontSize(3, 2, 1, 9);
            word.setCellBold(3, 1, 1, true);
            // The picture takes the place of the text "1502", which is why that cell reads back
            // empty.
            word.insertCellPicture(3, 2, 2, small);
            // The new row goes before row 2, which pushes the picture row down to row 3 and lands
            // inside the vertical merge of column 4.
            word.insertTableRows(3, 2, 1);
            int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
            word.getRangeBounds(firstRow, firstColumn, lastRow, lastColumn);
            // The bounds cover the tables of the whole document: 5 + 5 + 4 = 14 rows. The 3
            // columns are those of the image-page tables, not the 4 of the last one.
            QCOMPARE(QList<int>({firstRow, firstColumn, lastRow, lastColumn}), QList<int>({1, 1, 14, 3}));
            QVERIFY(word.saveWord());
        }
        QFile saved(docx);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray zip = saved.readAll();
        // The package is checked before any reader opens it, so a structural fault is reported as
        // such and not as a reader's failure.
        const QStringList problems = OoxmlChecks::check(zip);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

        // python-docx
        QString log;
        const QJsonObject read = ReadBack::docx(docx, &log);
        QVERIFY2(!read.isEmpty(), qPrintable(log));
        // Blank paragraphs are dropped, which leaves the two page titles and the heading of the
        // third page.
        QJsonArray titles;
        for (const QJsonValue &p : read.value(QStringLiteral("paragraphs")).toArray())
            if (!p.toObject().value(QStringLiteral("text")).toString().trimmed().isEmpty())
                titles.append(p);
        QCOMPARE(titles.size(), 3);
        for (int i = 0; i < 2; ++i) {
            const QJsonObject p = titles.at(i).toObject();
            QCOMPARE(p.value(QStringLiteral("text")).toString(), title);
            QVERIFY(p.value(QStringLiteral("align")).toString().startsWith(QLatin1String("CENTER")));
            const QJsonObject run = p.value(QStringLiteral("runs")).toArray().at(0).toObject();
            QCOMPARE(run.value(QStringLiteral("bold")).toBool(), true);
            QCOMPARE(run.value(QStringLiteral("size")).toDouble(), 15.0);
            QCOMPARE(run.value(QStringLiteral("font")).toString(), QStringLiteral("宋体"));
        }
        const QJsonObject third = titles.at(2).toObject();
        QCOMPARE(third.value(QStringLiteral("text")).toString(), QStringLiteral("附表 钻孔记录"));
        QVERIFY(third.value(QStringLiteral("align")).toString().startsWith(QLatin1String("RIGHT")));
        QCOMPARE(third.value(QStringLiteral("runs")).toArray().at(0).toObject().value(QStringLiteral("bold")).toBool(), false);
        int breaks = 0;
        for (const QJsonValue &p : read.value(QStringLiteral("paragraphs")).toArray())
            breaks += p.toObject().value(QStringLiteral("pageBreaks")).toInt();
        // Three pages need two breaks; a third would add an empty page.
        QCOMPARE(breaks, 2);

        const QJsonArray sections = read.value(QStringLiteral("sections")).toArray();
        // Turning the page to landscape and back must not have split the document into sections.
        QCOMPARE(sections.size(), 1);
        const QJsonObject section = sections.at(0).toObject();
        // Compared exactly, because emuOfMm already includes the rounding to twips.
        for (const char *side : {"left", "top", "right", "bottom"})
            QCOMPARE(section.value(QLatin1String(side)).toDouble(), emuOfMm(10));
        QVERIFY(section.value(QStringLiteral("orientation")).toString().startsWith(QLatin1String("PORTRAIT")));
        QVERIFY(section.value(QStringLiteral("width")).toDouble() < section.value(QStringLiteral("height")).toDouble());

        const QJsonArray tables = read.value(QStringLiteral("tables")).toArray();
        const QJsonArray shapes = read.value(QStringLiteral("tableShapes")).toArray();
        QCOMPARE(tables.size(), 3);
        for (int t = 0; t < 2; ++t) {
            const QJsonArray rows = tables.at(t).toArray();
            QCOMPARE(rows.size(), 5);
            // The third column is left out of the text checks here; its merge is checked by cell
            // number below.
            QCOMPARE(ReadBack::rowTexts(rows.at(0).toArray()).mid(0, 2),
                     QStringList({"工程名称：滨江大桥桩基工程", "孔号：ZK-07"}));
            QCOMPARE(ReadBack::rowTexts(rows.at(1).toArray()).mid(0, 2), QStringList({"检测单位：华东检测中心", "孔径：1500mm"}));
            QCOMPARE(ReadBack::rowTexts(rows.at(2).toArray()).at(1), QStringLiteral("孔深：42.50m"));
            QCOMPARE(ReadBack::rowTexts(rows.at(3).toArray()).at(0), QStringLiteral("检测日期：2024-3-7"));
            // Column 3 of rows 1 to 4 is one cell, row 5 is one cell.
            const QJsonArray cells = shapes.at(t).toObject().value(QStringLiteral("cells")).toArray();
            // Cells are numbered in reading order and a merged cell repeats its number. Row 1
            // gives 0, 1, 2; row 2 gives 3, 4 and again 2; row 4 gives 7, 8, 2; row 5 is 9 three
            // times.
            QCOMPARE(ints(cells.at(0).toArray()), QList<int>({0, 1, 2}));
            QCOMPARE(ints(cells.at(1).toArray()), QList<int>({3, 4, 2}));
            QCOMPARE(ints(cells.at(3).toArray()), QList<int>({7, 8, 2}));
            QCOMPARE(ints(cells.at(4).toArray()), QList<int>({9, 9, 9}));
        }
        // The page picture in row 5 of both pages; the side picture in (3, 1) of the second only.
        QCOMPARE(shapes.at(0).toObject().value(QStringLiteral("pictures")).toArray(), cellList({{4, 0}}));
        QCOMPARE(shapes.at(1).toObject().value(QStringLiteral("pictures")).toArray(),
                 cellList({{2, 0}, {4, 0}}));

        const QJsonArray extra = tables.at(2).toArray();
        QCOMPARE(extra.size(), 4);
        // The header row keeps all four texts, since its last cell is the top of the vertical
        // merge.
        QCOMPARE(ReadBack::rowTexts(extra.at(0).toArray()), QStringList({"深度", "孔径", "偏移", "备注"}));
        QVERIFY(extra.at(0).toArray().at(0).toObject().value(QStringLiteral("align")).toString().startsWith(QLatin1String("CENTER")));
        // The inserted row, inside the last column's merge; then the row with the picture.
        QCOMPARE(ReadBack::rowTexts(extra.at(1).toArray()), QStringList({"", "", "", "备注"}));
        // A merged cell reports its text at every position it covers, so "备注" appears in rows 1 to
        // 3 and "1498" twice in row 4.
        QCOMPARE(ReadBack::rowTexts(extra.at(2).toArray()), QStringList({"5.00", "", "12", "备注"}));
        QCOMPARE(ReadBack::rowTexts(extra.at(3).toArray()), QStringList({"10.00", "1498", "1498", "复测"}));
        const QJsonObject extraShape = shapes.at(2).toObject();
        const QJsonArray extraCells = extraShape.value(QStringLiteral("cells")).toArray();
        // The last column of rows 1 to 3 is one cell (the inserted row lies inside the merge).
        QCOMPARE(extraCells.at(0).toArray().at(3), extraCells.at(1).toArray().at(3));
        QCOMPARE(extraCells.at(1).toArray().at(3), extraCells.at(2).toArray().at(3));
        // The horizontal merge was made in row 3 and now lies in row 4 because of the inserted
        // row.
        QCOMPARE(extraCells.at(3).toArray().at(1), extraCells.at(3).toArray().at(2));
        // Zero-based: the picture went into row 2, column 2, and the inserted row moved it to row
        // 3, which is (2, 1).
        QCOMPARE(extraShape.value(QStringLiteral("pictures")).toArray(), cellList({{2, 1}}));
        // Two page pictures, one side picture and the small one in the extra table.
        QCOMPARE(read.value(QStringLiteral("shapes")).toArray().size(), 4);

        // LibreOffice: three pages, each with its title, texts and pictures.
        QVERIFY2(ReadBack::convertToPdf({docx}, dir.path(), &log), qPrintable(log));
        const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
        // Optional: keeps the PDF and the document for viewing by eye. The old copies are removed
        // first because QFile::copy does not overwrite, and a failed copy does not fail the test.
        if (qEnvironmentVariableIsSet("FYK_SHOTS_DIR")) {
            const QString kept = qEnvironmentVariable("FYK_SHOTS_DIR") + QStringLiteral("/word-image-pages.pdf");
            QFile::remove(kept);
            QFile::copy(pdf, kept);
            QFile::remove(QString(kept).replace(QLatin1String(".pdf"), QLatin1String(".docx")));
            QFile::copy(docx, QString(kept).replace(QLatin1String(".pdf"), QLatin1String(".docx")));
        }
        // The word boundary stops "3" from matching the start of a larger page count such as 30.
        QVERIFY(ReadBack::pdfInfo(pdf).contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b"))));
        // The text ends each page with a form feed, so the split can leave an empty piece at the
        // end; hence at least 3 and not exactly 3.
        const QStringList pages = ReadBack::pdfText(pdf).split(QLatin1Char('\f'));
        QVERIFY(pages.size() >= 3);
        for (int i = 0; i < 2; ++i) {
            // The expected title has no space although the typed one does, so the comparison works
            // on squeezed text and does not depend on how the PDF spaces it.
            const QString text = ReadBack::squeezed(pages.at(i));
            // Texts that fit on one line of their cells at 20 points.
            for (const char *shown : {"滨江大桥桩基工程影像图", "孔号：ZK-07", "孔径：1500mm", "孔深：42.50m",
                                      "检测日期：2024-3-7", "检测单位："})
                QVERIFY2(text.contains(ReadBack::squeezed(QString::fromUtf8(shown))), qPrintable(QString::fromUtf8(shown) + " page " + QString::number(i + 1)));
        }
        QVERIFY(ReadBack::squeezed(pages.at(2)).contains(QStringLiteral("附表钻孔记录")));
        QVERIFY(ReadBack::squeezed(pages.at(2)).contains(QStringLiteral("复测")));
        // The title's words must not appear on the last page, which shows that no image page has
        // spilled over onto it.
        QVERIFY(!ReadBack::squeezed(pages.at(2)).contains(QStringLiteral("影像图")));
        // pdfimages: a header of two lines, then one line per picture with its page number.
        QList<int> imagePages;
        const QStringList lines = ReadBack::pdfImages(pdf).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines.mid(2))
            imagePages.append(line.simplified().section(QLatin1Char(' '), 0, 0).toInt());
        // Only the number of pictures per page matters, not the order in which they are listed:
        // one on page 1, the page and side pictures on page 2, the small one on page 3.
        std::sort(imagePages.begin(), imagePages.end());
        QCOMPARE(imagePages, QList<int>({1, 2, 2, 3}));
    }
};

QTEST_MAIN(TestWordBuildReadback)
#include "tst_wordbuildreadback.moc"
