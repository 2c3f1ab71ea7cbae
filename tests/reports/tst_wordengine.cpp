// The Word engine against a recording server: the exact members, arguments and order it sends,
// its log lines and results on the server's failures, and its state rules.
#include "RecordingWordServer.h"
#include "reports/WordEngineNew.h"

#include "platform/office/AutomationObject.h"
#include "platform/office/AutomationRegistry.h"

#include <QtTest>

namespace {

// Collects the engine's debug lines (category default).
class DebugLines
{
public:
    // The list is static because Qt takes a plain function as message handler, so every object of
    // this class shares it. It is emptied before the handler goes in, which keeps lines of an
    // earlier test out of the next comparison.
    DebugLines() { s_lines.clear(); m_previous = qInstallMessageHandler(&DebugLines::handler); }
    // Puts back the handler that was active before. A test declares this object ahead of its
    // engine, so the engine is destroyed first and what it logs while closing still lands here.
    ~DebugLines() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    // Replaces the previous handler rather than chaining to it: while the object lives, messages
    // of other categories are dropped. The message type is ignored, so a warning in the default
    // category would be collected as well.
    static void handler(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        // A null category counts as the default one, since QByteArray would otherwise turn it into
        // an empty name that matches nothing.
        if (QByteArray(context.category ? context.category : "default") == "default")
            s_lines << message;
    }
    static QStringList s_lines;
    QtMessageHandler m_previous;
};
QStringList DebugLines::s_lines;

// qDebug() quotes its strings; the engine's lines are compared without the quotes.
QStringList unquoted(QStringList lines)
{
    // The parameter is a copy, so the lines can be changed in place without touching the collected
    // list.
    for (QString &line : lines) {
        // Both ends must carry a quote. For a line of 10 characters that does, mid(1, 8) keeps the
        // inner 8; a line with a quote at one end only stays as it is.
        if (line.startsWith(QLatin1Char('"')) && line.endsWith(QLatin1Char('"')))
            line = line.mid(1, line.size() - 2);
    }
    return lines;
}

// What an invisible start sends before it turns to a particular document. otherStarts() puts it in
// front of the calls that belong to opening a file.
const QStringList START = {
    "Application set Visible false",
    "Application sub Documents",
};

}

// Each test drives a real engine against the recording server and compares the log line by line,
// so a changed signature string, even by one space, or a changed order fails it.
class TestWordEngine : public QObject
{
    Q_OBJECT

    std::shared_ptr<RecordingWordLog> m_log;
    // Holds the same log as the test, so knobs turned in m_log after an engine has started still
    // affect its next calls.
    std::unique_ptr<RecordingWordServer::Install> m_install;

    // Starts an engine on a template and forgets the start's calls.
    void startOn(WordEngineNew &engine)
    {
        // A false second argument starts the application invisibly, matching the "Visible false"
        // line in START.
        QVERIFY(engine.createNewWord(QStringLiteral("/t/report.dotm"), false));
        m_log->clear();
    }

private slots:
    // Qt Test runs this before every test function and every data row. A new log also means
    // default knobs, so a failure set up in one test cannot reach the next.
    void init()
    {
        m_log = std::make_shared<RecordingWordLog>();
        m_install = std::make_unique<RecordingWordServer::Install>(m_log);
    }

    void cleanup()
    {
        m_install.reset();
        // Only some rows of startFailures() register this name, but it is taken away every time,
        // because a failed check leaves the test function early while cleanup() still runs.
        AutomationRegistry::unregisterServer(QStringLiteral("kwps.Application"));
    }

    // The first two columns say which servers are registered, the next two whether the application
    // hands out its Documents and ActiveDocument objects, and the last two give the expected
    // return value and log lines.
    void startFailures_data()
    {
        QTest::addColumn<bool>("word");
        QTest::addColumn<bool>("wps");
        QTest::addColumn<bool>("documents");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("word") << true << false << true << true << true
                              << QStringList{"createNewWord: 打开word程序成功!"};
        // The fallback succeeds, yet the only line is the one about Word failing; a WPS start has
        // no success line of its own.
        QTest::newRow("wps instead") << false << true << true << true << true
                                     << QStringList{"createNewWord: 打开word程序失败，尝试打开WPS程序!"};
        // The two object knobs stay true here but play no part, as there is no application to ask.
        QTest::newRow("neither") << false << false << true << true << false
                                 << QStringList{"createNewWord: 打开word程序失败，尝试打开WPS程序!",
                                                "createNewWord: 打开wps程序失败"};
        // The application itself starts, so its success line comes first and the failure follows.
        // The call as a whole still has to return false.
        QTest::newRow("no documents") << true << false << false << true << false
                                      << QStringList{"createNewWord: 打开word程序成功!",
                                                     "m_pWorkDocuments = m_pWord->querySubObject failed"};
        // One step further than the row above: Documents is available and the start fails only
        // when the active document is fetched.
        QTest::newRow("no active document")
            << true << false << true << false << false
            << QStringList{"createNewWord: 打开word程序成功!",
                           "m_pWorkDocument = m_pWord->querySubObject(ActiveDocument) failed"};
    }

    void startFailures()
    {
        QFETCH(bool, word);
        QFETCH(bool, wps);
        QFETCH(bool, documents);
        QFETCH(bool, active);
        QFETCH(bool, result);
        QFETCH(QStringList, lines);
        // init() has already registered Word, so a row without it has to remove it again.
        if (!word)
            RecordingWordServer::unregisterWord();
        // WPS is played by the same recording application under another name and writes to the
        // same log. The log is captured by value, so the factory keeps it alive on its own.
        if (wps)
            AutomationRegistry::registerServer(QStringLiteral("kwps.Application"),
                                               [log = m_log] { return RecordingWordServer::createApplication(log); });
        // The knobs must be set before the start, since both objects are requested within
        // createNewWord().
        m_log->knobs.documents = documents;
        m_log->knobs.activeDocument = active;
        DebugLines debug;
        WordEngineNew engine;
        QCOMPARE(engine.createNewWord(QStringLiteral("/t/report.dotm"), false), result);
        // A start that got only halfway must not count as open, even though an application is
        // running in the last two rows.
        QCOMPARE(engine.isOpen(), result);
        QCOMPARE(unquoted(debug.lines()), lines);
        // Whatever was started is released by closing, at the latest by the destructor.
        engine.closeWord(false);
        // Both pointers have to be null in every row, including those where the application
        // started and the document did not.
        QVERIFY(!engine.getWord() && !engine.getWorkDocument());
    }

    // Takes one engine through a refused start, a blank document and an opened file, which also
    // shows that it can be started again after closing.
    void otherStarts()
    {
        DebugLines debug;
        WordEngineNew engine;
        // A blank document needs a target first; nothing is started without one.
        QVERIFY(!engine.createNewWord(true));
        // Counting started applications is stricter than an empty log: it would also notice one
        // that was created and never called.
        QCOMPARE(m_log->started.load(), 0);
        engine.setFileName(QStringLiteral("/out/a.docx"));
        QVERIFY(engine.createNewWord(true));
        // A blank document sets the new-file state and not the open one; opening a file below
        // gives the reverse.
        QVERIFY(engine.isNewFile() && !engine.isOpen());
        // The blank start adds a document without naming a template, then asks the application for
        // the active one to work on.
        QCOMPARE(m_log->lines(), QStringList({"Application set Visible true", "Application sub Documents",
                                              "Documents() call Add (void)", "Application sub ActiveDocument"}));
        engine.closeWord(false);
        // Closing forgets the target, so another blank document would need setFileName() again.
        QCOMPARE(engine.fileName(), QString());
        m_log->clear();
        QVERIFY(engine.openWord(QStringLiteral("/in/b.docx"), false));
        QVERIFY(engine.isOpen() && !engine.isNewFile());
        // The path is passed to Open as a separate argument, which the log prints after the
        // signature.
        QCOMPARE(m_log->lines(), START + QStringList({"Documents() sub Open(QString&) /in/b.docx",
                                                      "Application sub ActiveDocument"}));
        // An opened document is saved in place.
        m_log->clear();
        QVERIFY(engine.saveWord());
        QCOMPARE(m_log->lines(), QStringList{"Document() call Save()"});
        // Four lines for the whole sequence: the refused start logs nothing, and opening the file
        // adds no line beyond the application start.
        QCOMPARE(unquoted(debug.lines()),
                 QStringList({"createNewWord: 打开word程序成功!", "createNewWord: 创建word文档成功!",
                              "createNewWord: 打开word程序成功!", "保存已经更改后的文件!"}));
    }

    void bookmarkText()
    {
        WordEngineNew engine;
        startOn(engine);
        QVERIFY(engine.setBookMarkText(QStringLiteral("szNumber"), QStringLiteral("ZK-07")));
        // A null string is a valid value: it is written as empty text, which gives the log line
        // that ends in "Text " with nothing behind it.
        QVERIFY(engine.setBookMarkText(QStringLiteral("szName"), QString()));
        // The bookmark is looked up by name, selected, and only then asked for its range, whose
        // text is replaced.
        QCOMPARE(m_log->lines(), QStringList({
                                     "Document() sub Bookmarks(QString) szNumber",
                                     "Bookmark(szNumber) call Select(void)",
                                     "Bookmark(szNumber) sub Range",
                                     "Range() set Text ZK-07",
                                     "Document() sub Bookmarks(QString) szName",
                                     "Bookmark(szName) call Select(void)",
                                     "Bookmark(szName) sub Range",
                                     "Range() set Text ",
                                 }));
    }

    void bookmarkFailures()
    {
        DebugLines debug;
        // This engine is never started. The text call reports the missing document, while the
        // picture call fails without a line, so a single line is expected from the two.
        WordEngineNew idle;
        QVERIFY(!idle.setBookMarkText(QStringLiteral("szTitle"), QStringLiteral("x")));
        QVERIFY(!idle.insertBookMarkPicture(QStringLiteral("Image"), QStringLiteral("/p.jpg")));
        QCOMPARE(unquoted(debug.lines()), QStringList{"setBookMarkText m_pWorkDocument is null"});

        WordEngineNew engine;
        startOn(engine);
        // From here the steps fail one after another: bookmark, range, shapes, picture. Each knob
        // is restored before the next is turned, so every call gets exactly one step further than
        // the failure before it.
        m_log->knobs.missingBookmarks = {QStringLiteral("Image"), QStringLiteral("szTitle")};
        QVERIFY(!engine.setBookMarkText(QStringLiteral("szTitle"), QStringLiteral("x")));
        QVERIFY(!engine.insertBookMarkPicture(QStringLiteral("Image"), QStringLiteral("/p.jpg")));
        m_log->knobs.missingBookmarks.clear();
        m_log->knobs.range = false;
        QVERIFY(!engine.setBookMarkText(QStringLiteral("szUnit"), QStringLiteral("x")));
        QVERIFY(!engine.insertBookMarkPicture(QStringLiteral("Image"), QStringLiteral("/p.jpg")));
        m_log->knobs.range = true;
        m_log->knobs.shapes = false;
        QVERIFY(!engine.insertBookMarkPicture(QStringLiteral("Image"), QStringLiteral("/p.jpg")));
        m_log->knobs.shapes = true;
        m_log->knobs.picture = false;
        QVERIFY(!engine.insertBookMarkPicture(QStringLiteral("Image"), QStringLiteral("/p.jpg")));
        // The first line belongs to the idle engine and is skipped. Text and picture calls word a
        // missing bookmark differently but share the message for a missing range, hence the two
        // equal lines.
        QCOMPARE(unquoted(debug.lines()).mid(1),
                 QStringList({
                     "createNewWord: 打开word程序成功!",
                     "setBookMarkText m_pWorkDocument->querySubObject failed",
                     "QAxObject *bookMarkObject = m_pWorkDocument->querySubObject failed",
                     "auto range = bookMarkObject->querySubObject failed",
                     "auto range = bookMarkObject->querySubObject failed",
                     "auto shapes = range->querySubObject failed",
                     "Failed to add picture.",
                 }));
        // Nothing was written into the document on any of these.
        for (const QString &line : m_log->lines())
            QVERIFY2(!line.contains(QLatin1String(" set ")), qPrintable(line));
    }

    void picture()
    {
        WordEngineNew engine;
        startOn(engine);
        // Width and height shrink by the same factor: 490 / 500 = 0.98, and 250 × 0.98 = 245, so
        // the picture keeps its 2:1 shape.
        m_log->knobs.pictureWidth = 500;
        m_log->knobs.pictureHeight = 250;
        QVERIFY(engine.insertBookMarkPicture(QStringLiteral("Image"), QStringLiteral("/d/images.jpg")));
        // The size is read back from the inserted shape, so it can only be worked out after
        // AddPicture has returned an object.
        QCOMPARE(m_log->lines(), QStringList({
                                     "Document() sub Bookmarks(QString) Image",
                                     "Bookmark(Image) call Select(void)",
                                     "Bookmark(Image) sub Range",
                                     "Range() sub InlineShapes",
                                     "InlineShapes() sub AddPicture(const QString&) /d/images.jpg",
                                     "InlineShape(/d/images.jpg) get Width",
                                     "InlineShape(/d/images.jpg) get Height",
                                     "InlineShape(/d/images.jpg) set Width 490",
                                     "InlineShape(/d/images.jpg) set Height 245",
                                 }));
    }

    void tableEdits()
    {
        WordEngineNew engine;
        // Before a start there is no document to take a table from, so all three edits return
        // false.
        QVERIFY(!engine.deleteTableRow(5));
        QVERIFY(!engine.clearAndMergeCell(5, 3));
        QVERIFY(!engine.clearTableCell(5, 3));
        startOn(engine);
        QVERIFY(engine.deleteTableRow(7));
        // The row is reached through its first cell: cell 7,1, its range, the rows of that range,
        // then Delete.
        QCOMPARE(m_log->lines(), QStringList({
                                     "Document() sub Tables(int) 1",
                                     "Table(1) sub Cell(int,int) 7,1",
                                     "Cell(7,1) sub Range",
                                     "Range() sub Rows",
                                     "Rows() call Delete()",
                                 }));
        m_log->clear();
        QVERIFY(engine.clearAndMergeCell(5, 3));
        // Cell 5,3 first absorbs its right neighbour 5,4 and is emptied; then 5,2 absorbs the
        // result and is left-aligned. One cell remains where columns 2 to 4 were. Clearing comes
        // before the second merge, so the old text of 5,3 is not carried into 5,2.
        QCOMPARE(m_log->lines(), QStringList({
                                     "Document() sub Tables(int) 1",
                                     "Table(1) sub Cell(int, int) 5,3",
                                     "Table(1) sub Cell(int, int) 5,4",
                                     "Cell(5,3) call Merge(QAxObject*) <Cell(5,4)>",
                                     "Cell(5,3) sub Range",
                                     "Range() call Select()",
                                     "Range() set Text ",
                                     "Table(1) sub Cell(int, int) 5,2",
                                     "Cell(5,2) call Merge(QAxObject*) <Cell(5,3)>",
                                     "Cell(5,2) sub Range",
                                     "Range() sub ParagraphFormat",
                                     "ParagraphFormat() set Alignment wdAlignParagraphLeft",
                                 }));
        m_log->clear();
        QVERIFY(engine.clearTableCell(2, 4));
        // Clearing a cell acts on the cell object itself and needs no range.
        QCOMPARE(m_log->lines(), QStringList({"Document() sub Tables(int) 1", "Table(1) sub Cell(int, int) 2,4",
                                              "Cell(2,4) call Clear()"}));
        // Without a table 1 the edits fail and send nothing further.
        m_log->knobs.table = false;
        m_log->clear();
        QVERIFY(!engine.deleteTableRow(5));
        QVERIFY(!engine.clearAndMergeCell(5, 3));
        // One line for each of the two edits: the request for the table, after which each gives
        // up.
        QCOMPARE(m_log->lines(), QStringList({"Document() sub Tables(int) 1", "Document() sub Tables(int) 1"}));
    }

    void saveAndClose()
    {
        DebugLines debug;
        WordEngineNew engine;
        // Never started: nothing to save, nothing sent.
        QVERIFY(!engine.saveWord());
        // Even with saving requested, closing an engine that was never started must not launch an
        // application.
        engine.closeWord(true);
        QCOMPARE(m_log->lines(), QStringList());

        // A new document without a target: no save of any kind and no line.
        startOn(engine);
        QVERIFY(!engine.saveWord());
        QCOMPARE(m_log->lines(), QStringList());
        QCOMPARE(unquoted(debug.lines()), QStringList{"createNewWord: 打开word程序成功!"});

        // The target may be set after the start; from then on the document made from the template
        // can be saved.
        engine.setFileName(QStringLiteral("/out/ZK-07.docx"));
        QVERIFY(engine.saveWord());
        m_log->knobs.saveResult = false;
        QVERIFY(!engine.saveWord());
        // The refused save is sent just like the good one. Only the return value tells them apart.
        QCOMPARE(m_log->lines(), QStringList({"Document() call SaveAs (const QString&) /out/ZK-07.docx",
                                              "Document() call SaveAs (const QString&) /out/ZK-07.docx"}));
        m_log->clear();
        m_log->knobs.saveResult = true;
        engine.closeWord(true);
        // Saving comes first, while the document still exists. Alerts are then switched off so
        // that no prompt can hold up the exit, and the document is closed without saving a second
        // time before the application quits.
        QCOMPARE(m_log->lines(), QStringList({
                                     "Document() call SaveAs (const QString&) /out/ZK-07.docx",
                                     "Application set DisplayAlerts false",
                                     "Document() call Close(BOOL) false",
                                     "Application call Quit()",
                                 }));
        QVERIFY(!engine.getWord() && !engine.getWorkDocument() && !engine.isOpen() && !engine.isNewFile());
        QVERIFY(engine.fileName().isEmpty());
        // A second close changes nothing and sends nothing.
        m_log->clear();
        engine.closeWord(false);
        QCOMPARE(m_log->lines(), QStringList());
        // Three saves, three lines: the good one, the refused one and the one made by closing. The
        // line announces the attempt, not its success.
        QCOMPARE(unquoted(debug.lines()).mid(1), QStringList({"保存新文件!", "保存新文件!", "保存新文件!"}));
    }
};

// Runs with a core application only, as these tests need no GUI.
QTEST_GUILESS_MAIN(TestWordEngine)
#include "tst_wordengine.moc"
