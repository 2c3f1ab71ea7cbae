#pragma once
// A private folder of one export in the program's cache folder ("<prefix>XXXXXX", mode 0700),
// in which the export writes every picture its report takes: no other export, in this process
// or another, reads or replaces them.
//
// The export holds an exclusive lock (flock) on the file ".lock" inside the folder from its
// creation until the folder is gone, through a descriptor it keeps. A folder of the pattern
// whose lock can be taken therefore belongs to an export that was killed before its end: the
// next export removes it, holding that lock until the folder is gone. A folder of another
// name, another user's, one without the lock file (a folder being made, or one an older
// version of the program left) or one a live export holds is left alone.

#include <QString>

namespace platform {

class ScratchFolder
{
public:
    // Makes the folder in parent (a trailing separator is allowed).
    explicit ScratchFolder(const QString &parent, const QString &prefix = QStringLiteral("word-"));
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    bool isValid() const { return m_lockFd >= 0; }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const;
    // Why the folder could not be made.
    QString errorString() const { return m_error; }

    // Removes the folders in parent that killed exports left (see above); returns how many.
    static int removeLeftovers(const QString &parent, const QString &prefix = QStringLiteral("word-"));
    // Whether name is one of this pattern: prefix and six letters or digits.
    static bool isScratchName(const QString &name, const QString &prefix = QStringLiteral("word-"));

private:
    QString m_path;
    QString m_error;
    int m_dirFd = -1;
    int m_lockFd = -1;
};

} // namespace platform
