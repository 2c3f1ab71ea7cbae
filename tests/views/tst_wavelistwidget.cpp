// The wave list: the page's build, scroll bar rule, scrolling, wheel, focus from the page and by
// click, section mask and ruler; one drawing's rows, labels, colours and traces read back through
// the recording device, the traces' echoes at their wall distances in the recording; the thinned
// traces against the same drawing with every point; the kept picture after moves and edits; the screen factor; a
// generated recording in a test window, saved as a picture to see the whole page at once.

#include "common/views/GrabProbe.h"
#include "common/views/RecordingPaintDevice.h"
#include "common/views/ScaleCheck.h"
#include "common/views/GroupRangesScope.h"
#include "common/views/ViewFixture.h"

#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "platform/ui/FontSetup.h"
#include "views/CkWaveListAssistantWidget.h"
#include "views/CkWaveListWidget.h"
#include "views/CkWaveRulertWidget.h"
#include "views/TraceEnvelope.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>
#include <functional>
#include <map>

Q_DECLARE_METATYPE(QMargins)

using viewfixture::GroupRangesScope;

namespace {

using Amplitude = std::function<int(int record, int channel, int sample)>;

// A recording in memory: the generator's sampling set (mud range 0.18 m .. 0.18 + S x 3.75 mm),
// the group ranges as a mud-only hole of n records. The records stay writable for edit tests.
struct Memory {
    FileHeaderPtr header;
    QList<AnaDataPtr> records;
    AnaDataConstList list;
};

Memory makeRecording(int n, int samples, const Amplitude &amplitude, float spacing = 50.0f, int firstDepth = 20)
{
    Memory r;
    r.header = makeFileHeaderInfo();
    _fyk_file_header &h = r.header->fyk;
    h.nSampleLen = int16_t(samples);
    h.nSampleRate = 200;
    h.nDelay = 192;
    h.nZeroOffset = 32;
    h.nMudZeroOffset = 32;
    h.fSoundSpeed = 1500.0f;
    h.fProbeDiameter = 120.0f;
    h.fEncoderSpacing = spacing;
    h.nGroupCount = n;
    for (int i = 0; i < n; ++i) {
        AnaDataPtr rec = makeAnaDataInfo();
        rec->nDepthIndex = firstDepth + i;
        rec->nSampleLen = samples;
        for (int ch = 0; ch < CHANNEL_COUNT; ++ch)
            for (int k = 0; k < samples; ++k)
                rec->nData[ch][k] = int16_t(amplitude(i, ch, k));
        r.records.append(rec);
        r.list.append(rec);
    }
    setMudGroupRange(0, n - 1);
    setDryGroupRange(-1, -1);
    return r;
}

// Every sample of a channel distinct from its neighbours and from the other channels.
int patterned(int record, int channel, int sample)
{
    return 1225 + ((sample * 37 + channel * 211 + record * 13) % 1800) - 900;
}

// The page calls the hole page makes per file, in its order. The page gets a size whose layout
// gives each of two drawings 440 x 560 (a render lays out a page that is not shown, as the
// recordings below do).
void push(CkWaveListWidget &page, const FileHeaderPtr &header, const AnaDataConstList &list, int mask = 3)
{
    page.resize(905, 590);
    page.clearData();
    page.setFileHeader(header);
    page.setWaveList(list);
    page.setShowSection(mask);
    page.refreshViews(true);
}

// The geometry of one drawing as its formulas give it.
struct Geometry {
    double x, y, w, h, rowH;
    double top(int row) const
    {
        double t = y;
        for (int i = 0; i < row; ++i)
            t += rowH;
        return t;
    }
};

Geometry geometryOf(const CkWaveListAssistantWidget &d, const QSize &size)
{
    const QMargins m = d.drawMargins();
    const double w = size.width() - m.left() - m.right(), h = size.height() - m.top() - m.bottom();
    return {double(m.left()), double(m.top()), w, h, h / 20.0};
}

// x of a wall distance on a drawing whose half width holds the range up to end, left or
// right of the probe's axis in the middle.
double xAtDistance(const Geometry &g, double distance, double end, bool left)
{
    const double c = g.x + g.w / 2, offset = g.w / 2 * distance / end;
    return left ? c - offset : c + offset;
}

// Sample k of a record of n samples lies at this wall distance: the range split into n equal
// steps from its start.
double distanceOfSample(int k, int n, double start, double end)
{
    return start + k * (end - start) / n;
}

// The highest point of a trace (smallest y): where a full-scale echo is drawn.
QPointF topmost(const QVector<QPointF> &points)
{
    QPointF top = points.value(0);
    for (const QPointF &p : points)
        if (p.y() < top.y())
            top = p;
    return top;
}

// A drawing that paints onto any painter (the widget itself paints onto its own surface).
class PaintableWaveList : public CkWaveListAssistantWidget
{
public:
    void tracesOnto(QPainter *painter)
    {
        updateDrawArea(painter);
        drawWaveData(painter);
    }
};

// Every trace of the drawing with all its points: painted turned by a quarter, where no device
// pixel column runs along x and so nothing is thinned, then turned back. A quarter turn only swaps
// and negates coordinates, so the points come back exactly.
QVector<QVector<QPointF>> fullTraces(PaintableWaveList &d, const QSize &size)
{
    d.resize(size);
    paintrec::RecordingPaintDevice device(size);
    {
        QPainter painter(&device);
        painter.rotate(90);
        d.tracesOnto(&painter);
    }
    QVector<QVector<QPointF>> out;
    for (const paintrec::Item &item : device.recording().ofKind(paintrec::Kind::Polyline)) {
        QVector<QPointF> points;
        for (const QPointF &p : item.points)
            points << QPointF(p.y(), -p.x());
        out << points;
    }
    return out;
}

// Per pixel column (floor x) the smallest and largest y the polyline reaches in it: its points
// there and where its segments cross the column's edges.
std::map<long long, std::pair<double, double>> columnExtents(const QVector<QPointF> &pts)
{
    std::map<long long, std::pair<double, double>> out;
    auto note = [&](long long col, double y) {
        auto it = out.find(col);
        if (it == out.end())
            out[col] = {y, y};
        else {
            it->second.first = std::min(it->second.first, y);
            it->second.second = std::max(it->second.second, y);
        }
    };
    for (int i = 0; i < pts.size(); ++i) {
        note((long long)std::floor(pts[i].x()), pts[i].y());
        if (i == 0)
            continue;
        const QPointF a = pts[i - 1], b = pts[i];
        const double lo = std::min(a.x(), b.x()), hi = std::max(a.x(), b.x());
        for (long long e = (long long)std::floor(lo) + 1; e <= (long long)std::floor(hi); ++e) {
            const double y = a.y() + (b.y() - a.y()) * (e - a.x()) / (b.x() - a.x());
            note(e, y);       // the edge opens column e
            note(e - 1, y);   // and closes column e - 1
        }
    }
    return out;
}

// Every point of part is a point of whole, in the same order.
bool isSubsequence(const QVector<QPointF> &part, const QVector<QPointF> &whole)
{
    int j = 0;
    for (const QPointF &p : part) {
        while (j < whole.size() && whole[j] != p)
            ++j;
        if (j == whole.size())
            return false;
        ++j;
    }
    return true;
}

// The thinned trace tells the same picture as the full one.
QString samePicture(const QVector<QPointF> &fast, const QVector<QPointF> &full)
{
    if (fast.isEmpty() || full.isEmpty())
        return QStringLiteral("empty polyline");
    if (fast.first() != full.first() || fast.last() != full.last())
        return QStringLiteral("first or last point differs");
    if (!isSubsequence(fast, full))
        return QStringLiteral("a drawn point is not one of the trace's points");
    const auto a = columnExtents(fast), b = columnExtents(full);
    if (a.size() != b.size())
        return QStringLiteral("%1 columns drawn, %2 in the trace").arg(a.size()).arg(b.size());
    for (const auto &col : b) {
        const auto it = a.find(col.first);
        if (it == a.end() || it->second != col.second)
            return QStringLiteral("column %1: %2..%3 drawn, %4..%5 in the trace")
                .arg(col.first)
                .arg(it == a.end() ? -1 : it->second.first)
                .arg(it == a.end() ? -1 : it->second.second)
                .arg(col.second.first)
                .arg(col.second.second);
    }
    return QString();
}

QVector<paintrec::Item> polylinesOf(const paintrec::Recording &rec)
{
    return rec.ofKind(paintrec::Kind::Polyline);
}

QWheelEvent wheel(int delta)
{
    return QWheelEvent(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
}

bool allFinite(const paintrec::Recording &rec)
{
    for (const paintrec::Item &it : rec.items()) {
        for (const QPointF &p : it.points)
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                return false;
        if (!std::isfinite(it.rect.x()) || !std::isfinite(it.rect.width()))
            return false;
    }
    return true;
}

} // namespace

class TstWaveListWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installFontSubstitutions();
        QApplication::setWheelScrollLines(3);
    }

    // ---------------------------------------------------------------- the page

    void pageIsBuiltAsLaidDown()
    {
        CkWaveListWidget page;
        QVERIFY(page.isUpdating());
        QCOMPARE(page.showSection(), 0);

        auto *vertical = qobject_cast<QVBoxLayout *>(page.layout());
        QVERIFY(vertical);
        QCOMPARE(vertical->objectName(), QStringLiteral("verticalLayout"));
        QCOMPARE(vertical->spacing(), 0);
        QCOMPARE(vertical->contentsMargins(), QMargins());
        QCOMPARE(vertical->count(), 2);

        QWidget *area = vertical->itemAt(0)->widget();
        auto *horizontal = qobject_cast<QHBoxLayout *>(area->layout());
        QVERIFY(horizontal);
        QCOMPARE(horizontal->objectName(), QStringLiteral("horizontalLayout"));
        QCOMPARE(horizontal->spacing(), 0);
        QCOMPARE(horizontal->contentsMargins(), QMargins());

        auto *grid = page.findChild<QGridLayout *>(QStringLiteral("gridLayoutWave"));
        QVERIFY(grid);
        QCOMPARE(horizontal->itemAt(0)->layout(), grid);
        QCOMPARE(grid->spacing(), 5);
        QCOMPARE(grid->contentsMargins(), QMargins());
        for (int i = 0; i < 2; ++i) {
            CkWaveListAssistantWidget *d = page.drawing(i);
            QCOMPARE(grid->itemAtPosition(0, i)->widget(), d);
            QCOMPARE(d->section(), i);
            QVERIFY(d->isHidden());
            QCOMPARE(d->focusWaveIndex(), qint64(-1));
            QCOMPARE(d->rowsPerPage(), 20);
            QCOMPARE(d->rowHeight(), 30.0);
            QCOMPARE(d->startWaveIndex(), 0);
            double s = 1, e = 1;
            d->valueRange(&s, &e);
            QCOMPARE(e, 0.0);
        }
        QCOMPARE(page.drawing(0)->drawMargins(), QMargins(40, 0, 0, 0));
        QCOMPARE(page.drawing(1)->drawMargins(), QMargins(0, 0, 40, 0));

        QScrollBar *bar = page.scrollBar();
        QCOMPARE(bar->objectName(), QStringLiteral("verticalScrollBar"));
        QCOMPARE(horizontal->itemAt(1)->widget(), bar);
        QCOMPARE(bar->orientation(), Qt::Vertical);
        QCOMPARE(bar->minimumSize(), QSize(20, 0));
        QCOMPARE(bar->maximumWidth(), 20);
        QCOMPARE(bar->maximum(), 99);
        QCOMPARE(bar->singleStep(), 1);
        QCOMPARE(bar->value(), 0);
        QVERIFY(!bar->isEnabled());
        QVERIFY(bar->isHidden());

        QWidget *holder = vertical->itemAt(1)->widget();
        QCOMPARE(holder->minimumHeight(), 30);
        QCOMPARE(holder->maximumHeight(), 30);
        auto *rulerGrid = page.findChild<QGridLayout *>(QStringLiteral("gridLayoutRuler"));
        QVERIFY(rulerGrid);
        QCOMPARE(holder->layout(), rulerGrid);
        QCOMPARE(rulerGrid->spacing(), 0);
        QCOMPARE(rulerGrid->contentsMargins(), QMargins(0, 0, 20, 0));
        QCOMPARE(rulerGrid->itemAtPosition(0, 0)->widget(), page.ruler());
        QVERIFY(!page.ruler()->isBottomAxis());

        // Until the first reset the scroll bar moves nothing.
        QSignalSpy steps(&page, &CkWaveListWidget::startWaveIdxChanged);
        bar->setValue(5);
        QCOMPARE(steps.count(), 0);
    }

    void pageSizesFollowTheScreenFactor()
    {
        scalecheck::ScopedScaleFactors factor(2.0);
        CkWaveListWidget page;
        QCOMPARE(page.drawing(0)->drawMargins(), QMargins(80, 0, 0, 0));
        QCOMPARE(page.drawing(1)->drawMargins(), QMargins(0, 0, 80, 0));
        QCOMPARE(page.scrollBar()->minimumSize(), QSize(40, 0));
        QCOMPARE(page.scrollBar()->maximum(), 198);
        QCOMPARE(page.findChild<QGridLayout *>(QStringLiteral("gridLayoutWave"))->spacing(), 10);
        QCOMPARE(page.findChild<QGridLayout *>(QStringLiteral("gridLayoutRuler"))->contentsMargins(), QMargins(0, 0, 40, 0));
        QCOMPARE(page.ruler()->parentWidget()->maximumHeight(), 60);
    }

    void scrollBarFollowsTheGroupCount_data()
    {
        QTest::addColumn<int>("groups");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("pageStep");
        QTest::newRow("0") << 0 << false << 0 << 0;
        QTest::newRow("20") << 20 << false << 0 << 0;
        QTest::newRow("21") << 21 << true << 20 << 20;
        QTest::newRow("40") << 40 << true << 20 << 20;
        QTest::newRow("41") << 41 << true << 40 << 20;
        QTest::newRow("100") << 100 << true << 80 << 20;
        QTest::newRow("2000") << 2000 << true << 1980 << 20;
        QTest::newRow("2001") << 2001 << true << 2000 << 20;
    }

    void scrollBarFollowsTheGroupCount()
    {
        QFETCH(int, groups);
        QFETCH(bool, enabled);
        QFETCH(int, maximum);
        QFETCH(int, pageStep);
        CkWaveListWidget page;
        FileHeaderPtr header = makeFileHeaderInfo();
        header->fyk.nGroupCount = groups;
        page.scrollBar()->setValue(7); // a value from before
        page.setFileHeader(header);
        QScrollBar *bar = page.scrollBar();
        QCOMPARE(bar->isEnabled(), enabled);
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), maximum);
        QCOMPARE(bar->pageStep(), pageStep);
        QCOMPARE(bar->singleStep(), 1);
        QCOMPARE(bar->value(), 0);
        QVERIFY(!bar->isHidden());
        QVERIFY(!page.isUpdating());
        QCOMPARE(page.drawing(0)->fileHeader(), header);
        QCOMPARE(page.drawing(1)->fileHeader(), header);
    }

    void scrollBarWithoutHeaderIsOnlyDisabled()
    {
        CkWaveListWidget page;
        FileHeaderPtr header = makeFileHeaderInfo();
        header->fyk.nGroupCount = 100;
        page.setFileHeader(header);
        page.scrollBar()->setValue(30);
        page.setFileHeader(FileHeaderPtr());
        QVERIFY(!page.scrollBar()->isEnabled());
        QCOMPARE(page.scrollBar()->maximum(), 80);
        QVERIFY(!page.scrollBar()->isHidden());
        QVERIFY(!page.isUpdating());
        // A new header puts both drawings back to the first record.
        QCOMPARE(page.drawing(0)->startWaveIndex(), 0);
        QCOMPARE(page.drawing(1)->startWaveIndex(), 0);
    }

    void scrollingMovesBothDrawings()
    {
        GroupRangesScope globals;
        Memory rec = makeRecording(100, 40, patterned);
        CkWaveListWidget page;
        push(page, rec.header, rec.list);
        QSignalSpy steps(&page, &CkWaveListWidget::startWaveIdxChanged);
        page.scrollBar()->setValue(20);
        page.scrollBar()->setValue(23);
        QCOMPARE(steps.count(), 2);
        QCOMPARE(steps.at(0).at(0).toInt(), 20);
        QCOMPARE(steps.at(1).at(0).toInt(), 3);
        QCOMPARE(page.drawing(0)->startWaveIndex(), 23);
        QCOMPARE(page.drawing(1)->startWaveIndex(), 23);
        page.scrollBar()->setValue(0);
        QCOMPARE(steps.last().at(0).toInt(), -23);
        QCOMPARE(page.drawing(1)->startWaveIndex(), 0);

        // A new header puts the list back to its first record and the scroll bar to 0.
        page.scrollBar()->setValue(60);
        page.setFileHeader(rec.header);
        QCOMPARE(page.drawing(0)->startWaveIndex(), 0);
        QCOMPARE(page.scrollBar()->value(), 0);
        page.scrollBar()->setValue(20);
        QCOMPARE(page.drawing(0)->startWaveIndex(), 20);

        // Emptying the lists keeps the first shown record.
        page.clearData();
        QVERIFY(page.isWaveListEmpty());
        QCOMPARE(page.drawing(0)->startWaveIndex(), 20);
        QCOMPARE(page.scrollBar()->value(), 20);
    }

    void scrollByStaysWithinTheList()
    {
        GroupRangesScope globals;
        Memory rec = makeRecording(30, 40, patterned);
        CkWaveListAssistantWidget d;
        d.setSection(0);
        d.setFileHeader(rec.header);
        d.setWaveList(rec.list);
        d.setFocusWaveIndex(0);
        d.scrollBy(25);
        QCOMPARE(d.startWaveIndex(), 25);
        paintrec::Recording r = paintrec::record(d, QSize(440, 560));
        QCOMPARE(d.showRows(), 5);
        QCOMPARE(polylinesOf(r).size(), 10);
        d.scrollBy(1000);
        QCOMPARE(d.startWaveIndex(), 30);
        r = paintrec::record(d);
        QCOMPARE(d.showRows(), 0);
        QCOMPARE(polylinesOf(r).size(), 0);
        QVERIFY(r.texts().isEmpty());
        d.scrollBy(-1000);
        QCOMPARE(d.startWaveIndex(), 0);
        d.scrollBy(std::numeric_limits<int>::max());
        QCOMPARE(d.startWaveIndex(), 30);
    }

    void focusFromThePageScrollsToTheEleventhRow_data()
    {
        QTest::addColumn<qint64>("focus");
        QTest::addColumn<int>("scroll");
        QTest::addColumn<qint64>("drawingFocus");
        QTest::newRow("55 of 100") << qint64(55) << 45 << qint64(55);
        QTest::newRow("5: below the range") << qint64(5) << 0 << qint64(5);
        QTest::newRow("99: past the last page") << qint64(99) << 80 << qint64(99);
        // A focus taken in the Y-Y' section carries the section in bits 16..31: still record 55.
        QTest::newRow("55 in section 1") << qint64(0x10037) << 45 << qint64(0x10037);
        QTest::newRow("none") << qint64(-1) << 0 << qint64(0);
    }

    void focusFromThePageScrollsToTheEleventhRow()
    {
        QFETCH(qint64, focus);
        QFETCH(int, scroll);
        QFETCH(qint64, drawingFocus);
        GroupRangesScope globals;
        Memory rec = makeRecording(100, 40, patterned);
        CkWaveListWidget page;
        push(page, rec.header, rec.list);
        page.scrollBar()->setValue(30);
        page.setFocusWaveIndex(focus);
        QCOMPARE(page.scrollBar()->value(), scroll);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(page.drawing(i)->focusWaveIndex(), drawingFocus);
            QCOMPARE(page.drawing(i)->startWaveIndex(), scroll);
        }
    }

    // Record 55 of 100 focused: the page shows 45 .. 64, the eleventh row red (its depth label,
    // its tick and both traces), every other row black.
    void focusedRowIsRed()
    {
        GroupRangesScope globals;
        Memory rec = makeRecording(100, 40, patterned);
        CkWaveListWidget page;
        push(page, rec.header, rec.list);
        page.setFocusWaveIndex(55);
        for (int section = 0; section < 2; ++section) {
            CkWaveListAssistantWidget *d = page.drawing(section);
            const QSize size(440, 560);
            const paintrec::Recording r = paintrec::record(*d);
            QCOMPARE(d->size(), size);
            const Geometry g = geometryOf(*d, size);
            QCOMPARE(d->showRows(), 20);
            const QStringList labels = r.textStrings();
            QCOMPARE(labels.size(), 20);
            QCOMPARE(labels.first(), QStringLiteral("3.25")); // (20 + 45) x 50 mm
            QCOMPARE(labels.at(10), QStringLiteral("3.75"));
            QVector<paintrec::Item> red = r.texts();
            for (int i = 0; i < red.size(); ++i)
                QCOMPARE(red[i].penColor, i == 10 ? QColor(Qt::red) : QColor(Qt::black));
            const QVector<paintrec::Item> redTraces = r.polylines(Qt::red);
            QCOMPARE(redTraces.size(), 2);
            QCOMPARE(r.polylines(Qt::black).size(), 38);
            const double t = g.top(10), m = t + g.rowH / 2;
            for (const paintrec::Item &p : redTraces) {
                QCOMPARE(p.points.first(), QPointF(g.x + g.w / 2, m));
                for (const QPointF &pt : p.points)
                    QVERIFY(pt.y() >= t && pt.y() <= t + g.rowH);
            }
            // The row's tick, red; the centre line black (the last row is not focused).
            const double tickX0 = section == 0 ? g.x - 8 : g.x + g.w, tickX1 = section == 0 ? g.x : g.x + g.w + 8;
            QVERIFY(r.hasLine(QPointF(tickX0, m), QPointF(tickX1, m), Qt::red));
            QVERIFY(r.hasLine(QPointF(g.x + g.w / 2, g.y), QPointF(g.x + g.w / 2, g.y + g.h), Qt::black));
        }
    }

    // With the last shown row focused the centre line takes the row's red pen.
    void centreLineTakesTheLastRowsPen()
    {
        GroupRangesScope globals;
        Memory rec = makeRecording(100, 40, patterned);
        CkWaveListWidget page;
        push(page, rec.header, rec.list);
        page.scrollBar()->setValue(40);
        page.drawing(0)->setFocusWaveIndex(59);
        const QSize size(440, 560);
        const paintrec::Recording r = paintrec::record(*page.drawing(0));
        QCOMPARE(page.drawing(0)->size(), size);
        const Geometry g = geometryOf(*page.drawing(0), size);
        QVERIFY(r.hasLine(QPointF(g.x + g.w / 2, g.y), QPointF(g.x + g.w / 2, g.y + g.h), Qt::red));
    }

    // ---------------------------------------------------------------- one drawing

    // Rows, labels, ticks and the label-side line at their computed places, for both sections.
    void rowsAndLabels_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QSize>("size");
        QTest::newRow("X-X'") << 0 << QSize(440, 560);
        QTest::newRow("Y-Y', odd height") << 1 << QSize(437, 573);
    }

    void rowsAndLabels()
    {
        QFETCH(int, section);
        QFETCH(QSize, size);
        GroupRangesScope globals;
        Memory rec = makeRecording(30, 40, patterned);
        CkWaveListAssistantWidget d;
        d.setSection(section);
        d.setFileHeader(rec.header);
        d.setWaveList(rec.list);
        d.setFocusWaveIndex(3);
        const paintrec::Recording r = paintrec::record(d, size);
        const Geometry g = geometryOf(d, size);
        QCOMPARE(d.drawArea(), QRectF(g.x, g.y, g.w, g.h));
        QCOMPARE(d.rowHeight(), g.h / 20);
        QCOMPARE(d.showRows(), 20);

        // White over the whole window first.
        QCOMPARE(r.items()[0].kind, paintrec::Kind::Rect);
        QCOMPARE(r.items()[0].rect, QRectF(QPointF(0, 0), QSizeF(size)));
        QCOMPARE(r.items()[0].brushColor, QColor(Qt::white));
        // The label-side line from the top to the bottom of the window.
        const double side = section == 0 ? g.x : g.x + g.w;
        QVERIFY(r.hasLine(QPointF(side, 0), QPointF(side, g.y + g.h), Qt::black));

        const QVector<paintrec::Item> texts = r.texts();
        QCOMPARE(texts.size(), 20);
        QFont font = d.font();
        font.setPixelSize(10);
        const QFontMetricsF fm(font, &d);
        for (int i = 0; i < 20; ++i) {
            const double t = g.top(i), m = t + g.rowH * 0.5;
            const QString depth = QString::asprintf("%.2f", double(float(20 + i) * 50.0f / 1000.0f));
            QCOMPARE(texts[i].text, depth);
            QCOMPARE(texts[i].fontPixelSize, 10);
            QCOMPARE(texts[i].font.weight(), 50);
            QCOMPARE(texts[i].penColor, i == 3 ? QColor(Qt::red) : QColor(Qt::black));
            // Box (int(x - left + 2), int(t), 40, int(rowH - 2)): left or right aligned, centred.
            const QRect box = section == 0 ? QRect(int(g.x - 40 + 2), int(t), 40, int(g.rowH - 2))
                                           : QRect(int(g.x + g.w), int(t), 40, int(g.rowH - 2));
            const double width = fm.horizontalAdvance(depth);
            if (section == 0)
                QVERIFY2(std::abs(texts[i].baseline.x() - box.left()) <= 1.0, qPrintable(depth));
            else
                QVERIFY2(std::abs(texts[i].baseline.x() + width - (box.right() + 1)) <= 1.0, qPrintable(depth));
            QVERIFY2(std::abs(texts[i].rect.center().y() - (box.top() + box.height() / 2.0)) <= 1.5,
                     qPrintable(QStringLiteral("%1: centre %2, box %3..%4").arg(depth).arg(texts[i].rect.center().y()).arg(box.top()).arg(box.bottom())));
            const QColor colour = i == 3 ? QColor(Qt::red) : QColor(Qt::black);
            if (section == 0)
                QVERIFY(r.hasLine(QPointF(g.x - 8, m), QPointF(g.x, m), colour));
            else
                QVERIFY(r.hasLine(QPointF(g.x + g.w, m), QPointF(g.x + g.w + 8, m), colour));
        }
    }

    void depthDecimals()
    {
        GroupRangesScope globals;
        Memory rec = makeRecording(3, 40, patterned, 10.0f, 1234);
        CkWaveListAssistantWidget d;
        d.setSection(0);
        d.setFileHeader(rec.header);
        d.setWaveList(rec.list);
        ReportOptions.nDepthDecimalPlaces = 0;
        QCOMPARE(paintrec::record(d, QSize(440, 560)).textStrings(),
                 (QStringList{QStringLiteral("12.34"), QStringLiteral("12.35"), QStringLiteral("12.36")}));
        ReportOptions.nDepthDecimalPlaces = 1;
        QCOMPARE(paintrec::record(d).textStrings().first(), QStringLiteral("12.340"));
        QCOMPARE(d.showRows(), 3);
    }

    // The traces against the recording: section 0 draws X (channel 1) to the left and X' (3) to
    // the right, section 1 Y (2) to the left and Y' (0) to the right. Every channel of every record
    // is silent (the zero line) but for one full-scale echo at a sample of its own: the echo
    // stands at that sample's wall distance and reaches the row's top, the silent samples lie on
    // the row's middle line, and each trace runs from the probe's axis over the mud range.
    void tracesShowTheRecordingsEchoes_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("leftChannel");
        QTest::addColumn<int>("rightChannel");
        QTest::newRow("X-X'") << 0 << 1 << 3;
        QTest::newRow("Y-Y'") << 1 << 2 << 0;
    }

    void tracesShowTheRecordingsEchoes()
    {
        QFETCH(int, section);
        QFETCH(int, leftChannel);
        QFETCH(int, rightChannel);
        GroupRangesScope globals;
        const int samples = 40;
        // Channel ch of record i echoes at sample 3 + 8 ch + i % 5: apart for every channel.
        auto echoAt = [](int record, int channel) { return 3 + 8 * channel + record % 5; };
        Memory rec = makeRecording(25, samples, [&](int i, int ch, int k) { return k == echoAt(i, ch) ? 2450 : 1225; });
        PaintableWaveList d;
        d.setSection(section);
        d.setFileHeader(rec.header);
        d.setWaveList(rec.list);
        d.scrollBy(2);
        d.setFocusWaveIndex(7);
        const QSize size(440, 560);
        const QVector<QVector<QPointF>> full = fullTraces(d, size);
        const paintrec::Recording r = paintrec::record(d, size);
        const Geometry g = geometryOf(d, size);
        double start = 0, end = 0;
        getMudDistanceRange(rec.header, &start, &end);
        double vs = 0, ve = 0;
        d.valueRange(&vs, &ve);
        QCOMPARE(vs, start);
        QCOMPARE(ve, end);

        // Each trace with every point, and as drawn on the screen (a silent stretch there is
        // thinned to its ends; the echo stays).
        const QVector<paintrec::Item> lines = polylinesOf(r);
        QCOMPARE(lines.size(), 40);
        QCOMPARE(full.size(), 40);
        const double near = 1e-6;
        for (int i = 0; i < 20; ++i) {
            const int record = 2 + i;
            const double top = g.top(i), middle = top + g.rowH / 2;
            for (int s = 0; s < 2; ++s) {
                const bool left = s == 0;
                const int ch = left ? leftChannel : rightChannel;
                const QVector<QPointF> &points = full[2 * i + s];
                const paintrec::Item &p = lines[2 * i + s];
                const QString where = QStringLiteral("row %1 side %2").arg(i).arg(s);
                const QPointF echo = topmost(points);
                const double expectedX =
                    xAtDistance(g, distanceOfSample(echoAt(record, ch), samples, start, end), end, left);
                QVERIFY2(std::abs(echo.x() - expectedX) < near && std::abs(echo.y() - top) < near,
                         qPrintable(where + QStringLiteral(": echo at (%1, %2), expected (%3, %4)")
                                                .arg(echo.x()).arg(echo.y()).arg(expectedX).arg(top)));
                QVERIFY2(topmost(p.points) == echo, qPrintable(where));
                // From the axis out: the axis, the range's start, then one point per sample, all but
                // the echo on the middle line, the last at the last sample's distance.
                QCOMPARE(points.size(), samples + 2);
                for (const QPointF &pt : points) {
                    if (pt != echo)
                        QVERIFY2(std::abs(pt.y() - middle) < near, qPrintable(where));
                }
                QVERIFY2(std::abs(points.first().x() - xAtDistance(g, 0, end, left)) < near, qPrintable(where));
                QVERIFY2(std::abs(points.at(1).x() - xAtDistance(g, start, end, left)) < near, qPrintable(where));
                QVERIFY2(std::abs(points.last().x()
                                  - xAtDistance(g, distanceOfSample(samples - 1, samples, start, end), end, left))
                             < near,
                         qPrintable(where));
                QCOMPARE(p.penColor, record == 7 ? QColor(Qt::red) : QColor(Qt::black));
                QCOMPARE(p.penWidth, 1.0);
                QCOMPARE(p.penStyle, Qt::SolidLine);
            }
        }
        // Worked numbers of the first row: the range 0.18 .. 0.33 m on a half width of 200 px.
        const double c = g.x + 200;
        QVERIFY(std::abs(full[0][1].x() - (c - 200 * 0.18 / 0.33)) < 1e-9);
        QVERIFY(std::abs(full[1][1].x() - (c + 200 * 0.18 / 0.33)) < 1e-9);
    }

    // Amplitudes beyond the row stop at its edges; a 16-bit zero sits on the bottom edge.
    void tracesStayInTheirRow()
    {
        GroupRangesScope globals;
        Memory rec = makeRecording(2, 40, [](int, int, int k) { return k % 3 == 0 ? 30000 : (k % 3 == 1 ? -30000 : 0); });
        CkWaveListAssistantWidget d;
        d.setSection(0);
        d.setFileHeader(rec.header);
        d.setWaveList(rec.list);
        const paintrec::Recording r = paintrec::record(d, QSize(440, 560));
        const QVector<paintrec::Item> lines = polylinesOf(r);
        QCOMPARE(lines.size(), 4);
        const double t = 0, b = 28;
        for (int k = 0; k < 40; ++k) {
            const double y = lines[0].points[2 + k].y();
            QCOMPARE(y, k % 3 == 0 ? t : b);
        }
        const double t1 = 28, b1 = 56;
        for (const QPointF &p : lines[2].points.mid(2))
            QVERIFY(p.y() == t1 || p.y() == b1);
    }

    // Neither group range set: labels and lines, no trace, no coordinate that is not a number.
    void noRangeDrawsNoTraces()
    {
        GroupRangesScope globals;
        Memory rec = makeRecording(5, 40, patterned);
        setMudGroupRange(-1, -1);
        CkWaveListAssistantWidget d;
        d.setSection(0);
        d.setFileHeader(rec.header);
        d.setWaveList(rec.list);
        const paintrec::Recording r = paintrec::record(d, QSize(440, 560));
        QCOMPARE(polylinesOf(r).size(), 0);
        QCOMPARE(r.texts().size(), 5);
        QVERIFY(allFinite(r));

        // Nor with a range but no samples, or a header whose sampling values give no range.
        setMudGroupRange(0, 4);
        rec.header->fyk.nSampleLen = 0;
        QCOMPARE(polylinesOf(paintrec::record(d)).size(), 0);
        rec.header->fyk.nSampleLen = 40;
        rec.header->fyk.nSampleRate = 0;
        const paintrec::Recording zero = paintrec::record(d);
        QCOMPARE(polylinesOf(zero).size(), 0);
        QVERIFY(allFinite(zero));
        // A sample count beyond the record's storage reads no further than the storage.
        rec.header->fyk.nSampleRate = 200;
        rec.header->fyk.nSampleLen = 30000;
        const paintrec::Recording big = paintrec::record(d);
        QCOMPARE(polylinesOf(big).size(), 10);
        QVERIFY(allFinite(big));

        // Without a header: ticks, no depth, no trace.
        CkWaveListAssistantWidget bare;
        bare.setSection(0);
        bare.setWaveList(rec.list);
        const paintrec::Recording none = paintrec::record(bare, QSize(440, 560));
        QCOMPARE(polylinesOf(none).size(), 0);
        QVERIFY(none.textStrings().join(QString()).isEmpty());
    }

    void emptyListDrawsAndTakesNothing()
    {
        CkWaveListWidget page;
        FileHeaderPtr header = makeFileHeaderInfo();
        header->fyk.nGroupCount = 100;
        push(page, header, AnaDataConstList());
        QCOMPARE(page.drawing(0)->focusWaveIndex(), qint64(-1)); // refused on an empty list
        QTest::ignoreMessage(QtDebugMsg, "波形组为空，退出重绘!");
        QVERIFY(paintrec::record(*page.drawing(0)).isEmpty());

        QSignalSpy focus(&page, &CkWaveListWidget::focusWaveIndexChanged);
        QTest::mouseClick(page.drawing(0), Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
        QCOMPARE(focus.count(), 0);
        QCOMPARE(page.drawing(0)->mousePos(), QPoint(100, 50));
        QWheelEvent w = wheel(-120);
        QApplication::sendEvent(page.drawing(0), &w);
        QCOMPARE(page.scrollBar()->value(), 0);
    }

    // ---------------------------------------------------------------- fast and straight

    // The drawn trace of a long record against the same drawing with every point (painted where
    // nothing is thinned): same first and last point, every drawn point one of the full trace's,
    // the same smallest and largest y in every pixel column; far fewer points.
    void thinnedTraceTellsTheSamePicture_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("kind");
        QTest::newRow("noise, 4096 samples") << 4096 << QSize(440, 560) << 0;
        QTest::newRow("bursts, 4096 samples") << 4096 << QSize(640, 300) << 1;
        QTest::newRow("sine, 1000 samples, odd size") << 1000 << QSize(517, 431) << 2;
        QTest::newRow("noise, 400 samples") << 400 << QSize(440, 560) << 0;
    }

    void thinnedTraceTellsTheSamePicture()
    {
        QFETCH(int, samples);
        QFETCH(QSize, size);
        QFETCH(int, kind);
        GroupRangesScope globals;
        Memory rec = makeRecording(4, samples, [kind](int i, int ch, int k) {
            if (kind == 0)
                return int((unsigned(k * 2654435761u + ch * 97 + i * 31) >> 7) % 2451);
            if (kind == 1)
                return (k / 40) % 5 == 0 ? int(2000 * std::sin(k * 0.785)) : 0;
            return 1225 + int(1400 * std::sin(k * 0.03 + ch));
        });
        for (int section = 0; section < 2; ++section) {
            PaintableWaveList d;
            d.setSection(section);
            d.setFileHeader(rec.header);
            d.setWaveList(rec.list);
            const QVector<QVector<QPointF>> fullLines = fullTraces(d, size);
            const paintrec::Recording r = paintrec::record(d, size);
            const Geometry g = geometryOf(d, size);
            const QVector<paintrec::Item> lines = polylinesOf(r);
            QCOMPARE(lines.size(), 8);
            QCOMPARE(fullLines.size(), 8);
            int drawn = 0;
            for (int i = 0; i < 4; ++i) {
                for (int s = 0; s < 2; ++s) {
                    const QVector<QPointF> &full = fullLines[2 * i + s];
                    // Nothing thinned there: a point per sample besides the axis and the start.
                    QCOMPARE(full.size(), samples + 2);
                    const QString diff = samePicture(lines[2 * i + s].points, full);
                    QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("row %1 side %2: %3").arg(i).arg(s).arg(diff)));
                    drawn += lines[2 * i + s].points.size();
                }
            }
            // At most four points per pixel column of the two half widths.
            if (samples == 4096)
                QVERIFY2(drawn <= 8 * 4 * (int(g.w / 2) + 2), qPrintable(QString::number(drawn)));
        }
    }

    // The envelope itself: runs inside one column, horizontal runs, a trace running backwards,
    // columns under a device scale.
    void envelopeKeepsExtremesInOrder()
    {
        // One column: first, then the extremes in their order, then the last.
        const QVector<QPointF> one{{5.1, 3}, {5.2, 9}, {5.3, 1}, {5.4, 4}, {5.5, 6}};
        QCOMPARE(TraceEnvelope::reduce(one), (QVector<QPointF>{{5.1, 3}, {5.2, 9}, {5.3, 1}, {5.5, 6}}));
        // First or last being an extreme is kept once.
        const QVector<QPointF> edge{{5.1, 0}, {5.2, 3}, {5.3, 2}, {5.9, 9}};
        QCOMPARE(TraceEnvelope::reduce(edge), (QVector<QPointF>{{5.1, 0}, {5.9, 9}}));
        // A flat run over many columns is its two ends.
        QVector<QPointF> flat;
        for (int k = 0; k < 100; ++k)
            flat << QPointF(10 - k * 0.3, 7);
        QCOMPARE(TraceEnvelope::reduce(flat), (QVector<QPointF>{flat.first(), flat.last()}));
        // A trace that turns back is still exact.
        QVector<QPointF> back;
        for (int k = 0; k < 60; ++k)
            back << QPointF(20 + std::sin(k * 0.3) * 6, (k * 7) % 11);
        QVERIFY(samePicture(TraceEnvelope::reduce(back), back).isEmpty());
        // Columns are device pixels, floor(x * scale + offset): one column at scale 1, two at
        // scale 2 (10.2, 10.6 | 11.2, 11.6) or with half a pixel of offset (5.6, 5.8 | 6.1, 6.3).
        const QVector<QPointF> four{{5.1, 0}, {5.3, 5}, {5.6, 1}, {5.8, 4}};
        QCOMPARE(TraceEnvelope::reduce(four), (QVector<QPointF>{{5.1, 0}, {5.3, 5}, {5.8, 4}}));
        QCOMPARE(TraceEnvelope::reduce(four, 2.0, 0.0), four);
        QCOMPARE(TraceEnvelope::reduce(four, 1.0, 0.5), four);
        // Not a number: kept, nothing hangs.
        QCOMPARE(TraceEnvelope::reduce({{qQNaN(), 1}, {1.0, 2}}).size(), 2);
    }

    // Samples added as a run give the points they give one by one, whatever the direction, the
    // device scale and offset (amplitudes inside the row, so no two levels share a y).
    void sampleRunsEqualPointByPoint_data()
    {
        QTest::addColumn<bool>("leftward");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("step");
        QTest::newRow("left") << true << 1.0 << 0.0 << 0.0437;
        QTest::newRow("right") << false << 1.0 << 0.0 << 0.0437;
        QTest::newRow("left, scale 2, offset") << true << 2.0 << 0.5 << 0.1;
        QTest::newRow("right, mirrored device") << false << -1.0 << 700.0 << 0.3;
        QTest::newRow("left, mirrored device") << true << -1.5 << 900.0 << 0.07;
        QTest::newRow("a column per sample") << true << 1.0 << 0.0 << 1.25;
        QTest::newRow("whole run in one column") << false << 1.0 << 0.0 << 1e-6;
    }

    void sampleRunsEqualPointByPoint()
    {
        QFETCH(bool, leftward);
        QFETCH(double, scale);
        QFETCH(double, offset);
        QFETCH(double, step);
        QVector<int16_t> a(4096);
        quint32 x = 7;
        for (int16_t &v : a) {
            x = x * 1103515245u + 12345u;
            v = int16_t(100 + (x >> 9) % 2200);
        }
        for (int k = 1000; k < 1100; ++k)
            a[k] = 1500; // a flat stretch
        const double t = 10, m = 24, rowH = 28, b = 38;
        auto yOf = [&](int16_t v) { return std::min(b, std::max(t, m - rowH * (v - 1225.0) / 2450.0)); };
        const double x0 = 300.25;
        TraceEnvelope byRun(scale, offset), byPoint(scale, offset);
        byRun.add(QPointF(310, m));
        byPoint.add(QPointF(310, m));
        byRun.addSamples(a.constData(), a.size(), x0, step, leftward, yOf);
        for (int k = 0; k < a.size(); ++k)
            byPoint.add(QPointF(leftward ? x0 - k * step : x0 + k * step, yOf(a[k])));
        byRun.finish();
        byPoint.finish();
        QCOMPARE(byRun.points(), byPoint.points());
    }

    // The kept picture on screen draws each pixel column of a trace as one vertical run: in every
    // pixel column of every row and side, exactly the pixel rows from the smallest to the largest
    // y the full polyline of every sample reaches in that column (its points and where it crosses
    // the column's edges; pixel (i, j) holds [i, i + 1) x [j, j + 1)). Amplitudes keep every trace
    // inside its row.
    void pictureColumnsMatchTheFullPolyline_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("kind");
        QTest::newRow("noise, 4096 samples") << 4096 << QSize(440, 560) << 0;
        QTest::newRow("bursts, 4096 samples, odd size") << 4096 << QSize(517, 431) << 1;
        QTest::newRow("sine, 1000 samples") << 1000 << QSize(640, 300) << 2;
        QTest::newRow("noise, 400 samples, wide") << 400 << QSize(900, 560) << 0;
    }
    void pictureColumnsMatchTheFullPolyline()
    {
        QFETCH(int, samples);
        QFETCH(QSize, size);
        QFETCH(int, kind);
        GroupRangesScope globals;
        Memory rec = makeRecording(20, samples, [kind](int i, int ch, int k) {
            if (kind == 0)
                return 300 + int((unsigned(k * 2654435761u + ch * 97 + i * 31) >> 7) % 1851);
            if (kind == 1)
                return (k / 40) % 5 == 0 ? 1225 + int(900 * std::sin(k * 0.785)) : 1225;
            return 1225 + int(900 * std::sin(k * 0.03 + ch + i));
        });
        for (int section = 0; section < 2; ++section) {
            PaintableWaveList d;
            d.setSection(section);
            d.setFileHeader(rec.header);
            d.setWaveList(rec.list);
            const QVector<QVector<QPointF>> full = fullTraces(d, size);
            QCOMPARE(full.size(), 40);
            d.resize(size);
            const QImage drawn = grabprobe::grab(d);
            const Geometry g = geometryOf(d, size);
            // Columns of the two halves, clear of the centre line and of the label column's line.
            const int c = int(std::floor(g.x + g.w / 2));
            const int edge = int(std::floor(section == 0 ? g.x : g.x + g.w));
            for (int i = 0; i < 20; ++i) {
                const int t = int(std::floor(g.top(i))) + 1, b = int(std::floor(g.top(i) + g.rowH)) - 1;
                for (int s = 0; s < 2; ++s) {
                    const auto columns = columnExtents(full[2 * i + s]);
                    for (const auto &col : columns) {
                        const int x = int(col.first);
                        if (std::abs(x - c) <= 1 || std::abs(x - edge) <= 1 || x < 0 || x >= size.width())
                            continue;
                        int lo = -1, hi = -1;
                        for (int y = t; y <= b; ++y)
                            if (grabprobe::near(drawn.pixel(x, y), Qt::black, 60)) {
                                if (lo < 0)
                                    lo = y;
                                hi = y;
                            }
                        const int wantLo = int(std::floor(col.second.first)), wantHi = int(std::floor(col.second.second));
                        QVERIFY2(lo == wantLo && hi == wantHi,
                                 qPrintable(QStringLiteral("section %1 row %2 side %3 column %4: drawn %5..%6, polyline %7..%8")
                                                .arg(section).arg(i).arg(s).arg(x).arg(lo).arg(hi).arg(wantLo).arg(wantHi)));
                    }
                }
            }
        }
    }

    // A scroll moves the kept picture by whole pixels and draws only the rows that came in: the
    // picture after every step equals a drawing made afresh at that place, whole rows or not, with
    // the focused row scrolling in and out, at the last row (centre line red) and past the end.
    void scrolledPictureEqualsAFreshOne_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("rows of whole pixels") << QSize(440, 560);
        QTest::newRow("rows of fractional height") << QSize(440, 571);
        QTest::newRow("rows of half pixels") << QSize(517, 430);
    }
    void scrolledPictureEqualsAFreshOne()
    {
        QFETCH(QSize, size);
        GroupRangesScope globals;
        Memory rec = makeRecording(70, 400, patterned);
        const int focus = 30;
        CkWaveListAssistantWidget d;
        d.setSection(0);
        d.setFileHeader(rec.header);
        d.setWaveList(rec.list);
        d.setFocusWaveIndex(d.focusWithGroup(focus));
        d.resize(size);
        grabprobe::grab(d);
        // Steps of a wheel notch, a page and back; the focus enters as the last row, then moves
        // up; the end of the list leaves rows empty.
        const int steps[] = {3, 3, 5, 3, -3, 20, -1, 3, 20, 9, -3, -20, -40};
        for (int step : steps) {
            d.scrollBy(step);
            const QImage scrolled = grabprobe::grab(d);
            CkWaveListAssistantWidget fresh;
            fresh.setSection(0);
            fresh.setFileHeader(rec.header);
            fresh.setWaveList(rec.list);
            fresh.setFocusWaveIndex(fresh.focusWithGroup(focus));
            fresh.scrollBy(d.startWaveIndex());
            fresh.resize(size);
            QVERIFY2(grabprobe::grab(fresh) == scrolled,
                     qPrintable(QStringLiteral("first shown record %1").arg(d.startWaveIndex())));
        }
    }

    // ---------------------------------------------------------------- value ranges

    // A generated mixed hole: dry records first, then mud. Each row covers its own distances on
    // the common scale whose end (the larger of both) the ruler below also takes.
    void mixedHoleRowsShareTheRulersScale()
    {
        GroupRangesScope globals;
        viewfixture::ViewFixture fx;
        synth::HolePlan plan = synth::mixedHolePlan();
        plan.points = 60;
        plan.storeTrueFirstWave = true;
        const viewfixture::Hole hole = fx.loadHole(plan);
        QVERIFY(hole.ok());
        QVERIFY(isMixedHoleFile());
        double ms = 0, me = 0, ds = 0, de = 0;
        getMudDistanceRange(hole.header, &ms, &me);
        getDryDistanceRange(hole.header, &ds, &de);
        QVERIFY(std::abs(me - de) > 0.1); // the two sets differ

        CkWaveListWidget page;
        push(page, hole.header, *CurrentFileInfo::instance()->anaDataList());
        const double start = std::min(ms, ds), end = std::max(me, de);
        float rs = 0, re = 0;
        page.ruler()->range(&rs, &re);
        QCOMPARE(rs, float(start));
        QCOMPARE(re, float(end));

        const int S = hole.header->fyk.nSampleLen;
        for (int first : {30, 40}) { // rows 0..9 dry, 10.. mud; then all mud
            page.scrollBar()->setValue(first);
            CkWaveListAssistantWidget *d = page.drawing(0);
            const QSize size(440, 560);
            const paintrec::Recording r = paintrec::record(*d);
            QCOMPARE(d->size(), size);
            const Geometry g = geometryOf(*d, size);
            double vs = 0, ve = 0;
            d->valueRange(&vs, &ve);
            QCOMPARE(vs, start);
            QCOMPARE(ve, end);
            const QVector<paintrec::Item> lines = polylinesOf(r);
            QCOMPARE(lines.size(), 40);
            for (int i = 0; i < 20; ++i) {
                const int group = first + i;
                const bool dry = group < 40;
                const double s = dry ? ds : ms, e = dry ? de : me;
                const double half = g.w / 2, c = g.x + half;
                const double dd = std::abs(half * s / end);
                const double step = ((e == end ? half : half * e / end) - dd) / S;
                const paintrec::Item &left = lines[2 * i];
                QCOMPARE(left.points[1].x(), c - dd);
                // The sample after the last lies where the ruler puts the set's end.
                const double lastX = c - dd - (S - 1) * step;
                QVERIFY2(std::abs(left.points.last().x() - lastX) < 1e-9, qPrintable(QString::number(group)));
                QVERIFY(std::abs((lastX - step) - (c - half * e / end)) < 1e-9);
            }
        }
    }

    // A dry-only file is drawn on the dry set's scale: an echo stands at its dry wall distance.
    void singleSetFilesKeepTheirScale()
    {
        GroupRangesScope globals;
        const int samples = 40, echo = 11;
        Memory rec = makeRecording(5, samples, [](int, int, int k) { return k == echo ? 2450 : 1225; });
        rec.header->fyk.nDrySampleRate = 100;
        rec.header->fyk.nDryDelay = 0;
        rec.header->fyk.nDryZeroOffset = 0;
        rec.header->fyk.fDrySoundSpeed = 340.0f;
        setMudGroupRange(-1, -1);
        setDryGroupRange(0, 4);
        CkWaveListAssistantWidget d;
        d.setSection(0);
        d.setFileHeader(rec.header);
        d.setWaveList(rec.list);
        const paintrec::Recording r = paintrec::record(d, QSize(440, 560));
        double ds = 0, de = 0, vs = 0, ve = 0;
        getDryDistanceRange(rec.header, &ds, &de);
        d.valueRange(&vs, &ve);
        QCOMPARE(vs, ds);
        QCOMPARE(ve, de);
        const Geometry g = geometryOf(d, QSize(440, 560));
        const QPointF top = topmost(polylinesOf(r).first().points);
        QVERIFY2(std::abs(top.x() - xAtDistance(g, distanceOfSample(echo, samples, ds, de), de, true)) < 1e-6,
                 qPrintable(QString::number(top.x())));
        QVERIFY(std::abs(top.y() - g.top(0)) < 1e-6);
    }

    // ---------------------------------------------------------------- wheel, click

    void wheelScrollsThreeRecordsPerNotch_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("to");
        QTest::newRow("towards the user") << 10 << -120 << 13;
        QTest::newRow("away from the user") << 10 << 120 << 7;
        QTest::newRow("two notches") << 10 << -240 << 16;
        QTest::newRow("at the top") << 0 << 120 << 0;
        QTest::newRow("near the end") << 79 << -120 << 80;
        QTest::newRow("half a notch") << 10 << -60 << 12;
    }

    void wheelScrollsThreeRecordsPerNotch()
    {
        QFETCH(int, from);
        QFETCH(int, delta);
        QFETCH(int, to);
        GroupRangesScope globals;
        Memory rec = makeRecording(100, 40, patterned);
        CkWaveListWidget page;
        push(page, rec.header, rec.list);
        page.scrollBar()->setValue(from);
        for (int i = 0; i < 2; ++i) {
            page.scrollBar()->setValue(from);
            QWheelEvent w = wheel(delta);
            QApplication::sendEvent(page.drawing(i), &w);
            QCOMPARE(page.scrollBar()->value(), to);
            QCOMPARE(page.drawing(0)->startWaveIndex(), to);
            QCOMPARE(page.drawing(1)->startWaveIndex(), to);
            // The filter lets the event go on; the drawing leaves it to its parents.
            QVERIFY(!w.isAccepted());
        }
        // The unconnected slot applies the same rule.
        page.scrollBar()->setValue(from);
        QWheelEvent w = wheel(delta);
        page.onWheelChanged(&w);
        QCOMPARE(page.scrollBar()->value(), to);
    }

    void wheelIsIgnoredElsewhere()
    {
        GroupRangesScope globals;
        Memory rec = makeRecording(100, 40, patterned);
        CkWaveListWidget page;
        push(page, rec.header, rec.list);
        page.scrollBar()->setValue(10);
        // Not one of the drawings.
        page.ruler()->installEventFilter(&page);
        QWheelEvent onPage = wheel(-120);
        QApplication::sendEvent(page.ruler(), &onPage);
        QCOMPARE(page.scrollBar()->value(), 10);
        // Not a wheel event.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(page.drawing(0), &move);
        QCOMPARE(page.scrollBar()->value(), 10);
        // Before the first reset (updating).
        CkWaveListWidget fresh;
        fresh.setWaveList(rec.list);
        QWheelEvent early = wheel(-120);
        QApplication::sendEvent(fresh.drawing(0), &early);
        QCOMPARE(fresh.scrollBar()->value(), 0);
    }

    // A click on the fifth row of a list starting at record 40 asks for record 44; the page's
    // focus coming back then moves record 44 to the eleventh row.
    void clickFocusesTheRow()
    {
        GroupRangesScope globals;
        Memory rec = makeRecording(100, 40, patterned);
        CkWaveListWidget page;
        push(page, rec.header, rec.list);
        page.scrollBar()->setValue(40);
        CkWaveListAssistantWidget *d = page.drawing(1);
        const QSize size(440, 560);
        paintrec::record(*d); // lays the rows out
        QCOMPARE(d->size(), size);
        const Geometry g = geometryOf(*d, size);
        QSignalSpy focus(&page, &CkWaveListWidget::focusWaveIndexChanged);
        QSignalSpy own(d, &CkWaveListAssistantWidget::focusWaveIndexChanged);

        const QPoint inRow5(int(g.x + 100), int(g.top(4) + 3));
        QTest::mouseClick(d, Qt::LeftButton, Qt::NoModifier, inRow5);
        QCOMPARE(own.count(), 1);
        QCOMPARE(focus.count(), 1);
        QCOMPARE(focus.at(0).at(0).toLongLong(), qlonglong(44));
        QCOMPARE(d->focusWaveIndex(), qint64(44));
        QCOMPARE(d->mousePos(), inRow5);
        // The other drawing waits for the page to spread the focus.
        QCOMPARE(page.drawing(0)->focusWaveIndex(), qint64(0));
        QVector<paintrec::Item> texts = paintrec::record(*d).texts();
        QCOMPARE(texts[4].penColor, QColor(Qt::red));

        page.setFocusWaveIndex(44);
        QCOMPARE(page.scrollBar()->value(), 34);
        texts = paintrec::record(*d).texts();
        QCOMPARE(texts[10].text, QStringLiteral("3.20"));
        QCOMPARE(texts[10].penColor, QColor(Qt::red));
        QCOMPARE(texts[4].penColor, QColor(Qt::black));
    }

    void clicksThatFocusNothing()
    {
        GroupRangesScope globals;
        Memory rec = makeRecording(25, 40, patterned);
        CkWaveListWidget page;
        push(page, rec.header, rec.list);
        page.scrollBar()->setValue(5); // rows 0..19 shown: records 5..24
        CkWaveListAssistantWidget *d = page.drawing(0);
        const QSize size(440, 560);
        paintrec::record(*d);
        QCOMPARE(d->size(), size);
        const Geometry g = geometryOf(*d, size);
        QSignalSpy focus(&page, &CkWaveListWidget::focusWaveIndexChanged);
        const QPoint row2(int(g.x + 50), int(g.top(2) + 5));
        QTest::mouseClick(d, Qt::RightButton, Qt::NoModifier, row2);
        QTest::mouseClick(d, Qt::MiddleButton, Qt::NoModifier, row2);
        QTest::mouseClick(d, Qt::LeftButton, Qt::ShiftModifier, row2);
        QTest::mouseClick(d, Qt::LeftButton, Qt::ControlModifier, row2);
        // In the label column, outside the drawing rectangle.
        QTest::mouseClick(d, Qt::LeftButton, Qt::NoModifier, QPoint(10, int(g.top(2) + 5)));
        QCOMPARE(focus.count(), 0);
        QCOMPARE(d->focusWaveIndex(), qint64(0));
        QCOMPARE(d->mousePos(), QPoint(10, int(g.top(2) + 5)));

        // Below the last shown record (20 shown, 5 left after scrolling to 20).
        page.scrollBar()->setValue(20);
        paintrec::record(*d);
        QCOMPARE(d->showRows(), 5);
        QTest::mouseClick(d, Qt::LeftButton, Qt::NoModifier, QPoint(int(g.x + 50), int(g.top(8) + 5)));
        QCOMPARE(focus.count(), 0);
        QTest::mouseClick(d, Qt::LeftButton, Qt::NoModifier, QPoint(int(g.x + 50), int(g.top(4) + 5)));
        QCOMPARE(focus.count(), 1);
        QCOMPARE(focus.at(0).at(0).toLongLong(), qlonglong(24));

        // A drawing without focus asks for the row and waits for the page to set it.
        CkWaveListAssistantWidget bare;
        bare.setSection(0);
        bare.setFileHeader(rec.header);
        bare.setWaveList(rec.list);
        paintrec::record(bare, size);
        QSignalSpy bareFocus(&bare, &CkWaveListAssistantWidget::focusWaveIndexChanged);
        QTest::mouseClick(&bare, Qt::LeftButton, Qt::NoModifier, row2);
        QCOMPARE(bareFocus.count(), 1);
        QCOMPARE(bareFocus.at(0).at(0).toLongLong(), qlonglong(2));
        QCOMPARE(bare.focusWaveIndex(), qint64(-1));
    }

    // ---------------------------------------------------------------- mask, ruler, refresh

    void sectionMaskShowsDrawingsAndSetsTheRuler_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("xShown");
        QTest::addColumn<bool>("yShown");
        QTest::addColumn<QMargins>("margins");
        QTest::newRow("both") << 3 << true << true << QMargins(40, 0, 40, 0);
        QTest::newRow("X-X'") << 1 << true << false << QMargins(40, 0, 0, 0);
        QTest::newRow("Y-Y'") << 2 << false << true << QMargins(0, 0, 40, 0);
    }

    void sectionMaskShowsDrawingsAndSetsTheRuler()
    {
        QFETCH(int, mask);
        QFETCH(bool, xShown);
        QFETCH(bool, yShown);
        QFETCH(QMargins, margins);
        GroupRangesScope globals;
        Memory rec = makeRecording(30, 400, patterned);
        CkWaveListWidget page;
        push(page, rec.header, rec.list, mask);
        QCOMPARE(page.showSection(), mask);
        QCOMPARE(!page.drawing(0)->isHidden(), xShown);
        QCOMPARE(!page.drawing(1)->isHidden(), yShown);
        QCOMPARE(page.ruler()->sectionMask(), mask);
        QCOMPARE(page.ruler()->rulerMargins(), margins);
        float s = 0, e = 0;
        page.ruler()->range(&s, &e);
        QCOMPARE(s, 0.18f);
        QCOMPARE(e, float(0.18 + 400 * 0.00375));

        // Mask 0: both hidden, the ruler's margins stay.
        page.setShowSection(0);
        QVERIFY(page.drawing(0)->isHidden() && page.drawing(1)->isHidden());
        QCOMPARE(page.ruler()->sectionMask(), 0);
        QCOMPARE(page.ruler()->rulerMargins(), margins);
    }

    // The same mask again still updates the ruler (a new header brings a new range).
    void sameMaskStillUpdatesTheRuler()
    {
        GroupRangesScope globals;
        Memory a = makeRecording(30, 400, patterned);
        CkWaveListWidget page;
        push(page, a.header, a.list, 3);
        Memory b = makeRecording(30, 40, patterned);
        page.setFileHeader(b.header);
        page.setShowSection(3);
        float s = 0, e = 0;
        page.ruler()->range(&s, &e);
        QCOMPARE(e, float(0.18 + 40 * 0.00375));
    }

    void refreshSetsTheFocusWhereAsked()
    {
        GroupRangesScope globals;
        Memory rec = makeRecording(30, 40, patterned);
        CkWaveListWidget page;
        push(page, rec.header, rec.list);
        QCOMPARE(page.drawing(0)->focusWaveIndex(), qint64(0));
        page.setFocusWaveIndex(12);
        page.refreshViews(false);
        QCOMPARE(page.drawing(0)->focusWaveIndex(), qint64(12));
        QCOMPARE(page.drawing(1)->focusWaveIndex(), qint64(12));
        page.refreshViews(true);
        QCOMPARE(page.drawing(0)->focusWaveIndex(), qint64(0));
        QCOMPARE(page.waveCount(), 30);
        QCOMPARE(page.fileHeader(), rec.header);
        QCOMPARE(page.wave(3), rec.list.at(3));
        QVERIFY(page.waveList().isSharedWith(rec.list));
        QVERIFY(page.drawing(1)->waveList().isSharedWith(rec.list));
    }

    void focusRelaysThroughThePage()
    {
        GroupRangesScope globals;
        Memory rec = makeRecording(30, 40, patterned);
        CkWaveListWidget page;
        push(page, rec.header, rec.list);
        QSignalSpy relayed(&page, &CkWaveListWidget::focusWaveIndexChanged);
        emit page.drawing(1)->focusWaveIndexChanged(17);
        QCOMPARE(relayed.count(), 1);
        QCOMPARE(relayed.at(0).at(0).toLongLong(), qlonglong(17));
    }

    // ---------------------------------------------------------------- on screen

    // Grabs draw through the kept picture: a mouse move repaints the same picture, an edit of a
    // record the view already shares shows after the page's refresh, a scroll and a new focus
    // show at once.
    void keptPictureFollowsEveryChange()
    {
        GroupRangesScope globals;
        Memory rec = makeRecording(40, 400, [](int, int, int) { return 0; });
        CkWaveListWidget page;
        push(page, rec.header, rec.list, 1);
        CkWaveListAssistantWidget *d = page.drawing(0);
        const QImage first = grabprobe::grab(*d);
        QCOMPARE(d->size(), QSize(885, 560)); // alone beside the scroll bar
        const Geometry g = geometryOf(*d, d->size());
        // Colour within a band of rows of the left half's traces.
        auto band = [&](const QImage &img, double y0, double y1, const QColor &c) {
            return grabprobe::countColour(img, QRect(QPoint(int(g.x + 10), int(y0)), QPoint(int(g.x + g.w / 2 - 30), int(y1))), c, 60);
        };
        // Record 0 focused: its flat trace on the row's bottom edge, red.
        QVERIFY(band(first, g.top(1) - 1, g.top(1) + 1, Qt::red) > 0);

        // (Without mouse tracking, moves arrive while a button is held.)
        QMouseEvent move(QEvent::MouseMove, QPointF(200, 100), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d, &move);
        QCOMPARE(d->mousePos(), QPoint(200, 100));
        QCOMPARE(grabprobe::grab(*d), first);

        // Record 1's X trace rises 1000 counts above the middle of its row, written into the
        // shared record as the model writes into a record it owns.
        for (int k = 0; k < 400; ++k)
            rec.records[1]->nData[1][k] = 2225;
        const double raised = g.top(1) + g.rowH * 0.5 - g.rowH * 1000 / 2450;
        QCOMPARE(band(first, raised - 1, raised + 1, Qt::black), 0);
        page.refreshViews(false);
        const QImage edited = grabprobe::grab(*d);
        QVERIFY(band(edited, raised - 1, raised + 1, Qt::black) > 300);

        page.setFocusWaveIndex(2);
        const QImage focused = grabprobe::grab(*d);
        QCOMPARE(band(focused, g.top(1) - 1, g.top(1) + 1, Qt::red), 0);
        QVERIFY(band(focused, g.top(3) - 1, g.top(3) + 1, Qt::red) > 0);

        page.scrollBar()->setValue(20);
        QVERIFY(grabprobe::grab(*d) != focused);
        QCOMPARE(grabprobe::countColour(grabprobe::grab(*d), Qt::red, 60), 0);
    }

    // Every pixel size through scaled(): at factor 2 the drawing is the same drawing twice as large.
    void drawingFollowsTheScreenFactor()
    {
        GroupRangesScope globals;
        Memory rec = makeRecording(25, 40, patterned);
        for (int section = 0; section < 2; ++section) {
            const QStringList diffs = scalecheck::check(2.0, QSize(440, 560), [&]() {
                auto d = std::make_unique<CkWaveListAssistantWidget>();
                d->setSection(section);
                d->setFileHeader(rec.header);
                d->setWaveList(rec.list);
                d->setFocusWaveIndex(4);
                return std::unique_ptr<QWidget>(std::move(d));
            });
            QVERIFY2(diffs.isEmpty(), qPrintable(diffs.mid(0, 10).join(QLatin1Char('\n'))));
        }
    }

    // A generated recording in a window-sized page: both lists, depth labels, the focused row
    // red, the ruler below, the gray page between; the grab goes to the shots folder, where the
    // page can be seen as a user sees it.
    void generatedRecordingInAPage()
    {
        GroupRangesScope globals;
        viewfixture::ViewFixture fx;
        synth::HolePlan plan = viewfixture::defaultPlan(120);
        plan.sample14 = true; // 14-bit samples sit around the row middle
        const viewfixture::Hole hole = fx.loadHole(plan, synth::FileVersion::Ana20);
        QVERIFY(hole.ok());
        CkWaveListWidget page;
        push(page, hole.header, *CurrentFileInfo::instance()->anaDataList(), hole.result.sectionDisplay);
        page.setFocusWaveIndex(55);
        page.resize(1000, 640);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QImage img = grabprobe::grab(page);
        CkWaveListAssistantWidget *x = page.drawing(0), *y = page.drawing(1);
        QVERIFY(x->isVisible() && y->isVisible());
        QCOMPARE(page.scrollBar()->value(), 45);
        QCOMPARE(page.scrollBar()->maximum(), 100);
        // Drawings side by side, the scroll bar at the right, the ruler's 30 px below.
        QCOMPARE(x->geometry().top(), 0);
        QCOMPARE(y->geometry().left() - x->geometry().right() - 1, 5);
        QCOMPARE(x->height(), 640 - 30);
        QCOMPARE(page.scrollBar()->width(), 20);
        QCOMPARE(page.ruler()->mapTo(&page, QPoint(0, 0)).y(), 610);
        // The ruler's halves under the drawings' rectangles.
        const double s = (page.ruler()->width() - 80 - 5) / 2.0;
        QVERIFY(std::abs(s - x->drawArea().width()) <= 1.0);
        // The gap between the drawings is the page's gray.
        QVERIFY(grabprobe::near(img.pixel(x->geometry().right() + 3, 300), QColor(240, 240, 240)));
        // The focused row (the eleventh) red in both drawings, nowhere else.
        for (CkWaveListAssistantWidget *d : {x, y}) {
            const QRect r = d->geometry();
            const double rowH = d->rowHeight();
            QVERIFY(grabprobe::countColour(img, QRect(r.left(), r.top() + int(10 * rowH) + 1, r.width(), int(rowH) - 2), Qt::red, 80) > 50);
            QCOMPARE(grabprobe::countColour(img, QRect(r.left(), r.top(), r.width(), int(10 * rowH) - 1), Qt::red, 80), 0);
        }
        const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
        if (!shots.isEmpty()) {
            QVERIFY(QDir().mkpath(shots));
            QVERIFY(img.save(QDir(shots).filePath(QStringLiteral("wavelist.png"))));
        }
    }
};

QTEST_MAIN(TstWaveListWidget)
#include "tst_wavelistwidget.moc"
