#pragma once
// Conversions between the raw header, the version 1.0 analysis structure and the version 2.0
// header, and the version-text rules the converters share.

#include "FykRecords.h"

#include <QByteArray>
#include <QString>

namespace VersionText {
// All 24 bytes decoded, zero bytes included (as the detection and the raw rewrite see them).
QString decodeAll(const char *field24);
// The bytes up to the first zero (the marker tests of the converters).
QByteArray upToZero(const char *field24);
// The one rule for the version code of a hole/trench file from its version text (all 24
// bytes decoded, trailing zeros ignored): "ORG" or "KAROVLIN A14" is a raw recording; "ANA",
// "FYK" or "T14" an analysis file, version 2.0 when its last 8 characters read as a number
// above 20239999 and 1.0 otherwise; anything else no valid version (FykFileVersion codes).
int versionCode(const char *field24);
// Raw and analysis (either version) by versionCode; 14-bit analysis means "T14".
bool isRaw(const char *field24);
bool isAnalysis(const char *field24);
bool isAnalysis14(const char *field24);
// The text up to its first zero, cut to 16 characters and zero-padded to 16 bytes, followed
// by the 8-character date: the date always lands in characters 16 to 23, so a short 1.0
// text ("KAROVLIN T14") upgrades to a text that reads as 2.0.
QByteArray withDate(const char *field24, const char *date8);
// Stores at most 24 bytes of whole characters, zero-filling the rest.
void store(char *field24, const QByteArray &bytes);
}

// Raw header (10,240 bytes, analysis part zero but the raw tail) from a 2.0 header; N is the
// header's nGroupCount.
void anaV2HeaderToOrgHeader(const _fyk_file_header &ana, _fyk_file_header &raw);
// The same from a 1.0 structure; N is its point count.
void anaV1HeaderToOrgHeader(const _ana_info_v1 &v1, _fyk_file_header &raw);
// 2.0 header (the record's hole/trench half) from a 1.0 structure: raw part as for a raw header,
// analysis part = the 1.0 data block, text with "20240101" as its date.
void anaV1HeaderToAnaV2Header(const _ana_info_v1 &v1, _file_header_info &record);
// 1.0 structure from a 2.0 header: text with "20170821", the data block, N = nGroupCount.
void anaV2HeaderToAnaV1Header(const _file_header_info &record, _ana_info_v1 &v1);
// Analysis header from a raw one, with the fixed defaults of a fresh analysis.
void orgHeaderToAnaHeader(const _fyk_file_header &raw, _file_header_info &record);

// The display, tolerance, gain and image-filter values a new analysis header starts with.
void setAnalysisDisplayDefaults(_fyk_file_header &h);

// Hole shape from the instrument's hole-type code: 1 hole, 9 square pile, any other code a
// trench whose sub-type follows codes 2..8 (other codes leave the sub-type as it is).
void shapeFromHoleType(int holeType, int16_t &holeShape, uint8_t &trenchType);
