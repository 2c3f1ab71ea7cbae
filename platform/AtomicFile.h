#pragma once
// The one road by which the program writes a file the user sees (saved recordings, converted
// versions, reports, workbooks, images, printouts to a file, settings): everything goes to a
// temporary file in the target's folder, every write and the final sync are checked, and only a
// complete file replaces the target, in one rename. On any failure the target is left byte for
// byte as it was, the temporary is removed and the caller learns why (failure() for the user's
// message, detail() for the log).
//
// It lives in fykplatform, the bottom library: the core links it, and so does the office
// library (fykoffice links fykplatform for it and nothing else), so the Word package, the
// workbook and the core's writers share one implementation.
//
// Use as a QIODevice (write(), or hand it to QImageWriter / QPdfWriter / QTextStream), then
// commit(). A library that writes the file by name (libxlsxwriter) gets handOver()'s path, and
// the caller commits only when the library reported success. Destroying an uncommitted
// AtomicFile removes its temporary.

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
};

class AtomicFile : public QIODevice
{
    Q_OBJECT
public:
    explicit AtomicFile(const QString &target, QObject *parent = nullptr);
    ~AtomicFile() override;

    // Creates the temporary; only QIODevice::WriteOnly (with or without Truncate) is accepted.
    bool open(OpenMode mode) override;
    bool open() { return open(QIODevice::WriteOnly); }
    // Syncs the temporary to disk and renames it onto the target. False, with the target
    // unchanged and the temporary removed, when anything failed since open().
    bool commit();
    // Removes the temporary; the target stays as it was.
    void abandon();
    // Closing without commit() abandons the file.
    void close() override;

    // For a library that opens the file by name: closes this object's handle (checked) and
    // returns the temporary's path (empty on failure). The library writes it; commit() then
    // syncs and renames it.
    QString handOver();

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

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void fail(WriteFailure failure, const QString &what, int err);
    void removeTemp();

    QString m_target;         // the file replaced (a symbolic link is followed)
    QString m_temp;
    int m_fd = -1;
    bool m_handedOver = false;
    WriteFailure m_failure = WriteFailure::None;
    QString m_detail;
};

} // namespace platform
