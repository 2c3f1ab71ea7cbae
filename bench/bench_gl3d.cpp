// The 3D view on the long recording (2,000 depth points, opened through the loader with its first
// waves), drawn by Mesa's software renderer under an X server with GLX (scripts/bench.sh runs it
// under xvfb-run). Budgets, for a run by hand, never timed tests:
//   model of 2,000 points built and its first frame drawn and read back   <= 75 ms (floors: the
//                                                                          model alone, a frame)
//   one frame while the model is turned (a left drag of 2 pixels)        <= 16 ms (floor: a frame)
//   the report picture (print layout at 640 x 480, read back)            beside a frame, no budget
//   the first switch to 柱状图 in the real window, in a program of its own
//   (the driver not loaded yet), until the window has shown the model    no budget, beside
//     the model's build and first frame and, from the same program, a later switch
//     (later_switch_ms), the window's open with the file (open_ms), its showing alone
//     (show_ms) and the longest pause of the shown window in the second after it
//     (pause_after_open_ms, where the view gets ready unseen). A first switch still adds the
//     window's compositor, which Qt sets up when a GL view first shows in a window.

#include <benchmark/benchmark.h>

#include "app/MainWindow.h"
#include "bench/common/LongRecording.h"
#include "bench/common/OwnProgram.h"
#include "bench/common/ProgramMemory.h"
#include "core/CurrentFileInfo.h"
#include "views/COpenGLControl.h"
#include "views/CkWaveWidget.h"
#include "views/ShowCkWaveDataWidget.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>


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

// The recording the benchmarks' document was opened from.
QString &recordingPath()
{
    static QString path;
    return path;
}

// Switches the window to the 3D view by its action; ms until the window has shown the view's
// first frame, -1 when it never does.
double switchTo3D(MainWindow &w)
{
    auto *view = qobject_cast<COpenGLControl *>(w.ckPage()->waveWidget()->modelView());
    bool shown = false;
    const QMetaObject::Connection c = QObject::connect(view, &QOpenGLWidget::frameSwapped, [&shown] { shown = true; });
    QElapsedTimer clock;
    clock.start();
    w.action(QStringLiteral("activeView3DGraph"))->trigger();
    while (!shown && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = clock.nsecsElapsed() / 1e6;
    QObject::disconnect(c);
    return shown ? ms : -1.0;
}

// One program as the user starts it on the long recording: the window opened with the file and
// shown, a second looked at, then 柱状图, then back to the section view and 柱状图 again. Prints
// the figures for the benchmark that started it; 0 when they were measured.
int firstSwitchProgram(int argc, char **argv, const QString &path)
{
    const WindowProgram program(argc, argv);
    if (!program.ok())
        return 1;
    QElapsedTimer clock;
    clock.start();
    MainWindow w{path};
    w.resize(1600, 900);
    const qint64 shownAt = clock.nsecsElapsed();
    w.show();
    // Exposed: the window has painted its first frame (in the exposure's handling).
    while (!(w.windowHandle() && w.windowHandle()->isExposed()) && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double openMs = clock.nsecsElapsed() / 1e6;
    const double showMs = (clock.nsecsElapsed() - shownAt) / 1e6;
    const qint64 pauseMs = idleFor(1000);
    const double firstMs = switchTo3D(w);
    w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
    idleFor(300);
    const double laterMs = switchTo3D(w);
    if (firstMs < 0 || laterMs < 0)
        return 1;
    std::printf("open_ms=%.3f show_ms=%.3f pause_ms=%lld first_switch_ms=%.3f later_switch_ms=%.3f\n", openMs,
                showMs, static_cast<long long>(pauseMs), firstMs, laterMs);
    return 0;
}

// Each iteration a new program (firstSwitchProgram): the first switch is timed where it is
// first in the process, as the user meets it.
void BM_WindowFirstSwitchTo3D(benchmark::State &state)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FYK_DATA_DIR"), home.filePath(QStringLiteral("data/")));
    env.insert(QStringLiteral("FYK_CONFIG_DIR"), home.filePath(QStringLiteral("config/")));
    double open = 0, show = 0, pause = 0, later = 0;
    for (auto _ : state) {
        const QMap<QString, double> figures =
            runOwnProgram({QStringLiteral("--first-switch"), recordingPath()}, env, 120000);
        if (!figures.contains(QStringLiteral("first_switch_ms"))) {
            state.SkipWithError("the window's program did not switch to the 3D view (no X server with GLX?)");
            break;
        }
        state.SetIterationTime(figures.value(QStringLiteral("first_switch_ms")) / 1000.0);
        open += figures.value(QStringLiteral("open_ms"));
        show += figures.value(QStringLiteral("show_ms"));
        pause = std::max(pause, figures.value(QStringLiteral("pause_ms")));
        later += figures.value(QStringLiteral("later_switch_ms"));
    }
    const double n = std::max<double>(1.0, double(state.iterations()));
    state.counters["open_ms"] = open / n;
    state.counters["show_ms"] = show / n;
    state.counters["pause_after_open_ms"] = pause;
    state.counters["later_switch_ms"] = later / n;
    state.SetLabel("beside: BM_Model3DBuildAndFirstFrame");
}
BENCHMARK(BM_WindowFirstSwitchTo3D)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--first-switch")
        return firstSwitchProgram(argc, argv, QString::fromLocal8Bit(argv[2]));
    setProgramMemory();
    QApplication app(argc, argv);
    LongRecording hole(true); // the recording is written and opened once, before any timing
    recordingPath() = hole.dir.filePath(QStringLiteral("long-hole.fyk"));
    return runRegisteredBenchmarks(argc, argv);
}
