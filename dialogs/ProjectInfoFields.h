#pragma once
// The values of the project information form as the texts it shows, read from a header and
// written back into it.
//
// The form shows numbers rounded (encoder spacing with 3 decimals, sound speed with none), so
// writing every shown text back would change the stored values: 0.9333 mm per step would become
// 0.933 and shift every depth. A field is therefore written only when its text differs from the
// text read for it; confirming an untouched form leaves every byte of the header as it was.

#include "core/FykRecords.h"

#include <QString>

#include <array>

struct ProjectInfoTexts
{
    QString projectName, holeNumber, testUnit, testPerson, testDate, reportTitle;
    QString designDepth, level, buildDepth, designSize, pileWidth;
    QString testMethod, deviceType, probeLength;
    QString encoderSpacing, probeDiameter, soundSpeed;
    std::array<QString, 4> wallMM;  // order X, X', Y, Y'
    int xDirection = -1;            // orientation code 0..7; -1 when unknown
    int holeModeIndex = -1;         // hole mode - 1, 0..8; -1 when unknown
};

namespace ProjectInfoFields {

// The texts of a hole/trench header as the form shows them (depths with depthDecimals
// decimals). The report title and test method are the stored texts, untranslated.
ProjectInfoTexts read(const FileHeaderPtr &header, int depthDecimals);

// Writes into header every field whose text in shown differs from the one in loaded, with the
// conversions of the form (rounded millimetres, truncated probe diameter, copies kept equal).
// The X direction and hole mode are written when shown holds a valid one. Values that do not
// fit their 16-bit field are refused with a log line. The wall distances are not written here.
void write(FileHeaderPtr &header, const ProjectInfoTexts &shown, const ProjectInfoTexts &loaded);

// Copies each locked report text of header into the default header, as the header holds it.
void copyLockedTextsToDefaults(const FileHeaderPtr &header);

// "Rounded": halves upward, as the text's float value.
int roundedText(const QString &text);

}
