#include "AtomicFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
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
    const QFileInfo info(path);
    if (info.isSymLink())
        return QFileInfo(info.symLinkTarget()).absoluteFilePath();
    return info.absoluteFilePath();
}

bool AtomicFile::isReadOnlyFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return false;
    const QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !(info.permissions() & writeBits) || !info.isWritable();
}

AtomicFile::AtomicFile(const QString &target, QObject *parent)
    : QIODevice(parent)
    , m_named(target.isEmpty() ? QString() : QFileInfo(target).absoluteFilePath())
    , m_target(target.isEmpty() ? QString() : resolvedTarget(target))
{
}

AtomicFile::~AtomicFile()
{
    abandon();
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
    if (isOpen() || m_fd >= 0 || m_handedOver) {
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
    if (m_target.isEmpty()) {
        fail(WriteFailure::Other, QStringLiteral("no file name"), 0);
        return false;
    }
    // A name that is only created is not followed when it is a link: the link is a file there.
    if (m_newOnly)
        m_target = m_named;
    const QFileInfo info(m_target);
    if (info.isDir()) {
        fail(WriteFailure::TargetIsFolder, QStringLiteral("%1 is a folder").arg(m_target), 0);
        return false;
    }
    if (isReadOnlyFile(m_target)) {
        fail(WriteFailure::ReadOnlyTarget, QStringLiteral("%1 is read-only").arg(m_target), 0);
        return false;
    }
    if (m_newOnly && (info.exists() || info.isSymLink())) {
        fail(WriteFailure::TargetExists, QStringLiteral("%1 exists already").arg(m_target), 0);
        return false;
    }
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        fail(WriteFailure::FolderMissing, QStringLiteral("the folder %1 does not exist").arg(folder), 0);
        return false;
    }

    // A fresh name beside the target (O_EXCL: never someone else's file); mode 0666 so that
    // the umask gives a new file the permissions any new file of the user gets.
    const int access = (mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY;
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        const QString name = QStringLiteral(".%1.%2.%3")
                                 .arg(info.fileName())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
                                 .arg(m_tag);
        m_temp = folder + QLatin1Char('/') + name;
        errno = 0;
        m_fd = ::open(encoded(m_temp).constData(), access | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        const int err = errno;
        // A folder that is there but takes no new file (the system's own folders answer that
        // the name does not exist) is not a missing folder.
        const WriteFailure cause = failureOf(err) == WriteFailure::FolderMissing && QFileInfo(folder).isDir()
                                       ? WriteFailure::NoPermission
                                       : failureOf(err);
        fail(cause, QStringLiteral("cannot create a file in %1").arg(folder), err);
        m_temp.clear();
        return false;
    }
    // A replaced file keeps its permissions.
    struct stat st;
    if (info.exists() && ::stat(encoded(m_target).constData(), &st) == 0)
        ::fchmod(m_fd, st.st_mode & 07777);
    return QIODevice::open((mode & QIODevice::ReadWrite) | QIODevice::Unbuffered);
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

QString AtomicFile::handOver()
{
    if (m_fd < 0 || m_failure != WriteFailure::None)
        return QString();
    const int fd = m_fd;
    m_fd = -1;
    QIODevice::close();
    if (::close(fd) != 0) {
        const int err = errno;
        fail(failureOf(err), QStringLiteral("cannot write %1").arg(m_temp), err);
        removeTemp();
        return QString();
    }
    m_handedOver = true;
    return m_temp;
}

// Syncs and closes the temporary: false (the cause kept) when it is not whole on the disk.
bool AtomicFile::finishTemp()
{
    if (m_handedOver) {
        // The library has closed the file; open it again only to sync it.
        m_fd = ::open(encoded(m_temp).constData(), O_WRONLY | O_CLOEXEC);
        if (m_fd < 0) {
            const int err = errno;
            fail(failureOf(err), QStringLiteral("cannot reopen %1").arg(m_temp), err);
        }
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
    return m_failure == WriteFailure::None;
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
    if (!finishTemp()) {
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
    m_handedOver = false;
    syncFolder(QFileInfo(m_target).absolutePath());
    return true;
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
    m_handedOver = false;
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
