/*
 * Makes an export's scratch folder, deletes it when the object goes, and sweeps up those whose
 * export died. Both deletions run through removeFolder and emptyFolder, which work relative to
 * open descriptors. The flock on the lock file tells whether a folder is in use: the constructor
 * takes it, and the kernel drops it when the process dies. removeFolder must be called with that
 * lock held, and the lock is closed only afterwards.
 */
#include "ScratchFolder.h"

#include "FileIdentity.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const char kLockName[] = ".lock";

// Empties the folder open as dirFd, never following a link, sub-folders with their contents;
// the lock file stays (it goes last, by the caller). False when something could not go.
bool emptyFolder(int dirFd, bool keepLock)
{
    // closedir closes the descriptor it reads through, and the callers still need dirFd, so a
    // duplicate is listed. Both share one read position, hence the rewind before reading.
    const int listFd = ::dup(dirFd);
    if (listFd < 0)
        return false;
    DIR *dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return false;
    }
    ::rewinddir(dir);
    bool ok = true;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 || (keepLock && std::strcmp(name, kLockName) == 0))
            continue;
        struct stat st;
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            // The entry may have changed since fstatat: with these flags a link or file put in its
            // place fails to open instead of being entered.
            const int sub = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            const bool emptied = sub >= 0 && emptyFolder(sub, false);
            if (sub >= 0)
                ::close(sub);
            // ok stands last so that an earlier failure does not stop this removal: as much as
            // possible goes, and the result still turns false.
            ok = emptied && ::unlinkat(dirFd, name, AT_REMOVEDIR) == 0 && ok;
        } else {
            ok = ::unlinkat(dirFd, name, 0) == 0 && ok;
        }
    }
    ::closedir(dir);
    return ok;
}

// Removes parentFd/name, whose descriptor is dirFd, while its lock is held.
bool removeFolder(int parentFd, const char *name, int dirFd)
{
    // The contents go while the lock file is still there, so a process killed midway leaves a
    // folder that removeLeftovers can recognise and finish.
    const bool emptied = emptyFolder(dirFd, true);
    const bool lockGone = ::unlinkat(dirFd, kLockName, 0) == 0 || errno == ENOENT;
    return emptied && lockGone && ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
}

// Trims trailing slashes but keeps a lone one: "/tmp/x//" gives "/tmp/x", "/" stays "/", and an
// empty parent becomes ".".
QByteArray parentName(const QString &parent)
{
    QString p = parent;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return QFile::encodeName(p.isEmpty() ? QStringLiteral(".") : p);
}

} // namespace

bool ScratchFolder::isScratchName(const QString &name, const QString &prefix)
{
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
        return false;
    // isLetterOrNumber also accepts other alphabets, so the limit of 128 narrows it to ASCII:
    // word-aB3xY9 passes, word-aB3xYé does not.
    for (int i = prefix.size(); i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!(c.unicode() < 128 && c.isLetterOrNumber()))
            return false;
    }
    return true;
}

ScratchFolder::ScratchFolder(const QString &parent, const QString &prefix)
{
    const QByteArray base = parentName(parent);
    for (int attempt = 0; attempt < 8; ++attempt) {
        // The template is built afresh each time because mkdtemp overwrites the X's in place. It
        // tries other names by itself on a clash, so its failure ends the attempts.
        QByteArray name = base + '/' + QFile::encodeName(prefix) + "XXXXXX";
        if (!::mkdtemp(name.data())) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        const int dirFd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int lockFd = dirFd < 0 ? -1
                                     : ::openat(dirFd, kLockName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Until it is locked a cleanup may take the new folder for a killed export's: the lock is
        // waited for, and a lock file no longer linked means the folder went; another is made.
        struct stat st;
        const bool held = lockFd >= 0 && ::flock(lockFd, LOCK_EX) == 0 && ::fstat(lockFd, &st) == 0 && st.st_nlink > 0;
        if (held) {
            m_path = QFile::decodeName(name);
            m_dirFd = dirFd;
            m_lockFd = lockFd;
            return;
        }
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        if (lockFd >= 0) {
            ::close(lockFd);
            if (dirFd >= 0)
                ::unlinkat(dirFd, kLockName, 0);
        }
        if (dirFd >= 0)
            ::close(dirFd);
        ::rmdir(name.constData());
    }
}

ScratchFolder::~ScratchFolder()
{
    if (m_lockFd < 0)
        return;
    const QByteArray name = QFile::encodeName(m_path);
    const int slash = name.lastIndexOf('/');
    // With parent "/" the path reads "//word-aB3xY9": the last slash is at 1, so the first
    // character is the parent and the name begins at 2.
    const QByteArray parent = name.left(std::max(slash, 1));
    const int parentFd = ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The lock is let go only once the folder is gone.
    if (parentFd < 0 || !removeFolder(parentFd, name.constData() + slash + 1, m_dirFd))
        qWarning("the export's folder %s could not be removed whole: %s", name.constData(), std::strerror(errno));
    if (parentFd >= 0)
        ::close(parentFd);
    ::close(m_dirFd);
    ::close(m_lockFd);
}

QString ScratchFolder::filePath(const QString &name) const
{
    return m_path + QLatin1Char('/') + name;
}

int ScratchFolder::removeLeftovers(const QString &parent, const QString &prefix)
{
    const int parentFd = ::open(parentName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return 0;
    const int listFd = ::dup(parentFd);
    DIR *dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        ::close(parentFd);
        return 0;
    }
    int removed = 0;
    const uid_t user = ::geteuid();
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (!isScratchName(QFile::decodeName(name), prefix))
            continue;
        struct stat named;
        if (::fstatat(parentFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(named.st_mode) || named.st_uid != user)
            continue;
        const int dirFd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (dirFd < 0)
            continue;
        struct stat opened;
        // The name could have passed to another folder between fstatat and openat, so both must be
        // the same file. O_NONBLOCK keeps a pipe named .lock from stalling the open.
        const int lockFd = ::fstat(dirFd, &opened) == 0 && sameFile(opened, named)
                               ? ::openat(dirFd, kLockName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
                               : -1;
        struct stat lock;
        // A live export's lock makes flock fail at once instead of waiting. The second fstat, made
        // under the lock, shows whether another cleanup unlinked the file meanwhile; with zero
        // links the folder is skipped.
        if (lockFd >= 0 && ::fstat(lockFd, &lock) == 0 && S_ISREG(lock.st_mode) && lock.st_uid == user
            && ::flock(lockFd, LOCK_EX | LOCK_NB) == 0 && ::fstat(lockFd, &lock) == 0 && lock.st_nlink > 0) {
            // No export holds it: a killed one's. Held until the folder is gone.
            if (removeFolder(parentFd, name, dirFd)) {
                ++removed;
                qInfo("removed %s, the folder of an export that did not end", name);
            }
        }
        if (lockFd >= 0)
            ::close(lockFd);
        ::close(dirFd);
    }
    ::closedir(dir);
    ::close(parentFd);
    return removed;
}

} // namespace platform
