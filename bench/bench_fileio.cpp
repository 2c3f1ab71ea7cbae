// A raw recording of 2,000 depth points x 4,096 samples (about 64 MB), made by the generator:
//   Floor          plain sequential read of the whole file into a fresh buffer;
//   WriteFloor     plain write of the same bytes to a new file, committed (flushed, synced,
//                  renamed) the way every converter commits its target;
//   ReadDecode     the loader's road: file layer reads every group, each decoded into an
//                  analysis record (the list the views use);
//   DecodeOnly     the decoding alone, groups already in memory;
//   Conversions    raw -> 2.0 (in memory, saved through the file layer) -> 1.0 -> raw on disk,
//                  and each of the three steps alone.
// Compare ReadDecode and Conversions with Floor (the ratios the file work is judged by).
#include <benchmark/benchmark.h>

#include "bench/common/ProgramMemory.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstring>
#include <memory>

#include "core/FileOperation.h"
#include "core/FykFileConverter.h"
#include "core/HeaderConversion.h"
#include "core/SampleCodec.h"
#include "tools/synth/Synth.h"

namespace {

struct Recording {
    QTemporaryDir dir;
    QString raw;
    qint64 size = 0;
    Recording()
    {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        raw = dir.filePath("long-raw.fyk");
        if (!synth::writeFyk(raw, synth::performancePlan(), synth::FileVersion::Raw16))
            qFatal("cannot write the recording");
        size = QFile(raw).size();
    }
};

Recording &recording()
{
    static Recording r;
    return r;
}

// Reads every group through the file layer and decodes it; returns the records.
AnaDataList readAndDecode(const QString &path, FileHeaderPtr header, WaveGroupList *groups = nullptr)
{
    AnaDataList records;
    FileOperation op;
    if (!op.open(path, FileOperation::ModeRead, FileOperation::KindFyk, header.data()))
        return records;
    for (;;) {
        WaveGroupPtr g = makeWaveGroupData();
        if (!op.readGroup(g))
            break;
        AnaDataPtr r = makeAnaDataInfo();
        orgGroupToAnaData(r, g, header);
        records.append(r);
        if (groups)
            groups->append(g);
    }
    op.close();
    return records;
}

void BM_Floor(benchmark::State &state)
{
    Recording &rec = recording();
    for (auto _ : state) {
        QFile f(rec.raw);
        f.open(QIODevice::ReadOnly);
        QByteArray all(int(rec.size), Qt::Uninitialized);
        qint64 total = 0;
        for (qint64 n; (n = f.read(all.data() + total, qMin<qint64>(1 << 20, rec.size - total))) > 0;)
            total += n;
        benchmark::DoNotOptimize(all.data());
    }
    state.SetBytesProcessed(state.iterations() * rec.size);
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);

void BM_WriteFloor(benchmark::State &state)
{
    Recording &rec = recording();
    QFile f(rec.raw);
    f.open(QIODevice::ReadOnly);
    const QByteArray all = f.readAll();
    const QString out = rec.dir.filePath("plain-copy.fyk");
    for (auto _ : state) {
        QSaveFile save(out);
        save.open(QIODevice::WriteOnly);
        save.write(all);
        benchmark::DoNotOptimize(save.commit());
    }
    state.SetBytesProcessed(state.iterations() * rec.size);
}
BENCHMARK(BM_WriteFloor)->Unit(benchmark::kMillisecond);

void BM_ReadDecode(benchmark::State &state)
{
    Recording &rec = recording();
    for (auto _ : state) {
        FileHeaderPtr header = makeFileHeaderInfo();
        AnaDataList records = readAndDecode(rec.raw, header);
        benchmark::DoNotOptimize(records.size());
    }
    state.SetBytesProcessed(state.iterations() * rec.size);
    state.SetLabel("floor: BM_Floor");
}
BENCHMARK(BM_ReadDecode)->Unit(benchmark::kMillisecond);

void BM_DecodeOnly(benchmark::State &state)
{
    Recording &rec = recording();
    FileHeaderPtr header = makeFileHeaderInfo();
    WaveGroupList groups;
    readAndDecode(rec.raw, header, &groups);
    AnaDataList records;
    for (int i = 0; i < groups.size(); ++i)
        records.append(makeAnaDataInfo());
    for (auto _ : state) {
        for (int i = 0; i < groups.size(); ++i)
            orgGroupToAnaData(records[i], groups[i], header);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * rec.size);
    state.SetLabel("floor: BM_Floor");
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

// raw -> 2.0: what opening a raw recording and saving it does.
bool rawTo20(const QString &raw, const QString &v20)
{
    FileHeaderPtr rawHeader = makeFileHeaderInfo();
    WaveGroupList groups;
    AnaDataList records = readAndDecode(raw, rawHeader, &groups);
    FileHeaderPtr header = makeFileHeaderInfo();
    orgHeaderToAnaHeader(rawHeader->fyk, *header);
    VersionText::store(header->fyk.szVersion, VersionText::withDate(header->fyk.szVersion, FykVersionText::Ana20Date));
    header->fyk.nGroupCount = groups.size();
    FileOperation op;
    bool ok = op.open(v20, FileOperation::ModeWrite, FileOperation::KindFyk, header.data());
    for (int i = 0; ok && i < groups.size(); ++i)
        ok = op.writeGroup(groups[i], i);
    for (int i = 0; ok && i < records.size(); ++i)
        ok = op.writeAnaData(records[i], i);
    return op.close() && ok;
}

struct Paths {
    QString v20, v10, rawBack;
    Paths()
    {
        Recording &rec = recording();
        v20 = rec.dir.filePath("long-20.fyk");
        v10 = rec.dir.filePath("long-10.fyk");
        rawBack = fykDerivedPath(v10, "-org");
    }
};

void BM_Conversions(benchmark::State &state)
{
    Recording &rec = recording();
    Paths p;
    for (auto _ : state) {
        // The raw copy beside a 1.0 file is made only where none exists: the last run's goes first.
        state.PauseTiming();
        QFile::remove(p.rawBack);
        state.ResumeTiming();
        bool ok = rawTo20(rec.raw, p.v20);
        ok = ok && fykAna_2_0_File2AnaFile_1_0(p.v20, p.v10) == 0;
        ok = ok && fykAnaFykFile2OrgFile(p.v10) == 0;
        if (!ok)
            state.SkipWithError("conversion failed");
    }
    state.SetBytesProcessed(state.iterations() * rec.size);
    state.SetLabel("floor: BM_Floor, BM_WriteFloor");
}
BENCHMARK(BM_Conversions)->Unit(benchmark::kMillisecond);

void BM_StepRawTo20(benchmark::State &state)
{
    Recording &rec = recording();
    Paths p;
    for (auto _ : state)
        if (!rawTo20(rec.raw, p.v20))
            state.SkipWithError("conversion failed");
    state.SetLabel("floor: BM_Floor, BM_WriteFloor");
}
BENCHMARK(BM_StepRawTo20)->Unit(benchmark::kMillisecond);

void BM_Step20To10(benchmark::State &state)
{
    Paths p;
    rawTo20(recording().raw, p.v20);
    for (auto _ : state)
        if (fykAna_2_0_File2AnaFile_1_0(p.v20, p.v10) != 0)
            state.SkipWithError("conversion failed");
    state.SetLabel("floor: BM_Floor, BM_WriteFloor");
}
BENCHMARK(BM_Step20To10)->Unit(benchmark::kMillisecond);

void BM_Step10ToRaw(benchmark::State &state)
{
    Paths p;
    rawTo20(recording().raw, p.v20);
    fykAna_2_0_File2AnaFile_1_0(p.v20, p.v10);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(p.rawBack);
        state.ResumeTiming();
        if (fykAnaFykFile2OrgFile(p.v10) != 0)
            state.SkipWithError("conversion failed");
    }
    state.SetLabel("floor: BM_Floor, BM_WriteFloor");
}
BENCHMARK(BM_Step10ToRaw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksWithProgramMemory(argc, argv);
}
