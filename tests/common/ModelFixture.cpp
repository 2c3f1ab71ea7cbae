#include "ModelFixture.h"

#include "core/FykGlobals.h"
#include "core/SampleCodec.h"

#include <cstring>

namespace modelfixture {

void applyRangesFromHeader()
{
    FileHeaderPtr h = CurrentFileInfo::instance()->fileHeader();
    const _fyk_file_header &f = h->fyk;
    const int n = f.nGroupCount;
    const int medium = holeMediumFromHoleMode(f.nHoleMode);
    setHoleMedium(medium);
    setSampleLength(f.nSampleLen);
    if (medium == 0) {
        setMudGroupRange(0, n - 1);
        setDryGroupRange(-1, -1);
    } else if (medium == 1) {
        setMudGroupRange(-1, -1);
        setDryGroupRange(f.nDryStart, f.nDryStart + f.nDryCount - 1);
    } else {
        setMudGroupRange(f.nDryStart + f.nDryCount, f.nDryStart + n - 1);
        setDryGroupRange(f.nDryStart, f.nDryStart + f.nDryCount - 1);
    }
}

synth::HoleTruth load(const synth::HolePlan &plan, bool truePositions)
{
    const synth::HoleTruth truth = synth::computeTruth(plan);
    const QByteArray bytes = synth::fykBytes(plan, synth::FileVersion::Ana20);
    FileHeaderPtr header = makeFileHeaderInfo();
    header->nFileKind = 0;
    std::memcpy(&header->fyk, bytes.constData(), std::min<size_t>(sizeof(_fyk_file_header), size_t(bytes.size())));

    CurrentFileInfo *model = CurrentFileInfo::instance();
    model->reset();
    model->setFileHeader(header, false);
    for (int i = 0; i < truth.points.size(); ++i) {
        const synth::PointTruth &p = truth.points.at(i);
        AnaDataPtr rec = makeAnaDataInfo();
        rec->nDepthIndex = p.depthIndex;
        rec->nSampleLen = plan.samples;
        for (int d = 0; d < 4; ++d) {
            rec->nFirstWavePos[d] = truePositions ? p.onset[d] : FIRST_WAVE_NONE;
            rec->nTravelTime[d] = p.travelTime[d];
            for (int j = 0; j < plan.samples; ++j)
                rec->nData[d][j] = int16_t(synth::expectedAmplitude(plan, truth, i, d, j));
        }
        WaveGroupPtr group = makeWaveGroupData();
        anaDataToOrgGroup(group, rec, header);
        model->appendAnaData(rec);
        model->appendWaveGroup(group);
    }
    applyRangesFromHeader();
    model->pushUndoState();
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
