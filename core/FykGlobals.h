#pragma once
// Process-wide state of the open recording and the modes the user has chosen, the channel
// names, the one scale function for pixel sizes and the style-sheet scaler.
//
// The values are plain globals, written only by the GUI thread while no worker runs; the
// image-build and first-wave workers read them while the GUI thread waits for them.

#include <QString>
#include <cstdint>
#include <utility>

// ---- the values (initial values as noted)
extern int g_nSectionMode;                       // 3: 1 X-X' only, 2 Y-Y' only, 3 both
extern std::pair<int, int> g_nMudGroupRange;     // (-1, -1) = none; inclusive group indices
extern std::pair<int, int> g_nDryGroupRange;     // (-1, -1) = none
extern int g_nHoleMedium;                        // 4: 0 mud only, 1 dry only, 2 mixed, 4 no file yet
extern int g_nSampleLength;                      // 4096, kept within 400..4096
extern uint8_t g_b16BitSample;                   // 1
extern float g_fDryMudRangeRatio;                // 1.0
extern int g_nSignalShift[4];                    // per direction, millimetres
extern uint8_t g_bCkFileOpened;
extern uint8_t g_bFileKindFlag2;
extern uint8_t g_bCzFileOpened;
extern uint8_t g_bSignalTranslation;             // 1 = shift only, 0 = shift and zero the far end
extern uint8_t g_bSignalProcessMode;
extern uint8_t g_bManualAdjust;
extern uint8_t g_bShowDataList;
extern double g_dScreenScale;                    // 1.0
extern double g_dPrintScale;                     // 3.125 (300 dpi / 96)
extern double g_dLogicalDpiScale;                // 96 / 72

// ---- channel names: 0 Y', 1 X, 2 Y, 3 X'; anything else "ERR"
QString directionName(int channel);
// Wall-distance slot in the order X, X', Y, Y' to its direction (other values give 1).
int wallSlotToDirection(int slot);

// ---- bit helpers on the 64-bit focus index (bits 0..15 record, 16..31 section) and on
// 32-bit words of it
// Bits 16..31 become value; the upper 32 bits take value's sign (all ones when negative).
qint64 focusWithHighWord(qint64 index, int16_t value);
// Bits 0..15 become value; every other bit is kept.
qint64 focusWithLowWord(qint64 index, int16_t value);
// Bits 0..15 kept, bits 16..31 cleared, the upper 32 bits hold value (sign-extended).
qint64 focusWithUpperHalf(qint64 index, int16_t value);
// Bits 16..31 / 0..15 of a 32-bit word, as they are.
quint16 highWord(qint32 word);
quint16 lowWord(qint32 word);

// ---- accessors
int sampleLength();
void setSampleLength(int n);                     // clamped to 400..4096
std::pair<int, int> getMudGroupRange();
void setMudGroupRange(int first, int last);
std::pair<int, int> getDryGroupRange();
void setDryGroupRange(int first, int last);
// The one rule for the group ranges of a hole/trench file, from its medium (0 mud only, 1 dry
// only, 2 mixed), its record count N and its dry part: mud only (0, N-1); dry only the dry part;
// mixed the dry part (dryStart, dryStart+dryCount-1) and after it the mud part
// (dryStart+dryCount, dryStart+N-1). A part without records is (-1, -1). Any other medium
// leaves both ranges as they are.
void setGroupRanges(int medium, int groupCount, int dryStart, int dryCount);
int holeMedium();
void setHoleMedium(int medium);
// The medium a header's nHoleMode stands for: above 6 mixed (2), 4..6 dry (1), else mud (0).
int holeMediumFromHoleMode(int holeMode);
bool isMudHoleFile();
bool isDryHoleFile();
bool isMixedHoleFile();
void setSample16Bit(bool on);
bool isSample16Bit();
void setDryMudRangeRatio(float ratio);
float dryMudRangeRatio();
void setCkFileOpened(bool on);
bool isCkFileOpened();
void setFileKindFlag2(bool on);
bool isFileKindFlag2();
void setCzFileOpened(bool on);
bool isCzFileOpened();
// The shift is in millimetres; a channel outside 0..3 reads 0 and is never written.
int getSignalShift(int channel);
void setSignalShift(int channel, int value);
void setSignalTranslation(bool on);
bool isSignalTranslation();
void setSignalProcessMode(bool on);
bool isSignalProcessMode();
void setManualAdjust(bool on);
bool isManualAdjust();
void setShowDataList(bool on);
bool isShowDataList();
void setSectionMode(int mode);
int sectionMode();
void setLogicalDpiScale(double scale);
// The configuration item strLastOpenFilePath of param_config.xml (written through at once).
QString lastOpenFilePath();
void setLastOpenFilePath(const QString &path);

// ---- scale
double screenScaleFactor();
void setScreenScaleFactor(double factor);        // written once at start-up
double printScaleFactor();
void setPrintScaleFactor(double factor);         // resolution / 96, before each print road
// Rounds to the nearest integer with halves going upward: 2.5 -> 3, -2.5 -> -2, -2.6 -> -3.
int roundHalfUp(double x);
// px times the print factor (forPrint) or the screen factor, rounded as roundHalfUp.
int scaled(int px, bool forPrint = false);
// Every "<digits>px" of the style sheet with its number multiplied by factor.
QString scaleStyleSheet(const QString &qss, float factor);

// ---- pseudo-random values: the project's own 15-bit generator (0..32767), seed 1, one
// sequence for the process. The platform's qrand range differs between systems.
int fykRand();
void fykSrand(unsigned seed);
