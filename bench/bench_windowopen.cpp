// What the user waits for when a long raw recording (4,096 samples per channel) opens in the
// main window: the document controller's load road on the offscreen platform until the section
// images the page opens on have painted, beside its floor, the core's opening road of the same file
// from no document (BM_CoreOpen); at 2,000 and at 8,000 depth points, the first open of each
// beside the later ones (first_ms). The memory the process holds after the open is reported
// beside the bytes the recording needs (records, raw groups and the eight section images:
// held_MB). Then one edit of the long recording, zeroing one record, until the section view has
// painted it. Then, each in a program of its own as the user starts it, without GL and with it
// (under xvfb-run), the longest pause of the window in the two seconds after it has shown a
// recording, and what the program holds five seconds after the open beside that figure less what
// it holds for a smart adjust not asked for.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "app/AppStart.h"
#include "app/DocumentController.h"
#include "app/MainWindow.h"
#include "bench/common/FirstRun.h"
#include "bench/common/OwnProgram.h"
#include "bench/common/PaintWatch.h"
#include "bench/common/ProgramMemory.h"
#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "tools/synth/Synth.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/CkGrayDataWidget.h"
#include "views/CkWaveWidget.h"
#include "views/SectionLayout.h"
#include "views/ShowCkWaveDataWidget.h"

namespace {

// kB of a line of /proc/self/status ("VmRSS", "VmHWM"); 0 where there is none.
double statusMB(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0.0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0.0;
}

// The views a user looks at after an open: every shown widget of the hole/trench page.
QList<QWidget *> shownViews(MainWindow &w)
{
    QList<QWidget *> views;
    for (QWidget *v : w.ckPage()->findChildren<QWidget *>())
        if (v->isVisible() && !v->visibleRegion().isEmpty())
            views << v;
    return views;
}

// The section images of the hole/trench page that are shown.
QList<QWidget *> sectionViews(MainWindow &w)
{
    QList<QWidget *> shown;
    CkGrayDataWidget *sections = w.ckPage()->waveWidget()->sectionView();
    for (int i = 0; i < 2; ++i)
        if (sections->section(i)->isVisible())
            shown << sections->section(i);
    return shown;
}

// A long raw recording of the given depth points and the window that opens it.
struct Opening {
    QTemporaryDir dir;
    QString path;
    int points = 0;
    double heldMB = 0.0;

    explicit Opening(int n)
        : points(n)
    {
        synth::HolePlan plan = synth::performancePlan();
        plan.points = n;
        path = dir.filePath(QStringLiteral("long-raw-%1.fyk").arg(n));
        if (!synth::writeFyk(path, plan, synth::FileVersion::Raw16))
            std::abort();
        // One core load tells how large the section images are.
        FileHeaderPtr header = makeFileHeaderInfo();
        WaveGroupList groups;
        if (DocumentLoader::loadFyk(path, header, &groups).status != DocumentLoader::Status::Loaded)
            std::abort();
        CurrentFileInfo *m = CurrentFileInfo::instance();
        qint64 images = 0;
        for (int d = 0; d < 4; ++d)
            images += m->colorImage(d)->sizeInBytes() + m->grayImage(d)->sizeInBytes();
        heldMB = double(qint64(n) * qint64(sizeof(_wave_group_data) + sizeof(_ana_data_info)) + images) / 1e6;
        m->reset();
    }
};

Opening &opening(int points)
{
    static std::map<int, std::unique_ptr<Opening>> all;
    std::unique_ptr<Opening> &o = all[points];
    if (!o)
        o = std::make_unique<Opening>(points);
    return *o;
}

// The bytes the process has allocated and not freed, in MB: what a document holds, whatever the
// allocator keeps of memory freed before.
double allocatedMB()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / 1e6;
}

// The peak resident size starts again from the current one.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Shows the window at a size that gives the views room beside the panels.
void showWindow(MainWindow &w)
{
    w.show();
    w.setWindowState(Qt::WindowNoState);
    w.resize(1600, 900);
}

// The core's opening road of the file from no document (header record, records, groups and
// section images; no window), in ms.
double coreOpen(const Opening &o, bool *ok)
{
    QElapsedTimer timer;
    timer.start();
    FileHeaderPtr header = makeFileHeaderInfo();
    WaveGroupList groups;
    *ok = DocumentLoader::loadFyk(o.path, header, &groups).status == DocumentLoader::Status::Loaded;
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    CurrentFileInfo::instance()->reset();
    return ms;
}

// What one open in the window costs beside its time.
struct WindowOpenMemory {
    double heldMB = 0.0; // what the open document and its window hold once shown
    double peakMB = 0.0; // the resident peak the open added
};

// The file opened in a new shown window without a document (as the program stands before the user
// picks a file): picked in the folder list, through the document controller, until the section
// images the page opens on are painted; in ms, or -1 when they never painted.
double windowOpen(const Opening &o, WindowOpenMemory *memory)
{
    auto w = std::make_unique<MainWindow>(QString());
    showWindow(*w);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const double baseRss = statusMB("VmRSS");
    const double baseAllocated = allocatedMB();
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    w->document()->loadFykFile(QFileInfo(o.path).absolutePath(), o.path);
    PaintWatch watch;
    watch.watch(sectionViews(*w));
    const bool painted = watch.wait(60000);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    memory->heldMB = allocatedMB() - baseAllocated;
    memory->peakMB = statusMB("VmHWM") - baseRss;
    CurrentFileInfo::instance()->markSaved();
    w.reset();
    CurrentFileInfo::instance()->reset();
    return painted ? ms : -1.0;
}

// The floor of the window's open. The first open of each length is timed on its own (first_ms),
// the iterations after it.
void BM_CoreOpen(benchmark::State &state)
{
    static FirstRun first;
    const int points = int(state.range(0));
    Opening &o = opening(points);
    bool ok = true;
    if (!first.measured(points)) {
        first.start();
        coreOpen(o, &ok);
        first.stop(points);
    }
    for (auto _ : state) {
        state.SetIterationTime(coreOpen(o, &ok) / 1000.0);
        if (!ok)
            state.SkipWithError("core load failed");
    }
    state.counters["first_ms"] = first.ms(points);
}
BENCHMARK(BM_CoreOpen)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_WindowOpen(benchmark::State &state)
{
    static FirstRun first;
    const int points = int(state.range(0));
    Opening &o = opening(points);
    WindowOpenMemory memory;
    if (!first.measured(points)) {
        first.start();
        windowOpen(o, &memory);
        first.stop(points);
    }
    double heldByOpenMB = 0.0;
    double peakMB = 0.0;
    for (auto _ : state) {
        const double ms = windowOpen(o, &memory);
        if (ms < 0) {
            state.SkipWithError("the views never painted");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
        heldByOpenMB += memory.heldMB;
        peakMB = std::max(peakMB, memory.peakMB);
    }
    const double n = double(state.iterations());
    state.counters["first_ms"] = first.ms(points);
    state.counters["held_MB"] = o.heldMB;
    // What the open document and its window hold once shown, and the resident peak the open
    // added (memory freed by earlier opens is reused, so the peak reads low after the first).
    state.counters["after_open_MB"] = heldByOpenMB / n;
    state.counters["peak_MB"] = peakMB;
    QString label = QStringLiteral("floor: BM_CoreOpen/%1 (<= 1.5x)").arg(o.points);
    if (o.points == 8000)
        label += QStringLiteral(", BM_WindowOpen/2000 (<= 4.4x)");
    label += QStringLiteral("; ratio: after_open_MB / held_MB <= 1.3");
    state.SetLabel(label.toStdString());
}
BENCHMARK(BM_WindowOpen)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// One edit of the long recording in the open window, zeroing the trace of one shown record in
// one direction, until the section view that shows it has painted it.
void BM_OneEditRepaint(benchmark::State &state)
{
    Opening &o = opening(2000);
    auto w = std::make_unique<MainWindow>(o.path);
    showWindow(*w);
    {
        PaintWatch first;
        first.watch(shownViews(*w));
        first.wait(60000);
    }
    CurrentFileInfo *model = CurrentFileInfo::instance();
    const QList<QWidget *> shown = sectionViews(*w);
    // A record in the middle of what the section view shows (the views redraw the rows of an
    // edit where they are seen, nothing elsewhere).
    CkGrayDataHelperWidget *section = w->ckPage()->waveWidget()->sectionView()->section(0);
    const int record = std::max(0, section->layout().rowAt(section->visibleRegion().boundingRect().center().y()));
    for (auto _ : state) {
        PaintWatch watch;
        watch.watch(shown);
        model->zeroSectionFront(1, record, record, model->fileHeader()->fyk.nSampleLen - 1);
        if (!watch.wait(60000)) {
            state.SkipWithError("the views never painted");
            break;
        }
        state.PauseTiming();
        model->undo();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel("budget: 16 ms");
    model->markSaved();
}
BENCHMARK(BM_OneEditRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- a program of its own, as the user starts it

// The program without a document, shown; the recording picked through the document controller and
// its sections painted; then the window's event loop run for two seconds (its longest pause), and
// on until five seconds after the open: the resident memory, and again once the model has let go of
// what it keeps for a smart adjust (what an open that prepares nothing holds). Prints the figures
// for the benchmark that started it; 0 when they were measured.
int openPauseProgram(int argc, char **argv, const QString &path)
{
    const WindowProgram program(argc, argv);
    if (!program.ok())
        return 1;
    auto w = std::make_unique<MainWindow>(QString());
    showWindow(*w);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    w->document()->loadFykFile(QFileInfo(path).absolutePath(), path);
    PaintWatch watch;
    watch.watch(sectionViews(*w));
    if (!watch.wait(60000))
        return 1;
    const double openMs = clock.nsecsElapsed() / 1e6;
    const qint64 pauseMs = idleFor(2000);
    idleFor(int(std::max<qint64>(0, 5000 - clock.elapsed())));
    const double heldMB = statusMB("VmRSS");
    CurrentFileInfo::instance()->releaseSmartAdjustMemory();
    const double unpreparedMB = statusMB("VmRSS");
    CurrentFileInfo::instance()->markSaved();
    std::printf("open_ms=%.3f pause_ms=%lld held_MB=%.1f unprepared_MB=%.1f\n", openMs,
                static_cast<long long>(pauseMs), heldMB, unpreparedMB);
    return 0;
}

// Starts openPauseProgram on the recording, with the 3D view's GL (a display of its own through
// xvfb-run, where there is one) or without it (the offscreen platform alone); its figures, none
// when it failed.
QMap<QString, double> runOpenPauseProgram(const QString &path, bool withGl)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!withGl) {
        env.remove(QStringLiteral("DISPLAY"));
        return runOwnProgram({QStringLiteral("--open-pause"), path}, env, 120000);
    }
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty())
        return {};
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1600x1000x24"),
                         QCoreApplication::applicationFilePath(), QStringLiteral("--open-pause"), path});
    QMap<QString, double> figures;
    if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
        return figures;
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    for (const QString &pair : out.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        figures.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1).toDouble());
    return figures;
}

// Each iteration a new program (openPauseProgram) on the long raw recording of state.range(0)
// points, without GL (state.range(1) 0) or with it (1: the 3D view gets ready behind the sections):
// the figure is the longest pause of the window in the two seconds after it showed the recording;
// the resident memory five seconds after the open beside it (held_MB), and that less what the model
// holds ready for a smart adjust (unprepared_MB).
void BM_WindowOpenLongestPause(benchmark::State &state)
{
    const Opening &o = opening(int(state.range(0)));
    const bool withGl = state.range(1) != 0;
    double open = 0, longest = 0, held = 0, unprepared = 0;
    for (auto _ : state) {
        const QMap<QString, double> figures = runOpenPauseProgram(o.path, withGl);
        if (!figures.contains(QStringLiteral("pause_ms"))) {
            state.SkipWithError(withGl ? "the window's program did not open the recording (no xvfb-run?)"
                                       : "the window's program did not open the recording");
            break;
        }
        const double pause = figures.value(QStringLiteral("pause_ms"));
        state.SetIterationTime(pause / 1000.0);
        longest = std::max(longest, pause);
        open += figures.value(QStringLiteral("open_ms"));
        held += figures.value(QStringLiteral("held_MB"));
        unprepared += figures.value(QStringLiteral("unprepared_MB"));
    }
    const double n = std::max<double>(1.0, double(state.iterations()));
    state.counters["open_ms"] = open / n;
    state.counters["longest_ms"] = longest;
    state.counters["held_MB"] = held / n;
    state.counters["unprepared_MB"] = unprepared / n;
    state.SetLabel(withGl ? "budget: 50 ms; with GL under xvfb-run (Mesa's software renderer)"
                          : "budget: 50 ms; ratio: held_MB / unprepared_MB <= 1.1");
}
BENCHMARK(BM_WindowOpenLongestPause)
    ->ArgsProduct({{2000, 8000}, {0, 1}})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == "--open-pause")
        return openPauseProgram(argc, argv, QString::fromLocal8Bit(argv[2]));
    // The window's folders and settings in a folder of the run, never the user's.
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("FYK_DATA_DIR"))
        qputenv("FYK_DATA_DIR", home.filePath(QStringLiteral("data/")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("FYK_CONFIG_DIR"))
        qputenv("FYK_CONFIG_DIR", home.filePath(QStringLiteral("config/")).toLocal8Bit());
    // As the program does from its start; the benchmark answers nothing: a question would be a
    // fault of the road.
    const WindowProgram program(argc, argv);
    if (!program.ok())
        return 1;
    return runRegisteredBenchmarks(argc, argv);
}
