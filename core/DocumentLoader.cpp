#include "DocumentLoader.h"

#include "FileOperation.h"
#include "FykCompute.h"
#include "FykFileConverter.h"
#include "FykGlobals.h"
#include "HeaderConversion.h"
#include "SampleCodec.h"
#include "platform/FileAccess.h"
#include "platform/Gb18030Field.h"
#include "platform/MemoryInfo.h"

#include <QDebug>

#include <cstdint>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

namespace DocumentLoader {

namespace {

QByteArray local8(const QString &s)
{
    return s.toLocal8Bit();
}

// Groups read with one system call: about 2 MB of full groups.
constexpr int kGroupsPerRead = 64;

// Reads every group of the file and, for a raw recording (decodeHeader given), decodes each
// into its record, on a few threads side by side: each takes the next batch of groups, reads it
// with one scattered read at its place in the file and decodes it while it is still in the
// cache. Reading and decoding are the larger part of opening a long recording. False when the
// file failed to give a batch: then nothing read is the recording.
bool readAllGroups(const FileOperation &op, const _fyk_file_header *decodeHeader, WaveGroupList *groups,
                   AnaDataList *records)
{
    const int n = int(std::min<qint64>(op.countGroups(), INT_MAX));
    if (n <= 0)
        return true;
    std::vector<WaveGroupPtr> readGroups(static_cast<size_t>(n));
    std::vector<AnaDataPtr> decoded(decodeHeader ? static_cast<size_t>(n) : 0);
    const int hw = int(std::thread::hardware_concurrency());
    const int threads = std::max(1, std::min({hw > 0 ? hw : 1, 8, n / kGroupsPerRead + 1}));
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    // An allocation that fails in a worker must reach the caller, not end the program.
    std::atomic<bool> outOfMemory{false};
    auto work = [&] {
        try {
            _wave_group_data *batch[kGroupsPerRead];
            for (;;) {
                const int from = next.fetch_add(kGroupsPerRead);
                if (from >= n || failed || outOfMemory)
                    return;
                const int count = std::min(kGroupsPerRead, n - from);
                for (int i = 0; i < count; ++i) {
                    readGroups[size_t(from + i)] = makeWaveGroupForRead();
                    batch[i] = readGroups[size_t(from + i)].data();
                }
                if (!op.readGroupsAt(from, batch, count)) {
                    failed = true;
                    return;
                }
                if (!decodeHeader)
                    continue;
                for (int i = 0; i < count; ++i) {
                    AnaDataPtr r = makeAnaDataForRead();
                    orgGroupToAnaData(*r, *batch[i], *decodeHeader);
                    r->bFromRaw = 1; // converted from a raw recording in memory
                    decoded[size_t(from + i)] = std::move(r);
                }
            }
        } catch (const std::bad_alloc &) {
            outOfMemory = true;
        }
    };
    if (threads == 1) {
        work();
    } else {
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back(work);
        for (std::thread &th : pool)
            th.join();
    }
    if (outOfMemory)
        throw std::bad_alloc();
    if (failed)
        return false;
    groups->reserve(n);
    for (WaveGroupPtr &g : readGroups)
        groups->append(std::move(g));
    records->reserve(int(decoded.size()));
    for (AnaDataPtr &r : decoded)
        records->append(std::move(r));
    return true;
}

// Empties the model and the raw groups, and refills the window's one header record in place
// from a completely read one, so that everyone holding the record sees the new file.
CurrentFileInfo *replaceDocument(const FileHeaderPtr &header, const FileHeaderPtr &fresh, WaveGroupList *groups)
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    model->reset();
    groups->clear();
    std::memcpy(header.data(), fresh.data(), sizeof(_file_header_info));
    return model;
}

bool isOlderRawText(const char (&szVersion)[24])
{
    const QByteArray text(szVersion, int(qstrnlen(szVersion, 24)));
    return text < QByteArray(FykVersionText::Raw16Old);
}

// firstWaves: the four preset first-wave positions of a raw recording (field 212 as read).
void logHeader(const _fyk_file_header &f, const float *firstWaves)
{
    qDebug("版本号 ... %s", qUtf8Printable(Gb18030::decodeField(f.szVersion)));
    qDebug("工程名称 ... %s", qUtf8Printable(Gb18030::decodeField(f.szProject)));
    qDebug("孔槽编号 ... %s", qUtf8Printable(Gb18030::decodeField(f.szNumber)));
    qDebug("采样长度 ... %d", int(f.nSampleLen));
    qDebug("采样率 ... %d", int(f.nSampleRate));
    qDebug("编码器间距 ... %f", double(f.fEncoderSpacing));
    qDebug("采样延时 ... %d", int(f.nDelay));
    qDebug("测点间距 ... %d", int(f.nPointSpacing));
    qDebug("探头直径 ... %f", double(f.fProbeDiameter));
    qDebug("设计孔深 ... %f", double(f.fDesignDepth));
    qDebug("设计孔径 ... %f", double(f.fDesignDiameter));
    qDebug("施工孔深 ... %f", double(f.fBuildDepth));
    qDebug("测量孔深 ... %f", double(f.fMeasureDepth));
    qDebug("波速 ... %f", double(f.fSoundSpeed));
    qDebug("孔槽模式 ... %d", int(f.nHoleMode));
    qDebug("孔槽类型 ... %d", int(f.nHoleType));
    qDebug("干孔测点数 ... %d", int(f.nDryCount));
    qDebug("总的测点数 ... %d", int(f.nGroupCount));
    qDebug("探头移动方向 ... %d", int(f.nMoveDirection));
    qDebug("预设首波位置 ... %f, %f, %f, %f", double(firstWaves[0]), double(firstWaves[1]), double(firstWaves[2]),
           double(firstWaves[3]));
}

} // namespace

// ===================================================================== steps

bool raiseLowGains(_fyk_file_header &f)
{
    bool raised = false;
    for (int16_t &gain : f.nGain)
        if (gain <= 1) {
            gain = 2;
            raised = true;
        }
    return raised;
}

int holeTypeForShape(int holeShape, int trenchType)
{
    switch (holeShape) {
    case 0:
        return 1;
    case 1: {
        static const int codes[6] = {2, 3, 5, 6, 7, 8};
        return (trenchType >= 0 && trenchType < 6) ? codes[trenchType] : 2;
    }
    case 2:
        return 9;
    default:
        return 1;
    }
}

void initAnalyseParams(_fyk_file_header &f)
{
    setSample16Bit(f.b16BitSample != 0);
    const int n = f.nGroupCount;
    const int medium = holeMedium();
    if (medium == 2) {
        qDebug("initAnalyseParams: 混合孔");
        const int dryStart = f.nDryStart;
        const int dryCount = f.nDryCount;
        qDebug() << "dry start idx:" << dryStart << ", dry_cnt:" << dryCount;
        qDebug() << "slop start idx:" << qint64(dryStart) + dryCount << ", slop_cnt:" << qint64(n) - dryCount;
        qDebug("initAnalyseParams: dry_start_idx, dry_cnt, slop_start_idx, slop_cnt ... %d, %d, %lld, %lld", dryStart,
               dryCount, qint64(dryStart) + dryCount, qint64(n) - dryCount);
    }
    // A raw dry-only recording is dry from its first group to its last.
    if (medium == 1)
        setGroupRanges(medium, n, 0, n);
    else
        setGroupRanges(medium, n, f.nDryStart, f.nDryCount);
    if (!(f.fSoundSpeed > 100.0f))
        f.fSoundSpeed = 1500.0f;
    shapeFromHoleType(f.nHoleType, f.nHoleShape, f.nTrenchType);
}

void setAnalysisGroupRanges(const _fyk_file_header &f)
{
    setGroupRanges(holeMedium(), f.nGroupCount, f.nDryStart, f.nDryCount);
}

void convertVersionText(char (&szVersion)[24])
{
    // Bytes, not characters: a byte the codec cannot decode would come back as a longer
    // replacement character and push the date out of the field. The loader reads the sample
    // width from these bytes, so it is kept as it was.
    QByteArray bytes(szVersion, 24);
    const bool fourteen = bytes.contains("A14") || bytes.contains("T14");
    bytes.replace("ORG", "FYK");
    bytes.replace("A14", "T14");
    // Characters 0..15 stay as far as they are whole within 16 bytes; the date fills 16..23.
    const int keep = Gb18030::boundaryPrefix(bytes.constData(), 16, 16);
    char out[24] = {};
    std::memcpy(out, bytes.constData(), size_t(keep));
    std::memcpy(out + 16, FykVersionText::Ana20Date, 8);

    // The saved file must open again as analysis 2.0 of the same sample width; a text that
    // would not (its marker inside the date, say) gives way to the standard one.
    _file_header_info probe{};
    std::memcpy(probe.fyk.szVersion, out, 24);
    const QByteArray outBytes(out, 24);
    const bool sameWidth = (outBytes.contains("T14") || outBytes.contains("A14")) == fourteen;
    if (VersionText::versionCode(out) != FykVersionAna20 || FileOperation::isORGFile(probe) || !sameWidth) {
        qWarning("convertVersionText: the version text cannot be kept; the standard analysis text is written");
        std::memset(out, 0, sizeof out);
        if (fourteen) {
            std::memcpy(out, "KAROVLIN T14", 12);
            std::memcpy(out + 16, FykVersionText::Ana20Date, 8);
        } else {
            std::memcpy(out, FykVersionText::Ana20, 24);
        }
    }
    std::memcpy(szVersion, out, 24);
}

int processCzPoints(CzPointVector &points)
{
    const int n = points.size();
    if (n > 4) {
        std::vector<float> old(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            old[size_t(i)] = points.at(i)->fAngle;
        for (int i = 2; i <= n - 3; ++i) {
            float sum = 0.0f;
            for (int k = i - 2; k <= i + 2; ++k)
                sum += old[size_t(k)];
            points[i]->fAngle = sum / 5.0f;
        }
    }
    for (int j = 1; j < n; ++j) {
        if (points.at(j)->nPressure < points.at(j - 1)->nPressure / 2) {
            points.resize(j);
            return j;
        }
    }
    return n;
}

int czThicknessAt(double index, float step)
{
    const long double t = static_cast<long double>(index) * 0.1L * static_cast<long double>(step);
    if (!(t > -2147483648.0L && t < 2147483648.0L))
        return 0;
    return int(t);
}

int czThicknessToKeep(int stored, int keptPoints, float step)
{
    const int whole = czThicknessAt(keptPoints, step);
    // A thickness picked and saved earlier is the test's result: it survives reopening. Files
    // without one hold 0 (or a value beyond the recording) and get the whole recorded depth.
    if (stored > 0 && stored <= whole)
        return stored;
    return whole;
}

namespace {

// The first bytes of a sediment file, read once when it is opened: its header's bytes (zero
// after those read), how many were read (-1: the file could not be opened or read) and its size.
struct CzHead {
    std::vector<char> bytes = std::vector<char>(FILE_HEAD_SIZE, 0);
    qint64 got = -1;
    qint64 size = 0;
};

CzHead readCzHead(const QString &path)
{
    CzHead head;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        head.got = file.read(head.bytes.data(), FILE_HEAD_SIZE);
        head.size = file.size();
    }
    return head;
}

// The layout of a sediment file from its head, not usable when its header is not there whole.
FileOperation::CzLayout czFileLayout(const CzHead &head)
{
    FileOperation::CzLayout refused;
    refused.usable = false;
    // The header form by the file layer's own rule; its header must be there whole.
    if (head.got < CZ_OLD_HEAD_SIZE)
        return refused;
    qint32 count = 0;
    std::memcpy(&count, head.bytes.data() + offsetof(_cz_file_header, nCzPointCount), sizeof count);
    FileOperation::CzLayout layout =
        FileOperation::czLayout(head.size, count, FileOperation::czReservedBlank(head.bytes.data(), head.got));
    const qint64 headerSize = layout.oldForm ? CZ_OLD_HEAD_SIZE : FILE_HEAD_SIZE;
    if (head.got < headerSize)
        layout.usable = false;
    return layout;
}

} // namespace

bool checkCzFile(const QString &path)
{
    return czFileLayout(readCzHead(path)).usable;
}

// ===================================================================== hole/trench files

namespace {

FykResult loadFykUnguarded(const QString &path, const FileHeaderPtr &header, WaveGroupList *groups,
                           const FykOptions &options, bool *replaced)
{
    FykResult res;
    if (!header || !groups)
        return res;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        res.status = Status::Missing;
        return res;
    }
    if (platform::readAccessDenied(path)) {
        qWarning("onSelectedFile: %s may not be read (permission denied)", local8(path).constData());
        res.status = Status::NoAccess;
        return res;
    }
    const int version = getFykFileVersion(path);
    if (version == FykVersionAna10) {
        res.status = Status::OldVersion;
        return res;
    }
    if (version == FykVersionInvalid) {
        qWarning("onSelectedFile: %s has no valid version text; not opened", local8(path).constData());
        return res;
    }

    // Everything is read into fresh memory first: the open document stays until the file is known good.
    FileHeaderPtr fresh = makeFileHeaderInfo();
    FileOperation op;
    if (!op.open(path, FileOperation::ModeRead, FileOperation::KindFyk, fresh.data())) {
        qWarning("onSelectedFile: %s cannot be read as a hole/trench file", local8(path).constData());
        if (op.readFailed())
            res.status = Status::ReadError;
        return res;
    }
    const bool raw = op.isORGFile();
    _fyk_file_header &f = fresh->fyk;
    // What the document will take, before any of it is read: a file the computer cannot hold
    // (tiny depth points cost as much as large ones) is refused instead of ending the program.
    const qint64 points = raw ? op.layout().groups : op.layout().records;
    const qint64 cost = points * bytesPerFykPoint(f.nSampleLen);
    if (!fitsItsFile(cost, QFileInfo(path).size())) {
        qWarning("onSelectedFile: %s: %lld depth points would take %lld MB, far beyond any recording of its size; "
                 "not opened", local8(path).constData(), points, cost >> 20);
        res.status = Status::TooLarge;
        return res;
    }
    // The memory a smart adjust of the open recording kept for its next run is let go before the
    // memory free is measured, as the open would let it go anyway.
    CurrentFileInfo::instance()->releaseSmartAdjustMemory();
    qint64 available = 0;
    if (!fitsInMemory(cost, &available)) {
        qWarning("onSelectedFile: %s: %lld depth points need about %lld MB, %lld MB of memory are available now; "
                 "not opened", local8(path).constData(), points, cost >> 20, available >> 20);
        res.status = Status::TooLarge;
        res.neededBytes = cost;
        res.availableBytes = available;
        return res;
    }
    // Header fix-ups of the fresh record (the decoding reads them).
    fresh->nFileKind = 0;
    const QByteArray versionBytes(f.szVersion, 24);
    f.b16BitSample = (versionBytes.contains("T14") || versionBytes.contains("A14")) ? 0 : 1;
    if (raw) {
        // A raw load always yields a hole; the user sets the shape afterwards.
        f.nHoleType = 1;
    } else {
        // The code follows the stored shape, so that every later derivation gives the same shape.
        f.nHoleType = uint8_t(holeTypeForShape(f.nHoleShape, f.nTrenchType));
    }
    _fyk_file_header decodeHeader = f;
    if (raw && isOlderRawText(f.szVersion))
        for (float &w : decodeHeader.fWallDistance)
            w = 0.265f;

    WaveGroupList readGroups;
    AnaDataList records;
    bool failed = !readAllGroups(op, raw ? &decodeHeader : nullptr, &readGroups, &records);
    if (!raw && !failed) {
        failed = !op.seekGroupsEnd();
        while (!failed) {
            AnaDataPtr r = makeAnaDataForRead();
            if (!op.readAnaData(r))
                break;
            r->bFromRaw = 0;
            records.append(r);
        }
    }
    // A read error is no end of the file: what was read is not the recording, and a later Save
    // would replace the file by it.
    if (failed || op.readFailed()) {
        qWarning("onSelectedFile: reading %s failed; not opened", local8(path).constData());
        res.status = Status::ReadError;
        return res;
    }
    const FileOperation::FykLayout layout = op.layout();
    op.close();
    if (!raw) {
        // Group i belongs to record i only in the layout this program writes; groups of another
        // count are left behind and rebuilt from the records when the file is saved.
        if (!layout.groupsPaired || readGroups.size() < records.size()) {
            qDebug("onSelectedFile: %s holds %d raw groups for %d records; they are rebuilt from the records",
                   local8(path).constData(), int(readGroups.size()), int(records.size()));
            readGroups.clear();
        } else {
            readGroups = readGroups.mid(0, records.size());
        }
    }
    // The instrument's count of a raw recording; the groups its size holds are the recording.
    const int headerCount = f.nGroupCount;
    if (raw)
        f.nGroupCount = readGroups.size();
    const int count = records.size();
    if (count == 0) {
        qWarning("onSelectedFile: %s holds no depth point", local8(path).constData());
        return res;
    }

    // ---- the file is good: it replaces the open document, announced once when it stands
    CurrentFileInfo::Edit announce;
    *replaced = true;
    CurrentFileInfo *model = replaceDocument(header, fresh, groups);
    _fyk_file_header &h = header->fyk;

    setCkFileOpened(true);
    setFileKindFlag2(false);
    setCzFileOpened(false);
    const int medium = holeMediumFromHoleMode(h.nHoleMode);
    setHoleMedium(medium);
    if (medium == 2)
        qDebug("干湿混合孔测量文件!");
    else if (medium == 0)
        qDebug("单独泥浆孔测量文件!");
    else
        qDebug("单独干孔测量文件!");

    if (raw) {
        qDebug("onSelectedFile: 原始测量文件!");
        if (medium == 1) {
            h.nDrySampleRate = h.nSampleRate;
            h.nDryDelay = h.nDelay;
            h.fDrySoundSpeed = h.fSoundSpeed;
            h.nDryZeroOffset = h.nZeroOffset;
            h.nDryStart = 0;
            h.nDryCount = h.nGroupCount;
        }
        initAnalyseParams(h);
    } else {
        qDebug("onSelectedFile: 分析文件!");
        setAnalysisGroupRanges(h);
    }
    // The file's own device type stays: blanking it here would lose it at the next save (and
    // in every 1.0 <-> 2.0 conversion). A raw recording has none; a locked default replaces
    // both in setFileHeader.
    model->setFileHeader(header, raw);
    // The instrument's preset first-wave positions have given the candidates above; from here
    // on field 212 holds the mouth wall distances in metres, as every header this program writes.
    std::array<float, 4> preset{};
    if (raw) {
        for (int k = 0; k < 4; ++k) {
            preset[size_t(k)] = isOlderRawText(h.szVersion) ? 0.265f : h.fWallDistance[k];
            h.fWallDistance[k] = float(h.nWallDistanceMM[k] / 1000.0);
        }
    }

    for (int i = 0; i < count; ++i) {
        model->appendAnaData(records.at(i));
        if (readGroups.size() == count)
            model->appendWaveGroup(readGroups.at(i));
    }
    *groups = readGroups;

    if (raw) {
        const auto mud = getMudGroupRange();
        const auto dry = getDryGroupRange();
        if (dry.first >= 0) {
            double s = 0, e = 0;
            getDryDistanceRange(header, &s, &e);
            if (s > 0 && e > 0)
                qDebug("有干孔数据，开始计算 ... %f, %f", s, e);
        }
        if (mud.first >= 0) {
            double s = 0, e = 0;
            getMudDistanceRange(header, &s, &e);
            if (s > 0 && e > 0)
                qDebug("有泥浆孔数据，开始计算 ... %f, %f", s, e);
        }
        const qint64 span = qint64(records.last()->nDepthIndex) - records.first()->nDepthIndex;
        h.fMeasureDepth = float(span) * h.fEncoderSpacing / 1000.0f;
    }

    qDebug("onSelectedFile: 文件读取波形组个数为 ... %d", count);
    setSampleLength(h.nSampleLen);
    header->bConverted = 0;
    h.nGroupCount = count;
    const int axis = getTrenchAxis(header);
    res.sectionDisplay = axis == 1 ? 1 : (axis == 2 ? 2 : 3);
    model->pushUndoState();
    if (options.raiseLowGains)
        raiseLowGains(h);
    model->buildAllImages();
    for (int d = 0; d < 4; ++d)
        setSignalShift(d, 0);
    if (raw) {
        convertVersionText(h.szVersion);
        header->bConverted = 1;
        // Converted in memory: the document no longer matches the raw file on disk.
        model->markHeaderModified();
    }
    logHeader(h, raw ? preset.data() : h.fWallDistance);

    res.status = Status::Loaded;
    res.raw = raw;
    res.count = count;
    res.expected = int(std::min<qint64>(std::max<qint64>(layout.expected, count), INT_MAX));
    res.truncated = res.expected > count;
    if (res.truncated)
        qWarning("onSelectedFile: %s is incomplete: %d of %d depth points loaded", local8(path).constData(), count,
                 res.expected);
    res.beyondCount = raw && headerCount < count;
    res.headerCount = headerCount;
    if (res.beyondCount)
        qWarning("onSelectedFile: %s holds %d depth points, its header counts %d: all %d loaded",
                 local8(path).constData(), count, headerCount, count);
    res.colour = h.bColorImage != 0;
    return res;
}

// A failed allocation after the document was replaced leaves no half of it behind.
void dropHalfReplacedDocument(const FileHeaderPtr &header, WaveGroupList *groups)
{
    CurrentFileInfo::instance()->reset();
    if (groups)
        groups->clear();
    if (header)
        std::memset(header.data(), 0, sizeof(_file_header_info));
}

} // namespace

FykResult loadFyk(const QString &path, const FileHeaderPtr &header, WaveGroupList *groups, const FykOptions &options)
{
    bool replaced = false;
    try {
        return loadFykUnguarded(path, header, groups, options, &replaced);
    } catch (const std::bad_alloc &) {
        qWarning("onSelectedFile: %s: out of memory while opening; not opened", local8(path).constData());
        if (replaced)
            dropHalfReplacedDocument(header, groups);
        FykResult res;
        res.status = Status::TooLarge;
        return res;
    }
}

// ===================================================================== sediment files

namespace {

// A hole/trench recording under a sediment file's name: its version text names a hole/trench
// version. Read as a sediment file it would give hundreds of thousands of meaningless points.
// One cut short is refused too: read as the older sediment form and saved, its full header would
// make the saved file a hole/trench recording's, which then no longer opens as the sediment file
// it was saved as.
bool isHoleTrenchRecording(const CzHead &head)
{
    return head.got > 0 && VersionText::versionCode(head.bytes.data()) != FykVersionInvalid;
}

CzResult loadTczUnguarded(const QString &path, const FileHeaderPtr &header, WaveGroupList *groups, bool *replaced)
{
    CzResult res;
    if (!header || !groups)
        return res;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        res.status = Status::Missing;
        return res;
    }
    if (platform::readAccessDenied(path)) {
        qWarning("onSelectedTczFile: %s may not be read (permission denied)", local8(path).constData());
        res.status = Status::NoAccess;
        return res;
    }
    // The head is read once: the checks below and the open take it as read here.
    const CzHead head = readCzHead(path);
    if (isHoleTrenchRecording(head)) {
        qWarning("onSelectedTczFile: %s is a hole/trench recording, not a sediment file; not opened",
                 local8(path).constData());
        return res;
    }
    {
        const FileOperation::CzLayout form = czFileLayout(head);
        if (!form.usable && form.beyondCount) {
            qWarning("onSelectedTczFile: %s holds %lld points, more than the %d a sediment file holds; not opened",
                     local8(path).constData(), form.expected, CZ_MAX_POINT_COUNT);
            res.status = Status::TooManyPoints;
            res.expected = int(std::min<qint64>(form.expected, INT_MAX));
            return res;
        }
        if (!form.usable) {
            qWarning("onSelectedTczFile: %s is incomplete or not a sediment file", local8(path).constData());
            return res;
        }
    }
    FileHeaderPtr fresh = makeFileHeaderInfo();
    FileOperation op;
    op.setHeadRead(head.bytes, head.got);
    if (!op.open(path, FileOperation::ModeRead, FileOperation::KindCz, fresh.data())) {
        qWarning("onSelectedTczFile: %s cannot be read", local8(path).constData());
        if (op.readFailed())
            res.status = Status::ReadError;
        return res;
    }
    // Each point is held twice (as read and as shown), each with its shared block.
    const qint64 cost = op.czLayoutFound().pointCount * 2 * qint64(sizeof(_cz_point_info) + 64);
    qint64 available = 0;
    if (!fitsInMemory(cost, &available)) {
        qWarning("onSelectedTczFile: %s: the points need about %lld MB, %lld MB of memory are available now; not opened",
                 local8(path).constData(), cost >> 20, available >> 20);
        res.status = Status::TooLarge;
        res.neededBytes = cost;
        res.availableBytes = available;
        return res;
    }
    CzDataPtr asRead = CzDataPtr::create();
    CzDataPtr shown = CzDataPtr::create();
    for (;;) {
        CzPointPtr p(new _cz_point_info{});
        if (!op.readCzData(p))
            break;
        asRead->append(p);
        shown->append(CzPointPtr(new _cz_point_info(*p)));
    }
    const FileOperation::CzLayout layout = op.czLayoutFound();
    op.close();
    if (op.readFailed()) {
        qWarning("onSelectedTczFile: reading %s failed; not opened", local8(path).constData());
        res.status = Status::ReadError;
        return res;
    }
    if (asRead->isEmpty()) {
        qWarning("onSelectedTczFile: %s holds no point", local8(path).constData());
        return res;
    }
    const int kept = processCzPoints(*shown);
    const int headerCount = fresh->cz.nCzPointCount;

    CurrentFileInfo::Edit announce;
    *replaced = true;
    CurrentFileInfo *model = replaceDocument(header, fresh, groups);
    header->nFileKind = 1;
    setCkFileOpened(false);
    setFileKindFlag2(false);
    setCzFileOpened(true);
    model->setFileHeader(header, true);
    _cz_file_header &cz = header->cz;
    // The chart and the thickness read the points shown, so the count describes them.
    cz.nCzPointCount = kept;
    cz.nCzThickness = czThicknessToKeep(cz.nCzThickness, kept, cz.fCzStep);
    model->setCzData(shown);

    res.status = Status::Loaded;
    res.count = kept;
    res.pointsAsRead = asRead;
    res.expected = int(std::min<qint64>(std::max<qint64>(layout.expected, asRead->size()), INT_MAX));
    res.truncated = res.expected > asRead->size();
    if (res.truncated)
        qWarning("onSelectedTczFile: %s is incomplete: %d of %d points read", local8(path).constData(),
                 int(asRead->size()), res.expected);
    res.beyondCount = layout.beyondCount;
    res.headerCount = headerCount;
    if (res.beyondCount)
        qWarning("onSelectedTczFile: %s holds %d points, its header counts %d: all %d read", local8(path).constData(),
                 int(asRead->size()), headerCount, int(asRead->size()));
    return res;
}

} // namespace

CzResult loadTcz(const QString &path, const FileHeaderPtr &header, WaveGroupList *groups)
{
    bool replaced = false;
    try {
        return loadTczUnguarded(path, header, groups, &replaced);
    } catch (const std::bad_alloc &) {
        qWarning("onSelectedTczFile: %s: out of memory while opening; not opened", local8(path).constData());
        if (replaced)
            dropHalfReplacedDocument(header, groups);
        CzResult res;
        res.status = Status::TooLarge;
        return res;
    }
}

// ===================================================================== memory

qint64 bytesPerFykPoint(int sampleLen)
{
    const qint64 s = std::max(1, std::min(sampleLen, MAX_SAMPLE_LEN));
    // Record, raw group, their shared blocks, and eight RGB rows of about twice S pixels.
    return qint64(sizeof(_ana_data_info)) + qint64(sizeof(_wave_group_data)) + 2 * 64 + 8 * 3 * 2 * s;
}

bool fitsItsFile(qint64 bytes, qint64 fileSize)
{
    // Every real recording costs well under this; a file of tiny depth points (one sample
    // each) would cost thousands of times its size and freeze the window while it fills memory.
    constexpr qint64 allowance = qint64(1) << 30;
    return bytes <= allowance + 64 * std::max<qint64>(0, fileSize);
}

bool fitsInMemory(qint64 bytes, qint64 *available)
{
    // Held against what the machine has free now (other programs may be using most of it): a
    // quarter of it stays for the images' rebuilds, the history's copies and everything else.
    const qint64 now = platform::availableMemoryBytes();
    if (available)
        *available = now;
    return bytes <= now / 4 * 3;
}

} // namespace DocumentLoader
