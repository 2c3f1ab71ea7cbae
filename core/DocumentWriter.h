#pragma once
// Writing the open document back to disk (Save, Save As in the three hole/trench versions and
// as a sediment file) and the repair of the first depth of a raw recording.
//
// Every write goes to a temporary file that replaces the target only when it is complete; a
// failure of any write, rename or conversion is reported and leaves the user's files as they
// were. Nothing here shows anything: the window turns the results into its messages.

#include "CurrentFileInfo.h"
#include "FileOperation.h"
#include "FykRecords.h"

#include <QString>

namespace DocumentWriter {

enum class Status {
    Saved,
    NoDocument,     // no header, or a kind that holds nothing to write
    OpenFailed,     // the target (its temporary) cannot be created
    WriteFailed,    // a write or the final replace failed; the target is unchanged
    ConvertFailed,  // the down-conversion failed; the target is unchanged, the 2.0 copy kept
};

// The hole/trench versions Save As offers, in the order of its filter entries.
enum class Version { Ana20 = 0, Ana10 = 1, Raw = 2 };

struct Document {
    FileHeaderPtr header;
    // Kind 0: records of the current history entry and the raw groups paired with them (a list
    // of another length is rebuilt from the records).
    const AnaDataConstList *records = nullptr;
    const WaveGroupList *groups = nullptr;
    // Kind 1: the sediment points to write.
    CzDataPtr points;
};

// Why a save failed, when the system says (for the user's message).
using Reason = FileOperation::WriteFailure;

// Writes the document to path in its own kind (hole/trench files as analysis 2.0).
Status write(const QString &path, const Document &doc, Reason *reason = nullptr);

// Writes a hole/trench document in the chosen version (for 1.0 and raw through an analysis 2.0
// copy written as a hidden temporary beside the target, which the converter reads). A sediment
// document is written as it is. When a conversion fails the 2.0 copy is kept under its visible
// intermediate name and that path returned in keptCopy.
Status saveAs(const QString &target, Version version, const Document &doc, QString *keptCopy = nullptr,
              Reason *reason = nullptr);

// base name + "_new." + suffix.
QString proposedName(const QString &source, const QString &suffix);
// A free name for the 2.0 copy a failed conversion keeps: base + "_V2.fyk", or with a number,
// in the folder of the file target names (its links followed).
QString intermediatePath(const QString &target);

enum class Fixup {
    Repaired,
    Unreadable,     // not a hole/trench file with at least one group
    NotRaw,         // an analysis file
    NotWritable,    // cannot be opened for writing
    AlreadyNormal,  // the first depth is (about) zero: nothing written
    BackupFailed,   // the backup cannot be made (one exists already): nothing written
    WriteFailed,    // the repaired copy could not replace the file: the file is unchanged
};

// Sets the first group's depth to 0 and, when it was negative, the following negative depths
// (at most five, only groups that exist) to 3, 5, 7, 9, 11, after copying the file to
// base + "_org.fyk" beside it.
Fixup fixupFirstDepth(const QString &path, QString *backupPath = nullptr);

} // namespace DocumentWriter
