/*
 * Resolves a path one name at a time, holding each folder open, so that the final step can work on
 * the very folder that was checked instead of looking the path up again. The walk keeps a list of
 * names still to take; a symbolic link's text is put at the front of that list once its ownership
 * passes a test. It ends with a held folder descriptor and a last name in it, which the plain path
 * form closes and joins into text.
 */
#include "PathResolution.h"

#include <QList>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// Cuts off the last name: "/usr/lib" has its last slash at 4 and gives "/usr"; "/usr" and "/" both
// give "/".
QByteArray parentOf(const QByteArray &folder)
{
    const int slash = folder.lastIndexOf('/');
    return slash <= 0 ? QByteArrayLiteral("/") : folder.left(slash);
}

QByteArray workingFolder()
{
    QByteArray buffer(PATH_MAX, Qt::Uninitialized);
    return ::getcwd(buffer.data(), size_t(buffer.size())) ? QByteArray(buffer.constData()) : QByteArrayLiteral(".");
}

// The text of the link name in dirFd; empty when it has none (errno set).
QByteArray linkText(int dirFd, const QByteArray &name)
{
    QByteArray text(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlinkat(dirFd, name.constData(), text.data(), size_t(text.size()));
    // A result that fills the whole buffer may have been cut short, so it counts as too long; on
    // -1 the errno of readlinkat stands.
    if (n <= 0 || n >= text.size()) {
        if (n == 0 || n >= text.size())
            errno = n == 0 ? ENOENT : ENAMETOOLONG;
        return QByteArray();
    }
    text.truncate(int(n));
    return text;
}

// The names of a path in order; empty ones (doubled slashes) dropped.
QList<QByteArray> namesOf(const QByteArray &path)
{
    QList<QByteArray> out;
    for (const QByteArray &part : path.split('/'))
        if (!part.isEmpty())
            out << part;
    return out;
}

// Moves the walk into folder fd (taking it over).
void enter(int *current, int fd)
{
    ::close(*current);
    *current = fd;
}

} // namespace

// The rule Linux applies with protected_symlinks, made here because the walk reads links itself.
// In a sticky, world-writable folder (mode 1777) of user 0, a link of user 1001 is refused to user
// 1000, and to user 0 as well; a link of user 0 is followed.
bool mayFollowLink(unsigned linkOwner, unsigned folderMode, unsigned folderOwner, unsigned euid)
{
    if (linkOwner == euid)
        return true;
    if ((folderMode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
        return true;
    return linkOwner == folderOwner;
}

// Works on the text alone: "x" gives "." and "x", "/x" gives "/" and "x", "a/" gives "a" and an
// empty name.
void splitPath(const QByteArray &path, QByteArray *folder, QByteArray *name)
{
    const int slash = path.lastIndexOf('/');
    if (slash < 0) {
        *folder = QByteArrayLiteral(".");
        *name = path;
        return;
    }
    *folder = slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
    *name = path.mid(slash + 1);
}

// The descriptor and currentPath must move together at every step. The loop is left only by a
// failure or after out.name is set; on success the caller owns folderFd and has to close it.
HeldTarget openTarget(const QByteArray &path, bool followLast)
{
    HeldTarget out;
    if (path.isEmpty()) {
        out.error = ENOENT;
        return out;
    }
    const bool absolute = path.startsWith('/');
    int current = ::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    QByteArray currentPath = absolute ? QByteArrayLiteral("/") : workingFolder();
    if (current < 0) {
        out.error = errno;
        return out;
    }
    QList<QByteArray> todo = namesOf(path);
    // "name/" can only be a folder.
    bool folderOnly = path.endsWith('/');
    int hops = 0;
    // Takes the error by value, so errno is read before close can change it.
    const auto fail = [&](int err) {
        ::close(current);
        out.error = err;
        out.folder = currentPath;
        return out;
    };
    if (todo.isEmpty()) {
        out.folderFd = current;
        out.folder = currentPath;
        out.name = QByteArrayLiteral(".");
        return out;
    }
    while (!todo.isEmpty()) {
        const QByteArray name = todo.takeFirst();
        const bool last = todo.isEmpty();
        if (name == "." || name == "..") {
            if (name == "..") {
                // Opened from the held folder, so after a link this is the real parent of its
                // target, not the folder the link stood in.
                const int up = ::openat(current, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
                if (up < 0)
                    return fail(errno);
                enter(&current, up);
                currentPath = parentOf(currentPath);
            }
            if (last) {
                out.name = QByteArrayLiteral(".");
                break;
            }
            continue;
        }
        // The last name is handed back unexamined, be it a link, a file or missing; with a
        // trailing slash it is followed all the same.
        if (last && !followLast && !folderOnly) {
            out.name = name;
            break;
        }
        struct stat st;
        if (::fstatat(current, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            const int err = errno;
            if (err == ENOENT && last && !folderOnly) {
                out.name = name;   // the file to create
                break;
            }
            return fail(err);
        }
        if (S_ISLNK(st.st_mode)) {
            // Counted over the whole walk, which ends links that point at each other.
            if (++hops > kMaxLinkHops)
                return fail(ELOOP);
            struct stat folder;
            if (::fstat(current, &folder) != 0)
                return fail(errno);
            if (!mayFollowLink(st.st_uid, folder.st_mode, folder.st_uid, ::geteuid())) {
                // Set before fail, which returns a copy of out.
                out.refusedLink = joined(currentPath, name);
                return fail(EACCES);
            }
            const QByteArray text = linkText(current, name);
            if (text.isEmpty())
                return fail(errno ? errno : ENOENT);
            if (text.startsWith('/')) {
                const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
                if (root < 0)
                    return fail(errno);
                enter(&current, root);
                currentPath = QByteArrayLiteral("/");
            }
            if (text.endsWith('/') && last)
                folderOnly = true;
            // Prepended from the back to keep their order: "x/y" before a remaining "z" gives x,
            // y, z. A relative text continues from the folder holding the link.
            const QList<QByteArray> more = namesOf(text);
            for (int i = more.size() - 1; i >= 0; --i)
                todo.prepend(more.at(i));
            if (todo.isEmpty()) {   // a link to "/"
                out.name = QByteArrayLiteral(".");
                break;
            }
            continue;
        }
        if (last && !S_ISDIR(st.st_mode)) {
            if (folderOnly)
                return fail(ENOTDIR);
            out.name = name;
            break;
        }
        if (!S_ISDIR(st.st_mode))
            return fail(ENOTDIR);
        // Not a link a moment ago: a link put there since is not followed (ENOTDIR or ELOOP).
        const int down = ::openat(current, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (down < 0)
            return fail(errno);
        enter(&current, down);
        currentPath = joined(currentPath, name);
        if (last) {
            out.name = QByteArrayLiteral(".");
            break;
        }
    }
    out.folderFd = current;
    out.folder = currentPath;
    return out;
}

// Only ELOOP is reported as an error; other failures show just as an unresolved, absolute path.
ResolvedPath resolvePath(const QByteArray &path, bool followLast)
{
    ResolvedPath out;
    const HeldTarget held = openTarget(path, followLast);
    if (held.folderFd >= 0)
        ::close(held.folderFd);
    if (held.error == ELOOP)
        out.error = ELOOP;
    if (held.error != 0 || held.name.isEmpty()) {
        // A folder that is missing or cannot be searched: a write there fails with the
        // system's own reason, so the path stays as it is (a textual ".." would lead elsewhere).
        out.path = path.startsWith('/') ? path : joined(workingFolder(), path);
        return out;
    }
    out.path = held.name == "." ? held.folder : joined(held.folder, held.name);
    return out;
}

} // namespace platform
