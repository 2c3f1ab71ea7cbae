// Views on a long recording (2,000 depth points x 4,096 samples, opened through the loader as an
// analysis file with its first waves). Each case names its budget; the views that come later add
// theirs here. Budgets are targets for a run by hand, never timed tests:
//   ruler repaint (1,600 x 30, both halves, 15.5 m range)      <= 1 ms   (part of a 5 ms mouse-move repaint)
//   push of the record list and header into one view           <= 0.05 ms (shares, never copies)
//   paint of a view's four stages, empty stages                 <= 0.1 ms (the base's own cost)
//   wave list: a wheel notch, the rows that came in drawn           <= 4 ms, dense traces <= 8 ms
//   wave list: a mouse move, the drawing repainted                 <= 2 ms
//   section view: the visible part of one section at zoom 4       <= 5 ms   (its two images, lines, ruler)
//   section view: a pen stroke over 50 rows, both repainted       <= 16 ms
//   focused waves: a mouse move, one panel repainted (4,096 samples a trace) <= 5 ms
//   result table: rebuilt from the 2,000 records and repainted      <= 100 ms
// The wave list cases run on the generated recording (bursts on a quiet trace) and on a dense one
// (every sample of every trace a different level over the whole row: the most points to draw),
// at the page sizes of a small and of a full-screen window. The list as written (every sample a
// point of the polyline) is measured beside them for comparison; it has no budget.

#include <benchmark/benchmark.h>

#include "bench/common/LongRecording.h"
#include "bench/common/ProgramMemory.h"
#include "core/CurrentFileInfo.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "views/CkDataTableWidget.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/CkSingleWaveAssistantWidget.h"
#include "views/CkWaveListAssistantWidget.h"
#include "views/CkWaveListWidget.h"
#include "views/CkWaveRulertWidget.h"
#include "views/CkWaveWidgetBase.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <string>

namespace {

LongRecording &hole()
{
    static LongRecording h(true);
    return h;
}

void BM_RulerPaint(benchmark::State &state)
{
    double start = 0, end = 0;
    getMudDistanceRange(hole().header, &start, &end);
    CkWaveRulertWidget ruler(false);
    ruler.setRulerMargins(scaled(40), 0, scaled(40), 0);
    ruler.setSectionMask(3);
    ruler.setRange(float(start), float(end));
    ruler.resize(1600, 30);
    QImage target(ruler.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        ruler.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel("budget: 1 ms");
    state.counters["end_m"] = end;
}
BENCHMARK(BM_RulerPaint)->Unit(benchmark::kMicrosecond);

void BM_PushToView(benchmark::State &state)
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    const AnaDataConstList &list = *model->anaDataList();
    CkWaveWidgetBase view;
    for (auto _ : state) {
        view.clearWaveList();
        view.setFileHeader(hole().header);
        view.setWaveList(list);
        view.setFocusWaveIndex(0);
        benchmark::DoNotOptimize(view.waveCount());
    }
    state.SetLabel("budget: 0.05 ms");
    state.counters["records"] = model->groupCount();
}
BENCHMARK(BM_PushToView)->Unit(benchmark::kMicrosecond);

void BM_BasePaint(benchmark::State &state)
{
    CkWaveWidgetBase view;
    view.setFileHeader(hole().header);
    view.setWaveList(*CurrentFileInfo::instance()->anaDataList());
    view.resize(640, 560);
    QImage target(view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        view.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel("budget: 0.1 ms");
}
BENCHMARK(BM_BasePaint)->Unit(benchmark::kMicrosecond);

// A mouse move over a focused-wave panel (it repaints on every move) at the size of half a small
// and of half a full-screen window: the axis, the texts and both full traces of the focused record.
void BM_FocusedPanelMouseMove(benchmark::State &state)
{
    CkSingleWaveAssistantWidget panel;
    panel.setSection(0);
    panel.setFileHeader(hole().header);
    panel.setWaveList(*CurrentFileInfo::instance()->anaDataList());
    panel.setFocusWaveIndex(1000);
    panel.resize(int(state.range(0)), int(state.range(1)));
    QImage target(panel.size(), QImage::Format_RGB32);
    int x = 10;
    for (auto _ : state) {
        QMouseEvent e(QEvent::MouseMove, QPointF(x, 40), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&panel, &e);
        x = x == 10 ? 11 : 10;
        panel.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel("budget: 5 ms");
}
BENCHMARK(BM_FocusedPanelMouseMove)->Args({480, 120})->Args({780, 200})->Unit(benchmark::kMicrosecond);

// The generated records with every sample replaced by a level of its own (a fixed pseudo-random
// sequence), spread over the whole row height.
const AnaDataConstList &denseList()
{
    static AnaDataConstList list = [] {
        AnaDataConstList out;
        const AnaDataConstList &src = *CurrentFileInfo::instance()->anaDataList();
        quint32 x = 12345;
        for (const AnaDataConstPtr &r : src) {
            AnaDataPtr copy = makeAnaDataInfo();
            *copy = *r;
            for (int ch = 0; ch < CHANNEL_COUNT; ++ch)
                for (int k = 0; k < MAX_SAMPLE_LEN; ++k) {
                    x = x * 1664525u + 1013904223u;
                    copy->nData[ch][k] = int16_t((x >> 8) % 2451);
                }
            out.append(copy);
        }
        return out;
    }();
    return list;
}

// A wave list page with both drawings, pushed as the hole page does, shown (offscreen) at the
// given size, scrolled into the middle of the recording.
struct ListPage {
    CkWaveListWidget page;
    explicit ListPage(const benchmark::State &state)
    {
        const AnaDataConstList &list = state.range(2) ? denseList() : *CurrentFileInfo::instance()->anaDataList();
        page.resize(int(state.range(0)), int(state.range(1)));
        page.clearData();
        page.setFileHeader(hole().header);
        page.setWaveList(list);
        page.setShowSection(3);
        page.refreshViews(true);
        page.show();
        QCoreApplication::processEvents();
        page.scrollBar()->setValue(1000);
    }
};

void wheel(QWidget *target, int delta)
{
    QWheelEvent e(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

// One notch (three records, both drawings move) and the page painted: the two drawings move their
// kept pictures and draw the rows that came in, the ruler and the scroll bar repainted with them.
// The notches go on in one direction, as a user scrolls through the hole (a notch straight back
// would show the picture before, drawing nothing), and turn at the ends of the recording.
void BM_WaveListWheelNotch(benchmark::State &state)
{
    ListPage p(state);
    QImage target(p.page.size(), QImage::Format_RGB32);
    int delta = -120;
    for (auto _ : state) {
        const QScrollBar *bar = p.page.scrollBar();
        if ((delta < 0 && bar->value() + 3 > bar->maximum()) || (delta > 0 && bar->value() < 3))
            delta = -delta;
        wheel(p.page.drawing(0), delta);
        p.page.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    // The drawing as written beside it, at the size it is measured at.
    std::string label = state.range(2) ? "budget: 8 ms" : "budget: 4 ms";
    if (state.range(0) == 1000)
        label += "; beside: BM_WaveListAsWritten/" + std::to_string(state.range(2));
    state.SetLabel(label);
    state.counters["drawing_w"] = p.page.drawing(0)->width();
}
BENCHMARK(BM_WaveListWheelNotch)
    ->Args({1000, 600, 0})->Args({1000, 600, 1})->Args({1600, 900, 0})->Args({1600, 900, 1})
    ->Unit(benchmark::kMillisecond);

// A mouse move (button held: the drawing has no mouse tracking) and the drawing repainted.
void BM_WaveListMouseMove(benchmark::State &state)
{
    ListPage p(state);
    CkWaveListAssistantWidget *d = p.page.drawing(0);
    QImage target(d->size(), QImage::Format_RGB32);
    d->render(&target);
    int x = 10;
    for (auto _ : state) {
        QMouseEvent e(QEvent::MouseMove, QPointF(x, 40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d, &e);
        x = x == 10 ? 11 : 10;
        d->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel("budget: 2 ms");
}
BENCHMARK(BM_WaveListMouseMove)
    ->Args({1000, 600, 0})->Args({1000, 600, 1})->Args({1600, 900, 0})->Args({1600, 900, 1})
    ->Unit(benchmark::kMicrosecond);

// For comparison: one drawing as written, every sample a point of its polyline (the same rows,
// labels left out), on a drawing of the 1000 x 600 page's size.
void BM_WaveListAsWritten(benchmark::State &state)
{
    const AnaDataConstList &list = state.range(0) ? denseList() : *CurrentFileInfo::instance()->anaDataList();
    const int S = hole().header->fyk.nSampleLen;
    double start = 0, end = 0;
    getMudDistanceRange(hole().header, &start, &end);
    QImage target(487, 570, QImage::Format_RGB32);
    const double x = 40, w = 447, rowH = 570 / 20.0, c = x + w / 2, d = std::abs((w / 2) * start / end);
    const double step = ((w / 2) - d) / S;
    QVector<QPointF> pts(S + 2);
    for (auto _ : state) {
        target.fill(Qt::white);
        QPainter p(&target);
        double t = 0;
        for (int i = 0; i < 20; ++i, t += rowH) {
            const double m = t + rowH * 0.5, b = t + rowH;
            const _ana_data_info &r = *list.at(1000 + i);
            p.setPen(QPen(Qt::black, 1.0, Qt::SolidLine));
            for (int side = 0; side < 2; ++side) {
                const int16_t *a = r.nData[side == 0 ? 1 : 3];
                QPointF *out = pts.data();
                out[0] = QPointF(c, m);
                out[1] = QPointF(side == 0 ? c - d : c + d, m);
                for (int k = 0; k < S; ++k) {
                    double y = m - rowH * (a[k] - 1225) / 2450;
                    y = y < t ? t : (y > b ? b : y);
                    out[k + 2] = QPointF(side == 0 ? c - d - k * step : c + d + k * step, y);
                }
                p.drawPolyline(pts.constData(), pts.size());
            }
        }
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel("as written, compared with the wheel notch");
}
BENCHMARK(BM_WaveListAsWritten)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Both section widgets of the long recording at zoom 4 (8,000 pixels high), pushed as the page
// does; a screenful (640 x 900) in the middle is what the scroll area exposes.
struct SectionPair {
    CkGrayDataHelperWidget widgets[2];
    QRect exposed;
    QImage target;
    SectionPair()
    {
        CurrentFileInfo *model = CurrentFileInfo::instance();
        model->editFileHeader([](_file_header_info &h) { h.fyk.nZoomScale = 4; }, false);
        for (int i = 0; i < 2; ++i) {
            CkGrayDataHelperWidget &w = widgets[i];
            w.setSectionIndex(i);
            w.setGrayImageMode(true);
            w.setFileHeader(hole().header);
            w.setWaveList(*model->anaDataList());
            w.setFocusWaveIndex(0);
            w.resize(640, model->groupCount() * 4);
        }
        exposed = QRect(0, 4 * 1000, 640, 900);
        target = QImage(exposed.size(), QImage::Format_RGB32);
    }
    void paint(int count = 2)
    {
        for (int i = 0; i < count; ++i) {
            widgets[i].render(&target, QPoint(), QRegion(exposed));
            benchmark::DoNotOptimize(target.constBits());
        }
    }
};

// The exposed part of one section (X-X') or of both painted: images, ruler, grids, first-wave
// lines, overlays; browsing and drawing mode.
void BM_SectionPaintVisible(benchmark::State &state)
{
    SectionPair pair;
    const int sections = int(state.range(0));
    setManualAdjust(state.range(1) != 0);
    for (auto _ : state)
        pair.paint(sections);
    setManualAdjust(false);
    // Both sections beside one: twice its work at most, with a tenth to spare.
    state.SetLabel(sections == 1 ? "budget: 5 ms" : "beside: BM_SectionPaintVisible/1/0 (<= 2.2x)");
}
BENCHMARK(BM_SectionPaintVisible)->Args({1, 0})->Args({1, 1})->Args({2, 0})->Unit(benchmark::kMillisecond);

// One hand correction: press, one move across 50 rows of the X image (every row in between set,
// the first change taking the undo step), release, and both sections' exposed parts repainted.
// Strokes alternate between two lines so that every one changes 50 positions.
void BM_SectionPenStroke(benchmark::State &state)
{
    SectionPair pair;
    setManualAdjust(true);
    CkGrayDataHelperWidget &w = pair.widgets[0];
    const SectionLayout lay = w.layout();
    const int top = lay.rowTop(1100), bottom = lay.rowTop(1150);
    int x = lay.xL() + 100;
    auto send = [&w](QEvent::Type type, const QPoint &p, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(p), QPointF(p), button, held, Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
    };
    for (auto _ : state) {
        send(QEvent::MouseButtonPress, QPoint(x, top), Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(x, top), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(x, bottom), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, QPoint(x, bottom), Qt::LeftButton, Qt::NoButton);
        pair.paint();
        x = x == lay.xL() + 100 ? lay.xL() + 140 : lay.xL() + 100;
    }
    setManualAdjust(false);
    state.SetLabel("budget: 16 ms");
}
BENCHMARK(BM_SectionPenStroke)->Unit(benchmark::kMillisecond);

// The table built anew, as for another document: rows computed from every record, the table
// filled with them and its columns fitted, then one repaint of what the user sees. (An edit
// changes only its records' rows; a refresh of current rows does nothing.)
void BM_ResultTableRebuild(benchmark::State &state)
{
    CkDataTableWidget view;
    const AnaDataConstList records = *CurrentFileInfo::instance()->anaDataList();
    view.setFileHeader(hole().header);
    view.setWaveList(records);
    view.resize(600, 900);
    view.show();
    view.refreshTable(true);
    QCoreApplication::processEvents();
    QImage target(view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        view.clearData();
        view.setFileHeader(hole().header);
        view.setWaveList(records);
        view.refreshTable(false);
        view.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel("budget: 100 ms");
    state.counters["rows"] = view.rowTexts().size();
}
BENCHMARK(BM_ResultTableRebuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    setProgramMemory();
    QApplication app(argc, argv);
    hole(); // the recording is written and opened once, before any timing
    return runRegisteredBenchmarks(argc, argv);
}
