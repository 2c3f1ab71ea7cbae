// The distance ruler, read back through the recording device: tick and label positions of the
// step rule for several range ends, the halves and their gap by section mask, the bottom axis,
// nothing before a range arrives, odd ranges without a hang, sizes under the screen factor, and
// the ruler of a generated recording, also saved as a picture.

#include "common/views/GrabProbe.h"
#include "common/views/RecordingPaintDevice.h"
#include "common/views/Retranslation.h"
#include "common/views/ScaleCheck.h"
#include "common/views/TextFit.h"
#include "common/views/ViewFixture.h"

#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "platform/ui/FontSetup.h"
#include "views/CkWaveRulertWidget.h"
#include "views/RulerScale.h"

#include <QDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Tick {
    double x;
    double length;
};

struct RulerShape {
    int left, top, right, bottom;
    QSize size;
};

std::unique_ptr<CkWaveRulertWidget> makeRuler(bool bottom, const RulerShape &shape, int mask, float start, float end)
{
    std::unique_ptr<CkWaveRulertWidget> r(new CkWaveRulertWidget(bottom));
    r->setRulerMargins(shape.left, shape.top, shape.right, shape.bottom);
    r->setSectionMask(mask);
    r->setRange(start, end);
    if (shape.size.isValid())
        r->resize(shape.size);
    return r;
}

// Vertical black lines (the ticks), in drawing order.
QVector<Tick> ticksOf(const paintrec::Recording &rec)
{
    QVector<Tick> out;
    for (const paintrec::Item &l : rec.lines(Qt::black))
        if (l.isVertical())
            out.append({l.points[0].x(), l.points[1].y() - l.points[0].y()});
    return out;
}

// Millimetre marks of one side for the range end: (labels, minor ticks), outward.
void expectedMarks(int totalMM, int minor, int major, QVector<int> *labels, QVector<int> *minors)
{
    for (int i = 1; i <= totalMM; ++i) {
        if (i % major == 0)
            labels->append(i);
        else if (i % minor == 0)
            minors->append(i);
    }
}

} // namespace

class TstRulertWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installFontSubstitutions();
    }

    void stepRule_data()
    {
        QTest::addColumn<float>("end");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("major");
        QTest::addColumn<QVector<int>>("labels");
        // Whether the outermost label sits on the end of the half: it is kept, moved inside the
        // half (flush with its end) instead of being left out.
        QTest::addColumn<bool>("onTheEnd");
        QTest::newRow("1.2 m") << 1.2f << 100 << 500 << QVector<int>{500, 1000} << false;
        QTest::newRow("generator 1.68 m") << 1.68f << 100 << 500 << QVector<int>{500, 1000, 1500} << false;
        QTest::newRow("2.999 m") << 2.999f << 100 << 500 << QVector<int>{500, 1000, 1500, 2000, 2500} << false;
        QTest::newRow("3 m, a label on the end") << 3.0f << 200 << 1000 << QVector<int>{1000, 2000, 3000} << true;
        QTest::newRow("3.5 m") << 3.5f << 200 << 1000 << QVector<int>{1000, 2000, 3000} << false;
        QTest::newRow("6 m, a label on the end") << 6.0f << 300 << 1500 << QVector<int>{1500, 3000, 4500, 6000} << true;
        QTest::newRow("9.2 m") << 9.2f << 400 << 2000 << QVector<int>{2000, 4000, 6000, 8000} << false;
    }

    // One half over the whole width: every tick and label at its distance on the scale.
    void stepRule()
    {
        QFETCH(float, end);
        QFETCH(int, minor);
        QFETCH(int, major);
        QFETCH(QVector<int>, labels);
        QFETCH(bool, onTheEnd);

        const RulerShape shape{40, 0, 0, 0, QSize(840, 30)};
        auto ruler = makeRuler(false, shape, 1, 0.18f, end);
        const paintrec::Recording rec = paintrec::record(*ruler);

        const double W = 800, h = W / 2, c = 40 + h;
        const int totalMM = int(end * 1000.0f);
        QVector<int> expLabels, expMinors;
        expectedMarks(totalMM, minor, major, &expLabels, &expMinors);
        QCOMPARE(expLabels, labels);

        // Axis over the half, then the centre tick one pixel right of the centre (X-X' half).
        const QVector<paintrec::Item> axis = rec.lines(Qt::black);
        QVERIFY(axis[0].isHorizontal());
        QCOMPARE(axis[0].points[0], QPointF(40, 0));
        QCOMPARE(axis[0].points[1], QPointF(840, 0));

        const QVector<Tick> ticks = ticksOf(rec);
        QCOMPARE(ticks.size(), 1 + 2 * (expLabels.size() + expMinors.size()));
        QCOMPARE(ticks[0].x, c + 1);
        QCOMPARE(ticks[0].length, 8.0);
        int k = 1;
        for (int side = -1; side <= 1; side += 2) {
            for (int mm = 1; mm <= totalMM; ++mm) {
                const bool isLabel = expLabels.contains(mm), isMinor = expMinors.contains(mm);
                if (!isLabel && !isMinor)
                    continue;
                const double x = c + side * mm * h / (end * 1000.0);
                QVERIFY2(std::abs(ticks[k].x - x) < 0.01, qPrintable(QStringLiteral("%1 mm: %2, expected %3").arg(mm).arg(ticks[k].x).arg(x)));
                QCOMPARE(ticks[k].length, isLabel ? 8.0 : 4.0);
                ++k;
            }
        }

        // The unit in the left margin, blue; then the outermost label of each side, then "0" at
        // the centre tick, then outward, left and right alternately (so that thinning treats
        // both sides alike).
        QStringList expTexts{QStringLiteral("mm"), QString::number(labels.last()), QString::number(labels.last()),
                             QStringLiteral("0")};
        for (int i = 0; i + 1 < labels.size(); ++i)
            expTexts << QString::number(labels[i]) << QString::number(labels[i]);
        QCOMPARE(rec.textStrings(), expTexts);
        const QVector<paintrec::Item> texts = rec.texts();
        QVERIFY(std::abs(texts[0].rect.center().x() - 20) <= 1.5);
        QVERIFY(std::abs(texts[0].rect.center().y() - 15) <= 1.5);
        QCOMPARE(texts[0].penColor, QColor(Qt::blue));
        QFont font = ruler->font();
        font.setPixelSize(10);
        const QFontMetricsF metrics(font, ruler.get());
        for (int i = 1; i < texts.size(); ++i) {
            const int mm = texts[i].text.toInt();
            // 1, 2: the ends, left then right; 3: "0"; then left and right alternately.
            const int side = i == 3 ? 0 : (i < 3 ? (i == 1 ? -1 : 1) : (i % 2 == 0 ? -1 : 1));
            const double x = i == 3 ? c + 1 : c + side * mm * h / (end * 1000.0);
            // A label stays within the half: one that would stick out is moved in, flush with
            // the half's end.
            const double w = metrics.horizontalAdvance(texts[i].text);
            const double centre = std::max(40 + w / 2, std::min(840 - w / 2, x));
            QCOMPARE(centre != x, onTheEnd && mm == labels.last());
            QVERIFY2(std::abs(texts[i].rect.center().x() - centre) <= 1.5,
                     qPrintable(QStringLiteral("label %1 centred at %2, expected %3").arg(texts[i].text).arg(texts[i].rect.center().x()).arg(centre)));
            QVERIFY(texts[i].rect.left() >= 40 - 0.5 && texts[i].rect.right() <= 840 + 0.5);
            // Below the axis: rectangle from the long tick's end to the bottom.
            QVERIFY(std::abs(texts[i].rect.center().y() - (8 + 22 / 2.0)) <= 1.5);
            QCOMPARE(texts[i].fontPixelSize, 10);
            QCOMPARE(texts[i].penColor, QColor(Qt::black));
        }
        QCOMPARE(textfit::faults(rec, QStringLiteral("ruler")), QStringList());
    }

    // On every ruler the outermost labels of both sides are written, inside their half, and every
    // label reads whole: none over another, none leaving the ruler, no tick or line through one.
    void endLabelsKeptAndEveryLabelWhole_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("bottomAxis");
        QTest::addColumn<float>("end");
        QTest::addColumn<int>("width");
        for (int mask : {1, 2, 3})
            for (bool bottom : {false, true})
                for (float end : {1.2f, 3.0f, 6.0f, 9.2f, 31.0f})
                    for (int width : {300, 840})
                        QTest::addRow("mask %d%s %.1f m %d px", mask, bottom ? " bottom" : "", double(end), width)
                            << mask << bottom << end << width;
    }
    void endLabelsKeptAndEveryLabelWhole()
    {
        QFETCH(int, mask);
        QFETCH(bool, bottomAxis);
        QFETCH(float, end);
        QFETCH(int, width);
        auto ruler = makeRuler(bottomAxis, RulerShape{40, 0, 40, 0, QSize(width, 30)}, mask, 0.18f, end);
        const paintrec::Recording rec = paintrec::record(*ruler);
        QCOMPARE(textfit::faults(rec, QStringLiteral("ruler")), QStringList());
        QVector<int> labels, minors;
        expectedMarks(int(end * 1000.0f), rulerSteps(end).minorMM, rulerSteps(end).majorMM, &labels, &minors);
        const int halves = mask == 3 ? 2 : 1;
        const QString last = QString::number(labels.last());
        QCOMPARE(rec.textsEqual(last).size(), 2 * halves);
        QCOMPARE(rec.textsEqual(QStringLiteral("0")).size(), halves);
    }

    void labelRectangleFromTheFontMetrics()
    {
        const RulerShape shape{40, 0, 0, 0, QSize(840, 30)};
        auto ruler = makeRuler(false, shape, 1, 0.0f, 1.2f);
        const paintrec::Recording rec = paintrec::record(*ruler);
        const paintrec::Item *label = rec.textAt(QStringLiteral("1000"));
        QVERIFY(label);
        QFont font = ruler->font();
        font.setPixelSize(10);
        // The glyphs' bounds, or the advance where that is wider.
        const QFontMetricsF metrics(font, ruler.get());
        const float tw = float(std::max(metrics.boundingRect(QStringLiteral("1000")).width(),
                                        metrics.horizontalAdvance(QStringLiteral("1000")))) + 2.0f;
        const float x = 440.0f - 1000.0f * 400.0f / 1200.0f;
        const int left = int(x - tw / 2.0f);
        // Centred in (left, 8, int(tw), 22).
        QVERIFY(std::abs(label->rect.center().x() - (left + int(tw) / 2.0)) <= 0.75);
    }

    void halvesBySectionMask()
    {
        const RulerShape shape{40, 0, 40, 0, QSize(840, 30)};
        {
            auto ruler = makeRuler(false, shape, 3, 0.18f, 1.2f);
            const paintrec::Recording rec = paintrec::record(*ruler);
            // White background over the whole window first.
            QCOMPARE(rec.items()[0].kind, paintrec::Kind::Rect);
            QCOMPARE(rec.items()[0].rect, QRectF(0, 0, 840, 30));
            QCOMPARE(rec.items()[0].brushColor, QColor(Qt::white));
            // "mm" in both margins, blue.
            const QVector<paintrec::Item> units = rec.textsEqual(QStringLiteral("mm"));
            QCOMPARE(units.size(), 2);
            QVERIFY(std::abs(units[0].rect.center().x() - 20) <= 1.5);
            QVERIFY(std::abs(units[1].rect.center().x() - 820) <= 1.5);
            QCOMPARE(units[0].penColor, QColor(Qt::blue));
            // Two axes of s = (760 - 5) / 2 with the light gray gap between them.
            const double s = (760 - 5) / 2.0;
            const QVector<paintrec::Item> gap = rec.rects(QColor(240, 240, 240));
            QCOMPARE(gap.size(), 1);
            QCOMPARE(gap[0].rect, QRectF(int(40 + s), 0, 5, 30));
            QVector<paintrec::Item> axes;
            for (const paintrec::Item &l : rec.lines(Qt::black))
                if (l.isHorizontal())
                    axes.append(l);
            QCOMPARE(axes.size(), 2);
            QCOMPARE(axes[0].points[0].x(), 40.0);
            QCOMPARE(axes[0].points[1].x(), 40 + s);
            QCOMPARE(axes[1].points[0].x(), 40 + s + 5);
            QCOMPARE(axes[1].points[1].x(), 40 + 2 * s + 5);
            // Centre ticks: X-X' one pixel right of its centre, Y-Y' on its centre.
            const QVector<paintrec::Item> zero = rec.textsEqual(QStringLiteral("0"));
            QCOMPARE(zero.size(), 2);
            QVERIFY(std::abs(zero[0].rect.center().x() - (40 + s / 2 + 1)) <= 1.5);
            QVERIFY(std::abs(zero[1].rect.center().x() - (40 + s + 5 + s / 2)) <= 1.5);
            // The X-X' half is drawn first: its labels come before the second "0", which only the
            // Y-Y' half's inner labels follow.
            const QStringList texts = rec.textStrings();
            QCOMPARE(texts.indexOf(QStringLiteral("0"), texts.indexOf(QStringLiteral("0")) + 1), texts.size() - 3);
        }
        {
            const RulerShape right{0, 0, 40, 0, QSize(840, 30)};
            auto ruler = makeRuler(false, right, 2, 0.18f, 1.2f);
            const paintrec::Recording rec = paintrec::record(*ruler);
            const QVector<paintrec::Item> axis = rec.lines(Qt::black);
            QVERIFY(axis[0].isHorizontal());
            QCOMPARE(axis[0].points[0].x(), 0.0);
            QCOMPARE(axis[0].points[1].x(), 800.0);
            QCOMPARE(ticksOf(rec)[0].x, 400.0);
            QCOMPARE(rec.rects(QColor(240, 240, 240)).size(), 0);
            const QVector<paintrec::Item> units = rec.textsEqual(QStringLiteral("mm"));
            QCOMPARE(units.size(), 1);
            QVERIFY(std::abs(units[0].rect.center().x() - 820) <= 1.5);
        }
        {
            auto ruler = makeRuler(false, shape, 0, 0.18f, 1.2f);
            const paintrec::Recording rec = paintrec::record(*ruler);
            QCOMPARE(rec.size(), 1); // the background only
            QCOMPARE(rec.items()[0].brushColor, QColor(Qt::white));
        }
    }

    void bottomAxisPointsItsTicksUp()
    {
        const RulerShape shape{40, 2, 0, 3, QSize(840, 35)};
        auto ruler = makeRuler(true, shape, 1, 0.18f, 1.2f);
        QVERIFY(ruler->isBottomAxis());
        const paintrec::Recording rec = paintrec::record(*ruler);
        const double H = 35 - 2 - 3, b = 2 + H - 1;
        const QVector<paintrec::Item> lines = rec.lines(Qt::black);
        QCOMPARE(lines[0].points[0].y(), b);
        const QVector<Tick> ticks = ticksOf(rec);
        QCOMPARE(ticks[0].length, -8.0);
        QCOMPARE(ticks[1].length, -4.0);
        // Labels in (b - H, H - 8): above the axis.
        for (const paintrec::Item &t : rec.texts())
            if (t.text != QLatin1String("mm"))
                QVERIFY(std::abs(t.rect.center().y() - (int(b - H) + int(H - 8) / 2.0)) <= 1.5);
    }

    void gapOfABottomAxisStartsAboveIt()
    {
        const RulerShape shape{40, 0, 40, 0, QSize(840, 30)};
        auto ruler = makeRuler(true, shape, 3, 0.18f, 1.2f);
        const paintrec::Recording rec = paintrec::record(*ruler);
        const QVector<paintrec::Item> gap = rec.rects(QColor(240, 240, 240));
        QCOMPARE(gap.size(), 1);
        QCOMPARE(gap[0].rect.y(), -1.0); // int(b - H) with b = H - 1
        QCOMPARE(gap[0].rect.height(), 30.0);
    }

    void nothingBeforeARange()
    {
        const RulerShape shape{40, 0, 40, 0, QSize(840, 30)};
        auto none = makeRuler(false, shape, 3, 0.0f, 0.0f);
        QVERIFY(paintrec::record(*none).isEmpty());
        auto equal = makeRuler(false, shape, 3, 1.5f, 1.5f);
        QVERIFY(paintrec::record(*equal).isEmpty());
        equal->clearRuler();
        float s = 1, e = 1;
        equal->range(&s, &e);
        QCOMPARE(s, 0.0f);
        QCOMPARE(e, 0.0f);
        QCOMPARE(equal->sectionMask(), 0);
        QCOMPARE(equal->rulerMargins(), QMargins());
    }

    // Ranges that no real header gives still draw the axis, "0" and nothing beyond, at once.
    void oddRanges_data()
    {
        QTest::addColumn<float>("end");
        QTest::newRow("below 1 mm") << 0.0005f;
        QTest::newRow("negative") << -2.0f;
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("infinite") << std::numeric_limits<float>::infinity();
        QTest::newRow("a thousand kilometres") << 1.0e6f;
        QTest::newRow("float max") << std::numeric_limits<float>::max();
    }

    void oddRanges()
    {
        QFETCH(float, end);
        const RulerShape shape{40, 0, 0, 0, QSize(840, 30)};
        auto ruler = makeRuler(false, shape, 1, 0.0f, end);
        const paintrec::Recording rec = paintrec::record(*ruler);
        QCOMPARE(rec.textStrings(), QStringList({QStringLiteral("mm"), QStringLiteral("0")}));
        QCOMPARE(ticksOf(rec).size(), 1);
    }

    void ticksOfTheScaleFunction()
    {
        // 1.2 m over a half length of 400 px: marks 100 .. 1200 each side (the loop runs to
        // (int)T, so the half's end carries a minor tick), left side first.
        const QVector<RulerTick> ticks = rulerTicks(1.2f, 400.0f);
        QCOMPARE(ticks.size(), 24);
        QCOMPARE(ticks[11].mm, 1200);
        QVERIFY(!ticks[11].major);
        QCOMPARE(ticks[0].mm, 100);
        QVERIFY(!ticks[0].right);
        QCOMPARE(ticks[4].mm, 500);
        QVERIFY(ticks[4].major);
        QVERIFY(std::abs(ticks[4].offset - 500.0f * 400.0f / 1200.0f) < 1e-3f);
        QCOMPARE(ticks[12].mm, 100);
        QVERIFY(ticks[12].right);
        QCOMPARE(rulerSteps(2.0f).minorMM, 100);
        QCOMPARE(rulerSteps(6.0f).majorMM, 1500);
        QCOMPARE(rulerSteps(-1.0f).minorMM, 0);
    }

    void sizesFollowTheScreenFactor()
    {
        const auto make = [] {
            std::unique_ptr<QWidget> w(makeRuler(false, RulerShape{scaled(40), 0, scaled(40), 0, QSize()}, 3, 0.18f, 1.68f).release());
            return w;
        };
        QCOMPARE(scalecheck::check(2.0, QSize(840, 30), make), QStringList());

        scalecheck::ScopedScaleFactors factor(2.0);
        auto ruler = makeRuler(false, RulerShape{80, 0, 80, 0, QSize(1680, 60)}, 3, 0.18f, 1.68f);
        const paintrec::Recording rec = paintrec::record(*ruler);
        const QVector<Tick> ticks = ticksOf(rec);
        QCOMPARE(ticks[0].length, 16.0);
        QCOMPARE(ticks[1].length, 8.0);
        QCOMPARE(rec.rects(QColor(240, 240, 240))[0].rect.width(), 10.0);
        for (const paintrec::Item &t : rec.texts())
            QCOMPARE(t.fontPixelSize, 20);
    }

    void englishUnitText()
    {
        retranslation::EnglishScope english;
        QVERIFY(english.isLoaded());
        auto ruler = makeRuler(false, RulerShape{40, 0, 40, 0, QSize(840, 30)}, 3, 0.18f, 1.68f);
        const paintrec::Recording rec = paintrec::record(*ruler);
        QCOMPARE(retranslation::cjkTexts(rec), QStringList());
        QCOMPARE(rec.textsEqual(QStringLiteral("mm")).size(), 2);
    }

    // The ruler of a generated recording: its mud distance range gives labels at 500, 1000 and
    // 1500 mm on both sides of both halves. The grab goes to the shots folder, to see the
    // labels' spacing and legibility.
    void rulerOfAGeneratedRecording()
    {
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(20));
        QVERIFY(hole.ok());
        double start = 0, end = 0;
        getMudDistanceRange(hole.header, &start, &end);
        auto ruler = makeRuler(false, RulerShape{scaled(40), 0, scaled(40), 0, QSize(800, 30)}, 3, float(start), float(end));
        const paintrec::Recording rec = paintrec::record(*ruler);
        QCOMPARE(rec.textsEqual(QStringLiteral("1500")).size(), 4);
        QCOMPARE(rec.textsEqual(QStringLiteral("2000")).size(), 0);

        const QImage img = grabprobe::grab(*ruler);
        const double s = (720 - 5) / 2.0;
        // The gap column is light gray below the axis row (whose line ends inside its first
        // pixel), the axis row black across a half.
        QCOMPARE(grabprobe::countColour(img, QRect(int(40 + s), 1, 5, 29), QColor(240, 240, 240)), 5 * 29);
        QVERIFY(grabprobe::rowHas(img, 0, 41, int(40 + s) - 1, Qt::black));
        QVERIFY(grabprobe::countColour(img, QRect(0, 0, 40, 30), Qt::blue, 100) > 0); // the unit
        QVERIFY(grabprobe::countColour(img, QRect(0, 0, 40, 30), Qt::black, 60) == 0);

        const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
        if (!shots.isEmpty()) {
            QVERIFY(QDir().mkpath(shots));
            QVERIFY(img.save(QDir(shots).filePath(QStringLiteral("ruler-mask3.png"))));
        }
    }
};

QTEST_MAIN(TstRulertWidget)
#include "tst_rulertwidget.moc"
