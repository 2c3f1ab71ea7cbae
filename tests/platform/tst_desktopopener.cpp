// The desktop opener: a file handed to it (directly or through QDesktopServices once installed)
// reaches the opener program found on PATH with its path as the one argument, names with
// spaces and Chinese characters included; without an opener it refuses with a log line. And
// starting it does not copy the program: the pages the program had written are not
// write-protected afterwards (a fork would make every one of them fault on its next write).
#include "common/ScopedEnv.h"
#include "common/StandInOpener.h"
#include "platform/DesktopOpener.h"

#include <QtTest>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/mman.h>
#include <sys/resource.h>

namespace {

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
        StandInOpener opener;
        QVERIFY(opener.ok());
        QCOMPARE(platform::DesktopOpener::program(), opener.program());
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        QVERIFY(platform::DesktopOpener::open(file));
        QCOMPARE(opener.calls(1), QStringList{file});
        // Nothing of the name ran as a command.
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("x"))));
    }

    // Installed, it answers QDesktopServices for file URLs.
    void answersQDesktopServicesOnceInstalled()
    {
        StandInOpener opener;
        QVERIFY(opener.ok());
        platform::DesktopOpener::install();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("写出的 图片.jpg"));
        QVERIFY(QDesktopServices::openUrl(QUrl::fromLocalFile(file)));
        QCOMPARE(opener.calls(1), QStringList{file});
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
        StandInOpener opener;
        QVERIFY(opener.ok());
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
        QCOMPARE(opener.calls(1), QStringList{dir.filePath(QStringLiteral("a.jpg"))});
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
