// Our Word server's tables: rows deleted and value cells blanked and merged by the report's Word
// engine on a report-like template; the saved packages pass the package checker.
#include "common/TestEnv.h"
#include "platform/office/AutomationObject.h"

#include "OoxmlChecks.h"
#include "WordFixtures.h"
#include "WordEngineSave.h"

#include <QtTest>

#include <pugixml.hpp>

namespace {

struct Cell {
    int span;
    QString text;
    QString jc;
};

// Table 1 of a saved document as rows of cells (grid span, text, paragraph alignment).
QList<QList<Cell>> tableOf(const QString &docx, QStringList *bookmarks = nullptr)
{
    const QByteArray xml = WordFixtures::partOf(docx, QStringLiteral("word/document.xml"));
    pugi::xml_document doc;
    doc.load_buffer(xml.constData(), size_t(xml.size()));
    QList<QList<Cell>> rows;
    const pugi::xml_node table = doc.document_element().child("w:body").child("w:tbl");
    for (pugi::xml_node tr : table.children("w:tr")) {
        QList<Cell> cells;
        for (pugi::xml_node tc : tr.children("w:tc")) {
            QString text;
            for (pugi::xml_node p : tc.children("w:p")) {
                if (!text.isEmpty())
                    text += QLatin1Char('|');
                for (pugi::xml_node r : p.children("w:r"))
                    text += QString::fromUtf8(r.child("w:t").child_value());
            }
            cells.append({tc.child("w:tcPr").child("w:gridSpan").attribute("w:val").as_int(1), text,
                          QString::fromUtf8(tc.child("w:p").child("w:pPr").child("w:jc").attribute("w:val").value())});
        }
        rows.append(cells);
    }
    if (bookmarks)
        for (pugi::xpath_node b : doc.select_nodes("//w:bookmarkStart"))
            bookmarks->append(QString::fromUtf8(b.node().attribute("w:name").value()));
    return rows;
}

QList<int> spans(const QList<Cell> &row)
{
    QList<int> out;
    for (const Cell &c : row)
        out.append(c.span);
    return out;
}

QStringList texts(const QList<Cell> &row)
{
    QStringList out;
    for (const Cell &c : row)
        out.append(c.text);
    return out;
}

}

class TestWordTables : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_report;

    QString saved(WordEngineNew &word, const char *name)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        if (!saveWordAs(word, path))
            return QString();
        const QStringList problems = OoxmlChecks::check(testenv::readAll(path));
        if (!problems.isEmpty())
            qWarning().noquote() << problems.join('\n');
        return problems.isEmpty() ? path : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_report = m_dir.filePath(QStringLiteral("report.dotm"));
        QVERIFY(WordFixtures::writeTemplate(m_report, WordFixtures::reportBody()));
    }

    void deleteRows()
    {
        WordEngineNew word;
        QVERIFY(word.createNewWord(m_report, false));
        // Bottom up, as the report deletes them: each number is the template's row.
        QVERIFY(word.deleteTableRow(7));
        QVERIFY(word.deleteTableRow(6));
        const QString out = saved(word, "rows.docx");
        QVERIFY(!out.isEmpty());
        QStringList bookmarks;
        const auto rows = tableOf(out, &bookmarks);
        QCOMPARE(rows.size(), 7);
        QCOMPARE(texts(rows.at(5)), (QStringList{"检测单位", "U", "检测人", "W", "检测日期", "T"}));
        // The rows' bookmarks went with them, both markers.
        QVERIFY(!bookmarks.contains(QStringLiteral("strResult")));
        QVERIFY(!bookmarks.contains(QStringLiteral("nXoffset")));
        QVERIFY(bookmarks.contains(QStringLiteral("szUnit")));
        // Past the last row there is no cell to reach a row through.
        QVERIFY(!word.deleteTableRow(8));
    }

    void blankAndMerge_data()
    {
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QList<int>>("rowSpans");
        QTest::addColumn<QStringList>("rowTexts");
        QTest::addColumn<QStringList>("goneBookmarks");
        // One item off: the value before it takes the two cells and is left-aligned.
        QTest::newRow("sediment off") << QList<int>{3} << QList<int>{1, 3, 1, 1, 1, 1, 1, 1}
                                      << QStringList{"检测孔深", "x", "垂直度", "x", "平均孔径", "x", "最小孔径", "x"}
                                      << QStringList{"fCZDepth"};
        // Every item off, in the report's order: the first value spans the rest of the row.
        QTest::newRow("all off") << QList<int>{9, 7, 5, 3} << QList<int>{1, 9} << QStringList{"检测孔深", "x"}
                                 << QStringList{"fCZDepth", "fKBottom", "dAvgDiameter", "dAvgDiameterMin"};
        QTest::newRow("two off") << QList<int>{7, 5} << QList<int>{1, 1, 1, 5, 1, 1}
                                 << QStringList{"检测孔深", "x", "沉渣厚度", "x", "最小孔径", "x"}
                                 << QStringList{"fKBottom", "dAvgDiameter"};
    }

    void blankAndMerge()
    {
        QFETCH(QList<int>, columns);
        QFETCH(QList<int>, rowSpans);
        QFETCH(QStringList, rowTexts);
        QFETCH(QStringList, goneBookmarks);
        WordEngineNew word;
        QVERIFY(word.createNewWord(m_report, false));
        for (int c : columns)
            QVERIFY(word.clearAndMergeCell(5, c));
        const QString out = saved(word, "merged.docx");
        QVERIFY(!out.isEmpty());
        QStringList bookmarks;
        const auto rows = tableOf(out, &bookmarks);
        QCOMPARE(spans(rows.at(4)), rowSpans);
        QCOMPARE(texts(rows.at(4)), rowTexts);
        for (const QString &b : goneBookmarks)
            QVERIFY2(!bookmarks.contains(b), qPrintable(b));
        // The widened value cell is left-aligned and its width is the sum of its columns.
        const int merged = columns.last() - 2;
        QCOMPARE(rows.at(4).at(merged).jc, QStringLiteral("left"));
        const QByteArray xml = WordFixtures::partOf(out, QStringLiteral("word/document.xml"));
        QVERIFY(xml.contains("<w:tcW w:w=\"" + QByteArray::number(860 * rowSpans.at(merged)) + "\" w:type=\"dxa\"/><w:gridSpan"));
        // Other rows are untouched.
        QCOMPARE(spans(rows.at(5)), (QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    }

    void pileRowMergesIntoOneCell()
    {
        // A lead cell over six columns, then four: merging at 4 and then 2 leaves one cell.
        QByteArray row = "<w:tr>";
        row += "<w:tc><w:tcPr><w:tcW w:w=\"5160\" w:type=\"dxa\"/><w:gridSpan w:val=\"6\"/></w:tcPr><w:p><w:r><w:t>lead</w:t></w:r></w:p></w:tc>";
        for (const char *t : {"a", "b", "c", "d"})
            row += QByteArray("<w:tc><w:tcPr><w:tcW w:w=\"860\" w:type=\"dxa\"/></w:tcPr><w:p><w:r><w:t>") + t + "</w:t></w:r></w:p></w:tc>";
        row += "</w:tr>";
        QByteArray table = "<w:tbl><w:tblPr><w:tblW w:w=\"8600\" w:type=\"dxa\"/></w:tblPr><w:tblGrid>";
        for (int i = 0; i < 10; ++i)
            table += "<w:gridCol w:w=\"860\"/>";
        table += "</w:tblGrid>" + row + "</w:tbl><w:p/>";
        const QString path = m_dir.filePath(QStringLiteral("pile.dotm"));
        QVERIFY(WordFixtures::writeTemplate(path, table));
        WordEngineNew word;
        QVERIFY(word.createNewWord(path, false));
        QVERIFY(word.clearAndMergeCell(1, 4));
        QVERIFY(word.clearAndMergeCell(1, 2));
        const QString out = saved(word, "pile.docx");
        QVERIFY(!out.isEmpty());
        const auto rows = tableOf(out);
        QCOMPARE(spans(rows.at(0)), QList<int>{10});
        // Each blanked pair took its text along; the lead cell keeps its own.
        QCOMPARE(texts(rows.at(0)), QStringList{"lead"});
        QVERIFY(WordFixtures::partOf(out, QStringLiteral("word/document.xml")).contains("<w:tcW w:w=\"8600\" w:type=\"dxa\"/>"));
    }

    void mergeJoinsContents()
    {
        // Two cells showing text: both texts stay, as paragraphs, with their bookmarks.
        WordEngineNew word;
        QVERIFY(word.createNewWord(m_report, false));
        std::unique_ptr<AutomationObject> table(word.getWorkDocument()->querySubObject("Tables(int)", 1));
        AutomationObject *label = table->querySubObject("Cell(int, int)", 2, 3);
        AutomationObject *value = table->querySubObject("Cell(int, int)", 2, 4);
        QVERIFY(label && value);
        // Called on the right cell: the left one stays.
        value->dynamicCall("Merge(QAxObject*)", label->asVariant());
        QVERIFY(word.setBookMarkText(QStringLiteral("szNumber"), QStringLiteral("ZK-07")));
        const QString out = saved(word, "joined.docx");
        QVERIFY(!out.isEmpty());
        QStringList bookmarks;
        const auto rows = tableOf(out, &bookmarks);
        QCOMPARE(spans(rows.at(1)), (QList<int>{1, 4, 5}));
        QCOMPARE(texts(rows.at(1)), (QStringList{"工程名称", "P", "孔号|ZK-07"}));
        QVERIFY(bookmarks.contains(QStringLiteral("szNumber")));
    }

    void cellAddressing()
    {
        WordEngineNew word;
        QVERIFY(word.createNewWord(m_report, false));
        std::unique_ptr<AutomationObject> table(word.getWorkDocument()->querySubObject("Tables(int)", 1));
        QVERIFY(table);
        QVERIFY(word.getWorkDocument()->querySubObject("Tables(int)", 2) == nullptr);
        QVERIFY(word.getWorkDocument()->querySubObject("Tables(int)", 0) == nullptr);
        QVERIFY(table->querySubObject("Cell(int,int)", 5, 11) == nullptr);
        QVERIFY(table->querySubObject("Cell(int,int)", 10, 1) == nullptr);
        QVERIFY(table->querySubObject("Cell(int,int)", 0, 1) == nullptr);
        // Cells count as they stand in their row: row 2 has four.
        QVERIFY(table->querySubObject("Cell(int,int)", 2, 4) != nullptr);
        QVERIFY(table->querySubObject("Cell(int,int)", 2, 5) == nullptr);
        AutomationObject *range = table->querySubObject("Cell(int,int)", 2, 2)->querySubObject("Range");
        QCOMPARE(range->property("Text").toString(), QStringLiteral("P"));
        // After a merge the row has one cell fewer.
        QVERIFY(word.clearAndMergeCell(5, 9));
        QVERIFY(table->querySubObject("Cell(int, int)", 5, 9) == nullptr);
        QVERIFY(table->querySubObject("Cell(int, int)", 5, 8) != nullptr);
        // Cell text: one paragraph, the cell's run formatting kept.
        QVERIFY(range->setProperty("Text", QStringLiteral("新工程")));
        QCOMPARE(range->property("Text").toString(), QStringLiteral("新工程"));
    }

    void cellsMergedAwayChangeNothing()
    {
        WordEngineNew word;
        QVERIFY(word.createNewWord(m_report, false));
        std::unique_ptr<AutomationObject> table(word.getWorkDocument()->querySubObject("Tables(int)", 1));
        AutomationObject *value = table->querySubObject("Cell(int, int)", 5, 3);
        AutomationObject *right = table->querySubObject("Cell(int, int)", 5, 4);
        AutomationObject *left = table->querySubObject("Cell(int, int)", 5, 2);
        AutomationObject *other = table->querySubObject("Cell(int, int)", 5, 6);
        QVERIFY(value && right && left && other);
        value->dynamicCall("Merge(QAxObject*)", right->asVariant());
        left->dynamicCall("Merge(QAxObject*)", value->asVariant());
        const QString before = m_dir.filePath(QStringLiteral("before.docx"));
        QVERIFY(saveWordAs(word, before));

        // The absorbed cells' wrappers still answer, but change nothing in the document.
        AutomationObject *gone = value->querySubObject("Range");
        QVERIFY(gone == nullptr);
        QVERIFY(!right->dynamicCall("Merge(QAxObject*)", other->asVariant()).isValid());
        QVERIFY(!other->dynamicCall("Merge(QAxObject*)", right->asVariant()).isValid());
        right->dynamicCall("Clear()");
        // Cells of different rows and columns, or a cell with itself, are not merged.
        AutomationObject *below = table->querySubObject("Cell(int, int)", 6, 1);
        other->dynamicCall("Merge(QAxObject*)", below->asVariant());
        other->dynamicCall("Merge(QAxObject*)", other->asVariant());
        other->dynamicCall("Merge(QAxObject*)", QStringLiteral("not a cell"));
        const QString after = m_dir.filePath(QStringLiteral("after.docx"));
        QVERIFY(saveWordAs(word, after));
        QCOMPARE(WordFixtures::partOf(after, QStringLiteral("word/document.xml")),
                 WordFixtures::partOf(before, QStringLiteral("word/document.xml")));
    }

    void verticalMergesMoveDown()
    {
        // Column 1 merged over rows 1 and 2; deleting row 1 starts the merge in row 2.
        const QByteArray body =
            "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>"
            "<w:tr><w:tc><w:tcPr><w:vMerge w:val=\"restart\"/></w:tcPr><w:p><w:r><w:t>merged</w:t></w:r></w:p></w:tc>"
            "<w:tc><w:p><w:r><w:t>r1</w:t></w:r></w:p></w:tc></w:tr>"
            "<w:tr><w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc><w:tc><w:p><w:r><w:t>r2</w:t></w:r></w:p></w:tc></w:tr>"
            "<w:tr><w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>r3</w:t></w:r></w:p></w:tc></w:tr>"
            "</w:tbl><w:p/>";
        const QString path = m_dir.filePath(QStringLiteral("vmerge.dotm"));
        QVERIFY(WordFixtures::writeTemplate(path, body));
        WordEngineNew word;
        QVERIFY(word.createNewWord(path, false));
        std::unique_ptr<AutomationObject> table(word.getWorkDocument()->querySubObject("Tables(int)", 1));
        QVERIFY(table->querySubObject("Cell(int,int)", 2, 1) == nullptr);  // covered by the merge
        QVERIFY(word.deleteTableRow(1));
        const QString out = saved(word, "vmerge.docx");
        QVERIFY(!out.isEmpty());
        const auto rows = tableOf(out);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(texts(rows.at(0)), (QStringList{"merged", "r2"}));
        QVERIFY(WordFixtures::partOf(out, QStringLiteral("word/document.xml")).contains("<w:vMerge w:val=\"restart\"/>"));
        // A table that loses its last row goes.
        QVERIFY(word.deleteTableRow(1));
        QVERIFY(word.deleteTableRow(1));
        QVERIFY(word.getWorkDocument()->querySubObject("Tables(int)", 1) == nullptr);
        QVERIFY(!saved(word, "notable.docx").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWordTables)
#include "tst_wordtables.moc"
