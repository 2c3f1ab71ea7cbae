#pragma once
// The one road by which the program writes a file: saved recordings and their converted
// versions, the repair of a recording, reports, workbooks, images, printouts to a file, settings.
// What it guarantees:
// - The file written is the one the system opens for the name given, found one name at a time
//   (PathResolution.h): the links stay links, a dangling one names the file to create, a loop is
//   refused (LinkLoop), and so is a link of another user in a sticky folder everyone may write
//   (UntrustedLink), whatever the machine's own setting.
// - The folder of that file is held open from open() to the end: every later step is taken
//   in it through that descriptor, so a folder renamed meanwhile still receives the file, and a
//   name swapped for a link meanwhile is never followed.
// - The content goes to an unnamed file made in that folder (O_TMPFILE), private (0600) until it
//   is whole: two writers of one target never share one, the final rename never crosses file
//   systems, and a writer killed before its commit leaves nothing. Where the file system has no
//   unnamed files it is a named one, created exclusively under a name of the road's own and
//   locked for its whole life; the next writer of that target removes what a killed one left
//   (LeftoverTemporaries.h).
// - Every write, the sync to disk and the close of the temporary are checked. Only when all of
//   them succeeded does the temporary get the access of the file it replaces (owner and group,
//   ACL and extended attributes, mode, taken from that file as it was opened; a new file what
//   any new file of the user gets there), a hidden name and then the target's name, in one
//   rename, and the folder is synced. The target is therefore always the earlier file or one
//   complete new one (with two writers at once, the one renamed last). Another hard link of the
//   earlier file keeps the earlier content.
// - A file whose owner or group the user cannot give the new file (another user's file, a
//   group the user is not in) is not replaced: OwnedByOther, GroupNotHeld (TempFileAccess.h).
// - At the rename the name must still be the file found at open() (or still be free), or a
//   regular file of this user that another save put there meanwhile; anything else (a link, a
//   file of another user) is refused with TargetChanged and nothing is replaced.
// - On any failure the target is left byte for byte as it was, the temporary is removed and the
//   cause is kept: failure() for the user's message, detail() (the system's words) for the log.
//   Destroying an uncommitted AtomicFile removes its temporary.
// - A read-only target is refused (a rename would pass over its protection).
// - setNewOnly(true): the file is only ever created. A file of that name, there already or made
//   by someone else meanwhile, is never replaced (commit() fails with TargetExists).
// - commit(keepOldAs): the replaced file stays under a second name, which must be free.
// - keepAs(name): the temporary is not put in the target's place but kept under a free name.
//
// Use as a QIODevice (write(), or hand it to QImageWriter / QPdfWriter / QTextStream), then
// commit(). A writer that does its own I/O works on handle() (opened ReadWrite if it reads back).
// The temporary is never opened again by name: a library that writes its file by name
// (libxlsxwriter) writes into a private folder, and its bytes are copied in (copyFrom).
//
// It lives in fykplatform, the bottom library: the core links it, and so does the office
// library (fykoffice links fykplatform for it and nothing else).

#include <QIODevice>
#include <QString>

#include <sys/types.h>

class QRandomGenerator;

namespace platform {

// Why a write failed, as far as the system tells.
enum class WriteFailure {
    None,
    ReadOnlyTarget,   // the file to replace is read-only
    NoPermission,     // the file or its place may not be written
    DiskFull,         // no space left, or the quota is used up
    FileTooLarge,     // the file-size limit of the process or the file system
    TargetInUse,      // the target is busy (another program holds it)
    TargetIsFolder,   // the name is a folder's
    FolderMissing,    // the folder of the target does not exist
    Other,
    TargetExists,     // a file that is only created (setNewOnly, a kept copy) exists already
    FolderTakesNoFile, // the folder is there but takes no new file (its permissions, a read-only
                       // file system): a save needs one there, its temporary
    LinkLoop,         // the name's symbolic links loop, or are more than the system follows
    OwnedByOther,     // the file to replace is another user's: the new file would be the saver's
    GroupNotHeld,     // the file to replace has a group the saver is not in: the new file's would differ
    UntrustedLink,    // a link on the way lies in a sticky folder everyone may write, and belongs
                      // neither to the user nor to the folder's owner: not followed
    TargetChanged,    // the name no longer names the file found when the write began (a link or
                      // another user's file put in its place): nothing replaced
};

class AtomicFile : public QIODevice
{
    Q_OBJECT
public:
    explicit AtomicFile(const QString &target, QObject *parent = nullptr);
    ~AtomicFile() override;

    // Before open(): a named temporary's name ends in ".<tag>": "part" (the default) or
    // "tempwavedata" (the recordings); the removal of killed writers' temporaries knows these.
    void setTempTag(const QString &tag);
    // Before open(): never replace a file (see above); the name is then not followed as a link.
    void setNewOnly(bool on) { m_newOnly = on; }

    // Creates the temporary; QIODevice::WriteOnly or ReadWrite (with or without Truncate).
    bool open(OpenMode mode) override;
    bool open() { return open(QIODevice::WriteOnly); }
    // Syncs and closes the temporary and renames it onto the target. With keepOldAs, the file
    // replaced first gets that name too (a hard link, or a copy where the file system has none);
    // it must not exist. False, with every file as it was and the temporary removed, when
    // anything failed since open().
    bool commit(const QString &keepOldAs = QString());
    // Syncs and closes the temporary and gives it the name `name` in its folder (absolute, or
    // the name of a file beside the target), never replacing a file: a copy the user keeps where
    // it is not to replace the target. False when anything failed (the temporary removed), or
    // when that name is taken: then failure() is TargetExists and the temporary stays for
    // another name.
    bool keepAs(const QString &name);
    // Removes the temporary; the target stays as it was.
    void abandon();
    // Closing without commit() abandons the file.
    void close() override;

    // The temporary's descriptor while open (-1 otherwise), for a writer with its own I/O on
    // it; it stays this object's: commit() or abandon() closes it. Failures on it are the
    // writer's to count.
    int handle() const { return m_fd; }
    // Appends what is left of source (read to its end), checking every read and write.
    bool copyFrom(QIODevice &source);
    // Appends the content of the file this one replaces, as it was found at open() (never
    // what its name may lead to since); false where there was none.
    bool copyFromReplaced();

    bool isSequential() const override { return false; }
    bool seek(qint64 pos) override;
    qint64 size() const override;

    QString target() const { return m_target; }
    // A path that opens the temporary while it is open: its name where it has one, else its
    // descriptor's entry in /proc. Empty once it is committed or removed.
    QString tempPath() const;
    WriteFailure failure() const { return m_failure; }
    // The system's words and the file concerned (for the log); empty while nothing failed.
    QString detail() const { return m_detail; }

    // The cause of an errno value of a failed open, write, sync or rename.
    static WriteFailure failureOf(int err);
    // The file a write to path replaces, as an absolute path: the file the system opens for
    // path (see above), so every link survives.
    static QString resolvedTarget(const QString &path);
    // Why a write to path would be refused before anything is written, by the checks a write
    // makes of its target: its links loop (LinkLoop) or pass through another user's link in a
    // shared sticky folder (UntrustedLink); the file is read-only (ReadOnlyTarget) or its owner
    // or group could not be kept (OwnedByOther, GroupNotHeld); None otherwise. For a caller that
    // writes other files first (a Save As that converts).
    static WriteFailure refusedTarget(const QString &path);
    // Whether path names a file the user keeps read-only (its mode bits: the system's own
    // check grants root everything). A missing file or a folder is not.
    static bool isReadOnlyFile(const QString &path);

    // Writes data as the whole new content of target.
    static bool writeWhole(const QString &target, const QByteArray &data, WriteFailure *failure = nullptr,
                           QString *detail = nullptr);
    // Copies source to target through this road; with newOnly an existing target is never
    // replaced (TargetExists).
    static bool copyFile(const QString &source, const QString &target, bool newOnly, WriteFailure *failure = nullptr,
                         QString *detail = nullptr);

    // Tests only: the random part of the next temporaries' names comes from generator (null:
    // the system's), so that a test can know a name before it is taken.
    static void setNameGeneratorForTests(QRandomGenerator *generator);
    // Tests only: temporaries get a name from their creation, as on a file system without
    // unnamed files.
    static void setNamedTemporariesForTests(bool on);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool holdTarget();
    bool createTemp(OpenMode mode);
    bool createNamedTemp(int access);
    bool nameTemp();
    bool targetUnchanged();
    void fail(WriteFailure failure, const QString &what, int err);
    void removeTemp();
    void releaseLock();
    void releaseFolder();
    bool finishTemp(bool replacing);
    bool keepReplacedFile(const QString &keepOldAs);
    bool moveOntoTarget();
    void syncFolder();
    QString tempLabel() const;

    QString m_given;          // the name given
    QString m_target;         // the file replaced, as a path (for messages): the name's links followed
    int m_dirFd = -1;         // its folder, held from open() to the end
    bool m_dirSyncable = false; // m_dirFd may be synced and listed (opened for reading)
    QByteArray m_name;        // the target's name in that folder
    int m_targetFd = -1;      // the file replaced, as found at open() (O_PATH); -1: there was none
    dev_t m_targetDev = 0;
    ino_t m_targetIno = 0;
    QByteArray m_tempName;    // the temporary's name in the folder; empty while it has none
    QString m_tag = QStringLiteral("part");
    int m_fd = -1;
    int m_lockFd = -1;        // the temporary, held (and locked) from its creation to its rename or removal
    bool m_open = false;      // a temporary exists (named or not)
    bool m_finished = false;  // synced and closed, waiting for its name
    bool m_newOnly = false;
    WriteFailure m_failure = WriteFailure::None;
    QString m_detail;
};

} // namespace platform
