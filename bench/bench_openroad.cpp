// Opening a long raw recording (2,000 depth points x 4,096 samples, about 65 MB) through the
// opening road without the window, up to the section images, against three floors measured in
// the same run: the plain read of the file into fresh memory, the memory floor (allocating
// and writing as many bytes, in as many blocks, as the road must hold afterwards), and the floor
// of a warm open (the file read from the page cache and the held bytes written into memory kept
// from the run before). The first open of the process also reports its peak memory beside the
// bytes it holds afterwards (budget: 1.3 times). BM_OpenIntoFreshMemory gives the growth of a
// first open with the number of depth points (500 to 8,000).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <vector>

#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "bench/common/ProgramMemory.h"
#include "tools/synth/Synth.h"

namespace {

// The process's resident and peak resident memory in MB (0 where /proc does not tell).
double procStatusMB(const char *key)
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    double kb = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':')
            kb = std::atof(line + n + 1);
    std::fclose(f);
    return kb / 1024.0;
}

// Starts a new peak: the kernel sets the peak resident size back to the current one.
void resetPeakMemory()
{
    if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

struct LongRawHole {
    QTemporaryDir dir;
    QString path;
    qint64 fileSize = 0;
    int points = 0;
    qint64 imageBytes = 0;
    double firstOpenMs = 0; // the first open of the process, into memory never used before
    double firstOpenPeakMB = 0; // how far the resident memory rose above its level before it

    LongRawHole()
    {
        const synth::HolePlan plan = synth::performancePlan();
        points = plan.points;
        path = dir.filePath("long-raw.fyk");
        if (!synth::writeFyk(path, plan, synth::FileVersion::Raw16))
            std::abort();
        fileSize = QFile(path).size();
        // One load tells how large the eight section images are.
        FileHeaderPtr header = makeFileHeaderInfo();
        WaveGroupList groups;
        const double before = procStatusMB("VmRSS");
        resetPeakMemory();
        QElapsedTimer timer;
        timer.start();
        if (DocumentLoader::loadFyk(path, header, &groups).status != DocumentLoader::Status::Loaded)
            std::abort();
        firstOpenMs = double(timer.nsecsElapsed()) / 1e6;
        firstOpenPeakMB = procStatusMB("VmHWM") - before;
        CurrentFileInfo *m = CurrentFileInfo::instance();
        for (int d = 0; d < 4; ++d)
            imageBytes += m->colorImage(d)->sizeInBytes() + m->grayImage(d)->sizeInBytes();
        m->reset();
    }
};

LongRawHole &hole()
{
    static LongRawHole h;
    return h;
}

// What the open document holds: groups, records and the eight section images.
double heldBytes(const LongRawHole &h)
{
    return double(qint64(h.points) * qint64(sizeof(_wave_group_data) + sizeof(_ana_data_info)) + h.imageBytes);
}

void BM_OpenRawThroughRoad(benchmark::State &state)
{
    LongRawHole &h = hole();
    FileHeaderPtr header = makeFileHeaderInfo();
    WaveGroupList groups;
    for (auto _ : state) {
        const auto r = DocumentLoader::loadFyk(h.path, header, &groups);
        if (r.status != DocumentLoader::Status::Loaded || r.count != h.points)
            state.SkipWithError("load failed");
        // The next load starts from an empty document, as the floors do.
        state.PauseTiming();
        CurrentFileInfo::instance()->reset();
        groups.clear();
        state.ResumeTiming();
    }
    state.SetLabel("floor: BM_FloorPlainRead, BM_FloorMemory, BM_FloorWarmOpen");
    state.counters["first_open_ms"] = h.firstOpenMs;
    const double held = heldBytes(h) / 1e6;
    state.counters["first_open_peak_MB"] = h.firstOpenPeakMB;
    state.counters["held_MB"] = held;
    state.counters["peak/held"] = held > 0 ? h.firstOpenPeakMB / held : 0;
    state.SetBytesProcessed(int64_t(state.iterations()) * h.fileSize);
}

void BM_FloorPlainRead(benchmark::State &state)
{
    LongRawHole &h = hole();
    for (auto _ : state) {
        std::unique_ptr<char[]> buffer(new char[size_t(h.fileSize)]);
        QFile f(h.path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || f.read(buffer.get(), h.fileSize) != h.fileSize)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * h.fileSize);
}

void BM_FloorMemory(benchmark::State &state)
{
    LongRawHole &h = hole();
    for (auto _ : state) {
        std::vector<std::unique_ptr<char[]>> blocks;
        blocks.reserve(size_t(2 * h.points + 8));
        auto block = [&](size_t bytes) {
            blocks.emplace_back(new char[bytes]);
            std::memset(blocks.back().get(), 1, bytes);
        };
        for (int i = 0; i < h.points; ++i) {
            block(sizeof(_wave_group_data));
            block(sizeof(_ana_data_info));
        }
        for (int i = 0; i < 8; ++i)
            block(size_t(h.imageBytes / 8));
        benchmark::DoNotOptimize(blocks.data());
    }
    state.counters["held_MB"] = heldBytes(h) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * h.fileSize);
}

// The floor of a warm open: the file read from the page cache and the bytes the road holds
// written into memory kept from the run before, so that nothing is faulted in.
void BM_FloorWarmOpen(benchmark::State &state)
{
    LongRawHole &h = hole();
    std::vector<std::unique_ptr<char[]>> blocks;
    std::vector<size_t> sizes;
    for (int i = 0; i < h.points; ++i) {
        sizes.push_back(sizeof(_wave_group_data));
        sizes.push_back(sizeof(_ana_data_info));
    }
    for (int i = 0; i < 8; ++i)
        sizes.push_back(size_t(h.imageBytes / 8));
    for (size_t bytes : sizes) {
        blocks.emplace_back(new char[bytes]);
        std::memset(blocks.back().get(), 0, bytes);
    }
    std::unique_ptr<char[]> file(new char[size_t(h.fileSize)]);
    std::memset(file.get(), 0, size_t(h.fileSize));
    for (auto _ : state) {
        QFile f(h.path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || f.read(file.get(), h.fileSize) != h.fileSize)
            state.SkipWithError("read failed");
        for (size_t i = 0; i < blocks.size(); ++i)
            std::memset(blocks[i].get(), 1, sizes[i]);
        benchmark::DoNotOptimize(blocks.data());
        benchmark::DoNotOptimize(file.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * h.fileSize);
}

// Growth of the first open with the length of the recording: each run opens into memory given
// back to the system before it (as a process's first open does), so every page is faulted in.
// At 2,000 points beside the memory floor; the other lengths beside 2,000 points, the longer ones
// within 1.1 times their share (4,000 points <= 2.2 times, 8,000 <= 4.4 times).
void BM_OpenIntoFreshMemory(benchmark::State &state)
{
    synth::HolePlan plan = synth::performancePlan();
    plan.points = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath("raw.fyk");
    if (!synth::writeFyk(path, plan, synth::FileVersion::Raw16)) {
        state.SkipWithError("cannot write the recording");
        return;
    }
    FileHeaderPtr header = makeFileHeaderInfo();
    WaveGroupList groups;
    for (auto _ : state) {
        state.PauseTiming();
        CurrentFileInfo::instance()->reset();
        groups.clear();
        malloc_trim(0);
        state.ResumeTiming();
        if (DocumentLoader::loadFyk(path, header, &groups).status != DocumentLoader::Status::Loaded)
            state.SkipWithError("load failed");
    }
    CurrentFileInfo::instance()->reset();
    groups.clear();
    state.counters["points"] = plan.points;
    if (plan.points == 2000)
        state.SetLabel("floor: BM_FloorMemory");
    else if (plan.points > 2000)
        state.SetLabel(QStringLiteral("beside: BM_OpenIntoFreshMemory/2000 (<= %1x)")
                           .arg(1.1 * plan.points / 2000.0, 0, 'g', 3).toStdString());
    else
        state.SetLabel("beside: BM_OpenIntoFreshMemory/2000");
    state.counters["ms/1000 points"] =
        benchmark::Counter(double(plan.points) / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_FloorPlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorWarmOpen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenRawThroughRoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenIntoFreshMemory)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Iterations(3)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The program keeps freed memory for its next open from its start; so does the benchmark.
int main(int argc, char **argv)
{
    return runBenchmarksWithProgramMemory(argc, argv);
}
