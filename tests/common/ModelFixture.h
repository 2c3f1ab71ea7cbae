#pragma once
// Puts a synthetic recording into the open-file model through the opening road: the plan is
// written as an analysis 2.0 file and loaded as the window loads it.

#include "core/CurrentFileInfo.h"
#include "tools/synth/Synth.h"

namespace modelfixture {

// Loads plan into CurrentFileInfo::instance(). Records carry the true first-wave positions when
// truePositions is set, otherwise FIRST_WAVE_NONE. Returns the truth behind the recording.
synth::HoleTruth load(const synth::HolePlan &plan, bool truePositions = true);

// Sets the process-wide medium and group ranges from the installed header by the model's one
// rule (for hand-made headers installed without a file).
void applyRangesFromHeader();

// A plain record with consecutive depth index and the given first-wave position everywhere.
AnaDataPtr record(int depthIndex, int firstWave = 0, int samples = 400);

}
