/*
 * Turns the operator's inputs and the decoded records into result fields, with the header as both
 * source and destination. The inputs are stored first, then diameters, sediment, verticality,
 * offsets and volume follow, the computed ones over a single calculation range. Small helpers give
 * form text and offsets a finite fallback before they are used or stored.
 */
#include "ResultCalculation.h"

#include "FykCompute.h"
#include "FykGlobals.h"
#include "Units.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

template <typename Int>
Int clampTo(double v)
{
    // The bounds are tested before the cast because converting an out-of-range double to an
    // integer is undefined. For int16_t, 40000.0 gives 32767, and NaN or an infinity gives 0.
    if (!std::isfinite(v))
        return 0;
    if (v <= double(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (v >= double(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return Int(v);
}

} // namespace

bool isDerivedSediment(float sediment)
{
    // The negated comparison makes NaN count as derived too, since every comparison with NaN is
    // false.
    return !(std::fabs(sediment) > 0.00001f);
}

float formFloat(const QString &text)
{
    bool ok = false;
    const float v = text.trimmed().toFloat(&ok);
    return ok && std::isfinite(v) ? v : 0.0f;
}

CentreOffsets centreOffsets(const FileHeaderPtr &header, const AnaDataConstList *list)
{
    CentreOffsets o;
    if (!header || !list)
        return o;
    // The offsets start at 0: only a difference beyond that counts.
    getMaxOffset(header, list, header->fyk.nCalcStart, header->fyk.nCalcEnd, &o.x, &o.y, &o.xDepth, &o.yDepth);
    return o;
}

float calculateResults(const FileHeaderPtr &header, const AnaDataConstList *list, const ResultInputs &in)
{
    if (!header)
        return 0.0f;
    _fyk_file_header &f = header->fyk;

    if (in.holeShape >= 0 && in.holeShape <= 2)
        f.nHoleShape = int16_t(in.holeShape);
    f.bVerticalityByMax = in.verticalityByMax ? 1 : 0;
    if (std::isfinite(in.soundSpeed) && in.soundSpeed > 0.0f)
        f.fSoundSpeed = in.soundSpeed;
    else
        qWarning("Calculation: sound speed %g m/s refused; the stored %g m/s is used", double(in.soundSpeed),
                 double(f.fSoundSpeed));

    // The range is read once; every computation resolves it by the same rule.
    const int first = f.nCalcStart;
    const int last = f.nCalcEnd;

    const FloatPair average = getAverageDiameter(header, list, first, last);
    f.dAvgDiameter = average.first * 1000.0f;
    f.dAvgDiameterYy = average.second * 1000.0f;

    float lo[2] = {0.0f, 0.0f};
    float hi[2] = {0.0f, 0.0f};
    getDiameterMinMax(header, list, first, last, lo, hi);
    f.dAvgDiameterMin = lo[0] * 1000.0f;
    f.dAvgDiameterMinYy = lo[1] * 1000.0f;
    f.dAvgDiameterMax = hi[0] * 1000.0f;
    f.dAvgDiameterMaxYy = hi[1] * 1000.0f;

    f.fBuildDepthAna = in.buildDepth;
    f.fTestDepth = in.testDepth;

    float sediment = std::isfinite(in.sediment) ? in.sediment : 0.0f;
    // Needs both depths stored above. A typed 0 with depths 50.0 and 49.7 stores about 0.3 m; with
    // 50.0 and 50.2 the difference is negative and 0 is stored. The negated test also turns a NaN
    // difference into 0.
    if (isDerivedSediment(sediment)) {
        sediment = f.fBuildDepthAna - f.fTestDepth;
        if (!(sediment >= 0.0f))
            sediment = 0.0f;
    }
    f.fCZDepth = sediment;
    // The nearest millimetre, as every length the header keeps in both units: a float holds
    // 0.3 m as 0.29999924, which truncated would be 299 mm.
    f.nCZDepthMM = metresToMillimetres(sediment);

    f.fKMax = float(getVerticalityByMax(header, list, first, last));
    f.fKBottom = float(getVerticalityAtBottom(header, list, first, last));

    const CentreOffsets offsets = centreOffsets(header, list);
    // Rounded before clamping, so the limits apply to the whole millimetres that are stored.
    f.nXoffset = clampTo<int16_t>(roundHalfUp(offsets.x));
    f.nYOffset = clampTo<int16_t>(roundHalfUp(offsets.y));
    f.dXDepth = float(offsets.xDepth);
    f.dYDepth = float(offsets.yDepth);

    f.fVolume = getHoleVolume(header, list, first, last);
    return sediment;
}
