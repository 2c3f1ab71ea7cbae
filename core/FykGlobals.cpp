/*
 * Keeps the state of the open recording and the display modes in plain globals behind thin
 * accessors, and scales pixel sizes and style sheets. Setters store the value as given, except
 * that the sample length is clamped, the shift channel is checked and flags become 0 or 1.
 * setGroupRanges takes the medium as an argument and leaves g_nHoleMedium alone, so the two are
 * set separately. scaled and scaleStyleSheet both go through roundHalfUp and so round alike. Only
 * the random generator's state is atomic; the other values rely on the threading rule in the
 * header.
 */
#include "FykGlobals.h"

#include "SysConfig.h"

#include <QRegularExpression>
#include <atomic>
#include <cmath>
#include <limits>

int g_nSectionMode = 3;
std::pair<int, int> g_nMudGroupRange(-1, -1);
std::pair<int, int> g_nDryGroupRange(-1, -1);
// With 4, isMudHoleFile, isDryHoleFile and isMixedHoleFile are all false until setHoleMedium
// stores 0, 1 or 2.
int g_nHoleMedium = 4;
int g_nSampleLength = 4096;
uint8_t g_b16BitSample = 1;
float g_fDryMudRangeRatio = 1.0f;
int g_nSignalShift[4] = {0, 0, 0, 0};
uint8_t g_bCkFileOpened = 0;
uint8_t g_bFileKindFlag2 = 0;
uint8_t g_bCzFileOpened = 0;
uint8_t g_bSignalTranslation = 0;
uint8_t g_bSignalProcessMode = 0;
uint8_t g_bManualAdjust = 0;
uint8_t g_bShowDataList = 0;
double g_dScreenScale = 1.0;
double g_dPrintScale = 3.125;
double g_dLogicalDpiScale = 96.0 / 72.0;

QString directionName(int channel)
{
    switch (channel) {
    case 0: return QStringLiteral("Y'");
    case 1: return QStringLiteral("X");
    case 2: return QStringLiteral("Y");
    case 3: return QStringLiteral("X'");
    default: return QStringLiteral("ERR");
    }
}

// Holds the same mapping as kDirectionOfWallIndex in FykRecords.h, so the two must change
// together.
int wallSlotToDirection(int slot)
{
    switch (slot) {
    case 0: return 1;
    case 1: return 3;
    case 2: return 2;
    case 3: return 0;
    default: return 1;
    }
}

qint64 focusWithHighWord(qint64 index, int16_t value)
{
    const quint64 low = quint64(index) & 0xFFFFu;
    // Going through quint16 keeps a negative value's sign bits out of the shift; the sign is added
    // by upper. Index 0x00020005 gives 0x00030005 for value 3 and 0xFFFFFFFFFFFF0005 for -1.
    const quint64 high = quint64(quint16(value)) << 16;
    const quint64 upper = value < 0 ? 0xFFFFFFFF00000000ull : 0u;
    return qint64(upper | high | low);
}

qint64 focusWithLowWord(qint64 index, int16_t value)
{
    return qint64((quint64(index) & ~quint64(0xFFFFu)) | quint64(quint16(value)));
}

qint64 focusWithUpperHalf(qint64 index, int16_t value)
{
    // The sign extension happens in the step to qint32, before the shift: low word 5 with value -1
    // gives 0xFFFFFFFF00000005.
    const quint64 upper = quint64(quint32(qint32(value))) << 32;
    return qint64(upper | (quint64(index) & 0xFFFFu));
}

quint16 highWord(qint32 word) { return quint16(quint32(word) >> 16); }
quint16 lowWord(qint32 word) { return quint16(quint32(word) & 0xFFFFu); }

int sampleLength() { return g_nSampleLength; }
// The upper bound equals MAX_SAMPLE_LEN, the slot length of the record arrays; 100 is stored as
// 400.
void setSampleLength(int n) { g_nSampleLength = n < 400 ? 400 : (n > 4096 ? 4096 : n); }
std::pair<int, int> getMudGroupRange() { return g_nMudGroupRange; }
void setMudGroupRange(int first, int last) { g_nMudGroupRange = {first, last}; }
std::pair<int, int> getDryGroupRange() { return g_nDryGroupRange; }
void setDryGroupRange(int first, int last) { g_nDryGroupRange = {first, last}; }
namespace {
// Records first .. first + count - 1, or (-1, -1) when the part holds none (or would reach
// past what an index can name).
std::pair<int, int> part(qint64 first, qint64 count)
{
    // Computed in 64 bits so that a large start plus count cannot overflow before the range test.
    // Start 100 with count 50 gives last = 149.
    const qint64 last = first + count - 1;
    if (count <= 0 || last > std::numeric_limits<int>::max() || first < std::numeric_limits<int>::min())
        return {-1, -1};
    return {int(first), int(last)};
}
} // namespace

void setGroupRanges(int medium, int groupCount, int dryStart, int dryCount)
{
    std::pair<int, int> mud, dry;
    switch (medium) {
    case 0:
        mud = part(0, groupCount);
        dry = {-1, -1};
        break;
    case 1:
        mud = {-1, -1};
        dry = part(dryStart, dryCount);
        break;
    case 2:
        dry = part(dryStart, dryCount);
        // The mud part starts right after the dry one: dryStart 0, dryCount 30 and groupCount 100
        // give dry (0, 29) and mud (30, 99). The operands are widened first so the sum is not
        // formed in int.
        mud = part(qint64(dryStart) + dryCount, qint64(groupCount) - dryCount);
        break;
    default:
        return;
    }
    // Stored only after both are known, so the early return for another medium changes neither.
    g_nMudGroupRange = mud;
    g_nDryGroupRange = dry;
}

int holeMedium() { return g_nHoleMedium; }
void setHoleMedium(int medium) { g_nHoleMedium = medium; }
int holeMediumFromHoleMode(int holeMode) { return holeMode > 6 ? 2 : (holeMode >= 4 ? 1 : 0); }
bool isMudHoleFile() { return g_nHoleMedium == 0; }
bool isDryHoleFile() { return g_nHoleMedium == 1; }
bool isMixedHoleFile() { return g_nHoleMedium == 2; }
void setSample16Bit(bool on) { g_b16BitSample = on ? 1 : 0; }
bool isSample16Bit() { return g_b16BitSample != 0; }
void setDryMudRangeRatio(float ratio) { g_fDryMudRangeRatio = ratio; }
float dryMudRangeRatio() { return g_fDryMudRangeRatio; }
void setCkFileOpened(bool on) { g_bCkFileOpened = on ? 1 : 0; }
bool isCkFileOpened() { return g_bCkFileOpened != 0; }
void setFileKindFlag2(bool on) { g_bFileKindFlag2 = on ? 1 : 0; }
bool isFileKindFlag2() { return g_bFileKindFlag2 != 0; }
void setCzFileOpened(bool on) { g_bCzFileOpened = on ? 1 : 0; }
bool isCzFileOpened() { return g_bCzFileOpened != 0; }

int getSignalShift(int channel)
{
    if (channel < 0 || channel > 3) {
        qWarning("getSignalShift: channel %d out of range", channel);
        return 0;
    }
    return g_nSignalShift[channel];
}

void setSignalShift(int channel, int value)
{
    if (channel < 0 || channel > 3) {
        qWarning("setSignalShift: channel %d out of range", channel);
        return;
    }
    g_nSignalShift[channel] = value;
}

void setSignalTranslation(bool on) { g_bSignalTranslation = on ? 1 : 0; }
bool isSignalTranslation() { return g_bSignalTranslation != 0; }
void setSignalProcessMode(bool on) { g_bSignalProcessMode = on ? 1 : 0; }
bool isSignalProcessMode() { return g_bSignalProcessMode != 0; }
void setManualAdjust(bool on) { g_bManualAdjust = on ? 1 : 0; }
bool isManualAdjust() { return g_bManualAdjust != 0; }
void setShowDataList(bool on) { g_bShowDataList = on ? 1 : 0; }
bool isShowDataList() { return g_bShowDataList != 0; }
void setSectionMode(int mode) { g_nSectionMode = mode; }
int sectionMode() { return g_nSectionMode; }
void setLogicalDpiScale(double scale) { g_dLogicalDpiScale = scale; }

QString lastOpenFilePath() { return strLastOpenFilePath; }

void setLastOpenFilePath(const QString &path)
{
    // The item has to hold the new path before the configuration is saved.
    strLastOpenFilePath = path;
    saveSysConfig(0);
}

double screenScaleFactor() { return g_dScreenScale; }
void setScreenScaleFactor(double factor) { g_dScreenScale = factor; }
double printScaleFactor() { return g_dPrintScale; }
void setPrintScaleFactor(double factor) { g_dPrintScale = factor; }

int roundHalfUp(double x)
{
    if (!std::isfinite(x))
        return 0;
    // Keep the int conversions defined for absurd sizes.
    if (x >= 2147483647.0)
        return 2147483647;
    if (x <= -2147483647.0)
        return -2147483647;
    if (x >= 0)
        return int(x + 0.5);
    // The int conversion truncates toward zero, so negatives are rounded from an integer k at or
    // below x + 0.5 and the remainder is added back. For -2.5, k is -3 and int(1.0) adds 1, giving
    // -2; for -2.6, k is -3 and int(0.9) adds 0, giving -3.
    const int k = int(x - 1);
    return k + int(x - k + 0.5);
}

int scaled(int px, bool forPrint)
{
    return roundHalfUp(double(px) * (forPrint ? g_dPrintScale : g_dScreenScale));
}

// Works through the text from left to right, replacing just the digits before each "px": at factor
// 1.5, "13px" becomes "20px", since 19.5 rounds up.
QString scaleStyleSheet(const QString &qss, float factor)
{
    if (qss.isEmpty() || factor == 1.0f)
        return qss;
    static const QRegularExpression pixelSize(QStringLiteral("\\d+px"));
    QString text = qss;
    int from = 0;
    for (;;) {
        const QRegularExpressionMatch m = pixelSize.match(text, from);
        if (!m.hasMatch())
            break;
        const int p = m.capturedStart();
        // Leaves out the two characters of "px", which stay in the text.
        const int digitsLen = m.capturedLength() - 2;
        bool ok = false;
        const qlonglong n = text.midRef(p, digitsLen).toLongLong(&ok);
        // A number too long for 64 bits fails to parse and is written as 0.
        const QString digits = QString::number(ok ? roundHalfUp(double(factor) * double(n)) : 0);
        text.replace(p, digitsLen, digits);
        // Measured with the new digits, whose count may differ from the old (8 to 12), so the
        // search resumes behind the number just written and never scales it twice.
        const int q = p + digits.size();
        if (q >= text.size() - 1)
            break;
        from = q + 1;
    }
    return text;
}

namespace {
std::atomic<uint32_t> s_randState{1u};
}

// Steps a linear congruential generator modulo 2^32 and returns bits 16 to 30 of the new state.
// From seed 1 the state becomes 2745024 and the first result is 41.
int fykRand()
{
    uint32_t cur = s_randState.load(std::memory_order_relaxed);
    uint32_t next;
    do {
        next = cur * 214013u + 2531011u;
    } while (!s_randState.compare_exchange_weak(cur, next, std::memory_order_relaxed));
    return int((next >> 16) & 0x7FFFu);
}

void fykSrand(unsigned seed) { s_randState.store(seed, std::memory_order_relaxed); }
