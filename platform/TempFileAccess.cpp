#include "TempFileAccess.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {

const char kAccessAcl[] = "system.posix_acl_access";
const char kDefaultAcl[] = "system.posix_acl_default";

bool unsupported(int err)
{
    return err == ENOTSUP || err == EOPNOTSUPP;
}

QString systemWords(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The names of path's extended attributes, each ending in a zero byte; empty when it has none
// or the file system keeps none.
QByteArray attributeNames(const QByteArray &path)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::listxattr(path.constData(), nullptr, 0);
        if (size <= 0)
            return QByteArray();
        QByteArray names(int(size), Qt::Uninitialized);
        const ssize_t n = ::listxattr(path.constData(), names.data(), size_t(size));
        if (n >= 0) {
            names.truncate(int(n));
            return names;
        }
        if (errno != ERANGE)   // ERANGE: the list grew meanwhile
            return QByteArray();
    }
    return QByteArray();
}

// The value of one attribute; false when there is none (errno set).
bool attributeValue(const QByteArray &path, const char *name, QByteArray *value)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::getxattr(path.constData(), name, nullptr, 0);
        if (size < 0)
            return false;
        value->resize(int(size));
        const ssize_t n = ::getxattr(path.constData(), name, value->data(), size_t(size));
        if (n >= 0) {
            value->truncate(int(n));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}

// The process's umask, read without changing it: another thread may be creating a file.
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
        }
    }
    // A system without that line: set and restore it, one thread at a time.
    static std::mutex guard;
    const std::lock_guard<std::mutex> lock(guard);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The access ACL the system gives a file created with `mode` in a folder whose default ACL is
// acl (the system's format: a 4-byte version, then 8-byte entries of tag, permissions, id): the
// owner's, the mask's (the owning group's when there is no mask) and the others' permissions
// are limited by the mode's.
QByteArray createdAcl(QByteArray acl, mode_t mode)
{
    enum : quint16 { UserObj = 0x01, GroupObj = 0x04, Mask = 0x10, Other = 0x20 };
    const int header = 4;
    const int entry = 8;
    bool hasMask = false;
    for (int at = header; at + entry <= acl.size(); at += entry)
        hasMask = hasMask || qFromLittleEndian<quint16>(acl.constData() + at) == Mask;
    for (int at = header; at + entry <= acl.size(); at += entry) {
        const quint16 tag = qFromLittleEndian<quint16>(acl.constData() + at);
        quint16 limit = 07;
        if (tag == UserObj)
            limit = quint16((mode >> 6) & 07);
        else if (tag == Mask || (tag == GroupObj && !hasMask))
            limit = quint16((mode >> 3) & 07);
        else if (tag == Other)
            limit = quint16(mode & 07);
        const quint16 perm = qFromLittleEndian<quint16>(acl.constData() + at + 2) & limit;
        qToLittleEndian<quint16>(perm, acl.data() + at + 2);
    }
    return acl;
}

} // namespace

bool giveReplacedFileAccess(int fd, const QByteArray &replaced, QString *detail)
{
    struct stat st;
    struct stat own;
    if (::stat(replaced.constData(), &st) != 0 || ::fstat(fd, &own) != 0)
        return true;   // nothing to take it from (the file went meanwhile): the temporary's own stays
    // The group first: a change of group clears the set-id bits the mode gives back last.
    if (st.st_gid != own.st_gid && ::fchown(fd, uid_t(-1), st.st_gid) != 0)
        qWarning("%s: the saved file keeps the group %u, not %u: %s", replaced.constData(), unsigned(own.st_gid),
                 unsigned(st.st_gid), qPrintable(systemWords(errno)));

    const QByteArray names = attributeNames(replaced);
    bool hasAcl = false;
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value;
        if (!attributeValue(replaced, name.constData(), &value))
            continue;
        const bool acl = name == kAccessAcl;
        hasAcl = hasAcl || acl;
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) == 0)
            continue;
        const int err = errno;
        if (unsupported(err))
            continue;
        if (acl) {
            *detail = QStringLiteral("cannot give the access list of %1 to the saved file: %2")
                          .arg(QFile::decodeName(replaced), systemWords(err));
            errno = err;
            return false;
        }
        // Attributes of the system's own (a security label, say) may be the system's to give.
        qWarning("%s: the saved file goes without the attribute %s: %s", replaced.constData(), name.constData(),
                 qPrintable(systemWords(err)));
    }
    // An access list the temporary took from the folder's default is not the replaced file's.
    if (!hasAcl && ::fremovexattr(fd, kAccessAcl) != 0 && errno != ENODATA && !unsupported(errno))
        qWarning("%s: the saved file keeps an access list of its folder: %s", replaced.constData(),
                 qPrintable(systemWords(errno)));
    // A file system that keeps no modes (a FAT stick) refuses this: its files have the modes it gives.
    if (::fchmod(fd, st.st_mode & 07777) != 0)
        qWarning("%s: the saved file keeps the mode %o: %s", replaced.constData(), unsigned(own.st_mode & 07777),
                 qPrintable(systemWords(errno)));
    return true;
}

bool giveNewFileAccess(int fd, const QByteArray &folder, QString *detail)
{
    const mode_t created = 0666;
    QByteArray defaults;
    if (attributeValue(folder, kDefaultAcl, &defaults) && defaults.size() > 4) {
        const QByteArray acl = createdAcl(defaults, created);
        if (::fsetxattr(fd, kAccessAcl, acl.constData(), size_t(acl.size()), 0) == 0)
            return true;
        const int err = errno;
        if (!unsupported(err)) {
            *detail = QStringLiteral("cannot give the saved file the access list of its folder %1: %2")
                          .arg(QFile::decodeName(folder), systemWords(err));
            errno = err;
            return false;
        }
    }
    if (::fchmod(fd, created & ~currentUmask()) != 0)
        qWarning("%s: the new file keeps the mode it was created with: %s", folder.constData(),
                 qPrintable(systemWords(errno)));
    return true;
}

} // namespace platform
