// The report page painted: the depth scale and its ruler texts, the 3D picture cut to its
// content, where the section images go (recording painters), the sediment chart instead of the
// ruler, no ruler and no 3D picture over no depth, the 3D picture's labels in the page's font,
// and the page and images-row pictures written at 300 dpi.
#include "common/ModelFixture.h"
#include "common/UiResources.h"
#include "core/CurrentFileInfo.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "reports/FYKPrintPreivewWidget.h"
#include "tools/synth/Synth.h"

#include <QDir>
#include <QFontMetrics>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using Page = FYKPrintPreivewWidget;

namespace {

void setOption(const QString &name, uint8_t value)
{
    // Entry 0 of the key list has no option byte, so the entry at index 1 owns byte 0. An unknown
    // name gives -1 and is refused along with 0; stopping the run is better than a test that goes
    // on with the option at its default.
    const int key = g_listSysConfigKeys.indexOf(name);
    if (key < 1)
        qFatal("no option %s", qPrintable(name));
    ReportOptions.bytes()[key - 1] = value;
}

void defaultOptions()
{
    // The options are one global block shared by all tests, so every byte is put back, not only
    // those a test is known to change.
    for (int i = 0; i < REPORT_OPTION_COUNT; ++i)
        ReportOptions.bytes()[i] = defaultReportOption(i);
}

QRect onPage(Page &page, QWidget *w)
{
    // The result indexes straight into the picture made by render(), which has the page's own
    // size. The widget must be a descendant of the page, as mapTo requires.
    return QRect(w->mapTo(&page, QPoint(0, 0)), w->size());
}

bool inked(const QImage &image, const QRect &area)
{
    // Light grays from 160 up do not count as ink. The area is not clipped, so it must lie inside
    // the picture; one with no width or height gives false, which the label checks use when the
    // model touches the holder's edge.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                return true;
    return false;
}

FileHeaderPtr copyOfOpenHeader()
{
    // A test can zero the spacing or change the file kind on this copy while the open file keeps
    // its own values. A file must have been loaded first, since its header is read here.
    FileHeaderPtr h = makeFileHeaderInfo();
    *h = *CurrentFileInfo::instance()->fileHeader();
    return h;
}

struct Call {
    QString what;
    QRect rect;
    // Number of the section drawn, 0 or 1; the calls for the curves and the chart carry -1.
    int section;
};

} // namespace

class TstReportPageRender : public QObject
{
    Q_OBJECT

    _report_options m_savedOptions{};
    // The section mode and the report options are global, so both are read before the first test
    // and given back afterwards.
    int m_savedMode = 0;
    QList<Call> m_calls;

    void recordPainters()
    {
        Page::Painters p;
        p.section = [this](QPainter &, const QRect &r, int section, bool, const FileHeaderPtr &) {
            m_calls << Call{QStringLiteral("section"), r, section};
        };
        p.offsetCurves = [this](QPainter &, const QRect &r, const FileHeaderPtr &) {
            m_calls << Call{QStringLiteral("curves"), r, -1};
        };
        p.sedimentChart = [this](QPainter &, const QRect &r, const FileHeaderPtr &) {
            m_calls << Call{QStringLiteral("chart"), r, -1};
        };
        Page::setPainters(p);
    }

    void loadHole(synth::Shape shape, int points = 60)
    {
        // The file loaded becomes the open one, replacing that of the test before. Pages are then
        // built from a copy of its header.
        synth::HolePlan plan = synth::smallPlan(points, 400);
        plan.shape = shape;
        modelfixture::load(plan);
    }

    QImage render(Page &page, const FileHeaderPtr &h)
    {
        // One picture pixel per page pixel, so positions from onPage() apply without conversion.
        // The page is painted through the static method and is not shown on screen.
        QImage image(page.size(), QImage::Format_RGB888);
        image.fill(Qt::white);
        QPainter painter(&image);
        Page::renderReportPage(h, &painter, &page);
        return image;
    }

private slots:
    void initTestCase()
    {
        // Done before any test builds a page, as the pages are made of widgets that use these
        // resources.
        initUiResources();
        m_savedOptions = ReportOptions;
        m_savedMode = sectionMode();
    }

    void init()
    {
        defaultOptions();
        // The factor from 96 dpi screen units to the 300 dpi page is 3.125. It is set before each
        // test because the scaled() lengths used in the checks have to agree with the ones the
        // page was laid out with.
        setPrintScaleFactor(300 / 96.0);
        m_calls.clear();
        recordPainters();
    }

    void cleanup()
    {
        // The recorders must not outlive the test that uses them, and savedPictures switches to
        // the default painters itself; resetting here covers both, also after a failed check has
        // left a test early.
        Page::setPainters(Page::defaultPainters());
        setSectionMode(m_savedMode);
    }

    void cleanupTestCase()
    {
        ReportOptions = m_savedOptions;
        CurrentFileInfo::instance()->reset();
    }

    // Step, tick count and labels of the ruler for depths either side of the thresholds.
    void depthScale_data()
    {
        QTest::addColumn<double>("depth");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("threeDecimals");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("texts");
        const QString zeroTo24 = [] {
            QStringList l;
            for (int i = 0; i <= 24; ++i)
                l << QString::number(i);
            return l.join(QLatin1Char(','));
        }();
        // X = 94 * R / H.
        QTest::newRow("25.37 m, last tick labelled") << 25.37 << 3000 << false << 1.0 << zeroTo24 + ",25|25.37";
        // 20.1 m takes 21 ticks of 142.9 pixels, so the tick at 20 stands only 14 pixels above the
        // end and its text is empty to make room for 20.10. At 25.37 m the tick at 25 is 43 pixels
        // above the end and keeps its number.
        QTest::newRow("20.1 m, last tick bare") << 20.1 << 3000 << false << 1.0
                                                << QStringLiteral("0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,|20.10");
        QTest::newRow("20.1 m, three decimals") << 20.1 << 3000 << true << 1.0
                                                << QStringLiteral("0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,|20.100");
        QTest::newRow("40 m, X 1.5") << 40.0 << 2507 << false << 2.0
                                     << QStringLiteral("0,2,4,6,8,10,12,14,16,18,20,22,24,26,28,30,32,34,36,38|40.00");
        // An empty text column means that only the scale is checked for this row, not the ruler's
        // texts.
        QTest::newRow("39 m, X 1.5") << 39.0 << 2444 << false << 1.0 << QString();
        QTest::newRow("12 m, X 3") << 12.0 << 376 << false << 2.0 << QStringLiteral("0,2,4,6,8,10|12.00");
        QTest::newRow("80 m, X 4") << 80.0 << 1880 << false << 5.0 << QString();
        QTest::newRow("80 m, X 8") << 80.0 << 940 << false << 10.0 << QString();
        QTest::newRow("30 m, X 8") << 30.0 << 352 << false << 5.0 << QString();
        QTest::newRow("300 m, X 20") << 300.0 << 1410 << false << 20.0 << QString();
        QTest::newRow("30 m, X 20") << 30.0 << 141 << false << 10.0 << QStringLiteral("0,10,20|30.00");
    }

    void depthScale()
    {
        QFETCH(double, depth);
        QFETCH(int, height);
        QFETCH(bool, threeDecimals);
        QFETCH(double, step);
        QFETCH(QString, texts);
        const int top = 200;
        // Both ends are inclusive, hence the - 1: rows 200 to 200 + height - 1 are exactly height
        // rows.
        const Page::DepthScale s = Page::depthScale(depth, top, top + height - 1, 94);
        QVERIFY(s.valid);
        QCOMPARE(s.height, height);
        QCOMPARE(s.step, step);
        // Ticks are counted upwards, so the scale covers at least the depth: 25.37 m at step 1
        // gives 26 ticks of 3000 / 26 = 115.4 pixels. The depth then ends at 200 + 115.4 * 25.37 =
        // 3127, above the bottom of the area.
        QCOMPARE(s.ticks, int(std::ceil(depth / step)));
        QCOMPARE(s.pitch, double(height) / s.ticks);
        QCOMPARE(s.yEnd, int(top + s.pitch / step * depth));
        QVERIFY(s.yEnd <= top + height);
        if (!texts.isEmpty()) {
            const QStringList got = Page::rulerTexts(s, threeDecimals);
            // The last text is the depth itself, not a tick, so it is set apart by a bar. An empty
            // text before it leaves a trailing comma, which is how a bare tick shows in the
            // expected strings.
            QCOMPARE(got.mid(0, got.size() - 1).join(QLatin1Char(',')) + QLatin1Char('|') + got.last(), texts);
        }
    }

    // No depth, a negative or damaged one, or no rows: nothing to scale.
    void depthScaleRefused()
    {
        QVERIFY(!Page::depthScale(0.0, 100, 1000, 94).valid);
        QVERIFY(!Page::depthScale(-3.0, 100, 1000, 94).valid);
        // Every comparison with NaN is false, so a test for depth <= 0 alone would let it pass.
        // The depth 1e30 is positive and finite but would give more ticks than an int can count.
        QVERIFY(!Page::depthScale(std::nan(""), 100, 1000, 94).valid);
        QVERIFY(!Page::depthScale(1e30, 100, 1000, 94).valid);
        // A bottom one row above the top means a height of 0, and 50 means a negative one; both
        // have to be refused before the height is divided by.
        QVERIFY(!Page::depthScale(25.0, 100, 99, 94).valid);
        QVERIFY(!Page::depthScale(25.0, 100, 50, 94).valid);
        // An invalid scale can be handed on to rulerTexts, which answers with an empty list.
        QVERIFY(Page::rulerTexts(Page::depthScale(0.0, 100, 1000, 94), false).isEmpty());
    }

    void cropToContent()
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setPixel(5, 7, qRgb(200, 0, 0));
        image.setPixel(30, 20, qRgb(0, 0, 250));
        const QImage cut = Page::cropToContent(image);
        // Both outer pixels belong to the cut: 30 - 5 + 1 = 26 wide and 20 - 7 + 1 = 14 high. The
        // two colored pixels therefore end up in opposite corners of the result.
        QCOMPARE(cut.size(), QSize(26, 14));
        QCOMPARE(cut.pixel(0, 0), qRgb(200, 0, 0));
        QCOMPARE(cut.pixel(25, 13), qRgb(0, 0, 250));

        QImage white(12, 9, QImage::Format_RGB32);
        white.fill(Qt::white);
        // With no content there is no box to cut to, so the picture comes back whole and not
        // empty.
        QCOMPARE(Page::cropToContent(white), white);
    }

    // A 3D snapshot file that does not load leaves the picture as it was; one that loads is cut.
    void histogramImage()
    {
        loadHole(synth::Shape::Round);
        Page page(copyOfOpenHeader(), 300);
        QTemporaryDir dir;
        page.setHistogramImage(dir.filePath("missing.jpg"));
        QVERIFY(!page.histogramImage());
        QImage image(50, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter(&image).fillRect(10, 5, 20, 60, Qt::darkGreen);
        // PNG keeps the edges of the rectangle exact, so the cut gives precisely 20 × 60; JPEG
        // noise around the edges could widen it.
        QVERIFY(image.save(dir.filePath("histo.png")));
        page.setHistogramImage(dir.filePath("histo.png"));
        QVERIFY(page.histogramImage());
        QCOMPARE(page.histogramImage()->size(), QSize(20, 60));
        // A failed load after a good one must keep the earlier picture, not clear it.
        page.setHistogramImage(dir.filePath("missing.jpg"));
        QCOMPARE(page.histogramImage()->size(), QSize(20, 60));
    }

    // The 3D picture's direction labels, carried in its file, are drawn by the page in its
    // ruler's font: anchors in the cut picture's pixels; labels beside the model narrow the
    // picture so that both stay inside the holder; a file whose label text does not read gives
    // the picture without labels.
    void snapshotLabels_data()
    {
        QTest::addColumn<QString>("carried");
        QTest::addColumn<int>("labels");
        // Each label is x, y and text parted by commas, with semicolons between labels. The row
        // with a bad place still has a good second label, yet expects none: one unreadable entry
        // drops them all.
        QTest::newRow("left and right of the model") << "2.00,20.00,X;88.00,20.00,X'" << 2;
        QTest::newRow("no labels") << "" << 0;
        QTest::newRow("a place that is no number") << "2.00,a,X;88.00,20.00,X'" << 0;
        QTest::newRow("a label without text") << "2.00,20.00," << 0;
        QTest::newRow("a label without place") << "X'" << 0;
    }

    void snapshotLabels()
    {
        QFETCH(QString, carried);
        QFETCH(int, labels);
        loadHole(synth::Shape::Round);
        setOption(QStringLiteral("bPnt3D"), 1);
        QTemporaryDir dir;
        QImage snapshot(100, 200, QImage::Format_RGB32);
        snapshot.fill(Qt::white);
        QPainter(&snapshot).fillRect(20, 10, 60, 180, Qt::darkBlue);
        // The labels travel as a text entry inside the image file, so they have to be set before
        // the save.
        snapshot.setText(QStringLiteral("FykLabels"), carried);
        QVERIFY(snapshot.save(dir.filePath("histo.png")));

        const FileHeaderPtr h = copyOfOpenHeader();
        Page page(h, 300);
        page.setHistogramImage(dir.filePath("histo.png"));
        QVERIFY(page.histogramImage());
        const QVector<SnapshotLabels::Label> read = page.histogramLabels();
        QCOMPARE(read.size(), labels);
        if (labels) {
            QCOMPARE(read[0].text, QStringLiteral("X"));
            // The model begins at (20, 10) in the snapshot, and cutting moves the origin there:
            // (2, 20) becomes (-18, 10) and (88, 20) becomes (68, 10). A negative x, or one beyond
            // the cut width of 60, is valid and means a place beside the model.
            QCOMPARE(read[0].anchor, QPointF(-18.0, 10.0));
            QCOMPARE(read[1].anchor, QPointF(68.0, 10.0));
        }
        const QImage image = render(page, h);
        const QRect histo = onPage(page, page.holder(Page::HistogramImage));
        const int row = histo.center().y();
        // The two ends start crossed over. If no model pixel is found in the middle row they stay
        // so, and the check that left < right fails.
        int left = histo.right(), right = histo.left();
        for (int x = histo.left(); x <= histo.right(); ++x)
            if (qBlue(image.pixel(x, row)) > 100 && qRed(image.pixel(x, row)) < 60) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        QVERIFY(left < right);
        // Text ink in the rows above the model's middle: left and right of the model when it
        // carries labels, never beyond the holder.
        const QFont font = [] { QFont f; f.setPixelSize(scaled(10, true)); return f; }();
        // The width of the label with the prime, in the font size the page is expected to use, is
        // the least by which the model must be narrower than its holder.
        const int advance = QFontMetrics(font).horizontalAdvance(QStringLiteral("X'"));
        const QRect above(histo.left(), histo.top(), histo.width(), row - histo.top());
        // The strips to the left and right of the model must hold ink exactly when labels were
        // read. Without labels the model nearly fills the holder, so the strips shrink to a pixel
        // or nothing and count as blank.
        QCOMPARE(inked(image, QRect(histo.left(), above.top(), left - histo.left(), above.height())), labels > 0);
        QCOMPARE(inked(image, QRect(right + 1, above.top(), histo.right() - right, above.height())), labels > 0);
        QVERIFY(!inked(image, QRect(histo.right() + 1, above.top(), 4, above.height())));
        if (labels)
            QVERIFY2(right - left + 1 < histo.width() - advance,
                     qPrintable(QStringLiteral("model %1..%2 in %3").arg(left).arg(right).arg(histo.width())));
        else
            QVERIFY2(right - left + 1 >= histo.width() - 2,
                     qPrintable(QStringLiteral("model %1..%2 in %3").arg(left).arg(right).arg(histo.width())));
    }

    // Where the section images go: both sections side by side (the second moved right when the
    // section images are alone in section mode 3), one section across the whole holder.
    void sectionPlaces_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("curves");
        QTest::addColumn<bool>("shifted");
        QTest::newRow("hole, mode 3, images alone") << int(synth::Shape::Round) << 3 << false << true;
        QTest::newRow("hole, mode 3, with curves") << int(synth::Shape::Round) << 3 << true << false;
        QTest::newRow("hole, mode 1, images alone") << int(synth::Shape::Round) << 1 << false << false;
        QTest::newRow("trench, one section") << int(synth::Shape::Trench) << 3 << false << false;
    }

    void sectionPlaces()
    {
        QFETCH(int, shape);
        QFETCH(int, mode);
        QFETCH(bool, curves);
        QFETCH(bool, shifted);
        loadHole(synth::Shape(shape));
        setSectionMode(mode);
        // The 3D picture is turned off in all four cases, so the curves option alone decides
        // whether the section images stand by themselves. Options and mode are set before the page
        // is built.
        setOption(QStringLiteral("bPYLines"), curves ? 1 : 0);
        setOption(QStringLiteral("bPnt3D"), 0);
        const FileHeaderPtr h = copyOfOpenHeader();
        Page page(h, 300);
        render(page, h);
        const QRect r = onPage(page, page.holder(Page::GrayImage));
        const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
        // Integer halves: a holder 1001 wide gives half = 500, so without a shift the first
        // section covers offsets 0 to 498 and the second 500 to 998. Offset 499 stays free between
        // them.
        const int w = r.width(), half = w / 2;
        QList<Call> sections;
        for (const Call &c : m_calls)
            if (c.what == QLatin1String("section"))
                sections << c;
        if (shape == int(synth::Shape::Trench)) {
            QCOMPARE(sections.size(), 1);
            // QRect built from two points includes both of them, so x2 - 1 leaves the last column
            // of the holder free while y2 uses its full height.
            QCOMPARE(sections[0].rect, QRect(QPoint(x1, y1), QPoint(x2 - 1, y2)));
        } else {
            QCOMPARE(sections.size(), 2);
            QCOMPARE(sections[0].section, 0);
            QCOMPARE(sections[0].rect, QRect(QPoint(x1, y1), QPoint(x1 + half - 2, y2)));
            QCOMPARE(sections[1].section, 1);
            // The shift is a twentieth of the holder's width plus 5 pixels. It moves both ends of
            // the second section, so its width stays that of the first.
            const int shift = shifted ? w / 20 + 5 : 0;
            QCOMPARE(sections[1].rect, QRect(QPoint(x1 + half + shift, y1), QPoint(x1 + 2 * half - 2 + shift, y2)));
        }
        const bool curvesDrawn = std::any_of(m_calls.begin(), m_calls.end(),
                                             [](const Call &c) { return c.what == QLatin1String("curves"); });
        QCOMPARE(curvesDrawn, curves);
    }

    // The ruler and the 3D picture over the recorded depth; neither when the depth is 0 (a file
    // whose spacing reads 0), while the rest of the page is painted.
    void rulerAndPictureNeedADepth()
    {
        loadHole(synth::Shape::Round);
        setOption(QStringLiteral("bPnt3D"), 1);
        QTemporaryDir dir;
        QImage snapshot(60, 200, QImage::Format_RGB32);
        // The snapshot is dark to its edges, so cutting to content takes nothing away, and any row
        // the page gives to the picture shows up as ink.
        snapshot.fill(Qt::darkBlue);
        QVERIFY(snapshot.save(dir.filePath("histo.png")));

        for (const bool withDepth : {true, false}) {
            const FileHeaderPtr h = copyOfOpenHeader();
            if (!withDepth)
                h->fyk.fEncoderSpacing = 0.0f;
            Page page(h, 300);
            page.setHistogramImage(dir.filePath("histo.png"));
            const QImage image = render(page, h);
            const QRect ruler = onPage(page, page.holder(Page::DepthRuler));
            const QRect histo = onPage(page, page.holder(Page::HistogramImage));
            // The top 48 units of the holder are left out because the scale starts only below
            // them, and the last two rows so that a border line is not taken for ruler ink.
            const QRect below = ruler.adjusted(0, scaled(48, true), 0, -2);
            QCOMPARE(inked(image, below), withDepth);
            QCOMPARE(inked(image, histo.adjusted(2, scaled(48, true), -2, -2)), withDepth);
            QVERIFY(inked(image, onPage(page, page.titleLabel())));
            QVERIFY(inked(image, onPage(page, page.cell(Page::ProjectTitle))));
            if (withDepth) {
                const double depth = Page::recordedDepth(h);
                QVERIFY(depth > 0.0);
                // The picture reaches down to the row of the recorded depth, not further.
                const Page::DepthScale s = Page::depthScale(depth, histo.top() + scaled(48, true), histo.bottom(),
                                                            scaled(30, true));
                const int midX = histo.center().x();
                QCOMPARE(image.pixel(midX, s.yEnd), QColor(Qt::darkBlue).rgb());
                QCOMPARE(image.pixel(midX, s.yEnd + 2), qRgb(255, 255, 255));
            }
        }
    }

    // A sediment file: the chart painter gets the curve holder; no ruler, no section images.
    void sedimentChartInsteadOfRuler()
    {
        loadHole(synth::Shape::Round);
        const FileHeaderPtr h = copyOfOpenHeader();
        h->nFileKind = 1;
        Page page(h, 300);
        const QImage image = render(page, h);
        // Exactly one call in all: a section or curve painter called as well would raise the
        // count, so this also proves that neither was used.
        QCOMPARE(m_calls.size(), 1);
        QCOMPARE(m_calls[0].what, QStringLiteral("chart"));
        QCOMPARE(m_calls[0].rect, onPage(page, page.holder(Page::HdvImage)));
        const QRect ruler = onPage(page, page.holder(Page::DepthRuler));
        QVERIFY(!inked(image, ruler.adjusted(0, scaled(48, true), 0, -2)));
    }

    // A reserved cell prints its bottom rule only; a hidden cell prints nothing.
    void reservedAndHiddenCells()
    {
        loadHole(synth::Shape::Round);
        setOption(QStringLiteral("bCzDepth"), 0); // the sediment pair is reserved on a hole page
        const FileHeaderPtr h = copyOfOpenHeader();
        Page page(h, 300);
        QLabel *reserved = page.cell(Page::SedimentTitle);
        // A reserved cell keeps its text and its place in the grid and is marked by this property.
        // The test makes sure the text is not empty, otherwise the blank interior checked below
        // would prove nothing.
        QVERIFY(reserved->property("dummyInVisible").toBool());
        QVERIFY(!reserved->text().isEmpty());
        const QImage image = render(page, h);
        const QRect r = onPage(page, reserved);
        QVERIFY(!inked(image, r.adjusted(4, 4, -4, -4)));
        // Only the cell's last row is read, and 4 pixels are left off at either end so that side
        // lines of the neighbouring cells cannot stand in for the rule.
        QVERIFY(inked(image, QRect(r.left() + 4, r.bottom(), r.width() - 8, 1)));
        // A round hole's Y-Y' pairs are hidden in their grid.
        QLabel *hidden = page.cell(Page::YyAverageTitle);
        // isHidden() is true only for a widget hidden explicitly. The page is never shown, so
        // isVisible() would be false for every cell and tell nothing.
        QVERIFY(hidden->isHidden());
        QVERIFY(hidden->parentWidget());
        hidden->setText(QStringLiteral("平均"));
        const QImage again = render(page, h);
        // The first picture was made before the text was changed. Equal pixels throughout prove
        // that a hidden cell's text reaches no part of the page.
        QCOMPARE(again, image);
    }

    // The whole page at 300 dpi: the A4 sheet to the nearest pixel (the page is 2480 × 3507);
    // the images row 2030 wide and 2030 × 7016 / 7323 high; a folder that does not exist: false.
    void savedPictures()
    {
        loadHole(synth::Shape::Round);
        // init() has installed the recorders, which draw nothing; the saved files need the real
        // painters.
        Page::setPainters(Page::defaultPainters());
        QTemporaryDir dir;
        const FileHeaderPtr h = copyOfOpenHeader();
        QVERIFY(Page::saveReportImage(h, dir.filePath("page.jpg")));
        QCOMPARE(QImageReader(dir.filePath("page.jpg")).size(), QSize(2480, 3508));
        QCOMPARE(QImageReader(dir.filePath("page.jpg")).format(), QByteArray("jpeg"));
        QVERIFY(Page::saveImages(h, dir.filePath("images.jpg")));
        // The height is cut to a whole pixel: 2030 * 7016 / 7323 = 1944.9, so 1944.
        QCOMPARE(QImageReader(dir.filePath("images.jpg")).size(), QSize(2030, 1944));
        QVERIFY(!Page::saveReportImage(h, dir.filePath("missing/page.jpg")));
        QVERIFY(!Page::saveImages(h, dir.filePath("missing/images.jpg")));
        // Saving must fail without creating the folder on the way. A null header likewise gives
        // false and leaves no file behind.
        QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
        QVERIFY(!Page::saveReportImage(FileHeaderPtr(), dir.filePath("none.jpg")));
        QVERIFY(!QFileInfo::exists(dir.filePath("none.jpg")));

        // The page's texts are in the picture.
        const QImage page(dir.filePath("page.jpg"));
        // A second page from the same header serves only as a map of where the cells lie. At 300
        // dpi its positions match the saved picture, which is one row higher than the page, so no
        // area reaches outside it.
        Page layout(copyOfOpenHeader(), 300);
        QVERIFY(inked(page, onPage(layout, layout.titleLabel())));
        QVERIFY(inked(page, onPage(layout, layout.cell(Page::NumberValue))));
        const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
        // The copy for viewing is reduced to a third and written only when FYK_SHOTS_DIR names a
        // folder that exists or can be created.
        if (!shots.isEmpty() && QDir().mkpath(shots))
            page.scaled(page.size() / 3).save(shots + "/reportpage-hole.png");
    }
};

QTEST_MAIN(TstReportPageRender)
#include "tst_reportpagerender.moc"
