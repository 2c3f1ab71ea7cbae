#include "TempFileAccess.h"

#include "FileIdentity.h"

#include <QByteArray>
#include <QFile>

#include <acl/libacl.h>
#include <sys/acl.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <mutex>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

// The file's name as the system last knew it (for the log).
QString nameOf(int fd)
{
    char name[4096];
    const ssize_t n = ::readlink(descriptorPath(fd).constData(), name, sizeof name);
    return n > 0 ? QFile::decodeName(QByteArray(name, int(n))) : QStringLiteral("descriptor %1").arg(fd);
}

// An acl_t freed on every way out.
struct AclHolder {
    acl_t acl = nullptr;
    ~AclHolder()
    {
        if (acl)
            acl_free(acl);
    }
};

// Where a file's attributes are read: a descriptor open on it (fd >= 0), else a path that
// leads to it alone (its descriptor's entry in /proc).
struct Source {
    int fd = -1;
    QByteArray path;

    ssize_t list(char *names, size_t size) const
    {
        return fd >= 0 ? ::flistxattr(fd, names, size) : ::listxattr(path.constData(), names, size);
    }
    ssize_t get(const char *name, void *value, size_t size) const
    {
        return fd >= 0 ? ::fgetxattr(fd, name, value, size) : ::getxattr(path.constData(), name, value, size);
    }
    acl_t acl() const
    {
        return fd >= 0 ? acl_get_fd(fd) : acl_get_file(path.constData(), ACL_TYPE_ACCESS);
    }
};

// The names of the file's extended attributes, each ending in a zero byte (empty when it has
// none or the file system keeps none); false (errno set) when they cannot be read.
bool attributeNames(const Source &from, QByteArray *names)
{
    names->clear();
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = from.list(nullptr, 0);
        if (size < 0)
            return unsupported(errno);
        if (size == 0)
            return true;
        names->resize(int(size));
        const ssize_t n = from.list(names->data(), size_t(size));
        if (n >= 0) {
            names->truncate(int(n));
            return true;
        }
        if (errno != ERANGE)   // ERANGE: the list grew meanwhile
            return false;
    }
    return false;
}

// The value of one attribute; false when there is none (errno ENODATA) or it cannot be read.
bool attributeValue(const Source &from, const char *name, QByteArray *value)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = from.get(name, nullptr, 0);
        if (size < 0)
            return false;
        value->resize(int(size));
        const ssize_t n = from.get(name, value->data(), size_t(size));
        if (n >= 0) {
            value->truncate(int(n));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}

// A descriptor to read the replaced file's attributes by: the entry name of dirfd opened for
// reading when it is still the file `replaced` (it may be read: its owner's, as a rule), else
// none: then its entry in /proc serves (where the system lets the process see its own).
Source sourceOf(int dirfd, const char *name, int replaced, const struct stat &st)
{
    Source from;
    from.path = descriptorPath(replaced);
    const int fd = ::openat(dirfd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat opened;
    if (fd >= 0 && ::fstat(fd, &opened) == 0 && sameFile(opened, st))
        from.fd = fd;
    else if (fd >= 0)
        ::close(fd);
    return from;
}

// Attributes of the system's own (a security label) are the system's to give: a new file gets
// the label the rules give it, which a user may not be allowed to change.
bool isSecurityLabel(const QByteArray &name)
{
    return name.startsWith("security.");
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

// Whether this thread may give a file any owner and group (CAP_CHOWN: root, as a rule). The
// system decides it for the thread that calls, so it is asked for this thread.
bool mayGiveFilesAway()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return ::geteuid() == 0;
    return (data[CAP_TO_INDEX(CAP_CHOWN)].effective & CAP_TO_MASK(CAP_CHOWN)) != 0;
}

bool inGroup(gid_t gid)
{
    if (gid == ::getegid())
        return true;
    const int n = ::getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(size_t(n) + 8);
    const int got = ::getgroups(int(groups.size()), groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[size_t(i)] == gid)
            return true;
    return false;
}

// The access ACL the system gives a file created with `mode` in a folder whose default ACL is
// acl: the owner's, the mask's (the owning group's when there is no mask) and the others'
// permissions are limited by the mode's.
bool limitToMode(acl_t acl, mode_t mode)
{
    bool hasMask = false;
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        if (acl_get_tag_type(entry, &tag) == 0 && tag == ACL_MASK)
            hasMask = true;
    }
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        acl_permset_t perms;
        if (acl_get_tag_type(entry, &tag) != 0 || acl_get_permset(entry, &perms) != 0)
            return false;
        mode_t limit = 07;
        if (tag == ACL_USER_OBJ)
            limit = (mode >> 6) & 07;
        else if (tag == ACL_MASK || (tag == ACL_GROUP_OBJ && !hasMask))
            limit = (mode >> 3) & 07;
        else if (tag == ACL_OTHER)
            limit = mode & 07;
        const struct {
            acl_perm_t perm;
            mode_t bit;
        } bits[] = {{ACL_READ, 04}, {ACL_WRITE, 02}, {ACL_EXECUTE, 01}};
        for (const auto &b : bits)
            if (!(limit & b.bit) && acl_delete_perm(perms, b.perm) != 0)
                return false;
        if (acl_set_permset(entry, perms) != 0)
            return false;
    }
    return true;
}

} // namespace

WriteFailure ownershipKept(const struct stat &replaced)
{
    // Without these, the replaced file's owner or group would lose their access to the new file
    // (a named ACL entry given to the saver stays, the owner's own does not). Writing the bytes
    // into the existing file instead would keep them, but a save killed midway would leave a
    // torn recording: such a save is refused, and Save As writes a file of the saver's own.
    if (replaced.st_uid == ::geteuid() && inGroup(replaced.st_gid))
        return WriteFailure::None;
    if (mayGiveFilesAway())
        return WriteFailure::None;
    return replaced.st_uid != ::geteuid() ? WriteFailure::OwnedByOther : WriteFailure::GroupNotHeld;
}

int openForAccess(int dirfd, const char *name)
{
    return ::openat(dirfd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
}

bool giveReplacedFileAccess(int fd, int dirfd, const char *name, int replaced, WriteFailure *failure, QString *detail)
{
    const auto refuse = [&](WriteFailure cause, const QString &why, int err) {
        *failure = cause;
        *detail = err ? QStringLiteral("%1: %2").arg(why, systemWords(err)) : why;
        errno = err;
        return false;
    };
    struct stat st;
    struct stat own;
    if (::fstat(replaced, &st) != 0 || ::fstat(fd, &own) != 0) {
        const int err = errno;
        return refuse(AtomicFile::failureOf(err), QStringLiteral("cannot read the access of %1").arg(nameOf(replaced)),
                      err);
    }
    const QString seen = nameOf(replaced);
    const QString label = seen.startsWith(QLatin1Char('/')) ? seen : QFile::decodeName(name);
    const WriteFailure kept = ownershipKept(st);
    if (kept != WriteFailure::None)
        return refuse(kept,
                      kept == WriteFailure::OwnedByOther
                          ? QStringLiteral("%1 belongs to user %2: a save would take it from them").arg(label).arg(st.st_uid)
                          : QStringLiteral("%1 belongs to group %2, which this user is not in").arg(label).arg(st.st_gid),
                      0);
    // Owner and group first: a change of them clears the set-id bits the mode gives back last,
    // and the ACL names the owner's entry by the file's owner.
    if (st.st_uid != own.st_uid || st.st_gid != own.st_gid) {
        const uid_t uid = st.st_uid != own.st_uid ? st.st_uid : uid_t(-1);
        const gid_t gid = st.st_gid != own.st_gid ? st.st_gid : gid_t(-1);
        if (::fchown(fd, uid, gid) != 0) {
            const int err = errno;
            const WriteFailure cause = err != EPERM ? AtomicFile::failureOf(err)
                                       : uid != uid_t(-1) ? WriteFailure::OwnedByOther
                                                          : WriteFailure::GroupNotHeld;
            return refuse(cause, QStringLiteral("cannot give the saved file the owner and group of %1").arg(label), err);
        }
    }

    const Source from = sourceOf(dirfd, name, replaced, st);
    struct Closer {
        int fd;
        ~Closer()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } closer{from.fd};
    // The ACL (the mode's permission bits with it: a file without entries of its own has the
    // ACL its mode gives). It also takes the place of one the temporary took from its folder.
    AclHolder acl;
    acl.acl = from.acl();
    if (!acl.acl && !unsupported(errno)) {
        const int err = errno;
        return refuse(AtomicFile::failureOf(err), QStringLiteral("cannot read the access list of %1").arg(label), err);
    }
    if (acl.acl && acl_set_fd(fd, acl.acl) != 0 && !unsupported(errno)) {
        const int err = errno;
        return refuse(AtomicFile::failureOf(err), QStringLiteral("cannot give the access list of %1 to the saved file").arg(label),
                      err);
    }

    QByteArray names;
    if (!attributeNames(from, &names)) {
        const int err = errno;
        return refuse(AtomicFile::failureOf(err), QStringLiteral("cannot read the attributes of %1").arg(label), err);
    }
    for (const QByteArray &attribute : names.split('\0')) {
        if (attribute.isEmpty() || attribute == kAccessAcl || attribute == kDefaultAcl)
            continue;
        QByteArray value;
        if (!attributeValue(from, attribute.constData(), &value)) {
            const int err = errno;
            if (err == ENODATA)   // removed meanwhile
                continue;
            return refuse(AtomicFile::failureOf(err),
                          QStringLiteral("cannot read the attribute %1 of %2").arg(QString::fromUtf8(attribute), label), err);
        }
        if (::fsetxattr(fd, attribute.constData(), value.constData(), size_t(value.size()), 0) == 0)
            continue;
        const int err = errno;
        if (isSecurityLabel(attribute)) {
            qWarning("%s: the saved file goes without the attribute %s: %s", qUtf8Printable(label), attribute.constData(),
                     qPrintable(systemWords(err)));
            continue;
        }
        return refuse(AtomicFile::failureOf(err),
                      QStringLiteral("cannot give the attribute %1 of %2 to the saved file").arg(QString::fromUtf8(attribute), label),
                      err);
    }
    // The set-id and sticky bits (the ACL gave the rest). A file system that keeps no modes (a
    // FAT stick) refuses this: its files have the modes it gives.
    if (::fchmod(fd, st.st_mode & 07777) != 0)
        qWarning("%s: the saved file keeps the mode %o: %s", qUtf8Printable(label), unsigned(own.st_mode & 07777),
                 qPrintable(systemWords(errno)));
    return true;
}

bool giveNewFileAccess(int fd, int folderFd, const char *folderPath, QString *detail)
{
    const mode_t created = 0666;
    AclHolder defaults;
    defaults.acl = acl_get_file(descriptorPath(folderFd).constData(), ACL_TYPE_DEFAULT);
    if (!defaults.acl && (errno == EACCES || errno == ENOENT)) {
        // A system that hides the process's own /proc entries from it: the folder's path, as
        // long as it is still the folder held.
        struct stat held;
        struct stat named;
        AclHolder byName;
        byName.acl = acl_get_file(folderPath, ACL_TYPE_DEFAULT);
        if (byName.acl && ::fstat(folderFd, &held) == 0 && ::stat(folderPath, &named) == 0 && sameFile(held, named))
            std::swap(defaults.acl, byName.acl);
    }
    if (defaults.acl && acl_entries(defaults.acl) > 0) {
        int err = 0;
        if (!limitToMode(defaults.acl, created))
            err = errno ? errno : EINVAL;
        else if (acl_set_fd(fd, defaults.acl) != 0)
            err = errno;
        if (err == 0)
            return true;
        if (!unsupported(err)) {
            *detail = QStringLiteral("cannot give the saved file the access list of its folder %1: %2")
                          .arg(QFile::decodeName(folderPath), systemWords(err));
            errno = err;
            return false;
        }
    }
    if (::fchmod(fd, created & ~currentUmask()) != 0)
        qWarning("%s: the new file keeps the mode it was created with: %s", folderPath, qPrintable(systemWords(errno)));
    return true;
}

} // namespace platform
