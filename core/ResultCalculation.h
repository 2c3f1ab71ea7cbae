#pragma once
// The result calculation behind "计算": the measurement computations over the stored
// calculation range, with the parameters the operator set, written into the header record.
// The values stored are exactly what the computations return (metres turned into millimetres
// as float products); nothing here rounds them further except the two offsets, which the
// header keeps in whole millimetres.

#include "CurrentFileInfo.h"

struct ResultInputs {
    // 0 hole, 1 trench, 2 square pile; any other value keeps the stored shape.
    int holeShape = -1;
    bool verticalityByMax = true;
    // m/s. A value that is not a positive finite number keeps the stored speed: the wall
    // distances of every record are measured with it.
    float soundSpeed = 0.0f;
    float buildDepth = 0.0f;   // construction depth, m
    float testDepth = 0.0f;    // test depth, m
    // Sediment thickness typed by the operator, m. Within +-0.00001 of zero it is derived:
    // construction depth - test depth, never below 0.
    float sediment = 0.0f;
};

// The largest X-X' and Y-Y' centre offsets (mm, not negative) and the depths they lie at (m)
// over nCalcStart..nCalcEnd of the records given: what the calculation stores and what the
// report page shows. Reads the header, never writes it; all 0 without a header or records.
struct CentreOffsets {
    double x = 0.0;
    double y = 0.0;
    double xDepth = 0.0;
    double yDepth = 0.0;
};
CentreOffsets centreOffsets(const FileHeaderPtr &header, const AnaDataConstList *list);

// Whether a sediment thickness counts as none, so that it is derived from the depths.
bool isDerivedSediment(float sediment);

// A number typed into a form: 0 when the text is no number or not finite (an "inf" or "nan",
// or a value beyond the float range, would spread through every result).
float formFloat(const QString &text);

// Writes into header, in this order: hole shape, verticality choice and sound speed (the
// computations read them), the averages, minima and maxima of both section values (mm), the
// construction and test depth, the sediment thickness (m and the nearest whole mm), the
// verticality by the largest offset and at the bottom (%), the largest X-X' and Y-Y' centre
// offsets (mm) with their depths (m) and the volume (m3), over nCalcStart..nCalcEnd as the
// computations resolve it (-1 the last record; an empty range gives 0). Returns the sediment
// thickness stored. Nothing happens without a header.
float calculateResults(const FileHeaderPtr &header, const AnaDataConstList *list, const ResultInputs &in);
