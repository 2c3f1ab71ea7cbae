#include "DocumentWriter.h"

#include "FileOperation.h"
#include "FykFileConverter.h"
#include "SampleCodec.h"
#include "platform/AtomicFile.h"
#include "platform/FileSizeSignal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <vector>

namespace DocumentWriter {

namespace {

QByteArray local8(const QString &s)
{
    return QFile::encodeName(s);
}

Status writeFyk(FileOperation &op, const QString &path, const Document &doc)
{
    const AnaDataConstList &records = *doc.records;
    _file_header_info header = *doc.header;
    // Record positions are computed from the count: it must be the number of groups written.
    header.fyk.nGroupCount = records.size();
    if (!op.open(path, FileOperation::ModeWrite, FileOperation::KindFyk, &header))
        return Status::OpenFailed;
    bool ok = op.writeFileHeader(&header);
    const bool paired = doc.groups && doc.groups->size() == records.size();
    if (!paired)
        qWarning("save: %d raw groups for %d records; the groups are rebuilt from the records",
                 doc.groups ? int(doc.groups->size()) : 0, int(records.size()));
    WaveGroupPtr rebuilt;
    for (int i = 0; ok && i < records.size(); ++i) {
        if (paired) {
            ok = op.writeGroup(doc.groups->at(i), i);
        } else {
            if (!rebuilt)
                rebuilt = makeWaveGroupData();
            anaDataToOrgGroup(*rebuilt, *records.at(i), header.fyk);
            ok = op.writeGroup(rebuilt, i);
        }
    }
    for (int i = 0; ok && i < records.size(); ++i)
        ok = op.writeAnaData(records.at(i).data(), i);
    if (!ok) {
        qWarning("save: writing %s failed; the file is left as it was", local8(path).constData());
        op.discard();
        return Status::WriteFailed;
    }
    return op.close() ? Status::Saved : Status::WriteFailed;
}

Status writeCz(FileOperation &op, const QString &path, const Document &doc)
{
    _file_header_info header = *doc.header;
    // The file holds every point written, whatever the display keeps.
    header.cz.nCzPointCount = doc.points->size();
    if (!op.open(path, FileOperation::ModeWrite, FileOperation::KindCz, &header))
        return Status::OpenFailed;
    bool ok = op.writeFileHeader(&header);
    for (int i = 0; ok && i < doc.points->size(); ++i)
        ok = op.writeCzData(doc.points->at(i), i);
    if (!ok) {
        qWarning("save: writing %s failed; the file is left as it was", local8(path).constData());
        op.discard();
        return Status::WriteFailed;
    }
    return op.close() ? Status::Saved : Status::WriteFailed;
}

bool readFloatAt(QFile &f, qint64 pos, float *value)
{
    return f.seek(pos) && f.read(reinterpret_cast<char *>(value), 4) == 4;
}

bool writeFloatAt(QIODevice &f, qint64 pos, float value)
{
    return f.seek(pos) && f.write(reinterpret_cast<const char *>(&value), 4) == 4;
}

// The document to path; with newOnly a file of that name is never replaced.
Status writeDocument(const QString &path, const Document &doc, bool newOnly, Reason *reason)
{
    if (reason)
        *reason = Reason::None;
    if (!doc.header || path.isEmpty())
        return Status::NoDocument;
    FileOperation op;
    op.setNewFileOnly(newOnly);
    Status st = Status::NoDocument;
    switch (doc.header->nFileKind) {
    case 0:
        if (doc.records)
            st = writeFyk(op, path, doc);
        break;
    case 1:
        if (doc.points)
            st = writeCz(op, path, doc);
        break;
    default:
        break;
    }
    if (reason && st != Status::Saved && st != Status::NoDocument)
        *reason = op.writeFailure();
    return st;
}

} // namespace

Status write(const QString &path, const Document &doc, Reason *reason)
{
    return writeDocument(path, doc, false, reason);
}

QString proposedName(const QString &source, const QString &suffix)
{
    return QFileInfo(source).baseName() + QLatin1String("_new.") + suffix;
}

QString intermediatePath(const QString &target)
{
    const QFileInfo info(target);
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.baseName() + QLatin1String("_V2");
    QString path = stem + QLatin1String(".fyk");
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = stem + QLatin1Char('-') + QString::number(n) + QLatin1String(".fyk");
    return path;
}

Status saveAs(const QString &target, Version version, const Document &doc, QString *keptCopy, Reason *reason)
{
    if (reason)
        *reason = Reason::None;
    if (!doc.header)
        return Status::NoDocument;
    if (doc.header->nFileKind != 0 || version == Version::Ana20)
        return write(target, doc, reason);

    // The converters replace their target by a rename, which would pass over a read-only file.
    if (FileOperation::isReadOnlyTarget(target)) {
        qWarning("saveAs: %s is read-only; it is not replaced", local8(target).constData());
        if (reason)
            *reason = Reason::ReadOnlyTarget;
        return Status::OpenFailed;
    }
    // The 2.0 file goes beside the target first, under a name of its own: it is only created,
    // so another save choosing the same free name at the same moment takes the next one. The
    // target is only written by the converter, which replaces it when its file is complete.
    QString intermediate;
    Status st = Status::WriteFailed;
    Reason cause = Reason::None;
    for (int attempt = 0; attempt < 100; ++attempt) {
        intermediate = intermediatePath(target);
        st = writeDocument(intermediate, doc, true, &cause);
        if (st == Status::Saved || cause != Reason::TargetExists)
            break;
    }
    if (st != Status::Saved) {
        if (reason)
            *reason = cause;
        return st;
    }
    const int rc = version == Version::Ana10 ? fykAna_2_0_File2AnaFile_1_0(intermediate, target, &cause)
                                             : fykAna_2_0_File2OrgFile(intermediate, target, &cause);
    if (rc != 0) {
        if (reason)
            *reason = cause;
        qWarning("saveAs: converting %s into %s failed; the analysis 2.0 copy is kept", local8(intermediate).constData(),
                 local8(target).constData());
        if (keptCopy)
            *keptCopy = intermediate;
        return Status::ConvertFailed;
    }
    if (!QFile::remove(intermediate))
        qWarning("saveAs: %s could not be removed", local8(intermediate).constData());
    return Status::Saved;
}

// ===================================================================== first-depth fix-up

Fixup fixupFirstDepth(const QString &path, QString *backupPath)
{
    // The version text decides first: a version 1.0 file has no header the file layer reads,
    // and must still get the answer for analysis files.
    const int version = getFykFileVersion(path);
    if (version == FykVersionAna10 || version == FykVersionAna20)
        return Fixup::NotRaw;
    if (version != FykVersionRaw) {
        qWarning("fixup: %s has no raw version text", local8(path).constData());
        return Fixup::Unreadable;
    }
    int gs = 0;
    {
        FileHeaderPtr header = makeFileHeaderInfo();
        FileOperation op;
        if (!op.open(path, FileOperation::ModeRead, FileOperation::KindFyk, header.data()))
            return Fixup::Unreadable;
        const bool raw = op.isORGFile();
        gs = op.groupSize();
        op.close();
        if (!raw)
            return Fixup::NotRaw;
    }
    platform::ignoreFileSizeSignal();
    // The repaired file replaces this one through the write road, which keeps a read-only file.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || platform::AtomicFile::isReadOnlyFile(path)) {
        qWarning("fixup: %s cannot be opened for writing: %s", local8(path).constData(),
                 file.isOpen() ? "it is read-only" : qPrintable(file.errorString()));
        return Fixup::NotWritable;
    }
    const qint64 size = file.size();
    float first = 0.0f;
    if (gs <= 0 || !readFloatAt(file, FILE_HEAD_SIZE, &first)) {
        qWarning("fixup: %s holds no wave group", local8(path).constData());
        return Fixup::Unreadable;
    }
    if (!(std::fabs(first) > 0.00001f))
        return Fixup::AlreadyNormal;

    // What to write, decided on the original: only groups that exist are looked at.
    std::vector<std::pair<qint64, float>> patches{{FILE_HEAD_SIZE, 0.0f}};
    if (first < 0.0f) {
        for (int i = 1; i <= 5; ++i) {
            const qint64 pos = FILE_HEAD_SIZE + qint64(i) * gs;
            float v = 0.0f;
            if (pos + gs > size || !readFloatAt(file, pos, &v) || !(v < 0.0f))
                break;
            patches.push_back({pos, float(2 * i + 1)});
        }
    }

    const QFileInfo info(path);
    const QString backup = info.absolutePath() + QLatin1Char('/') + info.baseName() + QLatin1String("_org.fyk");
    if (backupPath)
        *backupPath = backup;
    // An existing backup (an earlier repair's, or the user's own file) is never replaced.
    QString detail;
    if (!platform::AtomicFile::copyFile(path, backup, true, nullptr, &detail)) {
        qWarning("fixup: backup %s cannot be made: %s", local8(backup).constData(), qPrintable(detail));
        return Fixup::BackupFailed;
    }

    // The repaired copy replaces the file in one step.
    platform::AtomicFile repaired(path);
    bool ok = file.seek(0) && repaired.open() && repaired.copyFrom(file);
    for (const auto &p : patches)
        ok = ok && writeFloatAt(repaired, p.first, p.second);
    file.close();
    if (!ok || !repaired.commit()) {
        qWarning("fixup: %s could not be rewritten (%s); it is left as it was", local8(path).constData(),
                 qPrintable(repaired.detail()));
        return Fixup::WriteFailed;
    }
    return Fixup::Repaired;
}

} // namespace DocumentWriter
