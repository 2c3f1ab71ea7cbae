// Opening a long raw recording (2,000 depth points x 4,096 samples, about 65 MB) through the
// opening road without the window, up to the section images, against two floors measured in
// the same run: the plain read of the file into fresh memory, and the memory floor (allocating
// and writing as many bytes, in as many blocks, as the road must hold afterwards).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "tools/synth/Synth.h"

namespace {

struct LongRawHole {
    QTemporaryDir dir;
    QString path;
    qint64 fileSize = 0;
    int points = 0;
    qint64 imageBytes = 0;
    double firstOpenMs = 0; // the first open of the process, into memory never used before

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
        QElapsedTimer timer;
        timer.start();
        if (DocumentLoader::loadFyk(path, header, &groups).status != DocumentLoader::Status::Loaded)
            std::abort();
        firstOpenMs = double(timer.nsecsElapsed()) / 1e6;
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
    state.SetLabel("floor: BM_FloorPlainRead, BM_FloorMemory");
    state.counters["first_open_ms"] = h.firstOpenMs;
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
    state.counters["held_MB"] = double(qint64(h.points) * qint64(sizeof(_wave_group_data) + sizeof(_ana_data_info)) +
                                       h.imageBytes) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * h.fileSize);
}

} // namespace

BENCHMARK(BM_FloorPlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenRawThroughRoad)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
