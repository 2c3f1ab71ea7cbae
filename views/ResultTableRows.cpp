#include "views/ResultTableRows.h"

#include "core/FykCompute.h"
#include "core/SysConfig.h"

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace {

// Metres to whole millimetres, halves away from zero; values no int holds are pinned to its
// ends (a damaged record must not make the conversion undefined).
int wholeMM(double metres)
{
    const double mm = metres * 1000.0;
    if (!std::isfinite(mm))
        return 0;
    if (mm >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (mm <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return qRound(mm);
}

// The diameter threshold (mm), truncated; a size that is not finite marks nothing.
int diameterThreshold(const FileHeaderPtr &header)
{
    const double t = designSizeMM(header) - std::fabs(double(header->fyk.fDiameterTolerance));
    if (!std::isfinite(t) || t <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (t >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(t);
}

}

ResultTableRows ResultTableRows::build(const FileHeaderPtr &header, const AnaDataConstList &list)
{
    ResultTableRows out;
    if (!header || list.isEmpty())
        return out;
    const _fyk_file_header &h = header->fyk;

    int first = 0;
    int last = list.size() - 1;
    if (h.nTableDepthRange != 0) {
        // A start after the end builds nothing; -1 and ends beyond the list follow the one
        // range rule of the computations.
        if (h.nCalcEnd >= 0 && h.nCalcStart > h.nCalcEnd)
            return out;
        if (!resolveGroupRange(&list, h.nCalcStart, h.nCalcEnd, &first, &last))
            return out;
    }

    const int threshold = diameterThreshold(header);
    const bool squarePile = h.nHoleShape == 2;
    const int depthDecimals = ReportOptions.nDepthDecimalPlaces != 0 ? 3 : 2;
    const int verticalityDecimals = ReportOptions.nVerticalityDecimalPlaces != 0 ? 3 : 2;
    const bool byInterval = h.nTableOutputMode != 0;
    const float interval = h.fTableInterval;
    const float verticalityTolerance = h.fVerticalityTolerance;
    const double spacing = std::isfinite(h.fEncoderSpacing) ? double(h.fEncoderSpacing) : 0.0;
    static const int kDirections[4] = {1, 3, 2, 0};

    const int count = last - first + 1;
    out.rows.reserve(count);
    out.groups.reserve(count);
    out.compared.reserve(count);

    float lastDepth = -1.0f;
    for (int i = first; i <= last; ++i) {
        const _ana_data_info *record = list.at(i).get();
        const double depth = record ? record->nDepthIndex * spacing / 1000.0 : 0.0;
        if (byInterval) {
            // Depths lie whole millimetres apart; a shortfall below a tenth of one is rounding
            // (a 0.1 m interval must not pass over the point 0.1 m further down).
            if (lastDepth > -1.0f && double(interval) - (depth - double(lastDepth)) > 1e-4)
                continue;
            lastDepth = float(depth);
        }
        const int row = out.rows.size();
        QStringList cells;
        cells.reserve(7);
        cells << QString::number(depth, 'f', depthDecimals);
        for (int d : kDirections)
            cells << QString::number(wholeMM(getSampleDistance(header, i, record ? record->nFirstWavePos[d] : 0)));

        const FloatPair size = getSectionDiameter(header, &list, i);
        float compared;
        if (squarePile) {
            cells << QStringLiteral("%1 | %2").arg(wholeMM(size.first)).arg(wholeMM(size.second));
            compared = float((double(size.first) + double(size.second)) / 2.0 * 1000.0);
        } else {
            cells << QString::number(wholeMM(size.first));
            compared = float(double(size.first) * 1000.0);
        }
        if (double(threshold) > double(compared))
            out.marks << markOf(row, 5);

        const double verticality = getVerticality(header, &list, 0, i);
        cells << QString::number(verticality, 'f', verticalityDecimals);
        if (verticality > double(verticalityTolerance))
            out.marks << markOf(row, 6);

        out.rows << cells;
        out.groups << i;
        out.compared << compared;
    }
    return out;
}
