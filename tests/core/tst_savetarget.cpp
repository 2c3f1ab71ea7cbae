#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <memory>
#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "common/DocumentChecks.h"
#include "common/TestEnv.h"
#include "core/DocumentWriter.h"
#include "platform/AtomicFile.h"
#include "tools/synth/Synth.h"

// Save writes the file the system opens for the document's path, whatever links lead there,
// and the saved file keeps what the replaced one granted: its group, mode, ACL and extended
// attributes. A new file gets what any new file of the user gets in its folder.
namespace {

using W = DocumentWriter::Status;

// A layout of files, folders and links under a root, one entry a line: "d:path" a folder,
// "f:path" a file (its text names it), "l:path=text" a link. In paths and texts %R is the root
// and %S a folder on another file system.
struct Layout {
    QString root;
    QString other;

    QString expand(QString text) const
    {
        return text.replace(QLatin1String("%R"), root).replace(QLatin1String("%S"), other);
    }
    bool make(const QStringList &entries) const
    {
        for (const QString &entry : entries) {
            const QString item = expand(entry.mid(2));
            const QString path = item.section(QLatin1Char('='), 0, 0);
            const QString full = path.startsWith(QLatin1Char('/')) ? path : root + QLatin1Char('/') + path;
            bool ok = false;
            if (entry.startsWith(QLatin1String("d:")))
                ok = QDir().mkpath(full);
            else if (entry.startsWith(QLatin1String("f:")))
                ok = testenv::writeAll(full, "the file " + path.toUtf8());
            else
                ok = ::symlink(QFile::encodeName(item.section(QLatin1Char('='), 1)).constData(),
                               QFile::encodeName(full).constData()) == 0;
            if (!ok)
                return false;
        }
        return true;
    }
};

// Every entry under the folders, as the system keeps it: a link's text, a file's bytes.
QMap<QString, QByteArray> snapshot(const QStringList &folders)
{
    QMap<QString, QByteArray> out;
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            continue;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            struct stat st;
            if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
                continue;
            if (S_ISLNK(st.st_mode)) {
                char text[4096];
                const ssize_t n = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
                out.insert(path, "link " + QByteArray(text, int(qMax<ssize_t>(n, 0))));
            } else if (S_ISDIR(st.st_mode)) {
                out.insert(path, "folder");
            } else {
                out.insert(path, "file " + testenv::readAll(path));
            }
        }
    }
    return out;
}

// A folder on a file system other than the one of `here`, where this user may write.
bool makeOtherFileSystemFolder(const QString &here, QTemporaryDir **folder)
{
    struct stat a;
    struct stat b;
    if (::stat("/dev/shm", &b) != 0 || ::stat(QFile::encodeName(here).constData(), &a) != 0 || a.st_dev == b.st_dev)
        return false;
    auto *dir = new QTemporaryDir(QStringLiteral("/dev/shm/fyk-save-XXXXXX"));
    if (!dir->isValid()) {
        delete dir;
        return false;
    }
    *folder = dir;
    return true;
}

// The text of a program (getfacl, setfacl) run on arguments; empty with ok false when it failed.
QString run(const QString &program, const QStringList &arguments, bool *ok = nullptr)
{
    QProcess p;
    p.start(program, arguments);
    const bool done = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = done;
    return done ? QString::fromLocal8Bit(p.readAllStandardOutput()) : QString();
}

// The ACL of path as getfacl tells it (numeric, without the file's name).
QString aclOf(const QString &path)
{
    return run(QStringLiteral("getfacl"), {QStringLiteral("-c"), QStringLiteral("-n"), path});
}

// A group this user may give a file other than its own: any other as root, else one of its
// supplementary groups; the user's own group when there is none.
gid_t otherGroup()
{
    const gid_t own = ::getegid();
    if (::geteuid() == 0) {
        gid_t found = own;
        ::setgrent();
        while (const group *g = ::getgrent()) {
            if (g->gr_gid != own) {
                found = g->gr_gid;
                break;
            }
        }
        ::endgrent();
        return found;
    }
    gid_t groups[256];
    const int n = ::getgroups(256, groups);
    for (int i = 0; i < n; ++i)
        if (groups[i] != own)
            return groups[i];
    return own;
}

struct Status {
    mode_t mode = 0;
    gid_t gid = 0;
};

Status statusOf(const QString &path)
{
    struct stat st;
    Status s;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        s.mode = st.st_mode & 07777;
        s.gid = st.st_gid;
    }
    return s;
}

// Runs body in a child process of user uid, group gid and the supplementary groups given,
// and returns what it returned (0..255); -1 when the child could not become that user.
int asUser(uid_t uid, gid_t gid, const QVector<gid_t> &groups, const std::function<int()> &body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::setgroups(size_t(groups.size()), groups.constData()) != 0 || ::setresgid(gid, gid, gid) != 0
            || ::setresuid(uid, uid, uid) != 0)
            ::_exit(255);
        // As a process the user started (the change of user made this one undumpable, which
        // closes its own /proc entries to it).
        ::prctl(PR_SET_DUMPABLE, 1);
        ::_exit(body() & 0xFF);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

struct Owner {
    uid_t uid = 0;
    gid_t gid = 0;
};

Owner ownerOf(const QString &path)
{
    struct stat st;
    Owner o;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        o.uid = st.st_uid;
        o.gid = st.st_gid;
    }
    return o;
}

class UmaskScope
{
public:
    explicit UmaskScope(mode_t mask)
        : m_saved(::umask(mask))
    {
    }
    ~UmaskScope() { ::umask(m_saved); }

private:
    mode_t m_saved;
};

} // namespace

Q_DECLARE_METATYPE(QVector<gid_t>)

class TestSaveTarget : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    DocumentWriter::Document m_doc;
    QByteArray m_saved;   // the file a save of the document writes

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString source = m_dir.filePath(QStringLiteral("source.fyk"));
        QVERIFY(synth::writeFyk(source, synth::smallPlan(9, 64), synth::FileVersion::Raw16));
        QVERIFY(documentchecks::openForSaving(source, &m_doc));
        const QString alone = m_dir.filePath(QStringLiteral("alone.fyk"));
        QCOMPARE(int(DocumentWriter::write(alone, m_doc)), int(W::Saved));
        m_saved = testenv::readAll(alone);
        QVERIFY(m_saved.size() > 10240);
    }

    // Save through links: the file the system opens for the path takes the new document; every
    // link stays the same link and every other file stays byte for byte. Links that loop, or
    // more links than the system follows, are refused and nothing changes.
    void saveWritesTheFileThePathOpens_data()
    {
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QString>("opened");    // the path the document was opened as
        QTest::addColumn<QString>("written");   // the file that takes it; empty: refused
        QTest::newRow("relative link through a linked folder, then ..")
            << QStringList{"d:deep/sub", "f:deep/target.fyk", "f:target.fyk", "l:via=deep/sub",
                           "l:deep/sub/link.fyk=../target.fyk"}
            << "via/link.fyk" << "%R/deep/target.fyk";
        QTest::newRow("a chain of three links")
            << QStringList{"d:sub", "f:real.fyk", "f:sub/real.fyk", "l:l1.fyk=sub/l2.fyk", "l:sub/l2.fyk=../l3.fyk",
                           "l:l3.fyk=real.fyk"}
            << "l1.fyk" << "%R/real.fyk";
        QTest::newRow("an absolute link")
            << QStringList{"d:data", "f:data/real.fyk", "f:real.fyk", "l:abs.fyk=%R/data/real.fyk"} << "abs.fyk"
            << "%R/data/real.fyk";
        // The file is created where the last link of the chain points, read from its folder.
        QTest::newRow("a dangling link")
            << QStringList{"d:made", "d:sub", "f:created.fyk", "l:new.fyk=sub/hop.fyk", "l:sub/hop.fyk=../made/created.fyk"}
            << "new.fyk" << "%R/made/created.fyk";
        QTest::newRow("a link onto another file system")
            << QStringList{"f:%S/real.fyk", "f:real.fyk", "l:other.fyk=%S/real.fyk"} << "other.fyk" << "%S/real.fyk";
        QTest::newRow("links that loop") << QStringList{"l:l1.fyk=l2.fyk", "l:l2.fyk=l1.fyk"} << "l1.fyk" << "";
        QStringList chain{"f:real.fyk"};
        for (int i = 0; i <= 40; ++i)
            chain << QStringLiteral("l:c%1.fyk=%2").arg(i).arg(i == 40 ? QStringLiteral("real.fyk") : QStringLiteral("c%1.fyk").arg(i + 1));
        // 41 links from c0, 40 from c1: the system follows 40.
        QTest::newRow("41 links") << chain << "c0.fyk" << "";
        QTest::newRow("40 links") << chain << "c1.fyk" << "%R/real.fyk";
    }
    void saveWritesTheFileThePathOpens()
    {
        QFETCH(QStringList, layout);
        QFETCH(QString, opened);
        QFETCH(QString, written);
        QTemporaryDir root;
        Layout l{root.path(), QString()};
        QTemporaryDir *otherDir = nullptr;
        if (layout.join(QString()).contains(QLatin1String("%S"))) {
            if (!makeOtherFileSystemFolder(root.path(), &otherDir))
                QSKIP("no second file system this user may write in (/dev/shm)");
            l.other = otherDir->path();
        }
        const std::unique_ptr<QTemporaryDir> other(otherDir);
        QVERIFY(l.make(layout));
        const QString path = l.expand(QStringLiteral("%R/") + opened);
        const QString target = l.expand(written);
        const QMap<QString, QByteArray> before = snapshot({l.root, l.other});

        DocumentWriter::Reason reason = DocumentWriter::Reason::None;
        const W st = DocumentWriter::write(path, m_doc, &reason);
        const QMap<QString, QByteArray> after = snapshot({l.root, l.other});
        if (written.isEmpty()) {
            // The system itself refuses the path.
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            const int err = errno;
            QCOMPARE(fd, -1);
            QCOMPARE(err, ELOOP);
            QCOMPARE(int(st), int(W::OpenFailed));
            QCOMPARE(int(reason), int(DocumentWriter::Reason::LinkLoop));
            QCOMPARE(after, before);
            return;
        }
        QCOMPARE(int(st), int(W::Saved));
        QCOMPARE(testenv::readAll(path), m_saved);
        QCOMPARE(testenv::readAll(target), m_saved);
        QVERIFY(!QFileInfo(target).isSymLink());
        QMap<QString, QByteArray> expected = before;
        expected.insert(target, "file " + m_saved);
        QCOMPARE(after.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    }

    // A link in a sticky folder that everyone may write (/tmp, a shared drop folder) is
    // followed only when it belongs to the saver or to the folder's owner, as the system does
    // with fs.protected_symlinks = 1, whatever this machine's setting: another user's link there
    // is refused, and nothing is written anywhere. Links elsewhere are followed as before. The
    // saver is this process (root); the other users are uids 64213 (the folder's owner) and 64214.
    void linksInSharedFoldersFollowedAsTheSystemWould_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<QString>("linkOwner");   // saver, folder, other
        QTest::addColumn<QString>("via");         // file: shared/hole.fyk -> private/hole.fyk;
                                                  // folder: shared/dir -> private, saved as shared/dir/hole.fyk
        QTest::addColumn<QString>("road");        // save, export
        QTest::addColumn<bool>("followed");
        QTest::newRow("sticky, everyone writes: another user's link") << 01777 << "other" << "file" << "save" << false;
        QTest::newRow("sticky, everyone writes: another user's folder link") << 01777 << "other" << "folder" << "save" << false;
        QTest::newRow("sticky, everyone writes: another user's link, an export") << 01777 << "other" << "file" << "export" << false;
        QTest::newRow("sticky, everyone writes: the folder owner's link") << 01777 << "folder" << "file" << "save" << true;
        QTest::newRow("sticky, everyone writes: the saver's link") << 01777 << "saver" << "file" << "save" << true;
        QTest::newRow("everyone writes, not sticky: another user's link") << 0777 << "other" << "file" << "save" << true;
        QTest::newRow("sticky, the group writes: another user's link") << 01775 << "other" << "folder" << "export" << true;
    }
    void linksInSharedFoldersFollowedAsTheSystemWould()
    {
        QFETCH(int, folderMode);
        QFETCH(QString, linkOwner);
        QFETCH(QString, via);
        QFETCH(QString, road);
        QFETCH(bool, followed);
        if (::geteuid() != 0)
            QSKIP("links and folders of other users need root to be made");
        QTemporaryDir root;
        const QString shared = root.filePath(QStringLiteral("shared"));
        const QString own = root.filePath(QStringLiteral("private"));
        QVERIFY(QDir().mkpath(shared) && QDir().mkpath(own));
        QCOMPARE(::chown(QFile::encodeName(shared).constData(), 64213, 64213), 0);
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), mode_t(folderMode)), 0);
        const QString file = own + QStringLiteral("/hole.fyk");
        QVERIFY(testenv::writeAll(file, "the saver's own file"));
        const QString link = shared + (via == QLatin1String("file") ? QStringLiteral("/hole.fyk") : QStringLiteral("/dir"));
        QVERIFY(QFile::link(via == QLatin1String("file") ? file : own, link));
        const uid_t owner = linkOwner == QLatin1String("saver") ? ::geteuid() : linkOwner == QLatin1String("folder") ? 64213 : 64214;
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), owner, owner), 0);
        const QString path = via == QLatin1String("file") ? link : link + QStringLiteral("/hole.fyk");
        const QMap<QString, QByteArray> before = snapshot({root.path()});

        bool ok = false;
        platform::WriteFailure failure = platform::WriteFailure::None;
        if (road == QLatin1String("save")) {
            DocumentWriter::Reason reason = DocumentWriter::Reason::None;
            ok = DocumentWriter::write(path, m_doc, &reason) == W::Saved;
            failure = reason;
        } else {
            ok = platform::AtomicFile::writeWhole(path, m_saved, &failure);
        }
        if (followed) {
            QVERIFY(ok);
            QCOMPARE(testenv::readAll(file), m_saved);
            QVERIFY(QFileInfo(link).isSymLink());
            return;
        }
        QVERIFY(!ok);
        QCOMPARE(int(failure), int(platform::WriteFailure::UntrustedLink));
        QCOMPARE(snapshot({root.path()}), before);
    }

    // A colleague's Save of a shared recording: the saved file keeps the group, the mode, the
    // ACL entries and the extended attributes of the file it replaces (tests run as root here,
    // which may give any group: any other existing group is taken).
    void savedFileKeepsItsAccess_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("acl");         // setfacl -m entry; empty: none
        QTest::addColumn<QByteArray>("attribute"); // value of user.fyk.site; empty: none
        QTest::newRow("0640, another group, an ACL entry, an attribute") << 0640 << "u:4242:r--" << QByteArray("north pier");
        QTest::newRow("0664, another group") << 0664 << "" << QByteArray();
    }
    void savedFileKeepsItsAccess()
    {
        QFETCH(int, mode);
        QFETCH(QString, acl);
        QFETCH(QByteArray, attribute);
        const gid_t group = otherGroup();
        if (group == ::getegid())
            QSKIP("this user is in no second group");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shared.fyk"));
        QVERIFY(testenv::writeAll(path, "the recording as the owner saved it"));
        QCOMPARE(::chown(QFile::encodeName(path).constData(), uid_t(-1), group), 0);
        if (!acl.isEmpty()) {
            QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("setfacl")).isEmpty(), "setfacl (package acl) is missing");
            bool ok = false;
            run(QStringLiteral("setfacl"), {QStringLiteral("-m"), acl, path}, &ok);
            if (!ok)
                QSKIP("this file system keeps no ACL");
        }
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        if (!attribute.isEmpty() && ::setxattr(QFile::encodeName(path).constData(), "user.fyk.site", attribute.constData(),
                                               size_t(attribute.size()), 0) != 0)
            QSKIP("this file system keeps no extended attributes");
        const QString aclBefore = aclOf(path);
        QVERIFY(aclBefore.contains(QLatin1String("user::")));
        if (!acl.isEmpty())
            QVERIFY(aclBefore.contains(QLatin1String("user:4242:r--")));

        QCOMPARE(int(DocumentWriter::write(path, m_doc)), int(W::Saved));
        QCOMPARE(testenv::readAll(path), m_saved);
        const Status after = statusOf(path);
        QCOMPARE(int(after.gid), int(group));
        QCOMPARE(int(after.mode), mode);
        QCOMPARE(aclOf(path), aclBefore);
        char value[64];
        const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), "user.fyk.site", value, sizeof value);
        QCOMPARE(n < 0 ? QByteArray() : QByteArray(value, int(n)), attribute);
    }

    // Two users of a shared folder. A save takes access from nobody: a colleague's file (A's,
    // 0640 and an ACL entry that lets B write it: 0660 with its mask) saved by B, and a file of a group B is not in,
    // are refused before anything is written, with the cause, and stay as they were: A can still
    // read hers. B's own file of a group B is in keeps group, ACL, attributes and mode, and root
    // saving another user's file keeps its owner and group. Users and groups are ids of their
    // own (4201 A, 4202 B, group 4300); the saves run in a child of that user.
    void aSaveTakesAccessFromNobody_data()
    {
        QTest::addColumn<int>("owner");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("acl");           // setfacl -m entry; empty: none
        QTest::addColumn<int>("saver");             // 0: root, as this test runs
        QTest::addColumn<QVector<gid_t>>("saverGroups");
        QTest::addColumn<int>("version");           // -1 Save, else Save As in that version
        QTest::addColumn<int>("reason");            // why it is refused; None: saved
        using R = DocumentWriter::Reason;
        const QVector<gid_t> none;
        const QVector<gid_t> inGroup{4300};
        QTest::newRow("A's file with an entry for B, saved by B")
            << 4201 << 4201 << 0660 << "u:4202:rw-" << 4202 << none << -1 << int(R::OwnedByOther);
        QTest::newRow("A's file with an entry for B, Save As 1.0 onto it by B")
            << 4201 << 4201 << 0660 << "u:4202:rw-" << 4202 << none << 1 << int(R::OwnedByOther);
        QTest::newRow("A's group-writable file, saved by B of her group")
            << 4201 << 4300 << 0660 << "" << 4202 << inGroup << -1 << int(R::OwnedByOther);
        QTest::newRow("B's file of a group B is not in")
            << 4202 << 4300 << 0660 << "" << 4202 << none << -1 << int(R::GroupNotHeld);
        QTest::newRow("B's file of a group B is in, with an ACL entry")
            << 4202 << 4300 << 0640 << "u:4242:r--" << 4202 << inGroup << -1 << int(R::None);
        QTest::newRow("A's file saved by root")
            << 4201 << 4300 << 0660 << "u:4202:rw-" << 0 << none << -1 << int(R::None);
    }
    void aSaveTakesAccessFromNobody()
    {
        QFETCH(int, owner);
        QFETCH(int, group);
        QFETCH(int, mode);
        QFETCH(QString, acl);
        QFETCH(int, saver);
        QFETCH(QVector<gid_t>, saverGroups);
        QFETCH(int, version);
        QFETCH(int, reason);
        if (::geteuid() != 0)
            QSKIP("the saves of two users are run as root, which can become either of them");
        QTemporaryDir root;
        // Both users reach the shared folder, which every user may write in (not sticky).
        QCOMPARE(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
        const QString folder = root.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        const QString path = folder + QStringLiteral("/hole.fyk");
        QVERIFY(testenv::writeAll(path, "the recording as its owner saved it"));
        if (!acl.isEmpty()) {
            bool ok = false;
            run(QStringLiteral("setfacl"), {QStringLiteral("-m"), acl, path}, &ok);
            if (!ok)
                QSKIP("this file system keeps no ACL (or setfacl, package acl, is missing)");
        }
        const bool attribute = ::setxattr(QFile::encodeName(path).constData(), "user.fyk.site", "north pier", 10, 0) == 0;
        QCOMPARE(::chown(QFile::encodeName(path).constData(), uid_t(owner), gid_t(group)), 0);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        const QByteArray before = testenv::readAll(path);
        const QString aclBefore = aclOf(path);
        const QStringList entries = testenv::entries(folder);

        const auto save = [&]() {
            DocumentWriter::Reason why = DocumentWriter::Reason::None;
            const W st = version < 0 ? DocumentWriter::write(path, m_doc, &why)
                                     : DocumentWriter::saveAs(path, DocumentWriter::Version(version), m_doc, nullptr, &why);
            return int(st) * 16 + int(why);
        };
        const int answer = saver == 0 ? save() : asUser(uid_t(saver), gid_t(saver), saverGroups, save);
        QVERIFY2(answer >= 0, "the child could not become the saver");
        const Owner after = ownerOf(path);
        QCOMPARE(int(after.uid), owner);
        QCOMPARE(int(after.gid), group);
        QCOMPARE(aclOf(path), aclBefore);
        QCOMPARE(int(statusOf(path).mode), mode);
        if (attribute) {
            char value[64];
            const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), "user.fyk.site", value, sizeof value);
            QCOMPARE(QByteArray(value, int(qMax<ssize_t>(n, 0))), QByteArray("north pier"));
        }
        if (reason == int(DocumentWriter::Reason::None)) {
            QCOMPARE(answer, int(W::Saved) * 16);
            QCOMPARE(testenv::readAll(path), m_saved);
            return;
        }
        QCOMPARE(answer % 16, reason);
        QVERIFY(answer / 16 != int(W::Saved));
        QCOMPARE(testenv::readAll(path), before);
        QCOMPARE(testenv::entries(folder), entries);
        // The owner still reads her file.
        const QByteArray name = QFile::encodeName(path);
        QCOMPARE(asUser(uid_t(owner), gid_t(owner), {}, [&]() {
                     const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
                     return fd >= 0 && ::close(fd) == 0 ? 0 : 1;
                 }),
                 0);
    }

    // A new file gets what any new file of the user gets in that folder: its mode by the umask,
    // or the folder's default ACL (a file the test creates there itself is the measure).
    void newFileGetsWhatANewFileGets_data()
    {
        QTest::addColumn<int>("umask");
        QTest::addColumn<QString>("defaultAcl");   // setfacl -d -m entries; empty: none
        QTest::newRow("umask 022") << 022 << "";
        QTest::newRow("umask 027") << 027 << "";
        QTest::newRow("a folder with a default ACL") << 077 << "u:4242:rw-,g::r--,o::r--";
    }
    void newFileGetsWhatANewFileGets()
    {
        QFETCH(int, umask);
        QFETCH(QString, defaultAcl);
        QTemporaryDir dir;
        if (!defaultAcl.isEmpty()) {
            QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("setfacl")).isEmpty(), "setfacl (package acl) is missing");
            bool ok = false;
            run(QStringLiteral("setfacl"), {QStringLiteral("-d"), QStringLiteral("-m"), defaultAcl, dir.path()}, &ok);
            if (!ok)
                QSKIP("this file system keeps no ACL");
        }
        const UmaskScope mask{mode_t(umask)};
        const QString measure = dir.filePath(QStringLiteral("touched"));
        const int fd = ::open(QFile::encodeName(measure).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        QVERIFY(fd >= 0);
        ::close(fd);
        const QString path = dir.filePath(QStringLiteral("new.fyk"));
        QCOMPARE(int(DocumentWriter::write(path, m_doc)), int(W::Saved));
        QCOMPARE(int(statusOf(path).mode), int(statusOf(measure).mode));
        QCOMPARE(int(statusOf(path).gid), int(statusOf(measure).gid));
        QCOMPARE(aclOf(path), aclOf(measure));
        if (!defaultAcl.isEmpty())
            QVERIFY(aclOf(path).contains(QLatin1String("user:4242:rw-")));
    }
};

QTEST_GUILESS_MAIN(TestSaveTarget)
#include "tst_savetarget.moc"
