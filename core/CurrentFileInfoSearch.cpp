// The automatic first-wave searches of CurrentFileInfo: auto adjust (threshold search
// propagated from the focused record) and smart adjust (contour search of each direction's
// section, one worker thread per direction).

#include "CurrentFileInfo.h"
#include "FirstWaveSearch.h"
#include "FykCompute.h"

#include <algorithm>
#include <thread>

namespace {

// Gray levels of the search image for the amplitudes of the full scale, through the fixed
// 30 % threshold and the gamma table; amplitudes beyond full scale are mapped one by one.
struct SearchLevels {
    uint8_t level[2 * 2450 + 1];
    SearchLevels()
    {
        const uint8_t *gamma = firstwave::searchGammaTable();
        for (int v = -2450; v <= 2450; ++v)
            level[v + 2450] = gamma[amplitudeToGray(v, 30)];
    }
    uint8_t operator()(int v) const
    {
        if (v >= -2450 && v <= 2450)
            return level[v + 2450];
        return firstwave::searchGammaTable()[amplitudeToGray(v, 30)];
    }
};

const SearchLevels &searchLevels()
{
    static const SearchLevels levels;
    return levels;
}

} // namespace

bool CurrentFileInfo::smartAdjustDirection(const _fyk_file_header &header, const AnaDataConstList &records,
                                            int direction, std::vector<int> &positions,
                                            firstwave::SearchWorkspace &work)
{
    positions.clear();
    if (direction < 0 || direction >= CHANNEL_COUNT)
        return false;
    const int n = records.size();
    const int s = std::min(int(header.nSampleLen), MAX_SAMPLE_LEN);
    if (n <= 0 || s <= 0)
        return false;
    const SearchLevels &levels = searchLevels();
    const int gain = header.nGain[direction];
    const uint8_t silent = levels(0);

    // The section goes straight into the middle of the search's white frame.
    cv::Mat image = work.frame(n, s);
    for (int i = 0; i < n; ++i) {
        const _ana_data_info *rec = records.at(i).data();
        uchar *row = image.ptr<uchar>(i);
        if (!rec) {
            std::fill(row, row + s, uchar(0));
            continue;
        }
        // Samples past the record's own count carry no signal.
        const int own = std::max(0, std::min(s, int(rec->nSampleLen)));
        const int16_t *amp = rec->nData[direction];
        for (int j = 0; j < own; ++j)
            row[j] = levels(amp[j] * gain);
        std::fill(row + own, row + s, silent);
    }

    std::vector<cv::Point> out;
    if (firstwave::contourSearchBordered(work.framed, out, work) != 0)
        return false;
    const int count = std::min(n, int(out.size()));
    positions.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        const _ana_data_info *rec = records.at(i).data();
        const int last = rec ? std::min(int(rec->nSampleLen), MAX_SAMPLE_LEN) - 1 : -1;
        // The search frames the section in white kSearchBorder samples wide and fits its line through
        // whatever dark it keeps; where a row shows no wall the line runs on into that frame, past
        // the trace or onto its last samples. A row counts as found only when its line lies in the
        // trace and at least the frame's width before the trace's end (0 <= x <= last - frame);
        // any other row keeps its position.
        const int x = out[size_t(i)].x;
        positions[size_t(i)] = x >= 0 && x <= last - firstwave::kSearchBorder ? x : kWallNotFound;
    }
    return true;
}

int CurrentFileInfo::autoAdjustGroup(int groupIndex, int direction, int previousPos)
{
    const FileHeaderPtr header = m_pFileHeader;
    const AnaDataConstPtr rec = anaData(groupIndex);
    if (!header || !rec || direction < 0 || direction >= CHANNEL_COUNT)
        return previousPos;
    const _fyk_file_header &h = header->fyk;
    firstwave::TraceSearchParams p;
    if (isDryGroup(header, groupIndex)) {
        p.rate = h.drySetCopy.nDrySampleRate;
        p.delay = h.drySetCopy.nDryDelay;
        p.zeroOffset = h.drySetCopy.nDryZeroOffset;
        p.speed = h.drySetCopy.fDrySoundSpeed;
    } else {
        p.rate = h.nSampleRateCopy;
        p.delay = h.nDelayCopy;
        p.zeroOffset = h.nMudZeroOffset;
        p.speed = h.fMudSoundSpeedCopy;
    }
    // The analysis copy of the sample count is trusted no further than the record and its slot.
    p.sampleCount = std::max(0, std::min({int(h.nSampleLenCopy), int(rec->nSampleLen), MAX_SAMPLE_LEN}));
    p.percent = h.nAdjustThreshold;
    p.designDiameterMM = h.nDiameter;
    p.probeDiameterMM = h.nProbeDiameter;

    firstwave::TraceSearchResult r;
    if (!firstwave::searchTrace(rec->nData[direction], p, previousPos, &r))
        return previousPos;
    setFirstWave(direction, groupIndex, r.position, r.travelTime);
    return r.position;
}

void CurrentFileInfo::autoAdjustFirstWavePos(int startIndex)
{
    if (!m_pFileHeader)
        return;
    Edit edit(this, true);
    const int d = m_nCurSectionIdx;
    const AnaDataConstPtr start = anaData(startIndex);
    if (!start || d < 0 || d >= CHANNEL_COUNT)
        return;
    const int p0 = start->nFirstWavePos[d];
    const int boundary = m_nAutoAdjustHeightIdx;
    const int n = groupCount();

    // Upward, toward record 0 (or the boundary when it lies above the start).
    int seed = p0;
    for (int i = startIndex - 1; i >= 0; --i) {
        seed = autoAdjustGroup(i, d, seed);
        if (i - 1 < boundary && boundary < startIndex - 1)
            break;
    }
    // Downward from the start itself (or to the boundary when it lies below the start).
    seed = p0;
    for (int j = startIndex; j < n; ++j) {
        if (j > boundary && startIndex < boundary)
            break;
        seed = autoAdjustGroup(j, d, seed);
    }
}

int CurrentFileInfo::smartAdjustFirstWavePos(std::array<int, CHANNEL_COUNT> *rowsNotFound)
{
    constexpr int kAllDirections = (1 << CHANNEL_COUNT) - 1;
    if (rowsNotFound)
        rowsNotFound->fill(0);
    if (!m_pFileHeader)
        return kAllDirections;
    Edit edit(this, true);
    const AnaDataConstList *list = anaDataList();
    if (!list || list->isEmpty())
        return kAllDirections;
    // The workers read the header and the current list and each produce its own direction's
    // positions; the records are written here, after the joins.
    const _fyk_file_header &header = m_pFileHeader->fyk;
    for (auto &work : m_searchWork)
        if (!work)
            work = std::make_shared<firstwave::SearchWorkspace>();
    std::vector<int> positions[CHANNEL_COUNT];
    bool found[CHANNEL_COUNT] = {false, false, false, false};
    if (list->size() < kThreadedPoints) {
        // A short recording is searched here: starting four threads costs more than the search.
        for (int d = 0; d < CHANNEL_COUNT; ++d)
            found[d] = smartAdjustDirection(header, *list, d, positions[d], *m_searchWork[d]);
    } else {
        // The images' memory is taken here, on the thread that keeps it, and faulted in by the
        // search threads as they write into it.
        const int samples = std::min(int(header.nSampleLen), MAX_SAMPLE_LEN);
        for (auto &work : m_searchWork)
            work->reserve(list->size(), samples);
        std::thread workers[CHANNEL_COUNT];
        for (int d = 0; d < CHANNEL_COUNT; ++d)
            workers[d] = std::thread([&, d] {
                found[d] = smartAdjustDirection(header, *list, d, positions[d], *m_searchWork[d]);
            });
        for (std::thread &t : workers)
            t.join();
    }

    // A direction whose every row lies outside the trace showed no wall either.
    int counts[CHANNEL_COUNT] = {0, 0, 0, 0};
    for (int d = 0; d < CHANNEL_COUNT; ++d) {
        if (!found[d])
            continue;
        for (int i = 0; i < list->size() && i < int(positions[d].size()); ++i)
            if (list->at(i) && positions[d][size_t(i)] == kWallNotFound)
                ++counts[d];
        int rows = 0;
        for (int i = 0; i < list->size() && i < int(positions[d].size()); ++i)
            rows += list->at(i) ? 1 : 0;
        if (rows > 0 && counts[d] == rows) {
            found[d] = false;
            counts[d] = 0;
        }
    }
    const auto wall = [&](int d, int i) {
        return found[d] && i < int(positions[d].size()) && positions[d][size_t(i)] != kWallNotFound;
    };

    int unchanged = 0;
    for (int d = 0; d < CHANNEL_COUNT; ++d) {
        if (!found[d])
            unchanged |= 1 << d;
        else if (rowsNotFound)
            (*rowsNotFound)[size_t(d)] = counts[d];
    }
    // First waves only: written in place, no record copied (firstWavesWritable).
    const bool leased = recordsLeased();
    for (int i = 0; i < list->size(); ++i) {
        const _ana_data_info *rec = list->at(i).data();
        if (!rec)
            continue;
        _ana_data_info *w = nullptr;
        for (int d = 0; d < CHANNEL_COUNT; ++d)
            if (wall(d, i) && rec->nFirstWavePos[d] != positions[d][size_t(i)]) {
                if (!w)
                    w = firstWavesWritable(i, leased);
                w->nFirstWavePos[d] = positions[d][size_t(i)];
            }
    }
    return unchanged;
}

void CurrentFileInfo::releaseSmartAdjustMemory()
{
    for (auto &work : m_searchWork)
        work.reset();
}

qint64 CurrentFileInfo::smartAdjustBytesHeld() const
{
    qint64 bytes = 0;
    for (const auto &work : m_searchWork)
        if (work)
            bytes += qint64(work->blockBytes());
    return bytes;
}
