#pragma once
// Raw instrument codes <-> decoded amplitudes (full scale +-2450), and the conversion of one
// raw wave group into an analysis record and back.

#include "FykRecords.h"

#include <QPoint>
#include <QVector>

#include <cstdint>

namespace SampleCodec {
constexpr int FullScale = 2450;
// What 16-bit decoding can yield; the re-encoders clamp to it so that no sign ever flips.
constexpr int Min16 = -2448;
constexpr int Max16 = 2450;
// What 14-bit decoding can yield (a decoded 0 is stored as 10).
constexpr int Min14 = 1;
constexpr int Max14 = 2449;
}

// 16-bit code (read unsigned): v > 32766 -> ((65536 - v) * 2450) >> 15; else 1 - ((v * 2450) >> 15),
// 0 for 0. Code 32767 gives 2450 and 32766 gives -2448: stored files rely on these.
int decodeSample16(uint16_t v);
// 14-bit code: ((~v & 0x3FFF) * 2450) >> 14, a result of 0 becoming 10.
int decodeSample14(uint16_t v);

// The converters' re-encoding of a decoded amplitude: 16-bit -trunc(a * 32768 / 2450),
// 14-bit ~(trunc(a * 16384 / 2450) & 0x3FFF). The amplitude is clamped to the range its
// decoding can give back first, so a saturated sample keeps its sign.
int16_t encodeSample16(int a);
int16_t encodeSample14(int a);

// Decodes a raw group into rec (made fresh by makeAnaDataInfo or reused: every byte is set).
// Depth index = qRound(depth / fEncoderSpacing); first-wave candidates from fWallDistance in
// raw order {0, 2, 1, 3}, truncated and clamped to 0..S; direction k from raw channel
// {3, 0, 1, 2}[k]; b16BitSample chooses the decoding. False (and a log line) when the
// header's S is outside 1..4096; rec is then left fresh.
bool orgGroupToAnaData(_ana_data_info &rec, const _wave_group_data &group, const _fyk_file_header &header);
bool orgGroupToAnaData(const AnaDataPtr &rec, const WaveGroupPtr &group, const FileHeaderPtr &header);

// The inverse: depth = nDepthIndex * fEncoderSpacing; 16-bit code = low 16 bits of
// trunc(65536.0 - a * 32768 / 2450.0), 14-bit = ~trunc(a * 16384.0 / 2450.0), amplitudes
// clamped as above; the record's own sample count bounded to 0..4096. Slots past it are zero.
bool anaDataToOrgGroup(_wave_group_data &group, const _ana_data_info &rec, const _fyk_file_header &header);
bool anaDataToOrgGroup(const WaveGroupPtr &group, const AnaDataPtr &rec, const FileHeaderPtr &header);

// Makes a hand-drawn line continuous: every row between consecutive points gets a point.
void fillPointGaps(QVector<QPoint> &points);
