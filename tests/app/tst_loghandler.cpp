// The log file: line shape, the size rule applied at open, whole lines under concurrency,
// and silence while the log is closed.
#include "app/LogHandler.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>
#include <vector>

namespace {
// The whole test runs under a system locale whose digits are not ASCII, set before Qt reads it.
const bool s_foreignDigits = [] {
    // This initialiser runs before main, so the locale variable is set by the time the test's
    // application object is built. The returned true has no meaning of its own; it gives the
    // constant a value that a test can check.
    qputenv("LC_ALL", "ar_EG.UTF-8");
    return true;
}();
} // namespace

// One object runs all the tests, so they share m_dir and each uses file names of its own. init()
// routes Qt's messages to the log handler; a test then opens a log, writes through qDebug and its
// siblings, closes the log and reads the bytes back.
class TstLogHandler : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The handler in force before init(), which cleanup() puts back so that the test framework
    // reports messages its own way between tests.
    QtMessageHandler m_previous = nullptr;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A file that cannot be opened reads as empty, just like an empty one, so a test that expects
    // an empty log has to check the opening first.
    static QByteArray readAll(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init() { m_previous = qInstallMessageHandler(logMessageHandler); }
    void cleanup()
    {
        qInstallMessageHandler(m_previous);
        // A failed QVERIFY leaves a test at once, past its own closeLogFile(). Closing here keeps
        // the next test from starting with this one's log still open; after a test that ran
        // through it is a second close.
        closeLogFile();
    }

    void everyTypeGivesTheSameLineShape()
    {
        const QString file = path("shape.txt");
        QVERIFY(openLogFile(file));
        qDebug("isFileCorrect: 读取文件头失败!");
        qInfo("info line");
        qWarning("warning line");
        qCritical("critical line");
        closeLogFile();

        const QString text = QString::fromUtf8(readAll(file));
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 5); // four lines and the empty rest after the last "\r\n"
        QVERIFY(lines.last().isEmpty());
        // The line begins with "(", the stamp, a space and ") ". Group 1 takes the rest, which has
        // to equal the message: no word for debug, info, warning or critical may be put before it.
        const QRegularExpression shape(QStringLiteral("^\\([0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} \\) (.*)$"));
        const QStringList messages = {QStringLiteral("isFileCorrect: 读取文件头失败!"), "info line", "warning line",
                                      "critical line"};
        for (int i = 0; i < 4; ++i) {
            const auto match = shape.match(lines.at(i));
            QVERIFY2(match.hasMatch(), qPrintable(lines.at(i)));
            QCOMPARE(match.captured(1), messages.at(i));
        }
    }

    void timeStampIsTheLocalTimeInAsciiDigits()
    {
        QVERIFY(s_foreignDigits);
        // With ASCII digits in the system locale the digit check below would pass whatever locale
        // the stamp was formatted with, so the test fails here instead of proving nothing.
        QVERIFY(QLocale::system().zeroDigit() != QLatin1Char('0')); // the locale above is in force
        const QString file = path("stamp.txt");
        QVERIFY(openLogFile(file));
        // The stamp has whole seconds, so the lower bound at the end is cut to match. With before
        // at 12:00:05.300, taking off 300 ms and one more second gives 12:00:04.000 as the
        // earliest stamp accepted.
        const QDateTime before = QDateTime::currentDateTime();
        qDebug("stamped");
        const QDateTime after = QDateTime::currentDateTime();
        closeLogFile();
        const QString line = QString::fromUtf8(readAll(file));
        QVERIFY2(line.endsWith(QLatin1String(" ) stamped\r\n")), qPrintable(line));
        // Index 0 is the bracket; the 19 characters after it are ten of date, one space and eight
        // of time.
        const QString text = line.mid(1, 19);
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$"))
                     .match(text)
                     .hasMatch(),
                 qPrintable(line));
        const QDateTime stamp = QLocale::c().toDateTime(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QVERIFY2(stamp.isValid(), qPrintable(line));
        // The C library's seconds come from the system's coarse clock, which may trail the
        // precise one by a clock tick: a line written just after a second began can carry the
        // second before.
        QVERIFY(stamp >= before.addMSecs(-before.time().msec() - 1000) && stamp <= after);
    }

    void lineBreaksInsideAMessageStayAsTheyAre()
    {
        const QString file = path("breaks.txt");
        QVERIFY(openLogFile(file));
        qDebug("first\nsecond");
        closeLogFile();
        const QByteArray bytes = readAll(file);
        // The break inside the message keeps its single "\n". Were the file written with line ends
        // translated, the count of "\r\n" below would be 2.
        QVERIFY(bytes.endsWith(") first\nsecond\r\n"));
        QCOMPARE(bytes.count("\r\n"), 1);
    }

    void sizeRuleAtOpen_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("emptied");
        // 50 × 1024 × 1024 is 52428800, and the limit itself already counts as too large: one byte
        // less is kept and appended to.
        QTest::newRow("just below 50 MiB is appended to") << qint64(52428799) << false;
        QTest::newRow("50 MiB is emptied") << qint64(52428800) << true;
        QTest::newRow("small file is appended to") << qint64(10) << false;
    }
    void sizeRuleAtOpen()
    {
        QFETCH(qint64, size);
        QFETCH(bool, emptied);
        const QString file = path(QStringLiteral("size_%1.txt").arg(size));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(size)); // sparse: no 50 MB written
        }
        QVERIFY(openLogFile(file));
        qWarning("after open");
        closeLogFile();
        // formatLogLine() gives the line without its break, hence the 2 for "\r\n". This second
        // line may carry a later stamp, but stamps have a fixed width: 23 characters before the
        // message, 10 of message and 2 of break make 35, so the small file ends at 45 bytes and
        // the emptied one at 35.
        const qint64 line = formatLogLine(QStringLiteral("after open")).toUtf8().size() + 2;
        QCOMPARE(QFileInfo(file).size(), emptied ? line : size + line);
        QFile::remove(file);
    }

    void existingLinesStayWhenAppending()
    {
        const QString file = path("append.txt");
        QVERIFY(openLogFile(file));
        qDebug("run one");
        // Opened again with no close in between: the second open has to keep the first line and go
        // on after it.
        QVERIFY(openLogFile(file));
        qDebug("run two");
        closeLogFile();
        const QByteArray bytes = readAll(file);
        QVERIFY(bytes.contains(") run one\r\n"));
        QVERIFY(bytes.contains(") run two\r\n"));
    }

    void linesOfManyThreadsNeverInterleave()
    {
        const QString file = path("threads.txt");
        QVERIFY(openLogFile(file));
        constexpr int threads = 8;
        constexpr int perThread = 500;
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([t]() {
                for (int i = 0; i < perThread; ++i)
                    qDebug("worker %d line %d with some text to widen the window", t, i);
            });
        }
        // All workers must be done before the log is closed, since a message sent to a closed log
        // is dropped and would be missing from the count.
        for (auto &w : workers)
            w.join();
        closeLogFile();

        const QList<QByteArray> lines = readAll(file).split('\n');
        // Splitting at "\n" leaves the "\r" on each line, so the pattern ends with it. The anchors
        // at both ends reject a line with a piece of another one in it.
        const QRegularExpression shape(QStringLiteral(
            "^\\([0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} \\) worker \\d line \\d+ with some text to widen the window\r$"));
        int good = 0;
        for (const QByteArray &line : lines) {
            if (line.isEmpty())
                continue;
            QVERIFY2(shape.match(QString::fromUtf8(line)).hasMatch(), line.constData());
            ++good;
        }
        // The pattern finds mixed lines but not lost ones; the count of 8 × 500 = 4000 does that.
        QCOMPARE(good, threads * perThread);
    }

    void closedLogDropsMessages()
    {
        const QString missing = path("no/such/dir/log.txt");
        // Opening does not create the missing folders: it reports failure and leaves the log
        // closed, and a message sent then makes no file either.
        QVERIFY(!openLogFile(missing));
        QVERIFY(!g_bLogOpened);
        qDebug("dropped");
        QVERIFY(!QFileInfo::exists(missing));

        const QString file = path("closed.txt");
        QVERIFY(openLogFile(file));
        closeLogFile();
        qDebug("also dropped");
        QCOMPARE(readAll(file), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TstLogHandler)
#include "tst_loghandler.moc"
