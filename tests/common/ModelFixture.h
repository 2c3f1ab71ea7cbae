#pragma once
// Puts a synthetic recording into the open-file model the way the opening road does for an
// analysis file: reset, header install, records and raw groups, group ranges, first snapshot.

#include "core/CurrentFileInfo.h"
#include "tools/synth/Synth.h"

namespace modelfixture {

// Loads plan into CurrentFileInfo::instance(). Records carry the true first-wave positions when
// truePositions is set, otherwise FIRST_WAVE_NONE. Returns the truth behind the recording.
synth::HoleTruth load(const synth::HolePlan &plan, bool truePositions = true);

// Sets the process-wide medium and group ranges from the installed header, as the opening
// road does for an analysis file.
void applyRangesFromHeader();

// A plain record with consecutive depth index and the given first-wave position everywhere.
AnaDataPtr record(int depthIndex, int firstWave = 0, int samples = 400);

}
