/*
 * Answers permission questions by asking the system itself: one function really opens the file and
 * closes it again, the other queries the folder's access rights.
 */
#include "FileAccess.h"

#include <QFile>

#include <cerrno>

#if defined(_WIN32)
#include <io.h>
#include <share.h>
#include <fcntl.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

bool readAccessDenied(const QString &path)
{
#if defined(_WIN32)
    int fd = -1;
    const errno_t err = _wsopen_s(&fd, reinterpret_cast<const wchar_t *>(path.utf16()), _O_RDONLY | _O_BINARY,
                                  _SH_DENYNO, 0);
    if (fd >= 0)
        _close(fd);
    return err == EACCES;
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    // errno still belongs to the failed open here. Other failures, such as a missing file, give
    // false.
    return errno == EACCES || errno == EPERM;
#endif
}

bool canWriteIn(const QString &folder)
{
#if defined(_WIN32)
    return _waccess(reinterpret_cast<const wchar_t *>(folder.utf16()), 2) == 0;
#else
    // Making an entry in a folder needs search permission as well as write permission.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
#endif
}

}
