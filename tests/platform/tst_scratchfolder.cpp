// The private folder of an export and what killed exports leave of it: the folder is the
// user's alone (0700) and gone with its export; the next export removes only the folders of its
// own pattern that no process holds (an export killed with SIGKILL), and leaves the folders of
// live exports (in another process or this one), other names, folders without the lock file,
// links and other users' folders.
#include "common/TestEnv.h"
#include "platform/ScratchFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using platform::ScratchFolder;

namespace {

// A process that makes an export's folder with a picture in it and waits to be killed: the
// folder's name comes back.
struct Holder
{
    pid_t pid = -1;
    QString path;

    explicit Holder(const QString &parent)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            ScratchFolder folder(parent);
            QFile picture(folder.filePath(QStringLiteral("images.jpg")));
            const bool ok = folder.isValid() && picture.open(QIODevice::WriteOnly) && picture.write("jpeg") == 4;
            picture.close();
            const QByteArray name = ok ? QFile::encodeName(folder.path()) : QByteArray();
            if (::write(fds[1], name.constData(), size_t(name.size())) < 0)
                ::_exit(2);
            ::close(fds[1]);
            for (;;)
                ::pause();
        }
        ::close(fds[1]);
        QByteArray name;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
            name.append(buffer, int(n));
        ::close(fds[0]);
        path = QFile::decodeName(name);
    }
    void kill()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
    ~Holder() { kill(); }
};

// A folder of name in parent with an unlocked lock file and a picture, as a killed export's
// would be but for what the test varies.
bool makeFolder(const QString &parent, const QString &name, bool withLock = true)
{
    const QString dir = parent + QLatin1Char('/') + name;
    return QDir().mkpath(dir) && (!withLock || testenv::writeAll(dir + QStringLiteral("/.lock"), QByteArray()))
           && testenv::writeAll(dir + QStringLiteral("/images.jpg"), QByteArray("jpeg"));
}

} // namespace

class TstScratchFolder : public QObject
{
    Q_OBJECT

private slots:
    void privateAndGoneWithItsExport()
    {
        QTemporaryDir parent;
        QString path;
        {
            ScratchFolder folder(parent.path() + QLatin1Char('/'));
            QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
            path = folder.path();
            const QFileInfo info(path);
            QCOMPARE(info.absolutePath(), QFileInfo(parent.path()).absoluteFilePath());
            QVERIFY(ScratchFolder::isScratchName(info.fileName()));
            struct stat st;
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
            QCOMPARE(int(st.st_mode & 07777), 0700);
            QCOMPARE(folder.filePath(QStringLiteral("images.jpg")), path + QStringLiteral("/images.jpg"));
            QVERIFY(testenv::writeAll(folder.filePath(QStringLiteral("images.jpg")), "jpeg"));
            QVERIFY(QDir().mkpath(path + QStringLiteral("/sub/deeper")));
            QVERIFY(testenv::writeAll(path + QStringLiteral("/sub/deeper/x.jpg"), "x"));
            // A link inside is removed, never what it points to.
            QVERIFY(QFile::link(parent.path(), path + QStringLiteral("/outside")));
            // While it is held, the cleanup leaves it.
            QCOMPARE(ScratchFolder::removeLeftovers(parent.path()), 0);
            QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("images.jpg"))));
        }
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(QFileInfo::exists(parent.path()));
        QCOMPARE(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ours");
        QTest::newRow("six letters and digits") << "word-aZ09xY" << true;
        QTest::newRow("five") << "word-notes" << false;
        QTest::newRow("seven") << "word-ABC1234" << false;
        QTest::newRow("a dot") << "word-ABC.12" << false;
        QTest::newRow("an underscore") << "word-AB_123" << false;
        QTest::newRow("another prefix") << "wordsABC123" << false;
        QTest::newRow("non-ASCII letters") << QStringLiteral("word-报告ABCD") << false;
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, ours);
        QCOMPARE(ScratchFolder::isScratchName(name), ours);
    }

    // The next export's cleanup among the folders exports and others leave.
    void leftoversOfKilledExportsOnly()
    {
        QTemporaryDir parentDir;
        const QString parent = parentDir.path();
        Holder killed(parent);
        QVERIFY(ScratchFolder::isScratchName(QFileInfo(killed.path).fileName()));
        killed.kill();
        Holder live(parent);
        QVERIFY(QFileInfo::exists(live.path));
        ScratchFolder own(parent);
        QVERIFY(own.isValid());
        const QStringList otherNames = {QStringLiteral("word-notes"), QStringLiteral("word-ABC1234"),
                                        QStringLiteral("report-ABC123"), QStringLiteral("word-AB_123")};
        for (const QString &name : otherNames)
            QVERIFY(makeFolder(parent, name));
        // Without the lock file: being made, or an older program's.
        QVERIFY(makeFolder(parent, QStringLiteral("word-NoLock"), false));
        // A link of the pattern to a folder with an unlocked lock file.
        QTemporaryDir elsewhere;
        QVERIFY(makeFolder(elsewhere.path(), QStringLiteral("target")));
        QVERIFY(QFile::link(elsewhere.path() + QStringLiteral("/target"), parent + QStringLiteral("/word-Link00")));
        // A lock file that is a link.
        QVERIFY(makeFolder(parent, QStringLiteral("word-LnLock"), false));
        QVERIFY(QFile::link(elsewhere.path() + QStringLiteral("/target/.lock"), parent + QStringLiteral("/word-LnLock/.lock")));
        // Another user's (as root only: the test says so where it cannot make one).
        const bool asRoot = ::geteuid() == 0;
        if (asRoot) {
            QVERIFY(makeFolder(parent, QStringLiteral("word-Other1")));
            QCOMPARE(::chown(QFile::encodeName(parent + QStringLiteral("/word-Other1")).constData(), 65534, 65534), 0);
            QVERIFY(makeFolder(parent, QStringLiteral("word-Other2")));
            QCOMPARE(::chown(QFile::encodeName(parent + QStringLiteral("/word-Other2/.lock")).constData(), 65534, 65534), 0);
        }

        QCOMPARE(ScratchFolder::removeLeftovers(parent + QLatin1Char('/')), 1);
        QVERIFY(!QFileInfo::exists(killed.path));
        QVERIFY(QFileInfo::exists(live.path + QStringLiteral("/images.jpg")));
        QVERIFY(QFileInfo::exists(own.path() + QStringLiteral("/.lock")));
        for (const QString &name : otherNames)
            QVERIFY2(QFileInfo::exists(parent + QLatin1Char('/') + name + QStringLiteral("/images.jpg")), qPrintable(name));
        QVERIFY(QFileInfo::exists(parent + QStringLiteral("/word-NoLock/images.jpg")));
        QVERIFY(QFileInfo(parent + QStringLiteral("/word-Link00")).isSymLink());
        QVERIFY(QFileInfo::exists(elsewhere.path() + QStringLiteral("/target/images.jpg")));
        QVERIFY(QFileInfo::exists(elsewhere.path() + QStringLiteral("/target/.lock")));
        QVERIFY(QFileInfo::exists(parent + QStringLiteral("/word-LnLock/images.jpg")));
        if (asRoot) {
            QVERIFY(QFileInfo::exists(parent + QStringLiteral("/word-Other1/images.jpg")));
            QVERIFY(QFileInfo::exists(parent + QStringLiteral("/word-Other2/images.jpg")));
        } else {
            qInfo("not root: no folder of another user could be made; that case is not tried");
        }

        // Once its export is killed, the live one's folder goes too.
        live.kill();
        QCOMPARE(ScratchFolder::removeLeftovers(parent), 1);
        QVERIFY(!QFileInfo::exists(live.path));
        QVERIFY(QFileInfo::exists(own.path()));
    }

    // Exports made while another process's cleanup runs over and over: every folder is there
    // and its own from its creation to its end.
    void madeWhileCleanupsRun()
    {
        QTemporaryDir parentDir;
        const QString parent = parentDir.path();
        std::atomic<bool> stop{false};
        std::thread cleaner([&] {
            while (!stop.load())
                ScratchFolder::removeLeftovers(parent);
        });
        int lost = 0;
        for (int i = 0; i < 400; ++i) {
            ScratchFolder folder(parent);
            if (!folder.isValid() || !testenv::writeAll(folder.filePath(QStringLiteral("images.jpg")), "jpeg")) {
                ++lost;
                continue;
            }
            std::this_thread::yield();
            if (testenv::readAll(folder.filePath(QStringLiteral("images.jpg"))) != "jpeg")
                ++lost;
        }
        stop = true;
        cleaner.join();
        QCOMPARE(lost, 0);
        QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TstScratchFolder)
#include "tst_scratchfolder.moc"
