#include "AtomicFile.h"

#include "FileIdentity.h"
#include "LeftoverTemporaries.h"
#include "PathResolution.h"
#include "TempFileAccess.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

std::atomic<QRandomGenerator *> g_testNames{nullptr};
std::atomic<bool> g_namedForTests{false};

quint32 randomPart()
{
    QRandomGenerator *generator = g_testNames.load();
    return generator ? generator->generate() : QRandomGenerator::global()->generate();
}

bool hasDescriptorPaths()
{
    static const bool has = ::access("/proc/self/fd", X_OK) == 0;
    return has;
}

// Whether a failed link() or flagged rename means that the file system lacks the call (rather
// than refusing this file).
bool unsupported(int err)
{
    return err == EPERM || err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP || err == EXDEV
           || err == EMLINK;
}

// Gives the name `from` in fromDir the name `to` in toDir, only when no file has that name: one
// rename where the file system can refuse an existing name itself, else a hard link (which
// never replaces) and the removal of the first name. -1 with errno EEXIST when the name is taken.
int renameNoReplace(int fromDir, const QByteArray &from, int toDir, const QByteArray &to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(fromDir, from.constData(), toDir, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (!unsupported(errno))
        return -1;
#endif
    if (::linkat(fromDir, from.constData(), toDir, to.constData(), 0) == 0) {
        ::unlinkat(fromDir, from.constData(), 0);
        return 0;
    }
    if (!unsupported(errno))
        return -1;
    // A file system with neither: the name is looked at just before the rename.
    struct stat st;
    if (::fstatat(toDir, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(fromDir, from.constData(), toDir, to.constData());
}

// Links the open file fd under name in dirFd; never replaces (EEXIST).
int linkOpenFile(int fd, int dirFd, const QByteArray &name)
{
    if (hasDescriptorPaths()
        && ::linkat(AT_FDCWD, descriptorPath(fd).constData(), dirFd, name.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (hasDescriptorPaths() && errno != ENOENT && errno != EPERM && errno != EACCES)
        return -1;
    return ::linkat(fd, "", dirFd, name.constData(), AT_EMPTY_PATH);
}

// Why the links on the way to a held target are not followed: UntrustedLink, LinkLoop or None.
WriteFailure linksRefused(const HeldTarget &held)
{
    if (!held.refusedLink.isEmpty())
        return WriteFailure::UntrustedLink;
    return held.error == ELOOP ? WriteFailure::LinkLoop : WriteFailure::None;
}

// Why the existing file st, name in dirFd, is not replaced: ReadOnlyTarget when it is read-only
// by its mode bits or for this user (the system's own check grants root everything),
// OwnedByOther or GroupNotHeld when its owner or group could not be kept; None otherwise.
WriteFailure replacementRefused(int dirFd, const QByteArray &name, const struct stat &st)
{
    const bool noWriteBits = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (noWriteBits || ::faccessat(dirFd, name.constData(), W_OK, AT_EACCESS) != 0) {
        if (noWriteBits || errno == EACCES || errno == EPERM)
            return WriteFailure::ReadOnlyTarget;
    }
    return ownershipKept(st);
}

} // namespace

QString AtomicFile::resolvedTarget(const QString &path)
{
    return QFile::decodeName(resolvePath(encoded(path), true).path);
}

WriteFailure AtomicFile::refusedTarget(const QString &path)
{
    const HeldTarget held = openTarget(encoded(path), true);
    WriteFailure refused = linksRefused(held);
    struct stat st;
    if (refused == WriteFailure::None && held.error == 0 && held.name != "."
        && ::fstatat(held.folderFd, held.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
        refused = replacementRefused(held.folderFd, held.name, st);
    if (held.folderFd >= 0)
        ::close(held.folderFd);
    return refused;
}

bool AtomicFile::isReadOnlyFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return false;
    const QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !(info.permissions() & writeBits) || !info.isWritable();
}

void AtomicFile::setNameGeneratorForTests(QRandomGenerator *generator)
{
    g_testNames.store(generator);
}

void AtomicFile::setNamedTemporariesForTests(bool on)
{
    g_namedForTests.store(on);
}

AtomicFile::AtomicFile(const QString &target, QObject *parent)
    : QIODevice(parent)
    , m_given(target)
{
    m_target = resolvedTarget(target);
}

AtomicFile::~AtomicFile()
{
    abandon();
    releaseFolder();
}

void AtomicFile::releaseFolder()
{
    if (m_targetFd >= 0)
        ::close(m_targetFd);
    if (m_dirFd >= 0)
        ::close(m_dirFd);
    m_targetFd = -1;
    m_dirFd = -1;
    m_dirSyncable = false;
}

void AtomicFile::setTempTag(const QString &tag)
{
    if (isTemporaryTag(tag))
        m_tag = tag;
    else
        qWarning("AtomicFile: %s is no tag of the write road's temporaries; \"part\" is used", qUtf8Printable(tag));
}

WriteFailure AtomicFile::failureOf(int err)
{
    switch (err) {
    case 0:
        return WriteFailure::Other;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return WriteFailure::DiskFull;
    case EFBIG:
        return WriteFailure::FileTooLarge;
    case EACCES:
    case EPERM:
    case EROFS:
        return WriteFailure::NoPermission;
    case EBUSY:
    case ETXTBSY:
        return WriteFailure::TargetInUse;
    case EISDIR:
        return WriteFailure::TargetIsFolder;
    case ENOENT:
    case ENOTDIR:
        return WriteFailure::FolderMissing;
    case EEXIST:
        return WriteFailure::TargetExists;
    case ELOOP:
        return WriteFailure::LinkLoop;
    default:
        return WriteFailure::Other;
    }
}

void AtomicFile::fail(WriteFailure failure, const QString &what, int err)
{
    if (m_failure != WriteFailure::None)
        return; // the first failure is the cause
    m_failure = failure;
    m_detail = err ? QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(err))) : what;
    setErrorString(m_detail);
    qWarning("%s", qUtf8Printable(m_detail));
}

QString AtomicFile::tempPath() const
{
    if (!m_open)
        return QString();
    if (!m_tempName.isEmpty())
        return QFile::decodeName(encoded(QFileInfo(m_target).absolutePath()) + '/' + m_tempName);
    return QFile::decodeName(descriptorPath(m_lockFd));
}

QString AtomicFile::tempLabel() const
{
    return m_tempName.isEmpty() ? QStringLiteral("the new %1").arg(m_target)
                                : QFileInfo(m_target).absolutePath() + QLatin1Char('/') + QFile::decodeName(m_tempName);
}

// Finds the file to write as the system does, holds its folder open and notes the file it
// replaces (or that there is none).
bool AtomicFile::holdTarget()
{
    releaseFolder();
    if (m_given.isEmpty()) {
        fail(WriteFailure::Other, QStringLiteral("no file name"), 0);
        return false;
    }
    // A name that is only created is not followed when it is a link: the link is a file there.
    const HeldTarget held = openTarget(encoded(m_given), !m_newOnly);
    m_target = held.name.isEmpty() ? resolvedTarget(m_given)
                                   : QFile::decodeName(held.name == "." ? held.folder : held.folder + '/' + held.name);
    const WriteFailure links = linksRefused(held);
    if (links == WriteFailure::UntrustedLink) {
        fail(WriteFailure::UntrustedLink,
             QStringLiteral("%1 is a link of another user in a folder everyone may write; it is not followed")
                 .arg(QFile::decodeName(held.refusedLink)),
             0);
        return false;
    }
    if (links == WriteFailure::LinkLoop) {
        fail(WriteFailure::LinkLoop,
             QStringLiteral("the symbolic links of %1 loop or are more than %2").arg(m_given).arg(kMaxLinkHops),
             held.error);
        return false;
    }
    if (held.error != 0) {
        const WriteFailure cause = held.error == EACCES || held.error == EPERM ? WriteFailure::NoPermission
                                   : held.error == EISDIR                    ? WriteFailure::TargetIsFolder
                                                                             : WriteFailure::FolderMissing;
        fail(cause, QStringLiteral("the folder of %1 cannot be opened").arg(m_given), held.error);
        return false;
    }
    if (held.name == ".") {
        ::close(held.folderFd);
        fail(WriteFailure::TargetIsFolder, QStringLiteral("%1 is a folder").arg(m_target), 0);
        return false;
    }
    m_name = held.name;
    // Opened for reading where the user may, to be synced and listed; else as found.
    m_dirFd = ::openat(held.folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    m_dirSyncable = m_dirFd >= 0;
    if (m_dirSyncable)
        ::close(held.folderFd);
    else
        m_dirFd = held.folderFd;

    // The name is opened first and the file found looked at through what was opened: another
    // save may rename its file onto the name at any moment, and a look by name before the open
    // would take that for a change of the target (the file held is the one replaced).
    m_targetFd = ::openat(m_dirFd, m_name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (m_targetFd < 0) {
        if (errno == ENOENT)
            return true;   // a new file
        const int err = errno;
        fail(failureOf(err), QStringLiteral("cannot open %1").arg(m_target), err);
        return false;
    }
    struct stat st;
    if (::fstat(m_targetFd, &st) != 0) {
        const int err = errno;
        fail(failureOf(err), QStringLiteral("cannot look at %1").arg(m_target), err);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        fail(WriteFailure::TargetIsFolder, QStringLiteral("%1 is a folder").arg(m_target), 0);
        return false;
    }
    if (m_newOnly) {
        fail(WriteFailure::TargetExists, QStringLiteral("%1 exists already").arg(m_target), 0);
        return false;
    }
    // A link put there after the path was resolved.
    if (S_ISLNK(st.st_mode)) {
        fail(WriteFailure::TargetChanged, QStringLiteral("%1 changed while it was looked at").arg(m_target), 0);
        return false;
    }
    m_targetDev = st.st_dev;
    m_targetIno = st.st_ino;
    // A read-only file, or one whose owner or group this user cannot give the new file, is left as it is.
    const WriteFailure refused = replacementRefused(m_dirFd, m_name, st);
    if (refused == WriteFailure::ReadOnlyTarget) {
        fail(refused, QStringLiteral("%1 is read-only").arg(m_target), 0);
        return false;
    }
    if (refused != WriteFailure::None) {
        fail(refused,
             refused == WriteFailure::OwnedByOther ? QStringLiteral("%1 belongs to another user").arg(m_target)
                                                   : QStringLiteral("%1 belongs to a group this user is not in").arg(m_target),
             0);
        return false;
    }
    return true;
}

bool AtomicFile::open(OpenMode mode)
{
    if (isOpen() || m_fd >= 0 || m_open) {
        qWarning("AtomicFile: %s is open already", qUtf8Printable(m_target));
        return false;
    }
    m_failure = WriteFailure::None;
    m_detail.clear();
    if ((mode & ~(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered)) != 0 ||
        !(mode & QIODevice::WriteOnly)) {
        fail(WriteFailure::Other, QStringLiteral("%1: only writing is supported").arg(m_target), 0);
        return false;
    }
    if (!holdTarget() || !createTemp(mode)) {
        releaseFolder();
        return false;
    }
    // What killed writers of this target left here goes now that this writer's own temporary
    // is locked.
    if (m_dirSyncable)
        removeLeftoverTemporaries(m_dirFd, m_name);
    return QIODevice::open((mode & QIODevice::ReadWrite) | QIODevice::Unbuffered);
}

// An unnamed file in the held folder where the file system makes them, else a named one;
// private (0600) until it is whole, locked before its first byte.
bool AtomicFile::createTemp(OpenMode mode)
{
    const int access = (mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY;
    m_tempName.clear();
    errno = 0;
    if (!g_namedForTests.load())
        m_fd = ::openat(m_dirFd, ".", O_TMPFILE | access | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        const int err = errno;
        // Without unnamed files the system answers so (or, before them, takes the flag for a
        // folder's); every other answer is the folder's own.
        const bool lacking = err == 0 || err == EOPNOTSUPP || err == ENOTSUP || err == EISDIR || err == EINVAL;
        if (!lacking || !createNamedTemp(access)) {
            const int cause = lacking ? errno : err;
            // A folder that is there but takes no new file (the system's own folders answer
            // that the name does not exist) is not a missing folder.
            WriteFailure failure = failureOf(cause);
            if (failure == WriteFailure::NoPermission || failure == WriteFailure::FolderMissing)
                failure = WriteFailure::FolderTakesNoFile;
            fail(failure, QStringLiteral("cannot create a file in %1").arg(QFileInfo(m_target).absolutePath()), cause);
            m_tempName.clear();
            return false;
        }
    } else if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        qWarning("AtomicFile: the new %s cannot be locked (%s)", qUtf8Printable(m_target), std::strerror(errno));
    }
    // The lock lives on a descriptor of its own: the writing one is closed before the rename.
    m_lockFd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    m_open = true;
    m_finished = false;
    return true;
}

// A fresh name of the road's own beside the target (O_EXCL: never someone else's file), locked
// and still naming the new file once locked (a cleaner may have met it unlocked and removed it).
bool AtomicFile::createNamedTemp(int access)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray name = temporaryName(m_name, randomPart(), m_tag);
        errno = 0;
        const int fd = ::openat(m_dirFd, name.constData(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno != EEXIST)
                return false;
            continue;
        }
        struct stat own;
        struct stat named;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &own) == 0
            && ::fstatat(m_dirFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(own, named)) {
            m_fd = fd;
            m_tempName = name;
            return true;
        }
        // Another writer's cleanup holds this new, empty file at this moment (and removes it):
        // another name rather than wait.
        ::close(fd);
    }
    errno = EEXIST;
    return false;
}

qint64 AtomicFile::readData(char *data, qint64 maxSize)
{
    if (m_fd < 0)
        return -1;
    for (;;) {
        const ssize_t n = ::read(m_fd, data, size_t(maxSize));
        if (n >= 0)
            return n;
        if (errno != EINTR)
            return -1;
    }
}

qint64 AtomicFile::writeData(const char *data, qint64 size)
{
    if (m_fd < 0 || m_failure != WriteFailure::None)
        return -1;
    // A disk that fills up takes part of a write without an error; writing on until all is
    // taken or the system refuses gives the cause.
    qint64 done = 0;
    while (done < size) {
        errno = 0;
        const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        const int err = n == 0 ? ENOSPC : errno;
        fail(failureOf(err), QStringLiteral("cannot write %1").arg(tempLabel()), err);
        return -1;
    }
    return done;
}

bool AtomicFile::copyFrom(QIODevice &source)
{
    if (m_fd < 0)
        return false;
    // One buffer for the whole copy, no larger than what is left of the source.
    const qint64 left = source.isSequential() ? (1 << 20) : source.size() - source.pos();
    QByteArray chunk(int(qBound<qint64>(1, left, 1 << 20)), Qt::Uninitialized);
    for (;;) {
        const qint64 n = source.read(chunk.data(), chunk.size());
        if (n == 0)
            return true;
        if (n < 0) {
            fail(WriteFailure::Other, QStringLiteral("cannot read %1: %2").arg(tempLabel(), source.errorString()), 0);
            return false;
        }
        if (write(chunk.constData(), n) != n)
            return false;
    }
}

bool AtomicFile::copyFromReplaced()
{
    if (m_fd < 0)
        return false;
    if (m_targetFd < 0) {
        fail(WriteFailure::Other, QStringLiteral("cannot read %1: there is no such file").arg(m_target), 0);
        return false;
    }
    QFile in(QFile::decodeName(descriptorPath(m_targetFd)));
    if (!in.open(QIODevice::ReadOnly)) {
        fail(WriteFailure::NoPermission, QStringLiteral("cannot read %1: %2").arg(m_target, in.errorString()), 0);
        return false;
    }
    return copyFrom(in);
}

bool AtomicFile::seek(qint64 pos)
{
    if (m_fd < 0 || ::lseek(m_fd, off_t(pos), SEEK_SET) != off_t(pos))
        return false;
    return QIODevice::seek(pos);
}

qint64 AtomicFile::size() const
{
    struct stat st;
    if (m_fd >= 0 && ::fstat(m_fd, &st) == 0)
        return qint64(st.st_size);
    return 0;
}

// Gives the temporary the access of the file it replaces (or of a new file), syncs and closes
// it: false (the cause kept) when it is not whole on the disk.
bool AtomicFile::finishTemp(bool replacing)
{
    if (m_failure == WriteFailure::None) {
        QString why;
        WriteFailure cause = WriteFailure::Other;
        bool given = false;
        if (replacing && m_targetFd >= 0) {
            given = giveReplacedFileAccess(m_fd, m_dirFd, m_name.constData(), m_targetFd, &cause, &why);
        } else {
            given = giveNewFileAccess(m_fd, m_dirFd, encoded(QFileInfo(m_target).absolutePath()).constData(), &why);
            cause = failureOf(errno);
        }
        if (!given)
            fail(cause, why, 0);
    }
    if (m_failure == WriteFailure::None) {
        errno = 0;
        if (::fsync(m_fd) != 0) {
            const int err = errno;
            fail(failureOf(err), QStringLiteral("cannot write %1 to the disk").arg(tempLabel()), err);
        }
    }
    if (m_fd >= 0) {
        // A file system may report a write it could not place only here (a network file
        // system, a delayed allocation): a failed close is a failed write.
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && m_failure == WriteFailure::None) {
            const int err = errno;
            fail(failureOf(err), QStringLiteral("cannot write %1").arg(tempLabel()), err);
        }
    }
    QIODevice::close();
    m_finished = m_failure == WriteFailure::None;
    return m_finished;
}

// An unnamed temporary gets its hidden name of the road's own beside the target, for the one
// rename onto the target (a link never replaces a file: a name taken meanwhile takes another).
bool AtomicFile::nameTemp()
{
    if (!m_tempName.isEmpty())
        return true;
    int err = EEXIST;
    for (int attempt = 0; attempt < 16 && err == EEXIST; ++attempt) {
        const QByteArray name = temporaryName(m_name, randomPart(), m_tag);
        if (linkOpenFile(m_lockFd, m_dirFd, name) == 0) {
            m_tempName = name;
            return true;
        }
        err = errno;
    }
    fail(failureOf(err), QStringLiteral("cannot give the new %1 a name in its folder").arg(m_target), err);
    return false;
}

// The name still names the file found at open() (or still none), or a regular file of this
// user that another save put there meanwhile: the rename replaces nothing else.
bool AtomicFile::targetUnchanged()
{
    struct stat st;
    if (::fstatat(m_dirFd, m_name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return true;   // free (again): the rename creates it, with the access found at open()
    if (S_ISDIR(st.st_mode)) {
        fail(WriteFailure::TargetIsFolder, QStringLiteral("%1 became a folder").arg(m_target), 0);
        return false;
    }
    if (m_newOnly)
        return true;   // the rename itself refuses any file there
    if (m_targetFd >= 0 && st.st_dev == m_targetDev && st.st_ino == m_targetIno)
        return true;
    if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1)
        return true;
    fail(WriteFailure::TargetChanged,
         QStringLiteral("%1 is no longer the file that was being saved (a link or another user's file took its "
                        "name); it is not replaced")
             .arg(m_target),
         0);
    return false;
}

// The file about to be replaced, as found at open(), gets the name keepOldAs as well: a hard
// link (nothing is copied, and a name taken meanwhile is refused), or a copy where the file
// system has no links.
bool AtomicFile::keepReplacedFile(const QString &keepOldAs)
{
    if (m_targetFd < 0) {
        fail(WriteFailure::FolderMissing, QStringLiteral("cannot keep %1: there is no such file").arg(m_target), 0);
        return false;
    }
    if (::linkat(AT_FDCWD, descriptorPath(m_targetFd).constData(), AT_FDCWD, encoded(keepOldAs).constData(),
                 AT_SYMLINK_FOLLOW) == 0)
        return true;
    const int err = errno;
    if (!unsupported(err) && err != ENOENT) {
        fail(failureOf(err), QStringLiteral("cannot keep %1 as %2").arg(m_target, keepOldAs), err);
        return false;
    }
    WriteFailure cause = WriteFailure::None;
    QString detail;
    if (!copyFile(QFile::decodeName(descriptorPath(m_targetFd)), keepOldAs, true, &cause, &detail)) {
        fail(cause, QStringLiteral("cannot keep %1 as %2: %3").arg(m_target, keepOldAs, detail), 0);
        return false;
    }
    return true;
}

// The one rename of the road, within the held folder.
bool AtomicFile::moveOntoTarget()
{
    errno = 0;
    const int rc = m_newOnly ? renameNoReplace(m_dirFd, m_tempName, m_dirFd, m_name)
                             : ::renameat(m_dirFd, m_tempName.constData(), m_dirFd, m_name.constData());
    if (rc != 0) {
        const int err = errno;
        fail(failureOf(err), QStringLiteral("cannot replace %1").arg(m_target), err);
        return false;
    }
    return true;
}

// Makes a finished rename durable; a failure here does not undo the replace.
void AtomicFile::syncFolder()
{
    if (m_dirSyncable)
        ::fsync(m_dirFd);
}

bool AtomicFile::commit(const QString &keepOldAs)
{
    if (!m_open) {
        if (m_failure == WriteFailure::None)
            fail(WriteFailure::Other, QStringLiteral("%1 was not opened").arg(m_target), 0);
        return false;
    }
    if (!m_finished && !finishTemp(!m_newOnly)) {
        removeTemp();
        return false;
    }
    const bool keep = !keepOldAs.isEmpty();
    if (!nameTemp() || !targetUnchanged() || (keep && !keepReplacedFile(keepOldAs))) {
        removeTemp();
        return false;
    }
    if (!moveOntoTarget()) {
        if (keep)
            ::unlink(encoded(keepOldAs).constData()); // made just now, for this replace only
        removeTemp();
        return false;
    }
    m_tempName.clear();
    m_open = false;
    releaseLock();   // only now: until the rename, the temporary was a live writer's
    syncFolder();
    releaseFolder();
    return true;
}

bool AtomicFile::keepAs(const QString &name)
{
    if (!m_open) {
        if (m_failure == WriteFailure::None)
            fail(WriteFailure::Other, QStringLiteral("%1 was not opened").arg(m_target), 0);
        return false;
    }
    if (m_failure == WriteFailure::TargetExists) {
        // An earlier name was taken; the temporary is whole and waits for another.
        m_failure = WriteFailure::None;
        m_detail.clear();
    }
    if (!m_finished && !finishTemp(false)) {
        removeTemp();
        return false;
    }
    // A name beside the target is given in the held folder (which may have been renamed).
    const QString folder = QFileInfo(m_target).absolutePath();
    const bool beside = !name.contains(QLatin1Char('/')) || QFileInfo(name).absolutePath() == folder;
    const int toDir = beside ? m_dirFd : AT_FDCWD;
    const QByteArray to = beside ? encoded(QFileInfo(name).fileName()) : encoded(name);
    const int rc = m_tempName.isEmpty() ? linkOpenFile(m_lockFd, toDir, to) : renameNoReplace(m_dirFd, m_tempName, toDir, to);
    if (rc != 0) {
        const int err = errno;
        fail(failureOf(err), QStringLiteral("cannot keep %1 as %2").arg(tempLabel(), name), err);
        if (err != EEXIST)
            removeTemp();
        return false;
    }
    m_tempName.clear();
    m_open = false;
    releaseLock();
    if (beside)
        syncFolder();
    releaseFolder();
    return true;
}

void AtomicFile::releaseLock()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}

void AtomicFile::removeTemp()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempName.isEmpty()) {
        // Only while the name is still this temporary's.
        struct stat own;
        struct stat named;
        if (m_lockFd >= 0 && ::fstat(m_lockFd, &own) == 0
            && ::fstatat(m_dirFd, m_tempName.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(own, named))
            ::unlinkat(m_dirFd, m_tempName.constData(), 0);
    }
    m_tempName.clear();
    releaseLock();   // after the removal: a cleaner never meets an unlocked temporary of a live writer
    m_open = false;
    m_finished = false;
}

void AtomicFile::abandon()
{
    removeTemp();
    if (isOpen())
        QIODevice::close();
}

void AtomicFile::close()
{
    abandon();
}

bool AtomicFile::writeWhole(const QString &target, const QByteArray &data, WriteFailure *failure, QString *detail)
{
    AtomicFile file(target);
    const bool ok = file.open() && file.write(data) == data.size() && file.commit();
    if (failure)
        *failure = file.failure();
    if (detail)
        *detail = file.detail();
    return ok;
}

bool AtomicFile::copyFile(const QString &source, const QString &target, bool newOnly, WriteFailure *failure,
                          QString *detail)
{
    AtomicFile file(target);
    file.setNewOnly(newOnly);
    QFile in(source);
    bool ok = false;
    if (!in.open(QIODevice::ReadOnly))
        file.fail(WriteFailure::Other, QStringLiteral("cannot read %1: %2").arg(source, in.errorString()), 0);
    else
        ok = file.open() && file.copyFrom(in) && file.commit();
    if (failure)
        *failure = file.failure();
    if (detail)
        *detail = file.detail();
    return ok;
}

} // namespace platform
