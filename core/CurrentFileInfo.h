#pragma once
// The one process-wide model of the open data file: its header record, its analysis records
// (the current entry of an undo history), the raw wave groups paired with them, the colour and
// gray section images of the four directions, the record clipboard and the sediment points.
//
// Records are handed out read-only. History entries share the records they have in common, so
// a snapshot costs a list of pointers, not a copy of every record; the price is that a record
// must never be written through a pointer that an older entry may hold. Writers therefore get
// their record from editAnaData / editAnaDataList, which first give the current entry its own
// copy. Raw wave groups are never written once loaded and are shared freely.
//
// First waves are the exception: a pen stroke or a search changes only the first-wave positions
// and travel times of many records, and a copy of each 33 kB record for them would cost more than
// the edit. Every entry keeps its own first waves in a small array, the records' own bytes hold
// those of the current entry, and setFirstWave writes them in place; undo and redo write the
// entry's back. Only while a reader on another thread holds the records (shareRecords' lease)
// does a first-wave edit copy the record as any other edit does.
//
// GUI thread only; the image and first-wave workers read the current entry while the GUI
// thread waits for them.
//
// Changes are announced through DocumentNotifier (notifier()) by the model itself, when the
// operation that made them ends. The contract for everyone outside the core: no view, dialog or
// report keeps a record pointer, a record list or a section image beyond one paint or one push.
// They read anaDataList()/anaData(i) and grayImage(d)/colorImage(d) when they paint, or use what
// their page handed them last (setWaveList, setFileHeader, refreshViews); the pages hand them
// over again on the notifier's recordsChanged, headerChanged and imagesRebuilt. A view that kept
// a list would show records an edit has already replaced. (The section view keeps its images
// scaled to its columns, each known by the cache key of the image it came from.)
//
// The document's modified state lives here as well: the history entry that matches the file on
// disk (the clean point, set by a load and by Save) and a flag for header edits. Undoing back to
// the saved entry makes the document clean again; an edit that writes nothing takes no undo step
// and does not mark the document.

#include "FykRecords.h"

#include <QImage>
#include <functional>
#include <QSet>
#include <QSize>
#include <QString>

#include <array>
#include <cstddef>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using AnaDataConstPtr = QSharedPointer<const _ana_data_info>;
using AnaDataConstList = QList<AnaDataConstPtr>;
using CzDataPtr = QSharedPointer<CzPointVector>;

// The default header record from which every newly opened header is completed.
extern FileHeaderPtr g_pDefaultFileHeader;
// Lock flags of the report texts: a set flag makes every opened file take that text (and for the
// date, the date fields) from the default header. Read from config.ini by the constructor.
extern uint8_t deviceTypeLocked;
extern uint8_t testMethodLocked;
extern uint8_t reportTitleLocked;
extern uint8_t testDateLocked;
extern uint8_t testPersonLocked;
extern uint8_t testUnitLocked;

class DocumentNotifier;
namespace firstwave {
struct SearchWorkspace;
}

class CurrentFileInfo
{
public:
    static CurrentFileInfo *instance();
    static DocumentNotifier *notifier();

    // One announced change: the model's signals go out once, when the outermost Edit ends. With
    // undoStep the state before the change is kept as an undo step, taken right before the
    // first record is written, so that an edit that writes nothing takes no step and leaves the
    // document unmarked. The model's operations hold one themselves; code that writes records
    // through editAnaData / editAnaDataList holds one around its writes.
    class Edit
    {
    public:
        explicit Edit(bool undoStep = false);
        ~Edit();
        Edit(const Edit &) = delete;
        Edit &operator=(const Edit &) = delete;

    private:
        friend class CurrentFileInfo;
        Edit(CurrentFileInfo *model, bool undoStep);
        CurrentFileInfo *m_pModel;
    };

    // ---- modified state
    // True when the document differs from its file: records other than those of the clean
    // point, or a header edit since the last load or Save.
    bool isModified() const;
    // Save wrote the document: the current entry becomes the clean point, header edits are kept.
    void markSaved();
    // The caller changed the header record in place (a dialog, the conversion of a raw
    // recording on load): announces headerChanged and marks the document modified.
    void markHeaderModified();
    // Runs edit on the open file's header record and announces it when a byte changed. A change
    // marks the document modified unless marksModified is false (display settings such as the
    // zoom). Nothing happens without an open file. True when the header changed.
    bool editFileHeader(const std::function<void(_file_header_info &)> &edit, bool marksModified = true);

    // ---- header and file
    FileHeaderPtr fileHeader() const { return m_pFileHeader; }
    // Completes a freshly read (or dialog-changed) header from the default header and installs it.
    void setFileHeader(FileHeaderPtr header, bool isORGFile);
    // Drops header, records, raw groups, history and images; zeroes the removed-record counters.
    // The clipboard and the sediment list stay.
    void reset();
    // File loading: records and raw groups in file order. The model takes them over: the
    // caller must not write them afterwards.
    void appendAnaData(const AnaDataPtr &record);
    void appendWaveGroup(const WaveGroupPtr &group);

    // ---- records of the current history entry (the first call after loading takes the first snapshot)
    const AnaDataConstList *anaDataList();
    // Raw groups paired one to one, in order, with anaDataList() (empty when the file had none
    // or their count did not match the records). Never write through them.
    const WaveGroupList *waveGroupList();
    int groupCount();
    bool isEmpty();
    AnaDataConstPtr anaData(int index) const;    // null when out of range
    // The current list for a reader on another thread (DocumentSnapshot), and the lease the
    // reader holds while it reads: none of its records is written in place any more, a later
    // edit copies the record it changes (first waves only while the lease lives).
    struct SharedRecords {
        AnaDataConstList records;
        std::shared_ptr<const void> lease;
    };
    SharedRecords shareRecords();
    // Writable record of the current entry, copied first when an older entry still holds it.
    AnaDataPtr editAnaData(int index);
    // Every record of the current entry made writable (for edits that touch all records; call it
    // on the GUI thread before fanning out to workers).
    AnaDataList editAnaDataList();
    // Exchanges two records, and their raw groups, in the current entry; no snapshot.
    bool swapGroups(int i, int j);
    // The first-wave position of a record (clamped to its samples), and with setFirstWave its
    // travel time too; an unchanged value writes nothing.
    void setFirstWavePos(int direction, int groupIndex, int samplePos);
    void setFirstWave(int direction, int groupIndex, int samplePos, int travelTime);

    // ---- undo history (at most 10 entries) and clipboard
    // Keeps the current entry as an undo step now (a load keeps its first entry so; edits take
    // theirs through Edit, at their first write).
    void pushUndoState();
    bool canUndo() const;
    bool canRedo() const;
    // Undo and redo: true when the step changed samples, the records' number or order or the
    // header, so that the section images must be drawn again; false when it changed first
    // waves, travel times or nothing the images show.
    bool undo();
    bool redo();
    int historySize() const { return m_listHistory.size(); }
    void copyGroups(int first, int last);
    bool deleteGroups(int a, int b);
    void pasteGroups(int position);
    int clipboardSize() const { return m_listClipboard.size(); }
    int groupIndexAtDepth(double depthMetres, bool fromTop);
    int removedDryCount() const { return m_nRemovedDryCount; }
    int removedMudCount() const { return m_nRemovedMudCount; }

    // ---- images (index 0..3; other indices give a new empty image)
    QSharedPointer<QImage> colorImage(int direction) const;
    QSharedPointer<QImage> grayImage(int direction) const;
    int imageWidth(int direction) const;
    QSize grayImageSize(int direction) const;
    void buildAllImages();
    void buildImage(int direction);
    int sampleOffset(int groupIndex) const;
    static bool imageXToSampleIndex(int direction, int groupIndex, double x, int *sample);

    // ---- edits of the recording (CurrentFileInfoEdits.cpp); directions 0..3, ranges bounded
    // by the list and by each record's own sample count. Image rebuilds are the caller's.
    // Zeroes each record's samples before its first-wave position.
    void zeroFront(int direction, int first, int last, bool saveUndo);
    // Far-end zeroing, or in signal-processing mode the shift of the far end by the
    // direction's signal shift (zeroing or translating, by the translation mode).
    void zeroEnd(int direction, int first, int last, bool saveUndo);
    // Zeroes a rectangle of records and samples; no snapshot. An empty range zeroes nothing.
    void zeroArea(int direction, int firstGroup, int lastGroup, int firstSample, int lastSample);
    // Snapshot, then zeroArea for all four directions.
    void zeroUpper(int firstGroup, int lastGroup, int firstSample, int lastSample);
    // Snapshot, then zeroArea of one direction from sample 0 / up to the last sample.
    void zeroSectionFront(int direction, int firstGroup, int lastGroup, int lastSample);
    void zeroSectionEnd(int direction, int firstGroup, int lastGroup, int firstSample);
    // Damps the samples before the first wave and raises those after it (pseudo-random
    // gains), from the boundary record down.
    void signalAmplify(int direction);
    void imageFilter(int threshold1, int threshold2, bool forward);
    // Turns the records upside down; the depth indices keep their order.
    void invertSection();
    // First-wave positions and travel times from the direction's mouth wall distance.
    void applyWallDistance(int direction);

    // ---- automatic first-wave search (CurrentFileInfoSearch.cpp)
    // Auto adjust of the current direction, propagated from record startIndex.
    void autoAdjustFirstWavePos(int startIndex);
    // Smart adjust of all four directions, one worker thread each. Returns the directions whose
    // section showed no wall (bit d for direction d): they keep their positions. Rows of the
    // other directions where the search's line leaves the trace keep theirs too; rowsNotFound,
    // when given, receives their number per direction.
    int smartAdjustFirstWavePos(std::array<int, CHANNEL_COUNT> *rowsNotFound = nullptr);
    // Lets go of the memory a smart adjust took (its search images); reset does so, and an open
    // before it measures the memory free.
    void releaseSmartAdjustMemory();
    // The bytes of that memory the model holds now: none until a smart adjust asks for it.
    qint64 smartAdjustBytesHeld() const;
    // One step of auto adjust; returns the position found (previousPos when none could be
    // searched).
    int autoAdjustGroup(int groupIndex, int direction, int previousPos);
    // The position smartAdjustDirection gives a row whose wall it did not find in the trace.
    static constexpr int kWallNotFound = -1;
    // The smart search of one direction over a record list: one position per record
    // (kWallNotFound where the row shows no wall in the trace); false when the section shows
    // no wall.
    // The work images come from `work`, kept by the caller between runs.
    static bool smartAdjustDirection(const _fyk_file_header &header, const AnaDataConstList &records,
                                     int direction, std::vector<int> &positions,
                                     firstwave::SearchWorkspace &work);

    // ---- small view state
    double zoomScale() const;
    // The direction (0..3) the single-direction commands work on; a change is announced, a load
    // sets it back to 0 with documentReplaced.
    void setCurrentSectionIndex(int direction);
    int currentSectionIndex() const { return m_nCurSectionIdx; }
    void setAutoAdjustHeightIdx(int index) { m_nAutoAdjustHeightIdx = index; }
    int autoAdjustHeightIdx() const { return m_nAutoAdjustHeightIdx; }
    void setGrayImageMode(bool gray);
    // The sections the open file has: both for a hole or square pile, the measured axis of a
    // trench (getTrenchAxis); none without a file.
    void getSectionFlags(bool *hasXX, bool *hasYY) const;

    // ---- sediment points
    void setCzData(const CzDataPtr &data);
    CzDataPtr czData() const { return m_pCzData; }
    bool isCzDataEmpty() const;

private:
    friend class DocumentNotifier;
    CurrentFileInfo();
    ~CurrentFileInfo();
    CurrentFileInfo(const CurrentFileInfo &) = delete;
    CurrentFileInfo &operator=(const CurrentFileInfo &) = delete;

    // What a first-wave edit writes of a record.
    struct FirstWaves {
        int32_t pos[CHANNEL_COUNT];
        int32_t travel[CHANNEL_COUNT];
        bool operator==(const FirstWaves &o) const;
        bool operator!=(const FirstWaves &o) const { return !(*this == o); }
    };

    // One history entry: a whole record list with what must stay in step with it.
    struct Entry {
        quint64 id = 0; // unique within one document
        QSharedPointer<AnaDataConstList> records;
        QSharedPointer<WaveGroupList> groups;
        // Records this entry alone holds (made by its own copies); any other may be shared.
        QSet<const _ana_data_info *> owned;
        // The first waves of its records, row by row. The current entry's rows from staleFirst to
        // staleLast may have been written since (syncFirstWaves takes them in); every other
        // entry's are exact, and its records' bytes may hold another entry's.
        mutable std::vector<FirstWaves> firstWaves;
        mutable int staleFirst = 0;
        mutable int staleLast = -1;
        int dryStart = 0;
        int dryCount = 0;
        int removedDry = 0;
        int removedMud = 0;
    };

    // What the outermost Edit announces when it ends.
    struct Pending {
        bool replaced = false;
        bool header = false;
        bool history = false;
        bool allRecords = false;
        int firstRecord = -1;
        int lastRecord = -1;
        int images = -2; // -2 none, -1 all, else one direction
    };

    void beginEdit(bool undoStep);
    void endEdit();
    // Every record write passes here first: takes a pending undo step, notes the records
    // (first -1: the whole list) and whether the clean entry itself is being changed.
    void beforeWrite(int first, int last);
    // Records first..last (first -1: the whole list) to be announced as changed.
    void noteRecords(int first, int last);
    // Makes history entry index current and notes what that changes: the records that differ
    // from the entry left, or the whole list where the two differ in length or raw groups; the
    // header where the entry's state changes it.
    // True when the images must be drawn again (see undo).
    bool switchEntry(int index);
    void noteImages(int direction);
    void announce();
    void announceQueued();
    bool sameState(const Entry &a, const Entry &b) const;

    void ensureHistory();
    Entry *current();
    const Entry *current() const;
    const AnaDataConstList &currentRecords() const;
    AnaDataPtr detachRecord(Entry &e, int index);
    // The record whose first waves a first-wave edit writes: the current entry's own, written in
    // place, unless a lease holds the records (then a copy, as editAnaData gives).
    _ana_data_info *firstWavesWritable(int index, bool leased);
    // Whether a reader on another thread still holds records shared with it.
    bool recordsLeased();
    // Takes the rows of the entry's records written since into its first-wave array.
    void syncFirstWaves(const Entry &e) const;
    static void markStale(const Entry &e, int first, int last);
    static FirstWaves firstWavesOf(const _ana_data_info *r);
    static void putFirstWaves(_ana_data_info *r, const FirstWaves &w);
    void applyEntryState(const Entry &e);
    void captureHeaderState();
    void updateGroupRangesFromHeader();
    float computeDryMudRatio() const;
    void buildImageWith(int direction, float ratio);
    // Recordings of fewer depth points are drawn and searched on the calling thread.
    static constexpr int kThreadedPoints = 64;

    FileHeaderPtr m_pFileHeader;
    AnaDataConstList m_listAnaData;
    WaveGroupList m_listWaveGroups;
    QList<Entry> m_listHistory;
    int m_nCurrent = -1;
    QSharedPointer<QImage> m_colorImage[4];
    QSharedPointer<QImage> m_grayImage[4];
    // Two buffers per image kept between builds, so that a rebuild of the same size writes into
    // memory that is already mapped: a view may still hold the image of the last build (it keeps
    // a valid one, never written again while held), and the rebuild then takes the other buffer,
    // which nobody holds by then. Only when both are held does a build take fresh memory.
    QImage m_colorPool[4][2];
    QImage m_grayPool[4][2];
    // The smart search's work images, one set per direction, kept between runs on one recording
    // (a run then faults in no fresh pages); a reset lets them go.
    std::shared_ptr<firstwave::SearchWorkspace> m_searchWork[4];
    // Leases of the readers on other threads (shareRecords).
    std::vector<std::weak_ptr<const void>> m_leases;
    AnaDataConstList m_listClipboard;
    WaveGroupList m_listClipboardGroups;
    int m_nCurSectionIdx = 0;
    int m_nAutoAdjustHeightIdx = -1;
    int m_nRemovedDryCount = 0;
    int m_nRemovedMudCount = 0;
    CzDataPtr m_pCzData;

    int m_nEditDepth = 0;
    bool m_bStepPending = false;
    bool m_bAnnounceQueued = false;
    Pending m_pending;
    quint64 m_nNextEntryId = 0;
    quint64 m_nCleanId = 0;       // the entry that matches the file on disk
    bool m_bCleanIntact = true;   // false once that entry was written in place
    bool m_bHeaderDirty = false;
    bool m_bAnnouncedModified = false;
};

// ---- GB18030 texts of the header fields
// Decodes at most maxLen bytes (up to the first zero); nothing when maxLen is not positive.
QString fromGb18030(const char *text, int maxLen);
// The text of a fixed field: up to its first zero or its end, never past it.
template <std::size_t N>
QString fromGb18030(const char (&field)[N])
{
    return fromGb18030(field, int(N));
}
std::string toGb18030(const char *utf8);

// Reads the six lock flags and the locked report texts of config.ini into the flags and the
// default header, as at program start (the model's constructor calls it): unlocked texts get
// their built-in defaults, the test date the start time; a locked test date is the stored one.
void loadLockedReportDefaults();

// ---- default header report texts (GB18030 bytes), cut on a character boundary to fit the field.
// The test date also sets the default date fields when it reads "year-month-day[ hour:minute]";
// otherwise files that take the locked date keep their own date fields.
void setDefaultTestUnit(const std::string &gb18030Text);
void setDefaultTestPerson(const std::string &gb18030Text);
void setDefaultTestDate(const std::string &gb18030Text);
void setDefaultReportTitle(const std::string &gb18030Text);
void setDefaultTestMethod(const std::string &gb18030Text);
void setDefaultDeviceType(const std::string &gb18030Text);
// Copies the six table parameters of src into the default header where they differ (a NaN
// counts as different); true when anything changed.
bool setDefaultTableParams(const _fyk_file_header &src);

// ---- names and picture paths of a header
void setProjectName(FileHeaderPtr &header, const QString &name);
void setHoleNumber(FileHeaderPtr &header, const QString &number);
QString getProjectName(FileHeaderPtr header);
QString getHoleNumber(FileHeaderPtr header);
QString getFileSuffix(FileHeaderPtr header);
// The orientation picture the result panel leaves for every file it shows:
// "<project>_<number>_infopic.jpg" in the program's cache folder. Opening a file must leave the
// file's folder (which "fileDir" follows) as it was.
QString getInfoPicImagePath(FileHeaderPtr header);
