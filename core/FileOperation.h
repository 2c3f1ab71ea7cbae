#pragma once
// The one gateway to the hole/trench (.fyk) and sediment (.tcz) data files in their native
// layout: open in one of four modes, read or write the header half of the record's kind,
// read groups, analysis records and sediment points in order, write them by index, and on
// closing a write replace the target atomically.
//
// Writing goes through the program's one write road (platform::AtomicFile): modes 1 and 2
// write a temporary of their own beside the target, mode 3 a copy of the target, and only a
// complete temporary, synced and closed, replaces the target at close(), in one rename. Any
// failed write makes close() return false, removes the temporary and leaves the target byte
// for byte as it was.

#include <QFile>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

#include "FykRecords.h"
#include "platform/AtomicFile.h"

class FileOperation : public QObject
{
    Q_OBJECT
public:
    // Open modes.
    enum : int {
        ModeRead = 0,      // read the target
        ModeWrite = 1,     // write a temporary, recount the groups and replace the target on close
        ModeWriteRaw = 2,  // write a temporary and replace the target on close
        ModeReadWrite = 3, // read and change the existing target; the changes replace it on close
    };
    // File kinds.
    enum : int {
        KindFyk = 0,       // hole/trench file
        KindCz = 1,        // sediment file
        KindBlock = 2,     // whole 32,772-byte groups, no header
        KindNone = 4,      // no kind (after construction)
    };

    // How a sediment file stores its points.
    struct CzLayout {
        bool usable = true;       // false: a valid count with more than 10,000 whole points behind it
        bool oldForm = false;     // the older 256-byte header
        qint64 dataOffset = FILE_HEAD_SIZE;
        qint64 pointCount = 0;    // whole points read, never negative
        qint64 expected = 0;      // points the file should hold: the header's count, or more when more are
                                  // present (a count outside 1..10,000: what is present, a partial point counted)
        bool beyondCount = false; // more whole points than the header's count: all of them are read
    };
    // The header-form and point-count rule of the sediment files. Sizes that fit the count
    // exactly decide the form; otherwise the full header is taken when its bytes after the first
    // 256 are zero (reservedBlank, from czReservedBlank), and the older 256-byte form when they are
    // not: they are then its first points (without a count of 1..10,000 only a file shorter than
    // the full header is taken for the older form). Every whole point the file holds is read,
    // those of a file cut short and those beyond its count (a count outside 1..10,000 is replaced
    // by what the size holds). A file holding more than 10,000 whole points behind a valid count
    // is no sediment file (a sediment file holds at most that many): not usable, never read to
    // its end; expected then says how many it holds.
    static CzLayout czLayout(qint64 fileSize, qint32 headerPointCount, bool reservedBlank);
    // Whether the first bytes of a sediment file (bytes of them read) are zero after the first
    // 256, as a full header keeps them.
    static bool czReservedBlank(const char *head, qint64 bytes);

    // Where the groups and records of a hole/trench file lie, from its size, S and the
    // header's N. A raw file holds groups to its end. An analysis 2.0 file holds G groups and
    // N records: G = (size - N records - header) / GroupSize when that divides exactly (other
    // tools write G != N after deleting or pasting points); otherwise the file is taken as
    // written with G = N and cut short, and only its whole records count.
    struct FykLayout {
        bool usable = false;      // false: the header's counts cannot describe this file
        qint64 groups = 0;        // whole groups present
        qint64 recordsStart = FILE_HEAD_SIZE;
        qint64 records = 0;       // whole records present, at most N
        qint64 expected = 0;      // depth points the file should hold (N, or more for a raw file cut in a group)
        bool groupsPaired = true; // group i belongs to record i (false when G != N)
    };
    static FykLayout fykLayout(qint64 fileSize, int sampleLen, qint64 headerCount, bool raw);
    // The same for an open file, checked against it: a layout other than N groups and N whole
    // records is taken only when its first record's own sample count reads as one (else not
    // usable). readError reports a failed read of that check.
    static FykLayout fykLayoutOf(QFileDevice &file, int sampleLen, qint64 headerCount, bool raw,
                                 bool *readError = nullptr);

    // Why a write failed, as far as the system tells (for the user's message).
    using WriteFailure = platform::WriteFailure;

    explicit FileOperation(QObject *parent = nullptr);
    ~FileOperation() override;

    // Before open() in mode 1 or 2: the target is only created, never replaced (close() then
    // fails with TargetExists when a file of that name exists).
    void setNewFileOnly(bool on) { m_bNewFileOnly = on; }

    // Opens path in mode 0..3 for kind; the header goes from the file into record (modes 0, 3)
    // or from record into the file (modes 1, 2). False, with a log line, on any failure; the
    // caller's record is only changed by a successful read-open.
    bool open(const QString &path, int mode, int kind, _file_header_info *record);
    // Before a read open: the file's first bytes as the caller read them already (got of them;
    // -1 for a failed read), which the open takes for its header instead of reading them again.
    void setHeadRead(const std::vector<char> &bytes, qint64 got);
    bool readFileHeader(_file_header_info *record);
    bool writeFileHeader(const _file_header_info *record);

    // Whether the version text of the object's header copy names a raw recording ("ORG"/"A14").
    bool isORGFile() const;
    static bool isORGFile(const _file_header_info &header);

    // 8S+4 for kind 0 (0 when S is outside 1..4096), 32,772 for kinds 1 and 2, 0 otherwise.
    int groupSize() const;
    // Groups present: to the end of a raw file, at most N in an analysis file.
    qint64 countGroups() const;
    qint64 countRecords() const;
    bool seekGroup(qint64 index);
    bool seekRecord(qint64 index);

    bool readGroup(_wave_group_data *group);
    bool readAnaData(_ana_data_info *record);
    bool readCzData(_cz_point_info *point);
    bool readGroup(const WaveGroupPtr &group) { return readGroup(group.data()); }
    // Reads groups first..first+count-1 into the given groups with one scattered read at their
    // place in the file, leaving the read position alone: several threads may read at once.
    // False (logged) when they do not all lie in the file or the file fails to give them;
    // readFailed() is not set, the caller tells.
    bool readGroupsAt(qint64 first, _wave_group_data *const *groups, int count) const;
    // Moves the read position past the last group, where an analysis file's records begin.
    bool seekGroupsEnd();
    bool readAnaData(const AnaDataPtr &record) { return readAnaData(record.data()); }
    bool readCzData(const CzPointPtr &point) { return readCzData(point.data()); }

    bool writeGroup(const _wave_group_data *group, qint64 index);
    bool writeAnaData(const _ana_data_info *record, qint64 index);
    bool writeCzData(const _cz_point_info *point, qint64 index = 0);
    bool writeGroup(const WaveGroupPtr &group, qint64 index) { return writeGroup(group.data(), index); }
    bool writeAnaData(const AnaDataPtr &record, qint64 index) { return writeAnaData(record.data(), index); }
    bool writeCzData(const CzPointPtr &point, qint64 index = 0) { return writeCzData(point.data(), index); }

    // Ends a use; for modes 1 and 2 this is where the target is replaced. False when no file
    // was open or when anything failed (the target then stays as it was).
    bool close();
    bool isWritable() const;
    // Whether a read since the last open failed (an I/O error, or fewer bytes than the file's
    // size promised). The reading loops stop there; the caller must not take what was read
    // for the whole file.
    bool readFailed() const { return m_bReadFailed; }
    // What made the last write, sync or replace fail (None while nothing failed).
    WriteFailure writeFailure() const { return m_writeFailure; }

    bool isOpen() const;
    bool isOpenLogged() const;
    bool readFileHeaderIfKind(_file_header_info *record);
    int anaDataSize() const;
    bool isAtGroupBoundary() const;
    bool isAtRecordBoundary() const;
    bool readGroupAt(_wave_group_data *group, qint64 index);
    bool readAnaDataAt(_ana_data_info *record, qint64 index);
    bool readGroupAt(const WaveGroupPtr &group, qint64 index) { return readGroupAt(group.data(), index); }
    bool readAnaDataAt(const AnaDataPtr &record, qint64 index) { return readAnaDataAt(record.data(), index); }
    // Modes 1 and 2: instead of replacing the target, the complete temporary is kept under
    // name, never replacing a file (a copy for the user where a later step failed). False when
    // anything failed (the temporary removed) or when name is taken: writeFailure() is then
    // TargetExists and another name may be tried.
    bool keepTempAs(const QString &name);
    // Abandons the use: a temporary (modes 1 to 3) is deleted and the target left as it was; a
    // file opened for reading is only closed. Mode 1, zeroed header copy afterwards.
    bool discard();
    static bool isLongerThanHeader(const QString &path, int kind);
    // Rewrites everything after the header: the groups in their on-disk form, then the records.
    bool writeAll(const WaveGroupList &groups, const AnaDataList &records);

    // The layout found when the file was opened for reading (hole/trench files).
    const FykLayout &layout() const { return m_layout; }
    // The same for a sediment file.
    const CzLayout &czLayoutFound() const { return m_czLayout; }
    int mode() const { return m_nMode; }
    int kind() const { return m_nKind; }
    QString targetPath() const { return m_strTargetPath; }
    // The temporary of modes 1 to 3 (beside the target); empty before such an open.
    QString tempPath() const { return m_strTempPath; }
    // Modes 1 to 3: the temporary's descriptor, open for reading and writing, until the use
    // ends (-1 otherwise). What was written is read back through it, never by the name, which
    // someone else may have changed meanwhile.
    int tempHandle() const { return m_out ? m_out->handle() : -1; }
    const _file_header_info &header() const { return m_header; }

private:
    // Moves each channel of a block read straight into the group to its slot and clears the
    // slots past S.
    static void spreadBlock(_wave_group_data *group, int gs);
    qint64 groupsEnd() const;                // where the groups end (an analysis file's records begin)
    qint64 groupCountField() const;          // N of the header copy
    qint64 recordsStart() const;             // where the analysis records begin
    bool checkReadHeader(qint64 fileSize);   // validation after a read-open
    bool checkWriteHeader(const _file_header_info &header) const;
    bool writeBytes(const void *data, qint64 size, const char *what);
    void noteWriteFailure(WriteFailure failure);
    bool readBytes(void *data, qint64 size);
    void packGroup(const _wave_group_data *group, int gs); // on-disk form into m_buffer
    void refreshRawFlag();
    // Opens the write road's temporary for path (with the target's bytes when copyTarget) and
    // m_file on its descriptor.
    bool openWriteCopy(const QString &path, bool copyTarget);
    void abandonTemp();
    bool commitTemp();

    QFile m_file;
    std::unique_ptr<platform::AtomicFile> m_out; // modes 1 to 3: the temporary that replaces the target
    bool m_bNewFileOnly = false;
    int m_nMode = ModeWrite;
    int m_nKind = KindNone;
    _file_header_info m_header;
    QString m_strTargetPath;
    QString m_strTempPath;
    int m_nHeaderSize = FILE_HEAD_SIZE;
    qint64 m_nCzDataOffset = FILE_HEAD_SIZE;
    bool m_bRaw = false;
    bool m_bWriteFailed = false;
    bool m_bReadFailed = false;
    WriteFailure m_writeFailure = WriteFailure::None;
    // Read modes of a hole/trench file: the layout is fixed when the file is opened.
    bool m_bLayoutFixed = false;
    FykLayout m_layout;
    CzLayout m_czLayout;
    std::vector<char> m_buffer;
    std::vector<char> m_headRead; // set by setHeadRead for the next open
    qint64 m_headReadBytes = -1;
    bool m_headGiven = false;
};
