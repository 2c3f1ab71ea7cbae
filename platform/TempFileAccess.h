#pragma once
// What a finished temporary of the write road gets before its rename, so that the rename
// changes the file's content and nothing else anyone relies on: the file it replaces gives its
// group (where the user may set it), its extended attributes with its ACL (where the file
// system has them) and its mode; a new file gets what any new file of the user gets in that
// folder. Until then the temporary stays as it was created: private (0600).

#include <QByteArray>
#include <QString>

namespace platform {

// fd: the temporary; replaced: the file it replaces. False (errno set, detail said) only when
// the ACL could not be given: the file would then grant other access than the one it replaces.
// A group the user may not give and attributes the system refuses are logged and left.
bool giveReplacedFileAccess(int fd, const QByteArray &replaced, QString *detail);

// fd: the temporary of a new file in folder. The mode a file created with 0666 gets: the
// folder's default ACL masked by it where the folder has one (as the system gives it; the
// umask does not apply then), else 0666 less the umask.
bool giveNewFileAccess(int fd, const QByteArray &folder, QString *detail);

} // namespace platform
