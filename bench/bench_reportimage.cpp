// The image export's picture of the long recording (2,000 depth points x 4,096 samples): the
// whole A4 report page built, painted and written as a JPEG at 300 dpi, as 输出到图片 does it;
// and the images row alone, as the Word report's picture. Budget: 1 s.
#include <benchmark/benchmark.h>

#include <QApplication>


#include "bench/common/LongRecording.h"
#include "bench/common/ProgramMemory.h"
#include "core/CurrentFileInfo.h"
#include "reports/FYKPrintPreivewWidget.h"

namespace {

LongRecording &hole()
{
    static LongRecording h(false);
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
    LongRecording &h = hole();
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
    LongRecording &h = hole();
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
    setProgramMemory();
    QApplication app(argc, argv);
    hole(); // the recording is written and opened once, before any timing
    return runRegisteredBenchmarks(argc, argv);
}
