// The six report templates the build writes: names, package type, every bookmark the report
// fills exactly once, and the rows and cells of table 1 that the report's deletes and merges
// address.
#include "DocxContent.h"
#include "OoxmlChecks.h"

#include "platform/DataDirs.h"
#include "platform/office/OpcPackage.h"

#include <QtTest>

namespace {

// Compared as a whole set with the bookmark names of each template, so a missing name and an extra
// one both fail. The order here is free, since templates() sorts its expected list first.
const QStringList COMMON = {"szTitle",    "szProject",    "szNumber",        "szDeviceType",    "nDiameter",
                            "szTestMethod", "fBuildDepth", "dDepth",          "dLevel",          "nToIndex",
                            "fCZDepth",   "fKBottom",     "dAvgDiameter",    "dAvgDiameterMin", "dAvgDiameterMax",
                            "nXoffset",   "nYOffset",     "dXDepth",         "dYDepth",         "fVolume",
                            "strResult",  "szUnit",       "szName",          "szTestDate",      "Image"};
// Added to the expected set for shape 2 only; in a hole or trench template either name would fail
// the comparison.
const QStringList PILE_ONLY = {"dAvgDiameterYy", "dAvgDiameterMinYy"};

// Gives a row's layout as column spans from left to right, so one comparison checks both the cell
// count and the merges.
QList<int> spansOf(const DocxContent::Row &row)
{
    QList<int> spans;
    for (const DocxContent::Cell &cell : row)
        spans << cell.span;
    return spans;
}

}

class TestReportTemplates : public QObject
{
    Q_OBJECT

private slots:
    // Shape is 0 for hole, 1 for trench and 2 for pile; only 2 changes the expected bookmarks and
    // rows. The four titles are in the order templates() reads them: table cells [0][2], [2][0],
    // [4][0] and [rowB - 1][8].
    void templates_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("hole") << "report.dotm" << 0 << false << QStringList{"桩孔编号", "设计孔径", "检测孔深", "最大孔径"};
        QTest::newRow("trench") << "report_slot.dotm" << 1 << false << QStringList{"槽段编号", "设计槽宽", "检测槽深", "最大槽宽"};
        QTest::newRow("pile") << "report_pile.dotm" << 2 << false << QStringList{"方桩编号", "设计长宽", "检测深度", "最大孔径"};
        QTest::newRow("hole en") << "report_en.dotm" << 0 << true << QStringList{"Hole Number", "DesignD", "TestingH", "MaxD"};
        QTest::newRow("trench en") << "report_slot_en.dotm" << 1 << true
                                   << QStringList{"Groove Number", "DesignW", "TestingH", "MaxW"};
        QTest::newRow("pile en") << "report_pile_en.dotm" << 2 << true << QStringList{"Pile Number", "DesignLW", "TestingH", "MaxD"};
    }

    void templates()
    {
        QFETCH(QString, file);
        QFETCH(int, shape);
        QFETCH(bool, english);
        QFETCH(QStringList, titles);
        const QString path = templateDir() + file;
        OpcPackage package;
        QVERIFY2(package.load(path), qPrintable(path + ": " + package.errorString()));
        QVERIFY(package.part(QStringLiteral("[Content_Types].xml"))
                    .contains("application/vnd.ms-word.template.macroEnabledTemplate.main+xml"));
        // The package type stays macro-enabled, yet no part name may contain "vba" in any case.
        for (const QString &part : package.partNames())
            QVERIFY2(!part.contains(QLatin1String("vba"), Qt::CaseInsensitive), qPrintable(part));
        const QStringList problems = OoxmlChecks::check(package);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

        const DocxContent::Document doc = DocxContent::read(path);
        QVERIFY(doc.ok);
        QStringList expected = COMMON;
        if (shape == 2)
            expected += PILE_ONLY;
        // The lambda sorts the expected names in place, so the keys must come in ascending order
        // to match.
        QCOMPARE(QStringList(doc.bookmarks.keys()), [&] { expected.sort(); return expected; }());
        // Matching keys don't show a name used twice; the count stored with each name does.
        for (auto it = doc.bookmarks.begin(); it != doc.bookmarks.end(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
        // Every value bookmark is empty: a value the report does not write shows nothing.
        QCOMPARE(doc.paragraphs.value(0), QString());
        // Cells 1, 3, 5, 7 and 9 hold the values. value() yields an empty default for a missing
        // row or cell, so short tables pass here and fail at the size and span checks below.
        for (int c = 1; c < 10; c += 2)
            QVERIFY(doc.table.value(4).value(c).text.isEmpty());

        // The pile table has one more row, at index 5, which moves the later rows down by one. A
        // failed check leaves the function, so the indexing below stays in range.
        QCOMPARE(doc.table.size(), shape == 2 ? 10 : 9);
        for (const DocxContent::Row &row : doc.table) {
            int spans = 0;
            for (const DocxContent::Cell &cell : row)
                spans += cell.span;
            QCOMPARE(spans, 10);
        }
        QCOMPARE(spansOf(doc.table[3]), QList<int>{10});  // the picture row
        // Results row 5 and offsets row B: ten single cells, titles in odd cells.
        const int rowB = shape == 2 ? 7 : 6;
        QCOMPARE(spansOf(doc.table[4]), QVector<int>(10, 1).toList());
        // rowB counts from one: the offsets row is at index 5, or 6 for a pile, and table[rowB] is
        // the row after it.
        QCOMPARE(spansOf(doc.table[rowB - 1]), QVector<int>(10, 1).toList());
        // The extra pile row: 6 + 1 + 1 + 1 + 1 fills the ten columns.
        if (shape == 2)
            QCOMPARE(spansOf(doc.table[5]), (QList<int>{6, 1, 1, 1, 1}));
        QCOMPARE(doc.table[rowB].size(), 2);  // quality row A
        QCOMPARE(doc.table[rowB][0].text, english ? QStringLiteral("Quality") : QStringLiteral("质量评价"));
        QCOMPARE(doc.table[0][2].text, titles[0]);
        QCOMPARE(doc.table[2][0].text, titles[1]);
        QCOMPARE(doc.table[4][0].text, titles[2]);
        QCOMPARE(doc.table[rowB - 1][8].text, titles[3]);
    }
};

QTEST_GUILESS_MAIN(TestReportTemplates)
#include "tst_reporttemplates.moc"
