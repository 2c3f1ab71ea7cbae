/*
 * Drives the automation object wrappers against a fake server registered under a test ProgID, so
 * that no office program is needed. A wrapper turns a signature and its arguments into a
 * sub-object query, call, read or write; the fake server notes what arrives in a shared record and
 * answers by member name. The tests then compare that record with what the wrapper returned.
 * Registration happens before each test and is undone after it, where the count of live server
 * objects must be back at zero. Two further groups check signature parsing and the per-thread COM
 * level, which need no server object.
 */
#include "platform/office/AutomationObject.h"
#include "platform/office/AutomationRegistry.h"
#include "platform/office/ComThreadScope.h"

#include <QtTest>

#include <thread>

namespace {

// What the recording server saw: one entry per member reaching a server object.
struct Seen {
    QString op;         // "sub", "call", "get", "set"
    QString object;     // the object's name
    QByteArray signature;
    QByteArray name;
    QVariantList args;
};

// One record is shared by every server object of a test, each holding it through a shared pointer,
// so it stays valid until the last of them is gone.
struct Recorder {
    // In order of arrival. The stored arguments may carry server objects and so keep them alive
    // until the list is cleared.
    QList<Seen> seen;
    // Keyed by object name, a dot and the parsed member name, for instance "app/child.alignment".
    // Objects of equal name therefore share their values.
    QHash<QString, QVariant> properties;
    AutomationDispatchPtr lastObjectArgument;
    // Server objects in existence: raised in their constructor, lowered in their destructor. The
    // ownership tests rest on it.
    int live = 0;
};

// A test server: every object records what reaches it; "Child"/"Item(int)" yield new objects,
// "Nothing" yields no object, "Echo" returns its arguments, "Take(object)" keeps the object
// passed, "Broken" fails, and properties are stored per object.
class RecordingDispatch : public AutomationDispatch
{
public:
    RecordingDispatch(std::shared_ptr<Recorder> recorder, QString name)
        : m_recorder(std::move(recorder)), m_name(std::move(name))
    {
        // Goes through the member, because the parameter has been moved from and is null by now.
        ++m_recorder->live;
    }
    // The members are destroyed after this body, so the record is still there even when this
    // object is its last holder.
    ~RecordingDispatch() override { --m_recorder->live; }

    QString kind() const override { return QStringLiteral("Recorder"); }
    QString name() const { return m_name; }

    // Records first and answers afterwards, so that members the server does not know show up in
    // the record too. Names are compared in lower case, as the parser delivers them.
    AutomationAnswer subObject(const AutomationMember &m, const QVariantList &args, AutomationDispatchPtr *object) override
    {
        record("sub", m, args);
        if (m.is("child") || m.is("item")) {
            QString childName = m_name + "/" + QString::fromLatin1(m.name);
            for (const QVariant &a : args)
                childName += ":" + a.toString();
            *object = std::make_shared<RecordingDispatch>(m_recorder, childName);
            // The child's name tells its path and arguments: Item(int, int) with 5 and 9 on "app"
            // gives "app/item:5:9", which lets a test read back what arrived.
            return AutomationAnswer::Done;
        }
        // Done with the object pointer left untouched means a known member that yields nothing;
        // Unknown would say that there is no such member.
        if (m.is("nothing"))
            return AutomationAnswer::Done;
        return AutomationAnswer::Unknown;
    }

    // Unknown here matters for more than the log: for a call without arguments the wrapper then
    // tries the member as a property, which the "Visible()" case relies on.
    AutomationAnswer call(const AutomationMember &m, const QVariantList &args, QVariant *result) override
    {
        record("call", m, args);
        if (m.is("echo")) {
            *result = args;
            return AutomationAnswer::Done;
        }
        if (m.is("take")) {
            // Each call replaces the object kept before; a value that carries none leaves a null
            // pointer here and makes the result false.
            m_recorder->lastObjectArgument = args.isEmpty() ? nullptr : fromVariant(args.first());
            *result = bool(m_recorder->lastObjectArgument);
            return AutomationAnswer::Done;
        }
        // Failed, unlike Unknown, says the member exists but could not do its work; the wrapper
        // logs the two differently.
        if (m.is("broken"))
            return AutomationAnswer::Failed;
        return AutomationAnswer::Unknown;
    }

    // A property exists only once it has been written: reading one that was never set answers
    // Unknown.
    AutomationAnswer get(const AutomationMember &m, QVariant *value) override
    {
        record("get", m, {});
        const QString key = m_name + "." + QString::fromLatin1(m.name);
        if (!m_recorder->properties.contains(key))
            return AutomationAnswer::Unknown;
        *value = m_recorder->properties.value(key);
        return AutomationAnswer::Done;
    }

    // A refused write is recorded as well but stores nothing, so a later read of "ReadOnly" would
    // still find no value.
    AutomationAnswer set(const AutomationMember &m, const QVariant &value) override
    {
        record("set", m, {value});
        if (m.is("readonly"))
            return AutomationAnswer::Failed;
        m_recorder->properties.insert(m_name + "." + QString::fromLatin1(m.name), value);
        return AutomationAnswer::Done;
    }

private:
    void record(const char *op, const AutomationMember &m, const QVariantList &args)
    {
        m_recorder->seen.append({QString::fromLatin1(op), m_name, m.signature, m.name, args});
    }

    std::shared_ptr<Recorder> m_recorder;
    QString m_name;
};

const char *const TEST_PROGID = "Test.Recorder";

// Collects the automation layer's debug lines while it lives.
class AutomationLogCapture
{
public:
    AutomationLogCapture()
    {
        // The lines are static because a Qt message handler is a plain function without an object.
        // Only one capture can therefore live at a time, and each starts from an empty list.
        s_lines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("fyk.automation.debug=true"));
        m_previous = qInstallMessageHandler(&AutomationLogCapture::handle);
    }
    ~AutomationLogCapture()
    {
        // The handler goes back first, then the rule set by the constructor is dropped, which
        // returns the category to its default; the log test checks that default once its capture
        // is gone.
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    QStringList lines() const { return s_lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        // Messages of other categories are swallowed while the capture lives, not passed on to the
        // previous handler, so the line count covers the automation layer alone.
        if (context.category && QByteArray(context.category) == "fyk.automation")
            s_lines.append(message);
    }
    static QStringList s_lines;
    QtMessageHandler m_previous;
};
QStringList AutomationLogCapture::s_lines;

}

class TestAutomationObject : public QObject
{
    Q_OBJECT

    std::shared_ptr<Recorder> m_recorder;

private slots:
    // Qt Test runs this before each test function and each data row, so no test sees the entries
    // or properties of another.
    void init()
    {
        m_recorder = std::make_shared<Recorder>();
        // The factory gets its own share of the record, by value, and so does not depend on the
        // member that cleanup() resets.
        std::shared_ptr<Recorder> recorder = m_recorder;
        AutomationRegistry::registerServer(QString::fromLatin1(TEST_PROGID), [recorder] {
            return std::make_shared<RecordingDispatch>(recorder, QStringLiteral("app"));
        });
    }

    // Runs after the test function has returned, when its local wrappers are already destroyed;
    // what is still alive then is held by the record or was leaked.
    void cleanup()
    {
        AutomationRegistry::unregisterServer(QString::fromLatin1(TEST_PROGID));
        // The record keeps object arguments alive; let them go before counting.
        m_recorder->seen.clear();
        // The record holds this object and the object holds the record: without the reset the two
        // would keep each other alive and the count below would not reach zero.
        m_recorder->lastObjectArgument.reset();
        QCOMPARE(m_recorder->live, 0);  // every server object released with its wrappers
        m_recorder.reset();
    }

    // Parsing keeps the signature as written, while the name is the trimmed, lower-case text
    // before the parenthesis. The flag tells only whether a parenthesis was there, so "Quit()" has
    // a list and "width" has none.
    void memberNames_data()
    {
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("hasParameterList");
        QTest::newRow("packed") << QByteArray("Cell(int,int)") << QByteArray("cell") << true;
        QTest::newRow("spaced") << QByteArray("Cell(int, int)") << QByteArray("cell") << true;
        QTest::newRow("blank before close") << QByteArray("Cell(int,int )") << QByteArray("cell") << true;
        QTest::newRow("blank before open") << QByteArray("SaveAs (const QString&)") << QByteArray("saveas") << true;
        QTest::newRow("void") << QByteArray("Add (void)") << QByteArray("add") << true;
        QTest::newRow("pointer") << QByteArray("Merge(QAxObject*)") << QByteArray("merge") << true;
        QTest::newRow("pointer spaced") << QByteArray("Merge(QAxObject *)") << QByteArray("merge") << true;
        QTest::newRow("empty list") << QByteArray("Quit()") << QByteArray("quit") << true;
        QTest::newRow("lower-case start") << QByteArray("pageSetup") << QByteArray("pagesetup") << false;
        QTest::newRow("lower-case property") << QByteArray("width") << QByteArray("width") << false;
        QTest::newRow("number in name") << QByteArray("Item(3)") << QByteArray("item") << true;
        QTest::newRow("padded bare") << QByteArray(" Range ") << QByteArray("range") << false;
        QTest::newRow("empty") << QByteArray("") << QByteArray("") << false;
    }

    void memberNames()
    {
        QFETCH(QByteArray, signature);
        QFETCH(QByteArray, name);
        QFETCH(bool, hasParameterList);
        const AutomationMember m = AutomationMember::parse(signature.constData());
        QCOMPARE(m.signature, signature);
        QCOMPARE(m.name, name);
        QCOMPARE(m.hasParameterList, hasParameterList);
    }

    // A ProgID that nobody registered leaves the wrapper null, and a null wrapper answers every
    // use with an empty result instead of failing hard.
    void startByProgId()
    {
        AutomationObject unknown;
        QVERIFY(!unknown.setControl(QStringLiteral("kwps.Application")));
        QVERIFY(unknown.isNull());
        QVERIFY(!unknown.setControl(QStringLiteral("Excel.Application")));
        QVERIFY(unknown.isNull());
        QVERIFY(unknown.querySubObject("Child") == nullptr);
        QVERIFY(!unknown.dynamicCall("Echo(int)", 1).isValid());
        QVERIFY(!unknown.setProperty("Visible", false));
        QVERIFY(!unknown.asVariant().isValid());

        // ProgIDs compare without regard to case.
        AutomationObject app;
        QVERIFY(app.setControl(QStringLiteral("test.RECORDER")));
        QVERIFY(!app.isNull());
        QVERIFY(app.dispatch() != nullptr);
        // The same control again keeps the instance; clear() lets it go.
        const AutomationDispatchPtr first = app.dispatch();
        QVERIFY(app.setControl(QString::fromLatin1(TEST_PROGID)));
        // Same pointer, although the ProgID was spelled in another case the first time: a match
        // keeps the running instance and its state.
        QCOMPARE(app.dispatch(), first);
        // Only the wrapper lets go here; the local pointer holds the server object until the test
        // returns, still ahead of the count in cleanup().
        app.clear();
        QVERIFY(app.isNull());
    }

    void argumentsReachTheServer()
    {
        AutomationObject app(QString::fromLatin1(TEST_PROGID));
        QVERIFY(!app.isNull());

        // Argument form: the leading valid values; an empty text is a value.
        QCOMPARE(app.dynamicCall("Echo(int, QString, bool)", 7, QString(), true),
                 QVariant(QVariantList{7, QString(), true}));
        // The first invalid value ends the arguments: of 1, invalid, 3 only the 1 arrives. A null
        // QString, as above, is still a valid QVariant and does not end them.
        QCOMPARE(app.dynamicCall("Echo(int)", 1, QVariant(), 3), QVariant(QVariantList{1}));
        // List form: every value of the list, invalid ones too.
        QList<QVariant> list{6, QVariant(), 0};
        QCOMPARE(app.dynamicCall("Echo(QVariant&, QVariant&, QVariant&)", list).toList().size(), 3);

        AutomationObject *cell = app.querySubObject("Item(int, int)", 5, 9);
        QVERIFY(cell != nullptr);
        QList<QVariant> args{QVariant(2), QVariant(4)};
        AutomationObject *other = app.querySubObject("Item(QVariant&, QVariant&)", args);
        QVERIFY(other != nullptr);
        // The cast holds because the registered factory and subObject() create nothing but
        // RecordingDispatch objects.
        QCOMPARE(static_cast<RecordingDispatch *>(cell->dispatch().get())->name(), QStringLiteral("app/item:5:9"));
        QCOMPARE(static_cast<RecordingDispatch *>(other->dispatch().get())->name(), QStringLiteral("app/item:2:4"));

        // The signature reaches the server exactly as written.
        const Seen &last = m_recorder->seen.last();
        QCOMPARE(last.op, QStringLiteral("sub"));
        QCOMPARE(last.signature, QByteArray("Item(QVariant&, QVariant&)"));
        QCOMPARE(last.args, (QVariantList{2, 4}));
    }

    void callPropertyAndBareNameForms()
    {
        AutomationObject app(QString::fromLatin1(TEST_PROGID));
        AutomationObject *format = app.querySubObject("Child");
        QVERIFY(format);

        // A bare name with one argument is a property write, without arguments a read.
        m_recorder->seen.clear();
        format->dynamicCall("Alignment", QStringLiteral("wdAlignParagraphLeft"));
        // Exactly one entry: the wrapper goes straight to the write and does not try a call first.
        QCOMPARE(m_recorder->seen.size(), 1);
        QCOMPARE(m_recorder->seen.first().op, QStringLiteral("set"));
        // Written as "Alignment" and read as "alignment": both parse to the same name and so meet
        // at the same key.
        QCOMPARE(format->property("alignment"), QVariant(QStringLiteral("wdAlignParagraphLeft")));
        QCOMPARE(format->dynamicCall("Alignment"), QVariant(QStringLiteral("wdAlignParagraphLeft")));

        // setProperty answers whether the write was done.
        QVERIFY(format->setProperty("Visible", false));
        QCOMPARE(format->property("Visible"), QVariant(false));
        QVERIFY(!format->setProperty("ReadOnly", 1));

        // With a parameter list it is a call, also with one argument.
        m_recorder->seen.clear();
        QCOMPARE(format->dynamicCall("Echo(QString)", QStringLiteral("x")), QVariant(QVariantList{QStringLiteral("x")}));
        QCOMPARE(m_recorder->seen.first().op, QStringLiteral("call"));
        // A call without arguments that the object only has as a property reads it.
        QCOMPARE(format->dynamicCall("Visible()"), QVariant(false));

        // A member yielding no object gives nullptr; a failed call gives no value.
        QVERIFY(format->querySubObject("Nothing(QString)", QStringLiteral("x")) == nullptr);
        QVERIFY(!format->dynamicCall("Broken()").isValid());
    }

    void objectArguments()
    {
        AutomationObject app(QString::fromLatin1(TEST_PROGID));
        AutomationObject *left = app.querySubObject("Item(int)", 1);
        AutomationObject *right = app.querySubObject("Item(int)", 2);
        QVERIFY(left && right);
        QCOMPARE(left->dynamicCall("Take(QAxObject*)", right->asVariant()), QVariant(true));
        // The very same server object arrives, not a copy: the variant carries a pointer that the
        // server can take out again.
        QCOMPARE(m_recorder->lastObjectArgument, right->dispatch());
        // A value that carries no object arrives as none.
        QCOMPARE(left->dynamicCall("Take(QAxObject*)", 5), QVariant(false));
        QCOMPARE(m_recorder->lastObjectArgument, AutomationDispatchPtr());
    }

    // Each wrapper is the QObject child of the one it was queried from: app owns documents and
    // again, documents owns document, document owns range.
    void deletingAWrapperDeletesItsSubObjects()
    {
        auto *app = new AutomationObject(QString::fromLatin1(TEST_PROGID));
        AutomationObject *documents = app->querySubObject("Child");
        AutomationObject *document = documents->querySubObject("Item(int)", 1);
        AutomationObject *range = document->querySubObject("Child");
        AutomationObject *again = app->querySubObject("Child");
        QVERIFY(documents && document && range && again);
        QCOMPARE(documents->parent(), app);
        QCOMPARE(range->parent(), document);
        QVERIFY(documents != again);  // every query gives a new wrapper

        int destroyed = 0;
        for (QObject *o : {static_cast<QObject *>(documents), static_cast<QObject *>(document),
                           static_cast<QObject *>(range), static_cast<QObject *>(again)})
            connect(o, &QObject::destroyed, this, [&destroyed] { ++destroyed; });
        // The app object and the four queried ones, each wrapper holding one server object.
        QCOMPARE(m_recorder->live, 5);
        delete range;  // deleting a sub-object alone leaves the others
        QCOMPARE(destroyed, 1);
        QCOMPARE(m_recorder->live, 4);
        delete app;
        // One from the single delete plus the three wrappers that were left, reached through the
        // parent chain.
        QCOMPARE(destroyed, 4);
        QCOMPARE(m_recorder->live, 0);
    }

    void unknownMembersAreLoggedInTheirOwnCategory()
    {
        AutomationObject app(QString::fromLatin1(TEST_PROGID));
        {
            AutomationLogCapture capture;
            QVERIFY(app.querySubObject("Selection") == nullptr);
            QVERIFY(!app.dynamicCall("TypeText(const QString&)", QStringLiteral("x")).isValid());
            QVERIFY(!app.property("Nowhere").isValid());
            QVERIFY(!app.dynamicCall("Broken()").isValid());
            const QStringList lines = capture.lines();
            // One line for each of the four uses above, so a member that is tried in more than one
            // way must still be reported only once.
            QCOMPARE(lines.size(), 4);
            QVERIFY(lines.at(0).contains("unknown member Selection"));
            QVERIFY(lines.at(0).contains("Recorder"));
            QVERIFY(lines.at(1).contains("TypeText(const QString&)"));
            QVERIFY(lines.at(2).contains("Nowhere"));
            QVERIFY(lines.at(3).contains("failed"));
        }
        // Off by default: the same calls write nothing to the log.
        QVERIFY(!lcAutomation().isDebugEnabled());
    }

    // The depth counts initializations of the calling thread alone, so a worker's levels must not
    // show in the main thread.
    void comLevelsArePerThread()
    {
        QCOMPARE(ComThreadScope::depth(), 0);
        {
            ComThreadScope scope;
            QVERIFY(scope.isInitialized());
            QCOMPARE(ComThreadScope::depth(), 1);
            int inThread = -1;
            std::thread worker([&inThread] {
                ComThreadScope::initialize();
                ComThreadScope::initialize();
                ComThreadScope::uninitialize();
                // Two levels taken and one given back leave 1. The value is carried out and
                // compared after the join, which also makes reading it from the main thread free
                // of a race.
                inThread = ComThreadScope::depth();
                ComThreadScope::uninitialize();
            });
            worker.join();
            QCOMPARE(inThread, 1);
            QCOMPARE(ComThreadScope::depth(), 1);
        }
        QCOMPARE(ComThreadScope::depth(), 0);
        ComThreadScope::uninitialize();  // an extra release changes nothing
        QCOMPARE(ComThreadScope::depth(), 0);
    }
};

// A QCoreApplication is enough, as nothing here opens a window. The moc file is included because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestAutomationObject)
#include "tst_automationobject.moc"
