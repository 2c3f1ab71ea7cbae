// The automatic first-wave searches on a long recording: smart adjust of all four directions
// (one worker thread each) against the same work on one core, its growth with the number of
// depth points with the first run at each size (first_ms: right after the recording is installed,
// as a user's first run after an open) beside the later ones, and auto adjust of one direction
// over the whole hole.
//
// One core: BM_SmartAdjustOneCore runs the four directions one after another on the calling
// thread with OpenCV's own threads switched off. For a hard limit run the whole program under
// `taskset -c 0`.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include <opencv2/core.hpp>

#include "bench/common/FirstRun.h"
#include "bench/common/ProgramMemory.h"
#include "core/CurrentFileInfo.h"
#include "core/FirstWaveSearch.h"
#include "core/FykGlobals.h"
#include "core/SampleCodec.h"
#include "tools/synth/Synth.h"

namespace {

constexpr int kSamples = 4096;

// The synthetic hole with its walls about 1,500 samples out (5.8 m at 3.75 mm per sample),
// where a 4,096-sample section shows them; radius wander and inclination as in the recipe.
synth::HolePlan longHole(int points)
{
    synth::HolePlan plan;
    plan.points = points;
    plan.samples = kSamples;
    plan.radius = 0.18 + 0.00375 * 1500;
    plan.designDiameterMM = 11610;
    return plan;
}

// Installs the recording in the model as the opening road does for an analysis file; every
// first-wave position starts unknown.
void load(int points)
{
    static int loaded = -1;
    if (loaded == points)
        return;
    const synth::HolePlan plan = longHole(points);
    const synth::HoleTruth truth = synth::computeTruth(plan);
    const QByteArray bytes = synth::fykBytes(plan, synth::FileVersion::Raw16);
    FileHeaderPtr header = makeFileHeaderInfo();
    std::memcpy(&header->fyk, bytes.constData(), sizeof(_fyk_file_header));
    CurrentFileInfo *model = CurrentFileInfo::instance();
    model->reset();
    model->setFileHeader(header, true);
    for (int i = 0; i < points; ++i) {
        AnaDataPtr rec = makeAnaDataInfo();
        rec->nDepthIndex = truth.points[i].depthIndex;
        rec->nSampleLen = kSamples;
        for (int d = 0; d < 4; ++d) {
            rec->nFirstWavePos[d] = FIRST_WAVE_NONE;
            for (int j = 0; j < kSamples; ++j)
                rec->nData[d][j] = int16_t(synth::expectedAmplitude(plan, truth, i, d, j));
        }
        model->appendAnaData(rec);
        WaveGroupPtr group = makeWaveGroupData();
        anaDataToOrgGroup(group, rec, header);
        model->appendWaveGroup(group);
    }
    setHoleMedium(0);
    setMudGroupRange(0, points - 1);
    setDryGroupRange(-1, -1);
    model->pushUndoState();
    // The start record of auto adjust knows its wall.
    model->editAnaData(points / 2)->nFirstWavePos[1] = truth.points[points / 2].onset[1];
    model->pushUndoState();
    loaded = points;
}

// Share of records whose position of direction 1 lies within tolerance of the true onset.
double hitRate(int points, int tolerance)
{
    const synth::HoleTruth truth = synth::computeTruth(longHole(points));
    CurrentFileInfo *model = CurrentFileInfo::instance();
    int hits = 0;
    for (int i = 0; i < points; ++i)
        hits += std::abs(model->anaData(i)->nFirstWavePos[1] - truth.points[i].onset[1]) <= tolerance;
    return double(hits) / points;
}

// Each run starts from the same state: the search's own snapshot is undone between runs
// (outside the timing), so every run writes all positions again, as a user's run does. The
// first run at each size, right after the recording is installed, is timed on its own. Budget:
// 100 ms for 2,000 points, the same per point at the other sizes; at 2,000 points beside the
// same work on one core.
void BM_SmartAdjust(benchmark::State &state)
{
    static FirstRun first;
    const int points = int(state.range(0));
    load(points);
    CurrentFileInfo *model = CurrentFileInfo::instance();
    if (!first.measured(points)) {
        first.start();
        model->smartAdjustFirstWavePos();
        first.stop(points);
        model->undo();
    }
    for (auto _ : state) {
        model->smartAdjustFirstWavePos();
        state.PauseTiming();
        model->undo();
        state.ResumeTiming();
    }
    state.counters["first_ms"] = first.ms(points);
    model->smartAdjustFirstWavePos();
    state.counters["within5"] = hitRate(points, 5);
    model->undo();
    const std::string budget = "budget: " + std::to_string(points / 20) + " ms";
    state.SetLabel(points == 2000 ? "beside: BM_SmartAdjustOneCore/2000; " + budget : budget);
    state.counters["points"] = points;
    state.counters["us/point"] = benchmark::Counter(double(points), benchmark::Counter::kIsIterationInvariantRate |
                                                                        benchmark::Counter::kInvert);
}
// CPU: all threads of the process, beside the wall time the user waits.
BENCHMARK(BM_SmartAdjust)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_SmartAdjustOneCore(benchmark::State &state)
{
    const int points = int(state.range(0));
    load(points);
    CurrentFileInfo *model = CurrentFileInfo::instance();
    const int threads = cv::getNumThreads();
    cv::setNumThreads(0);
    // Kept between runs, as the model keeps its own.
    firstwave::SearchWorkspace work[4];
    for (auto _ : state) {
        model->pushUndoState();
        const AnaDataConstList *list = model->anaDataList();
        std::vector<int> positions[4];
        for (int d = 0; d < 4; ++d)
            CurrentFileInfo::smartAdjustDirection(model->fileHeader()->fyk, *list, d, positions[d], work[d]);
        for (int d = 0; d < 4; ++d)
            for (int i = 0; i < int(positions[d].size()); ++i)
                model->editAnaData(i)->nFirstWavePos[d] = positions[d][size_t(i)];
        state.PauseTiming();
        model->undo();
        state.ResumeTiming();
    }
    cv::setNumThreads(threads);
    state.counters["points"] = points;
}
BENCHMARK(BM_SmartAdjustOneCore)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AutoAdjust(benchmark::State &state)
{
    const int points = int(state.range(0));
    load(points);
    CurrentFileInfo *model = CurrentFileInfo::instance();
    model->setCurrentSectionIndex(1);
    model->setAutoAdjustHeightIdx(-1);
    for (auto _ : state) {
        model->autoAdjustFirstWavePos(points / 2);
        state.PauseTiming();
        model->undo();
        state.ResumeTiming();
    }
    model->autoAdjustFirstWavePos(points / 2);
    state.counters["exact"] = hitRate(points, 0);
    model->undo();
    state.counters["points"] = points;
    // One direction's search: within smart adjust's budget for all four.
    state.SetLabel("budget: 100 ms");
}
BENCHMARK(BM_AutoAdjust)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The program keeps freed memory for reuse from its start (the searches' working buffers among
// it); so does the benchmark.
int main(int argc, char **argv)
{
    return runBenchmarksWithProgramMemory(argc, argv);
}
