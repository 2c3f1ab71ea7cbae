// The Word report of the long recording (2,000 depth points x 4,096 samples) from the
// generated template, as the export thread writes it: the snapshot taken on the GUI thread,
// then the whole run through our Word server (bookmarks, table edits, the report page's
// picture at the size of the page's images row at 300 dpi, the save). Budget: 2 s.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdlib>

#include "bench/common/LongRecording.h"
#include "bench/common/ProgramMemory.h"
#include "core/CurrentFileInfo.h"
#include "core/DocumentSnapshot.h"
#include "reports/FykWordOperation.h"

namespace {

struct LongHole {
    LongRecording recording{false};
    QTemporaryDir &dir = recording.dir;
    QString target;

    LongHole()
    {
        // The images row of an A4 page at 300 dpi: 171.8 mm wide, about 150 mm high.
        QImage picture(2029, 1771, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        for (int x = 0; x < picture.width(); x += 7)
            painter.fillRect(x, 0, 4, picture.height(), QColor((x * 13) % 255, 90, 160));
        painter.end();
        if (!picture.save(dir.filePath("images.jpg"), "JPEG", 90))
            std::abort();
        target = dir.filePath("long.docx");
    }
};

LongHole &hole()
{
    static LongHole h;
    return h;
}

void BM_WordReportLongRecording(benchmark::State &state)
{
    LongHole &h = hole();
    for (auto _ : state) {
        DocumentSnapshot snapshot = DocumentSnapshot::take();
        snapshot.fileDir = h.dir.path();
        int outcome = -1;
        FykWordOperation operation;
        QObject::connect(&operation, &FykWordOperation::progressPrompt, [&outcome](int v) {
            if (v == 0 || v == 1)
                outcome = v;
        });
        operation.setSnapshot(snapshot);
        operation.setFileName(h.target, true);
        operation.createFykNewWordDoWorker();
        if (outcome != 1)
            state.SkipWithError("the report was not written");
    }
    state.SetLabel("budget: 2000 ms");
}
BENCHMARK(BM_WordReportLongRecording)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The templates the build writes, unless the caller points elsewhere.
    if (qEnvironmentVariableIsEmpty("FYK_TEMPLATE_DIR"))
        qputenv("FYK_TEMPLATE_DIR", FYK_BENCH_TEMPLATE_DIR);
    setProgramMemory();
    QCoreApplication app(argc, argv);
    hole(); // the recording is written and opened once, before any timing
    return runRegisteredBenchmarks(argc, argv);
}
