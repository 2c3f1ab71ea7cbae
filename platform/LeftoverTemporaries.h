#pragma once
// The temporaries of the write road and what a killed writer leaves of them.
//
// A temporary is named ".<target's name>.<8 hex digits>.<tag>" and locked (flock, exclusive)
// by its writer from before its first byte until after its rename or removal, through a
// descriptor the writer keeps for that whole time. A temporary that holds bytes and that no
// one locks is therefore a killed writer's: the next writer into the folder removes it. An
// empty one is left alone, since it may be one just created and not yet locked (a writer
// killed in that moment leaves an empty file, which costs no space); a writer that finds its
// new file locked by such a look takes another name rather than wait.

#include <QByteArray>
#include <QString>

namespace platform {

// The tags the write road names its temporaries with: "part" for every file, "tempwavedata"
// for the recordings.
bool isTemporaryTag(const QString &tag);
QString temporaryName(const QString &targetName, quint32 random, const QString &tag);

// Removes the temporaries in folder that hold bytes, are regular files of this user and that
// this process can lock (no live writer holds them); the name must still be that file after
// the lock. Returns how many were removed.
int removeLeftoverTemporaries(const QByteArray &folder);

} // namespace platform
