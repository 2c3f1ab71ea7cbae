// The Excel automation engine against a spreadsheet server of the test's own that keeps what it
// is told as a workbook of cells (registered as "Excel.Application" or "kwps.Application"):
// what lands in which cell, which workbook is saved under which name, and that closing ends the
// server and releases every object the engine held. The server reads cell names on its own
// (column letters folded base 26), so a fault of the engine's names shows as values in the
// wrong cells.

#include "platform/office/AutomationDispatch.h"
#include "platform/office/AutomationRegistry.h"
#include "reports/ExcelEngineNew.h"
#include "reports/FykExcelOperation.h"

#include <QMap>
#include <QRect>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// One worksheet, copied whole when its workbook is saved. The live one is reached through
// SheetPtr, so every handle to the same sheet sees the same cells.
struct Sheet {
    QString name;
    // QMap sorts the pairs by row and then by column, so firstKey() is the leftmost cell of the
    // top used row and lastKey() the rightmost of the bottom one. The tests rely on this order.
    QMap<QPair<int, int>, QVariant> cells; // (row, column), both from 1
    QList<QRect> merged;                   // x = column, y = row
    bool autoFitted = false;
};
using SheetPtr = std::shared_ptr<Sheet>;

struct Book {
    QList<SheetPtr> sheets;
};
using BookPtr = std::shared_ptr<Book>;

// Everything one server instance was told, shared by its objects.
struct Server {
    // Counted by Object's constructor and destructor. Zero after the engine is gone means that it
    // kept no reference to an application, workbook, sheet or range.
    int live = 0;        // objects alive
    // Only ever goes up, so it still tells of a server that was started and already released,
    // which live cannot.
    int started = 0;     // instances started
    int newSheets = 3;   // sheets of a new workbook
    bool quit = false;
    // The workbook added last. Closing that workbook empties the pointer, so it may be null.
    BookPtr active;
    QMap<QString, Book> saved; // copies, by the name they were saved under
};
using ServerPtr = std::shared_ptr<Server>;

// "A1", "CV1001", "A2:D4" as a rectangle of cells; an empty rectangle for anything else.
QRect cellRange(const QString &text)
{
    // Only upper-case letters and rows without a leading zero match. Groups 3 and 4 stay empty for
    // a single cell, which is how the two forms are told apart below.
    static const QRegularExpression re(QStringLiteral("^([A-Z]+)([1-9][0-9]*)(?::([A-Z]+)([1-9][0-9]*))?$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return QRect();
    // Folds letters as digits from 1 to 26 with no zero: "Z" is 26, "AA" is 1 * 26 + 1 = 27 and
    // "CV" is 3 * 26 + 22 = 100.
    auto column = [](const QString &letters) {
        int c = 0;
        for (QChar ch : letters)
            c = c * 26 + (ch.unicode() - 'A' + 1);
        return c;
    };
    const int c1 = column(m.captured(1)), r1 = m.captured(2).toInt();
    if (m.captured(3).isEmpty())
        return QRect(c1, r1, 1, 1);
    const int c2 = column(m.captured(3)), r2 = m.captured(4).toInt();
    // Corners must run from top left to bottom right. "D4:A2" gives an empty rectangle, which the
    // sheet then answers with Failed.
    if (c2 < c1 || r2 < r1)
        return QRect();
    // The two-point QRect includes both corners, so "A2:D4" becomes columns 1 to 4 and rows 2 to
    // 4, with width 4 and height 3.
    return QRect(QPoint(c1, r1), QPoint(c2, r2));
}

// Base of everything the engine can hold from the server. Each object shares ownership of the
// Server, so the state outlives any single handle, and the count in live follows the objects'
// lifetimes.
class Object : public AutomationDispatch
{
public:
    // The count goes through the member, because the parameter has been moved from by the time the
    // body runs.
    explicit Object(ServerPtr server) : m_server(std::move(server)) { ++m_server->live; }
    ~Object() override { --m_server->live; }

protected:
    ServerPtr m_server;
};

class Columns : public Object
{
public:
    Columns(ServerPtr server, SheetPtr sheet) : Object(std::move(server)), m_sheet(std::move(sheet)) {}
    QString kind() const override { return QStringLiteral("Columns"); }
    AutomationAnswer call(const AutomationMember &m, const QVariantList &, QVariant *) override
    {
        // Member names are compared in lower case throughout this server; a name that an object
        // does not know is answered with Unknown, a known one with unusable arguments mostly with
        // Failed.
        if (!m.is("autofit"))
            return AutomationAnswer::Unknown;
        // The flag belongs to the whole sheet; which range the columns were taken from is not
        // recorded.
        m_sheet->autoFitted = true;
        return AutomationAnswer::Done;
    }

private:
    SheetPtr m_sheet;
};

// A rectangle of cells on one sheet. It holds no values itself: reads and writes go straight to
// the shared Sheet, offset by the rectangle's top left corner.
class Range : public Object
{
public:
    Range(ServerPtr server, SheetPtr sheet, QRect cells)
        : Object(std::move(server)), m_sheet(std::move(sheet)), m_cells(cells)
    {
    }
    QString kind() const override { return QStringLiteral("Range"); }
    AutomationAnswer subObject(const AutomationMember &m, const QVariantList &, AutomationDispatchPtr *object) override
    {
        if (!m.is("columns"))
            return AutomationAnswer::Unknown;
        *object = std::make_shared<Columns>(m_server, m_sheet);
        return AutomationAnswer::Done;
    }
    AutomationAnswer call(const AutomationMember &m, const QVariantList &args, QVariant *result) override
    {
        if (m.is("merge")) {
            // Merging is only noted down, in call order. The cells inside keep their values, and
            // merging the same range twice leaves two entries.
            m_sheet->merged << m_cells;
            return AutomationAnswer::Done;
        }
        // Reading gives the top left cell alone, whatever the size of the range, and an invalid
        // QVariant if that cell was never written.
        if (m.is("value")) {
            *result = m_sheet->cells.value({m_cells.top(), m_cells.left()});
            return AutomationAnswer::Done;
        }
        if (!m.is("setvalue") || args.isEmpty())
            return AutomationAnswer::Unknown;
        const QVariant &value = args.first();
        // A list is taken as a block of rows, anything else as one value. A single value is
        // accepted for a single cell only and is not spread over a larger range.
        if (value.type() != QVariant::List) {
            if (m_cells.width() != 1 || m_cells.height() != 1)
                return AutomationAnswer::Failed;
            m_sheet->cells[{m_cells.top(), m_cells.left()}] = value;
            return AutomationAnswer::Done;
        }
        // A block fills the range exactly, row by row; one of another shape is refused.
        const QVariantList rows = value.toList();
        // The whole shape is checked before the first cell is written, so a refused block leaves
        // the sheet untouched. For "A2:D4" that means 3 rows of 4 values each.
        if (rows.size() != m_cells.height())
            return AutomationAnswer::Failed;
        for (const QVariant &row : rows)
            if (row.toList().size() != m_cells.width())
                return AutomationAnswer::Failed;
        // r and c count from 0 and the rectangle from 1, so in "A2:D4" the value at r = 2, c = 3
        // lands in row 4, column 4. Empty values are stored too and count as cells.
        for (int r = 0; r < rows.size(); ++r) {
            const QVariantList row = rows.at(r).toList();
            for (int c = 0; c < row.size(); ++c)
                m_sheet->cells[{m_cells.top() + r, m_cells.left() + c}] = row.at(c);
        }
        return AutomationAnswer::Done;
    }

private:
    SheetPtr m_sheet;
    QRect m_cells;
};

class SheetObject : public Object
{
public:
    // The workbook is kept beside the sheet because Delete has to take the sheet out of the
    // workbook's list.
    SheetObject(ServerPtr server, BookPtr book, SheetPtr sheet)
        : Object(std::move(server)), m_book(std::move(book)), m_sheet(std::move(sheet))
    {
    }
    QString kind() const override { return QStringLiteral("Worksheet"); }
    AutomationAnswer subObject(const AutomationMember &m, const QVariantList &args, AutomationDispatchPtr *object) override
    {
        // Starts out empty, so a range text that cannot be read and a used range without cells
        // both end in the Failed answer below.
        QRect cells;
        if (m.is("range") && !args.isEmpty())
            cells = cellRange(args.first().toString());
        else if (m.is("cells") && args.size() == 2)
            cells = QRect(args.at(1).toInt(), args.at(0).toInt(), 1, 1);
        else if (m.is("usedrange")) {
            // Grows the rectangle to enclose each stored cell. Uniting with the initial null
            // rectangle yields the other one, so the first cell sets the start: cells B2 and D5
            // give columns 2 to 4, rows 2 to 5.
            for (auto it = m_sheet->cells.cbegin(); it != m_sheet->cells.cend(); ++it)
                cells |= QRect(it.key().second, it.key().first, 1, 1);
        } else {
            return AutomationAnswer::Unknown;
        }
        if (cells.isEmpty())
            return AutomationAnswer::Failed;
        *object = std::make_shared<Range>(m_server, m_sheet, cells);
        return AutomationAnswer::Done;
    }
    AutomationAnswer call(const AutomationMember &m, const QVariantList &, QVariant *) override
    {
        if (!m.is("delete"))
            return AutomationAnswer::Unknown;
        // Finds the sheet by pointer, not by name or content. The sheets after it move down one
        // index, so a caller that deletes in a loop must allow for that; this handle still keeps
        // the removed sheet alive.
        m_book->sheets.removeOne(m_sheet);
        return AutomationAnswer::Done;
    }
    AutomationAnswer set(const AutomationMember &m, const QVariant &value) override
    {
        if (!m.is("name"))
            return AutomationAnswer::Unknown;
        m_sheet->name = value.toString();
        return AutomationAnswer::Done;
    }

private:
    BookPtr m_book;
    SheetPtr m_sheet;
};

class Sheets : public Object
{
public:
    Sheets(ServerPtr server, BookPtr book) : Object(std::move(server)), m_book(std::move(book)) {}
    QString kind() const override { return QStringLiteral("Sheets"); }
    AutomationAnswer subObject(const AutomationMember &m, const QVariantList &args, AutomationDispatchPtr *object) override
    {
        if (!m.is("item") || args.isEmpty())
            return AutomationAnswer::Unknown;
        // Sheets are numbered from 1. An argument that is no number converts to 0 and is refused
        // by the range check.
        const int k = args.first().toInt();
        if (k < 1 || k > m_book->sheets.size())
            return AutomationAnswer::Failed;
        *object = std::make_shared<SheetObject>(m_server, m_book, m_book->sheets.at(k - 1));
        return AutomationAnswer::Done;
    }
    // The count is read from the shared Book on each call, so it already reflects sheets deleted
    // through another handle.
    AutomationAnswer get(const AutomationMember &m, QVariant *value) override
    {
        if (!m.is("count"))
            return AutomationAnswer::Unknown;
        *value = m_book->sheets.size();
        return AutomationAnswer::Done;
    }

private:
    BookPtr m_book;
};

class Workbook : public Object
{
public:
    Workbook(ServerPtr server, BookPtr book) : Object(std::move(server)), m_book(std::move(book)) {}
    QString kind() const override { return QStringLiteral("Workbook"); }
    AutomationAnswer subObject(const AutomationMember &m, const QVariantList &, AutomationDispatchPtr *object) override
    {
        if (!m.is("sheets") && !m.is("worksheets"))
            return AutomationAnswer::Unknown;
        *object = std::make_shared<Sheets>(m_server, m_book);
        return AutomationAnswer::Done;
    }
    AutomationAnswer call(const AutomationMember &m, const QVariantList &args, QVariant *) override
    {
        if (m.is("saveas") && !args.isEmpty()) {
            // Each Sheet is cloned. Copying the Book alone would copy only the shared pointers,
            // and writes made after the save would then show up in the saved workbook.
            Book copy;
            for (const SheetPtr &s : m_book->sheets)
                copy.sheets << std::make_shared<Sheet>(*s);
            // A second save under the same name replaces the first, so the size of saved counts
            // distinct names and not calls.
            m_server->saved.insert(args.first().toString(), copy);
            return AutomationAnswer::Done;
        }
        if (m.is("close")) {
            // Closing a workbook that is no longer the active one leaves the active one in place.
            // Nothing is saved here; unsaved content is simply never entered in saved.
            if (m_server->active == m_book)
                m_server->active.reset();
            return AutomationAnswer::Done;
        }
        return AutomationAnswer::Unknown;
    }

private:
    BookPtr m_book;
};

// Gives no workbook back from Add: the new one becomes the active workbook and is fetched through
// the application's ActiveWorkbook.
class Workbooks : public Object
{
public:
    using Object::Object;
    QString kind() const override { return QStringLiteral("Workbooks"); }
    // "Add" without arguments arrives as a read of the bare name.
    AutomationAnswer get(const AutomationMember &m, QVariant *) override { return add(m); }
    // Both ways of calling end in add(), which ignores arguments and the result.
    AutomationAnswer call(const AutomationMember &m, const QVariantList &, QVariant *) override { return add(m); }

private:
    AutomationAnswer add(const AutomationMember &m)
    {
        if (!m.is("add"))
            return AutomationAnswer::Unknown;
        auto book = std::make_shared<Book>();
        // The number is read when the workbook is added, so a test can change newSheets after
        // init() as long as it does so before createNewExcel().
        for (int i = 1; i <= m_server->newSheets; ++i)
            book->sheets << std::make_shared<Sheet>(Sheet{QStringLiteral("Sheet%1").arg(i), {}, {}, false});
        m_server->active = book;
        return AutomationAnswer::Done;
    }
};

// The root object, made by the registered factory. Handles for workbooks are created afresh on
// each request, and all of them work on the same Server.
class Application : public Object
{
public:
    explicit Application(ServerPtr server) : Object(std::move(server)) { ++m_server->started; }
    QString kind() const override { return QStringLiteral("Application"); }
    AutomationAnswer subObject(const AutomationMember &m, const QVariantList &, AutomationDispatchPtr *object) override
    {
        if (m.is("workbooks")) {
            *object = std::make_shared<Workbooks>(m_server);
            return AutomationAnswer::Done;
        }
        if (m.is("activeworkbook")) {
            // With no workbook open the answer is still Done and *object stays as the caller
            // passed it, so the absence shows in the pointer and not in the answer.
            if (m_server->active)
                *object = std::make_shared<Workbook>(m_server, m_server->active);
            return AutomationAnswer::Done;
        }
        return AutomationAnswer::Unknown;
    }
    AutomationAnswer call(const AutomationMember &m, const QVariantList &, QVariant *) override
    {
        if (m.is("quit")) {
            // Quitting only sets a flag. Objects go on working and counting until their holders
            // release them, which is why the tests check quit and live separately.
            m_server->quit = true;
            return AutomationAnswer::Done;
        }
        // Visibility, like DisplayAlerts below, is accepted so that the engine can go on, but
        // leaves no trace in the Server.
        return m.is("setvisible") ? AutomationAnswer::Done : AutomationAnswer::Unknown;
    }
    AutomationAnswer set(const AutomationMember &m, const QVariant &) override
    {
        return m.is("displayalerts") ? AutomationAnswer::Done : AutomationAnswer::Unknown;
    }
};

// For the server this is only a key in saved; it writes no file.
const QString kTarget = QStringLiteral("/tmp/out/table.xlsx");

// A rows x columns block whose every value names its place.
QList<QList<QVariant>> block(int rows, int columns)
{
    // Places count from 0 within the block: the first value is "r0c0", and the last one of a 3 x
    // 27 block is "r2c26".
    QList<QList<QVariant>> out;
    for (int r = 0; r < rows; ++r) {
        QList<QVariant> row;
        for (int c = 0; c < columns; ++c)
            row << QStringLiteral("r%1c%2").arg(r).arg(c);
        out << row;
    }
    return out;
}

} // namespace

class TestExcelEngine : public QObject
{
    Q_OBJECT

private:
    ServerPtr m_server;

    void registerAs(const QString &progId)
    {
        // The factory captures its own shared pointer rather than the fixture, so the applications
        // it makes stay tied to the Server that was current at registration.
        ServerPtr server = m_server;
        AutomationRegistry::registerServer(progId, [server] { return std::make_shared<Application>(server); });
    }

    const Sheet &onlySavedSheet()
    {
        // Returned unless exactly one workbook with exactly one sheet was saved. The checks that
        // follow then fail on an empty sheet instead of reaching into an empty list.
        static const Sheet none;
        if (m_server->saved.size() != 1 || m_server->saved.first().sheets.size() != 1)
            return none;
        return *m_server->saved.first().sheets.first();
    }

private slots:
    void init()
    {
        // Qt Test calls init() before each test function and each of its data rows, so counters
        // and saved workbooks start empty every time.
        m_server = std::make_shared<Server>();
        registerAs(QStringLiteral("Excel.Application"));
    }
    void cleanup()
    {
        // Runs after a failed test as well. Both names are removed because serverChoice() may stop
        // at a point where the WPS name is still registered.
        AutomationRegistry::unregisterServer(QStringLiteral("Excel.Application"));
        AutomationRegistry::unregisterServer(QStringLiteral("kwps.Application"));
    }

    // The exporter's automation worker: the titles in row 1, below them each row after its number
    // (from 0, the row-number column's), one sheet named Sheet1 saved under the target, the
    // server ended and nothing left alive.
    void automationExportWritesTheTable()
    {
        {
            // The inner scope destroys the operation before the checks, so that live can be
            // expected to be 0.
            FykExcelOperation op;
            QSignalSpy spy(&op, &FykExcelOperation::progressPrompt);
            op.setFileName(kTarget, false);
            op.setHeaders({"测点", "深度\n(m)", "孔径\n(mm)"});
            // Two values per row under three titles: the first title belongs to the row number
            // that the export puts in front.
            op.setRows({{"12.50", "1180"}, {"12.75", "1176"}});
            op.createFykNewExcelDoWorker();
            QList<int> values;
            for (const auto &args : spy)
                values << args.at(0).toInt();
            // The steps up to 100 are followed by a closing 1 for success; the refused export in
            // serverChoice() reports a single 0.
            QCOMPARE(values, (QList<int>{10, 20, 25, 90, 100, 1}));
        }
        QCOMPARE(m_server->saved.keys(), QStringList{kTarget});
        const Sheet &sheet = onlySavedSheet();
        QCOMPARE(sheet.name, QStringLiteral("Sheet1"));
        const QMap<QPair<int, int>, QVariant> expected = {
            {{1, 1}, "测点"}, {{1, 2}, "深度\n(m)"}, {{1, 3}, "孔径\n(mm)"},
            {{2, 1}, "0"}, {{2, 2}, "12.50"}, {{2, 3}, "1180"},
            {{3, 1}, "1"}, {{3, 2}, "12.75"}, {{3, 3}, "1176"},
        };
        // Comparing the key lists first catches both missing cells and stray ones. The values are
        // then compared as text, so it does not matter whether the number column is stored as a
        // number or a string.
        QCOMPARE(sheet.cells.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(sheet.cells.value(it.key()).toString(), it.value().toString());
        QVERIFY(sheet.autoFitted);
        QVERIFY(m_server->quit);
        QCOMPARE(m_server->live, 0);
    }

    // A block of rows goes from A2 on, its last value at (rows + 1, columns), whatever the
    // number of column letters.
    void blockLandsInItsCells_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        // The counts sit where the letters change: 26 is Z and 27 is AA, 52 is AZ and 53 is BA,
        // 702 is ZZ and 703 is AAA.
        for (int columns : {1, 8, 26, 27, 52, 53, 100, 702, 703})
            QTest::addRow("%d columns", columns) << 3 << columns;
        QTest::newRow("one row") << 1 << 5;
        // Ends in CV1001: 100 columns, and 1000 rows starting from row 2.
        QTest::newRow("1000 rows") << 1000 << 100;
    }
    void blockLandsInItsCells()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        {
            ExcelEngineNew engine;
            engine.setFileName(kTarget);
            QVERIFY(engine.createNewExcel());
            // One registration covers one message, and an expected message that never comes fails
            // the test. Writing a block logs two lines with this prefix, hence the pair.
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^writeCurrentSheet: ")));
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^writeCurrentSheet: ")));
            engine.writeCurrentSheet(block(rows, columns));
            engine.closeExcel(true);
        }
        const Sheet &sheet = onlySavedSheet();
        // With the exact number of cells and the first and last key all matching, nothing can have
        // landed left of A, above row 2 or beyond the block's last corner.
        QCOMPARE(sheet.cells.size(), rows * columns);
        QCOMPARE(sheet.cells.firstKey(), qMakePair(2, 1));
        QCOMPARE(sheet.cells.lastKey(), qMakePair(rows + 1, columns));
        // For 3 rows and 27 columns this is the cell in row 4, column 27 (AA4), which must hold
        // "r2c26". The next check takes the right end of the first row, AA2 with "r0c26".
        QCOMPARE(sheet.cells.value({rows + 1, columns}).toString(), QStringLiteral("r%1c%2").arg(rows - 1).arg(columns - 1));
        QCOMPARE(sheet.cells.value({2, columns}).toString(), QStringLiteral("r0c%1").arg(columns - 1));
        QCOMPARE(m_server->live, 0);
    }

    // Titles fill row 1 from column A; past column Z they are left out, never written elsewhere.
    void titlesFillRowOne_data()
    {
        QTest::addColumn<int>("titles");
        QTest::addColumn<int>("written");
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("26") << 26 << 26;
        // One title more than there are single letters: t0 to t25 fill A1 to Z1 and t26 is
        // dropped.
        QTest::newRow("27") << 27 << 26;
    }
    void titlesFillRowOne()
    {
        QFETCH(int, titles);
        QFETCH(int, written);
        QStringList texts;
        for (int i = 0; i < titles; ++i)
            texts << QStringLiteral("t%1").arg(i);
        {
            ExcelEngineNew engine;
            engine.setFileName(kTarget);
            QVERIFY(engine.createNewExcel());
            // The message is expected only when a title is left out; registering it for the
            // shorter rows would fail them, since it would never arrive.
            if (titles > 26)
                QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^writeSheetHeader: ")));
            engine.writeSheetHeader(texts);
            engine.closeExcel(true);
        }
        const Sheet &sheet = onlySavedSheet();
        QCOMPARE(sheet.cells.size(), written);
        for (int i = 0; i < written; ++i)
            QCOMPARE(sheet.cells.value({1, i + 1}).toString(), texts.at(i));
    }

    // Columns from 0 (A) to 25 (Z), rows from 1; a column past Z merges nothing.
    void mergeCoversItsCells()
    {
        {
            ExcelEngineNew engine;
            engine.setFileName(kTarget);
            QVERIFY(engine.createNewExcel());
            // Arguments are first row, first column, last row, last column. This one is A1:D1, the
            // next C4:Z6, which the server records as columns 3 to 26 and rows 4 to 6.
            engine.mergeCells(1, 0, 1, 3);
            engine.mergeCells(4, 2, 6, 25);
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^mergeCells: ")));
            engine.mergeCells(2, 0, 2, 26);
            engine.closeExcel(true);
        }
        // Two entries in call order; the refused merge up to column 26 must not add a third.
        QCOMPARE(onlySavedSheet().merged, (QList<QRect>{QRect(QPoint(1, 1), QPoint(4, 1)), QRect(QPoint(3, 4), QPoint(26, 6))}));
    }

    // A new workbook keeps one sheet, whatever the server's own number (one or three).
    void newWorkbookHasOneSheet_data()
    {
        QTest::addColumn<int>("serverSheets");
        QTest::newRow("1") << 1;
        QTest::newRow("3") << 3;
    }
    void newWorkbookHasOneSheet()
    {
        QFETCH(int, serverSheets);
        // Has to precede createNewExcel(), since the server reads the number when the workbook is
        // added.
        m_server->newSheets = serverSheets;
        ExcelEngineNew engine;
        engine.setFileName(kTarget);
        QVERIFY(engine.createNewExcel());
        // Looked at before closing, because closing the workbook empties active and the pointer
        // could no longer be followed.
        QCOMPARE(m_server->active->sheets.size(), 1);
        engine.closeExcel(true);
        // An unknown name yields an empty Book, so a missing save shows as 0 sheets and fails the
        // comparison.
        QCOMPARE(m_server->saved.value(kTarget).sheets.size(), 1);
    }

    // Closing without saving, or destroying the engine without closing it, writes nothing and
    // still ends the server.
    void unsavedCloseWritesNothing_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("closeExcel(false)") << true;
        // No closeExcel() call at all here: the engine's destructor has to end the server when the
        // scope closes.
        QTest::newRow("destroyed") << false;
    }
    void unsavedCloseWritesNothing()
    {
        QFETCH(bool, close);
        {
            ExcelEngineNew engine;
            engine.setFileName(kTarget);
            QVERIFY(engine.createNewExcel());
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^writeCurrentSheet: ")));
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^writeCurrentSheet: ")));
            engine.writeCurrentSheet(block(2, 2));
            // Makes the final count meaningful: live must have been above 0 for its return to 0 to
            // prove a release.
            QVERIFY(m_server->live > 0);
            if (close)
                engine.closeExcel(false);
        }
        QVERIFY(m_server->saved.isEmpty());
        QVERIFY(m_server->quit);
        QCOMPARE(m_server->live, 0);
    }

    // Without Excel the engine takes WPS; without either it refuses, and the export says so.
    void serverChoice()
    {
        AutomationRegistry::unregisterServer(QStringLiteral("Excel.Application"));
        // The WPS name leads to the same m_server, so the checks read the same state whichever
        // name the engine used.
        registerAs(QStringLiteral("kwps.Application"));
        {
            FykExcelOperation op;
            op.setFileName(kTarget, false);
            op.setHeaders({"测点"});
            op.setRows({{"12.50"}});
            // Matched against the complete text, unlike the patterns elsewhere, so rewording this
            // message in the engine breaks the test.
            QTest::ignoreMessage(QtDebugMsg, "openExcel: 打开excel程序失败，尝试打开WPS程序!");
            op.createFykNewExcelDoWorker();
        }
        // The only value sits in column 2, because column 1 holds the row number.
        QCOMPARE(onlySavedSheet().cells.value({2, 2}).toString(), QStringLiteral("12.50"));
        QCOMPARE(m_server->live, 0);

        AutomationRegistry::unregisterServer(QStringLiteral("kwps.Application"));
        // Drops the first run's workbook, so that the empty check at the end speaks for the second
        // run alone.
        m_server->saved.clear();
        FykExcelOperation op;
        QSignalSpy spy(&op, &FykExcelOperation::progressPrompt);
        op.setFileName(kTarget, false);
        // All three messages must appear: Excel fails, WPS fails, and the worker reports that no
        // workbook was created.
        QTest::ignoreMessage(QtDebugMsg, "openExcel: 打开excel程序失败，尝试打开WPS程序!");
        QTest::ignoreMessage(QtDebugMsg, "openExcel: 打开wps程序失败!");
        QTest::ignoreMessage(QtDebugMsg, "createNewExcel 失败");
        op.createFykNewExcelDoWorker();
        // Exactly one signal with the value 0, so none of the progress steps may be reported
        // before the refusal.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 0);
        QVERIFY(m_server->saved.isEmpty());
    }

    // Without a target the engine starts no server.
    void noTargetStartsNothing()
    {
        ExcelEngineNew engine;
        QTest::ignoreMessage(QtDebugMsg, "createNewExcel,m_strFileName.isEmpty");
        QVERIFY(!engine.createNewExcel());
        // Checks started and not live, because a server that was started and released again would
        // also leave live at 0.
        QCOMPARE(m_server->started, 0);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestExcelEngine)
#include "tst_excelengine.moc"
