// The Word engine's document-building operations against a recording server: the members,
// arguments and order each one sends, the value mappings, where each stops when the server
// has no object, and the results it gives then.
#include "RecordingWordServer.h"
#include "reports/WordEngineNew.h"

#include "platform/office/AutomationObject.h"

#include <QtTest>

#include <functional>

using EngineCall = std::function<void(WordEngineNew &)>;
// QTest keeps row values in QVariants, so the std::function alias must be a known metatype before
// addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(EngineCall)

namespace {

// Captures default-category Qt messages for as long as the object lives. A Qt message handler is a
// plain function pointer with no user data, so the collected lines have to be static; a second
// instance would clear the lines of the first, so use one at a time.
class DebugLines
{
public:
    // The list is emptied before the handler goes in, so lines from an earlier test row cannot
    // show up in this one.
    DebugLines() { s_lines.clear(); m_previous = qInstallMessageHandler(&DebugLines::handler); }
    // Restoring in the destructor also covers a QVERIFY or QCOMPARE that returns early from the
    // test.
    ~DebugLines() { qInstallMessageHandler(m_previous); }
    // Gives the messages without the quotes that qDebug puts round a streamed QString, so a test
    // can compare plain text. It works on a copy, and a message that is not quoted at both ends
    // passes unchanged.
    QStringList lines() const
    {
        QStringList out = s_lines;
        for (QString &line : out)
            if (line.startsWith(QLatin1Char('"')) && line.endsWith(QLatin1Char('"')))
                line = line.mid(1, line.size() - 2);
        return out;
    }

private:
    // Nothing is forwarded to the previous handler: a message of another category is dropped while
    // the capture is active. The category pointer can be null, and null counts as the default
    // category.
    static void handler(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (QByteArray(context.category ? context.category : "default") == "default")
            s_lines << message;
    }
    static QStringList s_lines;
    QtMessageHandler m_previous;
};
QStringList DebugLines::s_lines;

// Log lines name the object, the kind of access (sub, get, set or call), the member as the engine
// spelt it, then the arguments. This pair is the shared start of the operations on table 2, and
// SELECTION is the start of those that work on the selection.
const QStringList TABLE2 = {"Document() sub Tables", "Table() sub Item(int) 2"};
const QStringList SELECTION = {"Application sub Selection"};

}

// Each test drives a real WordEngineNew against the recording server and compares the log. The
// knobs on the shared log steer the server: answers gives the values that members return, withheld
// names the members that yield no object. A test normally opens a document with startOn, sets the
// knobs, calls the engine and then reads the log.
class TestWordBuilding : public QObject
{
    Q_OBJECT

    std::shared_ptr<RecordingWordLog> m_log;
    // Holds the recording server in place for one test; it shares m_log with the test, which is
    // how knobs changed later still take effect.
    std::unique_ptr<RecordingWordServer::Install> m_install;

    // Opens a document and then empties the log, so the expected lines hold just the operation
    // under test and not the start-up traffic. A failing QVERIFY here leaves this helper alone,
    // not the calling test, which goes on with an engine that has no document.
    void startOn(WordEngineNew &engine)
    {
        QVERIFY(engine.createNewWord(QStringLiteral("/t/report.dotm"), false));
        m_log->clear();
    }

private slots:
    // QTest runs this before each data row too, so every row starts with an empty log and fresh
    // knobs.
    void init()
    {
        m_log = std::make_shared<RecordingWordLog>();
        m_log->knobs.building = true;
        m_install = std::make_unique<RecordingWordServer::Install>(m_log);
    }

    // Runs after a failed test as well, so an install never outlives its test.
    void cleanup() { m_install.reset(); }

    // Each row pairs one engine call with the complete log it must leave. The signatures are
    // compared as text, spaces included: "Cell(int, int)", "Cell(int,int)" and "Cell(int,int )"
    // are three different expectations, so tidying a signature in the engine breaks its row.
    void calls_data()
    {
        QTest::addColumn<EngineCall>("call");
        QTest::addColumn<QStringList>("lines");
        // Taking an EngineCall parameter turns the lambda into the column's exact type; streaming
        // a bare lambda would not match the column. Rows made with addRow wrap it by hand for the
        // same reason.
        auto row = [](const char *name, EngineCall call, const QStringList &lines) {
            QTest::newRow(name) << call << lines;
        };
        const QString landscape = QStringLiteral("PageSetup set Orientation wdOrientLandscape");
        row("portrait", [](WordEngineNew &e) { e.setPageOrientation(0); },
            SELECTION + QStringList{"Selection sub PageSetup", "PageSetup set Orientation wdOrientPortrait"});
        row("landscape", [](WordEngineNew &e) { e.setPageOrientation(1); },
            SELECTION + QStringList{"Selection sub PageSetup", landscape});
        // A value with no mapping is still written, as an empty string, rather than skipped.
        row("orientation 2", [](WordEngineNew &e) { e.setPageOrientation(2); },
            SELECTION + QStringList{"Selection sub PageSetup", "PageSetup set Orientation "});
        // Indexed by the view type: 3 expects wdPrintView. The empty first and last entries stand
        // for types 0 and 9, which lie outside the mapped range 1 to 8 and still cause a write.
        const char *views[] = {"", "wdNormalView", "wdOutlineView", "wdPrintView", "wdPrintPreview",
                               "wdMasterView", "wdWebView", "wdReadingView", "wdConflictView", ""};
        for (int type = 0; type <= 9; ++type) {
            // The type is captured by value because the call runs long after this loop has ended.
            QTest::addRow("view %d", type) << EngineCall([type](WordEngineNew &e) { e.setViewType(type); })
                                           << QStringList{"Application sub ActiveWindow", "ActiveWindow sub View",
                                                          QStringLiteral("View set Type %1").arg(views[type])};
        }
        row("paragraph", [](WordEngineNew &e) { e.typeParagraph(); },
            SELECTION + QStringList{"Selection call TypeParagraph(void)"});
        row("page break", [](WordEngineNew &e) { e.insertPageBreak(); },
            SELECTION + QStringList{"Selection call InsertBreak(WdBreakType) wdPageBreak"});
        // Non-ASCII text and markup characters must reach the server unescaped.
        row("text", [](WordEngineNew &e) { e.typeText(QStringLiteral("孔深 & <m>")); },
            SELECTION + QStringList{"Selection call TypeText(const QString&) 孔深 & <m>"});
        // Here 0, 1 and 2 mean centre, justify and right.
        const char *alignments[] = {"wdAlignParagraphCenter", "wdAlignParagraphJustify", "wdAlignParagraphRight"};
        for (int a = 0; a <= 2; ++a)
            QTest::addRow("alignment %d", a)
                << EngineCall([a](WordEngineNew &e) { e.setParagraphAlignment(a); })
                << SELECTION + QStringList{"Selection sub ParagraphFormat",
                                           QStringLiteral("ParagraphFormat() set Alignment %1").arg(alignments[a])};
        // Unlike an unknown orientation, an unknown alignment writes nothing: the log ends at the
        // selection, before ParagraphFormat is asked for.
        row("alignment 3", [](WordEngineNew &e) { e.setParagraphAlignment(3); }, SELECTION);
        row("alignment -1", [](WordEngineNew &e) { e.setParagraphAlignment(-1); }, SELECTION);
        row("font size", [](WordEngineNew &e) { e.setFontSize(15); },
            SELECTION + QStringList{"Selection sub Font", "Font set Size 15"});
        row("bold", [](WordEngineNew &e) { e.setFontBold(true); },
            SELECTION + QStringList{"Selection sub Font", "Font set Bold true"});
        row("font name", [](WordEngineNew &e) { e.setFontName(QStringLiteral("宋体")); },
            SELECTION + QStringList{"Selection sub Font", "Font set Name 宋体"});
        row("range", [](WordEngineNew &e) { e.setSelectionRange(2, 5); },
            SELECTION + QStringList{"Selection call SetRange(int, int) 2,5"});
        row("to the end", [](WordEngineNew &e) { e.moveToEnd(); },
            SELECTION + QStringList{"Selection call EndOf(QVariant&, QVariant&) 6,0"});
        // This window comes from the document, while setViewType reaches its window through the
        // application. The QVERIFY inside the lambda records a failure but leaves only the lambda.
        row("window", [](WordEngineNew &e) { QVERIFY(e.getActiveWindow()); }, {"Document() sub ActiveWindow"});
        row("cell text", [](WordEngineNew &e) { e.setCellText(2, 1, 1, QStringLiteral("孔号：ZK-1")); },
            TABLE2 + QStringList{"Item(2) sub Cell(int, int) 1,1", "Cell(1,1) sub Range",
                                 "Range() call SetText(QString) 孔号：ZK-1"});
        row("cell width", [](WordEngineNew &e) { e.setCellWidth(2, 1, 2, 100); },
            TABLE2 + QStringList{"Item(2) sub Cell(int, int) 1,2",
                                 "Cell(1,2) call SetWidth(Single, WdRulerStyle) 100,wdAdjustNone"});
        // The arguments are table, first row, first column, last row, last column. Both corner
        // cells are fetched before the merge, and the second is passed as an object, so (1,3) to
        // (4,3) joins column 3 over four rows.
        row("merge", [](WordEngineNew &e) { e.mergeCells(2, 1, 3, 4, 3); },
            TABLE2 + QStringList{"Item(2) sub Cell(int, int) 1,3", "Item(2) sub Cell(int, int) 4,3",
                                 "Cell(1,3) call Merge(QAxObject *) <Cell(4,3)>"});
        row("cell font size", [](WordEngineNew &e) { e.setCellFontSize(2, 2, 2, 12); },
            TABLE2 + QStringList{"Item(2) sub Cell(int,int) 2,2", "Cell(2,2) sub Range", "Range() sub Font",
                                 "Font set Size 12"});
        // Bold is set by a call on the range itself, whereas the cell font size goes through the
        // range's Font.
        row("cell bold", [](WordEngineNew &e) { e.setCellBold(2, 2, 2, true); },
            TABLE2 + QStringList{"Item(2) sub Cell(int,int ) 2,2", "Cell(2,2) sub Range",
                                 "Range() call SetBold(int) true"});
        row("cell picture", [](WordEngineNew &e) { e.insertCellPicture(2, 5, 1, QStringLiteral("/p/a.jpg")); },
            TABLE2 + QStringList{"Item(2) sub Cell(int, int) 5,1", "Cell(5,1) sub Range", "Range() sub InlineShapes",
                                 "InlineShapes() call AddPicture(const QString&) /p/a.jpg"});
        row("column width", [](WordEngineNew &e) { e.setColumnWidth(2, 3, 90); },
            TABLE2 + QStringList{"Item(2) sub Columns(int) 3", "Columns(3) set width 90"});
        // The part of setTableRowAlignment that does not depend on the value. The raw number is
        // then sent to the row's Alignment before it is mapped for ParagraphFormat.
        const QStringList rowAlignment = TABLE2 + QStringList{"Item(2) sub Rows", "Item(2) sub Columns",
                                                              "Rows() sub Item(int) 1", "Item(1) sub Range"};
        // This mapping has a fourth entry, 3 for left, which setParagraphAlignment does not have.
        const char *rowAlignments[] = {"wdAlignParagraphCenter", "wdAlignParagraphJustify", "wdAlignParagraphRight",
                                       "wdAlignParagraphLeft"};
        for (int a = 0; a <= 3; ++a)
            QTest::addRow("row alignment %d", a)
                << EngineCall([a](WordEngineNew &e) { e.setTableRowAlignment(2, 1, a); })
                << rowAlignment + QStringList{QStringLiteral("Item(1) sub Alignment(int) %1").arg(a),
                                              "Range() sub ParagraphFormat",
                                              QStringLiteral("ParagraphFormat() set Alignment %1").arg(rowAlignments[a])};
        // The unmapped number still reaches the row's Alignment, but no ParagraphFormat is fetched
        // and nothing is set.
        row("row alignment 4", [](WordEngineNew &e) { e.setTableRowAlignment(2, 1, 4); },
            rowAlignment + QStringList{"Item(1) sub Alignment(int) 4"});
        // The row is reached by way of the selection, so the table must be selected before
        // Selection is read, and the call moves the user's selection. The exact height rule is
        // written ahead of the height. 20.5 has an exact binary form, so the float prints without
        // stray digits.
        row("row height", [](WordEngineNew &e) { e.setRowHeight(1, 3, 20.5f); },
            QStringList{"Document() sub Tables", "Table() sub Item(int) 1", "Item(1) call Select(void)",
                        "Application sub Selection", "Selection sub Cells(int) 3", "Cells(3) sub Row",
                        "Row set HeightRule wdRowHeightExactly", "Row set Height 20.5"});
        // The new table is 5 rows by 3 columns. It is added at the selection's range and then
        // picked up again as the selection's first table for formatting. The style comes before
        // the borders, an order that stopsAtMissingObjects relies on.
        row("table", [](WordEngineNew &e) { e.insertTable(1, 5, 3); },
            QStringList{"Document() sub Tables", "Application sub Selection", "Selection sub Range",
                        "Table() sub Add(QAxObject*, int, int, QVariant&, QVariant&) <Range()>,5,3",
                        "Selection sub Tables(int) 1", "Table(1) set Style 网格型", "Table(1) sub Borders",
                        "Borders set InsideLineStyle 1", "Borders set OutsideLineStyle 1",
                        "Table(1) set LeftPadding 0", "Table(1) set RightPadding 0", "Table(1) set TopPadding 0",
                        "Table(1) set BottomPadding 0"});
        // Runs parallel to the converters array below: entry i names the member that converter i
        // must call, so both lists have to keep the same order.
        const char *conversions[] = {"PixelsToPoints(Single)", "PointsToPixels(Single)", "MillimetersToPoints(Single)",
                                     "PointsToMillimeters(Single)", "InchesToPoints(Single)", "PointsToInches(Single)"};
        // A std::function built from a member pointer takes the engine as its first argument,
        // which lets one lambda serve all six conversions.
        const std::function<float(WordEngineNew &, float)> converters[] = {
            &WordEngineNew::pixelsToPoints, &WordEngineNew::pointsToPixels, &WordEngineNew::millimetersToPoints,
            &WordEngineNew::pointsToMillimeters, &WordEngineNew::inchesToPoints, &WordEngineNew::pointsToInches};
        for (int i = 0; i < 6; ++i) {
            // Copied out because the array is gone by the time the row runs.
            const auto convert = converters[i];
            // 2.5 goes in and the server's answer of 7.25 must come out, which shows that the
            // engine hands back the server's result and does no arithmetic of its own.
            QTest::addRow("%s", conversions[i])
                << EngineCall([convert](WordEngineNew &e) { QCOMPARE(convert(e, 2.5f), 7.25f); })
                << QStringList{QStringLiteral("Application call %1 2.5").arg(conversions[i])};
        }
    }

    void calls()
    {
        QFETCH(EngineCall, call);
        QFETCH(QStringList, lines);
        // Answer keys are written in lower case whatever the member's own spelling. The same
        // answers are set for each row, and rows without a conversion do not use them.
        m_log->knobs.answers = {{"pixelstopoints", 7.25f},      {"pointstopixels", 7.25f},
                                {"millimeterstopoints", 7.25f}, {"pointstomillimeters", 7.25f},
                                {"inchestopoints", 7.25f},      {"pointstoinches", 7.25f}};
        WordEngineNew engine;
        startOn(engine);
        call(engine);
        // The whole list is compared, so an extra, missing or reordered call fails the row.
        QCOMPARE(m_log->lines(), lines);
    }

    // What the readers give back, and where they stop when the server has no object.
    void readers()
    {
        WordEngineNew engine;
        startOn(engine);
        // These are set after startOn, so opening the document does not see them. Both the row and
        // the column count read the single "count" answer.
        m_log->knobs.answers = {{"gettext", QStringLiteral("影像图")}, {"row", 2}, {"column", 3}, {"count", 4},
                                {"width", 88.5f}};
        QCOMPARE(engine.getSelectionText(), QStringLiteral("影像图"));
        QCOMPARE(engine.getCellWidth(1, 2, 2), 88.5f);
        QVERIFY(engine.getSelection());
        QVERIFY(engine.getTable(1));
        m_log->clear();
        // -1 tells an output that was never written from one that was written as zero.
        int firstRow = -1, firstColumn = -1, lastRow = -1, lastColumn = -1;
        engine.getRangeBounds(firstRow, firstColumn, lastRow, lastColumn);
        // The last index is first + count - 1: row 2 + 4 - 1 = 5 and column 3 + 4 - 1 = 6.
        QCOMPARE(QList<int>({firstRow, firstColumn, lastRow, lastColumn}), QList<int>({2, 3, 5, 6}));
        QCOMPARE(m_log->lines(), QStringList({"Document() sub Range", "Range() get Row", "Range() get Column",
                                              "Range() sub Rows", "Rows() get Count", "Range() sub Columns",
                                              "Columns get Count"}));
        // Without "Columns" the last column stays as it was.
        m_log->knobs.withheld = {"columns"};
        firstRow = firstColumn = lastRow = lastColumn = -1;
        engine.getRangeBounds(firstRow, firstColumn, lastRow, lastColumn);
        QCOMPARE(QList<int>({firstRow, firstColumn, lastRow, lastColumn}), QList<int>({2, 3, 5, -1}));

        // Assigning replaces the earlier set, so "columns" is available again from here on. The
        // width reader reports a missing cell as -1.
        m_log->knobs.withheld = {"cell"};
        QCOMPARE(engine.getCellWidth(1, 9, 9), -1.0f);
        m_log->clear();
        // With no cell object the merge must be dropped altogether, not sent with an empty
        // argument.
        engine.mergeCells(1, 1, 3, 4, 3);
        QVERIFY(!m_log->lines().join('\n').contains("Merge"));
        m_log->knobs.withheld = {"selection"};
        QCOMPARE(engine.getSelectionText(), QString());
        QVERIFY(!engine.getSelection());
        // With no table collection, the failure values are the same as for a missing table or cell
        // further down the path.
        m_log->knobs.withheld = {"tables"};
        QVERIFY(!engine.getTable(1));
        QCOMPARE(engine.getCellWidth(1, 1, 1), -1.0f);
    }

    void sections()
    {
        WordEngineNew engine;
        startOn(engine);
        // One section exists. Each conversion has one fixed answer whatever its input, so the
        // results alone cannot show which length was converted; the log has to.
        m_log->knobs.answers = {{"count", 1},           {"millimeterstopoints", 28.5f}, {"pointstomillimeters", 12.5f},
                                {"pagewidth", 595.5f}, {"pageheight", 842.5f},         {"leftmargin", 28.5f}};
        // The order is left, top, right, bottom. The top margin differs from the others so that
        // its place in the log can be told apart, and each margin is converted just before it is
        // written.
        engine.setPageMargins(1, 10, 12.5, 10, 10);
        QCOMPARE(m_log->lines(),
                 QStringList({"Document() sub Sections", "Sections get Count", "Sections sub Item(int) 1",
                              "Item(1) sub pageSetup", "Application call MillimetersToPoints(Single) 10",
                              "pageSetup set LeftMargin 28.5", "Application call MillimetersToPoints(Single) 12.5",
                              "pageSetup set TopMargin 28.5", "Application call MillimetersToPoints(Single) 10",
                              "pageSetup set RightMargin 28.5", "Application call MillimetersToPoints(Single) 10",
                              "pageSetup set BottomMargin 28.5"}));
        m_log->clear();
        double width = -1, height = -1;
        engine.getPageSize(1, width, height);
        QCOMPARE(width, 12.5);
        QCOMPARE(height, 12.5);
        // Width and height both come back as 12.5, so these two lines prove that each page
        // dimension was read and converted.
        QVERIFY(m_log->lines().contains("Application call PointsToMillimeters(Single) 595.5"));
        QVERIFY(m_log->lines().contains("Application call PointsToMillimeters(Single) 842.5"));
        double l = -1, t = -1, r = -1, b = -1;
        engine.getPageMargins(1, l, t, r, b);
        QCOMPARE(QList<double>({l, t, r, b}), QList<double>({12.5, 12.5, 12.5, 12.5}));

        // Above the count: no section, nothing written, the readers give zeros.
        m_log->clear();
        QVERIFY(!engine.getSection(2));
        engine.setPageMargins(2, 10, 10, 10, 10);
        engine.getPageSize(2, width, height);
        engine.getPageMargins(2, l, t, r, b);
        // The outputs held 12.5 from the calls above, so the zeros show that they were overwritten
        // and not left alone.
        QCOMPARE(QList<double>({width, height, l, t, r, b}), QList<double>({0, 0, 0, 0, 0, 0}));
        // Reading the count is allowed; fetching a section by index or writing a property is not.
        for (const QString &line : m_log->lines())
            QVERIFY2(!line.contains("Item(int)") && !line.contains(" set "), qPrintable(line));
    }

    // "added" lists the row objects handed to Add, in order. Each new row goes before the row at
    // the next index, so two rows from row 2 use Item(2) and then Item(3). The start row must lie
    // between 1 and the row count, the last row included.
    void insertRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("two from row 2") << 2 << 2 << QStringList{"<Item(2)>", "<Item(3)>"};
        QTest::newRow("at the last row") << 3 << 1 << QStringList{"<Item(3)>"};
        QTest::newRow("count 0") << 1 << 0 << QStringList();
        QTest::newRow("row 0") << 0 << 2 << QStringList();
        QTest::newRow("row above the count") << 4 << 1 << QStringList();
    }

    void insertRows()
    {
        QFETCH(int, row);
        QFETCH(int, count);
        QFETCH(QStringList, added);
        WordEngineNew engine;
        startOn(engine);
        // The server keeps answering 3 however many rows are added.
        m_log->knobs.answers = {{"count", 3}};
        engine.insertTableRows(1, row, count);
        // These four calls come first even when the row is then refused, since the engine needs
        // the count to judge it.
        QStringList expected{"Document() sub Tables", "Table() sub Item(int) 1", "Item(1) sub Rows", "Rows() get Count"};
        for (const QString &object : added) {
            // Cuts the index out of the object's name: "<Item(2)>" has 9 characters, so mid(6, 1)
            // gives "2". It holds for longer numbers too.
            const QString k = object.mid(6, object.size() - 8);
            // The row is looked up twice, first with the index inside the member name and then as
            // an argument. The object passed to Add is the row itself.
            expected << QStringLiteral("Rows() sub Item(%1)").arg(k) << "Rows() sub Last"
                     << QStringLiteral("Rows() sub Row(int) %1").arg(k) << QStringLiteral("Rows() sub Item(int) %1").arg(k)
                     << QStringLiteral("Rows() sub Add(Variant) %1").arg(object);
        }
        QCOMPARE(m_log->lines(), expected);
    }

    // A withheld member is still logged when it is asked for, so the last line shows where the
    // engine gave up.
    void stopsAtMissingObjects()
    {
        WordEngineNew engine;
        startOn(engine);
        // No borders: the style is written, nothing after it.
        m_log->knobs.withheld = {"borders"};
        engine.insertTable(1, 5, 3);
        QCOMPARE(m_log->lines().last(), QStringLiteral("Table(1) sub Borders"));
        // No row object: no row is added.
        m_log->knobs.withheld = {"item"};
        m_log->knobs.answers = {{"count", 3}};
        m_log->clear();
        engine.insertTableRows(1, 1, 1);
        // The table is fetched through Item as well, so withholding that name already ends the
        // path at the table, before Rows.
        QCOMPARE(m_log->lines(), QStringList({"Document() sub Tables", "Table() sub Item(int) 1"}));
        m_log->knobs.withheld.clear();
        m_log->knobs.withheld = {"view"};
        m_log->clear();
        engine.setViewType(3);
        // The view was asked for but no Type follows.
        QCOMPARE(m_log->lines(), QStringList({"Application sub ActiveWindow", "ActiveWindow sub View"}));
    }

    // Pairs each member withheld along setRowHeight's path with the one message it must print. The
    // table is withheld through "item", the member that fetches it. The last two messages have no
    // method prefix, and the comparison is exact.
    void rowHeightFailures_data()
    {
        QTest::addColumn<QByteArray>("missing");
        QTest::addColumn<QString>("line");
        QTest::newRow("tables") << QByteArray("tables") << "setRowHeight: 获取表格列表失败!";
        QTest::newRow("table") << QByteArray("item") << "setRowHeight: 获取表格失败!";
        QTest::newRow("selection") << QByteArray("selection") << "setRowHeight: 获取selection失败!";
        QTest::newRow("cell") << QByteArray("cells") << "获取单元格失败!";
        QTest::newRow("row") << QByteArray("row") << "获取行失败!";
    }

    void rowHeightFailures()
    {
        QFETCH(QByteArray, missing);
        QFETCH(QString, line);
        WordEngineNew engine;
        startOn(engine);
        // Set after startOn so that the document itself opens normally.
        m_log->knobs.withheld = {missing};
        // Created just before the call, so messages from opening the document are not collected.
        DebugLines debug;
        engine.setRowHeight(1, 1, 12.0f);
        // Exactly one message means that the engine stopped at the first missing object and did
        // not go on to report the ones behind it.
        QCOMPARE(debug.lines(), QStringList{line});
        for (const QString &sent : m_log->lines())
            QVERIFY2(!sent.contains(" set "), qPrintable(sent));
    }

    // Before a document is open nothing is sent and the results are the failure values.
    void withoutDocument()
    {
        // startOn is left out on purpose: the engine is constructed but no document is created.
        WordEngineNew engine;
        engine.setPageOrientation(0);
        engine.setViewType(3);
        engine.typeText(QStringLiteral("x"));
        engine.typeParagraph();
        engine.insertPageBreak();
        engine.moveToEnd();
        engine.setFontSize(12);
        engine.setCellText(1, 1, 1, QStringLiteral("x"));
        engine.insertTable(1, 2, 2);
        engine.insertTableRows(1, 1, 1);
        engine.setPageMargins(1, 10, 10, 10, 10);
        QCOMPARE(engine.getSelectionText(), QString());
        QCOMPARE(engine.getCellWidth(1, 1, 1), -1.0f);
        QVERIFY(!engine.getTable(1) && !engine.getSelection() && !engine.getActiveWindow() && !engine.getSection(1));
        QCOMPARE(engine.millimetersToPoints(10), 0.0f);
        double width = -1, height = -1;
        engine.getPageSize(1, width, height);
        // Both began at -1, so outputs left untouched would add up to -2.
        QCOMPARE(width + height, 0.0);
        QCOMPARE(m_log->lines(), QStringList());
    }
};

// A core application is enough here because the tests create no windows and use no GUI types.
QTEST_GUILESS_MAIN(TestWordBuilding)
#include "tst_wordbuilding.moc"
