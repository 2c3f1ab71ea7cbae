#include "FileOperation.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include "platform/FileSizeSignal.h"
#include "platform/Gb18030Field.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#if !defined(Q_OS_WIN)
#include <sys/uio.h>
#include <unistd.h>
#endif

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the data files are little-endian and read byte for byte");

namespace {

constexpr int kVersionBytes = 24;

// File names in log lines, in the local 8-bit encoding.
QByteArray local8(const QString &name)
{
    return QFile::encodeName(name);
}

bool validSampleLen(int s)
{
    return s >= 1 && s <= MAX_SAMPLE_LEN;
}

} // namespace

bool FileOperation::czReservedBlank(const char *head, qint64 bytes)
{
    const qint64 end = std::min<qint64>(bytes, FILE_HEAD_SIZE);
    return end <= CZ_OLD_HEAD_SIZE || std::all_of(head + CZ_OLD_HEAD_SIZE, head + end, [](char c) { return c == 0; });
}

FileOperation::CzLayout FileOperation::czLayout(qint64 fileSize, qint32 headerPointCount, bool reservedBlank)
{
    CzLayout layout;
    const qint64 count = headerPointCount;
    const bool countUsable = count >= 1 && count <= CZ_MAX_POINT_COUNT;
    // Where the sizes fit a count exactly, they decide. Otherwise the bytes after the first 256
    // do: the full header keeps them zero, and in the older form they are its first points. A
    // full header cut short is never read as the older form (its zero bytes would become points).
    bool older = false;
    if (countUsable && fileSize == CZ_OLD_HEAD_SIZE + CZ_POINT_SIZE * count)
        older = true;
    else if (countUsable && fileSize == FILE_HEAD_SIZE + CZ_POINT_SIZE * count)
        older = false;
    else if (reservedBlank || fileSize < CZ_OLD_HEAD_SIZE)
        older = false;
    else
        older = countUsable || fileSize < FILE_HEAD_SIZE; // no usable count: a full header's size says full form
    layout.oldForm = older;
    layout.dataOffset = older ? CZ_OLD_HEAD_SIZE : FILE_HEAD_SIZE;
    const qint64 head = layout.dataOffset;
    const qint64 present = fileSize >= head ? (fileSize - head) / CZ_POINT_SIZE : 0;
    // The points the instrument wrote beyond its count are the recording's as much as the others:
    // dropping them would lose them at the next save.
    layout.pointCount = present;
    layout.beyondCount = countUsable && present > count;
    layout.usable = !layout.beyondCount || present <= CZ_MAX_POINT_COUNT;
    if (!layout.usable)
        layout.pointCount = 0;
    const bool partialPoint = fileSize > head && (fileSize - head) % CZ_POINT_SIZE != 0;
    layout.expected = countUsable ? std::max(count, present) : present + (partialPoint ? 1 : 0);
    return layout;
}

FileOperation::FileOperation(QObject *parent)
    : QObject(parent)
{
    std::memset(&m_header, 0, sizeof(m_header));
}

FileOperation::~FileOperation()
{
    if (!m_file.isOpen())
        return;
    if (m_nMode == ModeReadWrite)
        close(); // changes made in place are kept, as closing keeps them
    else if (m_nMode == ModeWrite || m_nMode == ModeWriteRaw)
        abandonTemp(); // never finished: the target stays as it was
    else
        m_file.close();
}

bool FileOperation::openWriteCopy(const QString &path, bool copyTarget)
{
    m_out.reset(new platform::AtomicFile(path));
    // The temporaries of the recordings are named as such, beside the target.
    m_out->setTempTag(QStringLiteral("tempwavedata"));
    m_out->setNewOnly(m_bNewFileOnly);
    bool ok = m_out->open(QIODevice::ReadWrite);
    m_strTempPath = m_out->tempPath();
    // The file replaced, as the road found it (never what its name leads to by now).
    if (ok && copyTarget) {
        ok = m_out->copyFromReplaced() && m_out->seek(0);
        if (!ok)
            qWarning("open: %s cannot be copied: %s", local8(path).constData(), qPrintable(m_out->detail()));
    }
    // The descriptor stays the write road's: it syncs, closes and renames it.
    m_file.setFileName(m_strTempPath);
    ok = ok && m_file.open(m_out->handle(), QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    if (!ok) {
        noteWriteFailure(m_out->failure() != WriteFailure::None ? m_out->failure() : WriteFailure::Other);
        m_out.reset();
    }
    return ok;
}

bool FileOperation::open(const QString &path, int mode, int kind, _file_header_info *record)
{
    if (m_file.isOpen()) {
        qWarning("open: %s is still open, close it first", local8(m_file.fileName()).constData());
        return false;
    }
    // The head given for this open serves it alone.
    const auto forgetHead = qScopeGuard([this] {
        m_headGiven = false;
        m_headRead.clear();
    });
    m_nMode = mode;
    m_nKind = kind;
    m_strTargetPath = path;
    m_nHeaderSize = FILE_HEAD_SIZE;
    m_nCzDataOffset = FILE_HEAD_SIZE;
    m_bWriteFailed = false;
    m_bReadFailed = false;
    m_writeFailure = WriteFailure::None;
    m_bLayoutFixed = false;
    m_layout = FykLayout();
    m_czLayout = CzLayout();

    switch (mode) {
    case ModeRead:
    case ModeReadWrite: {
        if (mode == ModeReadWrite && !QFileInfo::exists(path)) {
            qWarning("%s is not exist\r\n", local8(path).constData());
            return false;
        }
        if (mode == ModeReadWrite) {
            // Changes in place go to a copy that replaces the file when closed: the file is
            // never left half changed.
            platform::ignoreFileSizeSignal();
            if (!openWriteCopy(path, true))
                return false;
        } else {
            m_file.setFileName(path);
            if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
                qWarning("open: %s cannot be opened: %s", local8(path).constData(),
                         qPrintable(m_file.errorString()));
                return false;
            }
        }
        std::memset(&m_header, 0, sizeof(m_header));
        if (kind == KindFyk || kind == KindCz) {
            m_header.nFileKind = kind;
            if (!readFileHeader(&m_header) || !checkReadHeader(m_file.size())) {
                if (mode == ModeReadWrite)
                    abandonTemp();
                m_file.close();
                std::memset(&m_header, 0, sizeof(m_header));
                refreshRawFlag();
                return false;
            }
        }
        refreshRawFlag();
        if (record)
            std::memcpy(record, &m_header, sizeof(m_header));
        m_file.seek(kind == KindCz ? m_nCzDataOffset : FILE_HEAD_SIZE);
        return true;
    }
    case ModeWrite:
    case ModeWriteRaw: {
        platform::ignoreFileSizeSignal(); // a write past the file-size limit fails, never kills
        if (!record && (kind == KindFyk || kind == KindCz)) {
            qWarning("open: no header record to write to %s", local8(path).constData());
            return false;
        }
        if (record && kind == KindFyk && !checkWriteHeader(*record))
            return false;
        // A temporary of its own beside the target (a link is followed; a folder or a
        // read-only file is refused, as replacing it would pass over its protection).
        if (!openWriteCopy(path, false)) {
            const QString msg = QStringLiteral("Open file ") + path + QStringLiteral(" error!");
            qWarning("strMsg ... %s\r\n", local8(msg).constData());
            return false;
        }
        if (record)
            std::memcpy(&m_header, record, sizeof(m_header));
        else
            std::memset(&m_header, 0, sizeof(m_header));
        refreshRawFlag();
        if ((kind == KindFyk || kind == KindCz) && !writeFileHeader(record)) {
            abandonTemp();
            return false;
        }
        m_file.seek(FILE_HEAD_SIZE);
        return true;
    }
    default:
        qWarning("open: unknown open mode %d for %s", mode, local8(path).constData());
        return false;
    }
}

void FileOperation::setHeadRead(const std::vector<char> &bytes, qint64 got)
{
    m_headRead.assign(bytes.begin(), bytes.begin() + std::min<qint64>(qint64(bytes.size()), FILE_HEAD_SIZE));
    m_headReadBytes = got;
    m_headGiven = true;
}

bool FileOperation::readFileHeader(_file_header_info *record)
{
    if (!record || (m_nKind != KindFyk && m_nKind != KindCz) || !isOpenLogged())
        return false;
    const qint64 pos = m_file.pos();
    m_nHeaderSize = FILE_HEAD_SIZE;
    m_buffer.assign(FILE_HEAD_SIZE, 0);
    qint64 got = 0;
    if (m_headGiven) {
        // Read already by the caller: taken as it was read.
        got = std::min<qint64>(m_headReadBytes, qint64(m_headRead.size()));
        if (got > 0)
            std::copy(m_headRead.begin(), m_headRead.begin() + got, m_buffer.begin());
        m_headGiven = false;
        m_headRead.clear();
    } else {
        m_file.seek(0);
        got = m_file.read(m_buffer.data(), FILE_HEAD_SIZE);
    }
    if (got < 0 || (got < FILE_HEAD_SIZE && m_file.size() >= FILE_HEAD_SIZE)) {
        m_bReadFailed = true;
        qWarning("Read File Header Error! %s: %s", local8(m_file.fileName()).constData(), qPrintable(m_file.errorString()));
        return false;
    }

    if (m_nKind == KindFyk) {
        if (got != FILE_HEAD_SIZE) {
            qWarning("Read File Header Error!");
            return false;
        }
        std::memcpy(&record->fyk, m_buffer.data(), FILE_HEAD_SIZE);
    } else {
        if (got < CZ_OLD_HEAD_SIZE) {
            qWarning("Read File Header Error!");
            return false;
        }
        qint32 count = 0;
        std::memcpy(&count, m_buffer.data() + offsetof(_cz_file_header, nCzPointCount), sizeof(count));
        const CzLayout layout = czLayout(m_file.size(), count, czReservedBlank(m_buffer.data(), got));
        if (!layout.usable) {
            qWarning("open: %s: %lld points behind a count of %d, more than a sediment file holds",
                     local8(m_file.fileName()).constData(), layout.expected, count);
            return false;
        }
        if (layout.oldForm) {
            // Only the first 256 bytes are header; what follows are points, not header fields.
            std::fill(m_buffer.begin() + CZ_OLD_HEAD_SIZE, m_buffer.end(), 0);
            m_nHeaderSize = CZ_OLD_HEAD_SIZE;
        } else if (got != FILE_HEAD_SIZE) {
            qWarning("Read File Header Error!");
            return false;
        }
        m_nCzDataOffset = layout.dataOffset;
        m_czLayout = layout;
        std::memcpy(&record->cz, m_buffer.data(), FILE_HEAD_SIZE);
    }
    m_file.seek(pos);
    return true;
}

FileOperation::FykLayout FileOperation::fykLayout(qint64 fileSize, int sampleLen, qint64 headerCount, bool raw)
{
    FykLayout l;
    if (!validSampleLen(sampleLen) || fileSize < FILE_HEAD_SIZE)
        return l;
    const qint64 gs = groupSizeFor(sampleLen);
    const qint64 body = fileSize - FILE_HEAD_SIZE;
    if (raw) {
        // Groups run to the end; a cut last group or a larger header count means points are missing.
        l.usable = true;
        l.groups = body / gs;
        l.recordsStart = FILE_HEAD_SIZE + l.groups * gs;
        l.expected = std::max(l.groups + (body % gs != 0 ? 1 : 0), std::max<qint64>(0, headerCount));
        return l;
    }
    const qint64 n = headerCount;
    // N = 0 with data, or counts no file of this size can hold, describe nothing.
    if (n < 0 || (n == 0 && body > 0) || n > body / ANA_DATA_SIZE + body / gs)
        return l;
    l.expected = n;
    const qint64 rest = body - n * ANA_DATA_SIZE;
    if (rest >= 0 && rest % gs == 0) {
        l.usable = true;
        l.groups = rest / gs;
        l.recordsStart = FILE_HEAD_SIZE + l.groups * gs;
        l.records = n;
        l.groupsPaired = l.groups == n;
        return l;
    }
    if (n * gs > body || rest > n * gs)
        return l; // cut inside its groups (no whole record), or more than N groups and records
    // Written with N groups and cut short inside its records.
    l.usable = true;
    l.groups = n;
    l.recordsStart = FILE_HEAD_SIZE + n * gs;
    l.records = (fileSize - l.recordsStart) / ANA_DATA_SIZE;
    return l;
}

FileOperation::FykLayout FileOperation::fykLayoutOf(QFileDevice &file, int sampleLen, qint64 headerCount, bool raw,
                                                   bool *readError)
{
    if (readError)
        *readError = false;
    FykLayout l = fykLayout(file.size(), sampleLen, headerCount, raw);
    if (!l.usable || raw || (l.groupsPaired && l.records == headerCount))
        return l;
    // A layout other than the one this program writes is taken only when a record stands
    // where it says: its own sample count is read there.
    qint32 recordSamples = 0;
    const qint64 pos = file.pos();
    const bool read = file.seek(l.recordsStart + qint64(offsetof(_ana_data_info, nSampleLen)))
                      && file.read(reinterpret_cast<char *>(&recordSamples), sizeof recordSamples) == sizeof recordSamples;
    file.seek(pos);
    if (l.records > 0 && !read) {
        if (readError)
            *readError = true;
        qWarning("open: reading %s failed: %s", local8(file.fileName()).constData(), qPrintable(file.errorString()));
        return FykLayout();
    }
    if (l.records > 0 && !validSampleLen(recordSamples)) {
        qWarning("open: %s: no record stands after %lld groups", local8(file.fileName()).constData(), l.groups);
        return FykLayout();
    }
    return l;
}

bool FileOperation::checkReadHeader(qint64 fileSize)
{
    if (m_nKind != KindFyk)
        return true;
    const QByteArray name = local8(m_file.fileName());
    const int s = m_header.fyk.nSampleLen;
    if (!validSampleLen(s)) {
        qWarning("open: %s: sample count %d outside 1..4096", name.constData(), s);
        return false;
    }
    refreshRawFlag();
    const qint64 n = m_header.fyk.nGroupCount;
    bool readError = false;
    const FykLayout l = fykLayoutOf(m_file, s, n, m_bRaw, &readError);
    if (readError) {
        m_bReadFailed = true;
        return false;
    }
    if (!l.usable) {
        qWarning("open: %s: group count %lld does not fit the file's %lld bytes", name.constData(), n, fileSize);
        return false;
    }
    if (!m_bRaw && !l.groupsPaired)
        qWarning("open: %s holds %lld groups for %lld records", name.constData(), l.groups, n);
    if (!m_bRaw && l.records < n)
        qWarning("open: %s is cut short: %lld of %lld records", name.constData(), l.records, n);
    m_layout = l;
    m_bLayoutFixed = true;
    return true;
}

bool FileOperation::checkWriteHeader(const _file_header_info &header) const
{
    const int s = header.fyk.nSampleLen;
    const qint32 n = header.fyk.nGroupCount;
    if (!validSampleLen(s) || n < 0) {
        qWarning("FileOperation: sample count %d or group count %d cannot be written", s, n);
        return false;
    }
    return true;
}

bool FileOperation::writeFileHeader(const _file_header_info *record)
{
    if (!record || m_nKind >= KindNone || (m_nKind != KindFyk && m_nKind != KindCz))
        return false;
    if (!isWritable())
        return false;
    if (m_nKind == KindFyk && !checkWriteHeader(*record))
        return false;
    const qint64 pos = m_file.pos();
    m_file.seek(0);
    const void *half = (m_nKind == KindFyk) ? static_cast<const void *>(&record->fyk)
                                            : static_cast<const void *>(&record->cz);
    // A sediment file of the older form keeps its 256-byte header when written in place.
    const qint64 size = (m_nKind == KindCz && m_nCzDataOffset == CZ_OLD_HEAD_SIZE) ? CZ_OLD_HEAD_SIZE : FILE_HEAD_SIZE;
    if (!writeBytes(half, size, "the header")) {
        qWarning("Write File Header Error!");
        return false;
    }
    // The copy follows what is on disk: record positions depend on its S and N.
    if (m_nKind == KindFyk)
        std::memcpy(&m_header.fyk, &record->fyk, sizeof(m_header.fyk));
    else
        std::memcpy(&m_header.cz, &record->cz, sizeof(m_header.cz));
    refreshRawFlag();
    m_file.seek(pos);
    return true;
}

bool FileOperation::isORGFile() const
{
    return m_bRaw;
}

bool FileOperation::isORGFile(const _file_header_info &header)
{
    // All 24 bytes, zeros included: "KAROVLIN A14" is followed by zeros and a date.
    const QString text = Gb18030::decode(QByteArray(header.fyk.szVersion, kVersionBytes));
    return text.contains(QLatin1String("ORG")) || text.contains(QLatin1String("A14"));
}

void FileOperation::refreshRawFlag()
{
    m_bRaw = isORGFile(m_header);
}

int FileOperation::groupSize() const
{
    switch (m_nKind) {
    case KindFyk: {
        const int s = m_header.fyk.nSampleLen;
        return validSampleLen(s) ? groupSizeFor(s) : 0;
    }
    case KindCz:
    case KindBlock:
        return int(sizeof(_wave_group_data));
    default:
        return 0;
    }
}

qint64 FileOperation::groupCountField() const
{
    return m_header.fyk.nGroupCount;
}

qint64 FileOperation::countGroups() const
{
    const int gs = groupSize();
    if (gs <= 0 || !m_file.isOpen())
        return 0;
    if (m_bLayoutFixed)
        return m_layout.groups;
    const qint64 body = m_file.size() - FILE_HEAD_SIZE;
    const qint64 present = std::max<qint64>(0, body / gs);
    if (m_bRaw)
        return present;
    if (m_nKind != KindFyk) {
        // No hole/trench header was read (sediment files, headerless blocks): N of the copy,
        // zero unless a caller's record set it, reserves room for records at the end.
        const qint64 records = std::max<qint64>(0, groupCountField()) * ANA_DATA_SIZE;
        return std::max<qint64>(0, (body - records) / gs);
    }
    // The records of an analysis file start right after its N groups; counting back from the
    // file's end instead would lose intact groups whenever the last record is cut.
    return std::min(present, std::max<qint64>(0, groupCountField()));
}

qint64 FileOperation::groupsEnd() const
{
    return FILE_HEAD_SIZE + countGroups() * groupSize();
}

qint64 FileOperation::countRecords() const
{
    if (!m_file.isOpen())
        return 0;
    if (m_bLayoutFixed)
        return m_layout.records;
    return (m_file.size() - FILE_HEAD_SIZE - qint64(groupSize()) * groupCountField()) / ANA_DATA_SIZE;
}

bool FileOperation::seekGroup(qint64 index)
{
    if (index < 0 || index >= countGroups())
        return false;
    return m_file.seek(FILE_HEAD_SIZE + index * groupSize());
}

bool FileOperation::seekRecord(qint64 index)
{
    if (index < 0 || index >= countRecords())
        return false;
    return m_file.seek(recordsStart() + index * ANA_DATA_SIZE);
}

qint64 FileOperation::recordsStart() const
{
    if (m_bLayoutFixed)
        return m_layout.recordsStart;
    return FILE_HEAD_SIZE + qint64(groupSize()) * groupCountField();
}

bool FileOperation::readBytes(void *data, qint64 size)
{
    const qint64 got = m_file.read(static_cast<char *>(data), size);
    if (got == size)
        return true;
    // Callers read only what the file's size says is there: anything less is a failing disk
    // or a file changed underneath, never the end of the data.
    m_bReadFailed = true;
    qWarning("FileOperation: reading %s failed at %lld (%lld of %lld bytes): %s", local8(m_file.fileName()).constData(),
             m_file.pos(), got, size, qPrintable(m_file.errorString()));
    return false;
}

bool FileOperation::readGroup(_wave_group_data *group)
{
    const int gs = groupSize();
    if (!group || gs <= 0 || gs > int(sizeof(_wave_group_data)) || !m_file.isOpen())
        return false;
    const qint64 pos = m_file.pos();
    if (groupsEnd() - pos < gs)
        return false;
    if (!readBytes(group, gs)) {
        m_file.seek(pos);
        return false;
    }
    spreadBlock(group, gs);
    return true;
}

// A block is read straight into its group (it is never larger) and each channel moved up to
// its slot, last first, so that no channel is overwritten before it moves: one pass over the
// group's memory instead of a read into a buffer and a copy.
void FileOperation::spreadBlock(_wave_group_data *group, int gs)
{
    static_assert(offsetof(_wave_group_data, nData) == sizeof(float), "a block is the depth, then the channels");
    const int s = (gs - 4) / 8; // S; the whole slot for the 32,772-byte blocks
    const char *bytes = reinterpret_cast<const char *>(group);
    const size_t used = size_t(s) * 2;
    for (int c = CHANNEL_COUNT - 1; c > 0; --c)
        std::memmove(group->nData[c], bytes + 4 + size_t(c) * used, used);
    // Past S a slot holds no samples; what the block left there is cleared.
    for (int c = 0; c < CHANNEL_COUNT; ++c)
        std::memset(group->nData[c] + s, 0, sizeof group->nData[c] - used);
}

bool FileOperation::readGroupsAt(qint64 first, _wave_group_data *const *groups, int count) const
{
    const int gs = groupSize();
    if (count <= 0 || first < 0 || gs <= 0 || gs > int(sizeof(_wave_group_data)) || !m_file.isOpen())
        return false;
    const qint64 pos = FILE_HEAD_SIZE + first * gs;
    const qint64 total = qint64(count) * gs;
    if (pos + total > groupsEnd())
        return false;
#if defined(Q_OS_WIN)
    QFile file(m_file.fileName());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !file.seek(pos))
        return false;
    for (int i = 0; i < count; ++i)
        if (file.read(reinterpret_cast<char *>(groups[i]), gs) != gs)
            return false;
#else
    // One scattered read for all of them: a read per group costs a system call each, which is
    // more than the copy of its block on a long recording.
    std::vector<iovec> parts(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        parts[size_t(i)] = {groups[i], size_t(gs)};
    qint64 done = 0;
    size_t next = 0;
    while (done < total) {
        const ssize_t got = ::preadv(m_file.handle(), parts.data() + next, int(parts.size() - next), off_t(pos + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // The file's size promised these bytes: a failing disk or a file changed underneath.
            qWarning("FileOperation: reading %s failed at %lld (%lld of %lld bytes): %s",
                     local8(m_file.fileName()).constData(), pos + done, done, total,
                     got < 0 ? std::strerror(errno) : "end of file");
            return false;
        }
        done += got;
        for (qint64 left = got; left > 0;) {
            iovec &part = parts[next];
            const qint64 step = std::min<qint64>(left, qint64(part.iov_len));
            part.iov_base = static_cast<char *>(part.iov_base) + step;
            part.iov_len -= size_t(step);
            left -= step;
            if (part.iov_len == 0)
                ++next;
        }
    }
#endif
    for (int i = 0; i < count; ++i)
        spreadBlock(groups[i], gs);
    return true;
}

bool FileOperation::seekGroupsEnd()
{
    return m_file.isOpen() && m_file.seek(groupsEnd());
}

bool FileOperation::readAnaData(_ana_data_info *record)
{
    if (!record || !m_file.isOpen())
        return false;
    qint64 pos = m_file.pos();
    if (m_bLayoutFixed) {
        // The records stand where the layout says, and there are at most N of them.
        if (pos < m_layout.recordsStart) {
            if (!m_file.seek(m_layout.recordsStart))
                return false;
            pos = m_layout.recordsStart;
        }
        if (pos + ANA_DATA_SIZE > m_layout.recordsStart + m_layout.records * ANA_DATA_SIZE)
            return false;
    }
    if (m_file.size() - pos < ANA_DATA_SIZE)
        return false;
    m_buffer.resize(ANA_DATA_SIZE);
    if (!readBytes(m_buffer.data(), ANA_DATA_SIZE)) {
        m_file.seek(pos);
        return false;
    }
    // Readers index the 4,096-sample slots by the record's own S.
    qint32 s = 0;
    std::memcpy(&s, m_buffer.data() + offsetof(_ana_data_info, nSampleLen), sizeof(s));
    if (s > MAX_SAMPLE_LEN || (s < 0 && s != FIRST_WAVE_NONE)) {
        qWarning("readAnaData: %s: record at %lld has sample count %d", local8(m_file.fileName()).constData(), pos, s);
        m_file.seek(pos);
        return false;
    }
    std::memcpy(record, m_buffer.data(), ANA_DATA_SIZE);
    return true;
}

bool FileOperation::readCzData(_cz_point_info *point)
{
    if (!point || !m_file.isOpen())
        return false;
    // Only the whole points of the layout (a trailing part of a point is no point).
    qint64 end = m_file.size();
    if (m_nMode == ModeRead && m_nKind == KindCz)
        end = std::min(end, m_nCzDataOffset + m_czLayout.pointCount * CZ_POINT_SIZE);
    if (end - m_file.pos() < CZ_POINT_SIZE)
        return false;
    _cz_point_info tmp;
    if (!readBytes(&tmp, CZ_POINT_SIZE))
        return false;
    *point = tmp;
    return true;
}

void FileOperation::noteWriteFailure(WriteFailure failure)
{
    if (m_writeFailure == WriteFailure::None)
        m_writeFailure = failure; // the first failure is the cause
}

bool FileOperation::writeBytes(const void *data, qint64 size, const char *what)
{
    // A disk that fills up takes part of a write without an error; only the next write says
    // why. Writing on until all is taken or the system refuses gives the cause, not "Unknown error".
    const char *p = static_cast<const char *>(data);
    qint64 left = size;
    while (left > 0) {
        errno = 0;
        const qint64 n = m_file.write(p, left);
        if (n <= 0) {
            const int err = errno;
            noteWriteFailure(platform::AtomicFile::failureOf(m_file.error() == QFileDevice::ResourceError ? ENOSPC : err));
            qWarning("FileOperation: writing %s to %s failed: %s", what, local8(m_file.fileName()).constData(),
                     qPrintable(err != 0 ? QString::fromLocal8Bit(std::strerror(err)) : m_file.errorString()));
            m_bWriteFailed = true;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

void FileOperation::packGroup(const _wave_group_data *group, int gs)
{
    const int s = (gs - 4) / 8; // S; the whole slot for the 32,772-byte blocks
    m_buffer.resize(size_t(gs));
    std::memcpy(m_buffer.data(), &group->fDepth, sizeof(float));
    for (int c = 0; c < CHANNEL_COUNT; ++c)
        std::memcpy(m_buffer.data() + 4 + size_t(c) * 2 * s, group->nData[c], size_t(s) * 2);
}

bool FileOperation::writeGroup(const _wave_group_data *group, qint64 index)
{
    if (!isWritable() || !group)
        return false;
    const int gs = groupSize();
    if (gs <= 0) {
        qWarning("writeGroup: no group size for kind %d", m_nKind);
        m_bWriteFailed = true;
        return false;
    }
    seekGroup(index); // moves only onto an existing group; otherwise appends
    packGroup(group, gs);
    return writeBytes(m_buffer.data(), gs, "a group");
}

bool FileOperation::writeAnaData(const _ana_data_info *record, qint64 index)
{
    if (!isWritable() || !record)
        return false;
    seekRecord(index);
    return writeBytes(record, ANA_DATA_SIZE, "a record");
}

bool FileOperation::writeCzData(const _cz_point_info *point, qint64 index)
{
    Q_UNUSED(index);
    if (!isWritable() || !point)
        return false;
    return writeBytes(point, CZ_POINT_SIZE, "a point");
}

bool FileOperation::isWritable() const
{
    if (!m_file.isOpen()) {
        qWarning("%s :file isn't opened", local8(m_file.fileName()).constData());
        return false;
    }
    if (m_nMode == ModeRead) {
        qWarning("%s :Permission Error!", local8(m_file.fileName()).constData());
        return false;
    }
    return true;
}

void FileOperation::abandonTemp()
{
    m_file.close();
    if (m_out)
        m_out->abandon();
    m_out.reset();
}

bool FileOperation::commitTemp()
{
    // Unbuffered, the file holds nothing back; its descriptor is closed by the write road.
    const bool flushed = m_file.flush();
    m_file.close();
    const QString target = m_out ? m_out->target() : m_strTargetPath;
    if (!m_out || m_bWriteFailed || !flushed) {
        qWarning("close: %s was not written completely; %s is left as it was", local8(m_strTempPath).constData(),
                 local8(target).constData());
        abandonTemp();
        return false;
    }
    const bool ok = m_out->commit();
    if (!ok) {
        noteWriteFailure(m_out->failure());
        qWarning("close: %s did not replace %s (%s); the target is left as it was", local8(m_strTempPath).constData(),
                 local8(target).constData(), qPrintable(m_out->detail()));
    }
    m_out.reset();
    return ok;
}

bool FileOperation::keepTempAs(const QString &name)
{
    if ((m_nMode != ModeWrite && m_nMode != ModeWriteRaw) || !m_out)
        return false;
    if (m_file.isOpen()) {
        // Unbuffered, the file holds nothing back; its descriptor stays the write road's.
        const bool flushed = m_file.flush();
        m_file.close();
        if (m_bWriteFailed || !flushed) {
            abandonTemp();
            return false;
        }
    }
    const bool kept = m_out->keepAs(name);
    m_writeFailure = m_out->failure();
    if (kept || m_writeFailure != WriteFailure::TargetExists)
        m_out.reset();
    return kept;
}

bool FileOperation::close()
{
    if (!m_file.isOpen())
        return false;
    switch (m_nMode) {
    case ModeRead:
        m_file.close();
        return true;
    case ModeReadWrite:
    case ModeWriteRaw:
        return commitTemp();
    default: {
        const qint64 groups = countGroups();
        m_header.fyk.nGroupCount = qint32(qBound<qint64>(0, groups, INT32_MAX));
        qDebug("当前文件名, 重命名后的文件名 ... %s, %s\r\n", local8(m_strTempPath).constData(),
               local8(m_strTargetPath).constData());
        return commitTemp();
    }
    }
}

bool FileOperation::isOpen() const
{
    return m_file.isOpen();
}

bool FileOperation::isOpenLogged() const
{
    if (m_file.isOpen())
        return true;
    qWarning("%s :file isn't opened", local8(m_file.fileName()).constData());
    return false;
}

bool FileOperation::readFileHeaderIfKind(_file_header_info *record)
{
    if (m_nKind < 0 || m_nKind > 3)
        return false;
    return readFileHeader(record);
}

int FileOperation::anaDataSize() const
{
    return ANA_DATA_SIZE;
}

bool FileOperation::isAtGroupBoundary() const
{
    const int gs = groupSize();
    const qint64 pos = m_file.pos();
    return gs > 0 && pos >= FILE_HEAD_SIZE && (pos - FILE_HEAD_SIZE) % gs == 0;
}

bool FileOperation::isAtRecordBoundary() const
{
    const qint64 d = m_file.pos() - recordsStart();
    return d >= 0 && d % ANA_DATA_SIZE == 0;
}

bool FileOperation::readGroupAt(_wave_group_data *group, qint64 index)
{
    const int gs = groupSize();
    if (index < 0 || gs <= 0 || !m_file.isOpen())
        return false;
    const qint64 pos = m_file.pos();
    bool ok = m_file.seek(FILE_HEAD_SIZE + index * gs) && readGroup(group);
    m_file.seek(pos);
    return ok;
}

bool FileOperation::readAnaDataAt(_ana_data_info *record, qint64 index)
{
    if (index < 0 || !m_file.isOpen())
        return false;
    const qint64 pos = m_file.pos();
    const qint64 start = recordsStart() + index * ANA_DATA_SIZE;
    bool ok = start >= FILE_HEAD_SIZE && m_file.seek(start) && readAnaData(record);
    m_file.seek(pos);
    return ok;
}

bool FileOperation::discard()
{
    const bool wasOpen = m_file.isOpen();
    const bool temp = m_nMode != ModeRead;
    m_nMode = ModeWrite;
    std::memset(&m_header, 0, sizeof(m_header));
    refreshRawFlag();
    if (!wasOpen)
        return false;
    if (temp) {
        abandonTemp();
        return !QFileInfo::exists(m_strTempPath);
    }
    m_file.close(); // a file opened for reading is the user's: never deleted
    return true;
}

bool FileOperation::isLongerThanHeader(const QString &path, int kind)
{
    if (kind > 2)
        return false;
    return QFileInfo(path).size() > FILE_HEAD_SIZE;
}

bool FileOperation::writeAll(const WaveGroupList &groups, const AnaDataList &records)
{
    if (!isWritable())
        return false;
    const int gs = groupSize();
    if (gs <= 0) {
        qWarning("writeAll: no group size for kind %d", m_nKind);
        return false;
    }
    const qint64 pos = m_file.pos();
    bool ok = m_file.seek(0) && m_file.resize(FILE_HEAD_SIZE) && m_file.seek(FILE_HEAD_SIZE);
    if (!ok) {
        qWarning("writeAll: %s cannot be cut to its header: %s", local8(m_file.fileName()).constData(),
                 qPrintable(m_file.errorString()));
        m_bWriteFailed = true;
    }
    qDebug("FILE_HEAD_SIZE, GroupSize, AnaDataSize ... %d, %d, %d", FILE_HEAD_SIZE, gs, ANA_DATA_SIZE);
    for (int i = 0; ok && i < groups.size(); ++i) {
        const _wave_group_data *g = groups.at(i).data();
        if (!g) {
            qWarning("writeAll: group %d is missing", i);
            m_bWriteFailed = true;
            ok = false;
            break;
        }
        packGroup(g, gs);
        ok = writeBytes(m_buffer.data(), gs, "a group");
    }
    for (int i = 0; ok && i < records.size(); ++i) {
        if (!records.at(i)) {
            qWarning("writeAll: record %d is missing", i);
            m_bWriteFailed = true;
            ok = false;
            break;
        }
        ok = writeBytes(records.at(i).data(), ANA_DATA_SIZE, "a record");
    }
    ok = m_file.flush() && ok;
    m_file.seek(pos);
    return ok;
}
