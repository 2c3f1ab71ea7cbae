#include "FykFileConverter.h"

#include "FileOperation.h"
#include "HeaderConversion.h"
#include "SampleCodec.h"

#include "platform/FileSizeSignal.h"
#include "platform/Gb18030Field.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kV1SampleLenOffset = AnaV1Offset::SampleLen - ANA_V1_BLOCK_OFFSET;
constexpr int kV1SampleRateOffset = AnaV1Offset::SampleRate - ANA_V1_BLOCK_OFFSET;

int16_t v1Int16(const _ana_info_v1 &v1, int blockOffset)
{
    int16_t v;
    std::memcpy(&v, v1.dataBlock + blockOffset, sizeof v);
    return v;
}

bool readExactly(QIODevice &f, void *out, qint64 size)
{
    return f.read(static_cast<char *>(out), size) == size;
}

bool writeExactly(QIODevice &f, const void *data, qint64 size)
{
    return f.write(static_cast<const char *>(data), size) == size;
}

// Copies a file to a target that must not exist yet, as QFile::copy does: an existing file of
// that name (an earlier "-new" or "-org" copy, a backup, the user's own file) is never replaced,
// even when it appears while the copy is written. A copy that fails part-way leaves nothing.
bool copyToNewFile(const QString &source, const QString &target, const char *fn,
                   platform::WriteFailure *failure = nullptr)
{
    QString detail;
    if (platform::AtomicFile::copyFile(source, target, true, failure, &detail))
        return true;
    qWarning("%s: copying %s to %s failed: %s", fn, qUtf8Printable(source), qUtf8Printable(target),
             qUtf8Printable(detail));
    return false;
}

// The same from a file already open (read from its start).
bool copyToNewFile(QFileDevice &source, const QString &target, const char *fn, platform::WriteFailure *failure)
{
    platform::AtomicFile out(target);
    out.setNewOnly(true);
    const bool ok = source.seek(0) && out.open() && out.copyFrom(source) && out.commit();
    if (failure)
        *failure = out.failure();
    if (!ok)
        qWarning("%s: copying to %s failed: %s", fn, qUtf8Printable(target), qUtf8Printable(out.detail()));
    return ok;
}

// The version code of an open file, from its first 24 bytes (read from its start).
int versionOf(QFileDevice &file)
{
    char bytes[24] = {};
    if (!file.seek(0) || file.read(bytes, sizeof bytes) < 0)
        return FykVersionInvalid;
    return VersionText::versionCode(bytes);
}

// A file's name for the log (one opened from a descriptor has none).
QString nameFor(const QFileDevice &file)
{
    return file.fileName().isEmpty() ? QStringLiteral("the written copy") : file.fileName();
}

// Re-encodes one 1.0 point record (depth index, four channel headers and amplitudes) into the
// on-disk raw group: depth, then S codes of each raw channel.
void pointToRawGroup(const char *point, int S, float spacing, bool fourteen, char *group)
{
    int32_t index;
    std::memcpy(&index, point, 4);
    const float depth = float(double(index) * spacing);
    std::memcpy(group, &depth, 4);
    std::vector<int16_t> amp(S);
    for (int k = 0; k < CHANNEL_COUNT; ++k) {
        std::memcpy(amp.data(), point + 4 + k * (16 + 2 * S) + 16, 2 * size_t(S));
        int16_t *out = reinterpret_cast<int16_t *>(group + 4 + 2 * S * kRawChannelOfDirection[k]);
        for (int j = 0; j < S; ++j) {
            const int16_t code = fourteen ? encodeSample14(amp[j]) : encodeSample16(amp[j]);
            std::memcpy(out + j, &code, 2);
        }
    }
}

// Picks a backup name that holds no file yet: "-bak", then "-bak2", "-bak3" ...
QString freeBackupPath(const QString &path)
{
    QString candidate = fykDerivedPath(path, QStringLiteral("-bak"));
    for (int i = 2; QFileInfo::exists(candidate) && i < 1000; ++i)
        candidate = fykDerivedPath(path, QStringLiteral("-bak%1").arg(i));
    return QFileInfo::exists(candidate) ? QString() : candidate;
}


// Logs and refuses a path that names no file.
bool sourceExists(const QString &path, const char *fn)
{
    if (QFileInfo::exists(path))
        return true;
    qWarning("%s: %s does not exist", fn, qUtf8Printable(path));
    return false;
}

// A conversion of the file at source: opened here, then converted by convert from its descriptor.
int convertFile(const QString &source, const QString &target, platform::WriteFailure *failure, const char *fn,
                int (*convert)(QFileDevice &, const QString &, platform::WriteFailure *))
{
    if (failure)
        *failure = platform::WriteFailure::None;
    if (!sourceExists(source, fn))
        return -1;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        qWarning("%s: cannot open %s", fn, qUtf8Printable(source));
        return -1;
    }
    return convert(in, target, failure);
}

// Opens in for reading and reads the structure that starts the file; logs each failure.
bool openAndReadHead(QFile &in, const char *fn, void *head, qint64 size)
{
    if (!in.open(QIODevice::ReadOnly)) {
        qWarning("%s: cannot open %s", fn, qUtf8Printable(in.fileName()));
        return false;
    }
    if (!readExactly(in, head, size)) {
        qWarning("%s: 读取文件头失败！", fn);
        return false;
    }
    return true;
}

// The same for a file already open: the structure from its start.
bool readHead(QFileDevice &in, const char *fn, void *head, qint64 size)
{
    if (!in.seek(0) || !readExactly(in, head, size)) {
        qWarning("%s: 读取文件头失败！", fn);
        return false;
    }
    return true;
}

bool usableSampleCount(int S, const char *fn)
{
    if (S >= 1 && S <= MAX_SAMPLE_LEN)
        return true;
    qWarning("%s: sample count %d outside 1..%d", fn, S, MAX_SAMPLE_LEN);
    return false;
}

} // namespace

QString fykDerivedPath(const QString &path, const QString &tag)
{
    const QFileInfo fi(path);
    const QString suffix = fi.suffix();
    const QString name = fi.completeBaseName() + tag + (suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix);
    return fi.dir().filePath(name);
}

int getFykFileVersion(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        return FykVersionInvalid;
    QFile f(path);
    // Unbuffered: the 24 bytes are all that is read here, so a disk error further on shows
    // where the file is read, as a read error, not as a file without version.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return FykVersionInvalid;
    char bytes[24] = {};
    f.read(bytes, sizeof bytes);
    return VersionText::versionCode(bytes);
}

bool isFykAnalysisFile(const QString &path)
{
    // The text decides, and the file must at least hold the structure that starts its version.
    const int version = getFykFileVersion(path);
    if (version == FykVersionAna10)
        return QFileInfo(path).size() >= ANA_INFO_V1_SIZE;
    if (version == FykVersionAna20)
        return QFileInfo(path).size() >= FILE_HEAD_SIZE;
    return false;
}

int fykAna_1_0_File2AnaFile_2_0(const QString &path)
{
    const char *fn = "fykAna_1_0_File2AnaFile_2_0";
    platform::ignoreFileSizeSignal();
    if (!sourceExists(path, fn))
        return -1;
    const int version = getFykFileVersion(path);
    if (version == FykVersionAna20) {
        const QString target = fykDerivedPath(path, QStringLiteral("-new"));
        return copyToNewFile(path, target, fn) ? 0 : -1;
    }
    if (version != FykVersionAna10) {
        qWarning("%s: %s is no version 1.0 analysis file (version %d)", fn, qUtf8Printable(path), version);
        return -1;
    }

    QFile in(path);
    _ana_info_v1 v1;
    if (!openAndReadHead(in, fn, &v1, sizeof v1))
        return -1;
    const int S = v1Int16(v1, kV1SampleLenOffset);
    if (!usableSampleCount(S, fn))
        return -1;
    const bool fourteen = VersionText::isAnalysis14(v1.szVersion);
    const qint64 pointSize = v1PointSizeFor(S);
    const qint64 points = (in.size() - ANA_INFO_V1_SIZE) / pointSize;
    if (points < 1) {
        // A 2.0 file without a single point could not be opened: the original stays.
        qWarning("%s: %s holds no whole depth point; not converted", fn, qUtf8Printable(path));
        return -1;
    }
    if (points != v1.nPointCount)
        qWarning("%s: the file holds %lld points, its structure says %d; %lld converted",
                 fn, points, int(v1.nPointCount), points);

    std::unique_ptr<_file_header_info> record(new _file_header_info);
    std::memset(record.get(), 0, sizeof(_file_header_info));
    anaV1HeaderToAnaV2Header(v1, *record);
    _fyk_file_header &header = record->fyk;
    // Record offsets in the new file follow from this count: it must be the points written.
    header.nGroupCount = int32_t(points);

    // The converted file goes through the write road and takes the original's place only when
    // complete; the original then stays under the backup name.
    const QString backup = freeBackupPath(path);
    if (backup.isEmpty()) {
        qWarning("%s: no free backup name beside %s; nothing changed", fn, qUtf8Printable(path));
        return -1;
    }
    platform::AtomicFile tmp(path);
    if (!tmp.open()) {
        qWarning("%s: cannot write beside %s: %s", fn, qUtf8Printable(path), qUtf8Printable(tmp.detail()));
        return -1;
    }
    bool ok = writeExactly(tmp, &header, sizeof header);
    qDebug("%s: 采样点个数为 ... %d", fn, S);

    std::vector<char> point(pointSize);
    std::vector<char> group(groupSizeFor(S));
    for (qint64 i = 0; ok && i < points; ++i) {
        ok = readExactly(in, point.data(), pointSize);
        if (ok) {
            pointToRawGroup(point.data(), S, header.fEncoderSpacing, fourteen, group.data());
            ok = writeExactly(tmp, group.data(), qint64(group.size()));
        }
    }
    ok = ok && in.seek(ANA_INFO_V1_SIZE);
    AnaDataPtr rec = makeAnaDataInfo();
    for (qint64 i = 0; ok && i < points; ++i) {
        ok = readExactly(in, point.data(), pointSize);
        if (!ok)
            break;
        std::memset(rec.data(), 0, sizeof(_ana_data_info));
        int32_t index;
        std::memcpy(&index, point.data(), 4);
        rec->nDepthIndex = index;
        rec->nSampleLen = S;
        for (int k = 0; k < CHANNEL_COUNT; ++k) {
            const char *ch = point.data() + 4 + k * (16 + 2 * S);
            int32_t words[4];
            std::memcpy(words, ch, sizeof words);
            // Word order of a 1.0 channel header as read: first wave, travel time, A, B.
            rec->nFirstWavePos[k] = words[0];
            rec->nTravelTime[k] = words[1];
            rec->nReservedA[k] = words[2];
            rec->nReservedB[k] = words[3];
            std::memcpy(reinterpret_cast<char *>(rec.data()) + offsetof(_ana_data_info, nData) + k * 2 * MAX_SAMPLE_LEN,
                        ch + 16, 2 * size_t(S));
        }
        ok = writeExactly(tmp, rec.data(), sizeof(_ana_data_info));
    }
    in.close();
    if (!ok) {
        qWarning("%s: reading %s or writing the converted file failed; nothing changed", fn, qUtf8Printable(path));
        return -1;
    }
    if (!tmp.commit(backup)) {
        qWarning("%s: the converted file did not replace %s (%s); nothing changed", fn, qUtf8Printable(path),
                 qUtf8Printable(tmp.detail()));
        return -1;
    }
    return 0;
}

int fykAna_2_0_File2OrgFile(const QString &source, const QString &target, platform::WriteFailure *failure)
{
    return convertFile(source, target, failure, "fykAna_2_0_File2OrgFile", fykAna_2_0_File2OrgFile);
}

int fykAna_2_0_File2OrgFile(QFileDevice &in, const QString &target, platform::WriteFailure *failure)
{
    if (failure)
        *failure = platform::WriteFailure::None;
    const auto fail = [failure](platform::WriteFailure cause) {
        if (failure)
            *failure = cause;
        return -1;
    };
    const char *fn = "fykAna_2_0_File2OrgFile";
    platform::ignoreFileSizeSignal();
    std::unique_ptr<_fyk_file_header> src(new _fyk_file_header);
    if (!readHead(in, fn, src.get(), sizeof(_fyk_file_header)))
        return -1;
    const int S = src->nSampleLen;
    if (!usableSampleCount(S, fn))
        return -1;
    if (VersionText::isRaw(src->szVersion)) {
        qDebug("%s: 输入为原始文件，直接复制即可！", fn);
        return copyToNewFile(in, target, fn, failure) ? 0 : -1;
    }
    if (versionOf(in) != FykVersionAna20) {
        qWarning("%s: %s is no version 2.0 analysis file", fn, qUtf8Printable(nameFor(in)));
        return -1;
    }

    const qint64 groupSize = groupSizeFor(S);
    // The groups the file holds, by the layout rule (other tools write more or fewer groups
    // than records).
    bool readError = false;
    const FileOperation::FykLayout layout = FileOperation::fykLayoutOf(in, S, src->nGroupCount, false, &readError);
    if (!layout.usable) {
        qWarning("%s: %s: its counts do not describe the file", fn, qUtf8Printable(nameFor(in)));
        return -1;
    }
    const qint64 groups = layout.groups;
    in.seek(FILE_HEAD_SIZE);

    std::unique_ptr<_fyk_file_header> raw(new _fyk_file_header);
    anaV2HeaderToOrgHeader(*src, *raw);
    raw->nGroupCount = int32_t(groups);

    platform::AtomicFile out(target);
    if (!out.open()) {
        qWarning("%s: cannot write %s", fn, qUtf8Printable(target));
        return fail(out.failure());
    }
    bool ok = writeExactly(out, raw.get(), sizeof(_fyk_file_header));
    std::vector<char> group(groupSize);
    for (qint64 i = 0; ok && i < groups; ++i) {
        ok = readExactly(in, group.data(), groupSize) && writeExactly(out, group.data(), groupSize);
        if (ok)
            qDebug("%s: 写入的波形总数个数为 ... %d", fn, int(i + 1));
    }
    // Every write, the sync and the rename are checked: a target short of its last bytes must
    // never pass for the converted file.
    if (!ok || !out.commit()) {
        qWarning("%s: converting %s to %s failed; target unchanged", fn, qUtf8Printable(nameFor(in)), qUtf8Printable(target));
        return fail(out.failure());
    }
    return 0;
}

int fykAna_2_0_File2AnaFile_1_0(const QString &source, const QString &target, platform::WriteFailure *failure)
{
    return convertFile(source, target, failure, "fykAna_2_0_File2AnaFile_1_0", fykAna_2_0_File2AnaFile_1_0);
}

int fykAna_2_0_File2AnaFile_1_0(QFileDevice &in, const QString &target, platform::WriteFailure *failure)
{
    if (failure)
        *failure = platform::WriteFailure::None;
    const auto fail = [failure](platform::WriteFailure cause) {
        if (failure)
            *failure = cause;
        return -1;
    };
    const char *fn = "fykAna_2_0_File2AnaFile_1_0";
    platform::ignoreFileSizeSignal();
    const int version = versionOf(in);
    if (version == FykVersionAna10)
        return copyToNewFile(in, target, fn, failure) ? 0 : -1;
    if (version != FykVersionAna20) {
        qWarning("%s: %s is no analysis file (version %d)", fn, qUtf8Printable(nameFor(in)), version);
        return -1;
    }
    std::unique_ptr<_file_header_info> record(new _file_header_info);
    std::memset(record.get(), 0, sizeof(_file_header_info));
    if (!readHead(in, fn, &record->fyk, sizeof(_fyk_file_header)))
        return -1;
    const int S = record->fyk.nSampleLen;
    if (!usableSampleCount(S, fn))
        return -1;

    // Groups end where the header's N records begin (the count of the layout); the records
    // then stand at 10,240 + N * GroupSize, and at most N complete ones are taken.
    // The records stand after the groups the file holds (the layout rule), at most N of them.
    bool readError = false;
    const FileOperation::FykLayout layout = FileOperation::fykLayoutOf(in, S, record->fyk.nGroupCount, false, &readError);
    if (!layout.usable) {
        qWarning("%s: %s: its counts do not describe the file", fn, qUtf8Printable(nameFor(in)));
        return -1;
    }
    const qint64 groups = layout.groups;
    const qint64 recordsStart = layout.recordsStart;
    const qint64 records = layout.records;
    qDebug("%s: 原始波形组个数和分析波形组个数 ... %d, %d", fn, int(groups), int(records));

    _ana_info_v1 v1;
    anaV2HeaderToAnaV1Header(*record, v1);
    // The 1.0 reader steps through the points by this count: it must be the points written.
    v1.nPointCount = int32_t(records);

    platform::AtomicFile out(target);
    if (!out.open()) {
        qWarning("%s: cannot write %s", fn, qUtf8Printable(target));
        return fail(out.failure());
    }
    bool ok = writeExactly(out, &v1, sizeof v1) && in.seek(recordsStart);
    qDebug("%s: 采样点个数为 ... %d", fn, S);

    AnaDataPtr rec = makeAnaDataInfo();
    std::vector<char> point(v1PointSizeFor(S));
    for (qint64 i = 0; ok && i < records; ++i) {
        ok = readExactly(in, rec.data(), sizeof(_ana_data_info));
        if (!ok)
            break;
        const int32_t index = rec->nDepthIndex;
        std::memcpy(point.data(), &index, 4);
        for (int k = 0; k < CHANNEL_COUNT; ++k) {
            char *ch = point.data() + 4 + k * (16 + 2 * S);
            // Word order of a 1.0 channel header as written: first wave, A, travel time, B.
            const int32_t words[4] = {rec->nFirstWavePos[k], rec->nReservedA[k], rec->nTravelTime[k], rec->nReservedB[k]};
            std::memcpy(ch, words, sizeof words);
            // Exactly S amplitudes: the 1.0 reader steps by 8S + 68 whatever the record says.
            std::memcpy(ch + 16, reinterpret_cast<const char *>(rec.data()) + offsetof(_ana_data_info, nData) + k * 2 * MAX_SAMPLE_LEN,
                        2 * size_t(S));
        }
        ok = writeExactly(out, point.data(), qint64(point.size()));
    }
    // Every write, the sync and the rename are checked: a target short of its last bytes must
    // never pass for the converted file.
    if (!ok || !out.commit()) {
        qWarning("%s: converting %s to %s failed; target unchanged", fn, qUtf8Printable(nameFor(in)), qUtf8Printable(target));
        return fail(out.failure());
    }
    return 0;
}

int fykAnaFykFile2OrgFile(const QString &path)
{
    const char *fn = "fykAnaFykFile2OrgFile";
    platform::ignoreFileSizeSignal();
    if (!sourceExists(path, fn))
        return -1;
    QFile in(path);
    _ana_info_v1 v1;
    if (!openAndReadHead(in, fn, &v1, sizeof v1))
        return -1;
    const int S = v1Int16(v1, kV1SampleLenOffset);
    qDebug("%s: step 1 采样点个数为 ... %d, %d", fn, S, int(v1Int16(v1, kV1SampleRateOffset)));
    if (!usableSampleCount(S, fn))
        return -1;
    const QString target = fykDerivedPath(path, QStringLiteral("-org"));
    if (VersionText::isRaw(v1.szVersion)) {
        qDebug("%s: 输入为原始文件，直接复制即可！", fn);
        in.close();
        return copyToNewFile(path, target, fn) ? 0 : -1;
    }
    const bool fourteen = VersionText::isAnalysis14(v1.szVersion);
    const qint64 pointSize = v1PointSizeFor(S);
    const qint64 points = (in.size() - ANA_INFO_V1_SIZE) / pointSize;

    std::unique_ptr<_fyk_file_header> raw(new _fyk_file_header);
    anaV1HeaderToOrgHeader(v1, *raw);
    raw->nGroupCount = int32_t(points);

    // The raw copy beside the file is made once: an earlier one is the user's and stays.
    platform::AtomicFile out(target);
    out.setNewOnly(true);
    if (!out.open()) {
        qWarning("%s: cannot write %s", fn, qUtf8Printable(target));
        return -1;
    }
    bool ok = writeExactly(out, raw.get(), sizeof(_fyk_file_header));
    qDebug("%s: 成孔仪文件AD位数 ... %d", fn, fourteen ? 14 : 16);
    qDebug("%s: 旧文件分析结构大小为 ... %d", fn, int(pointSize));
    qDebug("%s: 采样点个数为 ... %d", fn, S);
    std::vector<char> point(pointSize);
    std::vector<char> group(groupSizeFor(S));
    for (qint64 i = 0; ok && i < points; ++i) {
        ok = readExactly(in, point.data(), pointSize);
        if (!ok)
            break;
        pointToRawGroup(point.data(), S, raw->fEncoderSpacing, fourteen, group.data());
        ok = writeExactly(out, group.data(), qint64(group.size()));
        if (ok)
            qDebug("%s: 写入的波形总数个数为 ... %d", fn, int(i + 1));
    }
    if (!ok || !out.commit()) {
        qWarning("%s: converting %s failed; nothing written", fn, qUtf8Printable(path));
        return -1;
    }
    return 0;
}
