// Image pages built through the Word engine: what each page sends (recording server) — the
// page break before every page but the first, the title's formatting, the information table
// and its texts from the header, the pictures — and what it leaves in a document of our Word
// server when there is no file or no picture.
#include "RecordingWordServer.h"
#include "ReportFixtures.h"
#include "WordFixtures.h"
#include "core/DocumentSnapshot.h"
#include "reports/FykWordOperation.h"

#include <QtTest>

namespace {

DocumentSnapshot withFile(bool threeDecimals = false)
{
    // The project name, hole number and testing unit that pages() expects come from this fixture;
    // the fields set below supply the rest of the table's texts.
    FileHeaderPtr header = ReportFixtures::header(0);
    header->fyk.nDiameter = 1500;
    header->fyk.nDiameterRange = 4;  // a range index, never printed as a length
    // 42.5 is exact in a float, so the printed "42.500m" shows the formatting alone and no
    // rounding noise.
    header->fyk.fDesignDepth = 42.5f;
    // Year, month and day are separate numbers; 2024, 3 and 7 must appear as "2024-3-7".
    header->fyk.nTestTimeCopy[0] = 2024;
    header->fyk.nTestTimeCopy[1] = 3;
    header->fyk.nTestTimeCopy[2] = 7;
    DocumentSnapshot snapshot;
    snapshot.header = header;
    // The option is an index and not a count of decimals: 1 selects three decimals.
    snapshot.reportOptions.nDepthDecimalPlaces = threeDecimals ? 1 : 0;
    return snapshot;
}

// Picks the lines about one aspect out of a long log and keeps their order. The comparison is
// case-sensitive and matches anywhere in the line.
QStringList matching(const QStringList &lines, const QString &part)
{
    QStringList found;
    for (const QString &line : lines)
        if (line.contains(part))
            found << line;
    return found;
}

}

// The tests that call record() check what is sent; nothingAdded() leaves it out and checks the
// saved file instead.
class TestWordImagePages : public QObject
{
    Q_OBJECT

    std::shared_ptr<RecordingWordLog> m_log;
    std::unique_ptr<RecordingWordServer::Install> m_install;

    // Called by the tests themselves rather than from init(), because nothingAdded() must run
    // without the recording server.
    void record()
    {
        m_log = std::make_shared<RecordingWordLog>();
        m_log->knobs.building = true;
        // Fixed answers, whatever the arguments: MillimetersToPoints gives 480 for 10 mm as well
        // as for 170 mm. The expected numbers below therefore follow from these answers and not
        // from real unit conversion.
        m_log->knobs.answers = {{"count", 1}, {"pagewidth", 595.3f}, {"pointstomillimeters", 210.0f},
                                {"millimeterstopoints", 480.0f}};
        m_install = std::make_unique<RecordingWordServer::Install>(m_log);
    }

private slots:
    // Also runs after nothingAdded(), where the pointer is empty and the reset does nothing.
    void cleanup() { m_install.reset(); }

    void initPage()
    {
        record();
        FykWordOperation word;
        QVERIFY(word.createNewWord(QStringLiteral("/t/a.dotx"), false));
        m_log->clear();
        word.initWordPage();
        // The counter is the number of the table that the next page will fill, so it starts at 1.
        QCOMPARE(word.tableCounter(), 1);
        // Count answers 1, so margins are set for a single section. Each side converts its own 10
        // mm and gets the fixed 480 back.
        QCOMPARE(m_log->lines(),
                 QStringList({"Application sub Selection", "Selection sub PageSetup",
                              "PageSetup set Orientation wdOrientPortrait", "Application sub ActiveWindow",
                              "ActiveWindow sub View", "View set Type wdPrintView", "Document() sub Sections",
                              "Sections get Count", "Sections sub Item(int) 1", "Item(1) sub pageSetup",
                              "Application call MillimetersToPoints(Single) 10", "pageSetup set LeftMargin 480",
                              "Application call MillimetersToPoints(Single) 10", "pageSetup set TopMargin 480",
                              "Application call MillimetersToPoints(Single) 10", "pageSetup set RightMargin 480",
                              "Application call MillimetersToPoints(Single) 10", "pageSetup set BottomMargin 480"}));
    }

    // Two pages: the second starts at the end with a page break; each fills its own table.
    void pages()
    {
        record();
        FykWordOperation word;
        // The snapshot has to be in place before the pages are added, since the table texts are
        // taken from its header.
        word.setSnapshot(withFile(true));
        QVERIFY(word.createNewWord(QStringLiteral("/t/a.dotx"), false));
        word.initWordPage();
        m_log->clear();
        word.addImagePage(QStringLiteral("第一页"), QStringLiteral("/p/1.jpg"));
        // The lines are copied before the log is cleared, so each page can be checked on its own.
        const QStringList first = m_log->lines();
        m_log->clear();
        // Set between the pages on purpose: the first page then shows the layout without a side
        // picture, the second with one.
        word.setSidePictures({QStringLiteral("/p/side.jpg"), QStringLiteral("/p/other.jpg")});
        word.addImagePage(QStringLiteral("第二页"), QStringLiteral("/p/2.jpg"));
        const QStringList second = m_log->lines();
        // Each filled page moves the counter on by one: 1, 2, 3.
        QCOMPARE(word.tableCounter(), 3);

        QVERIFY(matching(first, "EndOf").isEmpty() && matching(first, "InsertBreak").isEmpty());
        // The selection is requested again after the jump to the end, and the break is inserted
        // there, ahead of everything else on the page.
        QCOMPARE(second.mid(0, 4), QStringList({"Application sub Selection",
                                                "Selection call EndOf(QVariant&, QVariant&) 6,0",
                                                "Application sub Selection",
                                                "Selection call InsertBreak(WdBreakType) wdPageBreak"}));
        // The title: font, centred, 15 points, bold on, typed, bold off, a new paragraph.
        QCOMPARE(matching(first, "Font set") + matching(first, "call Type") + matching(first, "Alignment"),
                 QStringList({"Font set Name 宋体", "Font set Size 15", "Font set Bold true", "Font set Bold false",
                              "Font set Size 20", "Selection call TypeText(const QString&) 第一页",
                              "Selection call TypeParagraph(void)",
                              "ParagraphFormat() set Alignment wdAlignParagraphCenter",
                              "ParagraphFormat() set Alignment wdAlignParagraphJustify"}));
        // The table: added at the selection, shaped, widths of the text width less 40 mm.
        QVERIFY(first.contains("Table() sub Add(QAxObject*, int, int, QVariant&, QVariant&) <Range()>,5,3"));
        // The total width is the 480 that the server answers for the 170 mm checked below.
        QCOMPARE(matching(first, "Item(1) set"),
                 QStringList({"Item(1) set Style 网格型", "Item(1) set LeftPadding 0", "Item(1) set RightPadding 0",
                              "Item(1) set TopPadding 0", "Item(1) set BottomPadding 0",
                              "Item(1) set PreferredWidthType wdPreferredWidthPoints",
                              "Item(1) set PreferredWidth 480"}));
        // The page width is answered as 210 mm, and 210 - 40 = 170.
        QVERIFY(first.contains("Application call MillimetersToPoints(Single) 170"));
        // The trailing space keeps PreferredWidthType out of the match. The columns take 40, 40
        // and 20 percent of 480: 192 + 192 + 96 = 480.
        QCOMPARE(matching(first, "set PreferredWidth "),
                 QStringList({"Item(1) set PreferredWidth 480", "Columns(1) set PreferredWidth 192",
                              "Columns(2) set PreferredWidth 192", "Columns(3) set PreferredWidth 96"}));
        // Of the five rows and three columns, the third column becomes one tall cell over rows 1
        // to 4, and row 5 becomes one cell across the full width.
        QCOMPARE(matching(first, "Merge"), QStringList({"Cell(1,3) call Merge(QAxObject *) <Cell(4,3)>",
                                                        "Cell(5,1) call Merge(QAxObject *) <Cell(5,3)>"}));
        // The texts: design diameter, depth with three decimals, date without zero padding.
        QCOMPARE(matching(first, "SetText"),
                 QStringList({"Range() call SetText(QString) 工程名称：滨江大桥桩基工程",
                              "Range() call SetText(QString) 孔号：ZK-07",
                              "Range() call SetText(QString) 检测单位：华东检测中心",
                              "Range() call SetText(QString) 孔径：1500mm",
                              "Range() call SetText(QString) 孔深：42.500m",
                              "Range() call SetText(QString) 检测日期：2024-3-7"}));
        // The counter decides which table is filled: the first page asks table 1 for its cells,
        // the second asks table 2.
        QCOMPARE(matching(first, "sub Cell(int, int) 1,1"), QStringList({"Item(1) sub Cell(int, int) 1,1"}));
        QCOMPARE(matching(second, "sub Cell(int, int) 1,1"), QStringList({"Item(2) sub Cell(int, int) 1,1"}));
        QCOMPARE(matching(first, "AddPicture"), QStringList({"InlineShapes() call AddPicture(const QString&) /p/1.jpg"}));
        // The side picture goes in before the page's own picture. Of the two side pictures given,
        // only the first is used on this page.
        QCOMPARE(matching(second, "AddPicture"),
                 QStringList({"InlineShapes() call AddPicture(const QString&) /p/side.jpg",
                              "InlineShapes() call AddPicture(const QString&) /p/2.jpg"}));
        QCOMPARE(matching(second, "Item(2) sub Cell(int, int) 3,1").size(), 1);
    }

    // Without a file the title and table are made, nothing is filled and the counter stays;
    // addImagePages does nothing at all.
    void withoutFile()
    {
        record();
        FykWordOperation word;
        QVERIFY(word.createNewWord(QStringLiteral("/t/a.dotx"), false));
        word.initWordPage();
        // With a picture in the list, the missing file is the only reason left for addImagePages()
        // to send nothing.
        word.setPagePictures({QStringLiteral("/p/1.jpg")});
        m_log->clear();
        word.addImagePages();
        QCOMPARE(m_log->lines(), QStringList());
        word.addImagePage(QStringLiteral("标题"), QStringLiteral("/p/1.jpg"));
        // The counter stays at 1 because the table was created but not filled.
        QCOMPARE(word.tableCounter(), 1);
        QVERIFY(!matching(m_log->lines(), "TypeText").isEmpty());
        QVERIFY(!matching(m_log->lines(), "Merge").isEmpty());
        QVERIFY(matching(m_log->lines(), "SetText").isEmpty());
        QVERIFY(matching(m_log->lines(), "AddPicture").isEmpty());
    }

    // Each row withholds one kind of object and names the request that must then be the last line
    // in the log.
    void infoTableStops_data()
    {
        QTest::addColumn<QByteArray>("missing");
        QTest::addColumn<QString>("last");
        QTest::newRow("selection") << QByteArray("selection") << "Application sub Selection";
        QTest::newRow("borders") << QByteArray("borders") << "Item(1) sub Borders";
        QTest::newRow("column") << QByteArray("columns") << "Item(1) sub Columns(int) 1";
        // Both corners of the first merge are cells. The log must end with the request for 4,3,
        // with no Merge after it.
        QTest::newRow("cell") << QByteArray("cell") << "Item(1) sub Cell(int, int) 4,3";
    }

    void infoTableStops()
    {
        QFETCH(QByteArray, missing);
        QFETCH(QString, last);
        record();
        FykWordOperation word;
        QVERIFY(word.createNewWord(QStringLiteral("/t/a.dotx"), false));
        // The same call succeeds while everything is available, so the failure below can only come
        // from the withheld object.
        QVERIFY(word.createInfoTable(1));
        m_log->knobs.withheld = {missing};
        m_log->clear();
        QVERIFY(!word.createInfoTable(1));
        // Comparing the last line proves that nothing more is sent once an object is missing.
        QCOMPARE(m_log->lines().last(), last);
    }

    // Our Word server: an empty picture list or no file adds nothing to the document.
    void nothingAdded()
    {
        QTemporaryDir dir;
        // Each round leaves out one of the two things a page needs: first there is a file but no
        // picture list, then a picture list but no file.
        for (const bool file : {true, false}) {
            const QString docx = dir.filePath(file ? QStringLiteral("a.docx") : QStringLiteral("b.docx"));
            FykWordOperation word;
            if (file)
                word.setSnapshot(withFile());
            // The target must be known before createNewWord(false), which starts a blank document.
            word.setFileName(docx, true);
            QVERIFY(word.createNewWord(false));
            word.initWordPage();
            // The picture does not exist on disk, which makes no difference here: without a file
            // the list is not worked through.
            if (!file)
                word.setPagePictures({dir.filePath(QStringLiteral("missing.jpg"))});
            word.addImagePages();
            QVERIFY(!word.getTable(1));
            word.setSelectionRange(0, 0);
            QCOMPARE(word.getSelectionText(), QString());
            // The document must be written out first, because the check below reads the finished
            // package from disk.
            QVERIFY(word.saveWord());
            const QByteArray body = WordFixtures::partOf(docx, QStringLiteral("word/document.xml"));
            // The shorter prefix is the wider check: it matches text elements and also table rows
            // and cells, so the body must hold neither text nor any part of a table.
            QVERIFY(!body.contains("<w:tbl") && !body.contains("<w:t"));
        }
    }
};

// Unlike the engine test, this one starts the application type that fits the linked Qt modules,
// with GUI support where it is linked.
QTEST_MAIN(TestWordImagePages)
#include "tst_wordimagepages.moc"
