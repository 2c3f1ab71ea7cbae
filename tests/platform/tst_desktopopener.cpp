// The desktop opener: a file handed to it (directly or through QDesktopServices once installed)
// reaches the opener program found on PATH with its path as the one argument, names with
// spaces and Chinese characters included; without an opener it refuses with a log line. And
// starting it does not copy the program: the pages the program had written are not
// write-protected afterwards (a fork would make every one of them fault on its next write).
#include "common/ScopedEnv.h"
#include "platform/DesktopOpener.h"

#include <QtTest>

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/mman.h>
#include <sys/resource.h>

namespace {

// A stand-in xdg-open in its own folder: it writes its arguments, one a line, into a file
// beside it (written whole, then renamed), so nothing is opened.
struct FakeOpener {
    QTemporaryDir bin;
    QString record;
    bool ok = false;
    FakeOpener()
    {
        record = bin.filePath(QStringLiteral("opened.txt"));
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        if (!script.open(QIODevice::WriteOnly))
            return;
        script.write("#!/bin/sh\n"
                     "d=$(dirname \"$0\")\n"
                     "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/opened.tmp\"\n"
                     "mv \"$d/opened.tmp\" \"$d/opened.txt\"\n");
        script.close();
        ok = script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The arguments the opener got, waiting up to 10 s for it; empty when it never ran.
    QStringList opened() const
    {
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(record) && t.elapsed() < 10000)
            QTest::qWait(10);
        QFile f(record);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        QFile::remove(record);
        return lines;
    }
    QByteArray path() const { return bin.path().toLocal8Bit() + ":/usr/bin:/bin"; }
};

long minorFaults()
{
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

} // namespace

class TstDesktopOpener : public QObject
{
    Q_OBJECT
private slots:
    void opensThePathWithTheDesktopsProgram_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("report.xlsx");
        QTest::newRow("spaces and quotes") << QStringLiteral("my \"hole\" 3.jpg");
        QTest::newRow("chinese") << QStringLiteral("桩孔 12号.docx");
        QTest::newRow("shell characters") << QStringLiteral("$(touch x);`y` & z.pdf");
    }
    void opensThePathWithTheDesktopsProgram()
    {
        QFETCH(QString, name);
        FakeOpener fake;
        QVERIFY(fake.ok);
        ScopedEnv path("PATH", fake.path());
        QCOMPARE(platform::DesktopOpener::program(), fake.bin.filePath(QStringLiteral("xdg-open")));
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        QVERIFY(platform::DesktopOpener::open(file));
        QCOMPARE(fake.opened(), QStringList{file});
        // Nothing of the name ran as a command.
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("x"))));
    }

    // Installed, it answers QDesktopServices for file URLs.
    void answersQDesktopServicesOnceInstalled()
    {
        FakeOpener fake;
        QVERIFY(fake.ok);
        ScopedEnv path("PATH", fake.path());
        platform::DesktopOpener::install();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("写出的 图片.jpg"));
        QVERIFY(QDesktopServices::openUrl(QUrl::fromLocalFile(file)));
        QCOMPARE(fake.opened(), QStringList{file});
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    void withoutOpenerRefuses()
    {
        QTemporaryDir empty;
        ScopedEnv path("PATH", empty.path().toLocal8Bit());
        QVERIFY(platform::DesktopOpener::program().isEmpty());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no xdg-open on PATH")));
        QVERIFY(!platform::DesktopOpener::open(empty.filePath(QStringLiteral("a.jpg"))));
    }

    // 64 MB the program has written, the opener started, the same pages written again: a fork
    // leaves each write-protected (one fault per page, 16,384 here); the opener's start must
    // leave them as they were.
    void startingTheOpenerDoesNotCopyTheProgram()
    {
        FakeOpener fake;
        QVERIFY(fake.ok);
        ScopedEnv path("PATH", fake.path());
        const size_t size = 64u << 20, page = 4096;
        void *mem = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        QVERIFY(mem != MAP_FAILED);
        // Pages of 4 kB, so that a copy would show as one fault per page.
        madvise(mem, size, MADV_NOHUGEPAGE);
        volatile char *bytes = static_cast<char *>(mem);
        for (size_t i = 0; i < size; i += page)
            bytes[i] = 1;
        QTemporaryDir dir;
        QVERIFY(platform::DesktopOpener::open(dir.filePath(QStringLiteral("a.jpg"))));
        QCOMPARE(fake.opened().size(), 1);
        const long before = minorFaults();
        for (size_t i = 0; i < size; i += page)
            bytes[i] = 2;
        const long faults = minorFaults() - before;
        munmap(mem, size);
        QVERIFY2(faults < long(size / page / 10), qPrintable(QStringLiteral("%1 faults").arg(faults)));
    }
};

QTEST_MAIN(TstDesktopOpener)
#include "tst_desktopopener.moc"
