#include "Synth.h"

#include "core/FykRecords.h"

#include "platform/Gb18030Field.h"

#include <QFile>

#include <cmath>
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
constexpr uint8_t kReportOptionDefaults[REPORT_OPTION_COUNT] = {1, 1, 1, 0, 3, 1, 1, 1, 1, 1, 1,
                                                                1, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0};

// Writes text into a fixed field: GB18030, cut on a character so that a zero byte follows.
void putText(char *field, int size, const QString &text)
{
    Gb18030::encodeField(text, field, size);
}

void putVersion(char *field, const QByteArray &text)
{
    std::memset(field, 0, 24);
    std::memcpy(field, text.constData(), std::min(24, int(text.size())));
}

template <typename T>
void append(QByteArray &out, const T &value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof(T));
}

QByteArray defaultVersionText(const HoleSpec &spec, FileVersion version)
{
    if (!spec.versionText.isNull())
        return spec.versionText;
    switch (version) {
    case FileVersion::Raw16: return FykVersionText::Raw16;
    case FileVersion::Raw14: return FykVersionText::Raw14;
    case FileVersion::Ana10: return spec.sample14 ? QByteArray("KAROVLIN T14") : QByteArray(FykVersionText::Ana10);
    case FileVersion::Ana20:
        return spec.sample14 ? QByteArray("KAROVLIN T14\0\0\0\0" "20240101", 24) : QByteArray(FykVersionText::Ana20);
    }
    return {};
}

bool is14(const HoleSpec &spec, FileVersion)
{
    return spec.sample14;
}

int holeTypeOf(const HoleSpec &spec)
{
    static const int trench[6] = {2, 3, 5, 6, 7, 8};
    switch (spec.shape) {
    case Shape::Round: return 1;
    case Shape::SquarePile: return 9;
    case Shape::Trench: return (spec.trenchType >= 0 && spec.trenchType < 6) ? trench[spec.trenchType] : 0;
    }
    return 0;
}

// The header as this generator's instrument and analysis program would write it.
std::unique_ptr<_fyk_file_header> makeHeader(const HoleSpec &spec, const HoleTruth &truth, FileVersion version)
{
    std::unique_ptr<_fyk_file_header> h(new _fyk_file_header);
    std::memset(h.get(), 0, sizeof(_fyk_file_header));
    const bool analysis = version == FileVersion::Ana10 || version == FileVersion::Ana20;
    const int n = spec.headerCountOverride >= 0 ? spec.headerCountOverride : spec.points;
    const int holeMode = spec.dryCount > 0 ? 7 : 1;
    const float designDepth = float((spec.firstDepthIndex + spec.points) * spec.encoderSpacing / 1000.0);
    const int time[5] = {2024, 5, 17, 9, 30};

    putVersion(h->szVersion, defaultVersionText(spec, version));
    putText(h->szProject, 50, spec.project);
    putText(h->szNumber, 50, spec.number);
    h->nSampleLen = int16_t(spec.samples);
    h->nSampleRate = int16_t(spec.sampleRate);
    h->fEncoderSpacing = spec.encoderSpacing;
    h->nDelay = int16_t(spec.delay);
    h->nPointSpacing = 5;
    h->fProbeDiameter = spec.probeDiameter;
    h->fDesignDepth = designDepth;
    h->fDesignDiameter = float(spec.designDiameterMM / 1000.0);
    h->fBuildDepth = designDepth;
    h->fMeasureDepth = designDepth;
    h->fSoundSpeed = spec.soundSpeed;
    h->nHoleMode = uint8_t(holeMode);
    h->nHoleType = uint8_t(holeTypeOf(spec));
    h->nGroupCount = n;
    for (int i = 0; i < 5; ++i) {
        h->nTestTime[i] = time[i];
        h->nTestTimeCopy[i] = time[i];
    }
    h->nPoleLength = 235;
    h->nZeroOffset = int16_t(spec.zeroOffset);
    h->b16BitSample = is14(spec, version) ? 0 : 1;
    h->nDrySampleRate = int16_t(spec.drySampleRate);
    h->nDryDelay = int16_t(spec.dryDelay);
    h->fDrySoundSpeed = spec.drySoundSpeed;
    h->nDryZeroOffset = int16_t(spec.dryZeroOffset);
    h->nDryStart = 0;
    h->nDryCount = spec.dryCount;

    // Mouth wall distance: the first mud point's walls, in mm.
    int mouth[4] = {0, 0, 0, 0};
    for (const PointTruth &p : truth.points) {
        if (p.dry)
            continue;
        for (int i = 0; i < 4; ++i)
            mouth[i] = int(std::lround(p.wall[kDirOfWallIndex[i]] * 1000.0));
        break;
    }
    for (int i = 0; i < 4; ++i)
        h->fWallDistance[i] = analysis ? float(mouth[i] / 1000.0) : spec.presetWall[i];
    if (!analysis)
        return h;

    putText(h->szProjectCopy, 50, spec.project);
    putText(h->szNumberCopy, 50, spec.number);
    putText(h->szDeviceType, 50, QStringLiteral("KR-P640"));
    putText(h->szTestMethod, 50, QStringLiteral("Ultrasonic Method"));
    putText(h->szUnit, 80, QStringLiteral("Synthetic testing unit"));
    putText(h->szName, 50, QStringLiteral("Tester"));
    putText(h->szDeviceName, 50, QStringLiteral("Auto Ultrasonic Drilling Hole & Trench Tester"));
    h->nCreateTime = 1715938200;
    putText(h->szTestDate, 23, QStringLiteral("2024-05-17 09:30"));
    putText(h->szTitle, 61, QStringLiteral("Ultrasonic Drilling Hole (Trench) Testing Report"));
    h->dDepth = designDepth;
    h->nDiameter = int16_t(spec.designDiameterMM);
    h->nReserved886 = 100;
    h->nProbeDiameter = int16_t(spec.probeDiameter);
    h->fBuildDepthAna = designDepth;
    h->nPoleLengthCopy = 235;
    if (spec.shape == Shape::SquarePile) {
        h->nSquareSide1 = int16_t(spec.designDiameterMM);
        h->nSquareSide2 = int16_t(spec.designDiameterMM);
    }
    h->nReserved912 = 1;
    h->fReserved916 = 355.0f;
    h->fReserved920 = 1.5f;
    h->nSampleLenCopy = int16_t(spec.samples);
    h->nSampleRateCopy = int16_t(spec.sampleRate);
    h->nDelayCopy = int16_t(spec.delay);
    h->nReserved950 = 20;
    h->nReserved952 = 1;
    h->fEncoderSpacingCopy = spec.encoderSpacing;
    h->nMudZeroOffset = int16_t(spec.zeroOffset);
    h->nReserved966 = 70;
    h->nReserved968 = 10;
    h->nReserved970 = 2;
    h->nReserved972 = 1;
    h->nReserved974 = 1;
    for (int i = 0; i < 5; ++i)
        h->nAnaTestTime[i] = int16_t(time[i]);
    h->nDiameterRange = int16_t(holeMode);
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
    h->nHoleShape = int16_t(spec.shape);
    h->nAdjustThreshold = 20;
    h->fReserved1204 = 1.0f;
    h->nReserved1212 = 100;
    h->nCalcStart = 0;
    h->nCalcEnd = -1;
    h->fMudSoundSpeedCopy = spec.soundSpeed;
    h->bVerticalityByMax = 1;
    h->nTrenchType = uint8_t(spec.shape == Shape::Trench ? spec.trenchType : 0);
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

bool emitFyk(const HoleSpec &given, FileVersion version, const Sink &sink)
{
    const HoleSpec spec = specFor(given, version);
    if (spec.samples < 1 || spec.samples > MAX_SAMPLE_LEN || spec.points < 0 || spec.sampleRate <= 0
        || spec.encoderSpacing <= 0.0f)
        return false;
    const HoleTruth truth = computeTruth(spec);
    const auto header = makeHeader(spec, truth, version);
    const int S = spec.samples;
    const bool fourteen = is14(spec, version);

    auto amplitudes = [&](int i, int dir, std::vector<int16_t> &out) {
        out.resize(S);
        for (int j = 0; j < S; ++j)
            out[j] = int16_t(expectedAmplitude(spec, truth, i, dir, j));
    };
    auto firstWave = [&](int i, int dir) { return spec.storeTrueFirstWave ? truth.points[i].onset[dir] : spec.storedFirstWave; };
    auto travel = [&](int i, int dir) { return spec.storeTrueFirstWave ? truth.points[i].travelTime[dir] : 0; };
    auto wordA = [&](int i, int dir) { return spec.fillReservedWords ? 1000 * i + 10 * dir + 1 : 0; };
    auto wordB = [&](int i, int dir) { return spec.fillReservedWords ? 1000 * i + 10 * dir + 2 : 0; };

    std::vector<int16_t> amp;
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
        for (int i = 0; i < spec.points; ++i) {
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
    for (int i = 0; i < spec.points; ++i) {
        group.clear();
        append(group, truth.points[i].depthMM);
        for (int c = 0; c < 4; ++c) {
            amplitudes(i, kDirOfRawChannel[c], amp);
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
    for (int i = 0; i < spec.points; ++i) {
        std::memset(rec.get(), 0, sizeof(_ana_data_info));
        rec->nDepthIndex = truth.points[i].depthIndex;
        for (int dir = 0; dir < 4; ++dir) {
            rec->nFirstWavePos[dir] = firstWave(i, dir);
            rec->nReservedA[dir] = wordA(i, dir);
            rec->nReservedB[dir] = wordB(i, dir);
            rec->nTravelTime[dir] = travel(i, dir);
            amplitudes(i, dir, amp);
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

HoleSpec specFor(const HoleSpec &spec, FileVersion version)
{
    HoleSpec s = spec;
    if (version == FileVersion::Raw14)
        s.sample14 = true;
    else if (version == FileVersion::Raw16)
        s.sample14 = false;
    return s;
}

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

HoleTruth computeTruth(const HoleSpec &spec)
{
    HoleTruth t;
    const double mudPeriodUs = 1000.0 / spec.sampleRate;
    t.mudStart = ((spec.delay - spec.zeroOffset) * double(spec.soundSpeed) / 1e6 + spec.probeDiameter / 1000.0) / 2.0;
    t.mudStep = mudPeriodUs * spec.soundSpeed / 2e6;
    const double dryPeriodUs = spec.drySampleRate > 0 ? 1000.0 / spec.drySampleRate : 0.0;
    t.dryStart = ((spec.dryDelay - spec.dryZeroOffset) * double(spec.drySoundSpeed) / 1e6 + spec.probeDiameter / 1000.0) / 2.0;
    t.dryStep = dryPeriodUs * spec.drySoundSpeed / 2e6;

    t.points.resize(std::max(0, spec.points));
    for (int i = 0; i < spec.points; ++i) {
        PointTruth &p = t.points[i];
        p.depthIndex = spec.firstDepthIndex + i;
        p.depthMM = float(p.depthIndex * double(spec.encoderSpacing));
        p.dry = i < spec.dryCount;
        p.start = p.dry ? t.dryStart : t.mudStart;
        p.step = p.dry ? t.dryStep : t.mudStep;
        const double periodUs = p.dry ? dryPeriodUs : mudPeriodUs;
        const int delay = p.dry ? spec.dryDelay : spec.delay;
        const int zero = p.dry ? spec.dryZeroOffset : spec.zeroOffset;

        const double z = i * spec.encoderSpacing / 1000.0;
        std::array<double, 4> w;
        if (spec.walls) {
            w = spec.walls(i, z);
        } else {
            p.radius = spec.radius;
            if (spec.radiusPeriod > 0)
                p.radius += spec.radiusAmplitude * std::sin(2.0 * kPi * z / spec.radiusPeriod);
            p.cx = spec.inclinationX * z;
            if (spec.staircaseCentre)
                p.cx = t.mudStep * std::floor(spec.inclinationX * z / t.mudStep + 1e-9);
            p.cy = spec.inclinationY * z;
            const double R2 = p.radius * p.radius;
            const double alongX = std::sqrt(std::max(0.0, R2 - p.cy * p.cy));
            const double alongY = std::sqrt(std::max(0.0, R2 - p.cx * p.cx));
            w[0] = -p.cy + alongY; // Y'
            w[1] = p.cx + alongX;  // X
            w[2] = p.cy + alongY;  // Y
            w[3] = -p.cx + alongX; // X'
        }
        for (int d = 0; d < 4; ++d) {
            int k = p.step > 0 ? int(std::lround((w[d] - p.start) / p.step)) : 0;
            k = std::max(0, std::min(spec.samples - 1, k));
            p.onset[d] = k;
            p.wall[d] = p.start + k * p.step;
            p.travelTime[d] = int(std::lround(k * periodUs)) + delay - zero;
        }
    }
    return t;
}

int expectedAmplitude(const HoleSpec &spec, const HoleTruth &truth, int point, int dir, int j)
{
    const int b = truth.points[point].onset[dir];
    int s = 0;
    if (j >= b && j < b + spec.burstLength && spec.burstPeriod > 0)
        s = int(std::lround(spec.burstAmplitude * std::sin(2.0 * kPi * (j - b) / spec.burstPeriod)));
    s = std::max(-2448, std::min(2450, s));
    if (!spec.sample14)
        return s;
    return std::max(1, std::min(2449, 1225 + s / 2));
}

uint16_t encode16(int a)
{
    a = std::max(-2448, std::min(2450, a));
    if (a >= 0) {
        const int up = (a * 32768 + 2449) / 2450; // ceil
        return uint16_t((65536 - up) & 0xFFFF);
    }
    return uint16_t(((1 - a) * 32768 + 2449) / 2450);
}

uint16_t encode14(int a)
{
    a = std::max(1, std::min(2449, a));
    const int m = (a * 16384 + 2449) / 2450; // ceil
    return uint16_t(~m & 0x3FFF);
}

QByteArray fykBytes(const HoleSpec &spec, FileVersion version)
{
    QByteArray out;
    if (!emitFyk(spec, version, [&](const QByteArray &b) { out.append(b); return true; }))
        return {};
    return out;
}

bool writeFyk(const QString &path, const HoleSpec &spec, FileVersion version)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray buffer;
    auto flushBuffer = [&]() { bool ok = f.write(buffer) == buffer.size(); buffer.clear(); return ok; };
    bool ok = emitFyk(spec, version, [&](const QByteArray &b) {
        buffer.append(b);
        return buffer.size() < (4 << 20) || flushBuffer();
    });
    ok = ok && flushBuffer() && f.flush();
    f.close();
    if (!ok)
        f.remove();
    return ok;
}

HoleSpec performanceSpec()
{
    HoleSpec s;
    s.points = 2000;
    s.samples = 4096;
    return s;
}

HoleSpec mixedHoleSpec()
{
    HoleSpec s;
    s.dryCount = 40;
    return s;
}

HoleSpec smallSpec(int points, int samples)
{
    HoleSpec s;
    s.points = points;
    s.samples = samples;
    // Walls inside a short trace: start 0.18 m, 3.75 mm per sample.
    s.radius = 0.18 + 0.00375 * std::max(0, samples / 3);
    s.radiusAmplitude = 0.0;
    s.inclinationX = 0.0;
    s.burstLength = std::max(1, std::min(60, samples / 3));
    return s;
}

QByteArray tczBytes(const TczSpec &spec)
{
    QByteArray out;
    if (spec.points < 0)
        return out;
    _cz_file_header h;
    std::memset(&h, 0, sizeof h);
    putVersion(h.szVersion, QByteArray("KAROVLIN TCZ VER20170821"));
    putText(h.szProject, 50, spec.project);
    putText(h.szNumber, 50, spec.number);
    h.fCzStep = spec.step;
    h.nCzPointCount = spec.countField >= 0 ? spec.countField : spec.points;
    h.nCzThickness = spec.thickness;
    out.append(reinterpret_cast<const char *>(&h), spec.oldHeader ? CZ_OLD_HEAD_SIZE : FILE_HEAD_SIZE);
    for (int i = 0; i < spec.points; ++i) {
        _cz_point_info p;
        p.nValue = i;
        p.nPressure = 1000 + 10 * i;
        p.fAngle = 0.01f * i;
        append(out, p);
    }
    return out;
}

bool writeTcz(const QString &path, const TczSpec &spec)
{
    const QByteArray bytes = tczBytes(spec);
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
