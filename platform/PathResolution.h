#pragma once
// The file the system opens for a path, found as the system finds it, one name at a time
// through descriptors the walk holds: a ".." after a linked folder goes where the kernel goes,
// every link of the folders and of the last name is followed (a relative one from the folder it
// lies in), at most as many as the system follows. A link in a sticky folder that everyone may
// write is followed only when it belongs to this user or to the folder's owner, whatever the
// machine's own setting (fs.protected_symlinks): another user's link there is refused. The
// write road replaces the file found and leaves every link a link.

#include <QByteArray>

namespace platform {

// The links of one path the system follows at most (Linux's limit).
constexpr int kMaxLinkHops = 40;

// Where a write to a path goes: the folder, held open, and the last name in it.
struct HeldTarget {
    int folderFd = -1;   // O_PATH descriptor of the folder (the caller closes it); -1 on error
    QByteArray folder;   // the folder's real path when it was opened (for messages)
    QByteArray name;     // the last name: "." when the path names a folder itself
    int error = 0;       // errno: ELOOP, ENOENT/ENOTDIR (a folder missing), EACCES, EISDIR ...
    QByteArray refusedLink;   // set (with EACCES) when a link of another user was refused
};

// followLast: follow the last name while it is a link (a dangling link then names the file to
// create, in the folder of the last link); otherwise the last name stays as it is.
HeldTarget openTarget(const QByteArray &path, bool followLast);

struct ResolvedPath {
    QByteArray path;   // absolute; as given (made absolute, nothing joined) where the folder cannot be resolved
    int error = 0;     // ELOOP: the links loop or are more than the system follows; 0 otherwise
};

// The same walk, for a caller that needs only the resulting path.
ResolvedPath resolvePath(const QByteArray &path, bool followLast);

// Splits path at its last slash: the folder ("." when there is none) and the last name.
void splitPath(const QByteArray &path, QByteArray *folder, QByteArray *name);

// Whether following the link described by linkOwner, in a folder of folderMode and folderOwner,
// is allowed for the user euid (the rule above).
bool mayFollowLink(unsigned linkOwner, unsigned folderMode, unsigned folderOwner, unsigned euid);

} // namespace platform
