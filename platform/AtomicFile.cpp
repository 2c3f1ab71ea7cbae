#include "AtomicFile.h"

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
#include <cstdio>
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

quint32 randomPart()
{
    QRandomGenerator *generator = g_testNames.load();
    return generator ? generator->generate() : QRandomGenerator::global()->generate();
}

QString folderOf(const QString &path)
{
    QByteArray folder;
    QByteArray name;
    splitPath(encoded(path), &folder, &name);
    return QFile::decodeName(folder);
}

QString nameOf(const QString &path)
{
    QByteArray folder;
    QByteArray name;
    splitPath(encoded(path), &folder, &name);
    return QFile::decodeName(name);
}

bool isFolder(const QString &path)
{
    struct stat st;
    return ::stat(encoded(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether a name is taken (by anything, a dangling link too).
bool isTaken(const QString &path)
{
    struct stat st;
    return ::lstat(encoded(path).constData(), &st) == 0;
}

// Makes a finished rename durable; a failure here does not undo the replace.
void syncFolder(const QString &folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Whether a failed link() or flagged rename means that the file system lacks the call (rather
// than refusing this file).
bool unsupported(int err)
{
    return err == EPERM || err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP || err == EXDEV
           || err == EMLINK;
}

// Gives from the name to, only when no file has that name: one rename where the file system
// can refuse an existing name itself, else a hard link (which never replaces) and the removal
// of the first name. -1 with errno EEXIST when the name is taken.
int renameNoReplace(const QByteArray &from, const QByteArray &to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (!unsupported(errno))
        return -1;
#endif
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (!unsupported(errno))
        return -1;
    // A file system with neither: the name is looked at just before the rename.
    struct stat st;
    if (::lstat(to.constData(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from.constData(), to.constData());
}

} // namespace

QString AtomicFile::resolvedTarget(const QString &path)
{
    return QFile::decodeName(resolvePath(encoded(path), true).path);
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

AtomicFile::AtomicFile(const QString &target, QObject *parent)
    : QIODevice(parent)
    , m_given(target)
{
    resolveNames();
}

AtomicFile::~AtomicFile()
{
    abandon();
}

// The names as the system resolves them now (the links may have changed since construction).
void AtomicFile::resolveNames()
{
    m_named.clear();
    m_target.clear();
    m_resolveError = 0;
    if (m_given.isEmpty())
        return;
    const ResolvedPath named = resolvePath(encoded(m_given), false);
    const ResolvedPath target = resolvePath(encoded(m_given), true);
    m_named = QFile::decodeName(named.path);
    m_target = QFile::decodeName(target.path);
    m_resolveError = named.error ? named.error : target.error;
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

bool AtomicFile::open(OpenMode mode)
{
    if (isOpen() || m_fd >= 0 || !m_temp.isEmpty()) {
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
    resolveNames();
    if (m_target.isEmpty()) {
        fail(WriteFailure::Other, QStringLiteral("no file name"), 0);
        return false;
    }
    if (m_resolveError) {
        fail(WriteFailure::LinkLoop,
             QStringLiteral("the symbolic links of %1 loop or are more than %2").arg(m_given).arg(kMaxLinkHops),
             m_resolveError);
        return false;
    }
    // A name that is only created is not followed when it is a link: the link is a file there.
    if (m_newOnly)
        m_target = m_named;
    if (isFolder(m_target)) {
        fail(WriteFailure::TargetIsFolder, QStringLiteral("%1 is a folder").arg(m_target), 0);
        return false;
    }
    if (isReadOnlyFile(m_target)) {
        fail(WriteFailure::ReadOnlyTarget, QStringLiteral("%1 is read-only").arg(m_target), 0);
        return false;
    }
    // A file whose owner or group this user cannot give the new file is left as it is.
    const WriteFailure kept = m_newOnly ? WriteFailure::None : ownershipKeptAt(AT_FDCWD, encoded(m_target).constData());
    if (kept != WriteFailure::None) {
        fail(kept,
             kept == WriteFailure::OwnedByOther ? QStringLiteral("%1 belongs to another user").arg(m_target)
                                                : QStringLiteral("%1 belongs to a group this user is not in").arg(m_target),
             0);
        return false;
    }
    if (m_newOnly && isTaken(m_target)) {
        fail(WriteFailure::TargetExists, QStringLiteral("%1 exists already").arg(m_target), 0);
        return false;
    }
    const QString folder = folderOf(m_target);
    if (!isFolder(folder)) {
        fail(WriteFailure::FolderMissing, QStringLiteral("the folder %1 does not exist").arg(folder), 0);
        return false;
    }
    if (!createTemp(mode, folder, nameOf(m_target)))
        return false;
    // What killed writers left here goes now that this writer's own temporary is locked.
    removeLeftoverTemporaries(encoded(folder));
    return QIODevice::open((mode & QIODevice::ReadWrite) | QIODevice::Unbuffered);
}

// A fresh name beside the target (O_EXCL: never someone else's file), private (0600) until it
// is whole, locked before its first byte.
bool AtomicFile::createTemp(OpenMode mode, const QString &folder, const QString &name)
{
    const int access = (mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY;
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        m_temp = folder + QLatin1Char('/') + temporaryName(name, randomPart(), m_tag);
        errno = 0;
        m_fd = ::open(encoded(m_temp).constData(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0) {
            if (errno != EEXIST)
                break;
            continue;
        }
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            break;
        const int err = errno;
        if (err == EWOULDBLOCK) {
            // Another writer's cleanup is looking at this new, empty file at this moment (it
            // leaves empty ones): take another name rather than wait.
            ::unlink(encoded(m_temp).constData());
            ::close(m_fd);
            m_fd = -1;
            errno = err;
            continue;
        }
        qWarning("AtomicFile: %s cannot be locked (%s); another save may take it for a killed one's",
                 qUtf8Printable(m_temp), std::strerror(err));
    }
    if (m_fd < 0) {
        const int err = errno;
        // A folder that is there but takes no new file (the system's own folders answer that
        // the name does not exist) is not a missing folder.
        WriteFailure cause = failureOf(err);
        if ((cause == WriteFailure::NoPermission || cause == WriteFailure::FolderMissing) && isFolder(folder))
            cause = WriteFailure::FolderTakesNoFile;
        fail(cause, QStringLiteral("cannot create a file in %1").arg(folder), err);
        m_temp.clear();
        return false;
    }
    // The lock lives on a descriptor of its own: the writing one is closed before the rename.
    m_lockFd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    m_finished = false;
    return true;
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
        fail(failureOf(err), QStringLiteral("cannot write %1").arg(m_temp), err);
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
            fail(WriteFailure::Other, QStringLiteral("cannot read %1: %2").arg(m_temp, source.errorString()), 0);
            return false;
        }
        if (write(chunk.constData(), n) != n)
            return false;
    }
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
        const int replaced = replacing ? openForAccess(AT_FDCWD, encoded(m_target).constData()) : -1;
        const int openError = errno;
        bool given = false;
        if (replacing && replaced < 0 && openError != ENOENT) {
            why = QStringLiteral("cannot read the access of %1: %2").arg(m_target, QString::fromLocal8Bit(std::strerror(openError)));
            cause = failureOf(openError);
        } else if (replaced >= 0) {
            given = giveReplacedFileAccess(m_fd, AT_FDCWD, encoded(m_target).constData(), replaced, &cause, &why);
            ::close(replaced);
        } else {
            const QByteArray folderPath = encoded(folderOf(m_temp));
            const int folder = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            given = giveNewFileAccess(m_fd, folder, folderPath.constData(), &why);
            cause = failureOf(errno);
            if (folder >= 0)
                ::close(folder);
        }
        if (!given)
            fail(cause, why, 0);
    }
    if (m_failure == WriteFailure::None) {
        errno = 0;
        if (::fsync(m_fd) != 0) {
            const int err = errno;
            fail(failureOf(err), QStringLiteral("cannot write %1 to the disk").arg(m_temp), err);
        }
    }
    if (m_fd >= 0) {
        // A file system may report a write it could not place only here (a network file
        // system, a delayed allocation): a failed close is a failed write.
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && m_failure == WriteFailure::None) {
            const int err = errno;
            fail(failureOf(err), QStringLiteral("cannot write %1").arg(m_temp), err);
        }
    }
    QIODevice::close();
    m_finished = m_failure == WriteFailure::None;
    return m_finished;
}

// The file about to be replaced gets the name keepOldAs as well: a hard link (nothing is
// copied, and a name taken meanwhile is refused), or a copy where the file system has no links.
bool AtomicFile::keepReplacedFile(const QString &keepOldAs)
{
    if (::link(encoded(m_target).constData(), encoded(keepOldAs).constData()) == 0)
        return true;
    const int err = errno;
    if (!unsupported(err)) {
        fail(failureOf(err), QStringLiteral("cannot keep %1 as %2").arg(m_target, keepOldAs), err);
        return false;
    }
    WriteFailure cause = WriteFailure::None;
    QString detail;
    if (!copyFile(m_target, keepOldAs, true, &cause, &detail)) {
        fail(cause, QStringLiteral("cannot keep %1 as %2: %3").arg(m_target, keepOldAs, detail), 0);
        return false;
    }
    return true;
}

// The one rename of the road.
bool AtomicFile::moveOntoTarget()
{
    errno = 0;
    const QByteArray from = encoded(m_temp);
    const QByteArray to = encoded(m_target);
    const int rc = m_newOnly ? renameNoReplace(from, to) : std::rename(from.constData(), to.constData());
    if (rc != 0) {
        const int err = errno;
        fail(failureOf(err), QStringLiteral("cannot replace %1").arg(m_target), err);
        return false;
    }
    return true;
}

bool AtomicFile::commit(const QString &keepOldAs)
{
    if (m_temp.isEmpty()) {
        if (m_failure == WriteFailure::None)
            fail(WriteFailure::Other, QStringLiteral("%1 was not opened").arg(m_target), 0);
        return false;
    }
    if (!m_finished && !finishTemp(!m_newOnly)) {
        removeTemp();
        return false;
    }
    const bool keep = !keepOldAs.isEmpty();
    if (keep && !keepReplacedFile(keepOldAs)) {
        removeTemp();
        return false;
    }
    if (!moveOntoTarget()) {
        if (keep)
            ::unlink(encoded(keepOldAs).constData()); // made just now, for this replace only
        removeTemp();
        return false;
    }
    m_temp.clear();
    releaseLock();   // only now: until the rename, the temporary was a live writer's
    syncFolder(folderOf(m_target));
    return true;
}

bool AtomicFile::keepAs(const QString &name)
{
    if (m_temp.isEmpty()) {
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
    const QString path = name.contains(QLatin1Char('/')) ? name : folderOf(m_temp) + QLatin1Char('/') + name;
    if (renameNoReplace(encoded(m_temp), encoded(path)) != 0) {
        const int err = errno;
        fail(failureOf(err), QStringLiteral("cannot keep %1 as %2").arg(m_temp, path), err);
        if (err != EEXIST)
            removeTemp();
        return false;
    }
    m_temp.clear();
    releaseLock();
    syncFolder(folderOf(path));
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
    if (!m_temp.isEmpty())
        ::unlink(encoded(m_temp).constData());
    m_temp.clear();
    releaseLock();   // after the removal: a cleaner never meets an unlocked temporary of a live writer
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
