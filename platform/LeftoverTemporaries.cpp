#include "LeftoverTemporaries.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// ".<name>.<8 hex digits>.<tag>", the tag one of the write road's.
bool isTemporaryFileName(const char *entry)
{
    const QByteArray name(entry);
    const int tagDot = name.lastIndexOf('.');
    const int hexDot = tagDot > 0 ? name.lastIndexOf('.', tagDot - 1) : -1;
    if (!name.startsWith('.') || hexDot < 2 || tagDot - hexDot - 1 != 8
        || !isTemporaryTag(QString::fromLatin1(name.mid(tagDot + 1))))
        return false;
    for (int i = hexDot + 1; i < tagDot; ++i) {
        const char c = name.at(i);
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// Removes folder/name when it is a leftover (see the header).
bool removeIfLeftover(int dirFd, const char *name)
{
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Locked: no writer holds it. Its size is looked at only now, since a writer locks
        // before it writes: an empty file may be a temporary that is not locked yet.
        struct stat named;
        if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0
            && named.st_dev == st.st_dev && named.st_ino == st.st_ino) {
            removed = ::unlinkat(dirFd, name, 0) == 0;
            if (removed)
                qInfo("removed %s, the temporary of a save that did not end (%lld bytes)", name,
                      static_cast<long long>(st.st_size));
        }
    }
    ::close(fd);
    return removed;
}

} // namespace

bool isTemporaryTag(const QString &tag)
{
    return tag == QLatin1String("part") || tag == QLatin1String("tempwavedata");
}

QString temporaryName(const QString &targetName, quint32 random, const QString &tag)
{
    return QStringLiteral(".%1.%2.%3").arg(targetName).arg(random, 8, 16, QLatin1Char('0')).arg(tag);
}

int removeLeftoverTemporaries(const QByteArray &folder)
{
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    DIR *dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    int removed = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if ((entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN) && isTemporaryFileName(entry->d_name)
            && removeIfLeftover(dirFd, entry->d_name))
            ++removed;
    }
    ::closedir(dir);   // closes dirFd
    return removed;
}

} // namespace platform
