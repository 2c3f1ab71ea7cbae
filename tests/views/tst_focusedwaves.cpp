// The focused waves: which panels the section mask shows, the panel's axis, texts, traces and
// first-wave lines read back through the recording device at coordinates computed here from the
// drawing's formulas, what a panel draws without a focused record or a range, that a click on a
// panel changes no focus, and a generated hole in the real page.

#include "common/views/RecordingPaintDevice.h"
#include "common/views/TextFit.h"
#include "common/views/GroupRangesScope.h"
#include "common/views/ViewFixture.h"

#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "views/CkFocusedWaveWidget.h"
#include "views/CkSingleWaveAssistantWidget.h"
#include "views/CkWaveListAssistantWidget.h"
#include "views/CkWaveListWidget.h"
#include "views/CkWaveWidget.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using viewfixture::GroupRangesScope;

namespace {

// A mud-only recording in memory with the generator's sampling set: distances from 0.18 m, 3.75 mm
// a sample, so S = 592 ends the range at 2.4 m.
struct Memory {
    // The tests write through records and hand list to the views. Both hold the same record
    // objects, so a sample or position changed through records after makeRecording is what the
    // panel draws.
    FileHeaderPtr header;
    QList<AnaDataPtr> records;
    AnaDataConstList list;
};

// Besides filling the recording, this sets the process-wide mud and dry group ranges, so a caller
// declares its GroupRangesScope before calling it. samples must fit both an int16_t and a record's
// nData array.
Memory makeRecording(int n, int samples, float spacing = 50.0f)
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
        // With the default spacing of 50 mm the first record lies at 20 * 50 = 1000 mm, which a
        // panel shows as "D: 1.00 m".
        rec->nDepthIndex = 20 + i;
        rec->nSampleLen = samples;
        // The samples differ by channel and by record, so a trace taken from the wrong one fails
        // the comparison. They run from -1500 to 1499, inside the ±2450 that fills the drawing's
        // height, so nothing is clamped unless a test plants a larger value. The position -100
        // stands for no stored first wave.
        for (int ch = 0; ch < CHANNEL_COUNT; ++ch) {
            rec->nFirstWavePos[ch] = -100;
            for (int k = 0; k < samples; ++k)
                rec->nData[ch][k] = int16_t(((k * 37 + ch * 211 + i * 13) % 3000) - 1500);
        }
        r.records.append(rec);
        r.list.append(rec);
    }
    // The range includes both ends, so three records give 0 to 2. The dry range of -1 to -1 holds
    // no record, which leaves the whole recording to the mud part.
    setMudGroupRange(0, n - 1);
    setDryGroupRange(-1, -1);
    return r;
}

// A panel of one section holding the recording, focused on record (after the page's refresh).
void fill(CkSingleWaveAssistantWidget &panel, short section, const Memory &r, int record = 0)
{
    // The focus comes last, when the panel already has the header and the list that the index
    // refers to. A test that needs another size resizes again after this call.
    panel.setSection(section);
    panel.resize(440, 300);
    panel.setFileHeader(r.header);
    panel.setWaveList(r.list);
    panel.setFocusWaveIndex(qint64(record));
}

// The drawing's rectangle without its margins: hw is half its width, c the x of the centre where
// distance zero lies, and a the y of the axis line, slightly above the top edge.
struct Geometry {
    double x, y, w, h;
    double hw() const { return w / 2; }
    double c() const { return x + w / 2; }
    double a() const { return y - scaled(2); }
};

// The side margin is on the left for section 0 and on the right for section 1. If scaled()
// returned its argument, a 440 by 300 panel would give section 0 x = 40, w = 400, centre 240, and
// section 1 x = 0, w = 400, centre 200, both with y = 30 and h = 270.
Geometry geometryOf(short section, const QSize &size = QSize(440, 300))
{
    const int side = scaled(40), top = scaled(30);
    const double left = section == 0 ? side : 0, right = section == 1 ? side : 0;
    return {left, double(top), size.width() - left - right, size.height() - double(top)};
}

// Distances turn into horizontal positions through a division by the range's end, so a missing
// range would show up as NaN or infinity in the points or in an item's x and width.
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

// Red is how the tests tell first-wave lines from the black traces and axis. The copy gives them a
// list they can count.
QVector<paintrec::Item> redLines(const paintrec::Recording &rec)
{
    QVector<paintrec::Item> out;
    for (const paintrec::Item &it : rec.lines(Qt::red))
        out.append(it);
    return out;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data supplies the rows, and
// the slot of the same name without that ending runs once per row.
class TstFocusedWaves : public QObject
{
    Q_OBJECT
private slots:
    // The mask has bit 1 for panel 0 and bit 2 for panel 1, so 3 shows both. The trench type
    // matters in the rows with shape 1: type 0 gives mask 1, type 1 gives mask 2.
    void maskFollowsTheHeaderAndTheSectionCommands_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("trenchType");
        QTest::addColumn<int>("mask");
        QTest::newRow("hole") << 0 << 0 << 3;
        QTest::newRow("trench along X-X'") << 1 << 0 << 1;
        QTest::newRow("trench along Y-Y'") << 1 << 1 << 2;
        QTest::newRow("square pile") << 2 << 0 << 3;
    }
    void maskFollowsTheHeaderAndTheSectionCommands()
    {
        QFETCH(int, shape);
        QFETCH(int, trenchType);
        QFETCH(int, mask);
        GroupRangesScope globals;
        Memory r = makeRecording(5, 100);
        r.header->fyk.nHoleShape = int16_t(shape);
        r.header->fyk.nTrenchType = int16_t(trenchType);
        CkFocusedWaveWidget holder;
        holder.setWaveList(r.list);
        holder.setFileHeader(r.header);
        holder.refreshViews(true);
        QCOMPARE(holder.showSection(), mask);
        // The holder is never shown, so isVisible() would be false for both panels whatever the
        // mask. isHidden() reports the panel's own state and works without a window.
        QCOMPARE(!holder.panel(0)->isHidden(), bool(mask & 1));
        QCOMPARE(!holder.panel(1)->isHidden(), bool(mask & 2));
        // The refresh also puts the focus on the first record.
        QCOMPARE(holder.focusWaveIndex(), qint64(0));

        // A section command after the load decides until the next header.
        holder.setShowSection(3);
        // The command takes effect at once, with no refresh in between.
        QVERIFY(!holder.panel(0)->isHidden() && !holder.panel(1)->isHidden());
        holder.setShowSection(2);
        QVERIFY(holder.panel(0)->isHidden() && !holder.panel(1)->isHidden());

        // Cleared for the next file: both hidden, and a refresh before a header keeps them so.
        holder.clearData();
        QCOMPARE(holder.showSection(), 0);
        holder.refreshViews(true);
        QVERIFY(holder.panel(0)->isHidden() && holder.panel(1)->isHidden());
        // The header alone brings the mask back, before a refresh, and the earlier command for
        // section 2 no longer counts.
        holder.setFileHeader(r.header);
        QCOMPARE(holder.showSection(), mask);
    }

    void axisMarksEveryHundredMillimetres()
    {
        GroupRangesScope globals;
        const Memory r = makeRecording(3, 592);
        double start = 0, end = 0;
        getMudDistanceRange(r.header, &start, &end);
        // The marks expected below stop at 2300 mm, which is right only while the range ends at
        // 2.4 m, so that is checked first.
        QVERIFY(std::abs(end - 2.4) < 1e-6);
        // Both sections are drawn because the side margin changes sides and moves the centre with
        // it.
        for (short section : {short(0), short(1)}) {
            CkSingleWaveAssistantWidget panel;
            fill(panel, section, r);
            const paintrec::Recording rec = paintrec::record(panel);
            const Geometry g = geometryOf(section);
            // The length of half the axis in millimetres, about 2400, worked out in single
            // precision. The tick comparison therefore allows a thousandth of a pixel.
            const double T = float(end) * 1000.0f;
            // The axis line in the top margin, the centre line and the light middle line.
            QVERIFY(rec.hasLine({g.x, g.a()}, {g.x + g.w, g.a()}, Qt::black));
            QVERIFY(rec.hasLine({g.c(), g.y}, {g.c(), g.y + g.h}, Qt::black));
            QVERIFY(rec.hasLine({g.x, g.y + g.h / 2}, {g.x + g.w, g.y + g.h / 2}, QColor(173, 216, 230)));
            // The tick at zero has the length of a 500 mm tick and stands once, so it is checked
            // outside the loop that mirrors marks to both sides.
            QVERIFY(rec.hasLine({g.c(), g.a() - scaled(8)}, {g.c(), g.a()}, Qt::black));
            for (int mm = 100; mm <= 2300; mm += 100) {
                const bool major = mm % 500 == 0;
                const double len = major ? scaled(8) : scaled(4);
                for (int sign : {-1, 1}) {
                    // With a half width of 200 pixels, the 500 mm tick lies 500 * 200 / 2400 =
                    // 41.67 pixels from the centre.
                    const double xi = g.c() + sign * mm * g.hw() / T;
                    QVERIFY2(rec.hasLine({xi, g.a() - len}, {xi, g.a()}, Qt::black, 1e-3),
                             qPrintable(QStringLiteral("%1 mm, side %2").arg(mm).arg(sign)));
                }
            }
            // The labels: 0 once, every 500 mm on both sides, nothing else on the axis.
            QStringList labels;
            // Texts that end above the drawing's top belong to the axis. This leaves out the
            // direction names and the depth, which lie in the lower half.
            for (const paintrec::Item &t : rec.texts())
                if (t.rect.bottom() <= g.y)
                    labels << t.text;
            // The sort compares strings, which is why "500" comes after "2000" in the expected
            // list.
            labels.sort();
            QCOMPARE(labels, QStringList({"0", "1000", "1000", "1500", "1500", "2000", "2000", "500", "500"}));
            // Each label sits over its tick, one on each side.
            const QVector<paintrec::Item> fives = rec.textsEqual("500");
            QCOMPARE(fives.size(), 2);
            for (const paintrec::Item &t : fives) {
                const bool left = t.rect.center().x() < g.c();
                const double xi = g.c() + (left ? -1 : 1) * 500 * g.hw() / T;
                // The centre of a label may be off by up to 4 pixels, and its bottom must clear
                // the top of the long tick to within one pixel.
                QVERIFY(std::abs(t.rect.center().x() - xi) < 4.0);
                QVERIFY(t.rect.bottom() <= g.a() - scaled(8) + 1);
            }
        }
    }

    void textsNameTheDirectionsAndTheDepth_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QStringList>("texts");
        // The depth is the record's index times the spacing: 1234 * 10 mm = 12.34 m. The option
        // value 0 gives two decimals and 1 gives three.
        QTest::newRow("X-X', two decimals") << 0 << 0 << QStringList({"X", "X'", "D: 12.34 m"});
        QTest::newRow("Y-Y', three decimals") << 1 << 1 << QStringList({"Y", "Y'", "D: 12.340 m"});
    }
    void textsNameTheDirectionsAndTheDepth()
    {
        QFETCH(int, section);
        QFETCH(int, decimals);
        QFETCH(QStringList, texts);
        GroupRangesScope globals;
        // A process-wide setting that the drawing reads. It must not outlive the row, since a
        // later test expects a depth with two decimals.
        ReportOptions.nDepthDecimalPlaces = uint8_t(decimals);
        Memory r = makeRecording(3, 100, 10.0f);
        // The focus is on record 1, whose depth is far from its neighbours'. Text taken from
        // record 0 would read 0.20 m and fail.
        r.records[1]->nDepthIndex = 1234;
        CkSingleWaveAssistantWidget panel;
        fill(panel, short(section), r, 1);
        const paintrec::Recording rec = paintrec::record(panel);
        const Geometry g = geometryOf(short(section));
        for (const QString &text : texts) {
            const paintrec::Item *item = rec.textAt(text);
            QVERIFY2(item, qPrintable(text));
            // Blue marks the direction names and the depth, and the test without a focused record
            // relies on that colour to show they are absent.
            QCOMPARE(item->penColor, QColor(Qt::blue));
            QCOMPARE(item->fontPixelSize, scaled(12));
            // In the lower half of the drawing.
            QVERIFY(item->rect.top() >= g.y + g.h / 2 - 1);
            QVERIFY(item->rect.bottom() <= g.y + g.h + 1);
        }
        // Direction names at the top of the lower half, left and right; the depth at the bottom left.
        QVERIFY(rec.textAt(texts[0])->rect.center().x() < g.c());
        QVERIFY(rec.textAt(texts[1])->rect.center().x() > g.c());
        QVERIFY(rec.textAt(texts[2])->rect.top() > rec.textAt(texts[0])->rect.bottom());
    }

    // On a panel narrower than the depth text the text reaches the centre, where the traces and
    // the first-wave lines run: it is drawn after every line that crosses its box, on a white
    // ground laid over them, so no digit is crossed out.
    void textsOverTheLines()
    {
        GroupRangesScope globals;
        Memory r = makeRecording(2, 400);
        // A position of 5 puts the red lines close to the centre, within the depth text's reach.
        // With a half width of 20 pixels and a range of 0.18 to 1.68 m they lie about 2.4 pixels
        // to either side.
        for (int ch = 0; ch < CHANNEL_COUNT; ++ch)
            r.records[0]->nFirstWavePos[ch] = 5;
        CkSingleWaveAssistantWidget panel;
        fill(panel, 0, r);
        // This has to follow fill, which sets a width of 440.
        panel.resize(80, 300);
        const paintrec::Recording rec = paintrec::record(panel);
        int depth = -1;
        // Items are recorded in the order they are painted, so a higher index means drawn later
        // and on top. The index of the depth text is the limit for the lines checked below.
        for (int i = 0; i < rec.size(); ++i)
            if (rec.items()[i].kind == paintrec::Kind::Text && rec.items()[i].text.startsWith(QStringLiteral("D: ")))
                depth = i;
        QVERIFY(depth >= 0);
        const QRectF box = rec.items()[depth].rect;
        int crossing = 0;
        for (int i = 0; i < rec.size(); ++i) {
            const paintrec::Item &item = rec.items()[i];
            if (item.kind != paintrec::Kind::Line && item.kind != paintrec::Kind::Polyline)
                continue;
            QRectF bounds = QPolygonF(item.points).boundingRect();
            // A vertical or horizontal line has a bounding box with no width or height, and
            // QRectF::intersects is false for such a box. Half a pixel on each side makes the line
            // count.
            bounds.adjust(-0.5, -0.5, 0.5, 0.5);
            // The light middle line is left out of the order check, so it neither fails the test
            // nor adds to the count.
            if (!bounds.intersects(box) || item.penColor == QColor(173, 216, 230))
                continue;
            ++crossing;
            QVERIFY2(i < depth, qPrintable(QStringLiteral("a line of %1 at item %2 over the depth at %3")
                                               .arg(item.penColor.name()).arg(i).arg(depth)));
        }
        // Without a line that meets the text's box, the loop above would pass without having
        // checked anything.
        QVERIFY(crossing > 0);
        QStringList crossed;
        // Other findings of the text check are not this test's subject on so narrow a panel, so
        // the crossed texts alone are kept.
        for (const QString &f : textfit::faults(rec, QStringLiteral("panel")))
            if (f.contains(QLatin1String("crossed")))
                crossed << f;
        QVERIFY2(crossed.isEmpty(), qPrintable(crossed.join(QLatin1Char('\n'))));
    }

    void tracesAtComputedCoordinates_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("leftChannel");
        QTest::addColumn<int>("rightChannel");
        // A section pairs two channels: section 0 draws channel 1 to the left and 3 to the right,
        // section 1 draws 2 to the left and 0 to the right.
        QTest::newRow("X-X'") << 0 << 1 << 3;
        QTest::newRow("Y-Y'") << 1 << 2 << 0;
    }
    void tracesAtComputedCoordinates()
    {
        QFETCH(int, section);
        QFETCH(int, leftChannel);
        QFETCH(int, rightChannel);
        GroupRangesScope globals;
        const int S = 400;
        Memory r = makeRecording(4, S);
        // Amplitudes beyond half the height are held at the drawing's edge.
        r.records[2]->nData[leftChannel][7] = 4000;
        // The two planted samples have different places and opposite signs, so the left trace must
        // touch the top edge and the right trace the bottom edge.
        r.records[2]->nData[rightChannel][9] = -4000;
        CkSingleWaveAssistantWidget panel;
        fill(panel, short(section), r, 2);
        const paintrec::Recording rec = paintrec::record(panel);
        const QVector<paintrec::Item> lines = rec.ofKind(paintrec::Kind::Polyline);
        // One polyline for each side, the left one first. The loop below depends on that order.
        QCOMPARE(lines.size(), 2);
        const Geometry g = geometryOf(short(section));
        double start = 0, end = 0;
        getMudDistanceRange(r.header, &start, &end);
        // d is the gap from the centre to the first sample and step the distance between samples.
        // With a half width of 200 and a range of 0.18 to 1.68 m, d = 21.43 and step = 178.57 /
        // 400 = 0.446. Dividing by S, not S - 1, leaves the last sample one step short of the
        // edge.
        const double d = std::abs(g.hw() * start / end), step = (g.hw() - d) / S, m = g.y + g.h / 2;
        for (int side = 0; side < 2; ++side) {
            const paintrec::Item &line = lines[side];
            const double sign = side == 0 ? -1 : 1;
            const int16_t *a = r.records[2]->nData[side == 0 ? leftChannel : rightChannel];
            QCOMPARE(line.penColor, QColor(Qt::black));
            QCOMPARE(line.penWidth, 1.0);
            // Two points come before the samples: the centre and the start of the range, both on
            // the middle line. Sample k is therefore point k + 2, and sample 0 shares its x with
            // point 1.
            QCOMPARE(line.points.size(), S + 2);
            QCOMPARE(line.points[0], QPointF(g.c(), m));
            QCOMPARE(line.points[1], QPointF(g.c() + sign * d, m));
            for (int k = 0; k < S; ++k) {
                // The full height stands for 4900 units. With a height of 270, the planted 4000
                // would rise 220 pixels, more than the 135 above the middle, so it is held at the
                // top.
                const double y = std::max(g.y, std::min(g.y + g.h, m - a[k] * g.h / 4900.0));
                const QPointF p = line.points[k + 2];
                QVERIFY2(std::abs(p.x() - (g.c() + sign * (d + k * step))) < 1e-9 && std::abs(p.y() - y) < 1e-9,
                         qPrintable(QStringLiteral("side %1 sample %2").arg(side).arg(k)));
            }
            // Points 9 and 11 are the planted samples 7 and 9, moved on by the two leading points.
            QCOMPARE(line.points[side == 0 ? 9 : 11].y(), side == 0 ? g.y : g.y + g.h);
        }
        // Zero lies on the middle line (not the list's middle of the scale).
        QVERIFY(redLines(rec).isEmpty());
    }

    void firstWaveLines_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("drawn");
        // With 400 samples the valid positions are 0 to 399. The rows take both ends, the first
        // value past the end and two negative ones.
        QTest::newRow("sample 100") << 100 << true;
        QTest::newRow("first sample") << 0 << true;
        QTest::newRow("last sample") << 399 << true;
        QTest::newRow("none stored") << -100 << false;
        QTest::newRow("one past the end") << 400 << false;
        QTest::newRow("negative") << -5 << false;
    }
    void firstWaveLines()
    {
        QFETCH(int, position);
        QFETCH(bool, drawn);
        GroupRangesScope globals;
        const int S = 400;
        Memory r = makeRecording(2, S);
        // Section 0 draws channels 1 and 3, so setting these two gives one red line on each side.
        r.records[0]->nFirstWavePos[1] = position;
        r.records[0]->nFirstWavePos[3] = position;
        CkSingleWaveAssistantWidget panel;
        fill(panel, 0, r);
        const paintrec::Recording rec = paintrec::record(panel);
        const QVector<paintrec::Item> red = redLines(rec);
        if (!drawn) {
            QVERIFY(red.isEmpty());
            return;
        }
        QCOMPARE(red.size(), 2);
        const Geometry g = geometryOf(0);
        double start = 0, end = 0;
        getMudDistanceRange(r.header, &start, &end);
        const double d = std::abs(g.hw() * start / end), step = (g.hw() - d) / S;
        for (const paintrec::Item &line : red)
            QCOMPARE(line.penWidth, 2.0);
        // The line stands at its sample's x on the trace, over the full height. Position 100 with
        // a half width of 200 lies 21.43 + 44.64 = 66.07 pixels from the centre.
        QVERIFY(rec.hasLine({g.c() - d - position * step, g.y}, {g.c() - d - position * step, g.y + g.h}, Qt::red,
                            1e-9));
        QVERIFY(rec.hasLine({g.c() + d + position * step, g.y}, {g.c() + d + position * step, g.y + g.h}, Qt::red,
                            1e-9));
    }

    void withoutARecordOnlyTheBackground_data()
    {
        QTest::addColumn<qint64>("focus");
        // The three records have the indices 0 to 2, so 3 is the first one past the end. The last
        // row has 7 in its low sixteen bits, which is also outside the list, and a higher bit set
        // as well.
        QTest::newRow("never focused") << qint64(-1);
        QTest::newRow("past the last record") << qint64(3);
        QTest::newRow("record part past the list") << qint64(0x10000 + 7);
    }
    void withoutARecordOnlyTheBackground()
    {
        QFETCH(qint64, focus);
        GroupRangesScope globals;
        const Memory r = makeRecording(3, 100);
        CkSingleWaveAssistantWidget panel;
        panel.setSection(0);
        panel.resize(440, 300);
        panel.setFileHeader(r.header);
        panel.setWaveList(r.list);
        // The row with -1 skips the setter, which leaves the panel as it is after the list was
        // loaded.
        if (focus >= 0)
            panel.setFocusWaveIndex(focus);
        QVERIFY(!panel.focusedRecord());
        const paintrec::Recording rec = paintrec::record(panel);
        // A panel with a header and a list still paints its background, unlike the panel in
        // emptyListDrawsNothing, which has been given neither.
        QVERIFY(!rec.isEmpty());
        QVERIFY(rec.ofKind(paintrec::Kind::Polyline).isEmpty());
        QVERIFY(redLines(rec).isEmpty());
        for (const paintrec::Item &t : rec.texts())
            QVERIFY2(t.penColor != QColor(Qt::blue), qPrintable(t.text));
    }

    void emptyListDrawsNothing()
    {
        CkSingleWaveAssistantWidget panel;
        panel.setSection(0);
        panel.resize(440, 300);
        QVERIFY(paintrec::record(panel).isEmpty());
    }

    void withoutARangeNoTraceAndNoNaN()
    {
        GroupRangesScope globals;
        // makeRecording assigns the records to the mud part, so the empty range has to be set
        // after this call or it would be overwritten.
        const Memory r = makeRecording(3, 100);
        // The record in neither part of the hole: no distance range.
        setMudGroupRange(-1, -1);
        CkSingleWaveAssistantWidget panel;
        fill(panel, 1, r);
        const paintrec::Recording rec = paintrec::record(panel);
        QVERIFY(allFinite(rec));
        QVERIFY(rec.ofKind(paintrec::Kind::Polyline).isEmpty());
        // The direction names and the depth still show.
        QVERIFY(rec.textAt(QStringLiteral("Y")));
        QVERIFY(rec.textAt(QStringLiteral("D: 1.00 m")));
    }

    // In a mixed hole the axis is the file's whole range and each record is drawn over its own
    // part's distances on it, as in the wave list below.
    void mixedHoleRecordsOnTheAxisScale()
    {
        GroupRangesScope globals;
        viewfixture::ViewFixture fx;
        synth::HolePlan plan = synth::mixedHolePlan();
        plan.points = 60;
        plan.storeTrueFirstWave = true;
        const viewfixture::Hole hole = fx.loadHole(plan);
        QVERIFY(hole.ok());
        double ms = 0, me = 0, ds = 0, de = 0;
        getMudDistanceRange(hole.header, &ms, &me);
        getDryDistanceRange(hole.header, &ds, &de);
        // The axis ends at the farther end of the two parts, so the part with the shorter range
        // stops before the edge.
        const double end = std::max(me, de);
        const int S = hole.header->fyk.nSampleLen;
        for (int record : {5, 50}) {
            CkSingleWaveAssistantWidget panel;
            panel.setSection(0);
            panel.resize(440, 300);
            panel.setFileHeader(hole.header);
            // The fixture loads the hole into the current file, and the panel is given that file's
            // list.
            panel.setWaveList(*CurrentFileInfo::instance()->anaDataList());
            panel.setFocusWaveIndex(record);
            const paintrec::Recording rec = paintrec::record(panel);
            double vs = 0, ve = 0;
            panel.valueRange(&vs, &ve);
            QCOMPARE(ve, end);
            // A record's index against the plan's dry count decides which part's distances its
            // trace must cover.
            const bool dry = record < plan.dryCount;
            const double s = dry ? ds : ms, e = dry ? de : me;
            const Geometry g = geometryOf(0);
            const QVector<paintrec::Item> lines = rec.ofKind(paintrec::Kind::Polyline);
            QCOMPARE(lines.size(), 2);
            // The sample after the last lies where the axis puts the part's end.
            const double step = (g.hw() * e / end - g.hw() * s / end) / S;
            QVERIFY(std::abs(lines[0].points[1].x() - (g.c() - g.hw() * s / end)) < 1e-9);
            // The last point is sample S - 1, one step short of the part's end. On the left side
            // distance grows towards smaller x, so the step is subtracted to reach the end.
            QVERIFY(std::abs((lines[0].points.last().x() - step) - (g.c() - g.hw() * e / end)) < 1e-9);
        }
    }

    void clickOnAPanelChangesNoFocus()
    {
        GroupRangesScope globals;
        const Memory r = makeRecording(30, 100);
        CkWaveWidget views;
        views.resize(900, 700);
        views.setFileHeader(r.header);
        views.setWaveList(r.list);
        // Both panels are shown, so that the clicks below have one of each section to land on.
        views.setShowSection(3);
        views.refreshViews(true);
        views.setFocusWaveIndex(4);
        // The spy starts after the focus was set to 4, so that change is not counted and a single
        // signal from a click would fail the test.
        QSignalSpy spy(&views, &CkWaveWidget::focusWaveIndexChanged);
        CkSingleWaveAssistantWidget *panel = views.focusedWaves()->panel(0);
        QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(100, 150));
        QTest::mouseClick(views.focusedWaves()->panel(1), Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(panel->focusWaveIndex(), qint64(4));
        // The wave list is asked too, since a focus moved without a signal would otherwise go
        // unnoticed there.
        QCOMPARE(views.waveListView()->drawing(0)->focusWaveIndex(), qint64(4));
    }
};

// Supplies main() with an application object. The moc file is included after the class because a
// Q_OBJECT class declared in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TstFocusedWaves)
#include "tst_focusedwaves.moc"
