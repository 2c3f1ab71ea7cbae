/*
 * Generates synthetic hole recordings with known walls in four file layouts, and a simpler file of
 * pressure and angle values. computeTruth() turns a HolePlan into onset, wall distance and travel
 * time for each point and direction; expectedAmplitude() derives the samples from those onsets,
 * and emitFyk() encodes them behind a header and passes the bytes to a sink. fykBytes() collects
 * them in memory, writeFyk() buffers them to disk. To compare a file with the truth, pass the plan
 * through planFor() first, as emitFyk() does. tczBytes() and writeTcz() form a separate path.
 */
#include "Synth.h"

#include "core/FykRecords.h"

#include "platform/Gb18030Field.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace synth {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Raw channel c (X, Y, X', Y') carries direction kDirOfRawChannel[c].
constexpr int kDirOfRawChannel[4] = {1, 2, 3, 0};
// Header order X, X', Y, Y' of the wall-distance arrays, as directions.
constexpr int kDirOfWallIndex[4] = {1, 3, 2, 0};
// Copied byte for byte into reportOptions of analysis files, so the order of the entries is part
// of the format.
constexpr uint8_t kReportOptionDefaults[REPORT_OPTION_COUNT] = {1, 1, 1, 0, 3, 1, 1, 1, 1, 1, 1,
                                                                1, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0};

// Writes text into a fixed field: GB18030, cut on a character so that a zero byte follows.
void putText(char *field, int size, const QString &text)
{
    Gb18030::encodeField(text, field, size);
}

// Copies by size, so zeros inside the text are kept. A text of 24 bytes or more fills the field
// and leaves no closing zero.
void putVersion(char *field, const QByteArray &text)
{
    std::memset(field, 0, 24);
    std::memcpy(field, text.constData(), std::min(24, int(text.size())));
}

// Appends the memory image of the value, so byte order and struct padding are the machine's own. T
// must be trivially copyable.
template <typename T>
void append(QByteArray &out, const T &value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof(T));
}

QByteArray defaultVersionText(const HolePlan &plan, FileVersion version)
{
    if (!plan.versionText.isNull())
        return plan.versionText;
    switch (version) {
    case FileVersion::Raw16: return FykVersionText::Raw16;
    case FileVersion::Raw14: return FykVersionText::Raw14;
    case FileVersion::Ana10: return plan.sample14 ? QByteArray("KAROVLIN T14") : QByteArray(FykVersionText::Ana10);
    case FileVersion::Ana20:
        // The explicit length keeps what follows the zeros: 12 characters, 4 zeros and 8 digits.
        // The literal is split because the digits would otherwise join the last zero escape as an
        // octal number.
        return plan.sample14 ? QByteArray("KAROVLIN T14\0\0\0\0" "20240101", 24) : QByteArray(FykVersionText::Ana20);
    }
    return {};
}

// Ignores the version: planFor() has already forced the flag for the raw layouts, so the plan must
// have gone through it.
bool is14(const HolePlan &plan, FileVersion)
{
    return plan.sample14;
}

// A trench is looked up by its type, so type 2 gives 5; a type outside 0 to 5 gives 0.
int holeTypeOf(const HolePlan &plan)
{
    static const int trench[6] = {2, 3, 5, 6, 7, 8};
    switch (plan.shape) {
    case Shape::Round: return 1;
    case Shape::SquarePile: return 9;
    case Shape::Trench: return (plan.trenchType >= 0 && plan.trenchType < 6) ? trench[plan.trenchType] : 0;
    }
    return 0;
}

// The header as this generator's instrument and analysis program would write it.
std::unique_ptr<_fyk_file_header> makeHeader(const HolePlan &plan, const HoleTruth &truth, FileVersion version)
{
    // Starts from zeros, so any field not set below is written as zero. For raw layouts, which
    // return early, that includes the analysis fields.
    std::unique_ptr<_fyk_file_header> h(new _fyk_file_header);
    std::memset(h.get(), 0, sizeof(_fyk_file_header));
    const bool analysis = version == FileVersion::Ana10 || version == FileVersion::Ana20;
    // The override changes the count stated in the header only; emitFyk() does not take its loop
    // counts from it.
    const int n = plan.headerCountOverride >= 0 ? plan.headerCountOverride : plan.points;
    const int holeMode = plan.dryCount > 0 ? 7 : 1;
    // Spacing is in mm, depth in metres: first index 1, 200 points and 50 mm give 201 * 50 / 1000
    // = 10.05 m.
    const float designDepth = float((plan.firstDepthIndex + plan.points) * plan.encoderSpacing / 1000.0);
    const int time[5] = {2024, 5, 17, 9, 30};

    putVersion(h->szVersion, defaultVersionText(plan, version));
    putText(h->szProject, 50, plan.project);
    putText(h->szNumber, 50, plan.number);
    h->nSampleLen = int16_t(plan.samples);
    h->nSampleRate = int16_t(plan.sampleRate);
    h->fEncoderSpacing = plan.encoderSpacing;
    h->nDelay = int16_t(plan.delay);
    h->nPointSpacing = 5;
    h->fProbeDiameter = plan.probeDiameter;
    h->fDesignDepth = designDepth;
    h->fDesignDiameter = float(plan.designDiameterMM / 1000.0);
    h->fBuildDepth = designDepth;
    h->fMeasureDepth = designDepth;
    h->fSoundSpeed = plan.soundSpeed;
    h->nHoleMode = uint8_t(holeMode);
    h->nHoleType = uint8_t(holeTypeOf(plan));
    h->nGroupCount = n;
    for (int i = 0; i < 5; ++i) {
        h->nTestTime[i] = time[i];
        h->nTestTimeCopy[i] = time[i];
    }
    h->nPoleLength = 235;
    h->nZeroOffset = int16_t(plan.zeroOffset);
    h->b16BitSample = is14(plan, version) ? 0 : 1;
    h->nDrySampleRate = int16_t(plan.drySampleRate);
    h->nDryDelay = int16_t(plan.dryDelay);
    h->fDrySoundSpeed = plan.drySoundSpeed;
    h->nDryZeroOffset = int16_t(plan.dryZeroOffset);
    h->nDryStart = 0;
    h->nDryCount = plan.dryCount;

    // Mouth wall distance: the first mud point's walls, in mm.
    int mouth[4] = {0, 0, 0, 0};
    // With no mud point at all the distances stay 0.
    for (const PointTruth &p : truth.points) {
        if (p.dry)
            continue;
        for (int i = 0; i < 4; ++i)
            mouth[i] = int(std::lround(p.wall[kDirOfWallIndex[i]] * 1000.0));
        break;
    }
    for (int i = 0; i < 4; ++i) {
        // The field changes its meaning: metres in analysis files or on request, else the preset
        // values, else the onset sample of the very first point, dry or not. Metres come from
        // whole millimetres, so 0.49875 m is stored as 0.499. The mouth and preset arrays use
        // header order, onset uses the direction.
        const int dir = kDirOfWallIndex[i];
        if (analysis || plan.rawWallInMetres)
            h->fWallDistance[i] = float(mouth[i] / 1000.0);
        else if (plan.presetWall)
            h->fWallDistance[i] = (*plan.presetWall)[size_t(i)];
        else
            h->fWallDistance[i] = truth.points.isEmpty() ? 0.0f : float(truth.points.first().onset[size_t(dir)]);
    }
    if (!analysis)
        return h;

    putText(h->szProjectCopy, 50, plan.project);
    putText(h->szNumberCopy, 50, plan.number);
    putText(h->szDeviceType, 50, QStringLiteral("KR-P640"));
    putText(h->szTestMethod, 50, QStringLiteral("Ultrasonic Method"));
    putText(h->szUnit, 80, QStringLiteral("Synthetic testing unit"));
    putText(h->szName, 50, QStringLiteral("Tester"));
    putText(h->szDeviceName, 50, QStringLiteral("Auto Ultrasonic Drilling Hole & Trench Tester"));
    h->nCreateTime = 1715938200;
    putText(h->szTestDate, 23, QStringLiteral("2024-05-17 09:30"));
    putText(h->szTitle, 61, QStringLiteral("Ultrasonic Drilling Hole (Trench) Testing Report"));
    h->dDepth = designDepth;
    h->nDiameter = int16_t(plan.designDiameterMM);
    h->nReserved886 = 100;
    h->nProbeDiameter = int16_t(plan.probeDiameter);
    h->fBuildDepthAna = designDepth;
    h->nPoleLengthCopy = 235;
    if (plan.shape == Shape::SquarePile) {
        h->nSquareSide1 = int16_t(plan.designDiameterMM);
        h->nSquareSide2 = int16_t(plan.designDiameterMM);
    }
    h->nReserved912 = 1;
    h->fReserved916 = 355.0f;
    h->fReserved920 = 1.5f;
    h->nSampleLenCopy = int16_t(plan.samples);
    h->nSampleRateCopy = int16_t(plan.sampleRate);
    h->nDelayCopy = int16_t(plan.delay);
    h->nReserved950 = 20;
    h->nReserved952 = 1;
    h->fEncoderSpacingCopy = plan.encoderSpacing;
    h->nMudZeroOffset = int16_t(plan.zeroOffset);
    h->nReserved966 = 70;
    h->nReserved968 = 10;
    h->nReserved970 = 2;
    h->nReserved972 = 1;
    h->nReserved974 = 1;
    for (int i = 0; i < 5; ++i)
        h->nAnaTestTime[i] = int16_t(time[i]);
    h->nDiameterRange = int16_t(holeMode);
    // Taken as raw bytes from offset 348 of this same header, so the fields in that block must be
    // set before this line; later changes would not reach the copy.
    std::memcpy(&h->drySetCopy, reinterpret_cast<const char *>(h.get()) + 348, sizeof(_dry_param_set));
    h->nZoomScale = 1;
    h->nGrayThreshold = 30;
    h->fDiameterTolerance = 100.0f;
    h->fVerticalityTolerance = 0.5f;
    h->fTableInterval = 1.0f;
    h->nReserved1102 = 1;
    for (int k = 0; k < 4; ++k) {
        h->nGain[k] = 1;
        h->bChannelEnabled[k] = 1;
    }
    h->bColorImage = 1;
    // Stores the numeric value of the enum, so reordering Shape would change the files.
    h->nHoleShape = int16_t(plan.shape);
    h->nAdjustThreshold = 20;
    h->fReserved1204 = 1.0f;
    h->nReserved1212 = 100;
    h->nCalcStart = 0;
    h->nCalcEnd = -1;
    h->fMudSoundSpeedCopy = plan.soundSpeed;
    h->bVerticalityByMax = 1;
    h->nTrenchType = uint8_t(plan.shape == Shape::Trench ? plan.trenchType : 0);
    for (int i = 0; i < 4; ++i)
        h->nWallDistanceMM[i] = int16_t(mouth[i]);
    h->nImageFilterParam1 = 100;
    h->nImageFilterParam2 = 300;
    h->bImageFilterForward = 1;
    std::memcpy(h->reportOptions, kReportOptionDefaults, REPORT_OPTION_COUNT);
    return h;
}

// Streams the file to a sink in pieces, so that large recordings never sit in memory whole.
using Sink = std::function<bool(const QByteArray &)>;

// Returns false for an unusable plan before the sink has seen anything, or as soon as the sink
// refuses a piece; earlier pieces have gone out by then.
bool emitFyk(const HolePlan &given, FileVersion version, const Sink &sink)
{
    const HolePlan plan = planFor(given, version);
    // The upper limit on samples protects the fixed arrays of the analysis record, and the sample
    // rate is a divisor in computeTruth(). Zero points are allowed and give a header alone.
    if (plan.samples < 1 || plan.samples > MAX_SAMPLE_LEN || plan.points < 0 || plan.sampleRate <= 0
        || plan.encoderSpacing <= 0.0f)
        return false;
    const HoleTruth truth = computeTruth(plan);
    const auto header = makeHeader(plan, truth, version);
    const int S = plan.samples;
    const bool fourteen = is14(plan, version);

    auto amplitudes = [&](int i, int dir, std::vector<int16_t> &out) {
        out.resize(S);
        for (int j = 0; j < S; ++j)
            out[j] = int16_t(expectedAmplitude(plan, truth, i, dir, j));
    };
    auto firstWave = [&](int i, int dir) { return plan.storeTrueFirstWave ? truth.points[i].onset[dir] : plan.storedFirstWave; };
    auto travel = [&](int i, int dir) { return plan.storeTrueFirstWave ? truth.points[i].travelTime[dir] : 0; };
    // Makes each reserved word recognisable by its place: point 3, direction 2 gives 3021 for A
    // and 3022 for B.
    auto wordA = [&](int i, int dir) { return plan.fillReservedWords ? 1000 * i + 10 * dir + 1 : 0; };
    auto wordB = [&](int i, int dir) { return plan.fillReservedWords ? 1000 * i + 10 * dir + 2 : 0; };

    std::vector<int16_t> amp;
    // This layout has its own header, which embeds only the analysis part of the large one. Its
    // points hold plain signed amplitudes in direction order, not codes in channel order.
    if (version == FileVersion::Ana10) {
        _ana_info_v1 v1;
        std::memset(&v1, 0, sizeof v1);
        std::memcpy(v1.szVersion, header->szVersion, 24);
        v1.nSize = ANA_INFO_V1_SIZE;
        v1.nVersion = ANA_INFO_V1_VERSION;
        std::memcpy(v1.dataBlock, reinterpret_cast<const char *>(header.get()) + ANA_PART_OFFSET, ANA_PART_SIZE);
        v1.nPointCount = header->nGroupCount;
        v1.nEndMark = ANA_INFO_V1_END_MARK;
        if (!sink(QByteArray(reinterpret_cast<const char *>(&v1), sizeof v1)))
            return false;
        QByteArray point;
        // One piece for each point: a 4-byte depth index, then four 32-bit words and S samples for
        // each direction. S = 100 gives 4 + 4 * (16 + 200) = 868 bytes.
        for (int i = 0; i < plan.points; ++i) {
            point.clear();
            append(point, int32_t(truth.points[i].depthIndex));
            for (int dir = 0; dir < 4; ++dir) {
                // Channel header words: first wave, travel time, reserved A, reserved B.
                append(point, int32_t(firstWave(i, dir)));
                append(point, int32_t(travel(i, dir)));
                append(point, int32_t(wordA(i, dir)));
                append(point, int32_t(wordB(i, dir)));
                amplitudes(i, dir, amp);
                point.append(reinterpret_cast<const char *>(amp.data()), 2 * S);
            }
            if (!sink(point))
                return false;
        }
        return true;
    }

    if (!sink(QByteArray(reinterpret_cast<const char *>(header.get()), sizeof(_fyk_file_header))))
        return false;
    QByteArray group;
    std::vector<uint16_t> codes(S);
    // Only Ana20 can hold more or fewer groups than points; its analysis records further down
    // still follow plan.points.
    const int groupCount = (version == FileVersion::Ana20 && plan.groupsOverride >= 0) ? plan.groupsOverride : plan.points;
    for (int g = 0; g < groupCount && plan.points > 0; ++g) {
        // Surplus groups repeat the last point: with 10 points and 12 groups, groups 9, 10 and 11
        // all carry point 9.
        const int i = std::min(g, plan.points - 1);
        group.clear();
        append(group, truth.points[i].depthMM);
        for (int c = 0; c < 4; ++c) {
            amplitudes(i, kDirOfRawChannel[c], amp);
            // The amplitudes already fit the chosen encoder, because expectedAmplitude() follows
            // the same sample14 flag.
            for (int j = 0; j < S; ++j)
                codes[j] = fourteen ? encode14(amp[j]) : encode16(amp[j]);
            group.append(reinterpret_cast<const char *>(codes.data()), 2 * S);
        }
        if (!sink(group))
            return false;
    }
    if (version != FileVersion::Ana20)
        return true;
    std::unique_ptr<_ana_data_info> rec(new _ana_data_info);
    for (int i = 0; i < plan.points; ++i) {
        // Cleared for each point, since the record is written at full size and only the first S
        // entries of each trace are filled.
        std::memset(rec.get(), 0, sizeof(_ana_data_info));
        rec->nDepthIndex = truth.points[i].depthIndex;
        for (int dir = 0; dir < 4; ++dir) {
            rec->nFirstWavePos[dir] = firstWave(i, dir);
            rec->nReservedA[dir] = wordA(i, dir);
            rec->nReservedB[dir] = wordB(i, dir);
            rec->nTravelTime[dir] = travel(i, dir);
            amplitudes(i, dir, amp);
            // The stride is MAX_SAMPLE_LEN samples, not S, so each direction keeps its fixed place
            // however short the trace is.
            std::memcpy(reinterpret_cast<char *>(rec.get()) + offsetof(_ana_data_info, nData) + dir * 2 * MAX_SAMPLE_LEN,
                        amp.data(), 2 * S);
        }
        rec->nSampleLen = S;
        if (!sink(QByteArray(reinterpret_cast<const char *>(rec.get()), sizeof(_ana_data_info))))
            return false;
    }
    return true;
}

} // namespace

// Forces the sample width that a raw layout implies and leaves the analysis layouts with the
// plan's own choice.
HolePlan planFor(const HolePlan &plan, FileVersion version)
{
    HolePlan s = plan;
    if (version == FileVersion::Raw14)
        s.sample14 = true;
    else if (version == FileVersion::Raw16)
        s.sample14 = false;
    return s;
}

// The match is exact and case-sensitive; for an unknown name *out keeps its old value.
bool parseVersion(const QString &name, FileVersion *out)
{
    static const struct { const char *name; FileVersion v; } table[] = {
        {"raw16", FileVersion::Raw16}, {"raw14", FileVersion::Raw14},
        {"v10", FileVersion::Ana10}, {"v20", FileVersion::Ana20}};
    for (const auto &row : table) {
        if (name == QLatin1String(row.name)) {
            *out = row.v;
            return true;
        }
    }
    return false;
}

// Needs a positive sampleRate, which a direct caller must ensure. Walls are rounded to whole
// samples, so the distances returned are those a file can express, not the exact geometry.
HoleTruth computeTruth(const HolePlan &plan)
{
    HoleTruth t;
    // A rate in kHz gives a period in microseconds: 200 gives 5.
    const double mudPeriodUs = 1000.0 / plan.sampleRate;
    // Distance of sample 0 from the probe centre: half the sound path plus half the probe
    // diameter. A net delay of 200 us, 1500 m/s and a 60 mm probe give (0.3 + 0.06) / 2 = 0.18 m.
    t.mudStart = ((plan.delay - plan.zeroOffset) * double(plan.soundSpeed) / 1e6 + plan.probeDiameter / 1000.0) / 2.0;
    // Halved for the way out and back: 5 us at 1500 m/s give 0.00375 m for each sample.
    t.mudStep = mudPeriodUs * plan.soundSpeed / 2e6;
    // A dry rate of 0 is accepted; the dry step is then 0, and the onset below becomes 0 instead
    // of being divided by it.
    const double dryPeriodUs = plan.drySampleRate > 0 ? 1000.0 / plan.drySampleRate : 0.0;
    t.dryStart = ((plan.dryDelay - plan.dryZeroOffset) * double(plan.drySoundSpeed) / 1e6 + plan.probeDiameter / 1000.0) / 2.0;
    t.dryStep = dryPeriodUs * plan.drySoundSpeed / 2e6;

    t.points.resize(std::max(0, plan.points));
    for (int i = 0; i < plan.points; ++i) {
        PointTruth &p = t.points[i];
        p.depthIndex = plan.firstDepthIndex + i;
        p.depthMM = float(p.depthIndex * double(plan.encoderSpacing));
        p.dry = i < plan.dryCount;
        p.start = p.dry ? t.dryStart : t.mudStart;
        p.step = p.dry ? t.dryStep : t.mudStep;
        const double periodUs = p.dry ? dryPeriodUs : mudPeriodUs;
        const int delay = p.dry ? plan.dryDelay : plan.delay;
        const int zero = p.dry ? plan.dryZeroOffset : plan.zeroOffset;

        // Counts from the first point, not from depthIndex, so a deeper start does not shift the
        // shape of the hole.
        const double z = i * plan.encoderSpacing / 1000.0;
        std::array<double, 4> w;
        // A walls function replaces the geometry altogether; radius, cx and cy are then not set
        // here.
        if (plan.walls) {
            w = plan.walls(i, z);
        } else {
            p.radius = plan.radius;
            if (plan.radiusPeriod > 0)
                p.radius += plan.radiusAmplitude * std::sin(2.0 * kPi * z / plan.radiusPeriod);
            p.cx = plan.inclinationX * z;
            // Holds the centre at whole mud steps: with steps of 3.75 mm a drift of 10 mm becomes
            // 7.5 mm. The 1e-9 keeps an exact multiple from losing a step to rounding.
            if (plan.staircaseCentre)
                p.cx = t.mudStep * std::floor(plan.inclinationX * z / t.mudStep + 1e-9);
            p.cy = plan.inclinationY * z;
            // The probe is at the origin and the circle's centre at (cx, cy), so each axis cuts a
            // chord whose half length follows from Pythagoras. Radius 0.5, cx 0.1 and cy 0.3 give
            // alongX 0.4, hence 0.5 for X and 0.3 for X'. The max with 0 keeps the root real when
            // an axis misses the circle.
            const double R2 = p.radius * p.radius;
            const double alongX = std::sqrt(std::max(0.0, R2 - p.cy * p.cy));
            const double alongY = std::sqrt(std::max(0.0, R2 - p.cx * p.cx));
            w[0] = -p.cy + alongY; // Y'
            w[1] = p.cx + alongX;  // X
            w[2] = p.cy + alongY;  // Y
            w[3] = -p.cx + alongX; // X'
        }
        for (int d = 0; d < 4; ++d) {
            // Nearest sample to the wall, then held inside the trace. With start 0.18 and step
            // 0.00375, a wall at 0.5 m gives 85.33 and so 85.
            int k = p.step > 0 ? int(std::lround((w[d] - p.start) / p.step)) : 0;
            k = std::max(0, std::min(plan.samples - 1, k));
            p.onset[d] = k;
            // Recomputed from the index, here 0.18 + 85 * 0.00375 = 0.49875 m. The matching travel
            // time is 85 * 5 + 200 = 625 us, which leads to the same distance through the formula
            // for the start.
            p.wall[d] = p.start + k * p.step;
            p.travelTime[d] = int(std::lround(k * periodUs)) + delay - zero;
        }
    }
    return t;
}

// Silence except for a sine burst from the onset on. The sine is 0 at the onset itself, so the
// signal first shows after it.
int expectedAmplitude(const HolePlan &plan, const HoleTruth &truth, int point, int dir, int j)
{
    const int b = truth.points[point].onset[dir];
    int s = 0;
    if (j >= b && j < b + plan.burstLength && plan.burstPeriod > 0)
        s = int(std::lround(plan.burstAmplitude * std::sin(2.0 * kPi * (j - b) / plan.burstPeriod)));
    s = std::max(-2448, std::min(2450, s));
    if (!plan.sample14)
        return s;
    // 14-bit amplitudes lie around 1225 instead of 0: silence gives 1225, -2448 gives 1, and 2450
    // would give 2450 and is cut to 2449.
    return std::max(1, std::min(2449, 1225 + s / 2));
}

// Rounds up so that scaling back by 2450 / 32768 and cutting the fraction returns the same
// amplitude. The products stay near 80 million, within int.
uint16_t encode16(int a)
{
    a = std::max(-2448, std::min(2450, a));
    // Counts down from 65536: 1 scales to 14 and gives 65522, 2450 gives 32768. At 0 the mask
    // turns 65536 into 0.
    if (a >= 0) {
        const int up = (a * 32768 + 2449) / 2450; // ceil
        return uint16_t((65536 - up) & 0xFFFF);
    }
    // Negative amplitudes use the lower half, shifted by one: -1 scales 2 and gives 27.
    return uint16_t(((1 - a) * 32768 + 2449) / 2450);
}

// Rounds up like encode16(), then inverts the bits, so larger amplitudes have smaller codes: 1225
// scales to 8192 and is stored as 8191. The mask clears the two top bits.
uint16_t encode14(int a)
{
    a = std::max(1, std::min(2449, a));
    const int m = (a * 16384 + 2449) / 2450; // ceil
    return uint16_t(~m & 0x3FFF);
}

// This sink never refuses, so an empty result means a rejected plan.
QByteArray fykBytes(const HolePlan &plan, FileVersion version)
{
    QByteArray out;
    if (!emitFyk(plan, version, [&](const QByteArray &b) { out.append(b); return true; }))
        return {};
    return out;
}

// The file is truncated before emitFyk() looks at the plan, so a rejected plan or a failed write
// leaves no file at the path, even if one was there before.
bool writeFyk(const QString &path, const HolePlan &plan, FileVersion version)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray buffer;
    auto flushBuffer = [&]() { bool ok = f.write(buffer) == buffer.size(); buffer.clear(); return ok; };
    // Pieces collect until 4 MiB are reached and then go out in one write; a failed write stops
    // emitFyk().
    bool ok = emitFyk(plan, version, [&](const QByteArray &b) {
        buffer.append(b);
        return buffer.size() < (4 << 20) || flushBuffer();
    });
    // The last pieces are still in the buffer here. QFile buffers too, so flush() is needed to see
    // late errors such as a full disk.
    ok = ok && flushBuffer() && f.flush();
    f.close();
    if (!ok)
        f.remove();
    return ok;
}

// One set of samples alone takes 2000 * 4 * 4096 * 2 = 65,536,000 bytes.
HolePlan performancePlan()
{
    HolePlan s;
    s.points = 2000;
    s.samples = 4096;
    return s;
}

// The dry points come first and also switch the hole mode in the header to 7.
HolePlan mixedHolePlan()
{
    HolePlan s;
    s.dryCount = 40;
    return s;
}

// For 300 samples the radius is 0.18 + 0.00375 * 100 = 0.555 m, which puts a centred wall at
// sample 100, and the burst of 60 ends well inside the trace. This depends on plan defaults that
// give the start and step named below.
HolePlan smallPlan(int points, int samples)
{
    HolePlan s;
    s.points = points;
    s.samples = samples;
    // Walls inside a short trace: start 0.18 m, 3.75 mm per sample.
    s.radius = 0.18 + 0.00375 * std::max(0, samples / 3);
    s.radiusAmplitude = 0.0;
    s.inclinationX = 0.0;
    s.burstLength = std::max(1, std::min(60, samples / 3));
    return s;
}

// An empty result stands for a negative point count; zero points still give a header.
QByteArray tczBytes(const TczPlan &plan)
{
    QByteArray out;
    if (plan.points < 0)
        return out;
    _cz_file_header h;
    std::memset(&h, 0, sizeof h);
    putVersion(h.szVersion, QByteArray("KAROVLIN TCZ VER20170821"));
    putText(h.szProject, 50, plan.project);
    putText(h.szNumber, 50, plan.number);
    h.fCzStep = plan.step;
    // countField lets the header state a count that differs from the points that follow.
    h.nCzPointCount = plan.countField >= 0 ? plan.countField : plan.points;
    h.nCzThickness = plan.thickness;
    // Both header forms come from the same struct; the old one is its first CZ_OLD_HEAD_SIZE
    // bytes.
    out.append(reinterpret_cast<const char *>(&h), plan.oldHeader ? CZ_OLD_HEAD_SIZE : FILE_HEAD_SIZE);
    for (int i = 0; i < plan.points; ++i) {
        _cz_point_info p;
        p.nValue = i;
        if (plan.profile == TczProfile::Sediment) {
            // Soft at the top, firmer with depth; never below half the point before (no collapse).
            const double d = plan.points > 1 ? double(i) / double(plan.points - 1) : 0.0;
            // Rises from 20 at the first point to about 180 at the last with a ripple of up to 4;
            // the exponent above 1 makes the rise steeper with depth.
            p.nPressure = int32_t(std::lround(20.0 + 160.0 * std::pow(d, 1.6) + 4.0 * std::sin(i * 0.35)));
            p.fAngle = float(2.0 + 13.0 * d + 1.5 * std::sin(i * 0.21));
            // The ripple can carry the angle past either end of its range, so it is held between 2
            // and 15.
            p.fAngle = std::min(15.0f, std::max(2.0f, p.fAngle));
        } else {
            // Linear values that reveal the index: point 3 gets 1030 and 0.03.
            p.nPressure = 1000 + 10 * i;
            p.fAngle = 0.01f * i;
        }
        append(out, p);
    }
    return out;
}

// The bytes are built before the file is opened, so a refused plan leaves an existing file
// untouched, while a failed write removes it.
bool writeTcz(const QString &path, const TczPlan &plan)
{
    const QByteArray bytes = tczBytes(plan);
    if (bytes.isEmpty())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok = f.write(bytes) == bytes.size() && f.flush();
    f.close();
    if (!ok)
        f.remove();
    return ok;
}

} // namespace synth
