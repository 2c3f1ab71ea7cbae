#include "PathResolution.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The path made absolute by the working folder, nothing joined or removed.
QByteArray absoluteAsGiven(const QByteArray &path)
{
    if (path.startsWith('/'))
        return path;
    return QFile::encodeName(QDir::currentPath()) + '/' + path;
}

// The real path of an existing folder (or file); empty, with errno, when the system cannot
// resolve it.
QByteArray realPath(const QByteArray &path)
{
    char *real = ::realpath(path.constData(), nullptr);
    if (!real)
        return QByteArray();
    QByteArray out(real);
    std::free(real);
    return out;
}

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QByteArray linkText(const QByteArray &link)
{
    QByteArray text(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink(link.constData(), text.data(), size_t(text.size()));
    if (n <= 0 || n >= text.size())
        return QByteArray();
    text.truncate(int(n));
    return text;
}

} // namespace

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

ResolvedPath resolvePath(const QByteArray &path, bool followLast)
{
    ResolvedPath out;
    QByteArray current = path;
    for (int hops = 0;; ++hops) {
        QByteArray folder;
        QByteArray name;
        splitPath(current, &folder, &name);
        const QByteArray real = realPath(folder);
        if (real.isEmpty()) {
            // A folder that is missing or cannot be searched: a write there fails with the
            // system's own reason, so the path stays as it is (a textual ".." would lead elsewhere).
            if (errno == ELOOP)
                out.error = ELOOP;
            out.path = absoluteAsGiven(current);
            return out;
        }
        if (name.isEmpty() || name == "." || name == "..") {
            // The path names a folder: the write road refuses it as such.
            const QByteArray whole = realPath(current);
            out.path = whole.isEmpty() ? joined(real, name) : whole;
            return out;
        }
        out.path = joined(real, name);
        struct stat st;
        if (!followLast || ::lstat(out.path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return out;
        if (hops >= kMaxLinkHops) {
            out.error = ELOOP;
            return out;
        }
        const QByteArray text = linkText(out.path);
        if (text.isEmpty())
            return out;
        // A relative link is read from the folder it lies in, as the system reads it.
        current = text.startsWith('/') ? text : joined(real, text);
    }
}

} // namespace platform
