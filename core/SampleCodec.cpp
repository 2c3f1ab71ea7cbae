/*
 * Converts between raw instrument codes and signed amplitudes, one sample at a time or a whole
 * wave group at once. Decoding a group clears the record around its samples, derives the depth
 * index and first-wave candidates from the header, then fills each direction from its raw channel.
 * Encoding a group walks the same channel mapping backwards. The sample width flag in the header
 * picks the formula in both directions, so a group has to be encoded with the setting it was
 * decoded with. A separate helper closes row gaps in drawn lines.
 */
#include "SampleCodec.h"

#include <QtDebug>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// One table per sample width: decoding a group is then one lookup per sample.
const int16_t *decodeTable(bool sixteenBit)
{
    // Both tables are filled on the first call, once even when threads race for it. With 65536
    // entries, a uint16_t index needs no bounds check.
    static const std::vector<int16_t> table16 = [] {
        std::vector<int16_t> t(65536);
        for (int v = 0; v < 65536; ++v)
            t[v] = int16_t(decodeSample16(uint16_t(v)));
        return t;
    }();
    static const std::vector<int16_t> table14 = [] {
        std::vector<int16_t> t(65536);
        for (int v = 0; v < 65536; ++v)
            t[v] = int16_t(decodeSample14(uint16_t(v)));
        return t;
    }();
    return sixteenBit ? table16.data() : table14.data();
}

// qRound of a float quotient, refusing values that no int can hold.
bool roundedIndex(float depth, float spacing, int *out)
{
    // A zero spacing gives an infinity or NaN and is refused here. The limit of 2.0e9 lies below
    // the largest int, so qRound cannot overflow. Depth 1.26 at spacing 0.1 gives 12.6, hence
    // index 13.
    const float q = depth / spacing;
    if (!std::isfinite(q) || std::fabs(q) > 2.0e9f)
        return false;
    *out = qRound(q);
    return true;
}

} // namespace

int decodeSample16(uint16_t v)
{
    // The upper half of the codes decodes to positive amplitudes, the lower half to negative ones:
    // 49152 gives 1225, while 16384 gives -1224 because of the 1 - x rule below.
    if (v > 32766)
        return ((65536 - int(v)) * 2450) >> 15;
    const int x = (int(v) * 2450) >> 15;
    // trunc(0.5 - x): 0 for x = 0, 1 - x otherwise.
    return x == 0 ? 0 : 1 - x;
}

int decodeSample14(uint16_t v)
{
    // The mask drops the two top bits, so they may hold anything. Code 0 gives 2449; a complement
    // of 0 to 6 shifts down to 0 and becomes 10.
    const int a = ((~int(v) & 0x3FFF) * 2450) >> 14;
    return a == 0 ? 10 : a;
}

int16_t encodeSample16(int a)
{
    // Without the clamp, -2450 would give 32768, which wraps to -32768 and decodes as positive.
    // The lowest allowed value, -2448, gives 32741 and stays in the negative half.
    a = std::clamp(a, SampleCodec::Min16, SampleCodec::Max16);
    return int16_t(-(a * 32768 / 2450));
}

int16_t encodeSample14(int a)
{
    // The upper bound matters: 2450 would give 16384, which the mask turns into 0, and the
    // full-scale sample would decode as 10.
    a = std::clamp(a, SampleCodec::Min14, SampleCodec::Max14);
    return int16_t(~((a * 16384 / 2450) & 0x3FFF));
}

// Zeroes every byte of the record except the first S samples of each slot, which the
// decoding writes.
static void clearAllButSamples(_ana_data_info &rec, int S)
{
    // Relies on nData being one contiguous run of 16-bit slots. The caller must then write all S
    // samples of each slot, or old data from a reused record stays in them.
    char *bytes = reinterpret_cast<char *>(&rec);
    const size_t data = offsetof(_ana_data_info, nData);
    const size_t slot = 2 * size_t(MAX_SAMPLE_LEN);
    std::memset(bytes, 0, data);
    for (int k = 0; k < CHANNEL_COUNT; ++k)
        std::memset(bytes + data + k * slot + 2 * size_t(S), 0, slot - 2 * size_t(S));
    const size_t tail = data + CHANNEL_COUNT * slot;
    std::memset(bytes + tail, 0, sizeof rec - tail);
}

bool orgGroupToAnaData(_ana_data_info &rec, const _wave_group_data &group, const _fyk_file_header &header)
{
    const int S = header.nSampleLen;
    if (S < 1 || S > MAX_SAMPLE_LEN) {
        std::memset(&rec, 0, sizeof rec);
        rec.nSampleLen = FIRST_WAVE_NONE;
        qWarning("orgGroupToAnaData: sample count %d outside 1..%d", S, MAX_SAMPLE_LEN);
        return false;
    }
    clearAllButSamples(rec, S);
    int index = 0;
    if (!roundedIndex(group.fDepth, header.fEncoderSpacing, &index))
        qWarning("orgGroupToAnaData: depth %g with encoder spacing %g gives no depth index, 0 taken",
                 double(group.fDepth), double(header.fEncoderSpacing));
    rec.nDepthIndex = index;
    rec.nSampleLen = S;

    // Candidates in raw order: direction k takes element {0, 2, 1, 3}[k].
    static constexpr int kWallElement[CHANNEL_COUNT] = {0, 2, 1, 3};
    for (int k = 0; k < CHANNEL_COUNT; ++k) {
        const float w = header.fWallDistance[kWallElement[k]];
        int pos = 0;
        // Compared as a float before the cast, so a huge or infinite distance becomes S instead of
        // overflowing an int. With S = 1000, 412.9 gives 412 and 5000 gives 1000.
        if (w > 0.0f) // NaN and negatives give 0
            pos = w >= float(S) ? S : int(w);
        rec.nFirstWavePos[k] = pos;
    }

    const bool sixteen = header.b16BitSample != 0;
    const int16_t *table = sixteen ? nullptr : decodeTable(false);
    for (int k = 0; k < CHANNEL_COUNT; ++k) {
        const int16_t *in = group.nData[kRawChannelOfDirection[k]];
        int16_t *out = rec.nData[k];
        if (sixteen) {
            // The same rule as decodeSample16 in 16-bit lanes: (u * 2450) >> 15 is the high half
            // of u * 4900 for every u below 65536, and 65536 - v fits 16 bits when v > 32766.
            for (int j = 0; j < S; ++j) {
                const uint16_t v = uint16_t(in[j]);
                const uint16_t positive = uint16_t((uint32_t(uint16_t(0u - v)) * 4900u) >> 16);
                const uint16_t x = uint16_t((uint32_t(v) * 4900u) >> 16);
                // The arithmetic wraps modulo 65536: for v = 16384, x is 1225 and 1 - x becomes
                // 64312, which the cast to int16_t turns back into -1224.
                const uint16_t negative = x == 0 ? uint16_t(0) : uint16_t(1 - x);
                out[j] = int16_t(v > 32766 ? positive : negative);
            }
        } else {
            for (int j = 0; j < S; ++j)
                out[j] = table[uint16_t(in[j])];
        }
    }
    return true;
}

bool orgGroupToAnaData(const AnaDataPtr &rec, const WaveGroupPtr &group, const FileHeaderPtr &header)
{
    if (!rec || !group || !header)
        return false;
    return orgGroupToAnaData(*rec, *group, header->fyk);
}

bool anaDataToOrgGroup(_wave_group_data &group, const _ana_data_info &rec, const _fyk_file_header &header)
{
    std::memset(&group, 0, sizeof group);
    // Only the index was kept, so the depth returns as a multiple of the spacing: 1.26 at spacing
    // 0.1 comes back as 1.3.
    group.fDepth = float(rec.nDepthIndex) * header.fEncoderSpacing;
    const int n = std::clamp(int(rec.nSampleLen), 0, MAX_SAMPLE_LEN);
    const bool sixteen = header.b16BitSample != 0;
    for (int k = 0; k < CHANNEL_COUNT; ++k) {
        int16_t *out = group.nData[kRawChannelOfDirection[k]];
        const int16_t *in = rec.nData[k];
        for (int j = 0; j < n; ++j) {
            if (sixteen) {
                const int a = std::clamp(int(in[j]), SampleCodec::Min16, SampleCodec::Max16);
                // Truncates after the subtraction, so a positive amplitude can land one code below
                // encodeSample16: 1 gives 65522 here and 65523 there.
                out[j] = int16_t(uint16_t(int64_t(65536.0 - (a * 32768) / 2450.0) & 0xFFFF));
            } else {
                const int a = std::clamp(int(in[j]), SampleCodec::Min14, SampleCodec::Max14);
                out[j] = int16_t(~int(a * 16384.0 / 2450.0));
            }
        }
    }
    return true;
}

bool anaDataToOrgGroup(const WaveGroupPtr &group, const AnaDataPtr &rec, const FileHeaderPtr &header)
{
    if (!group || !rec || !header)
        return false;
    return anaDataToOrgGroup(*group, *rec, header->fyk);
}

void fillPointGaps(QVector<QPoint> &points)
{
    if (points.size() < 2)
        return;
    QVector<QPoint> out;
    out.reserve(points.size() * 2);
    for (int i = 0; i + 1 < points.size(); ++i) {
        const QPoint p = points[i];
        const QPoint q = points[i + 1];
        if (std::abs(q.y() - p.y()) <= 1) {
            // A step of at most one row adds no gap; the pair contributes one point.
            out.append(q.y() >= p.y() ? p : q);
            continue;
        }
        // Ordered by row, so the loop counts upwards and dy is at least 2 whichever way the line
        // was drawn. From (10,2) to (16,5) it emits (10,2), (12,3) and (14,4); the lower end is
        // left out so that a following downward pair does not repeat it.
        const QPoint u = p.y() < q.y() ? p : q;
        const QPoint l = p.y() < q.y() ? q : p;
        const int dy = l.y() - u.y();
        const int dx = l.x() - u.x();
        for (int y = u.y(); y < l.y(); ++y)
            out.append(QPoint(u.x() + int((int64_t(y - u.y()) * dx) / dy), y));
    }
    // A downward last pair stops one row short of its end, so the end point is added here.
    out.append(points.last());
    points = out;
}
