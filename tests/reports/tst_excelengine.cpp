// The Excel automation engine against a recording spreadsheet server registered as
// "Excel.Application": the members it names, in order, with their arguments, and that closing
// releases every server object it held.

#include "platform/office/AutomationDispatch.h"
#include "platform/office/AutomationRegistry.h"
#include "reports/ExcelEngineNew.h"
#include "reports/FykExcelOperation.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

struct Seen {
    QString op;     // sub, call, get, set
    QString object; // path of names from the application
    QByteArray signature;
    QVariantList args;
};

struct Recorder {
    QList<Seen> seen;
    int live = 0;
    int sheetCount = 3;

    // "op object signature args" lines of the calls whose signature matches one of the names.
    QStringList lines() const
    {
        QStringList out;
        for (const Seen &s : seen) {
            QStringList args;
            for (const QVariant &a : s.args)
                args << (a.canConvert<QVariantList>() && a.type() == QVariant::List ? QStringLiteral("<block>") : a.toString());
            out << QStringLiteral("%1 %2 %3 %4").arg(s.op, s.object, QString::fromLatin1(s.signature), args.join(","));
        }
        return out;
    }
};

// Every object yields a new child for any member (named after the member, in lower case), answers every call, and reports sheetCount
// for "Count".
class FakeSheetObject : public AutomationDispatch
{
public:
    FakeSheetObject(std::shared_ptr<Recorder> recorder, QString name)
        : m_recorder(std::move(recorder)), m_name(std::move(name))
    {
        ++m_recorder->live;
    }
    ~FakeSheetObject() override { --m_recorder->live; }

    QString kind() const override { return QStringLiteral("FakeSheetObject"); }

    AutomationAnswer subObject(const AutomationMember &m, const QVariantList &args, AutomationDispatchPtr *object) override
    {
        record("sub", m, args);
        *object = std::make_shared<FakeSheetObject>(m_recorder, QString::fromLatin1(m.name));
        return AutomationAnswer::Done;
    }
    AutomationAnswer call(const AutomationMember &m, const QVariantList &args, QVariant *) override
    {
        record("call", m, args);
        return AutomationAnswer::Done;
    }
    AutomationAnswer get(const AutomationMember &m, QVariant *value) override
    {
        record("get", m, {});
        *value = m_recorder->sheetCount;
        return AutomationAnswer::Done;
    }
    AutomationAnswer set(const AutomationMember &m, const QVariant &value) override
    {
        record("set", m, {value});
        return AutomationAnswer::Done;
    }

private:
    void record(const char *op, const AutomationMember &m, const QVariantList &args)
    {
        m_recorder->seen.append({QString::fromLatin1(op), m_name, m.signature, args});
    }

    std::shared_ptr<Recorder> m_recorder;
    QString m_name;
};

} // namespace

class TestExcelEngine : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_recorder = std::make_shared<Recorder>();
        auto recorder = m_recorder;
        AutomationRegistry::registerServer(QStringLiteral("Excel.Application"), [recorder] {
            return std::make_shared<FakeSheetObject>(recorder, QStringLiteral("app"));
        });
    }
    void cleanup() { AutomationRegistry::unregisterServer(QStringLiteral("Excel.Application")); }

    void createFillSaveClose()
    {
        {
            ExcelEngineNew engine;
            engine.setFileName(QStringLiteral("/tmp/out/table.xlsx"));
            QVERIFY(engine.createNewExcel());
            QCOMPARE(m_recorder->lines(), (QStringList{
                "call app SetVisible (bool Visible) false",
                "set app DisplayAlerts false",
                "sub app WorkBooks ",
                "get workbooks Add ", // a bare name without arguments goes out as a read
                "sub app ActiveWorkBook ",
                "sub activeworkbook Sheets ",
                "get sheets Count ",
                "sub sheets Item(int) 1",
                "call item Delete() ",
                "sub sheets Item(int) 2",
                "call item Delete() ",
                "sub sheets Item(int) 1",
            }));
            m_recorder->seen.clear();

            engine.writeSheetHeader({"测点", "深度\n(m)"});
            engine.writeCurrentSheet({{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}});
            engine.mergeCells(1, 0, 1, 3);
            QCOMPARE(m_recorder->lines(), (QStringList{
                "sub item Range(QVariant, QVariant) A1",
                "call range SetValue(const QVariant&) 测点",
                "sub item Range(QVariant, QVariant) B1",
                "call range SetValue(const QVariant&) 深度\n(m)",
                "sub item Range(const QString&) A2:D4",
                "call range SetValue(const QVariant&) <block>",
                "sub item Range(QVariant, QVariant) A1:D1",
                "call range Merge() ",
            }));
            const QVariantList block = m_recorder->seen.at(5).args.at(0).toList();
            QCOMPARE(block.size(), 3);
            QCOMPARE(block.at(2).toList(), (QVariantList{8, 9, 10, 11}));
            m_recorder->seen.clear();

            engine.closeExcel(true);
            QCOMPARE(m_recorder->lines(), (QStringList{
                "call activeworkbook SaveAs(const QString&) /tmp/out/table.xlsx",
                "set app DisplayAlerts false",
                "call activeworkbook Close() ",
                "call app Quit() ",
            }));
            QCOMPARE(m_recorder->live, 0);
        }
        QCOMPARE(m_recorder->live, 0);
    }

    void wideBlockRange()
    {
        ExcelEngineNew engine;
        engine.setFileName(QStringLiteral("/tmp/out/table.xlsx"));
        QVERIFY(engine.createNewExcel());
        m_recorder->seen.clear();
        QList<QList<QVariant>> rows;
        for (int i = 0; i < 1000; ++i) {
            QList<QVariant> row;
            for (int j = 0; j < 100; ++j)
                row.append(i * j);
            rows.append(row);
        }
        QTest::ignoreMessage(QtDebugMsg, "writeCurrentSheet: 写单元格, col ... 100, A2:CV1001");
        QTest::ignoreMessage(QtDebugMsg, "writeCurrentSheet: 写单元格结束");
        engine.writeCurrentSheet(rows);
        QCOMPARE(m_recorder->lines().first(), QStringLiteral("sub item Range(const QString&) A2:CV1001"));
    }

    void destroyedWithoutClose()
    {
        {
            ExcelEngineNew engine;
            engine.setFileName(QStringLiteral("/tmp/out/table.xlsx"));
            QVERIFY(engine.createNewExcel());
            QVERIFY(m_recorder->live > 0);
        }
        // The destructor closes without saving and ends the server.
        QCOMPARE(m_recorder->live, 0);
        QVERIFY(m_recorder->lines().contains("call app Quit() "));
        for (const QString &line : m_recorder->lines())
            QVERIFY2(!line.contains("SaveAs"), qPrintable(line));
    }

    void automationWorker()
    {
        FykExcelOperation op;
        QSignalSpy spy(&op, &FykExcelOperation::progressPrompt);
        op.setFileName(QStringLiteral("/tmp/out/table.xlsx"), false);
        op.setHeaders({"测点", "深度\n(m)"});
        op.setRows({{"12.50"}});
        op.createFykNewExcelDoWorker();
        QList<int> values;
        for (const auto &args : spy)
            values << args.at(0).toInt();
        QCOMPARE(values, (QList<int>{10, 20, 25, 90, 100, 1}));
        const QStringList lines = m_recorder->lines();
        QVERIFY(lines.contains("set item Name Sheet1"));
        QVERIFY(lines.contains("sub item Range(const QString&) A2:B2"));
        QVERIFY(lines.contains("call columns AutoFit() "));
        QVERIFY(lines.contains("call activeworkbook SaveAs(const QString&) /tmp/out/table.xlsx"));
        QCOMPARE(m_recorder->live, 0);
    }

private:
    std::shared_ptr<Recorder> m_recorder;
};

QTEST_GUILESS_MAIN(TestExcelEngine)
#include "tst_excelengine.moc"
