// The whole opening road on a file made from the input, as a user's file takes it: version
// check (a 1.0 file is upgraded first), header install, records, section images, then every
// computation of the result panel and both first-wave searches; sediment files through their
// own road. Built with the float-cast and integer-overflow checks: header values are hostile.
#include "FuzzSupport.h"

#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "core/FykCompute.h"
#include "core/FykFileConverter.h"

#include <cstring>

namespace {

void computations(const FileHeaderPtr &header, const AnaDataConstList *list)
{
    const int n = list->size();
    float mn[2], mx[2];
    double offX = 0, offY = 0, depthX = 0, depthY = 0;
    double start = 0, end = 0;
    getMudDistanceRange(header, &start, &end);
    getDryDistanceRange(header, &start, &end);
    getAverageDiameter(header, list, 0, -1);
    getDiameterMinMax(header, list, 0, -1, mn, mx);
    getDepthRange(header, list, 0, -1);
    getVerticalityByMax(header, list, 0, -1);
    getVerticalityAtBottom(header, list, 0, -1);
    getHoleVolume(header, list, 0, -1);
    getMaxOffset(header, list, 0, n - 1, &offX, &offY, &depthX, &depthY);
    getAverageDiameter(header, list, header->fyk.nCalcStart, header->fyk.nCalcEnd);
    for (int i = 0; i < n; i += std::max(1, n / 8)) {
        getGroupDistanceRange(header, i, &start, &end);
        getSectionDiameter(header, list, i);
        getVerticality(header, list, 0, i);
        for (int d = 0; d < 4; ++d)
            getWallDistance(header, list, d, i);
    }
}

void fykRoad(const uint8_t *data, size_t size)
{
    const QString path = fuzzsupport::fileFrom(data, size, QStringLiteral("in.fyk"));
    if (getFykFileVersion(path) == FykVersionAna10 && fykAna_1_0_File2AnaFile_2_0(path) != 0)
        return;
    // At least 100 runs a second is the aim.
    if (!fuzzsupport::smallRecording(path, 4, 1024))
        return;
    FileHeaderPtr header = makeFileHeaderInfo();
    WaveGroupList groups;
    if (DocumentLoader::loadFyk(path, header, &groups).status != DocumentLoader::Status::Loaded)
        return;
    CurrentFileInfo *model = CurrentFileInfo::instance();
    computations(header, model->anaDataList());
    for (int d = 0; d < 4; ++d) {
        model->setCurrentSectionIndex(d);
        model->autoAdjustFirstWavePos(0);
    }
    model->smartAdjustFirstWavePos();
    model->buildAllImages();
    computations(header, model->anaDataList());
}

void tczRoad(const uint8_t *data, size_t size)
{
    const QString path = fuzzsupport::fileFrom(data, size, QStringLiteral("in.tcz"));
    FileHeaderPtr header = makeFileHeaderInfo();
    WaveGroupList groups;
    DocumentLoader::loadTcz(path, header, &groups);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::quiet();
    fuzzsupport::privateProgramDirs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fykRoad(data, size);
    tczRoad(data, size);
    fuzzsupport::clear();
    return 0;
}
