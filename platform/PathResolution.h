#pragma once
// The file the system opens for a path, found as the system finds it: the folder through its
// real path (a ".." after a linked folder goes where the kernel goes), then the last name's
// chain of symbolic links, every hop, a relative link taken from the real folder of the link.
// The write road replaces that file and leaves every link a link.

#include <QByteArray>

namespace platform {

struct ResolvedPath {
    QByteArray path;   // absolute; as given (made absolute, nothing joined) where the folder cannot be resolved
    int error = 0;     // ELOOP: the links loop or are more than the system follows; 0 otherwise
};

// The links of one path the system follows at most (Linux's limit).
constexpr int kMaxLinkHops = 40;

// followLast: follow the last name while it is a link (a dangling link then names the file to
// create, in the real folder of the last link); otherwise the last name stays as it is.
ResolvedPath resolvePath(const QByteArray &path, bool followLast);

// Splits path at its last slash: the folder ("." when there is none) and the last name.
void splitPath(const QByteArray &path, QByteArray *folder, QByteArray *name);

} // namespace platform
