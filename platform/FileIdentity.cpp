/*
 * Identifies files through the system: a /proc path for a descriptor, device plus inode for
 * comparison.
 */
#include "FileIdentity.h"

#include <sys/stat.h>

namespace platform {

QByteArray descriptorPath(int fd)
{
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace platform
