// Open-file model on a long hole (2,000 depth points x 4,096 samples): section images against
// the memory floor (the first build of each, which maps its buffers, beside allocating and writing
// fresh memory), one undo snapshot with a one-record edit and the full computation set against a
// frame (16 ms: both are part of an edit's or a click's answer), and the resident memory that the
// history adds (at most 5 % for ten edits).

#include <benchmark/benchmark.h>

#include "bench/common/FirstRun.h"
#include "bench/common/ProgramMemory.h"

#include "core/CurrentFileInfo.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/SampleCodec.h"
#include "tools/synth/Synth.h"

#include <QFile>
#include <QImage>

#include <cstring>
#include <thread>
#include <unistd.h>

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

double residentMB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    if (parts.size() < 2)
        return 0;
    return parts.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Loads the performance recording once, as the opening road does for an analysis file.
void ensureLoaded()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    const synth::HolePlan plan = synth::performancePlan();
    const synth::HoleTruth truth = synth::computeTruth(plan);
    FileHeaderPtr header = makeFileHeaderInfo();
    std::memcpy(&header->fyk, synth::fykBytes(plan, synth::FileVersion::Raw16).constData(), 368);
    header->nFileKind = 0;
    model()->reset();
    model()->setFileHeader(header, true);
    for (int i = 0; i < plan.points; ++i) {
        const synth::PointTruth &p = truth.points.at(i);
        AnaDataPtr rec = makeAnaDataInfo();
        rec->nDepthIndex = p.depthIndex;
        rec->nSampleLen = plan.samples;
        for (int d = 0; d < 4; ++d) {
            rec->nFirstWavePos[d] = p.onset[d];
            for (int j = 0; j < plan.samples; ++j)
                rec->nData[d][j] = int16_t(synth::expectedAmplitude(plan, truth, i, d, j));
        }
        WaveGroupPtr group = makeWaveGroupData();
        anaDataToOrgGroup(group, rec, header);
        model()->appendAnaData(rec);
        model()->appendWaveGroup(group);
    }
    setHoleMedium(0);
    setMudGroupRange(0, plan.points - 1);
    setDryGroupRange(-1, -1);
    model()->pushUndoState();
}

void BM_SectionImages(benchmark::State &state)
{
    static FirstRun first;
    ensureLoaded();
    if (!first.measured()) {
        // The first build maps the buffers; rebuilds reuse them.
        first.start();
        model()->buildAllImages();
        first.stop();
    }
    for (auto _ : state)
        model()->buildAllImages();
    state.counters["first_ms"] = first.ms();
    state.SetLabel("floor: BM_ImageMemsetFloorReused; first floor: BM_ImageMemsetFloor");
    state.counters["width"] = model()->imageWidth(0);
    state.counters["height"] = model()->grayImageSize(0).height();
}

// A view holds the previous images; the build takes the second buffer. Its first build maps that
// buffer (first_ms); later ones find it mapped.
void BM_SectionImagesWhileHeld(benchmark::State &state)
{
    static FirstRun first;
    ensureLoaded();
    auto buildWhileHeld = [] {
        QSharedPointer<QImage> held[8];
        for (int d = 0; d < 4; ++d) {
            held[d] = model()->colorImage(d);
            held[4 + d] = model()->grayImage(d);
        }
        model()->buildAllImages();
    };
    if (!first.measured()) {
        first.start();
        buildWhileHeld();
        first.stop();
    }
    for (auto _ : state)
        buildWhileHeld();
    state.counters["first_ms"] = first.ms();
    state.SetLabel("floor: BM_ImageMemsetFloorReused; first floor: BM_ImageMemsetFloor");
}

// The floor: the same eight images allocated and written with memset on four threads.
void BM_ImageMemsetFloor(benchmark::State &state)
{
    ensureLoaded();
    const int w = model()->imageWidth(0), h = model()->grayImageSize(0).height();
    for (auto _ : state) {
        std::thread t[4];
        for (int d = 0; d < 4; ++d)
            t[d] = std::thread([w, h] {
                QImage a(w, h, QImage::Format_RGB888), b(w, h, QImage::Format_RGB888);
                std::memset(a.bits(), 200, size_t(a.sizeInBytes()));
                std::memset(b.bits(), 100, size_t(b.sizeInBytes()));
                benchmark::DoNotOptimize(a.constBits());
                benchmark::DoNotOptimize(b.constBits());
            });
        for (std::thread &x : t)
            x.join();
    }
}

// The floor when the buffers are kept between runs (as the model's rebuild does): allocated and
// written once, before the timing, so that every timed run writes memory already mapped.
void BM_ImageMemsetFloorReused(benchmark::State &state)
{
    ensureLoaded();
    const int w = model()->imageWidth(0), h = model()->grayImageSize(0).height();
    static QImage a[4], b[4];
    if (a[0].width() != w || a[0].height() != h) {
        for (int d = 0; d < 4; ++d) {
            a[d] = QImage(w, h, QImage::Format_RGB888);
            b[d] = QImage(w, h, QImage::Format_RGB888);
            std::memset(a[d].bits(), 1, size_t(a[d].sizeInBytes()));
            std::memset(b[d].bits(), 1, size_t(b[d].sizeInBytes()));
        }
    }
    for (auto _ : state) {
        std::thread t[4];
        for (int d = 0; d < 4; ++d)
            t[d] = std::thread([d] {
                std::memset(a[d].bits(), 200, size_t(a[d].sizeInBytes()));
                std::memset(b[d].bits(), 100, size_t(b[d].sizeInBytes()));
            });
        for (std::thread &x : t)
            x.join();
    }
}

// One direction on the calling thread against memset of its two images (less sensitive to a
// busy machine than the four-thread figures).
void BM_SectionImageOneDirection(benchmark::State &state)
{
    ensureLoaded();
    model()->buildImage(0);
    for (auto _ : state)
        model()->buildImage(0);
    state.SetLabel("floor: BM_ImageMemsetOneDirection");
}

void BM_ImageMemsetOneDirection(benchmark::State &state)
{
    ensureLoaded();
    const int w = model()->imageWidth(0), h = model()->grayImageSize(0).height();
    QImage a(w, h, QImage::Format_RGB888), b(w, h, QImage::Format_RGB888);
    // Mapped before the timing, as the model's kept images are.
    std::memset(a.bits(), 1, size_t(a.sizeInBytes()));
    std::memset(b.bits(), 1, size_t(b.sizeInBytes()));
    for (auto _ : state) {
        std::memset(a.bits(), 200, size_t(a.sizeInBytes()));
        std::memset(b.bits(), 100, size_t(b.sizeInBytes()));
        benchmark::DoNotOptimize(a.constBits());
        benchmark::DoNotOptimize(b.constBits());
    }
}

void BM_UndoSnapshotAndEdit(benchmark::State &state)
{
    ensureLoaded();
    int k = 0;
    for (auto _ : state) {
        model()->pushUndoState();
        model()->setFirstWavePos(1, (k * 37) % 2000, 100 + (k % 97));
        ++k;
    }
    state.counters["entries"] = model()->historySize();
    state.SetLabel("budget: 16 ms");
}

void BM_ComputationSet(benchmark::State &state)
{
    ensureLoaded();
    FileHeaderPtr h = model()->fileHeader();
    const AnaDataConstList *list = model()->anaDataList();
    for (auto _ : state) {
        const FloatPair avg = getAverageDiameter(h, list, 0, -1);
        float lo[2], hi[2];
        getDiameterMinMax(h, list, 0, -1, lo, hi);
        const double kMax = getVerticalityByMax(h, list, 0, -1);
        const double kBottom = getVerticalityAtBottom(h, list, 0, -1);
        double ox = 0, oy = 0, dx = 0, dy = 0;
        getMaxOffset(h, list, 0, -1, &ox, &oy, &dx, &dy);
        const float vol = getHoleVolume(h, list, 0, -1);
        const FloatPair depth = getDepthRange(h, list, 0, -1);
        benchmark::DoNotOptimize(avg);
        benchmark::DoNotOptimize(kMax + kBottom + ox + oy + dx + dy + vol + lo[0] + hi[0] + depth.first);
    }
    state.SetLabel("budget: 16 ms");
}

// Resident memory of the loaded file, and after ten edits (each a snapshot and a one-record
// edit). Registered first, so that nothing else has touched memory yet.
void BM_HistoryMemory(benchmark::State &state)
{
    ensureLoaded();
    const double before = residentMB();
    double after = before;
    for (auto _ : state) {
        for (int e = 0; e < 10; ++e) {
            model()->pushUndoState();
            model()->setFirstWavePos(2, 100 * e + 7, 200 + e);
        }
        after = residentMB();
    }
    state.counters["rss_loaded_MB"] = before;
    state.counters["rss_after10_MB"] = after;
    state.counters["history_added_pct"] = before > 0 ? (after - before) / before * 100.0 : 0;
    state.counters["entries"] = model()->historySize();
    state.SetLabel("ratio: rss_after10_MB / rss_loaded_MB <= 1.05");
}

} // namespace

BENCHMARK(BM_HistoryMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SectionImages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SectionImagesWhileHeld)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImageMemsetFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImageMemsetFloorReused)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_SectionImageOneDirection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMemsetOneDirection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoSnapshotAndEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComputationSet)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarksWithProgramMemory(argc, argv);
}
