#pragma once
// Which file a descriptor or a name stands for, as the system sees it: the steps of the write
// road and of the copied access compare the file they hold with the one a name leads to now.

#include <QByteArray>

struct stat;

namespace platform {

// The entry of a descriptor of this process (an O_PATH one too): a path that opens that very
// file, whatever happened to the file's names meanwhile.
QByteArray descriptorPath(int fd);

// Whether two stat results describe the same file (device and inode).
bool sameFile(const struct stat &a, const struct stat &b);

} // namespace platform
