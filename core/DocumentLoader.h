#pragma once
// The opening road of a data file, without the window: checks the file, reads it completely
// into fresh memory and only then replaces the open document (model, header record, raw
// groups, process-wide mode values), takes the first undo snapshot and builds the section
// images. A file that cannot be read leaves the open document exactly as it was. The model
// announces a loaded document once (documentReplaced), clean, except a raw recording: converted
// to the analysis version in memory, it no longer matches its file and counts as modified.
//
// The window asks its questions and shows its messages around these calls; nothing here
// shows anything.

#include "CurrentFileInfo.h"
#include "FykRecords.h"

#include <QString>

namespace DocumentLoader {

enum class Status {
    Loaded,
    Missing,   // no file at the path
    Invalid,   // cannot be opened, no valid version, truncated or inconsistent: nothing changed
    OldVersion, // a version 1.0 analysis file: upgrade it first (nothing changed)
    ReadError, // the disk reported an error while reading: nothing changed
    NoAccess,  // the user may not read the file: nothing changed
    TooLarge,  // the file needs more memory than this computer can give: nothing changed
    TooManyPoints // a sediment file holding more points than one holds (CzResult::expected): nothing changed
};

struct FykResult {
    Status status = Status::Invalid;
    bool raw = false;          // a raw recording, converted to analysis 2.0 in memory
    int count = 0;             // depth points loaded
    // The file is cut short (or damaged at its end): only count of expected points were
    // loaded. The file itself is not changed; the window says so.
    bool truncated = false;
    int expected = 0;          // depth points the file should hold
    int sectionDisplay = 3;    // 1 X-X' only, 2 Y-Y' only, 3 both
    bool colour = false;       // the file asks for the colour image
    // A raw recording holds more depth points than its header counts (headerCount): all of
    // them were loaded. The file itself is not changed; the window says so.
    bool beyondCount = false;
    int headerCount = 0;
    // TooLarge for the memory free now: what the document would need and what was available
    // (both 0 for other refusals).
    qint64 neededBytes = 0;
    qint64 availableBytes = 0;
};

// What the window asks of the opening road beyond reading the file.
struct FykOptions {
    // Display gains of 1 or less raised to 2 before the load builds its section images, as the
    // gain panel shows a file (see raiseLowGains): the images are built once. Off, the document
    // keeps the file's own gains.
    bool raiseLowGains = false;
};

// Loads a hole/trench file. header is the window's one header record: it is zeroed and
// refilled in place only when the file was read without error. groups receives the raw groups
// (paired one to one with the records; none when the file holds another number of groups
// than records, the writer then rebuilds them). A file cut short loads its whole depth points
// (truncated, expected); one without a whole point is refused. Version 1.0 files are refused
// with OldVersion.
FykResult loadFyk(const QString &path, const FileHeaderPtr &header, WaveGroupList *groups,
                  const FykOptions &options = FykOptions());

struct CzResult {
    Status status = Status::Invalid;
    int count = 0;             // points kept for display (after the cut at the first collapse)
    CzDataPtr pointsAsRead;    // the instrument's points, unsmoothed and uncut: what a save writes
    // The file is cut short: pointsAsRead holds fewer than the expected points.
    bool truncated = false;
    int expected = 0;          // TooManyPoints: the points the file holds
    // The file holds more points than its header counts (headerCount): all of them were read,
    // and a save writes them all. The file itself is not changed; the window says so.
    bool beyondCount = false;
    int headerCount = 0;
    // TooLarge for the memory free now: what the points would need and what was available.
    qint64 neededBytes = 0;
    qint64 availableBytes = 0;
};

// Loads a sediment file into the model: points smoothed and cut for display, thickness derived.
// groups is emptied (a sediment file has none).
CzResult loadTcz(const QString &path, const FileHeaderPtr &header, WaveGroupList *groups);

// Bytes an open hole/trench document takes per depth point of S samples: its record and raw
// group (fixed sizes, whatever S) and its rows of the eight section images.
qint64 bytesPerFykPoint(int sampleLen);
// Whether the memory this process can take now holds what a document needs, with room left;
// available (when given) receives that memory.
bool fitsInMemory(qint64 bytes, qint64 *available = nullptr);
// Whether a document of that many bytes is in proportion to the file it comes from: at most
// 1 GB plus 64 times the file's size. A file far beyond it is refused as too large.
bool fitsItsFile(qint64 bytes, qint64 fileSize);

// ---- the steps, for the window and for tests
// Mode values and hole shape of a raw hole/trench header (group ranges from nGroupCount).
void initAnalyseParams(_fyk_file_header &f);
// Group ranges of an analysis header, as stored.
void setAnalysisGroupRanges(const _fyk_file_header &f);
// The raw version text turned into the analysis 2.0 text ("ORG" -> "FYK", "A14" -> "T14",
// date 20240101 in characters 16..23).
void convertVersionText(char (&szVersion)[24]);
// Display gains of 1 or less set to 2 (how a file is shown, not an edit); true when one was.
bool raiseLowGains(_fyk_file_header &f);
// The hole-type code that stands for a stored shape (hole 1, trench 2..8, square pile 9).
int holeTypeForShape(int holeShape, int trenchType);
// Angle smoothing and the cut at the first collapse, in place; returns the points kept.
int processCzPoints(CzPointVector &points);
// Checks the header form and point count of a sediment file (the file is not changed).
bool checkCzFile(const QString &path);
// Sediment thickness in whole millimetres down to point index (0.1 * step mm per point).
int czThicknessAt(double index, float step);
// The thickness a sediment header keeps after a load: the stored one when it lies inside
// (0, recorded depth of the points kept], else the whole recorded depth.
int czThicknessToKeep(int stored, int keptPoints, float step);

} // namespace DocumentLoader
