// The report roads as the user waits for them: the long recording (2,000 depth points x 4,096
// samples) open in the real main window on the offscreen platform, each road triggered through
// its action, the save or print dialog answered through the modal seam, until the file is
// complete (the road has returned). Beside each road, its writer alone in the same run: the Word
// report thread on a ready picture, the report page painted and written, the workbook of ready
// rows, the page painted on a PDF printer. Budgets: Word 2 s, image 1 s, workbook 0.3 s, PDF 2 s.
#include <benchmark/benchmark.h>

#include "app/AppStart.h"
#include "app/ExportController.h"
#include "app/MainWindow.h"
#include "bench/common/LongRecording.h"
#include "bench/common/OutputRoads.h"
#include "bench/common/ProgramMemory.h"
#include "core/CurrentFileInfo.h"
#include "core/DocumentSnapshot.h"
#include "platform/DataDirs.h"
#include "reports/FYKPrintPreivewWidget.h"
#include "reports/FykWordOperation.h"
#include "views/ShowCkWaveDataWidget.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

struct Roads {
    LongRecording recording{false};
    std::unique_ptr<MainWindow> window;
    RoadAnswers answers; // the file the save dialog "chooses", the print dialog's output file
    UrlSink urls;        // nothing is opened

    Roads()
    {
        window = std::make_unique<MainWindow>(recording.dir.filePath(QStringLiteral("long-hole.fyk")));
        if (CurrentFileInfo::instance()->groupCount() <= 0)
            std::abort();
    }

    QString target(const char *name) const { return recording.dir.filePath(QLatin1String(name)); }
};

// Owned by main, so that the window goes before the application object does.
Roads *g_roads = nullptr;

Roads &roads()
{
    return *g_roads;
}

// One road: the target removed (outside the timing), the action triggered, the file checked;
// label names its writer alone (its floor) and its budget.
void runRoad(benchmark::State &state, QAction *action, const QString &target, bool print, const char *label)
{
    Roads &r = roads();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        (print ? r.answers.pdf : r.answers.file) = target;
        state.ResumeTiming();
        action->trigger();
        if (QFile(target).size() <= 0)
            state.SkipWithError("nothing written");
    }
    state.SetLabel(label);
}

void BM_RoadWord(benchmark::State &state)
{
    runRoad(state, roads().window->action(QStringLiteral("actionFileExportToWord")), roads().target("road.docx"), false, "floor: BM_WriterWord; budget: 2000 ms");
}

void BM_RoadImage(benchmark::State &state)
{
    runRoad(state, roads().window->action(QStringLiteral("actionFileExportToImage")), roads().target("road.jpg"), false, "floor: BM_WriterImage; budget: 1000 ms");
}

void BM_RoadWorkbook(benchmark::State &state)
{
    runRoad(state, roads().window->action(QStringLiteral("actionFileExportToExcel")), roads().target("road.xlsx"), false, "floor: BM_WriterWorkbook; budget: 300 ms");
}

void BM_RoadPrintPdf(benchmark::State &state)
{
    runRoad(state, roads().window->action(QStringLiteral("actionFilePrint")), roads().target("road.pdf"), true, "floor: BM_WriterPrintPdf; budget: 2000 ms");
}

// ---- the writers alone

void BM_WriterWord(benchmark::State &state)
{
    Roads &r = roads();
    // The picture the road leaves in the cache folder, written once.
    const QString picture = cacheDir() + QStringLiteral("writer-images.jpg");
    if (!FYKPrintPreivewWidget::saveImages(CurrentFileInfo::instance()->fileHeader(), picture)) {
        state.SkipWithError("no picture");
        return;
    }
    const QString target = r.target("writer.docx");
    for (auto _ : state) {
        int outcome = -1;
        FykWordOperation operation;
        QObject::connect(&operation, &FykWordOperation::progressPrompt, [&outcome](int v) {
            if (v == 0 || v == 1)
                outcome = v;
        });
        operation.setSnapshot(DocumentSnapshot::take());
        operation.setPicturePath(picture);
        operation.setFileName(target, true);
        operation.createFykNewWordDoWorker();
        if (outcome != 1)
            state.SkipWithError("the report was not written");
    }
}

void BM_WriterImage(benchmark::State &state)
{
    const QString target = roads().target("writer.jpg");
    for (auto _ : state) {
        FileHeaderPtr copy = makeFileHeaderInfo();
        *copy = *CurrentFileInfo::instance()->fileHeader();
        if (!FYKPrintPreivewWidget::saveReportImage(copy, target))
            state.SkipWithError("picture not written");
    }
}

void BM_WriterWorkbook(benchmark::State &state)
{
    Roads &r = roads();
    r.window->ckPage()->showDataTable();
    const QStringList titles = r.window->ckPage()->dataTableHeaders();
    const QVector<QStringList> rows = r.window->ckPage()->dataTableRows();
    const QString target = r.target("writer.xlsx");
    for (auto _ : state)
        if (!writeWorkbook(titles, rows, target))
            state.SkipWithError("the workbook was not written");
    state.counters["rows"] = rows.size();
}

void BM_WriterPrintPdf(benchmark::State &state)
{
    Roads &r = roads();
    const QString target = r.target("writer.pdf");
    for (auto _ : state) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        r.window->exportController()->paintReportPage(&printer, false);
    }
}

} // namespace

BENCHMARK(BM_WriterWord)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoadWord)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriterImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoadImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriterWorkbook)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoadWorkbook)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriterPrintPdf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoadPrintPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("FYK_TEMPLATE_DIR"))
        qputenv("FYK_TEMPLATE_DIR", FYK_BENCH_TEMPLATE_DIR);
    // The program's folders in a scratch folder: the roads write settings and pictures.
    QTemporaryDir home;
    for (const char *name : {"FYK_DATA_DIR", "FYK_CONFIG_DIR", "FYK_CACHE_DIR"})
        qputenv(name, (home.path() + QLatin1Char('/') + QLatin1String(name) + QLatin1Char('/')).toUtf8());
    setProgramMemory();
    QApplication app(argc, argv);
    fykInitResources();
    if (!createDataDirs())
        return 1;
    // The recording written and opened in the window once, before any timing.
    Roads r;
    g_roads = &r;
    const int status = runRegisteredBenchmarks(argc, argv);
    g_roads = nullptr;
    return status;
}

