// Views on a long recording (2,000 depth points x 4,096 samples, opened through the loader as an
// analysis file with its first waves). Each case names its budget; the views that come later add
// theirs here. Budgets are targets for a run by hand, never timed tests:
//   ruler repaint (1,600 x 30, both halves, 15.5 m range)      <= 1 ms   (part of a 5 ms mouse-move repaint)
//   push of the record list and header into one view           <= 0.05 ms (shares, never copies)
//   paint of a view's four stages, empty stages                 <= 0.1 ms (the base's own cost)

#include <benchmark/benchmark.h>

#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "tools/synth/Synth.h"
#include "views/CkWaveRulertWidget.h"
#include "views/CkWaveWidgetBase.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

struct LongHole {
    QTemporaryDir dir;
    FileHeaderPtr header = makeFileHeaderInfo();

    LongHole()
    {
        synth::HolePlan plan = synth::performancePlan();
        plan.storeTrueFirstWave = true;
        const QString path = dir.filePath(QStringLiteral("long-hole.fyk"));
        if (!synth::writeFyk(path, plan, synth::FileVersion::Ana20))
            std::abort();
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

void BM_RulerPaint(benchmark::State &state)
{
    double start = 0, end = 0;
    getMudDistanceRange(hole().header, &start, &end);
    CkWaveRulertWidget ruler(false);
    ruler.setRulerMargins(scaled(40), 0, scaled(40), 0);
    ruler.setSectionMask(3);
    ruler.setRange(float(start), float(end));
    ruler.resize(1600, 30);
    QImage target(ruler.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        ruler.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel("budget: 1 ms");
    state.counters["end_m"] = end;
}
BENCHMARK(BM_RulerPaint)->Unit(benchmark::kMicrosecond);

void BM_PushToView(benchmark::State &state)
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    const AnaDataConstList &list = *model->anaDataList();
    CkWaveWidgetBase view;
    for (auto _ : state) {
        view.clearWaveList();
        view.setFileHeader(hole().header);
        view.setWaveList(list);
        view.setFocusWaveIndex(0);
        benchmark::DoNotOptimize(view.waveCount());
    }
    state.SetLabel("budget: 0.05 ms");
    state.counters["records"] = model->groupCount();
}
BENCHMARK(BM_PushToView)->Unit(benchmark::kMicrosecond);

void BM_BasePaint(benchmark::State &state)
{
    CkWaveWidgetBase view;
    view.setFileHeader(hole().header);
    view.setWaveList(*CurrentFileInfo::instance()->anaDataList());
    view.resize(640, 560);
    QImage target(view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        view.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel("budget: 0.1 ms");
}
BENCHMARK(BM_BasePaint)->Unit(benchmark::kMicrosecond);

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
