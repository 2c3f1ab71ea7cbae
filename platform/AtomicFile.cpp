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
    if ((mode & ~(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) != 0 ||
        !(mode & QIODevice::WriteOnly)) {
        fail(WriteFailure::Other, QStringLiteral("%1: only writing is supported").arg(m_target), 0);
        return false;
    }
    if (m_target.isEmpty()) {
        fail(WriteFailure::Other, QStringLiteral("no file name"), 0);
        return false;
    }
    const QFileInfo info(m_target);
    if (info.isDir()) {
        fail(WriteFailure::TargetIsFolder, QStringLiteral("%1 is a folder").arg(m_target), 0);
        return false;
    }
    if (isReadOnlyFile(m_target)) {
        fail(WriteFailure::ReadOnlyTarget, QStringLiteral("%1 is read-only").arg(m_target), 0);
        return false;
    }
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        fail(WriteFailure::FolderMissing, QStringLiteral("the folder %1 does not exist").arg(folder), 0);
        return false;
    }

    // A fresh name beside the target (O_EXCL: never someone else's file); mode 0666 so that
    // the umask gives a new file the permissions any new file of the user gets.
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        const QString name = QStringLiteral(".%1.%2.part")
                                 .arg(info.fileName())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        m_temp = folder + QLatin1Char('/') + name;
        errno = 0;
        m_fd = ::open(encoded(m_temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        const int err = errno;
        fail(failureOf(err), QStringLiteral("cannot create a file in %1").arg(folder), err);
        m_temp.clear();
        return false;
    }
    // A replaced file keeps its permissions.
    struct stat st;
    if (info.exists() && ::stat(encoded(m_target).constData(), &st) == 0)
        ::fchmod(m_fd, st.st_mode & 07777);
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 AtomicFile::readData(char *, qint64)
{
    return -1;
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

bool AtomicFile::commit()
{
    if (m_temp.isEmpty()) {
        if (m_failure == WriteFailure::None)
            fail(WriteFailure::Other, QStringLiteral("%1 was not opened").arg(m_target), 0);
        return false;
    }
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
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && m_failure == WriteFailure::None) {
            const int err = errno;
            fail(failureOf(err), QStringLiteral("cannot write %1").arg(m_temp), err);
        }
    }
    QIODevice::close();
    if (m_failure != WriteFailure::None) {
        removeTemp();
        return false;
    }
    errno = 0;
    if (std::rename(encoded(m_temp).constData(), encoded(m_target).constData()) != 0) {
        const int err = errno;
        fail(failureOf(err), QStringLiteral("cannot replace %1").arg(m_target), err);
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

} // namespace platform
