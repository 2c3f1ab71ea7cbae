// The leak suppressions of the test runs hide only the platform's own leftovers: a project QObject
// that is never deleted, with the record it holds, is still reported. A child process leaks one
// on purpose under the suppression file the test runs use. The sanitizer build checks it with
// the address sanitizer's leak checker, every other build with the leak checker alone linked
// into this test.

#include "core/CurrentFileInfo.h"
#include "core/FykRecords.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include <cstring>

namespace {

const char *const kLeakArgument = "--leak-a-project-object";

// A project object the way the program's own hold records.
class RecordHolder : public QObject
{
public:
    AnaDataConstList records;
};

} // namespace

class TstLeakSuppressions : public QObject
{
    Q_OBJECT

private slots:
    void leakedProjectObjectIsReported()
    {
#if !defined(FYK_LEAK_CHECKER)
        QSKIP("the compiler has no leak checker");
#else
        const QString supp = QDir(qEnvironmentVariable("FYK_TEST_SOURCE_DIR")).filePath(QStringLiteral("scripts/lsan.supp"));
        QVERIFY2(QFile::exists(supp), qPrintable(supp));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=1:abort_on_error=0"));
        // The full unwinder: frames of code built without frame pointers are named too.
        env.insert(QStringLiteral("LSAN_OPTIONS"),
                   QStringLiteral("suppressions=%1:exitcode=23:fast_unwind_on_malloc=0").arg(supp));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kLeakArgument)});
        QVERIFY(child.waitForFinished(60000));
        const QString report = QString::fromLocal8Bit(child.readAllStandardError());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 23, qPrintable(report));
        // The record the object holds shows with the place that made it.
        QVERIFY2(report.contains(QStringLiteral("makeAnaDataInfo")), qPrintable(report));
#endif
    }
};

namespace {

// Made and dropped in a frame of its own, so that no register or stack slot of an optimised
// build still holds the object when the leak check runs.
__attribute__((noinline)) void leakAProjectObject()
{
    static RecordHolder *volatile last;
    last = new RecordHolder;
    last->records.append(AnaDataConstPtr(makeAnaDataInfo()));
    last = nullptr;
}

__attribute__((noinline)) void overwriteTheStack()
{
    volatile char bytes[64 * 1024];
    for (size_t i = 0; i < sizeof bytes; ++i)
        bytes[i] = 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], kLeakArgument) == 0) {
        leakAProjectObject();
        overwriteTheStack();
        return 0;
    }
    QCoreApplication app(argc, argv);
    TstLeakSuppressions test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_leaksuppressions.moc"
