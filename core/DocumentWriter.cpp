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

// The document into op's temporary for path; the caller ends op (replacing the target or not).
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
    return Status::Saved;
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
    return Status::Saved;
}

bool readFloatAt(QFile &f, qint64 pos, float *value)
{
    return f.seek(pos) && f.read(reinterpret_cast<char *>(value), 4) == 4;
}

bool writeFloatAt(QIODevice &f, qint64 pos, float value)
{
    return f.seek(pos) && f.write(reinterpret_cast<const char *>(&value), 4) == 4;
}

// The document into a temporary for path, written but not yet in its place (op ends it).
Status writeInto(FileOperation &op, const QString &path, const Document &doc, bool newOnly)
{
    if (!doc.header || path.isEmpty())
        return Status::NoDocument;
    op.setNewFileOnly(newOnly);
    switch (doc.header->nFileKind) {
    case 0:
        return doc.records ? writeFyk(op, path, doc) : Status::NoDocument;
    case 1:
        return doc.points ? writeCz(op, path, doc) : Status::NoDocument;
    default:
        return Status::NoDocument;
    }
}

Status failed(Status st, const FileOperation &op, Reason *reason)
{
    if (reason && st != Status::Saved && st != Status::NoDocument)
        *reason = op.writeFailure();
    return st;
}

} // namespace

Status write(const QString &path, const Document &doc, Reason *reason)
{
    if (reason)
        *reason = Reason::None;
    FileOperation op;
    Status st = writeInto(op, path, doc, false);
    if (st == Status::Saved && !op.close())
        st = Status::WriteFailed;
    return failed(st, op, reason);
}

QString proposedName(const QString &source, const QString &suffix)
{
    return QFileInfo(source).baseName() + QLatin1String("_new.") + suffix;
}

QString intermediatePath(const QString &target)
{
    // Beside the file the converter replaces (where the temporaries are), so that the kept
    // copy's rename never crosses file systems.
    const QString folder = QFileInfo(platform::AtomicFile::resolvedTarget(target)).absolutePath();
    const QString stem = folder + QLatin1Char('/') + QFileInfo(target).baseName() + QLatin1String("_V2");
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

    // A target the road refuses is refused before the 2.0 copy is written beside it. The
    // converters replace their target by a rename, which would pass over a read-only file;
    // another user's file (or one of a group the user is not in) could not keep its owner and group.
    const Reason refused = platform::AtomicFile::refusedTarget(target);
    if (refused != Reason::None) {
        if (refused == Reason::ReadOnlyTarget)
            qWarning("saveAs: %s is read-only; it is not replaced", local8(target).constData());
        else if (refused == Reason::OwnedByOther || refused == Reason::GroupNotHeld)
            qWarning("saveAs: %s is another user's or group's; it is not replaced", local8(target).constData());
        else
            qWarning("saveAs: the links of %s are not followed", local8(target).constData());
        if (reason)
            *reason = refused;
        return Status::OpenFailed;
    }
    // The 2.0 file is written first, as a hidden temporary beside the target that the converter
    // reads through the descriptor it was written by: a Save As killed meanwhile leaves no
    // visible recording (where the file system has no unnamed files, a hidden one that the next
    // Save As to this target removes). The target is only
    // written by the converter, which replaces it when its file is complete.
    FileOperation op;
    QString intermediate;
    Status st = Status::WriteFailed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A free name for the copy to keep: another save choosing it at the same moment takes the next.
        intermediate = intermediatePath(target);
        st = writeInto(op, intermediate, doc, true);
        if (st == Status::Saved || op.writeFailure() != Reason::TargetExists)
            break;
    }
    if (st != Status::Saved)
        return failed(st, op, reason);
    Reason cause = Reason::None;
    int rc = -1;
    QFile written;
    if (op.tempHandle() >= 0 && written.open(op.tempHandle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        rc = version == Version::Ana10 ? fykAna_2_0_File2AnaFile_1_0(written, target, &cause)
                                       : fykAna_2_0_File2OrgFile(written, target, &cause);
        written.close();
    } else {
        qWarning("saveAs: the analysis 2.0 copy for %s cannot be read back", local8(target).constData());
        cause = Reason::Other;
    }
    if (rc == 0) {
        op.discard();
        return Status::Saved;
    }
    if (reason)
        *reason = cause;
    // The only written copy is kept under its own visible name (a name taken meanwhile: the next).
    bool kept = op.keepTempAs(intermediate);
    for (int attempt = 0; !kept && op.writeFailure() == Reason::TargetExists && attempt < 100; ++attempt) {
        intermediate = intermediatePath(target);
        kept = op.keepTempAs(intermediate);
    }
    if (kept)
        qWarning("saveAs: converting into %s failed; the analysis 2.0 copy is kept as %s", local8(target).constData(),
                 local8(intermediate).constData());
    else
        qWarning("saveAs: converting into %s failed, and the analysis 2.0 copy could not be kept",
                 local8(target).constData());
    if (keptCopy && kept)
        *keptCopy = intermediate;
    return Status::ConvertFailed;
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
