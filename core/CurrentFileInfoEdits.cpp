// Edit operations of CurrentFileInfo on the samples and first-wave positions of the current
// record list. Those that keep an undo step take it right before their first write, so one
// that changes nothing takes none; each leaves the image rebuild to its caller. Records are written only through editAnaData,
// so older history entries never see a change, and only records that really change are
// touched, so that untouched ones stay shared with the history.

#include "CurrentFileInfo.h"
#include "FykCompute.h"
#include "FykGlobals.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kFullScale = 2450;

// Samples of a record that an edit may address: the header's count, bounded by the record's
// own count and the slot.
int usableSamples(const _ana_data_info &rec, int headerSamples)
{
    return std::max(0, std::min({headerSamples, int(rec.nSampleLen), MAX_SAMPLE_LEN}));
}

int clampAmplitude(double v)
{
    const double t = std::trunc(v);
    if (!(t > -kFullScale)) // NaN counts as the low end
        return -kFullScale;
    if (t > kFullScale)
        return kFullScale;
    return int(t);
}

bool validDirection(int direction)
{
    return direction >= 0 && direction < CHANNEL_COUNT;
}

bool isZeroFrom(const int16_t *s, int from, int to) // [from, to)
{
    for (int i = std::max(from, 0); i < to; ++i)
        if (s[i] != 0)
            return false;
    return true;
}

} // namespace

void CurrentFileInfo::zeroFront(int direction, int first, int last, bool saveUndo)
{
    if (!m_pFileHeader || !validDirection(direction))
        return;
    Edit edit(this, saveUndo);
    const int headerSamples = m_pFileHeader->fyk.nSampleLen;
    const int n = groupCount();
    first = std::max(first, 0);
    last = std::min(last, n - 1);
    for (int i = first; i <= last; ++i) {
        const AnaDataConstPtr rec = anaData(i);
        const int p = std::min(rec->nFirstWavePos[direction], usableSamples(*rec, headerSamples));
        if (p <= 0 || isZeroFrom(rec->nData[direction], 0, p))
            continue;
        std::fill_n(editAnaData(i)->nData[direction], p, int16_t(0));
    }
}

void CurrentFileInfo::zeroEnd(int direction, int first, int last, bool saveUndo)
{
    if (!m_pFileHeader || !validDirection(direction))
        return;
    Edit edit(this, saveUndo);
    const FileHeaderPtr header = m_pFileHeader;
    const int headerSamples = header->fyk.nSampleLen;
    const bool processing = isSignalProcessMode();
    const bool translation = isSignalTranslation();
    const int shiftMM = getSignalShift(direction);
    const int n = groupCount();
    first = std::max(first, 0);
    last = std::min(last, n - 1);
    std::vector<int16_t> before;
    for (int i = first; i <= last; ++i) {
        const AnaDataConstPtr rec = anaData(i);
        const int s = usableSamples(*rec, headerSamples);
        const int p = rec->nFirstWavePos[direction];
        // Without a first-wave position there is no far end to speak of.
        if (p < 0 || p >= s)
            continue;
        if (!processing) {
            if (!translation) {
                if (!isZeroFrom(rec->nData[direction], p, s)) {
                    int16_t *w = editAnaData(i)->nData[direction];
                    std::fill(w + p, w + s, int16_t(0));
                }
            } else if (rec->nData[direction][p] != 0) {
                editAnaData(i)->nData[direction][p] = 0; // a shift by 0
            }
            continue;
        }
        // The shift in samples: samples from the probe centre to the wall echo per millimetre
        // of wall distance, times the shift in millimetres.
        const double x = getSampleDistance(header, i, p);
        if (!(x > 0.0))
            continue;
        const int margin = sampleOffset(i);
        const int e = roundHalfUp(double(shiftMM) * (p + margin) / (x * 1000.0));
        const long j = long(p) + e;
        // The stop rule counts the header's samples: a record shorter than the rest must not
        // end the operation for the records after it.
        if (j > std::min(headerSamples, MAX_SAMPLE_LEN))
            break; // this and all later records stay as they are
        before.assign(rec->nData[direction], rec->nData[direction] + s);
        std::vector<int16_t> after = before;
        if (!translation) {
            std::fill(after.begin() + std::min(std::max(j, 0L), long(s)), after.end(), int16_t(0));
        } else if (shiftMM >= 0) {
            // The trace moves toward the far end by e; what would come from before the start stays.
            for (int k = s - 1; k >= p; --k)
                if (k - e >= 0)
                    after[size_t(k)] = after[size_t(k - e)];
            if (e == 0)
                after[size_t(p)] = 0;
        } else {
            // The trace moves toward the probe by |e|; the far end it leaves becomes silence.
            for (long k = std::max(j, 0L); k < s; ++k)
                if (k + e >= 0)
                    after[size_t(k + e)] = after[size_t(k)];
            for (long k = s - 1; k >= std::max(0L, long(s) - 1 + e); --k)
                after[size_t(k)] = 0;
        }
        if (after != before)
            std::copy(after.begin(), after.end(), editAnaData(i)->nData[direction]);
    }
}

void CurrentFileInfo::zeroArea(int direction, int firstGroup, int lastGroup, int firstSample, int lastSample)
{
    if (!m_pFileHeader || !validDirection(direction))
        return;
    // An empty range zeroes nothing (it must not shrink to record 0 by the clamping below).
    if (lastGroup < firstGroup)
        return;
    Edit edit(this, false);
    const int headerSamples = m_pFileHeader->fyk.nSampleLen;
    const int n = groupCount();
    if (n <= 0 || headerSamples <= 0)
        return;
    firstGroup = std::max(0, std::min(firstGroup, n - 1));
    lastGroup = std::max(0, std::min(lastGroup, n - 1));
    firstSample = std::max(0, std::min(firstSample, headerSamples - 1));
    lastSample = std::max(0, std::min(lastSample, headerSamples - 1));
    for (int i = firstGroup; i <= lastGroup; ++i) {
        const AnaDataConstPtr rec = anaData(i);
        const int end = std::min(lastSample + 1, usableSamples(*rec, headerSamples));
        if (firstSample >= end || isZeroFrom(rec->nData[direction], firstSample, end))
            continue;
        int16_t *s = editAnaData(i)->nData[direction];
        std::fill(s + firstSample, s + end, int16_t(0));
    }
}

void CurrentFileInfo::zeroUpper(int firstGroup, int lastGroup, int firstSample, int lastSample)
{
    if (!m_pFileHeader)
        return;
    Edit edit(this, true);
    for (int d = 0; d < CHANNEL_COUNT; ++d)
        zeroArea(d, firstGroup, lastGroup, firstSample, lastSample);
}

void CurrentFileInfo::zeroSectionFront(int direction, int firstGroup, int lastGroup, int lastSample)
{
    if (!m_pFileHeader)
        return;
    Edit edit(this, true);
    zeroArea(direction, firstGroup, lastGroup, 0, lastSample);
}

void CurrentFileInfo::zeroSectionEnd(int direction, int firstGroup, int lastGroup, int firstSample)
{
    if (!m_pFileHeader)
        return;
    Edit edit(this, true);
    zeroArea(direction, firstGroup, lastGroup, firstSample, m_pFileHeader->fyk.nSampleLen - 1);
}

void CurrentFileInfo::signalAmplify(int direction)
{
    if (!m_pFileHeader || !validDirection(direction))
        return;
    Edit edit(this, true);
    const int headerSamples = m_pFileHeader->fyk.nSampleLen;
    const int n = groupCount();
    if (n <= 0)
        return;
    const int start = std::min(std::max(m_nAutoAdjustHeightIdx, 0), n - 1);
    std::vector<int16_t> buffer;
    for (int i = start; i < n; ++i) {
        const int b = fykRand();
        const int c = fykRand();
        const int d = fykRand();
        const double speedUp = c * 0.5 / 32768 + 1.5; // 1.5 <= f < 2.0
        const double gain = b * 0.7 / 32768 + 0.8;    // 0.8 <= g < 1.5

        const AnaDataPtr rec = editAnaData(i);
        const int s = usableSamples(*rec, headerSamples);
        const int16_t *trace = rec->nData[direction];
        buffer.assign(trace, trace + s);
        const int e = rec->nFirstWavePos[direction];

        // Before the wave: damped, the more the further before it.
        if (e > 1) {
            for (int k = -(e - 1); k <= -1; ++k) {
                const int idx = e + k;
                if (idx >= s)
                    continue;
                buffer[size_t(idx)] = int16_t(clampAmplitude(std::exp(k * speedUp / e) * (trace[idx] * gain) + 0.5));
            }
        }
        // After the wave: raised most just after the first wave, least at the window's end.
        const int h = int(d / 32768.0 * 70 + 10); // 10 <= h < 80
        for (int j = 0; j < h; ++j) {
            const long idx = long(e) + h - j;
            if (idx < 0 || idx >= s)
                continue;
            int m = trace[idx];
            if (m == 0)
                m = fykRand() % 30 + 1;
            buffer[size_t(idx)] = int16_t(clampAmplitude(m * gain * std::exp(speedUp * j / h) + 0.5));
        }
        std::copy(buffer.begin(), buffer.end(), rec->nData[direction]);
    }
}

void CurrentFileInfo::imageFilter(int threshold1, int threshold2, bool forward)
{
    if (!m_pFileHeader)
        return;
    Edit edit(this, true);
    const int headerSamples = m_pFileHeader->fyk.nSampleLen;
    const int n = groupCount();
    std::vector<int16_t> work;
    for (int d = 0; d < CHANNEL_COUNT; ++d) {
        for (int i = 0; i < n; ++i) {
            const AnaDataConstPtr rec = anaData(i);
            const int s = usableSamples(*rec, headerSamples);
            work.assign(rec->nData[d], rec->nData[d] + s);

            // Front pass: everything before the first quiet sample from index 10 on.
            int f = 10;
            if (s > 10) {
                for (int k = 10; k < s; ++k)
                    if (work[size_t(k)] < threshold1) {
                        f = k;
                        break;
                    }
            }
            std::fill(work.begin(), work.begin() + std::min(f, s), int16_t(0));

            // End pass: everything after the first quiet sample behind the strongest one
            // (forward) or after the last quiet sample (backward). A trace without such a
            // sample keeps its far end.
            const int k = s - 10;
            if (k >= 0) {
                int end = -1;
                if (forward) {
                    int m = k;
                    for (int t = k; t >= 0; --t)
                        if (work[size_t(t)] >= work[size_t(m)])
                            m = t;
                    if (m < k) {
                        if (work[size_t(m)] < threshold2) {
                            end = m;
                        } else {
                            for (int t = m + 1; t < k; ++t)
                                if (work[size_t(t)] < threshold2) {
                                    end = t;
                                    break;
                                }
                        }
                    }
                } else {
                    for (int t = k; t >= 0; --t)
                        if (work[size_t(t)] < threshold2) {
                            end = t;
                            break;
                        }
                }
                if (end >= 0 && end < s - 1)
                    std::fill(work.begin() + end + 1, work.end(), int16_t(0));
            }
            if (!std::equal(work.begin(), work.end(), rec->nData[d]))
                std::copy(work.begin(), work.end(), editAnaData(i)->nData[d]);
        }
    }
}

void CurrentFileInfo::invertSection()
{
    if (!m_pFileHeader)
        return;
    Edit edit(this, true);
    const int n = groupCount();
    std::vector<int32_t> depth(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        depth[size_t(i)] = anaData(i)->nDepthIndex;
    for (int j = 0; j < n / 2; ++j)
        swapGroups(j, n - 1 - j);
    // The samples turn upside down; the depth indices keep their order.
    for (int i = 0; i < n; ++i)
        if (anaData(i)->nDepthIndex != depth[size_t(i)])
            editAnaData(i)->nDepthIndex = depth[size_t(i)];
}

void CurrentFileInfo::applyWallDistance(int direction)
{
    if (!m_pFileHeader || !validDirection(direction))
        return;
    Edit edit(this, true);
    const FileHeaderPtr header = m_pFileHeader;
    const _fyk_file_header &h = header->fyk;
    // fWallDistance is kept in the order X, X', Y, Y'.
    int slot = 0;
    for (int k = 0; k < CHANNEL_COUNT; ++k)
        if (kDirectionOfWallIndex[k] == direction)
            slot = k;
    const double wall = h.fWallDistance[slot];
    const int n = groupCount();

    struct Part {
        std::pair<int, int> range;
        double start, end;
        double speed;
        int rate;
        bool mud;
    };
    Part parts[2];
    parts[0].range = getDryGroupRange();
    getDryDistanceRange(header, &parts[0].start, &parts[0].end);
    parts[0].speed = h.fDrySoundSpeed;
    parts[0].rate = h.nDrySampleRate;
    parts[0].mud = false;
    parts[1].range = getMudGroupRange();
    parts[1].start = parts[1].end = 0.0;
    getMudDistanceRange(header, &parts[1].start, &parts[1].end);
    parts[1].speed = h.fSoundSpeed;
    parts[1].rate = h.nSampleRate;
    parts[1].mud = true;

    for (const Part &part : parts) {
        if (part.range.first == -1 || !(part.start > 0.0) || !(part.end > 0.0))
            continue;
        if (!(part.speed > 0.0) || part.rate <= 0)
            continue;
        const int first = std::max(part.range.first, 0);
        const int last = std::min(part.range.second, n - 1);
        const double dv = wall - part.start;
        const double t = 2.0 * dv * 1000000.0 / part.speed; // us, there and back
        const double period = 1000.0 / part.rate;
        for (int i = first; i <= last; ++i) {
            const AnaDataConstPtr rec = anaData(i);
            const int lastSample = std::min(int(rec->nSampleLen), MAX_SAMPLE_LEN) - 1;
            const int position = std::max(0, std::min(roundHalfUp(t / period), lastSample));
            const int travel = int(std::max(-2.0e9, std::min(2.0e9, std::trunc(t))));
            if (part.mud && i == first)
                qDebug("pAnaInfo->nFirstWavePos[%d] ... %d", direction, position);
            setFirstWave(direction, i, position, travel);
        }
    }
}
