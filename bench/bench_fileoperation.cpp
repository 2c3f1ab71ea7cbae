// Reading and saving a long hole through FileOperation: 2,000 depth points of 1,024 samples
// (about 84 MB as analysis 2.0), the size of a deep pile recording, against the plain read of
// the same file and the plain write of its bytes, committed the way every save commits.
#include <benchmark/benchmark.h>

#include "bench/common/ProgramMemory.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

#include "core/FileOperation.h"

namespace {

constexpr int kSamples = 1024;
constexpr int kGroups = 2000;

// The one recording all four benchmarks share, in memory and on disk. The temporary folder lives
// as long as this object, so the file stays readable throughout the run.
struct LongHole {
    QTemporaryDir dir;
    QString path;
    FileHeaderPtr header = makeFileHeaderInfo();
    WaveGroupList groups;
    AnaDataList records;

    LongHole()
    {
        // Copies exactly the 24 characters of the text, without its closing zero.
        std::memcpy(header->fyk.szVersion, "KAROVLIN FYK VER20240101", 24);
        header->fyk.nSampleLen = kSamples;
        header->fyk.nGroupCount = kGroups;
        for (int i = 0; i < kGroups; ++i) {
            WaveGroupPtr g = makeWaveGroupData();
            g->fDepth = float(i);
            AnaDataPtr r = makeAnaDataInfo();
            r->nSampleLen = kSamples;
            for (int j = 0; j < kSamples; ++j) {
                // Each sample index fills one of the four channels: j = 5 puts 5 into channel 1 of
                // the group and -5 into channel 1 of the record. The largest value, 1023, fits 16
                // bits.
                g->nData[j % 4][j] = int16_t(j);
                r->nData[j % 4][j] = int16_t(-j);
            }
            groups << g;
            records << r;
        }
        path = dir.filePath("long.fyk");
        save();
    }
    // Writes all groups first and then all records, the order in which BM_ReadLongHole takes them
    // back. The result is false when the file can't be opened, otherwise what close() returns.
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
    // Built on the first call. Each benchmark calls hole() before its timing loop, so making the
    // data and the first save are never timed.
    static LongHole h;
    return h;
}

void BM_ReadLongHole(benchmark::State &state)
{
    LongHole &h = hole();
    for (auto _ : state) {
        // A new header for each pass keeps the read away from h.header, which save() hands to
        // open().
        FileHeaderPtr header = makeFileHeaderInfo();
        FileOperation op;
        op.open(h.path, FileOperation::ModeRead, FileOperation::KindFyk, header.data());
        int n = 0;
        // Groups are read until readGroup() refuses, then records in the same way; a complete read
        // leaves n at 2,000 + 2,000 = 4,000. Allocating each object is part of the measured time.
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
    // Per depth point: 8 * 1024 = 8,192 bytes of samples (four channels of 2 bytes), 4 more for
    // the group, and one analysis record. The file header is not counted.
    state.SetBytesProcessed(state.iterations() * (qint64(kGroups) * (8 * kSamples + 4 + ANA_DATA_SIZE)));
    state.SetLabel("floor: BM_FloorPlainRead");
}
BENCHMARK(BM_ReadLongHole)->Unit(benchmark::kMillisecond);

// Includes the flush to disk before the replace.
void BM_SaveLongHole(benchmark::State &state)
{
    LongHole &h = hole();
    for (auto _ : state)
        benchmark::DoNotOptimize(h.save());
    state.SetBytesProcessed(state.iterations() * (qint64(kGroups) * (8 * kSamples + 4 + ANA_DATA_SIZE)));
    state.SetLabel("floor: BM_FloorPlainWrite");
}
BENCHMARK(BM_SaveLongHole)->Unit(benchmark::kMillisecond);

void BM_FloorPlainRead(benchmark::State &state)
{
    LongHole &h = hole();
    const qint64 size = QFile(h.path).size();
    // One buffer for every run: the floor is the copy out of the page cache alone.
    std::unique_ptr<char[]> buffer(new char[size_t(size)]);
    // Touches every page of the buffer beforehand, so that the first timed read does not pay for
    // the system mapping them in.
    std::memset(buffer.get(), 0, size_t(size));
    for (auto _ : state) {
        QFile f(h.path);
        // Unbuffered spares the extra copy through Qt's own buffer; a read shorter than the file
        // counts as a failure.
        if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || f.read(buffer.get(), size) != size)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_FloorPlainRead)->Unit(benchmark::kMillisecond);

void BM_FloorPlainWrite(benchmark::State &state)
{
    LongHole &h = hole();
    QFile f(h.path);
    f.open(QIODevice::ReadOnly);
    const QByteArray all = f.readAll();
    const QString out = h.dir.filePath("plain-copy.fyk");
    for (auto _ : state) {
        // QSaveFile writes to a temporary file and commit() renames it over the target, so each
        // pass replaces the copy of the pass before.
        QSaveFile save(out);
        save.open(QIODevice::WriteOnly);
        save.write(all);
        benchmark::DoNotOptimize(save.commit());
    }
    state.SetBytesProcessed(state.iterations() * all.size());
}
BENCHMARK(BM_FloorPlainWrite)->Unit(benchmark::kMillisecond);

} // namespace

// The BENCHMARK lines have registered their functions before main starts; the hole is built only
// when one of them first runs.
int main(int argc, char **argv)
{
    return runBenchmarksWithProgramMemory(argc, argv);
}
