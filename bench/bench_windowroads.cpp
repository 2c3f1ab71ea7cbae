// What the user waits for in the real main window (offscreen platform, 1920 x 1080) on the long
// recording (2,000 depth points x 4,096 samples; 8,000 for the outputs), each figure taken end to
// end through the window's own handlers (the action triggered or the mouse event sent, until the
// views that show it have painted), beside its component benchmark in the same run:
//   pen stroke over 50 rows of the section view at zoom 1, both sections painted    <= 16 ms
//   the same with the result table shown, painted once                             <= 16 ms, <= 1.3x without
//   undo of that stroke, with the result table shown or not                        <= 16 ms, shown <= 1.3x without
// (the pen and undo figures at 2,000 and 8,000 points: the argument)
//   wave list wheel notch, the page painted                                        <= 4 ms (dense traces <= 8 ms)
//   first smart adjust after the open                                              <= 2x a later one
//   the same in a program of its own (2,000 and 8,000 points)                      <= 2x a later one in it
//   workbook of the result table at 8,000 points                                   <= 300 ms
//   each output after a desktop opener was started                                 <= 1.2x before it
// The component benchmarks are those of the views, the search and the writers alone
// (bench_views, bench_search, bench_exportroads), run here on the same document. Smart adjust
// runs on the long recording with its walls where the section search sees them (the search
// benchmark's hole), no first wave found yet.
#include <benchmark/benchmark.h>

#include "app/AppStart.h"
#include "app/ExportController.h"
#include "app/MainWindow.h"
#include "bench/common/LongRecording.h"
#include "bench/common/OutputRoads.h"
#include "bench/common/OwnProgram.h"
#include "bench/common/PaintWatch.h"
#include "bench/common/ProgramMemory.h"
#include "core/CurrentFileInfo.h"
#include "core/FykGlobals.h"
#include "platform/DataDirs.h"
#include "platform/DesktopOpener.h"
#include "tools/synth/Synth.h"
#include "views/CkDataTableWidget.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/CkGrayDataWidget.h"
#include "views/CkWaveListAssistantWidget.h"
#include "views/CkWaveListWidget.h"
#include "views/CkWaveWidget.h"
#include "views/DataTableWidget.h"
#include "views/SectionLayout.h"
#include "views/ShowCkWaveDataWidget.h"
#include "views/ShowCkWaveWidget.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// ---- the program's surroundings

// A stand-in for the desktop's opener (xdg-open) on PATH: it opens nothing and ends.
struct QuietOpener {
    QTemporaryDir bin;
    QuietOpener()
    {
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        if (!script.open(QIODevice::WriteOnly) || script.write("#!/bin/sh\nexit 0\n") < 0)
            std::abort();
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + qgetenv("PATH"));
    }
};

// Runs the posted events and the paints they cause.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// ---- the window and its recording

// The recordings the benchmarks open: the benchmarks' long recording (2,000 points x 4,096
// samples, first waves found), the same with dense traces (every sample of every trace at
// another level than its neighbours, over the whole trace: the most a wave list draws), with its
// walls far enough out for the section search to see them and no first wave found yet (the
// search's own benchmark's hole: smart adjust then sets every position), and with 8,000 points.
enum class Plan { Long, Dense, FarWalls, Long8000, FarWalls8000 };

struct Recording {
    QTemporaryDir dir;
    QString path;
    explicit Recording(Plan kind)
    {
        synth::HolePlan plan = synth::performancePlan();
        plan.storeTrueFirstWave = true;
        if (kind == Plan::Dense) {
            plan.burstLength = plan.samples;
            plan.burstPeriod = 7;
        } else if (kind == Plan::FarWalls || kind == Plan::FarWalls8000) {
            plan.points = kind == Plan::FarWalls8000 ? 8000 : plan.points;
            plan.radius = 0.18 + 0.00375 * 1500;
            plan.designDiameterMM = 11610;
            plan.storeTrueFirstWave = false;
        } else if (kind == Plan::Long8000) {
            plan.points = 8000;
        }
        path = dir.filePath(QStringLiteral("long-%1.fyk").arg(int(kind)));
        if (!synth::writeFyk(path, plan, synth::FileVersion::Ana20))
            std::abort();
    }
};

// One window at a time (a window on the 8,000-point recording holds more than a gigabyte).
struct Session {
    std::unique_ptr<LongRecording> longRecording;
    std::unique_ptr<Recording> recording;
    QString path;
    std::unique_ptr<MainWindow> window;
    Plan plan = Plan::Long;

    MainWindow &open(Plan kind)
    {
        if (window && kind == plan)
            return *window;
        window.reset();
        CurrentFileInfo::instance()->reset();
        recording.reset();
        longRecording.reset();
        if (kind == Plan::Long) {
            longRecording = std::make_unique<LongRecording>(true);
            CurrentFileInfo::instance()->reset();
            path = longRecording->dir.filePath(QStringLiteral("long-hole.fyk"));
        } else {
            recording = std::make_unique<Recording>(kind);
            path = recording->path;
        }
        plan = kind;
        window = std::make_unique<MainWindow>(path);
        if (CurrentFileInfo::instance()->groupCount() <= 0)
            std::abort();
        window->show();
        window->setWindowState(Qt::WindowNoState);
        window->resize(1920, 1080);
        settle();
        return *window;
    }
    void close()
    {
        if (window)
            CurrentFileInfo::instance()->markSaved();
        window.reset();
        CurrentFileInfo::instance()->reset();
        recording.reset();
        longRecording.reset();
    }
};

Session &session()
{
    static Session s;
    return s;
}

CkGrayDataWidget *sectionsOf(MainWindow &w)
{
    return w.ckPage()->waveWidget()->sectionView();
}

// The gray section view at zoom 1 with the rows of groups first..last in sight.
void showSectionsAt(MainWindow &w, int first)
{
    if (w.viewMode() != 2)
        w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
    while (CurrentFileInfo::instance()->fileHeader()->fyk.nZoomScale > 1)
        w.action(QStringLiteral("zoomDown"))->trigger();
    settle();
    CkGrayDataWidget *sections = sectionsOf(w);
    sections->scrollArea()->verticalScrollBar()->setValue(sections->section(0)->layout().rowTop(first) - 100);
    settle();
}

void send(QWidget *w, QEvent::Type type, const QPoint &p, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A stroke of the pen down column x of a section, from pixel row top to bottom in one move.
void stroke(QWidget *section, int x, int top, int bottom)
{
    send(section, QEvent::MouseButtonPress, QPoint(x, top), Qt::LeftButton, Qt::LeftButton);
    send(section, QEvent::MouseMove, QPoint(x, top), Qt::NoButton, Qt::LeftButton);
    send(section, QEvent::MouseMove, QPoint(x, bottom), Qt::NoButton, Qt::LeftButton);
    send(section, QEvent::MouseButtonRelease, QPoint(x, bottom), Qt::LeftButton, Qt::NoButton);
}

// ---- pen stroke and undo

// The result table (数据表) shown beside the wave views, or hidden, through its action.
void showDataList(MainWindow &w, bool shown)
{
    if (isShowDataList() != shown)
        w.action(QStringLiteral("activeViewDataListGraph"))->trigger();
    settle();
}

// The window's section view at zoom 1 over group 1100 in the pen mode, the result table shown or
// not.
struct PenScene {
    MainWindow &w;
    CkGrayDataWidget *sections = nullptr;
    CkGrayDataHelperWidget *xx = nullptr;
    // points: 2,000 (the long recording) or 8,000.
    PenScene(int points, bool tableShown)
        : w(session().open(points >= 8000 ? Plan::Long8000 : Plan::Long))
    {
        showDataList(w, tableShown);
        showSectionsAt(w, 1100);
        if (!isManualAdjust())
            w.action(QStringLiteral("manualAdjust"))->trigger();
        settle();
        sections = sectionsOf(w);
        xx = sections->section(0);
    }
    // A stroke over groups 1100..1150 on the X image (direction 1's wall), down one of two lines
    // a little apart, placed in the section as it is laid out now.
    void strokeOn(bool secondLine) const
    {
        const SectionLayout lay = xx->layout();
        const int x = lay.xL() + lay.wL() / 4 + (secondLine ? 12 : 0);
        stroke(xx, x, lay.rowTop(1100), lay.rowTop(1150));
    }
    // The views that show a stroke or its undo: both sections, and the table's rows when it is
    // shown (the press focuses group 1100, so the table shows the stroke's rows).
    QList<QWidget *> views() const
    {
        QList<QWidget *> out{sections->section(0), sections->section(1)};
        if (isShowDataList())
            out << tableRows();
        return out;
    }
    QWidget *tableRows() const { return w.ckPage()->waveViews()->dataTable()->table()->viewport(); }
    ~PenScene()
    {
        w.action(QStringLiteral("manualAdjust"))->trigger();
        showDataList(w, false);
        CurrentFileInfo::instance()->markSaved();
    }
};

// One hand correction on the X image of the window's section view at zoom 1: press, one move
// across 50 rows (every row in between set, the first change taking the undo step), release,
// until the views showing it have painted. Strokes alternate between two lines so that every one
// changes 50 positions.
// The paints of each watched view are counted until the events the stroke left behind have run
// (outside the timing): a stroke shows in one paint of each.
void penStrokeRun(benchmark::State &state, bool tableShown)
{
    PenScene scene(int(state.range(0)), tableShown);
    bool second = false;
    int strokes = 0, sectionPaints = 0, tablePaints = 0;
    for (auto _ : state) {
        PaintWatch watch(scene.views());
        scene.strokeOn(second);
        if (!watch.wait(10000)) {
            state.SkipWithError("the views never painted");
            break;
        }
        state.PauseTiming();
        settle();
        ++strokes;
        sectionPaints += watch.paints(scene.xx);
        if (tableShown)
            tablePaints += watch.paints(scene.tableRows());
        state.ResumeTiming();
        second = !second;
    }
    state.counters["section_w"] = scene.xx->width();
    state.counters["section_paints"] = strokes ? double(sectionPaints) / strokes : 0.0;
    if (tableShown)
        state.counters["table_paints"] = strokes ? double(tablePaints) / strokes : 0.0;
}

void BM_WindowPenStroke(benchmark::State &state)
{
    penStrokeRun(state, false);
    state.SetLabel("budget: 16 ms; beside: BM_SectionPenStrokeAlone");
}

// The same stroke with the result table shown (the table's rows of the stroke change with it).
void BM_WindowPenStrokeTableShown(benchmark::State &state)
{
    penStrokeRun(state, true);
    state.SetLabel("budget: 16 ms and <= 1.3x BM_WindowPenStroke");
}

// 撤销 of such a stroke through its action until the views showing it have painted; the stroke
// itself is drawn outside the timing, over first waves set off both lines before (sample 0), so
// that each stroke moves its 50 positions and takes its own step.
void undoRun(benchmark::State &state, bool tableShown)
{
    PenScene scene(int(state.range(0)), tableShown);
    QAction *undo = scene.w.action(QStringLiteral("undoAction"));
    {
        CurrentFileInfo::Edit edit(true);
        for (int group = 1100; group <= 1150; ++group)
            CurrentFileInfo::instance()->setFirstWavePos(1, group, 0);
    }
    settle();
    bool second = false;
    for (auto _ : state) {
        state.PauseTiming();
        scene.strokeOn(second);
        settle();
        second = !second;
        if (!undo->isEnabled()) {
            state.SkipWithError("the stroke took no undo step");
            break;
        }
        PaintWatch watch(scene.views());
        state.ResumeTiming();
        undo->trigger();
        if (!watch.wait(10000)) {
            state.SkipWithError("the views never painted");
            break;
        }
    }
}

void BM_WindowUndo(benchmark::State &state)
{
    undoRun(state, false);
}

void BM_WindowUndoTableShown(benchmark::State &state)
{
    undoRun(state, true);
    state.SetLabel("<= 1.3x BM_WindowUndo");
}

// The component: the same stroke on the window's section widget, its exposed part rendered
// into an image of its own (no window, no other view).
void BM_SectionPenStrokeAlone(benchmark::State &state)
{
    MainWindow &w = session().open(Plan::Long);
    showSectionsAt(w, 1100);
    setManualAdjust(true);
    CkGrayDataWidget *sections = sectionsOf(w);
    CkGrayDataHelperWidget *xx = sections->section(0);
    const SectionLayout lay = xx->layout();
    const int top = lay.rowTop(1100), bottom = lay.rowTop(1150);
    const QRect exposed(0, top - 100, xx->width(), sections->scrollArea()->viewport()->height());
    QImage target(exposed.size(), QImage::Format_RGB32);
    const int x0 = lay.xL() + lay.wL() / 4, x1 = x0 + 12;
    int x = x0;
    for (auto _ : state) {
        stroke(xx, x, top, bottom);
        for (int i = 0; i < 2; ++i)
            sections->section(i)->render(&target, QPoint(), QRegion(exposed));
        benchmark::DoNotOptimize(target.constBits());
        x = x == x0 ? x1 : x0;
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
    setManualAdjust(false);
    CurrentFileInfo::instance()->markSaved();
}

// ---- wheel notch

// The window's wave list in front, record 1000 at its top.
CkWaveListWidget *waveListAt1000(MainWindow &w)
{
    if (w.viewMode() != 0)
        w.action(QStringLiteral("activeViewWaveListGraph"))->trigger();
    settle();
    CkWaveListWidget *list = w.ckPage()->waveWidget()->waveListView();
    list->scrollBar()->setValue(1000);
    settle();
    return list;
}

// One wheel notch on the list's first drawing in the direction of *delta, which turns at the
// ends of the recording.
void notch(CkWaveListWidget *list, int *delta)
{
    const QScrollBar *bar = list->scrollBar();
    if ((*delta < 0 && bar->value() + 3 > bar->maximum()) || (*delta > 0 && bar->value() < 3))
        *delta = -*delta;
    QWidget *target = list->drawing(0);
    QWheelEvent e(QPointF(50, 50), QPointF(target->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, *delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

// One notch on the window's wave list (three records, both drawings move) until both drawings
// have painted; the notches go on in one direction, turning at the ends of the recording.
void BM_WindowWheelNotch(benchmark::State &state)
{
    const bool dense = state.range(0) != 0;
    CkWaveListWidget *list = waveListAt1000(session().open(dense ? Plan::Dense : Plan::Long));
    int delta = -120;
    for (auto _ : state) {
        PaintWatch watch({list->drawing(0), list->drawing(1)});
        notch(list, &delta);
        if (!watch.wait(10000)) {
            state.SkipWithError("the wave list never painted");
            break;
        }
    }
    state.SetLabel(dense ? "budget: 8 ms; beside: BM_WaveListWheelNotchAlone/1" : "budget: 4 ms; beside: BM_WaveListWheelNotchAlone/0");
    state.counters["drawing_w"] = list->drawing(0)->width();
    state.counters["drawing_h"] = list->drawing(0)->height();
}

// The component: the same notch on the window's wave list page rendered into an image.
void BM_WaveListWheelNotchAlone(benchmark::State &state)
{
    CkWaveListWidget *list = waveListAt1000(session().open(state.range(0) != 0 ? Plan::Dense : Plan::Long));
    QImage target(list->size(), QImage::Format_RGB32);
    int delta = -120;
    for (auto _ : state) {
        notch(list, &delta);
        list->render(&target);
        benchmark::DoNotOptimize(target.constBits());
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
}

// ---- smart adjust

// 增强自动判读 through its action until the section view has painted the result: the first
// run after the recording was opened (again, outside the timing), and a later run (the one
// before undone, outside the timing). The first run is asked for at once after the open
// (BM_WindowSmartAdjustFirstFreshProcess looks at the window for a second first, as a user does):
// its memory for the search is taken as it starts, the recording's own and
// fresh each time; with `cold` the allocator also gives back every
// block freed before (memory the program would otherwise reuse for the views and the search's
// temporaries), as a program that has just started has none: the worst case.
void smartAdjustRun(benchmark::State &state, bool first, bool cold = false)
{
    MainWindow &w = session().open(Plan::FarWalls);
    showSectionsAt(w, 1000);
    CurrentFileInfo *model = CurrentFileInfo::instance();
    CkGrayDataWidget *sections = sectionsOf(w);
    for (auto _ : state) {
        state.PauseTiming();
        if (first) {
            w.ckPage()->setFile(session().path);
            showSectionsAt(w, 1000);
            if (cold)
                malloc_trim(0);
        } else {
            w.action(QStringLiteral("smartAdjust"))->trigger();
            settle();
            model->undo();
            settle();
        }
        PaintWatch watch({sections->section(0), sections->section(1)});
        state.ResumeTiming();
        w.action(QStringLiteral("smartAdjust"))->trigger();
        if (!watch.wait(10000)) {
            state.SkipWithError("the sections never painted");
            break;
        }
        state.PauseTiming();
        model->undo();
        model->markSaved();
        settle();
        state.ResumeTiming();
    }
}

void BM_WindowSmartAdjustFirst(benchmark::State &state)
{
    smartAdjustRun(state, true, state.range(0) != 0);
    state.SetLabel("floor: BM_WindowSmartAdjustLater (<= 2x)");
}

void BM_WindowSmartAdjustLater(benchmark::State &state)
{
    smartAdjustRun(state, false);
    state.SetLabel("beside: BM_SmartAdjustAlone");
}

// The component: the model's search alone, on the window's document, undone between runs.
void BM_SmartAdjustAlone(benchmark::State &state)
{
    session().open(Plan::FarWalls);
    CurrentFileInfo *model = CurrentFileInfo::instance();
    for (auto _ : state) {
        {
            CurrentFileInfo::Edit edit(true);
            model->smartAdjustFirstWavePos();
        }
        state.PauseTiming();
        model->undo();
        settle();
        state.ResumeTiming();
    }
    model->markSaved();
}

// ---- the first smart adjust in a program of its own

// 增强自动判读 through its action until both sections have painted: ms, -1 when they never do.
double timedSmartAdjust(MainWindow &w)
{
    CkGrayDataWidget *sections = sectionsOf(w);
    PaintWatch watch({sections->section(0), sections->section(1)});
    QElapsedTimer clock;
    clock.start();
    w.action(QStringLiteral("smartAdjust"))->trigger();
    if (!watch.wait(60000))
        return -1.0;
    return clock.nsecsElapsed() / 1e6;
}

// The program as the user starts it: the window opened on the recording and shown at 1920 x
// 1080, the section view at zoom 1, a second looked at, then 增强自动判读 (the first in the
// process), undone, and once more (a later run). Prints the figures for the benchmark that
// started it; 0 when they were measured.
int smartAdjustFreshProgram(int argc, char **argv, const QString &path)
{
    const WindowProgram program(argc, argv);
    if (!program.ok())
        return 1;
    QElapsedTimer clock;
    clock.start();
    MainWindow w{path};
    if (CurrentFileInfo::instance()->groupCount() <= 0)
        return 1;
    w.show();
    w.setWindowState(Qt::WindowNoState);
    w.resize(1920, 1080);
    settle();
    showSectionsAt(w, 1000);
    const double openMs = clock.nsecsElapsed() / 1e6;
    const qint64 pauseMs = idleFor(1000);
    const double firstMs = timedSmartAdjust(w);
    CurrentFileInfo *model = CurrentFileInfo::instance();
    model->undo();
    idleFor(200);
    const double laterMs = timedSmartAdjust(w);
    model->undo();
    model->markSaved();
    if (firstMs < 0 || laterMs < 0)
        return 1;
    std::printf("open_ms=%.3f pause_ms=%lld first_ms=%.3f later_ms=%.3f\n", openMs, static_cast<long long>(pauseMs),
                firstMs, laterMs);
    return 0;
}

// The smart-adjust recording of this many points, written once for every run of the benchmark.
QString freshRecordingPath(int points)
{
    static std::map<int, std::unique_ptr<Recording>> written;
    std::unique_ptr<Recording> &r = written[points];
    if (!r)
        r = std::make_unique<Recording>(points >= 8000 ? Plan::FarWalls8000 : Plan::FarWalls);
    return r->path;
}

// Each iteration a new program (smartAdjustFreshProgram) on the smart-adjust recording of
// state.range(0) points: the first run timed where it is the first in the process, as the user
// meets it, beside a later run in the same program (counters first_ms and later_ms).
void BM_WindowSmartAdjustFirstFreshProcess(benchmark::State &state)
{
    session().close();
    const QString path = freshRecordingPath(int(state.range(0)));
    double open = 0, pause = 0, first = 0, later = 0;
    for (auto _ : state) {
        const QMap<QString, double> figures = runOwnProgram({QStringLiteral("--smart-adjust-fresh"), path},
                                                            QProcessEnvironment::systemEnvironment(), 600000);
        if (!figures.contains(QStringLiteral("first_ms"))) {
            state.SkipWithError("the window's program did not run smart adjust");
            break;
        }
        state.SetIterationTime(figures.value(QStringLiteral("first_ms")) / 1000.0);
        open += figures.value(QStringLiteral("open_ms"));
        pause = std::max(pause, figures.value(QStringLiteral("pause_ms")));
        first += figures.value(QStringLiteral("first_ms"));
        later += figures.value(QStringLiteral("later_ms"));
    }
    const double n = std::max<double>(1.0, double(state.iterations()));
    state.counters["open_ms"] = open / n;
    state.counters["pause_after_open_ms"] = pause;
    state.counters["first_ms"] = first / n;
    state.counters["later_ms"] = later / n;
    state.SetLabel("ratio: first_ms / later_ms <= 2");
}

// ---- outputs

// The benchmarks start an opener themselves where they measure what it does to the program.
struct Outputs {
    QTemporaryDir dir;
    RoadAnswers answers;
    UrlSink urls;
    QString target(const QString &name) const { return dir.filePath(name); }
};

// Owned by main: every dialog is answered from the start, and the answers go before the
// application object does.
Outputs *g_outputs = nullptr;

Outputs &outputs()
{
    return *g_outputs;
}

enum Road { Image, PrintPdf, Workbook };

QAction *roadAction(MainWindow &w, int road)
{
    switch (road) {
    case Image: return w.action(QStringLiteral("actionFileExportToImage"));
    case PrintPdf: return w.action(QStringLiteral("actionFilePrint"));
    default: return w.action(QStringLiteral("actionFileExportToExcel"));
    }
}

QString roadTarget(int road)
{
    switch (road) {
    case Image: return outputs().target(QStringLiteral("road.jpg"));
    case PrintPdf: return outputs().target(QStringLiteral("road.pdf"));
    default: return outputs().target(QStringLiteral("road.xlsx"));
    }
}

// Starts a desktop opener on a file: 1 the program's opener (posix_spawn), 2 Qt's way
// (QProcess::startDetached: fork, as QDesktopServices does on X11).
void startOpener(int how)
{
    const QString shown = outputs().target(QStringLiteral("shown.jpg"));
    if (how == 1) {
        platform::DesktopOpener::open(shown);
    } else if (how == 2) {
        QProcess::startDetached(platform::DesktopOpener::program(), {shown});
    }
}

// One output at 8,000 points through its action, the result table hidden before it (as the
// window opens: the workbook road shows it first); ms until the road returned with its file.
double runOutput(MainWindow &w, int road)
{
    if (isShowDataList())
        w.action(QStringLiteral("activeViewDataListGraph"))->trigger();
    const QString target = roadTarget(road);
    QFile::remove(target);
    (road == PrintPdf ? outputs().answers.pdf : outputs().answers.file) = target;
    settle();
    QElapsedTimer t;
    t.start();
    roadAction(w, road)->trigger();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return QFile(target).size() > 0 ? ms : -1.0;
}

// The workbook of the result table at 8,000 points, as the user waits for it.
void BM_WindowWorkbook(benchmark::State &state)
{
    MainWindow &w = session().open(Plan::Long8000);
    for (auto _ : state) {
        const double ms = runOutput(w, Workbook);
        if (ms < 0) {
            state.SkipWithError("nothing written");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    state.SetLabel("budget: 300 ms; beside: BM_WorkbookWriterAlone");
}

// Each output at 8,000 points timed before and right after a desktop opener was started
// (outside the timing): the program's own (1) or one forked as QDesktopServices forks it (2),
// the parent's pages then write-protected until each is written again. The figure is the time
// after; before_ms beside it.
void BM_WindowOutputAfterOpener(benchmark::State &state)
{
    MainWindow &w = session().open(Plan::Long8000);
    const int road = int(state.range(0));
    const int opener = int(state.range(1));
    double before = 0.0, after = 0.0;
    for (auto _ : state) {
        const double b = runOutput(w, road);
        startOpener(opener);
        settle();
        const double a = runOutput(w, road);
        if (a < 0 || b < 0) {
            state.SkipWithError("nothing written");
            break;
        }
        before += b;
        after += a;
        state.SetIterationTime(a / 1000.0);
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["before_ms"] = before / n;
    state.counters["after_ms"] = after / n;
    static const char *names[] = {"image", "print", "workbook"};
    const std::string spawned = "BM_WindowOutputAfterOpener/" + std::to_string(road) + "/1";
    state.SetLabel(std::string(names[road]) + (opener == 1 ? "; ratio: after_ms / before_ms <= 1.2"
                                                           : "; beside: " + spawned + "; forked as QDesktopServices forks it"));
}

// The component: the workbook of the window's result table written alone.
void BM_WorkbookWriterAlone(benchmark::State &state)
{
    MainWindow &w = session().open(Plan::Long8000);
    w.ckPage()->showDataTable();
    const QStringList titles = w.ckPage()->dataTableHeaders();
    const QVector<QStringList> rows = w.ckPage()->dataTableRows();
    const QString target = outputs().target(QStringLiteral("writer.xlsx"));
    for (auto _ : state)
        if (!writeWorkbook(titles, rows, target))
            state.SkipWithError("the workbook was not written");
    state.counters["rows"] = rows.size();
}

} // namespace

BENCHMARK(BM_SectionPenStrokeAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowPenStroke)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowPenStrokeTableShown)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowUndo)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowUndoTableShown)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WaveListWheelNotchAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowWheelNotch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmartAdjustAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_WindowSmartAdjustLater)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_WindowSmartAdjustFirst)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_WindowSmartAdjustFirstFreshProcess)
    ->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_WorkbookWriterAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowWorkbook)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_WindowOutputAfterOpener)
    ->ArgsProduct({{Image, PrintPdf, Workbook}, {1, 2}})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == "--smart-adjust-fresh")
        return smartAdjustFreshProgram(argc, argv, QString::fromLocal8Bit(argv[2]));
    // The program's folders in a scratch folder: the roads write settings and pictures.
    QTemporaryDir home;
    for (const char *name : {"FYK_DATA_DIR", "FYK_CONFIG_DIR", "FYK_CACHE_DIR"})
        qputenv(name, (home.path() + QLatin1Char('/') + QLatin1String(name) + QLatin1Char('/')).toUtf8());
    QuietOpener opener;
    setProgramMemory();
    int status = 0;
    {
        QApplication app(argc, argv);
        fykInitResources();
        if (!createDataDirs())
            return 1;
        Outputs o;
        g_outputs = &o;
        status = runRegisteredBenchmarks(argc, argv);
        // The window goes before the application.
        session().close();
        g_outputs = nullptr;
    }
    return status;
}

