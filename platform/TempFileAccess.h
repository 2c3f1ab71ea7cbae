#pragma once
// What a finished temporary of the write road gets before its rename, so that the rename
// changes the file's content and nothing else anyone relies on: the file it replaces gives its
// owner and group, its ACL and other extended attributes (where the file system has them) and
// its mode; a new file gets what any new file of the user gets in that folder. Until then the
// temporary stays as it was created: private (0600).
//
// A save that could not give the new file the replaced file's owner or group would take access
// from the file's owner or group: such a save is refused before anything is written.
//
// The replaced file and the folder are given as descriptors (an O_PATH one will do); their ACLs
// and attributes are read through the descriptor, never by a name that could meanwhile lead
// elsewhere. ACLs are read and written with the system's library (libacl).

#include "platform/AtomicFile.h"

#include <QString>

#include <sys/stat.h>

namespace platform {

// Whether this process can give a file that replaces one of this status the same owner and
// group: None when it can, OwnedByOther when the file is another user's (only a process that
// may give files away, root, can), GroupNotHeld when its group is one the user is not in.
WriteFailure ownershipKept(const struct stat &replaced);

// A descriptor of the entry name in dirfd to read its access from (O_PATH, its last link not
// followed); -1 with errno set when it cannot be opened.
int openForAccess(int dirfd, const char *name);

// fd: the temporary; replaced: a descriptor of the file it replaces (O_PATH will do), the entry
// name of the folder dirfd (AT_FDCWD: name is a path). Its ACL and attributes are read through a
// descriptor of that entry opened for reading while it is still that file, else through the
// descriptor's entry in /proc. False (with the cause and the system's words) when the new file
// would grant other access than the file it replaces: the owner or group cannot be given, or the
// ACL or an attribute cannot be read or copied. Only a security label the system refuses and a
// mode a file system does not keep are logged and left.
bool giveReplacedFileAccess(int fd, int dirfd, const char *name, int replaced, WriteFailure *failure,
                            QString *detail);

// fd: the temporary of a new file in the folder folderFd (at folderPath, for a system that
// hides the process's own /proc entries from it). The mode a file created with 0666 gets: the
// folder's default ACL masked by it where the folder has one (as the system gives it; the umask
// does not apply then), else 0666 less the umask.
bool giveNewFileAccess(int fd, int folderFd, const char *folderPath, QString *detail);

} // namespace platform
