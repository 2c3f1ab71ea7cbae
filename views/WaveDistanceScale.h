#pragma once
// The horizontal distance scale of the wave drawings and their rulers. The half width of a
// drawing stands for the distance from the probe centre to the range end; every record is drawn
// over the distances its own parameter set covers. In a mixed dry/mud hole the dry and the mud
// records therefore share one scale with the ruler below them (the range end is the larger of the
// two), instead of every row taking the dry scale while the ruler takes the merged one.

#include "core/FykRecords.h"

// The range of the whole file: the mud set's when the mud group range is set, the dry set's when
// the dry group range is set, both merged (smaller start, larger end); (0, 0) with neither or
// without a header.
void waveDistanceRange(const FileHeaderPtr &header, double *start, double *end);

// The distances the samples of one record cover: the set of its group (mud first, then dry), or
// the file's range for a record in neither group range.
void recordDistanceRange(const FileHeaderPtr &header, int groupIndex, double *start, double *end);
