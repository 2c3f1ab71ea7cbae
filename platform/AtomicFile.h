#pragma once
// The one road by which the program writes a file: saved recordings and their converted
// versions, the repair of a recording, reports, workbooks, images, printouts to a file, settings.
// What it guarantees:
// - The content goes to a temporary created exclusively (O_EXCL, a fresh random name) in the
//   target's folder: two writers of one target never share a temporary, and the final rename
//   never crosses file systems.
// - Every write, the sync to disk and the close of the temporary are checked. Only when all of
//   them succeeded does the temporary take the target's name, in one rename, and the folder is
//   synced. The target is therefore always the earlier file or one complete new one (with two
//   writers at once, the one renamed last).
// - On any failure the target is left byte for byte as it was, the temporary is removed and the
//   cause is kept: failure() for the user's message, detail() (the system's words) for the log.
//   Destroying an uncommitted AtomicFile removes its temporary.
// - A read-only target is refused (a rename would pass over its protection); a replaced file
//   keeps its permissions; a symbolic link is followed and stays a link.
// - setNewOnly(true): the file is only ever created. A file of that name, there already or made
//   by someone else meanwhile, is never replaced (commit() fails with TargetExists).
// - commit(keepOldAs): the replaced file stays under a second name, which must be free.
//
// Use as a QIODevice (write(), or hand it to QImageWriter / QPdfWriter / QTextStream), then
// commit(). A writer that does its own I/O works on handle() (opened ReadWrite if it reads back).
// A library that writes the file by name (libxlsxwriter) gets handOver()'s path, and the caller
// commits only when the library reported success.
//
// It lives in fykplatform, the bottom library: the core links it, and so does the office
// library (fykoffice links fykplatform for it and nothing else).

#include <QIODevice>
#include <QString>

namespace platform {

// Why a write failed, as far as the system tells.
enum class WriteFailure {
    None,
    ReadOnlyTarget,   // the file to replace is read-only
    NoPermission,     // the folder (or file) may not be written
    DiskFull,         // no space left, or the quota is used up
    FileTooLarge,     // the file-size limit of the process or the file system
    TargetInUse,      // the target is busy (another program holds it)
    TargetIsFolder,   // the name is a folder's
    FolderMissing,    // the folder of the target does not exist
    Other,
    TargetExists,     // a file that is only created (setNewOnly, a kept copy) exists already
};

class AtomicFile : public QIODevice
{
    Q_OBJECT
public:
    explicit AtomicFile(const QString &target, QObject *parent = nullptr);
    ~AtomicFile() override;

    // Before open(): the temporary's name ends in ".<tag>" ("part" unless set).
    void setTempTag(const QString &tag) { m_tag = tag; }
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
    // Removes the temporary; the target stays as it was.
    void abandon();
    // Closing without commit() abandons the file.
    void close() override;

    // The temporary's descriptor while open (-1 otherwise), for a writer with its own I/O on
    // it; it stays this object's: commit() or abandon() closes it. Failures on it are the
    // writer's to count.
    int handle() const { return m_fd; }
    // For a library that opens the file by name: closes this object's handle (checked) and
    // returns the temporary's path (empty on failure). The library writes it; commit() then
    // syncs and renames it.
    QString handOver();
    // Appends what is left of source (read to its end), checking every read and write.
    bool copyFrom(QIODevice &source);

    bool isSequential() const override { return false; }
    bool seek(qint64 pos) override;
    qint64 size() const override;

    QString target() const { return m_target; }
    QString tempPath() const { return m_temp; }
    WriteFailure failure() const { return m_failure; }
    // The system's words and the file concerned (for the log); empty while nothing failed.
    QString detail() const { return m_detail; }

    // The cause of an errno value of a failed open, write, sync or rename.
    static WriteFailure failureOf(int err);
    // The file a write to path replaces, as an absolute path: a symbolic link is followed (its
    // target taken from the link's own folder), so the link itself survives.
    static QString resolvedTarget(const QString &path);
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

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void fail(WriteFailure failure, const QString &what, int err);
    void removeTemp();
    bool finishTemp();
    bool keepReplacedFile(const QString &keepOldAs);
    bool moveOntoTarget();

    QString m_named;          // the name given, absolute
    QString m_target;         // the file replaced (a symbolic link is followed)
    QString m_temp;
    QString m_tag = QStringLiteral("part");
    int m_fd = -1;
    bool m_handedOver = false;
    bool m_newOnly = false;
    WriteFailure m_failure = WriteFailure::None;
    QString m_detail;
};

} // namespace platform
