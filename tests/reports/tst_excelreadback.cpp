// The result-table workbook: what openpyxl reads back from it, the progress it reports, and
// failed saves that must leave an earlier workbook as it was. Also the automation engine where
// no spreadsheet server is installed.

#include "common/TestEnv.h"
#include "ReadBack.h"
#include "UnprivilegedRun.h"

#include "platform/office/ComThreadScope.h"
#include "reports/FykExcelOperation.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// The spy keeps one argument list per emission, in the order sent. Flattening them to ints lets a
// test compare the whole sequence at once, so a missing, extra or reordered value fails.
QList<int> progressOf(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &args : spy)
        values.append(args.at(0).toInt());
    return values;
}

// Cells of the one sheet as "row,column" -> [value, type].
QMap<QString, QPair<QString, QString>> cellsOf(const QJsonObject &book, const QString &sheet)
{
    QMap<QString, QPair<QString, QString>> cells;
    // A sheet that is not in the book converts to an empty array and so to an empty map, the same
    // as a sheet without cells. Tests that expect no cells therefore check the sheet names first.
    for (const QJsonValue &v : book.value("sheets").toObject().value(sheet).toArray()) {
        const QJsonArray c = v.toArray();
        // The map key is the position, so two entries for one cell collapse into one and the later
        // wins. The value is turned into text whatever its JSON type; the type letter beside it is
        // what tells text from a number.
        cells.insert(QStringLiteral("%1,%2").arg(c.at(0).toInt()).arg(c.at(1).toInt()),
                     qMakePair(c.at(2).toVariant().toString(), c.at(3).toString()));
    }
    return cells;
}

// Files in the folder other than the expected ones: a temporary workbook left behind shows here.
QStringList strays(const QString &folder, const QStringList &expected)
{
    // Hidden files are listed too, because a temporary name may begin with a dot. Folders are left
    // out, so a folder standing at the target does not count as a stray.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    // Removing a name that is not there does nothing: an empty result says that nothing else was
    // left, not that the expected file exists.
    for (const QString &e : expected)
        names.removeAll(e);
    return names;
}

} // namespace

class TestExcelReadback : public QObject
{
    Q_OBJECT

private slots:
    void tableReadsBackAsText();
    void emptyTableSavesEmptySheet();
    void rowsRenumberOnEverySet();
    void failedSaveKeepsEarlierWorkbook_data();
    void failedSaveKeepsEarlierWorkbook();
    void readOnlyFolderRefused();
    void replacesWritableWorkbook();
    void fileNamesOnlyLogged();
    void engineWithoutServer();
    void columnNames();
    void rowBlocksRoundTrip();
};

void TestExcelReadback::tableReadsBackAsText()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("7.xlsx");
    FykExcelOperation op;
    QSignalSpy spy(&op, &FykExcelOperation::progressPrompt);
    op.setHeaders({"测点", "深度\n(m)", "L-X\n(mm)"});
    op.setFileName(path, true); // the flag changes nothing
    // Values a spreadsheet would like to convert: a trailing zero, a formula, leading zeros and a
    // lone dash. Each has to come back character for character.
    op.setRows({{"12.50", "=1+1"}, {"13.00", "0012"}, {"13.50", "-"}});
    op.writeXlsx();
    // A save that works counts up to 100 and then sends 1 as its result. A failed one stops after
    // 80 and sends 0 instead.
    QCOMPARE(progressOf(spy), (QList<int>{10, 20, 80, 100, 1}));
    QCOMPARE(strays(dir.path(), {"7.xlsx"}), QStringList());

    QString log;
    const QJsonObject book = ReadBack::xlsx(path, &log);
    QVERIFY2(!book.isEmpty(), qPrintable(log));
    QCOMPARE(book.value("sheetnames").toArray(), QJsonArray({"Sheet1"}));
    const auto cells = cellsOf(book, "Sheet1");
    // Three header cells, then three rows of a row number and two values: 3 + 3 * 3 = 12. The loop
    // below looks only at expected cells, so this count is what catches an additional one.
    QCOMPARE(cells.size(), 3 + 3 * 3);
    const QList<QPair<QString, QString>> expected = {
        {"1,1", "测点"}, {"1,2", "深度\n(m)"}, {"1,3", "L-X\n(mm)"},
        {"2,1", "0"}, {"2,2", "12.50"}, {"2,3", "=1+1"},
        {"3,1", "1"}, {"3,2", "13.00"}, {"3,3", "0012"},
        {"4,1", "2"}, {"4,2", "13.50"}, {"4,3", "-"},
    };
    for (const auto &e : expected) {
        // A missing key would give a default pair and a confusing mismatch, so presence is tested
        // first and names the cell.
        QVERIFY2(cells.contains(e.first), qPrintable(e.first));
        QCOMPARE(cells.value(e.first).first, e.second);
        QCOMPARE(cells.value(e.first).second, QStringLiteral("s")); // text, never number or formula
    }
}

void TestExcelReadback::emptyTableSavesEmptySheet()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.xlsx");
    FykExcelOperation op;
    QSignalSpy spy(&op, &FykExcelOperation::progressPrompt);
    op.setFileName(path, false);
    op.writeXlsx();
    // Without headers or rows the save is still a success and sends the same sequence as a filled
    // table.
    QCOMPARE(progressOf(spy), (QList<int>{10, 20, 80, 100, 1}));
    QString log;
    const QJsonObject book = ReadBack::xlsx(path, &log);
    QVERIFY2(!book.isEmpty(), qPrintable(log));
    QCOMPARE(book.value("sheetnames").toArray(), QJsonArray({"Sheet1"}));
    QVERIFY(cellsOf(book, "Sheet1").isEmpty());
}

void TestExcelReadback::rowsRenumberOnEverySet()
{
    FykExcelOperation op;
    op.setRows({{"a"}, {"b"}, {"c"}});
    // The second call is shorter on purpose: two rows numbered from "0" show that the earlier
    // three were replaced, not appended to or numbered on from. The rows may also differ in
    // length.
    op.setRows({{"x", "y"}, {"z"}});
    const QList<QList<QVariant>> rows = op.getRows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0), (QList<QVariant>{QString("0"), QString("x"), QString("y")}));
    QCOMPARE(rows.at(1), (QList<QVariant>{QString("1"), QString("z")}));
    // The type is checked by itself, so the result does not rest on how QVariant compares values
    // of different types. The number put in front must be a string like the rest.
    for (const auto &row : rows)
        for (const QVariant &v : row)
            QCOMPARE(v.userType(), int(QMetaType::QString));
}

void TestExcelReadback::failedSaveKeepsEarlierWorkbook_data()
{
    QTest::addColumn<QString>("target"); // relative to a fresh folder; empty means no path
    QTest::addColumn<bool>("earlierFile");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("textLength"); // one cell of this many characters; 0 none

    QTest::newRow("empty path") << QString() << false << false << 0;
    QTest::newRow("missing folder") << "missing/7.xlsx" << false << false << 0;
    QTest::newRow("read-only target") << "7.xlsx" << true << true << 0;
    // The test body makes a folder sub.xlsx for every row; only this row aims the save at it.
    QTest::newRow("target is a folder") << "sub.xlsx" << false << false << 0;
    // An Excel cell holds at most 32767 characters, so 40000 cannot be stored. This row fails
    // because of the content while the target itself is writable, and the earlier file must
    // survive that too.
    QTest::newRow("text too long for a cell") << "7.xlsx" << true << false << 40000;
}

void TestExcelReadback::failedSaveKeepsEarlierWorkbook()
{
    QFETCH(QString, target);
    QFETCH(bool, earlierFile);
    QFETCH(bool, readOnly);
    QFETCH(int, textLength);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("sub.xlsx"));
    // Joining an empty name to the folder would give a path that is not empty, so the empty case
    // is passed on as an empty string.
    const QString path = target.isEmpty() ? QString() : dir.filePath(target);
    const QByteArray earlier("an earlier workbook");
    if (earlierFile) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(earlier);
        f.close();
        if (readOnly)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }

    FykExcelOperation op;
    QSignalSpy spy(&op, &FykExcelOperation::progressPrompt);
    op.setHeaders({"测点", "深度\n(m)"});
    op.setRows({{textLength > 0 ? QString(textLength, QChar('x')) : QString("1.00")}});
    op.setFileName(path, false);
    // ignoreMessage also demands the message: the test fails if no warning starting with
    // "writeXlsx:" arrives. The empty path is left out, as no warning is demanded for it.
    if (!path.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^writeXlsx:"));
    op.writeXlsx();

    // Each cause ends the same way, with 0 straight after 80 and neither 100 nor 1.
    QCOMPARE(progressOf(spy), (QList<int>{10, 20, 80, 0}));
    if (earlierFile)
        QCOMPARE(testenv::readAll(path), earlier);
    else if (!path.isEmpty())
        QVERIFY(QFileInfo(path).isDir() || !QFileInfo::exists(path));
    // With an earlier workbook its name is the one file allowed; otherwise the folder must hold no
    // file at all, not even a partly written one.
    QCOMPARE(strays(dir.path(), earlierFile ? QStringList{QFileInfo(path).fileName()} : QStringList()), QStringList());
}

void TestExcelReadback::readOnlyFolderRefused()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("locked");
    const QString locked = dir.filePath("locked");
    const QString path = locked + "/7.xlsx";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("earlier");
    f.close();
    // Searchable and readable by others, writable by nobody but root.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    // The folder refuses new entries while the workbook in it is writable for everyone, so the
    // folder's mode alone has to cause the refusal.
    QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0555) == 0);
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup));

    // Root is not held back by these mode bits, so the save runs as an unprivileged user. Only an
    // int comes back, which is why the lambda keeps just the last progress value.
    const int last = UnprivilegedRun::run([&]() {
        FykExcelOperation op;
        int value = -1;
        QObject::connect(&op, &FykExcelOperation::progressPrompt, [&](int v) { value = v; });
        op.setHeaders({"测点"});
        op.setFileName(path, false);
        op.writeXlsx();
        return value;
    });
    if (last == -1)
        QSKIP("cannot run as an unprivileged user here");
    QCOMPARE(last, 0);
    QCOMPARE(testenv::readAll(path), QByteArray("earlier"));
    QCOMPARE(strays(locked, {"7.xlsx"}), QStringList());
    ::chmod(QFile::encodeName(locked).constData(), 0755);
}

void TestExcelReadback::replacesWritableWorkbook()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("7.xlsx");
    {
        // The inner block ends the life of the QFile, which flushes and closes the earlier
        // workbook before the save replaces it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("an earlier workbook");
    }
    FykExcelOperation op;
    QSignalSpy spy(&op, &FykExcelOperation::progressPrompt);
    op.setHeaders({"测点"});
    op.setFileName(path, false);
    op.writeXlsx();
    QCOMPARE(progressOf(spy).last(), 1);
    // An xlsx file is a ZIP package and begins with "PK", so this shows that the earlier text is
    // gone.
    QVERIFY(testenv::readAll(path).startsWith("PK"));
    // A replacement made through an owner-only temporary file would lose this bit, and other users
    // could no longer open the workbook.
    QVERIFY(QFileInfo(path).permissions() & QFile::ReadOther);
    QCOMPARE(strays(dir.path(), {"7.xlsx"}), QStringList());
}

void TestExcelReadback::fileNamesOnlyLogged()
{
    FykExcelOperation op;
    // Each line must be logged, or the test fails; the names must not turn into table rows.
    for (const char *line : {"fileName:a.fyk", "fileName:b.fyk", "fileName:c.tcz"})
        QTest::ignoreMessage(QtDebugMsg, line);
    op.setFileNames({"a.fyk", "b.fyk", "c.tcz"});
    QVERIFY(op.getRows().isEmpty());
}

void TestExcelReadback::engineWithoutServer()
{
    {
        // An empty target fails before any server is asked.
        ExcelEngineNew engine;
        QTest::ignoreMessage(QtDebugMsg, "createNewExcel,m_strFileName.isEmpty");
        QVERIFY(!engine.createNewExcel());
        QVERIFY(!engine.openExcel(QStringLiteral("/nonexistent/book.xlsx")));
    }
    {
        // Neither Excel nor WPS is installed: the start fails with its lines, and the engine's
        // destructor releases the wrapper of the failed start.
        ExcelEngineNew engine;
        // With a file name set, the call gets past the empty-name check above and reaches the
        // start of the server.
        engine.setFileName(QStringLiteral("/tmp/never.xlsx"));
        QTest::ignoreMessage(QtDebugMsg, "openExcel: 打开excel程序失败，尝试打开WPS程序!");
        QTest::ignoreMessage(QtDebugMsg, "openExcel: 打开wps程序失败!");
        QVERIFY(!engine.createNewExcel());
        // Operations without a sheet log and change nothing.
        QTest::ignoreMessage(QtDebugMsg, "pSheets 为空");
        engine.selectSheet(1);
        QTest::ignoreMessage(QtDebugMsg, "cell.size error");
        // An empty block is turned down before the missing sheet is noticed, hence a different
        // message from the call with one row below.
        engine.writeCurrentSheet({});
        QTest::ignoreMessage(QtDebugMsg, "pCurSheet is null");
        engine.writeCurrentSheet({{1, 2}});
        QCOMPARE(engine.usedRowCount(), 0);
        QCOMPARE(engine.usedColumnCount(), 0);
        QVERIFY(!engine.cellValue(1, 1).isValid());
        // These two have no result to compare; they must simply return when there is no sheet,
        // even with column 0.
        engine.setCellString(1, 1, "x");
        engine.mergeCells(1, 0, 1, 3);
    }
    {
        // The automation export reports the failure and releases COM for its thread.
        FykExcelOperation op;
        op.setFileName(QStringLiteral("/tmp/never.xlsx"), false);
        QSignalSpy spy(&op, &FykExcelOperation::progressPrompt);
        // The depth is taken before the run and compared after it, so the check is about balance
        // and not about a fixed number.
        const int depth = ComThreadScope::depth();
        QTest::ignoreMessage(QtDebugMsg, "openExcel: 打开excel程序失败，尝试打开WPS程序!");
        QTest::ignoreMessage(QtDebugMsg, "openExcel: 打开wps程序失败!");
        QTest::ignoreMessage(QtDebugMsg, "createNewExcel 失败");
        op.createFykNewExcelDoWorker();
        QCOMPARE(progressOf(spy), QList<int>{0});
        QCOMPARE(ComThreadScope::depth(), depth);
        QVERIFY(!QFileInfo::exists("/tmp/never.xlsx"));
    }
}

void TestExcelReadback::columnNames()
{
    // Letters count in base 26 without a zero digit: 100 = 3 * 26 + 22 gives "CV", 702 = 26 * 26 +
    // 26 gives "ZZ", and 703 needs a third letter. Zero and negative numbers give an empty name.
    const QList<QPair<int, QString>> table = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"},
                                              {100, "CV"}, {702, "ZZ"}, {703, "AAA"}, {0, ""}, {-3, ""}};
    for (const auto &c : table)
        QCOMPARE(ExcelEngineNew::columnName(c.first), c.second);
}

void TestExcelReadback::rowBlocksRoundTrip()
{
    // Rows of unequal length, one of them empty, with int, string and double values. The empty row
    // must keep its place, so the block has three entries.
    const QList<QList<QVariant>> rows = {{1, "a", 2.5}, {}, {QString("x")}};
    QVariant block;
    ExcelEngineNew::rowsToVariant(rows, block);
    QCOMPARE(block.toList().size(), 3);
    // variantToRows appends to the list it is given: one row already there plus three read back
    // makes four, and the first stays untouched.
    QList<QList<QVariant>> back = {{"kept"}};
    ExcelEngineNew::variantToRows(block, back);
    QCOMPARE(back.size(), 4);
    QCOMPARE(back.mid(1), rows);
}

QTEST_GUILESS_MAIN(TestExcelReadback)
#include "tst_excelreadback.moc"
