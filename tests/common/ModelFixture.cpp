/*
 * Fills the process-wide file model for tests that need no file of their own. load writes the
 * adjusted plan into a temporary folder, opens it through DocumentLoader and returns the computed
 * truth; the folder goes when load returns, while the model stays filled. A failure ends the
 * process through qFatal, so callers get no error value to check.
 */
#include "ModelFixture.h"

#include "core/DocumentLoader.h"
#include "core/FykGlobals.h"

#include <QTemporaryDir>

namespace modelfixture {

void applyRangesFromHeader()
{
    FileHeaderPtr h = CurrentFileInfo::instance()->fileHeader();
    const _fyk_file_header &f = h->fyk;
    const int medium = holeMediumFromHoleMode(f.nHoleMode);
    setHoleMedium(medium);
    setSampleLength(f.nSampleLen);
    setGroupRanges(medium, f.nGroupCount, f.nDryStart, f.nDryCount);
}

synth::HoleTruth load(const synth::HolePlan &given, bool truePositions)
{
    synth::HolePlan plan = given;
    // Both fields are set whatever the caller's plan held, and before computeTruth, so the truth
    // and the written file come from the same plan.
    plan.storeTrueFirstWave = truePositions;
    plan.storedFirstWave = FIRST_WAVE_NONE;
    const synth::HoleTruth truth = synth::computeTruth(plan);
    // The recording goes through the opening road, as a file the user opens would.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fixture.fyk"));
    if (!dir.isValid() || !synth::writeFyk(path, plan, synth::FileVersion::Ana20))
        qFatal("modelfixture: cannot write the recording");
    WaveGroupList groups;
    FileHeaderPtr header = makeFileHeaderInfo();
    if (DocumentLoader::loadFyk(path, header, &groups).status != DocumentLoader::Status::Loaded)
        qFatal("modelfixture: the opening road refused the recording");
    return truth;
}

AnaDataPtr record(int depthIndex, int firstWave, int samples)
{
    AnaDataPtr rec = makeAnaDataInfo();
    rec->nDepthIndex = depthIndex;
    rec->nSampleLen = samples;
    for (int d = 0; d < 4; ++d)
        rec->nFirstWavePos[d] = firstWave;
    return rec;
}

}
