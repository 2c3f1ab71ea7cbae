// Fault injector for tests, loaded with LD_PRELOAD into a child process. It makes the disk
// fail where the environment says, for files whose path contains a given text:
//   FYK_FAULT_READ_MATCH, FYK_FAULT_READ_AT  a read that covers byte offset AT fails with EIO
//   FYK_FAULT_SYNC_MATCH                     fsync and fdatasync fail with EIO
//   FYK_FAULT_WRITE_MATCH, FYK_FAULT_WRITE_AT the disk is full from byte offset AT on: a write
//                                            across it takes the bytes before it, then ENOSPC
//   FYK_FAULT_WRITE_LAST=N (with _WRITE_MATCH) the disk took every write into its cache but cannot
//                                            place the last N bytes: the first fsync, fdatasync or
//                                            close of the file cuts them off and fails with ENOSPC
//                                            (as a delayed-allocation or network file system does)
//   FYK_FAULT_CLOSE_MATCH                    closing a file open for writing reports the errno
//                                            FYK_FAULT_CLOSE_ERRNO (default EIO) after every write
//                                            and the sync succeeded (a network file system that
//                                            reports a failed write-back only at close)
//   FYK_FAULT_OPEN_MATCH                     opening fails with EACCES (not an O_PATH open, which
//                                            no permission refuses)
//   FYK_FAULT_RENAME_MATCH                   a rename from or onto such a path fails with the errno
//                                            FYK_FAULT_RENAME_ERRNO (default EBUSY: the target in use)
//   FYK_FAULT_LINK_MATCH                     a hard link onto such a path fails with EACCES (the
//                                            system refuses to name a file opened without one
//                                            through /proc/self/fd, as some do)
//   FYK_FAULT_HANG_MATCH, FYK_FAULT_HANG_AT  a write that reaches byte offset AT prints "hang" and
//                                            the path on standard error and never returns (the
//                                            process is then killed part-way through a save)
//   FYK_FAULT_CREATED_LOG=file               every file opened with O_CREAT is noted in that file,
//                                            one line each: its mode right after the open, in
//                                            octal, and its path (what anyone could open it with)
//   FYK_FAULT_XATTR_MATCH                    setting an extended attribute (an ACL too: the ACL
//                                            library sets it as one) on such a file fails with the
//                                            errno FYK_FAULT_XATTR_ERRNO (default EIO); with
//                                            FYK_FAULT_XATTR_NAME only the attributes whose names
//                                            start with that text
//   FYK_FAULT_SWAP_MATCH, FYK_FAULT_SWAP_TO  the first file created exclusively (O_CREAT|O_EXCL)
//                                            whose path contains the text is, when anything opens
//                                            it again by that name (open or fopen), first moved
//                                            aside (the name + ".moved") and the name made a link
//                                            to SWAP_TO: another user of a shared folder swapping
//                                            the name between its creation and its reopening
//   FYK_FAULT_CREATED_LOG=file               every file opened with O_CREAT or made unnamed
//                                            (O_TMPFILE) is noted in that file, one line each: its
//                                            mode right after the open, in octal, and its path
//                                            (what anyone could open it with; an unnamed file's is
//                                            "<folder>/#<inode> (deleted)")
//   FYK_FAULT_NO_TMPFILE=1                   the file system makes no unnamed files: O_TMPFILE
//                                            fails with EOPNOTSUPP. The settings that find a file
//                                            by its name while it is written (WRITE, SYNC, CLOSE,
//                                            HANG) imply it, since an unnamed file has none, unless
//                                            FYK_FAULT_TMPFILE=keep (a test that matches the
//                                            unnamed files of a folder by "<folder>/#")
//   FYK_FAULT_UNLINK_HANG_MATCH              removing such a name (unlink, unlinkat) prints "hang"
//                                            and the name on standard error and never returns (a
//                                            test looks at what the remover holds at that moment)
//   FYK_FAULT_SYNC_DO="op:a:b;..."           at the first fsync of a file open for writing, the
//                                            process first does these to the file system, in order:
//                                            "mv:a:b" renames a to b, "ln:a:b" makes b a symbolic
//                                            link with text a, "own:a:uid" gives a (not followed)
//                                            to the user uid; then the sync goes on (something
//                                            another user does while a save is under way)
//   FYK_FAULT_LOOKUP_DO="op:a:b;...",        the same steps, once, right before the first descriptor
//   FYK_FAULT_LOOKUP_MATCH                   that only names a file (O_PATH) is opened at a path
//                                            containing the text (another save renaming its file
//                                            onto the name as this one looks at it)
// Writes through stdio (fwrite) obey the WRITE settings too. Every other call goes to the C
// library unchanged.
//
// A test that preloads the injector into its own process changes these settings between its
// cases with fykFaultSet(name, value) (found with dlsym): a setting given so takes the place of
// the environment's, a null or empty value turns it off.
#include <atomic>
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
#include <sys/uio.h>
#include <unistd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <algorithm>

namespace {

template <typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The settings the process set itself (fykFaultSet). Their texts live in a ring of static
// slots, never freed or reused soon: a write on another thread may still be reading one (and a
// leak check sees no allocation).
struct Override {
    const char *name;
    std::atomic<bool> given;
    std::atomic<const char *> value;
};
Override g_overrides[] = {
    {"FYK_FAULT_XATTR_MATCH", {false}, {nullptr}}, {"FYK_FAULT_XATTR_NAME", {false}, {nullptr}},
    {"FYK_FAULT_XATTR_ERRNO", {false}, {nullptr}}, {"FYK_FAULT_SWAP_MATCH", {false}, {nullptr}},
    {"FYK_FAULT_SWAP_TO", {false}, {nullptr}},
    {"FYK_FAULT_READ_MATCH", {false}, {nullptr}},  {"FYK_FAULT_READ_AT", {false}, {nullptr}},
    {"FYK_FAULT_SYNC_MATCH", {false}, {nullptr}},  {"FYK_FAULT_WRITE_MATCH", {false}, {nullptr}},
    {"FYK_FAULT_WRITE_AT", {false}, {nullptr}},    {"FYK_FAULT_WRITE_LAST", {false}, {nullptr}},
    {"FYK_FAULT_OPEN_MATCH", {false}, {nullptr}},  {"FYK_FAULT_RENAME_MATCH", {false}, {nullptr}},
    {"FYK_FAULT_RENAME_ERRNO", {false}, {nullptr}}, {"FYK_FAULT_CLOSE_MATCH", {false}, {nullptr}},
    {"FYK_FAULT_CLOSE_ERRNO", {false}, {nullptr}}, {"FYK_FAULT_HANG_MATCH", {false}, {nullptr}},
    {"FYK_FAULT_HANG_AT", {false}, {nullptr}},     {"FYK_FAULT_CREATED_LOG", {false}, {nullptr}},
    {"FYK_FAULT_LINK_MATCH", {false}, {nullptr}},
    {"FYK_FAULT_NO_TMPFILE", {false}, {nullptr}},  {"FYK_FAULT_TMPFILE", {false}, {nullptr}},
    {"FYK_FAULT_UNLINK_HANG_MATCH", {false}, {nullptr}}, {"FYK_FAULT_SYNC_DO", {false}, {nullptr}},
    {"FYK_FAULT_LOOKUP_DO", {false}, {nullptr}},   {"FYK_FAULT_LOOKUP_MATCH", {false}, {nullptr}},
};

constexpr int kSlots = 512;
constexpr size_t kSlotSize = 512;
char g_slots[kSlots][kSlotSize];
std::atomic<int> g_nextSlot{0};

Override *overrideOf(const char *name)
{
    for (Override &o : g_overrides)
        if (std::strcmp(o.name, name) == 0)
            return &o;
    return nullptr;
}

// A setting: the process's own when it gave one, else the environment's; null when off.
const char *setting(const char *name)
{
    const Override *o = overrideOf(name);
    const char *value = o && o->given.load() ? o->value.load() : std::getenv(name);
    return value && *value ? value : nullptr;
}

bool contains(const char *text, const char *env)
{
    const char *match = setting(env);
    return match && *match && text && std::strstr(text, match);
}

bool fdMatches(int fd, const char *env)
{
    if (!setting(env))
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
    const char *at = setting("FYK_FAULT_READ_AT");
    if (!at || count == 0 || !fdMatches(fd, "FYK_FAULT_READ_MATCH"))
        return false;
    const long long offset = std::atoll(at);
    return pos >= 0 && offset >= pos && offset < pos + (long long)count;
}

// Files whose last bytes were cut off already (their descriptor), until reopened.
constexpr int kMaxFd = 4096;
bool g_tailCut[kMaxFd];

long long tailBytes()
{
    const char *last = setting("FYK_FAULT_WRITE_LAST");
    return last ? std::atoll(last) : -1;
}

// The delayed failure of FYK_FAULT_WRITE_LAST, at the moment the file is synced or closed.
bool cutTail(int fd)
{
    const long long n = tailBytes();
    if (n < 0 || fd < 0 || fd >= kMaxFd || g_tailCut[fd] || !fdMatches(fd, "FYK_FAULT_WRITE_MATCH"))
        return false;
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
        return false; // a file only read is never cut
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return false;
    g_tailCut[fd] = true;
    if (ftruncate(fd, st.st_size > n ? st.st_size - n : 0) != 0)
        return false;
    return true;
}

void opened(int fd)
{
    if (fd >= 0 && fd < kMaxFd)
        g_tailCut[fd] = false;
}

// How many bytes of a write of count at pos the full disk takes (-1: none, errno set).
long long allowedBytes(int fd, long long pos, size_t count)
{
    const char *at = setting("FYK_FAULT_WRITE_AT");
    if (!at || count == 0 || !fdMatches(fd, "FYK_FAULT_WRITE_MATCH"))
        return (long long)count;
    const long long full = std::atoll(at);
    if (pos >= full) {
        errno = ENOSPC;
        return -1;
    }
    return pos + (long long)count > full ? full - pos : (long long)count;
}

// The failure of FYK_FAULT_CLOSE_MATCH for fd (0: none), decided before it is closed.
int closeFailure(int fd)
{
    if (fd < 0 || !fdMatches(fd, "FYK_FAULT_CLOSE_MATCH"))
        return 0;
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
        return 0; // a file only read loses nothing at close
    const char *e = setting("FYK_FAULT_CLOSE_ERRNO");
    return e ? std::atoi(e) : EIO;
}

// FYK_FAULT_HANG_*: a write of count bytes at pos to fd that reaches AT stops the process there.
void hangIfDue(int fd, long long pos, size_t count)
{
    const char *at = setting("FYK_FAULT_HANG_AT");
    if (!at || pos < 0 || pos + (long long)count <= std::atoll(at) || !fdMatches(fd, "FYK_FAULT_HANG_MATCH"))
        return;
    static auto realWrite = next<ssize_t (*)(int, const void *, size_t)>("write");
    char line[PATH_MAX + 64];
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX + 1];
    const ssize_t n = readlink(link, path, PATH_MAX);
    path[n > 0 ? n : 0] = '\0';
    const int len = std::snprintf(line, sizeof line, "hang %s\n", path);
    realWrite(2, line, size_t(len));
    for (;;)
        pause();
}

// FYK_FAULT_CREATED_LOG: notes the file just opened with O_CREAT as fd.
void noteCreated(int fd, const char *path)
{
    const char *log = setting("FYK_FAULT_CREATED_LOG");
    struct stat st;
    if (!log || fd < 0 || fstat(fd, &st) != 0)
        return;
    static auto realOpen = next<int (*)(const char *, int, ...)>("open");
    static auto realWrite = next<ssize_t (*)(int, const void *, size_t)>("write");
    static auto realClose = next<int (*)(int)>("close");
    char own[PATH_MAX + 1];
    if (!path) {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = readlink(link, own, PATH_MAX);
        own[n > 0 ? n : 0] = '\0';
        path = own;
    }
    char line[PATH_MAX + 32];
    const int len = std::snprintf(line, sizeof line, "%o %s\n", unsigned(st.st_mode & 07777), path);
    const int out = realOpen(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (out < 0)
        return;
    realWrite(out, line, size_t(len));
    realClose(out);
}

// FYK_FAULT_XATTR_*: whether setting the attribute name fails (errno set).
bool attributeFails(const char *path, int fd, const char *name)
{
    if (!(path ? contains(path, "FYK_FAULT_XATTR_MATCH") : fdMatches(fd, "FYK_FAULT_XATTR_MATCH")))
        return false;
    const char *only = setting("FYK_FAULT_XATTR_NAME");
    if (only && std::strncmp(name, only, std::strlen(only)) != 0)
        return false;
    const char *e = setting("FYK_FAULT_XATTR_ERRNO");
    errno = e ? std::atoi(e) : EIO;
    return true;
}

// FYK_FAULT_SWAP_*: the file created, and whether its name was swapped (0 none, 1 created, 2 swapped).
char g_swapPath[PATH_MAX + 1];
std::atomic<int> g_swapState{0};

bool createsExclusively(int flags)
{
    return (flags & O_CREAT) && (flags & O_EXCL);
}

void noteSwapCandidate(const char *path, int flags, int fd)
{
    if (fd < 0 || !createsExclusively(flags) || g_swapState.load() != 0 || !contains(path, "FYK_FAULT_SWAP_MATCH"))
        return;
    std::snprintf(g_swapPath, sizeof g_swapPath, "%s", path);
    g_swapState.store(1);
}

void swapIfReopened(const char *path, int flags)
{
    const char *to = setting("FYK_FAULT_SWAP_TO");
    if (!to || !path || createsExclusively(flags) || g_swapState.load() != 1 || std::strcmp(path, g_swapPath) != 0)
        return;
    static auto realRename = next<int (*)(const char *, const char *)>("rename");
    char moved[PATH_MAX + 16];
    std::snprintf(moved, sizeof moved, "%s.moved", g_swapPath);
    if (realRename(g_swapPath, moved) == 0 && symlink(to, g_swapPath) == 0)
        g_swapState.store(2);
}

bool renameFails(const char *from, const char *to)
{
    if (!contains(from, "FYK_FAULT_RENAME_MATCH") && !contains(to, "FYK_FAULT_RENAME_MATCH"))
        return false;
    const char *e = setting("FYK_FAULT_RENAME_ERRNO");
    errno = e ? std::atoi(e) : EBUSY;
    return true;
}

// Whether an O_TMPFILE open is refused as on a file system without unnamed files.
bool noTmpfile()
{
    if (setting("FYK_FAULT_NO_TMPFILE"))
        return true;
    const char *keep = setting("FYK_FAULT_TMPFILE");
    if (keep && std::strcmp(keep, "keep") == 0)
        return false;
    return setting("FYK_FAULT_WRITE_MATCH") || setting("FYK_FAULT_SYNC_MATCH") || setting("FYK_FAULT_CLOSE_MATCH")
           || setting("FYK_FAULT_HANG_MATCH");
}

// The path of name relative to the folder dirFd, for matching and the log.
std::string pathAt(int dirFd, const char *name)
{
    if (!name || name[0] == '/' || dirFd == AT_FDCWD)
        return name ? std::string(name) : std::string();
    char link[64];
    char folder[PATH_MAX + 1];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirFd);
    const ssize_t n = readlink(link, folder, PATH_MAX);
    if (n <= 0)
        return std::string(name);
    folder[n] = '\0';
    return std::string(folder) + "/" + name;
}

void hangOnUnlink(const char *path)
{
    if (!contains(path, "FYK_FAULT_UNLINK_HANG_MATCH"))
        return;
    static auto realWrite = next<ssize_t (*)(int, const void *, size_t)>("write");
    char line[PATH_MAX + 64];
    const int len = std::snprintf(line, sizeof line, "hang %s\n", path);
    realWrite(2, line, size_t(len));
    for (;;)
        pause();
}

// The steps of FYK_FAULT_SYNC_DO or FYK_FAULT_LOOKUP_DO.
void doSteps(const char *settingName, const char *plan)
{
    std::string steps(plan);
    size_t at = 0;
    while (at <= steps.size()) {
        const size_t end = std::min(steps.find(';', at), steps.size());
        const std::string step = steps.substr(at, end - at);
        at = end + 1;
        const size_t c1 = step.find(':');
        const size_t c2 = c1 == std::string::npos ? std::string::npos : step.find(':', c1 + 1);
        if (c2 == std::string::npos)
            continue;
        const std::string op = step.substr(0, c1);
        const std::string a = step.substr(c1 + 1, c2 - c1 - 1);
        const std::string b = step.substr(c2 + 1);
        int rc = 0;
        if (op == "mv")
            rc = rename(a.c_str(), b.c_str());
        else if (op == "ln")
            rc = symlink(a.c_str(), b.c_str());
        else if (op == "own")
            rc = lchown(a.c_str(), uid_t(std::atol(b.c_str())), gid_t(-1));
        if (rc != 0)
            std::fprintf(stderr, "%s: %s failed: %s\n", settingName, step.c_str(), std::strerror(errno));
    }
}

// FYK_FAULT_SYNC_DO, once, before the first sync of a file open for writing.
void doBeforeSync(int fd)
{
    static std::atomic<bool> done{false};
    const char *plan = setting("FYK_FAULT_SYNC_DO");
    if (!plan || done.load())
        return;
    const int flags = fcntl(fd, F_GETFL);
    struct stat st;
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    if (done.exchange(true))
        return;
    doSteps("FYK_FAULT_SYNC_DO", plan);
}

// FYK_FAULT_LOOKUP_DO, once, before the first O_PATH open of a matching path.
void doBeforeLookup(const char *path, int flags)
{
    static std::atomic<bool> done{false};
    const char *plan = setting("FYK_FAULT_LOOKUP_DO");
    if (!plan || !(flags & O_PATH) || done.load() || !contains(path, "FYK_FAULT_LOOKUP_MATCH") || done.exchange(true))
        return;
    doSteps("FYK_FAULT_LOOKUP_DO", plan);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void fykFaultSet(const char *name, const char *value)
{
    Override *o = overrideOf(name);
    if (!o)
        return;
    char *text = nullptr;
    if (value && *value) {
        text = g_slots[g_nextSlot.fetch_add(1) % kSlots];
        std::snprintf(text, kSlotSize, "%s", value);
    }
    o->value.store(text);
    o->given.store(true);
}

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

// The scattered reads of a recording's groups.
using ScatteredRead = ssize_t (*)(int, const struct iovec *, int, off_t);

static ssize_t scatteredRead(ScatteredRead real, int fd, const struct iovec *iov, int n, off_t offset)
{
    size_t count = 0;
    for (int i = 0; i < n; ++i)
        count += iov[i].iov_len;
    if (readFails(fd, offset, count)) {
        errno = EIO;
        return -1;
    }
    return real(fd, iov, n, offset);
}

ssize_t preadv(int fd, const struct iovec *iov, int n, off_t offset)
{
    static auto real = next<ScatteredRead>("preadv");
    return scatteredRead(real, fd, iov, n, offset);
}

ssize_t preadv64(int fd, const struct iovec *iov, int n, off_t offset)
{
    static auto real = next<ScatteredRead>("preadv64");
    return scatteredRead(real, fd, iov, n, offset);
}

ssize_t write(int fd, const void *buf, size_t count)
{
    static auto real = next<ssize_t (*)(int, const void *, size_t)>("write");
    hangIfDue(fd, lseek(fd, 0, SEEK_CUR), count);
    const long long allowed = allowedBytes(fd, lseek(fd, 0, SEEK_CUR), count);
    if (allowed < 0)
        return -1;
    return real(fd, buf, size_t(allowed));
}

size_t fwrite(const void *ptr, size_t size, size_t n, FILE *stream)
{
    static auto real = next<size_t (*)(const void *, size_t, size_t, FILE *)>("fwrite");
    if (size == 0 || n == 0)
        return real(ptr, size, n, stream);
    const long long allowed = allowedBytes(fileno(stream), ftello(stream), size * n);
    if (allowed < 0)
        return 0;
    const size_t items = size_t(allowed) / size;
    const size_t done = items ? real(ptr, size, items, stream) : 0;
    if (done < n)
        errno = ENOSPC;
    return done;
}

int close(int fd)
{
    static auto real = next<int (*)(int)>("close");
    const bool cut = cutTail(fd);
    const int closeErr = closeFailure(fd);
    const int rc = real(fd);
    if (cut) {
        errno = ENOSPC;
        return -1;
    }
    if (closeErr != 0 && rc == 0) {
        errno = closeErr;
        return -1;
    }
    return rc;
}

int rename(const char *from, const char *to)
{
    static auto real = next<int (*)(const char *, const char *)>("rename");
    if (renameFails(from, to))
        return -1;
    return real(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    static auto real = next<int (*)(int, const char *, int, const char *)>("renameat");
    if (renameFails(from, to))
        return -1;
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    static auto real = next<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    if (renameFails(from, to))
        return -1;
    return real(fromDir, from, toDir, to, flags);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    static auto real = next<int (*)(int, const char *, int, const char *, int)>("linkat");
    if (contains(to, "FYK_FAULT_LINK_MATCH")) {
        errno = EACCES;
        return -1;
    }
    return real(fromDir, from, toDir, to, flags);
}

int fsync(int fd)
{
    static auto real = next<int (*)(int)>("fsync");
    doBeforeSync(fd);
    if (cutTail(fd)) {
        errno = ENOSPC;
        return -1;
    }
    if (fdMatches(fd, "FYK_FAULT_SYNC_MATCH")) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

int fdatasync(int fd)
{
    static auto real = next<int (*)(int)>("fdatasync");
    if (cutTail(fd)) {
        errno = ENOSPC;
        return -1;
    }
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
    swapIfReopened(path, flags);
    if ((flags & O_TMPFILE) == O_TMPFILE && noTmpfile()) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const int fd = real(path, flags, mode);
    opened(fd);
    if (flags & O_CREAT)
        noteCreated(fd, path);
    else if ((flags & O_TMPFILE) == O_TMPFILE)
        noteCreated(fd, nullptr);
    noteSwapCandidate(path, flags, fd);
    return fd;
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
    swapIfReopened(path, flags);
    if ((flags & O_TMPFILE) == O_TMPFILE && noTmpfile()) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const int fd = real(path, flags, mode);
    opened(fd);
    if (flags & O_CREAT)
        noteCreated(fd, path);
    else if ((flags & O_TMPFILE) == O_TMPFILE)
        noteCreated(fd, nullptr);
    noteSwapCandidate(path, flags, fd);
    return fd;
}

int fsetxattr(int fd, const char *name, const void *value, size_t size, int flags)
{
    static auto real = next<int (*)(int, const char *, const void *, size_t, int)>("fsetxattr");
    if (attributeFails(nullptr, fd, name))
        return -1;
    return real(fd, name, value, size, flags);
}

int setxattr(const char *path, const char *name, const void *value, size_t size, int flags)
{
    static auto real = next<int (*)(const char *, const char *, const void *, size_t, int)>("setxattr");
    if (attributeFails(path, -1, name))
        return -1;
    return real(path, name, value, size, flags);
}

FILE *fopen(const char *path, const char *mode)
{
    static auto real = next<FILE *(*)(const char *, const char *)>("fopen");
    swapIfReopened(path, 0);
    return real(path, mode);
}

FILE *fopen64(const char *path, const char *mode)
{
    static auto real = next<FILE *(*)(const char *, const char *)>("fopen64");
    swapIfReopened(path, 0);
    return real(path, mode);
}

static int openAt(int (*real)(int, const char *, int, ...), int dirFd, const char *name, int flags, mode_t mode)
{
    const std::string path = pathAt(dirFd, name);
    // A descriptor that only names the file (O_PATH) is refused nothing by permissions.
    if (!(flags & O_PATH) && contains(path.c_str(), "FYK_FAULT_OPEN_MATCH")) {
        errno = EACCES;
        return -1;
    }
    if ((flags & O_TMPFILE) == O_TMPFILE && noTmpfile()) {
        errno = EOPNOTSUPP;
        return -1;
    }
    doBeforeLookup(path.c_str(), flags);
    const int fd = real(dirFd, name, flags, mode);
    opened(fd);
    if (flags & O_CREAT)
        noteCreated(fd, path.c_str());
    else if ((flags & O_TMPFILE) == O_TMPFILE)
        noteCreated(fd, nullptr);
    return fd;
}

int openat(int dirFd, const char *name, int flags, ...)
{
    static auto real = next<int (*)(int, const char *, int, ...)>("openat");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = mode_t(va_arg(ap, int));
        va_end(ap);
    }
    return openAt(real, dirFd, name, flags, mode);
}

int openat64(int dirFd, const char *name, int flags, ...)
{
    static auto real = next<int (*)(int, const char *, int, ...)>("openat64");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = mode_t(va_arg(ap, int));
        va_end(ap);
    }
    return openAt(real, dirFd, name, flags, mode);
}

int unlink(const char *path)
{
    static auto real = next<int (*)(const char *)>("unlink");
    hangOnUnlink(path);
    return real(path);
}

int unlinkat(int dirFd, const char *name, int flags)
{
    static auto real = next<int (*)(int, const char *, int)>("unlinkat");
    hangOnUnlink(pathAt(dirFd, name).c_str());
    return real(dirFd, name, flags);
}

} // extern "C"
