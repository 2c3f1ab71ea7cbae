// The log at process exit: objects that log from their destructors, whether made before or
// after the log was opened, still reach the file, and the process ends cleanly.
#include "app/LogHandler.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct LogsWhenDestroyed
{
    const char *text;
    ~LogsWhenDestroyed() { qDebug("%s", text); }
};

// The child process: a model-like object made before the log is opened, one made after,
// then main returns and the statics go.
int runChild(const char *path)
{
    static LogsWhenDestroyed madeBeforeTheLog{"made before the log, destroyed at exit"};
    if (!openLogFile(QString::fromLocal8Bit(path)))
        return 2;
    qInstallMessageHandler(logMessageHandler);
    static LogsWhenDestroyed madeAfterTheLog{"made after the log, destroyed at exit"};
    qDebug("running");
    return 0;
}

} // namespace

class TstLogTeardown : public QObject
{
    Q_OBJECT

private slots:
    void messagesOfTheTeardownReachTheLog()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = dir.filePath("log.txt");
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--child", log});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList messages;
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            QVERIFY2(line.endsWith('\r') && line.indexOf(") ") == 21, line.constData());
            messages << QString::fromUtf8(line.mid(23, line.size() - 24));
        }
        QCOMPARE(messages, QStringList({"running", "made after the log, destroyed at exit",
                                        "made before the log, destroyed at exit"}));
    }
};

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argv[2]);
    QCoreApplication app(argc, argv);
    TstLogTeardown test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logteardown.moc"
