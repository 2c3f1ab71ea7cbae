/*
 * Converts file headers between three layouts: the raw recording header, the 1.0 analysis
 * structure and the 2.0 header, whose first part holds raw fields and whose second part holds
 * analysis fields. Both routes to a raw header run through fillRawFromAnalysis, and 1.0 input is
 * first spread into a temporary 2.0 header by headerFromV1. The version text decides between raw
 * and analysis, 1.0 and 2.0, and 14 and 16 bit samples, so the converters rewrite its marker or
 * date along with the data. Outputs are cleared before they are filled, so the functions whose
 * input may share the output's memory work on a copy or build a local result.
 */
#include "HeaderConversion.h"

#include "Units.h"
#include "platform/Gb18030Field.h"

#include <QDateTime>
#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Report option bytes of a fresh analysis header (the param_config.xml defaults, with the
// largest-offset option switched on).
constexpr uint8_t kFreshReportOptions[REPORT_OPTION_COUNT] = {1, 1, 1, 0, 3, 1, 1, 1, 1, 1, 1,
                                                              1, 1, 1, 1, 0, 1, 1, 0, 1, 0, 0};

// "%d-%d-%d %d:%d" over a bounded copy of the date field: the values read before the first
// mismatch are kept, the rest stay 0.
void parseTestDate(const char *field, int size, int32_t out[5])
{
    // The copy holds at most 63 characters and is always terminated, so the scan below stops even
    // when the field itself is full and has no zero byte.
    char text[64];
    const int n = std::min(size, int(sizeof text) - 1);
    std::memcpy(text, field, n);
    text[n] = '\0';
    for (int i = 0; i < 5; ++i)
        out[i] = 0;
    static const char separators[5] = {'-', '-', ' ', ':', '\0'};
    const char *p = text;
    for (int i = 0; i < 5; ++i) {
        while (std::isspace(uchar(*p)))
            ++p;
        bool negative = false;
        if (*p == '+' || *p == '-') {
            negative = *p == '-';
            ++p;
        }
        // No digit here ends the parse with this value and the later ones still 0: "2024-5" gives
        // 2024, 5, 0, 0, 0.
        if (!std::isdigit(uchar(*p)))
            return;
        int64_t value = 0;
        while (std::isdigit(uchar(*p))) {
            // Capping at 2^40 keeps value * 10 + 9 far inside int64 however many digits follow,
            // and still exceeds int32, so the clamp below sees the overflow.
            value = std::min<int64_t>(value * 10 + (*p - '0'), int64_t(1) << 40);
            ++p;
        }
        value = negative ? -value : value;
        out[i] = int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        const char sep = separators[i];
        if (sep == ' ') {
            // A space in the pattern matches any run of white space, also none.
            continue;
        }
        // The fifth number has no separator after it, so trailing text is ignored.
        if (sep == '\0' || *p != sep)
            return;
        ++p;
    }
}

// Inverse of shapeFromHoleType for codes 1, 2, 3 and 5 to 9. Code 4 shares sub-type 1 with code 3
// and so comes back as 3. An unknown shape or a sub-type outside 0 to 5 gives 0.
int holeTypeFromShape(int shape, int trenchType)
{
    static const int trench[6] = {2, 3, 5, 6, 7, 8};
    switch (shape) {
    case 0: return 1;
    case 1: return (trenchType >= 0 && trenchType < 6) ? trench[trenchType] : 0;
    case 2: return 9;
    default: return 0;
    }
}

char *bytesOf(_fyk_file_header &h) { return reinterpret_cast<char *>(&h); }
const char *bytesOf(const _fyk_file_header &h) { return reinterpret_cast<const char *>(&h); }

// The raw part of `raw` from the analysis part of `src`; `src`'s version text is the source text.
void fillRawFromAnalysis(const _fyk_file_header &src, int32_t n, _fyk_file_header &raw)
{
    // This wipes the output before src is read, so src and raw must be different objects;
    // anaV2HeaderToOrgHeader makes a copy for that reason.
    std::memset(&raw, 0, sizeof raw);

    QString text = VersionText::decodeAll(src.szVersion);
    // The first marker found wins, in the order ANA, FYK, T14. The first two become ORG and T14
    // becomes A14, which keeps the 14-bit mark; a text with none of them is replaced whole by the
    // 16-bit raw text.
    if (text.contains(QLatin1String("ANA")))
        text.replace(QLatin1String("ANA"), QLatin1String("ORG"));
    else if (text.contains(QLatin1String("FYK")))
        text.replace(QLatin1String("FYK"), QLatin1String("ORG"));
    else if (!text.contains(QLatin1String("T14")))
        text = QString::fromLatin1(FykVersionText::Raw16);
    else
        text.replace(QLatin1String("T14"), QLatin1String("A14"));
    VersionText::store(raw.szVersion, Gb18030::encode(text));

    std::memcpy(raw.szProject, src.szProjectCopy, 49); // byte 73 stays zero
    std::memcpy(raw.szNumber, src.szNumberCopy, sizeof raw.szNumber);
    raw.nSampleLen = src.nSampleLenCopy;
    raw.nSampleRate = src.nSampleRateCopy;
    raw.fEncoderSpacing = src.fEncoderSpacingCopy;
    raw.nDelay = src.nDelayCopy;
    raw.nPointSpacing = 5;
    raw.fProbeDiameter = float(src.nProbeDiameter);
    raw.fDesignDepth = src.dDepth;
    // Whole millimetres become metres, 800 giving 0.8; the floating divisor keeps the fraction
    // that an integer division would drop.
    raw.fDesignDiameter = float(src.nDiameter / 1000.0);
    raw.fBuildDepth = src.fBuildDepthAna;
    raw.fMeasureDepth = src.fBuildDepthAna;
    const _dry_param_set dry = src.drySetCopy;
    // The dry set's speed applies only when its count equals n; otherwise the mud speed is used. n
    // is a parameter because a header built from 1.0 data has a zero nGroupCount, its count being
    // held in nPointCount.
    raw.fSoundSpeed = n == dry.nDryCount ? dry.fDrySoundSpeed : src.fMudSoundSpeedCopy;
    raw.nHoleMode = uint8_t(src.nDiameterRange & 0xFF);
    raw.nHoleType = uint8_t(holeTypeFromShape(src.nHoleShape, src.nTrenchType));
    raw.nGroupCount = n;

    // The same five numbers go to nTestTime, nTestTimeCopy and the raw tail. orgHeaderToAnaHeader
    // reads them back from nTestTimeCopy, so the places must stay equal.
    int32_t time[5];
    parseTestDate(src.szTestDate, sizeof src.szTestDate, time);
    for (int i = 0; i < 5; ++i) {
        raw.nTestTime[i] = time[i];
        raw.nTestTimeCopy[i] = time[i];
    }
    std::memcpy(bytesOf(raw) + RAW_TAIL_TIME_OFFSET, time, sizeof time);
    const int32_t zero = 0;
    std::memcpy(bytesOf(raw) + RAW_TAIL_ZERO_OFFSET, &zero, 4);

    raw.nMoveDirection = 0;
    for (int i = 0; i < CHANNEL_COUNT; ++i)
        raw.fWallDistance[i] = float(src.nWallDistanceMM[i] / 1000.0);
    raw.nXDirection = src.nXDirectionCopy;
    raw.nPoleLength = 235;
    raw.nCZDepthMM = metresToMillimetres(src.fCZDepth);
    raw.nZeroOffset = 32;
    // Tests the rewritten text, where a plain T14 has already become A14, so both spellings count
    // as 14 bit.
    raw.b16BitSample = (text.contains(QLatin1String("T14")) || text.contains(QLatin1String("A14"))) ? 0 : 1;
    // The dry set is copied as one block over the run of header fields starting at nDrySampleRate,
    // so the order and packing of those fields must match _dry_param_set.
    std::memcpy(bytesOf(raw) + offsetof(_fyk_file_header, nDrySampleRate), &dry, sizeof dry);
}

// A whole header whose analysis part is the 1.0 data block and whose text is the 1.0 text.
void headerFromV1(const _ana_info_v1 &v1, _fyk_file_header &h)
{
    // Everything outside the text and the analysis part stays zero, nGroupCount included, so
    // callers pass the 1.0 point count on separately.
    std::memset(&h, 0, sizeof h);
    std::memcpy(h.szVersion, v1.szVersion, sizeof h.szVersion);
    std::memcpy(bytesOf(h) + ANA_PART_OFFSET, v1.dataBlock, ANA_PART_SIZE);
}

} // namespace

namespace VersionText {

QString decodeAll(const char *field24)
{
    // The explicit length carries the decoding past zero bytes, so a date stored after zero
    // padding is still seen.
    return Gb18030::decode(QByteArray(field24, 24));
}

QByteArray upToZero(const char *field24)
{
    // A full field has no terminator, so the search for a zero is bounded to 24 bytes.
    return QByteArray(field24, int(strnlen(field24, 24)));
}

int versionCode(const char *field24)
{
    QString text = decodeAll(field24);
    // Trailing zeros are padding: a short text followed by its date still reads as dated.
    while (text.endsWith(QChar(0)))
        text.chop(1);
    // Raw markers are tested first, so a text holding both ORG and FYK counts as raw. A14 counts
    // only with the KAROVLIN prefix.
    if (text.contains(QLatin1String("ORG")) || text.contains(QLatin1String("KAROVLIN A14")))
        return FykVersionRaw;
    if (text.contains(QLatin1String("ANA")) || text.contains(QLatin1String("FYK")) || text.contains(QLatin1String("T14"))) {
        bool ok = false;
        // "KAROVLIN T14", four zeros and "20240101" end in 20240101, which is above the limit and
        // reads as 2.0. Undated, the last eight characters are "VLIN T14", which is no number, so
        // the text reads as 1.0.
        const qlonglong date = text.right(8).toLongLong(&ok);
        return (ok && date > 20239999) ? FykVersionAna20 : FykVersionAna10;
    }
    return FykVersionInvalid;
}

bool isRaw(const char *field24)
{
    return versionCode(field24) == FykVersionRaw;
}

bool isAnalysis(const char *field24)
{
    const int code = versionCode(field24);
    return code == FykVersionAna10 || code == FykVersionAna20;
}

bool isAnalysis14(const char *field24)
{
    // Unlike versionCode, this ignores a marker that stands after the first zero byte.
    return upToZero(field24).contains("T14");
}

QByteArray withDate(const char *field24, const char *date8)
{
    const QString text = Gb18030::decode(upToZero(field24)).left(16);
    QByteArray bytes = Gb18030::encode(text);
    // Sixteen characters can take more than 16 bytes once encoded, so the bytes are cut again; the
    // padding count below must not go negative. "KAROVLIN T14" has 12 bytes and gets 4 zeros.
    bytes.truncate(Gb18030::boundaryPrefix(bytes.constData(), bytes.size(), 16));
    bytes.append(QByteArray(16 - bytes.size(), '\0'));
    bytes.append(date8, 8);
    return bytes;
}

void store(char *field24, const QByteArray &bytes)
{
    // A text of 24 bytes leaves no terminating zero, so readers must bound their access to the
    // field, as upToZero does.
    std::memset(field24, 0, 24);
    const int n = Gb18030::boundaryPrefix(bytes.constData(), bytes.size(), 24);
    std::memcpy(field24, bytes.constData(), n);
}

} // namespace VersionText

void anaV2HeaderToOrgHeader(const _fyk_file_header &ana, _fyk_file_header &raw)
{
    if (&ana == &raw) {
        const _fyk_file_header copy = ana;
        fillRawFromAnalysis(copy, copy.nGroupCount, raw);
        return;
    }
    fillRawFromAnalysis(ana, ana.nGroupCount, raw);
}

void anaV1HeaderToOrgHeader(const _ana_info_v1 &v1, _fyk_file_header &raw)
{
    _fyk_file_header src;
    headerFromV1(v1, src);
    fillRawFromAnalysis(src, v1.nPointCount, raw);
}

void anaV1HeaderToAnaV2Header(const _ana_info_v1 &v1, _file_header_info &record)
{
    _fyk_file_header src;
    headerFromV1(v1, src);
    _fyk_file_header &out = record.fyk;
    fillRawFromAnalysis(src, v1.nPointCount, out);
    // Must follow fillRawFromAnalysis, which has stored a raw marker in the text. The analysis
    // text is rebuilt from the 1.0 one, and the sample flag is then worked out again from it.
    VersionText::store(out.szVersion, VersionText::withDate(v1.szVersion, FykVersionText::Ana20Date));
    out.b16BitSample = (VersionText::upToZero(out.szVersion).contains("T14")
                        || VersionText::upToZero(out.szVersion).contains("A14")) ? 0 : 1;
    // Comes last because fillRawFromAnalysis clears the whole header and writes the raw tail,
    // which the data block has to replace.
    std::memcpy(bytesOf(out) + ANA_PART_OFFSET, v1.dataBlock, ANA_PART_SIZE);
}

void anaV2HeaderToAnaV1Header(const _file_header_info &record, _ana_info_v1 &v1)
{
    const _fyk_file_header &h = record.fyk;
    _ana_info_v1 out;
    std::memset(&out, 0, sizeof out);
    // This date lies below the limit in versionCode, so an analysis text reads as 1.0 afterwards.
    VersionText::store(out.szVersion, VersionText::withDate(h.szVersion, "20170821"));
    out.nSize = ANA_INFO_V1_SIZE;
    out.nVersion = ANA_INFO_V1_VERSION;
    std::memcpy(out.dataBlock, bytesOf(h) + ANA_PART_OFFSET, ANA_PART_SIZE);
    out.nPointCount = h.nGroupCount;
    const int16_t diameter = metresToMillimetres16(h.fDesignDiameter);
    // Replaces the diameter that came with the block by the one from the raw part, so it must
    // follow the block copy. The offset counts from the start of the structure, hence the
    // subtraction.
    std::memcpy(out.dataBlock + AnaV1Offset::Diameter - ANA_V1_BLOCK_OFFSET, &diameter, sizeof diameter);
    out.nEndMark = ANA_INFO_V1_END_MARK;
    v1 = out;
}

void orgHeaderToAnaHeader(const _fyk_file_header &rawIn, _file_header_info &record)
{
    const _fyk_file_header raw = rawIn; // the output may be the same memory
    _fyk_file_header &h = record.fyk;
    std::memset(&h, 0, sizeof h);

    QString text = VersionText::decodeAll(raw.szVersion);
    bool sixteen = true;
    if (text.contains(QLatin1String("ORG"))) {
        text.replace(QLatin1String("ORG"), QLatin1String("FYK"));
    } else if (text.contains(QLatin1String("A14"))) {
        text.replace(QLatin1String("A14"), QLatin1String("T14"));
        sixteen = false;
    } else {
        text = QString::fromLatin1(FykVersionText::Ana10);
    }
    VersionText::store(h.szVersion, Gb18030::encode(text));

    // Raw part as it was (the version text aside).
    std::memcpy(bytesOf(h) + 24, bytesOf(raw) + 24, ANA_PART_OFFSET - 24);
    // Overrides the flag just copied with the raw part, so that it agrees with the marker chosen
    // above.
    h.b16BitSample = sixteen ? 1 : 0;

    std::memcpy(h.szProjectCopy, raw.szProject, sizeof h.szProjectCopy);
    std::memcpy(h.szNumberCopy, raw.szNumber, sizeof h.szNumberCopy);
    Gb18030::encodeField(QStringLiteral("KR-P640"), h.szDeviceType);
    Gb18030::encodeField(QStringLiteral("Ultrasonic Method"), h.szTestMethod);
    Gb18030::encodeField(QStringLiteral("Auto Ultrasonic Drilling Hole & Trench Tester"), h.szDeviceName);
    Gb18030::encodeField(QStringLiteral("Ultrasonic Drilling Hole (Trench) Testing Report"), h.szTitle);
    h.nCreateTime = int32_t(QDateTime::currentSecsSinceEpoch());
    int32_t time[5];
    std::memcpy(time, bytesOf(raw) + offsetof(_fyk_file_header, nTestTimeCopy), sizeof time);
    // Zero-padded so that parseTestDate can read it back: 2024, 5, 1, 8, 3 becomes "2024-05-01
    // 08:03".
    const QString date = QStringLiteral("%1-%2-%3 %4:%5")
                             .arg(time[0], 4, 10, QLatin1Char('0'))
                             .arg(time[1], 2, 10, QLatin1Char('0'))
                             .arg(time[2], 2, 10, QLatin1Char('0'))
                             .arg(time[3], 2, 10, QLatin1Char('0'))
                             .arg(time[4], 2, 10, QLatin1Char('0'));
    Gb18030::copyField(date.toUtf8(), h.szTestDate);

    h.dDepth = raw.fDesignDepth;
    h.fBuildDepthAna = raw.fBuildDepth;
    h.nProbeDiameter = truncTo<int16_t>(raw.fProbeDiameter);
    h.nPoleLengthCopy = raw.nPoleLength;
    h.nSampleLenCopy = raw.nSampleLen;
    h.nSampleRateCopy = raw.nSampleRate;
    h.nDelayCopy = raw.nDelay;
    h.fEncoderSpacingCopy = raw.fEncoderSpacing;
    for (int i = 0; i < 5; ++i)
        h.nAnaTestTime[i] = int16_t(time[i]);
    h.nDiameterRange = raw.nHoleMode;
    std::memcpy(&h.drySetCopy, bytesOf(raw) + offsetof(_fyk_file_header, nDrySampleRate), sizeof(_dry_param_set));
    h.fMudSoundSpeedCopy = raw.fSoundSpeed;
    h.fTestDepth = raw.fBuildDepth;
    h.nXDirectionCopy = raw.nXDirection;

    // Both 800.0 and 0.8 reach the conversion as 0.8; exactly 500.0 still counts as metres.
    const double d = raw.fDesignDiameter;
    // A value above 500 was recorded in millimetres already.
    h.nDiameter = d > 500.0 ? metresToMillimetres16(d / 1000.0) : metresToMillimetres16(d);

    h.nTrenchType = 0; // codes without a sub-type give the first one
    shapeFromHoleType(raw.nHoleType, h.nHoleShape, h.nTrenchType);
    for (int i = 0; i < CHANNEL_COUNT; ++i) {
        const int mm = truncTo<int16_t>(raw.fWallDistance[i]);
        // Compares with h.nDiameter, so the diameter must be set before this loop. A distance
        // below 1 or not below the diameter becomes half of it: with 800, both 0 and 900 give 400.
        h.nWallDistanceMM[i] = int16_t((mm < 1 || mm >= h.nDiameter) ? h.nDiameter / 2 : mm);
    }

    h.nReserved886 = 100;
    h.nReserved912 = 1;
    h.fReserved916 = 1.5f;
    h.nReserved950 = 20;
    h.nReserved952 = 1;
    h.fReserved956 = 0.0f;
    h.nMudZeroOffset = 32;
    h.nReserved966 = 70;
    h.nReserved968 = 10;
    h.nReserved970 = 2;
    h.nReserved972 = 1;
    h.nReserved974 = 1;
    setAnalysisDisplayDefaults(h);
    std::memcpy(h.reportOptions, kFreshReportOptions, REPORT_OPTION_COUNT);
    h.nReserved5580 = 0;
}

// Sets only the fields named here and clears nothing, so a caller wanting a fresh header must zero
// it first, as orgHeaderToAnaHeader does.
void setAnalysisDisplayDefaults(_fyk_file_header &h)
{
    h.nZoomScale = 1;
    h.nGrayThreshold = 30;
    h.fDiameterTolerance = 100.0f;
    h.fVerticalityTolerance = 0.5f;
    h.fTableInterval = 1.0f;
    h.nReserved1102 = 1;
    for (int k = 0; k < CHANNEL_COUNT; ++k) {
        h.nGain[k] = 1;
        h.bChannelEnabled[k] = 1;
    }
    h.bColorImage = 1;
    h.nAdjustThreshold = 20;
    h.fReserved1204 = 1.0f;
    h.nReserved1212 = 100;
    h.nCalcEnd = -1;
    h.bVerticalityByMax = 1;
    h.nImageFilterParam1 = 100;
    h.nImageFilterParam2 = 300;
    h.bImageFilterForward = 1;
}

// Codes 1 and 9 leave trenchType untouched, as do codes without a sub-type, so the caller must
// give it a value beforehand.
void shapeFromHoleType(int holeType, int16_t &holeShape, uint8_t &trenchType)
{
    switch (holeType) {
    case 1:
        holeShape = 0;
        return;
    case 9:
        holeShape = 2;
        return;
    default:
        break;
    }
    holeShape = 1;
    switch (holeType) {
    case 2: trenchType = 0; break;
    case 3: case 4: trenchType = 1; break;
    case 5: trenchType = 2; break;
    case 6: trenchType = 3; break;
    case 7: trenchType = 4; break;
    case 8: trenchType = 5; break;
    default: break;
    }
}
