// The 3D view on the long recording (2,000 depth points, opened through the loader with its first
// waves), drawn by Mesa's software renderer under an X server with GLX (scripts/bench.sh runs it
// under xvfb-run). Budgets, for a run by hand, never timed tests:
//   model of 2,000 points built and its first frame drawn and read back   <= 75 ms (floors: the
//                                                                          model alone, a frame)
//   one frame while the model is turned (a left drag of 2 pixels)        <= 16 ms (floor: a frame)
//   the report picture (print layout at 640 x 480, read back)            beside a frame, no budget

#include <benchmark/benchmark.h>

#include "bench/common/LongRecording.h"
#include "bench/common/ProgramMemory.h"
#include "core/CurrentFileInfo.h"
#include "views/COpenGLControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>


namespace {

// A shown view of the page's usual size, its context made.
COpenGLControl &shownView()
{
    static COpenGLControl *view = [] {
        auto *v = new COpenGLControl;
        v->resize(1200, 800);
        v->show();
        QApplication::processEvents();
        return v;
    }();
    return *view;
}

bool haveContext(benchmark::State &state)
{
    COpenGLControl &view = shownView();
    if (view.grabFramebuffer().isNull()) {
        state.SkipWithError("no OpenGL context: run under xvfb-run with QT_QPA_PLATFORM=xcb");
        return false;
    }
    return true;
}

void BM_Model3DBuild(benchmark::State &state)
{
    CurrentFileInfo *file = CurrentFileInfo::instance();
    HoleModel3D model;
    for (auto _ : state) {
        model.buildRound(file->fileHeader(), file->anaDataList());
        benchmark::DoNotOptimize(model.sectionCount());
    }
}
BENCHMARK(BM_Model3DBuild)->Unit(benchmark::kMillisecond);

void BM_Model3DBuildAndFirstFrame(benchmark::State &state)
{
    if (!haveContext(state))
        return;
    COpenGLControl &view = shownView();
    for (auto _ : state) {
        view.refreshFromCurrentFile();
        const QImage frame = view.grabFramebuffer();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetLabel("floor: BM_Model3DBuild, BM_Model3DFrameAgain; budget: 75 ms");
    state.counters["sections"] = view.model().sectionCount();
}
BENCHMARK(BM_Model3DBuildAndFirstFrame)->Unit(benchmark::kMillisecond);

void BM_Model3DFrameAgain(benchmark::State &state)
{
    if (!haveContext(state))
        return;
    COpenGLControl &view = shownView();
    view.refreshFromCurrentFile();
    for (auto _ : state) {
        const QImage frame = view.grabFramebuffer();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_Model3DFrameAgain)->Unit(benchmark::kMillisecond);

void BM_Model3DTurnFrame(benchmark::State &state)
{
    if (!haveContext(state))
        return;
    COpenGLControl &view = shownView();
    view.refreshFromCurrentFile();
    int x = 100;
    auto move = [&](Qt::MouseButtons buttons) {
        QMouseEvent event(QEvent::MouseMove, QPointF(x, 300), view.mapToGlobal(QPoint(x, 300)), Qt::NoButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    };
    move(Qt::NoButton);
    for (auto _ : state) {
        x = x >= 1000 ? 100 : x + 2;
        move(Qt::LeftButton);
        const QImage frame = view.grabFramebuffer();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetLabel("floor: BM_Model3DFrameAgain; budget: 16 ms");
}
BENCHMARK(BM_Model3DTurnFrame)->Unit(benchmark::kMillisecond);

void BM_Model3DReportPicture(benchmark::State &state)
{
    if (!haveContext(state))
        return;
    COpenGLControl view;
    view.resize(640, 480);
    view.refreshFromCurrentFile();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("histo.png"));
    for (auto _ : state)
        benchmark::DoNotOptimize(view.saveImage(path));
    state.SetLabel("beside: BM_Model3DFrameAgain");
}
BENCHMARK(BM_Model3DReportPicture)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    setProgramMemory();
    QApplication app(argc, argv);
    LongRecording hole(true); // the recording is written and opened once, before any timing
    return runRegisteredBenchmarks(argc, argv);
}
