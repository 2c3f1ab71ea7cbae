/*
 * Writes a generated recording into the folder member and loads it back into header; a failed
 * write or load aborts the process, so no benchmark runs without its recording.
 */
#include "LongRecording.h"

#include "core/DocumentLoader.h"
#include "tools/synth/Synth.h"

#include <cstdlib>

LongRecording::LongRecording(bool trueFirstWaves)
{
    synth::HolePlan plan = synth::performancePlan();
    plan.storeTrueFirstWave = trueFirstWaves;
    const QString path = dir.filePath(QStringLiteral("long-hole.fyk"));
    if (!synth::writeFyk(path, plan, synth::FileVersion::Ana20))
        std::abort();
    WaveGroupList groups;
    if (DocumentLoader::loadFyk(path, header, &groups).status != DocumentLoader::Status::Loaded)
        std::abort();
}
