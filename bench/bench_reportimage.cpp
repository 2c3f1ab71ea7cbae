// The image export's picture of the long recording (2,000 depth points x 4,096 samples): the
// whole A4 report page built, painted and written as a JPEG at 300 dpi, as 输出到图片 does it;
// and the images row alone, as the Word report's picture. Budget: 1 s.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>

#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "reports/FYKPrintPreivewWidget.h"
#include "tools/synth/Synth.h"

namespace {

struct LongHole {
    QTemporaryDir dir;
    FileHeaderPtr header;

    LongHole()
    {
        const QString path = dir.filePath("long.fyk");
        if (!synth::writeFyk(path, synth::performancePlan(), synth::FileVersion::Ana20))
            std::abort();
        header = makeFileHeaderInfo();
        WaveGroupList groups;
        if (DocumentLoader::loadFyk(path, header, &groups).status != DocumentLoader::Status::Loaded)
            std::abort();
    }
};

LongHole &hole()
{
    static LongHole h;
    return h;
}

// A copy of the open header each time, as the road draws from one.
FileHeaderPtr headerCopy()
{
    FileHeaderPtr copy = makeFileHeaderInfo();
    *copy = *CurrentFileInfo::instance()->fileHeader();
    return copy;
}

void BM_ReportImageLongRecording(benchmark::State &state)
{
    LongHole &h = hole();
    const QString target = h.dir.filePath("page.jpg");
    for (auto _ : state) {
        if (!FYKPrintPreivewWidget::saveReportImage(headerCopy(), target))
            state.SkipWithError("picture not written");
    }
    state.SetLabel("budget: 1 s");
}
BENCHMARK(BM_ReportImageLongRecording)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReportImagesRowLongRecording(benchmark::State &state)
{
    LongHole &h = hole();
    const QString target = h.dir.filePath("images.jpg");
    for (auto _ : state) {
        if (!FYKPrintPreivewWidget::saveImages(headerCopy(), target))
            state.SkipWithError("picture not written");
    }
    state.SetLabel("budget: 1 s");
}
BENCHMARK(BM_ReportImagesRowLongRecording)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    hole(); // the recording is written and opened once, before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
