#pragma once
// Measurement computations: sample positions to distances, distances to the results of a
// hole or trench test, and the amplitude-to-gray mapping of the section images.
//
// Units: metres for distances and depths, millimetres for offsets, per cent for verticality,
// cubic metres for volume. Directions 0 Y', 1 X, 2 Y, 3 X'. Reentrant: they only read the
// header, the list and the process-wide group ranges.
//
// Every range function resolves its (first, last) through resolveGroupRange: last -1 means the
// last record, both ends are clamped to the list, and an empty range gives 0 results.

#include "CurrentFileInfo.h"

#include <utility>

using FloatPair = std::pair<float, float>;

// The one range rule: false when the resolved range is empty.
bool resolveGroupRange(const AnaDataConstList *list, int first, int last, int *outFirst, int *outLast);

void getMudDistanceRange(const FileHeaderPtr &header, double *start, double *end);
void getDryDistanceRange(const FileHeaderPtr &header, double *start, double *end);
void getGroupDistanceRange(const FileHeaderPtr &header, int groupIndex, double *start, double *end);
double getSampleDistance(const FileHeaderPtr &header, int groupIndex, int sampleIndex);
double getWallDistance(const FileHeaderPtr &header, const AnaDataConstList *list, int direction, int groupIndex);
// The one rule for the axis a trench is measured along, from its shape and sub-type: 1 X-X'
// (sub-types 0, 2, 3), 2 Y-Y' (1, 4, 5), 0 for holes, square piles and unknown sub-types
// (both sections). The section choices, the sections a file has and the trench width follow it.
int trenchAxisOf(int holeShape, int trenchType);
// The axis of the header's shape (0 without a header).
int getTrenchAxis(const FileHeaderPtr &header);
float getHoleDiameter(const FileHeaderPtr &header, const AnaDataConstList *list, int groupIndex);
FloatPair getTrenchWidth(const FileHeaderPtr &header, const AnaDataConstList *list, int groupIndex);
FloatPair getSquarePileSize(const FileHeaderPtr &header, const AnaDataConstList *list, int groupIndex);
FloatPair getSectionDiameter(const FileHeaderPtr &header, const AnaDataConstList *list, int groupIndex);
// The one design size (mm) every graph and table compares with: the mean of the two design sides
// for a square pile (the project dialog writes no design diameter for one), otherwise the design
// diameter to the nearest millimetre. 0 without a header.
double designSizeMM(const FileHeaderPtr &header);
FloatPair getAverageDiameter(const FileHeaderPtr &header, const AnaDataConstList *list, int first, int last);
void getDiameterMinMax(const FileHeaderPtr &header, const AnaDataConstList *list, int first, int last,
                       float min[2], float max[2]);
// (smallest, largest) absolute depth; (2147483648, -2147483648) for an empty range.
FloatPair getDepthRange(const FileHeaderPtr &header, const AnaDataConstList *list, int first, int last);
double getVerticality(const FileHeaderPtr &header, const AnaDataConstList *list, int refIndex, int groupIndex);
double getVerticalityByMax(const FileHeaderPtr &header, const AnaDataConstList *list, int first, int last);
double getVerticalityAtBottom(const FileHeaderPtr &header, const AnaDataConstList *list, int first, int last);
// Round holes only; 0 for trenches and square piles.
float getHoleVolume(const FileHeaderPtr &header, const AnaDataConstList *list, int first, int last);
// Largest centre offsets (mm) over first..last, both included, and their depths below record 0.
// The caller presets *offX and *offY (normally 0). When first comes after last the range is
// record first alone (offsets 0 at its depth); an empty list leaves the outputs as they are.
void getMaxOffset(const FileHeaderPtr &header, const AnaDataConstList *list, int first, int last,
                  double *offX, double *offY, double *depthX, double *depthY);
bool isDryGroup(const FileHeaderPtr &header, int groupIndex);
int amplitudeToGray(int amplitude, int percent);
