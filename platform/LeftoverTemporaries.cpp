#include "LeftoverTemporaries.h"

#include "FileIdentity.h"

#include <QCryptographicHash>

#include <cerrno>
#include <csignal>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const char kMark[] = "fyk-";
// The longest tag ("tempwavedata") and what a name adds around the target's: ".", ".fyk-",
// 8 digits, ".".
constexpr int kLongestTag = 12;
constexpr int kAdded = 1 + 1 + 4 + 8 + 1 + kLongestTag;

// The part of a temporary's name that stands for the target: its whole name where that fits
// the system's limit, else its first bytes (whole characters) and a hash of the whole.
QByteArray stemOf(const QByteArray &targetName)
{
    if (targetName.size() + kAdded <= NAME_MAX)
        return targetName;
    const QByteArray hash = QCryptographicHash::hash(targetName, QCryptographicHash::Sha1).toHex().left(16);
    int keep = NAME_MAX - kAdded - 1 - hash.size();
    // Not in the middle of a character (UTF-8 continuation bytes are 10xxxxxx).
    while (keep > 0 && (uchar(targetName.at(keep)) & 0xC0) == 0x80)
        --keep;
    return targetName.left(keep) + '~' + hash;
}

bool isHexDigits(const QByteArray &text)
{
    if (text.size() != 8)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// Removes name in dirFd when it is a leftover (see the header).
bool removeIfLeftover(int dirFd, const char *name)
{
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Locked: no writer of the road holds it. Open by anyone (another program writing
        // it): the system grants no write lease. A file system without leases leaves the lock.
        // Someone opening it meanwhile waits for the lease and tells this process with a
        // signal that does nothing (SIGIO would end it).
        ::fcntl(fd, F_SETSIG, SIGURG);
        const bool leased = ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
        const bool inUse = !leased && (errno == EAGAIN || errno == EBUSY);
        struct stat named;
        if (!inUse && ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(named, st)) {
            removed = ::unlinkat(dirFd, name, 0) == 0;
            if (removed)
                qInfo("removed %s, the temporary of a save that did not end (%lld bytes)", name,
                      static_cast<long long>(st.st_size));
        }
        if (leased)
            ::fcntl(fd, F_SETLEASE, F_UNLCK);
    }
    ::close(fd);   // the lock goes only now, after the removal
    return removed;
}

} // namespace

bool isTemporaryTag(const QString &tag)
{
    return tag == QLatin1String("part") || tag == QLatin1String("tempwavedata");
}

QByteArray temporaryName(const QByteArray &targetName, quint32 random, const QString &tag)
{
    return '.' + stemOf(targetName) + '.' + kMark + QByteArray::number(random, 16).rightJustified(8, '0') + '.'
           + tag.toLatin1();
}

bool isTemporaryOf(const QByteArray &entry, const QByteArray &targetName)
{
    const QByteArray head = '.' + stemOf(targetName) + '.' + kMark;
    if (!entry.startsWith(head))
        return false;
    const QByteArray rest = entry.mid(head.size());
    const int dot = rest.indexOf('.');
    return dot == 8 && isHexDigits(rest.left(8)) && isTemporaryTag(QString::fromLatin1(rest.mid(9)));
}

int removeLeftoverTemporaries(int dirFd, const QByteArray &targetName)
{
    const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return 0;
    DIR *dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return 0;
    }
    int removed = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if ((entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN) && isTemporaryOf(entry->d_name, targetName)
            && removeIfLeftover(dirFd, entry->d_name))
            ++removed;
    }
    ::closedir(dir);   // closes listFd
    return removed;
}

} // namespace platform
