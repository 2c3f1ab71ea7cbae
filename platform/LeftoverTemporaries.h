#pragma once
// The named temporaries of the write road and what a killed writer leaves of them.
//
// The road writes an unnamed file (O_TMPFILE) where the file system has them: a writer killed
// before its commit leaves nothing. A name is needed only for the last step (the file is linked
// in under a hidden name, then renamed onto the target), and on a file system without unnamed
// files for the whole write. Such a name is ".<target's name>.fyk-<8 hex digits>.<tag>" (the
// target's name shortened, with a hash of the whole, where the whole would pass the system's
// limit of a name): the mark "fyk-" is the road's own. The writer locks the file (flock,
// exclusive) from its creation until after its rename or removal.
//
// What the next write of the same target into that folder removes: the files with that form of
// its own name (no other target's, no name without the mark) that are regular files of this
// user with no other link, that nobody holds locked and nobody has open (a lease the system
// grants only then), and whose name is still that file when the lock is held. Empty ones too.
// The lock is kept until after the removal.

#include <QByteArray>
#include <QString>

namespace platform {

// The tags the write road names its temporaries with: "part" for every file, "tempwavedata"
// for the recordings.
bool isTemporaryTag(const QString &tag);
// The name of a temporary of targetName (its bytes as the system keeps them).
QByteArray temporaryName(const QByteArray &targetName, quint32 random, const QString &tag);
// Whether entry is a temporary's name of targetName (any random part, any tag).
bool isTemporaryOf(const QByteArray &entry, const QByteArray &targetName);

// Removes the leftover temporaries of targetName in the folder dirFd (see above). Returns how
// many were removed.
int removeLeftoverTemporaries(int dirFd, const QByteArray &targetName);

} // namespace platform
