// Reading and saving a long hole through FileOperation: 2,000 depth points of 1,024 samples
// (about 84 MB as analysis 2.0), the size of a deep pile recording.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstring>

#include "core/FileOperation.h"

namespace {

constexpr int kSamples = 1024;
constexpr int kGroups = 2000;

struct LongHole {
    QTemporaryDir dir;
    QString path;
    FileHeaderPtr header = makeFileHeaderInfo();
    WaveGroupList groups;
    AnaDataList records;

    LongHole()
    {
        std::memcpy(header->fyk.szVersion, "KAROVLIN FYK VER20240101", 24);
        header->fyk.nSampleLen = kSamples;
        header->fyk.nGroupCount = kGroups;
        for (int i = 0; i < kGroups; ++i) {
            WaveGroupPtr g = makeWaveGroupData();
            g->fDepth = float(i);
            AnaDataPtr r = makeAnaDataInfo();
            r->nSampleLen = kSamples;
            for (int j = 0; j < kSamples; ++j) {
                g->nData[j % 4][j] = int16_t(j);
                r->nData[j % 4][j] = int16_t(-j);
            }
            groups << g;
            records << r;
        }
        path = dir.filePath("long.fyk");
        save();
    }
    bool save()
    {
        FileOperation op;
        if (!op.open(path, FileOperation::ModeWrite, FileOperation::KindFyk, header.data()))
            return false;
        for (int i = 0; i < kGroups; ++i)
            op.writeGroup(groups.at(i), i);
        for (int i = 0; i < kGroups; ++i)
            op.writeAnaData(records.at(i), i);
        return op.close();
    }
};

LongHole &hole()
{
    static LongHole h;
    return h;
}

void BM_ReadLongHole(benchmark::State &state)
{
    LongHole &h = hole();
    for (auto _ : state) {
        FileHeaderPtr header = makeFileHeaderInfo();
        FileOperation op;
        op.open(h.path, FileOperation::ModeRead, FileOperation::KindFyk, header.data());
        int n = 0;
        for (;;) {
            WaveGroupPtr g = makeWaveGroupData();
            if (!op.readGroup(g))
                break;
            ++n;
        }
        for (;;) {
            AnaDataPtr r = makeAnaDataInfo();
            if (!op.readAnaData(r))
                break;
            ++n;
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * (qint64(kGroups) * (8 * kSamples + 4 + ANA_DATA_SIZE)));
}
BENCHMARK(BM_ReadLongHole)->Unit(benchmark::kMillisecond);

// Includes the flush to disk before the replace.
void BM_SaveLongHole(benchmark::State &state)
{
    LongHole &h = hole();
    for (auto _ : state)
        benchmark::DoNotOptimize(h.save());
    state.SetBytesProcessed(state.iterations() * (qint64(kGroups) * (8 * kSamples + 4 + ANA_DATA_SIZE)));
}
BENCHMARK(BM_SaveLongHole)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
