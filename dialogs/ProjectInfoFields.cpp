/*
 * Carries values between a file header and the texts of the form, in both directions. The read
 * pass formats stored numbers and falls back to empty texts or -1 where it has nothing valid. The
 * write pass compares two sets of such texts and parses back only the ones that differ, so both
 * passes must agree on which header field a text stands for. Narrow integer fields go through one
 * range check, and the locked report texts go to the defaults as bytes, without decoding.
 */
#include "dialogs/ProjectInfoFields.h"

#include "core/CurrentFileInfo.h"
#include "core/FykGlobals.h"
#include "core/Units.h"
#include "platform/Gb18030Field.h"

#include <QtGlobal>

#include <cmath>
#include <limits>
#include <string>

namespace ProjectInfoFields {

namespace {

QString fixed(double value, int decimals) { return QString::number(value, 'f', decimals); }

// The range is -32768 to 32767, so 32767 passes and 40000 does not.
bool fitsInt16(int value)
{
    return value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max();
}

// A 16-bit field takes the value only when it fits; a value that does not is refused, never wrapped.
bool storeInt16(int16_t &field, int value, const char *name)
{
    // The result tells the caller whether the field was stored, so that a value derived from it
    // can be skipped after a refusal.
    if (!fitsInt16(value)) {
        qWarning("ProjectInfoDialog: %s %d does not fit its field; the stored %d is kept", name, value, int(field));
        return false;
    }
    field = int16_t(value);
    return true;
}

// Taking the array by reference keeps its size N in the type; a plain char pointer would lose it.
template <std::size_t N>
void storeText(char (&field)[N], const QString &text)
{
    Gb18030::encodeField(text, field);
}

// Stops at the first zero byte or after N bytes, so a field filled to its end without a terminator
// is not read past.
template <std::size_t N>
std::string fieldBytes(const char (&field)[N])
{
    return std::string(field, qstrnlen(field, N));
}

} // namespace

// Text that is not a number counts as 0, the result of a failed toFloat.
int roundedText(const QString &text) { return roundHalfUp(double(text.toFloat())); }

ProjectInfoTexts read(const FileHeaderPtr &header, int d)
{
    ProjectInfoTexts t;
    if (!header)
        return t;
    const _fyk_file_header &f = header->fyk;
    t.projectName = getProjectName(header);
    t.holeNumber = getHoleNumber(header);
    t.testUnit = Gb18030::decodeField(f.szUnit);
    t.testPerson = Gb18030::decodeField(f.szName);
    t.testDate = Gb18030::decodeField(f.szTestDate);
    t.reportTitle = Gb18030::decodeField(f.szTitle);
    t.designDepth = fixed(f.fDesignDepth, d);
    // Shape 2 has two stored sides and is the one case that fills pileWidth. Other shapes show the
    // diameter, turned from metres to millimetres: 0.8 m appears as 800.
    if (f.nHoleShape == 2) {
        t.designSize = QString::number(f.nSquareSide1);
        t.pileWidth = QString::number(f.nSquareSide2);
    } else {
        t.designSize = QString::number(metresToMillimetres(f.fDesignDiameter));
    }
    t.buildDepth = fixed(f.fBuildDepthAna, d);
    t.level = fixed(f.dLevel, d);
    // A code outside 0 to 7 leaves the -1 default, which the write pass skips.
    if (f.nXDirectionCopy >= 0 && f.nXDirectionCopy <= 7)
        t.xDirection = f.nXDirectionCopy;
    t.testMethod = Gb18030::decodeField(f.szTestMethod);
    t.deviceType = Gb18030::decodeField(f.szDeviceType);
    t.probeLength = QString::number(f.nPoleLength);
    t.encoderSpacing = fixed(f.fEncoderSpacing, 3);
    t.probeDiameter = QString::number(roundHalfUp(f.fProbeDiameter));
    for (int i = 0; i < 4; ++i)
        t.wallMM[size_t(i)] = QString::number(metresToMillimetres(f.fWallDistance[i]));
    t.soundSpeed = fixed(f.fSoundSpeed, 0);
    // Stored codes start at 1 and indexes at 0: a stored 3 gives index 2, and writing adds the 1
    // back.
    if (f.nDiameterRange >= 1 && f.nDiameterRange <= 9)
        t.holeModeIndex = f.nDiameterRange - 1;
    return t;
}

void write(FileHeaderPtr &header, const ProjectInfoTexts &shown, const ProjectInfoTexts &loaded)
{
    if (!header)
        return;
    _fyk_file_header &f = header->fyk;
    // The comparison is on the characters, not the number: 12.5 typed over 12.50 counts as a
    // change.
    auto changed = [](const QString &now, const QString &before) { return now != before; };

    if (changed(shown.projectName, loaded.projectName))
        setProjectName(header, shown.projectName);
    if (changed(shown.holeNumber, loaded.holeNumber))
        setHoleNumber(header, shown.holeNumber);
    if (changed(shown.testUnit, loaded.testUnit))
        storeText(f.szUnit, shown.testUnit);
    if (changed(shown.testPerson, loaded.testPerson))
        storeText(f.szName, shown.testPerson);
    if (changed(shown.testDate, loaded.testDate))
        storeText(f.szTestDate, shown.testDate);
    if (changed(shown.reportTitle, loaded.reportTitle))
        storeText(f.szTitle, shown.reportTitle);

    // The depth is held twice; both fields are set together so that they stay equal.
    if (changed(shown.designDepth, loaded.designDepth)) {
        f.fDesignDepth = shown.designDepth.toFloat();
        f.dDepth = f.fDesignDepth;
    }
    // This branch must match the one in read, because designSize means a side for shape 2 and a
    // diameter otherwise. Each side is checked on its own, so refusing one does not block the
    // other.
    if (f.nHoleShape == 2) {
        if (changed(shown.designSize, loaded.designSize))
            storeInt16(f.nSquareSide1, roundedText(shown.designSize), "design length");
        if (changed(shown.pileWidth, loaded.pileWidth))
            storeInt16(f.nSquareSide2, roundedText(shown.pileWidth), "design width");
    } else if (changed(shown.designSize, loaded.designSize)) {
        // The metres always hold whole millimetres.
        if (storeInt16(f.nDiameter, roundedText(shown.designSize), "design diameter"))
            f.fDesignDiameter = float(f.nDiameter) / 1000.0f;
    }
    if (changed(shown.buildDepth, loaded.buildDepth)) {
        f.fBuildDepth = shown.buildDepth.toFloat();
        f.fBuildDepthAna = f.fBuildDepth;
    }
    if (changed(shown.level, loaded.level))
        f.dLevel = shown.level.toFloat();
    if (shown.xDirection >= 0 && shown.xDirection <= 7) {
        f.nXDirection = shown.xDirection;
        f.nXDirectionCopy = shown.xDirection;
    }

    if (changed(shown.testMethod, loaded.testMethod))
        storeText(f.szTestMethod, shown.testMethod);
    if (changed(shown.deviceType, loaded.deviceType))
        storeText(f.szDeviceType, shown.deviceType);
    if (changed(shown.probeLength, loaded.probeLength))
        storeInt16(f.nPoleLength, shown.probeLength.toInt(), "probe length");
    if (changed(shown.encoderSpacing, loaded.encoderSpacing)) {
        f.fEncoderSpacing = shown.encoderSpacing.toFloat();
        f.fEncoderSpacingCopy = f.fEncoderSpacing;
    }
    if (changed(shown.probeDiameter, loaded.probeDiameter)) {
        const float mm = shown.probeDiameter.toFloat();
        // The whole millimetres are the value truncated toward zero.
        const double whole = std::trunc(double(mm));
        // Converting NaN, infinity or a huge value to int is undefined, so these become the
        // largest int, which the 16-bit check then refuses.
        const int wholeMM = std::isfinite(whole) && std::fabs(whole) < 1e9 ? int(whole) : std::numeric_limits<int>::max();
        // The float keeps the fraction while the integer drops it: 75.8 is stored as 75.8 and 75.
        if (fitsInt16(wholeMM)) {
            f.fProbeDiameter = mm;
            f.nProbeDiameter = int16_t(wholeMM);
        } else {
            // The value is already known not to fit; the call is made for its log line, and both
            // diameter fields keep their old values.
            storeInt16(f.nProbeDiameter, wholeMM, "probe diameter");
        }
    }
    if (changed(shown.soundSpeed, loaded.soundSpeed)) {
        f.fSoundSpeed = shown.soundSpeed.toFloat();
        f.fMudSoundSpeedCopy = f.fSoundSpeed;
    }
    if (shown.holeModeIndex >= 0 && shown.holeModeIndex <= 8) {
        f.nDiameterRange = int16_t(shown.holeModeIndex + 1);
        f.nHoleMode = uint8_t(shown.holeModeIndex + 1);
    }
}

// Takes what the header holds at the moment of the call, so edited texts must be written into it
// first.
void copyLockedTextsToDefaults(const FileHeaderPtr &header)
{
    if (!header)
        return;
    const _fyk_file_header &f = header->fyk;
    if (testUnitLocked)
        setDefaultTestUnit(fieldBytes(f.szUnit));
    if (testPersonLocked)
        setDefaultTestPerson(fieldBytes(f.szName));
    if (testDateLocked)
        setDefaultTestDate(fieldBytes(f.szTestDate));
    if (reportTitleLocked)
        setDefaultReportTitle(fieldBytes(f.szTitle));
    if (testMethodLocked)
        setDefaultTestMethod(fieldBytes(f.szTestMethod));
    if (deviceTypeLocked)
        setDefaultDeviceType(fieldBytes(f.szDeviceType));
}

} // namespace ProjectInfoFields
