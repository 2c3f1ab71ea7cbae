// Fault injector for tests, loaded with LD_PRELOAD into a child process. It makes the disk
// fail where the environment says, for files whose path contains a given text:
//   FYK_FAULT_READ_MATCH, FYK_FAULT_READ_AT  a read that covers byte offset AT fails with EIO
//   FYK_FAULT_SYNC_MATCH                     fsync and fdatasync fail with EIO
//   FYK_FAULT_WRITE_MATCH, FYK_FAULT_WRITE_AT the disk is full from byte offset AT on: a write
//                                            across it takes the bytes before it, then ENOSPC
//   FYK_FAULT_OPEN_MATCH                     opening fails with EACCES
// Every other call goes to the C library unchanged.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace {

template <typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool contains(const char *text, const char *env)
{
    const char *match = std::getenv(env);
    return match && *match && text && std::strstr(text, match);
}

bool fdMatches(int fd, const char *env)
{
    if (!std::getenv(env))
        return false;
    char link[64];
    char path[PATH_MAX + 1];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, PATH_MAX);
    if (n <= 0)
        return false;
    path[n] = '\0';
    return contains(path, env);
}

bool readFails(int fd, off_t pos, size_t count)
{
    const char *at = std::getenv("FYK_FAULT_READ_AT");
    if (!at || count == 0 || !fdMatches(fd, "FYK_FAULT_READ_MATCH"))
        return false;
    const long long offset = std::atoll(at);
    return pos >= 0 && offset >= pos && offset < pos + (long long)count;
}

} // namespace

extern "C" {

ssize_t read(int fd, void *buf, size_t count)
{
    static auto real = next<ssize_t (*)(int, void *, size_t)>("read");
    if (readFails(fd, lseek(fd, 0, SEEK_CUR), count)) {
        errno = EIO;
        return -1;
    }
    return real(fd, buf, count);
}

ssize_t pread64(int fd, void *buf, size_t count, off_t offset)
{
    static auto real = next<ssize_t (*)(int, void *, size_t, off_t)>("pread64");
    if (readFails(fd, offset, count)) {
        errno = EIO;
        return -1;
    }
    return real(fd, buf, count, offset);
}

ssize_t write(int fd, const void *buf, size_t count)
{
    static auto real = next<ssize_t (*)(int, const void *, size_t)>("write");
    const char *at = std::getenv("FYK_FAULT_WRITE_AT");
    if (at && count > 0 && fdMatches(fd, "FYK_FAULT_WRITE_MATCH")) {
        const long long full = std::atoll(at);
        const off_t pos = lseek(fd, 0, SEEK_CUR);
        if (pos >= full) {
            errno = ENOSPC;
            return -1;
        }
        if (pos + (long long)count > full)
            count = size_t(full - pos);
    }
    return real(fd, buf, count);
}

int fsync(int fd)
{
    static auto real = next<int (*)(int)>("fsync");
    if (fdMatches(fd, "FYK_FAULT_SYNC_MATCH")) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

int fdatasync(int fd)
{
    static auto real = next<int (*)(int)>("fdatasync");
    if (fdMatches(fd, "FYK_FAULT_SYNC_MATCH")) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

int open64(const char *path, int flags, ...)
{
    static auto real = next<int (*)(const char *, int, ...)>("open64");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = mode_t(va_arg(ap, int));
        va_end(ap);
    }
    if (contains(path, "FYK_FAULT_OPEN_MATCH")) {
        errno = EACCES;
        return -1;
    }
    return real(path, flags, mode);
}

int open(const char *path, int flags, ...)
{
    static auto real = next<int (*)(const char *, int, ...)>("open");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = mode_t(va_arg(ap, int));
        va_end(ap);
    }
    if (contains(path, "FYK_FAULT_OPEN_MATCH")) {
        errno = EACCES;
        return -1;
    }
    return real(path, flags, mode);
}

} // extern "C"
