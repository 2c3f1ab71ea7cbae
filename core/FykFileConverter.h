#pragma once
// Version detection and the whole-file converters between raw, analysis 1.0 and 2.0 files.
//
// The converters return 0 for success and -1 for failure, and log with their own name first.
// A target is written to a temporary file beside it and replaces it only when complete, so a
// failure leaves every existing file as it was.

#include "FykRecords.h"
#include "platform/AtomicFile.h"

#include <QString>

class QFileDevice;

// Version code 0..3 of a hole/trench file from its first 24 bytes (trailing zeros ignored).
int getFykFileVersion(const QString &path);
// Whether the file at path is an analysis file of either version: by its version text, in a
// file that holds at least the structure that starts that version.
bool isFykAnalysisFile(const QString &path);

// Upgrades a 1.0 file in place, keeping the original as "<base>-bak.<suffix>" beside it
// (a 2.0 file is only copied to "<base>-new.<suffix>").
int fykAna_1_0_File2AnaFile_2_0(const QString &path);
// Raw file (header and wave groups) from a 2.0 file; a raw source is copied. failure, when
// given, says why writing the target failed (None when the source was the cause).
int fykAna_2_0_File2OrgFile(const QString &source, const QString &target, platform::WriteFailure *failure = nullptr);
// 1.0 file from a 2.0 file; a 1.0 source is copied.
int fykAna_2_0_File2AnaFile_1_0(const QString &source, const QString &target,
                                platform::WriteFailure *failure = nullptr);
// The same two from a file open for reading (read from its start): a file the caller wrote and
// holds open is read through its descriptor, never again by a name someone may have changed.
int fykAna_2_0_File2OrgFile(QFileDevice &source, const QString &target, platform::WriteFailure *failure = nullptr);
int fykAna_2_0_File2AnaFile_1_0(QFileDevice &source, const QString &target, platform::WriteFailure *failure = nullptr);
// Raw file "<base>-org.<suffix>" beside a 1.0 file.
int fykAnaFykFile2OrgFile(const QString &path);

// Derived names beside a file, built from its file name only: dir/<base><tag>.<suffix>.
QString fykDerivedPath(const QString &path, const QString &tag);
