#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include "common/TestEnv.h"
#include "platform/AtomicFile.h"
#include "platform/FileSizeSignal.h"

using platform::AtomicFile;
using platform::WriteFailure;
Q_DECLARE_METATYPE(platform::WriteFailure)

// The one write road of the program: a complete file replaces the target, anything less leaves
// the target as it was, no temporary behind, and the cause said.
namespace {

QByteArray content(int size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7);
    return bytes;
}

// The process may write files of at most `bytes` bytes while it lives: a write across that
// limit fails (EFBIG), as a disk that fills up at that byte would.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        platform::ignoreFileSizeSignal();
        getrlimit(RLIMIT_FSIZE, &m_saved);
        const rlimit limited{bytes, m_saved.rlim_max};
        m_ok = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    bool ok() const { return m_ok; }

private:
    rlimit m_saved{};
    bool m_ok = false;
};

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT
private slots:
    // A new file and a replaced one get the whole content; a replaced file keeps its
    // permissions, a new one gets those of any new file; a symbolic link stays a link.
    void completeFileReplacesTheTarget_data()
    {
        QTest::addColumn<QString>("earlier");   // "", "file", "link", "relative link"
        QTest::addColumn<int>("chunks");        // the content in this many writes
        QTest::newRow("new file, one write") << "" << 1;
        QTest::newRow("existing file, many writes") << "file" << 37;
        QTest::newRow("through a symbolic link") << "link" << 3;
        // The link's text is read from its own folder, not from where the program runs.
        QTest::newRow("through a relative link in another folder") << "relative link" << 2;
    }
    void completeFileReplacesTheTarget()
    {
        QFETCH(QString, earlier);
        QFETCH(int, chunks);
        QTemporaryDir dir;
        const QString real = dir.filePath("report.docx");
        const bool link = earlier.endsWith("link");
        const QString target = earlier == "link" ? dir.filePath("link.docx")
                               : link            ? dir.filePath("sub/link.docx")
                                                 : real;
        if (!earlier.isEmpty()) {
            QVERIFY(testenv::writeAll(real, content(5000, 'a')));
            QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        }
        if (earlier == "link")
            QVERIFY(QFile::link(real, target));
        if (earlier == "relative link") {
            QVERIFY(QDir(dir.path()).mkdir("sub"));
            QVERIFY(QFile::link("../report.docx", target));
        }
        const QStringList before = testenv::entries(dir.path());
        const QStringList beside = testenv::entries(QFileInfo(target).absolutePath());

        const QByteArray bytes = content(100000, 'x');
        AtomicFile file(target);
        QVERIFY(file.open());
        const int step = bytes.size() / chunks + 1;
        for (int at = 0; at < bytes.size(); at += step)
            QCOMPARE(file.write(bytes.constData() + at, qMin(step, bytes.size() - at)), qint64(qMin(step, bytes.size() - at)));
        QVERIFY(file.commit());
        QCOMPARE(int(file.failure()), int(WriteFailure::None));

        QCOMPARE(testenv::readAll(target), bytes);
        QCOMPARE(testenv::entries(dir.path()), before.isEmpty() ? QStringList{"report.docx"} : before);
        QCOMPARE(testenv::entries(QFileInfo(target).absolutePath()), beside.isEmpty() ? QStringList{"report.docx"} : beside);
        if (link) {
            QVERIFY(QFileInfo(target).isSymLink());
            QCOMPARE(testenv::readAll(real), bytes);
        }
        if (!earlier.isEmpty())
            QCOMPARE(int(QFile::permissions(real) & 0x7077), int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        else
            QVERIFY(QFile::permissions(real) & QFile::ReadGroup);   // not a private temporary's 0600
    }

    // The disk refuses a byte: at the first, in the middle, in the last bytes, in the final
    // write of a device user that writes in one go. The target is left byte for byte, no
    // temporary is left, and the cause is known.
    void refusedByteLeavesTheTarget_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("existing");
        QTest::newRow("first byte, over a file") << 0 << true;
        QTest::newRow("middle, over a file") << 50000 << true;
        QTest::newRow("last byte, over a file") << 99999 << true;
        QTest::newRow("last bytes, new file") << 99990 << false;
    }
    void refusedByteLeavesTheTarget()
    {
        QFETCH(int, limit);
        QFETCH(bool, existing);
        QTemporaryDir dir;
        const QString target = dir.filePath("book.xlsx");
        const QByteArray earlier = content(3000, 'e');
        if (existing)
            QVERIFY(testenv::writeAll(target, earlier));
        const QStringList before = testenv::entries(dir.path());
        const QByteArray bytes = content(100000, 'n');
        bool committed = true;
        WriteFailure failure = WriteFailure::None;
        QString detail;
        {
            FileSizeLimit fsize{rlim_t(limit)};
            QVERIFY(fsize.ok());
            AtomicFile file(target);
            if (file.open()) {
                file.write(bytes.left(1000));      // a caller that does not look at each write
                file.write(bytes.mid(1000));
                committed = file.commit();
            } else {
                committed = false;
            }
            failure = file.failure();
            detail = file.detail();
        }
        QVERIFY(!committed);
        QCOMPARE(int(failure), int(WriteFailure::FileTooLarge));
        QVERIFY(!detail.isEmpty());
        QCOMPARE(testenv::entries(dir.path()), before);
        if (existing)
            QCOMPARE(testenv::readAll(target), earlier);
    }

    // Targets that cannot be replaced: refused with their cause before anything is written,
    // or at the rename when the target became a folder meanwhile.
    void unreplaceableTargetIsSaid_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<WriteFailure>("failure");
        QTest::newRow("a folder") << "folder" << WriteFailure::TargetIsFolder;
        QTest::newRow("read-only file") << "readonly" << WriteFailure::ReadOnlyTarget;
        QTest::newRow("folder missing") << "nofolder" << WriteFailure::FolderMissing;
        // A folder that is there but takes no new file, whoever asks (the system answers that
        // the name does not exist): not a missing folder.
        QTest::newRow("a folder of the system") << "proc" << WriteFailure::FolderTakesNoFile;
        QTest::newRow("became a folder while written") << "later" << WriteFailure::TargetIsFolder;
        QTest::newRow("no file name") << "empty" << WriteFailure::Other;
    }
    void unreplaceableTargetIsSaid()
    {
        QFETCH(QString, setup);
        QFETCH(WriteFailure, failure);
        QTemporaryDir dir;
        QString target = dir.filePath("out.pdf");
        const QByteArray earlier = content(700, 'r');
        if (setup == "folder") {
            QVERIFY(QDir(dir.path()).mkpath("out.pdf/inside"));
        } else if (setup == "readonly") {
            QVERIFY(testenv::writeAll(target, earlier));
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadUser));
        } else if (setup == "nofolder") {
            target = dir.filePath("gone/out.pdf");
        } else if (setup == "proc") {
            target = QStringLiteral("/proc/out.pdf");
        } else if (setup == "empty") {
            target.clear();
        }
        const QStringList before = testenv::entries(dir.path());
        AtomicFile file(target);
        bool ok = file.open() && file.write(content(2000, 'w')) == 2000;
        if (setup == "later")
            QVERIFY(QDir(dir.path()).mkpath("out.pdf/inside"));
        ok = ok && file.commit();
        QVERIFY(!ok);
        QCOMPARE(int(file.failure()), int(failure));
        QVERIFY(!file.detail().isEmpty());
        QStringList expected = before;
        if (setup == "later")
            expected = QStringList{"out.pdf"};
        QCOMPARE(testenv::entries(dir.path()), expected);
        if (setup == "readonly")
            QCOMPARE(testenv::readAll(target), earlier);
    }

    // An output dropped half-way (an exception, a cancelled export, a library that failed)
    // removes its temporary and leaves the target.
    void abandonedFileLeavesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("destroyed uncommitted") << "destroy";
        QTest::newRow("closed") << "close";
    }
    void abandonedFileLeavesNothing()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QString target = dir.filePath("settings.xml");
        QVERIFY(testenv::writeAll(target, "<old/>"));
        {
            AtomicFile file(target);
            QVERIFY(file.open());
            QCOMPARE(file.write(content(4000, 'h')), qint64(4000));
            if (how == "close")
                file.close();
            if (how != "destroy")
                QVERIFY(!file.commit());   // nothing left to commit
        }
        QCOMPARE(testenv::entries(dir.path()), QStringList{"settings.xml"});
        QCOMPARE(testenv::readAll(target), QByteArray("<old/>"));
    }

    // A device user that seeks back to patch what it wrote (an archive's directory, a PDF's
    // offsets) finds its bytes where it put them.
    void seekingWriterGetsItsBytes()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("seek.bin");
        AtomicFile file(target);
        QVERIFY(file.open());
        QCOMPARE(file.write("0123456789"), qint64(10));
        QVERIFY(file.seek(2));
        QCOMPARE(file.write("ab"), qint64(2));
        QVERIFY(file.seek(10));
        QCOMPARE(file.pos(), qint64(10));
        QCOMPARE(file.write("!"), qint64(1));
        QCOMPARE(file.size(), qint64(11));
        QVERIFY(file.commit());
        QCOMPARE(testenv::readAll(target), QByteArray("01ab456789!"));
    }

    // A file that is only created never replaces one of that name: not one that was there, not
    // one that appeared while it was written (another program's, or another save's).
    void newFileNeverReplacesOne_data()
    {
        QTest::addColumn<QString>("when");   // before, meanwhile, link, none
        QTest::newRow("a file there before") << "before";
        QTest::newRow("a file made meanwhile") << "meanwhile";
        QTest::newRow("a link to nowhere") << "link";
        QTest::newRow("a free name") << "none";
    }
    void newFileNeverReplacesOne()
    {
        QFETCH(QString, when);
        QTemporaryDir dir;
        const QString target = dir.filePath("copy.fyk");
        const QByteArray theirs = content(900, 't');
        if (when == "before")
            QVERIFY(testenv::writeAll(target, theirs));
        if (when == "link")
            QVERIFY(QFile::link(dir.filePath("nowhere.fyk"), target));
        AtomicFile file(target);
        file.setNewOnly(true);
        bool ok = file.open() && file.write(content(5000, 'm')) == 5000;
        if (when == "meanwhile")
            QVERIFY(testenv::writeAll(target, theirs));
        ok = ok && file.commit();
        QCOMPARE(ok, when == "none");
        QCOMPARE(int(file.failure()), int(when == "none" ? WriteFailure::None : WriteFailure::TargetExists));
        if (when == "link") {
            QVERIFY(QFileInfo(target).isSymLink());
            QVERIFY(!QFileInfo::exists(dir.filePath("nowhere.fyk")));
        } else {
            QCOMPARE(testenv::readAll(target), when == "none" ? content(5000, 'm') : theirs);
        }
        QCOMPARE(testenv::entries(dir.path()), QStringList{"copy.fyk"});
    }

    // A replaced file kept under a second name: the earlier content there, the new one at the
    // target. A second name that is taken fails the replace and changes nothing.
    void replacedFileIsKept_data()
    {
        QTest::addColumn<bool>("taken");
        QTest::newRow("free name") << false;
        QTest::newRow("name taken") << true;
    }
    void replacedFileIsKept()
    {
        QFETCH(bool, taken);
        QTemporaryDir dir;
        const QString target = dir.filePath("hole.fyk");
        const QString kept = dir.filePath("hole-bak.fyk");
        QVERIFY(testenv::writeAll(target, content(3000, 'o')));
        if (taken)
            QVERIFY(testenv::writeAll(kept, "the user's own file"));
        AtomicFile file(target);
        QVERIFY(file.open());
        QCOMPARE(file.write(content(7000, 'n')), qint64(7000));
        QCOMPARE(file.commit(kept), !taken);
        QCOMPARE(testenv::readAll(target), taken ? content(3000, 'o') : content(7000, 'n'));
        QCOMPARE(testenv::readAll(kept), taken ? QByteArray("the user's own file") : content(3000, 'o'));
        QCOMPARE(testenv::entries(dir.path()), (QStringList{"hole-bak.fyk", "hole.fyk"}));
        if (taken)
            QCOMPARE(int(file.failure()), int(WriteFailure::TargetExists));
    }

    // A writer that reads back what it wrote (a recording's counts, a repair patching a copy)
    // finds it, and a copy of another file is whole.
    void copyAndReadBack()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("source.bin");
        QVERIFY(testenv::writeAll(source, content(3 * 1024 * 1024 + 17, 's')));
        const QString target = dir.filePath("target.bin");
        AtomicFile file(target);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QFile in(source);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QVERIFY(file.copyFrom(in));
        QCOMPARE(file.size(), in.size());
        QVERIFY(file.seek(1024 * 1024));
        QCOMPARE(file.read(5), content(3 * 1024 * 1024 + 17, 's').mid(1024 * 1024, 5));
        QVERIFY(file.seek(1));
        QCOMPARE(file.write("XY"), qint64(2));
        QVERIFY(file.commit());
        QByteArray expected = content(3 * 1024 * 1024 + 17, 's');
        expected.replace(1, 2, "XY");
        QCOMPARE(testenv::readAll(target), expected);

        // The copy of a file through the road, to a name that must be free.
        QVERIFY(AtomicFile::copyFile(source, dir.filePath("copy.bin"), true));
        QCOMPARE(testenv::readAll(dir.filePath("copy.bin")), testenv::readAll(source));
        WriteFailure failure = WriteFailure::None;
        QVERIFY(!AtomicFile::copyFile(target, dir.filePath("copy.bin"), true, &failure));
        QCOMPARE(int(failure), int(WriteFailure::TargetExists));
        QCOMPARE(testenv::readAll(dir.filePath("copy.bin")), testenv::readAll(source));
        QCOMPARE(testenv::entries(dir.path()), (QStringList{"copy.bin", "source.bin", "target.bin"}));
    }

    // Two writers of one target at once (two saves, two users): each gets a temporary of its
    // own, holding only its own bytes; the one committed last is the file.
    void twoOpensGetDifferentTemporaries()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("hole.fyk");
        AtomicFile first(target);
        AtomicFile second(target);
        QVERIFY(first.open());
        QVERIFY(second.open());
        QVERIFY(first.tempPath() != second.tempPath());
        QCOMPARE(first.write(content(3000, 'f')), qint64(3000));
        QCOMPARE(second.write(content(2000, 's')), qint64(2000));
        QCOMPARE(testenv::readAll(first.tempPath()), content(3000, 'f'));
        QCOMPARE(testenv::readAll(second.tempPath()), content(2000, 's'));
        QVERIFY(first.commit());
        QVERIFY(second.commit());
        QCOMPARE(testenv::readAll(target), content(2000, 's'));
        QCOMPARE(testenv::entries(dir.path()), QStringList{"hole.fyk"});
    }

    // A file stands at the name a temporary would take (another writer's live temporary; it
    // holds its lock): it is never opened, truncated or removed; the writer takes another name.
    void fileAtAWouldBeTemporaryNameSurvives()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("hole.fyk");
        struct NameScope {
            ~NameScope()
            {
                AtomicFile::setNameGeneratorForTests(nullptr);
                AtomicFile::setNamedTemporariesForTests(false);
            }
        } scope;
        // Temporaries named from their creation, as on a file system without unnamed files.
        AtomicFile::setNamedTemporariesForTests(true);
        // The name the next temporary takes: the one a generator of that seed gives first.
        QRandomGenerator names(1234);
        AtomicFile::setNameGeneratorForTests(&names);
        QString wouldBe;
        {
            AtomicFile probe(target);
            QVERIFY(probe.open());
            wouldBe = probe.tempPath();
        }
        QVERIFY(!QFileInfo::exists(wouldBe));
        const QByteArray theirs = content(4000, 't');
        QVERIFY(testenv::writeAll(wouldBe, theirs));
        const int held = ::open(QFile::encodeName(wouldBe).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0);

        names.seed(1234);
        AtomicFile file(target);
        QVERIFY(file.open());
        QVERIFY(file.tempPath() != wouldBe);
        QCOMPARE(file.write(content(5000, 'm')), qint64(5000));
        QVERIFY(file.commit());
        ::close(held);
        QCOMPARE(testenv::readAll(target), content(5000, 'm'));
        QCOMPARE(testenv::readAll(wouldBe), theirs);
        QCOMPARE(testenv::entries(dir.path()), (QStringList{QFileInfo(wouldBe).fileName(), "hole.fyk"}));
    }

    // A save of t.fyk removes what a killed save of t.fyk left (the road's own mark, the file's
    // name), empty or not, and nothing else: no temporary of another file, no name without the
    // mark (an earlier version's, or another program's), nothing someone holds locked or open,
    // nothing of another user, nothing that is not a plain file of its own.
    void cleanupRemovesOnlyThisFilesLeftovers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("how");      // plain, empty, locked, open, other-user, hard-link, link
        QTest::addColumn<bool>("removed");
        QTest::newRow("this file's, killed") << ".t.fyk.fyk-0badc0de.part" << "plain" << true;
        QTest::newRow("this file's, empty") << ".t.fyk.fyk-0000beef.tempwavedata" << "empty" << true;
        QTest::newRow("another file's") << ".notes.txt.fyk-0badc0de.part" << "plain" << false;
        QTest::newRow("another file's, without the mark") << ".notes.txt.0badc0de.part" << "plain" << false;
        QTest::newRow("another file's, empty") << ".thesis.odt.0000beef.part" << "empty" << false;
        QTest::newRow("this file's name, without the mark") << ".t.fyk.0badc0de.part" << "plain" << false;
        QTest::newRow("a file like it") << ".t.fyk.fyk-0badc0de.part.bak" << "plain" << false;
        QTest::newRow("held locked by another program") << ".t.fyk.fyk-0badc0de.part" << "locked" << false;
        QTest::newRow("held open by another program") << ".t.fyk.fyk-0badc0de.part" << "open" << false;
        QTest::newRow("of another user") << ".t.fyk.fyk-0badc0de.part" << "other-user" << false;
        QTest::newRow("a second name of a file") << ".t.fyk.fyk-0badc0de.part" << "hard-link" << false;
        QTest::newRow("a symbolic link") << ".t.fyk.fyk-0badc0de.part" << "link" << false;
    }
    void cleanupRemovesOnlyThisFilesLeftovers()
    {
        QFETCH(QString, name);
        QFETCH(QString, how);
        QFETCH(bool, removed);
        if (how == "other-user" && ::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QTemporaryDir dir;
        const QString planted = dir.filePath(name);
        const QByteArray bytes = how == "empty" ? QByteArray() : content(3000, 'k');
        if (how == "link") {
            QVERIFY(testenv::writeAll(dir.filePath("elsewhere.txt"), "a file of the user"));
            QVERIFY(QFile::link(dir.filePath("elsewhere.txt"), planted));
        } else {
            QVERIFY(testenv::writeAll(planted, bytes));
        }
        if (how == "hard-link")
            QCOMPARE(::link(QFile::encodeName(planted).constData(), QFile::encodeName(dir.filePath("kept.txt")).constData()), 0);
        if (how == "other-user")
            QCOMPARE(::chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
        // Another program's hold: a descriptor of its own (a lock of another open file, or an
        // open file being written).
        int held = -1;
        if (how == "locked" || how == "open") {
            held = ::open(QFile::encodeName(planted).constData(), (how == "open" ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
            QVERIFY(held >= 0);
            if (how == "locked")
                QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
        }
        const QStringList before = testenv::entries(dir.path());
        QVERIFY(AtomicFile::writeWhole(dir.filePath("t.fyk"), "the saved file"));
        if (held >= 0)
            ::close(held);
        QStringList expected = before;
        expected << "t.fyk";
        if (removed)
            expected.removeAll(name);
        expected.sort();
        QCOMPARE(testenv::entries(dir.path()), expected);
        if (!removed && how != "link")
            QCOMPARE(testenv::readAll(planted), bytes);
    }

    // A name up to the system's limit (255 bytes: 80 Chinese characters and ".fyk") saves: the
    // temporary's name is shortened where it would pass the limit, and a leftover of a killed
    // save of that file is still known as its own.
    void longNameSaves_data()
    {
        QTest::addColumn<bool>("named");   // temporaries named from their creation
        QTest::newRow("unnamed temporary") << false;
        QTest::newRow("named temporary") << true;
    }
    void longNameSaves()
    {
        QFETCH(bool, named);
        struct Scope {
            ~Scope() { AtomicFile::setNamedTemporariesForTests(false); }
        } scope;
        AtomicFile::setNamedTemporariesForTests(named);
        QTemporaryDir dir;
        const QString name = QString(80, QChar(0x5b54)) + QStringLiteral(".fyk");   // 孔 x 80
        QCOMPARE(QFile::encodeName(name).size(), 244);
        const QString target = dir.filePath(name);
        QVERIFY(testenv::writeAll(target, "earlier"));
        QVERIFY(AtomicFile::writeWhole(target, content(5000, 'z')));
        QCOMPARE(testenv::readAll(target), content(5000, 'z'));
        QCOMPARE(testenv::entries(dir.path()), QStringList{name});
        const QString longest = QString(251, QLatin1Char('n')) + QStringLiteral(".fyk");
        QVERIFY(AtomicFile::writeWhole(dir.filePath(longest), content(100, 'y')));
        QCOMPARE(testenv::readAll(dir.filePath(longest)), content(100, 'y'));

        // What a killed save of it left, named as the road names it.
        QString leftover;
        {
            AtomicFile::setNamedTemporariesForTests(true);
            AtomicFile file(target);
            QVERIFY(file.open());
            leftover = file.tempPath();
            QVERIFY(QFileInfo::exists(leftover));
            QVERIFY(QFile::encodeName(QFileInfo(leftover).fileName()).size() <= 255);
            QCOMPARE(file.write("half"), qint64(4));
            QVERIFY(QFile::copy(leftover, leftover + ".copy"));
        }
        QVERIFY(QFile::rename(leftover + ".copy", leftover));
        AtomicFile::setNamedTemporariesForTests(named);
        QVERIFY(AtomicFile::writeWhole(target, content(6000, 'x')));
        QCOMPARE(testenv::entries(dir.path()), (QStringList{longest, name}));
    }

    void writeWholeReportsTheCause()
    {
        QTemporaryDir dir;
        WriteFailure failure = WriteFailure::Other;
        QVERIFY(AtomicFile::writeWhole(dir.filePath("a.ini"), "x=1\n", &failure));
        QCOMPARE(int(failure), int(WriteFailure::None));
        QCOMPARE(testenv::readAll(dir.filePath("a.ini")), QByteArray("x=1\n"));
        QString detail;
        QVERIFY(!AtomicFile::writeWhole(dir.path(), "x", &failure, &detail));
        QCOMPARE(int(failure), int(WriteFailure::TargetIsFolder));
        QVERIFY(detail.contains(dir.path()));
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
