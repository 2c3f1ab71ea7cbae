#include <QtTest>

#include <cmath>
#include <random>

#include <opencv2/imgproc.hpp>

#include "core/FirstWaveSearch.h"

using namespace firstwave;

namespace {

// A wall echo as the instrument records it: silence, then a burst of 8 samples per cycle.
std::vector<int16_t> burstTrace(int samples, int onset, int amplitude = 2000, int period = 8, int length = 60)
{
    std::vector<int16_t> s(size_t(samples), 0);
    for (int j = onset; j < std::min(samples, onset + length); ++j)
        s[size_t(j)] = int16_t(std::lround(amplitude * std::sin(2.0 * M_PI * (j - onset) / period)));
    return s;
}

// Display level of an amplitude at a 30 % gray threshold, then the search image's gamma.
uchar searchLevel(int v)
{
    const int hi = 30 * 2450 / 100;
    int g = 255;
    if (std::abs(v) > hi)
        g = int((2450.0 - std::abs(v)) * 255 / (2450 - hi));
    g = std::max(0, std::min(255, g));
    return searchGammaTable()[g];
}

// A section image with one burst per row starting at onsets[row].
cv::Mat sectionImage(const std::vector<int> &onsets, int samples, int period = 8)
{
    cv::Mat m(int(onsets.size()), samples, CV_8UC1, cv::Scalar(255));
    for (int r = 0; r < m.rows; ++r) {
        const std::vector<int16_t> t = burstTrace(samples, onsets[size_t(r)], 2000, period);
        for (int c = 0; c < samples; ++c)
            m.at<uchar>(r, c) = searchLevel(t[size_t(c)]);
    }
    return m;
}

std::vector<int> wanderingOnsets(int rows, int base, double amplitude, double period)
{
    std::vector<int> o(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        o[size_t(r)] = base + int(std::lround(amplitude * std::sin(2.0 * M_PI * r / period)));
    return o;
}

TraceSearchParams mudParams(int samples)
{
    TraceSearchParams p;
    p.sampleCount = samples;
    p.percent = 20;
    p.rate = 200;
    p.delay = 192;
    p.zeroOffset = 32;
    p.speed = 1500.0;
    p.designDiameterMM = 1200;
    p.probeDiameterMM = 120;
    return p;
}

} // namespace

class TestFirstWaveSearch : public QObject
{
    Q_OBJECT
private slots:
    // ------------------------------------------------------------ threshold search

    void designSeed_data()
    {
        QTest::addColumn<int>("diameter");
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("expected");
        // t = 586.67 us, u = 0.41867 ms, 200 kHz: 84
        QTest::newRow("example") << 1000 << 200 << 400 << 84;
        // t = 720 us, u = 0.56 ms: 112
        QTest::newRow("recipe") << 1200 << 192 << 400 << 112;
        QTest::newRow("beyond the trace") << 9000 << 192 << 400 << 399;
        QTest::newRow("before the trace") << 130 << 900 << 400 << 0;
    }
    void designSeed()
    {
        QFETCH(int, diameter);
        QFETCH(int, delay);
        QFETCH(int, samples);
        QFETCH(int, expected);
        TraceSearchParams p = mudParams(samples);
        p.designDiameterMM = diameter;
        p.delay = delay;
        QCOMPARE(designSeedPosition(p), expected);
    }

    void thresholdSearchFindsOnset_data()
    {
        QTest::addColumn<int>("onset");
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("pedestal"); // a constant offset: the rise starts at a positive trough
        QTest::newRow("seed on the onset") << 110 << 110 << 0;
        QTest::newRow("positive pedestal") << 110 << 90 << 100;
        QTest::newRow("positive pedestal, seed in the burst") << 110 << 117 << 100;
        QTest::newRow("seed before the onset") << 110 << 90 << 0;
        QTest::newRow("seed on the peak") << 110 << 112 << 0;
        QTest::newRow("seed in the first cycle's trough") << 110 << 115 << 0;
        QTest::newRow("no seed, design position") << 112 << -100 << 0;
        QTest::newRow("no seed, onset away from design") << 130 << -100 << 0;
        QTest::newRow("onset at the first sample") << 0 << 3 << 0;
    }
    void thresholdSearchFindsOnset()
    {
        QFETCH(int, onset);
        QFETCH(int, seed);
        QFETCH(int, pedestal);
        std::vector<int16_t> trace = burstTrace(400, onset);
        for (int16_t &v : trace)
            v = int16_t(v + pedestal);
        TraceSearchResult r;
        QVERIFY(searchTrace(trace.data(), mudParams(400), seed, &r));
        QCOMPARE(r.position, onset);
        QCOMPARE(r.travelTime, onset * 5 + 160);
    }

    void thresholdSearchKeepsSeedOrBounds_data()
    {
        QTest::addColumn<int>("onset");     // -1: silent after a spike at 3, -2: all zero
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("expected");
        // nothing reaches the threshold after the seed: the seed stays
        QTest::newRow("silent") << -1 << 150 << 150;
        QTest::newRow("echo only before the seed") << 50 << 300 << 300;
        QTest::newRow("silent, design seed") << -1 << -100 << 112;
        // no signal at all: no threshold to reach, the seed stays
        QTest::newRow("all zero") << -2 << 150 << 150;
        QTest::newRow("all zero, design seed") << -2 << -100 << 112;
        // stored positions past the trace count as its last sample
        QTest::newRow("seed at the end") << -1 << 400 << 399;
        QTest::newRow("seed far past the end") << 110 << 5000 << 399;
    }
    void thresholdSearchKeepsSeedOrBounds()
    {
        QFETCH(int, onset);
        QFETCH(int, seed);
        QFETCH(int, expected);
        std::vector<int16_t> trace = onset < 0 ? std::vector<int16_t>(400, 0) : burstTrace(400, onset);
        if (onset == -1)
            trace[3] = 500; // a peak before everything so that the threshold is not 0
        TraceSearchResult r;
        QVERIFY(searchTrace(trace.data(), mudParams(400), seed, &r));
        QCOMPARE(r.position, expected);
    }

    void thresholdSearchRefusesBrokenParameters_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("speed");
        QTest::addColumn<int>("samples");
        QTest::newRow("rate 0") << 0 << 1500.0 << 400;
        QTest::newRow("speed 0") << 200 << 0.0 << 400;
        QTest::newRow("no samples") << 200 << 1500.0 << 0;
    }
    void thresholdSearchRefusesBrokenParameters()
    {
        QFETCH(int, rate);
        QFETCH(double, speed);
        QFETCH(int, samples);
        TraceSearchParams p = mudParams(samples);
        p.rate = rate;
        p.speed = speed;
        const std::vector<int16_t> trace = burstTrace(400, 110);
        TraceSearchResult r{-7, -7};
        QVERIFY(!searchTrace(trace.data(), p, 100, &r));
        QCOMPARE(r.position, -7);
    }

    // ------------------------------------------------------------ inside test

    // The darkness sums use a scanline inside test; it must select exactly the pixels that
    // cv::pointPolygonTest reports strictly inside, on real contours and on odd polygons.
    void insideSpansEqualPointPolygonTest()
    {
        std::mt19937 rng(12345);
        int polygons = 0;
        auto check = [&](const std::vector<cv::Point> &c) {
            std::vector<detail::RowSpan> spans;
            detail::insideSpans(c, spans);
            const cv::Rect r = cv::boundingRect(c);
            cv::Mat mine = cv::Mat::zeros(r.height + 4, r.width + 4, CV_8U);
            for (const detail::RowSpan &s : spans) {
                QVERIFY(s.x0 <= s.x1);
                for (int x = s.x0; x <= s.x1; ++x) {
                    uchar &m = mine.at<uchar>(s.y - r.y + 2, x - r.x + 2);
                    QCOMPARE(int(m), 0); // no pixel twice
                    m = 1;
                }
            }
            for (int y = -2; y < r.height + 2; ++y)
                for (int x = -2; x < r.width + 2; ++x) {
                    const cv::Point pt(r.x + x, r.y + y);
                    const bool inside = cv::pointPolygonTest(c, cv::Point2f(float(pt.x), float(pt.y)), false) > 0;
                    if (inside != bool(mine.at<uchar>(y + 2, x + 2)))
                        QFAIL(qPrintable(QString("pixel (%1,%2) of a %3-vertex polygon").arg(pt.x).arg(pt.y).arg(c.size())));
                }
            ++polygons;
        };

        // Contours of noisy blob images, as the search meets them.
        for (int round = 0; round < 40; ++round) {
            cv::Mat img(120, 160, CV_8U, cv::Scalar(255));
            std::uniform_int_distribution<int> px(0, 159), py(0, 119), rad(2, 25), lev(0, 200);
            for (int b = 0; b < 12; ++b)
                cv::ellipse(img, cv::Point(px(rng), py(rng)), cv::Size(rad(rng), rad(rng)), double(px(rng)), 0, 360,
                            cv::Scalar(lev(rng)), cv::FILLED);
            cv::Mat noise(img.size(), CV_8U);
            cv::randu(noise, 0, 60);
            img += noise;
            cv::Mat f;
            cv::threshold(img, f, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
            std::vector<std::vector<cv::Point>> contours;
            cv::findContours(f, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
            for (const auto &c : contours)
                check(c);
        }
        // Random polygons: self-intersecting, with collinear, repeated and horizontal edges.
        for (int round = 0; round < 400; ++round) {
            std::uniform_int_distribution<int> count(3, 14), coord(0, 12 + round % 30);
            std::vector<cv::Point> c;
            const int n = count(rng);
            for (int i = 0; i < n; ++i) {
                cv::Point p(coord(rng), coord(rng));
                if (i > 0 && rng() % 4 == 0)
                    p.y = c.back().y; // horizontal edge
                if (i > 0 && rng() % 9 == 0)
                    p = c.back(); // repeated vertex
                c.push_back(p);
            }
            check(c);
        }
        QVERIFY(polygons > 400);
    }

    // ------------------------------------------------------------ curve pieces

    void fitReproducesExactPolynomials_data()
    {
        QTest::addColumn<int>("degree");
        QTest::addColumn<int>("firstRow");
        QTest::newRow("line") << 1 << 16;
        QTest::newRow("quadratic") << 2 << 500;
        QTest::newRow("cubic on far rows") << 3 << 3000;
    }
    void fitReproducesExactPolynomials()
    {
        QFETCH(int, degree);
        QFETCH(int, firstRow);
        // Integer-valued polynomials in u = y - centre, sampled every 10 rows over 1,000 rows.
        const int centre = firstRow + 500;
        auto f = [&](int y) -> long long {
            const long long k = (y - centre) / 10;
            return degree == 1 ? 2000 + 3 * k : degree == 2 ? 2000 + k * k : 200000 + k * k * k;
        };
        std::vector<cv::Point> pts;
        for (int y = firstRow; y < firstRow + 1000; y += 10)
            pts.emplace_back(int(f(y)), y);
        detail::Polynomial c;
        QVERIFY(detail::fitPolynomial(pts, degree, c));
        QCOMPARE(int(c.c.size()), degree + 1);
        for (const cv::Point &p : pts) {
            const double v = c.at(p.y);
            QVERIFY2(std::fabs(v - p.x) < 1e-6, qPrintable(QString("row %1: %2 for %3").arg(p.y).arg(v, 0, 'g', 12).arg(p.x)));
        }
    }

    void fitLowersDegreeForFewRows()
    {
        detail::Polynomial c;
        // Two rows cannot carry a cubic: the fit is the line through them.
        QVERIFY(detail::fitPolynomial({cv::Point(10, 100), cv::Point(30, 110)}, 3, c));
        QCOMPARE(int(c.c.size()), 2);
        QCOMPARE(detail::evalPolynomial(c, 105), 20);
        // One row repeated: a constant.
        QVERIFY(detail::fitPolynomial({cv::Point(10, 7), cv::Point(14, 7), cv::Point(12, 7)}, 2, c));
        QCOMPARE(int(c.c.size()), 1);
        QCOMPARE(detail::evalPolynomial(c, 900), 12);
        QVERIFY(!detail::fitPolynomial({}, 1, c));
    }

    void splitRuns()
    {
        // A zigzag of amplitude 6 on a rising course: turns 3 times within x range >= 9.
        std::vector<cv::Point> line;
        const int xs[] = {50, 52, 56, 60, 57, 53, 58, 62, 59, 64, 66, 68, 70, 72, 74, 71, 69, 73, 76, 74, 78, 80, 82};
        int y = 20;
        for (int x : xs)
            line.emplace_back(x, y++);
        const auto runs = detail::splitLineFragment(line);
        QVERIFY(runs.size() >= 2);
        // Runs chain: each starts with the last point of the one before, and together they
        // hold every point once (plus the shared ones).
        size_t total = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            total += runs[i].size();
            if (i > 0)
                QCOMPARE(runs[i].front(), runs[i - 1].back());
        }
        QCOMPARE(total, line.size() + runs.size() - 1);
        QCOMPARE(runs.front().front(), line.front());
        QCOMPARE(runs.back().back(), line.back());

        // A smooth course is one run.
        std::vector<cv::Point> smooth;
        for (int r = 0; r < 50; ++r)
            smooth.emplace_back(100 + r / 3, r);
        QCOMPARE(int(detail::splitLineFragment(smooth).size()), 1);
    }

    void straightenRemovesOutliers()
    {
        // A nearly vertical run (the wall moves 1 sample in 8 rows) with a spike and a hook.
        std::vector<cv::Point> run;
        for (int y = 0; y < 40; ++y)
            run.emplace_back(100 + y / 8, y);
        run[20].x = 160;   // a spike in the middle
        run[1].x = 90;     // a hook at the start
        detail::straightenRun(run);
        for (const cv::Point &p : run)
            QVERIFY2(p.x == 100 + p.y / 8, qPrintable(QString("(%1,%2)").arg(p.x).arg(p.y)));
        QCOMPARE(int(run.size()), 38);

        // Short runs keep at least five points.
        std::vector<cv::Point> shortRun = {{10, 0}, {50, 1}, {10, 2}, {90, 3}, {10, 4}};
        detail::straightenRun(shortRun);
        QVERIFY(shortRun.size() >= 4);
    }

    // ------------------------------------------------------------ contour search

    void gammaTable()
    {
        const uint8_t *lut = searchGammaTable();
        QCOMPARE(int(lut[0]), 0);
        QCOMPARE(int(lut[66]), 157);
        QCOMPARE(int(lut[154]), 213);
        QCOMPARE(int(lut[253]), 254);
        QCOMPARE(int(lut[254]), 255);
        QCOMPARE(int(lut[255]), 255);
    }

    void searchFollowsBand_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("samples");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("slope");    // samples per row
        QTest::addColumn<double>("wander");   // amplitude of a sine course, samples
        QTest::addColumn<double>("period");   // rows
        QTest::addColumn<int>("lo");          // accepted offset from the onset
        QTest::addColumn<int>("hi");
        // Straight and inclined walls: the first dark sample of the burst, onset+1 at most
        // a few samples late.
        QTest::newRow("straight") << 400 << 400 << 112.0 << 0.0 << 0.0 << 1.0 << 0 << 3;
        QTest::newRow("inclined outward") << 400 << 400 << 112.0 << 0.067 << 0.0 << 1.0 << 0 << 3;
        QTest::newRow("inclined inward") << 400 << 400 << 140.0 << -0.067 << 0.0 << 1.0 << 0 << 3;
        QTest::newRow("steep") << 400 << 400 << 100.0 << 0.3 << 0.0 << 1.0 << 0 << 3;
        QTest::newRow("long inclined") << 2000 << 4096 << 1500.0 << -0.1 << 0.0 << 1.0 << 0 << 3;
        // A wandering wall: the low-order curve through each run cuts the bends a little.
        QTest::newRow("wander") << 400 << 400 << 120.0 << 0.0 << 13.3 << 200.0 << -6 << 6;
        QTest::newRow("long wander") << 2000 << 1024 << 400.0 << 0.0 << 40.0 << 1500.0 << -6 << 6;
    }
    void searchFollowsBand()
    {
        QFETCH(int, rows);
        QFETCH(int, samples);
        QFETCH(double, base);
        QFETCH(double, slope);
        QFETCH(double, wander);
        QFETCH(double, period);
        QFETCH(int, lo);
        QFETCH(int, hi);
        std::vector<int> onsets(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r)
            onsets[size_t(r)] = int(std::lround(base + slope * r + wander * std::sin(2.0 * M_PI * r / period)));
        const cv::Mat img = sectionImage(onsets, samples);
        std::vector<cv::Point> out;
        QCOMPARE(contourSearch(img, out), 0);
        QCOMPARE(int(out.size()), rows);
        for (int r = 0; r < rows; ++r) {
            QCOMPARE(out[size_t(r)].y, r);
            const int d = out[size_t(r)].x - onsets[size_t(r)];
            QVERIFY2(d >= lo && d <= hi, qPrintable(QString("row %1: %2 for onset %3").arg(r).arg(out[size_t(r)].x).arg(onsets[size_t(r)])));
        }
        // The same input gives the same output, bit for bit.
        std::vector<cv::Point> again;
        QCOMPARE(contourSearch(img, again), 0);
        QVERIFY(again == out);
    }

    void searchWithoutBand_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("level");
        QTest::newRow("white") << 400 << 255;
        QTest::newRow("white, 20 rows") << 20 << 255;
        QTest::newRow("black") << 100 << 0;
        QTest::newRow("one row") << 1 << 255;
    }
    void searchWithoutBand()
    {
        QFETCH(int, rows);
        QFETCH(int, level);
        cv::Mat img(rows, 400, CV_8UC1, cv::Scalar(level));
        std::vector<cv::Point> out{cv::Point(1, 1)};
        QCOMPARE(contourSearch(img, out), -1);
        QVERIFY(out.empty());
    }

    void searchDegenerateImages_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("20 rows, band wider than tall") << 0;
        QTest::newRow("one small blob") << 1;
        QTest::newRow("short band in the middle rows") << 2;
        QTest::newRow("noise") << 3;
        QTest::newRow("band at 4 samples per cycle") << 4;
        QTest::newRow("band at 12 samples per cycle") << 5;
    }
    // Whatever the image, the search returns cleanly and, on success, one point per row.
    void searchDegenerateImages()
    {
        QFETCH(int, kind);
        cv::Mat img;
        switch (kind) {
        case 0:
            img = sectionImage(wanderingOnsets(20, 150, 0, 10), 400);
            break;
        case 1:
            img = cv::Mat(200, 400, CV_8UC1, cv::Scalar(255));
            cv::rectangle(img, cv::Rect(180, 90, 30, 12), cv::Scalar(0), cv::FILLED);
            break;
        case 2: {
            std::vector<int> on = wanderingOnsets(300, 150, 0, 10);
            img = sectionImage(on, 400);
            img.rowRange(0, 120).setTo(255);
            img.rowRange(200, 300).setTo(255);
            break;
        }
        case 3: {
            img = cv::Mat(300, 400, CV_8UC1);
            cv::RNG rng(7);
            rng.fill(img, cv::RNG::UNIFORM, 0, 256);
            break;
        }
        case 4:
            img = sectionImage(wanderingOnsets(300, 150, 10, 200), 400, 4);
            break;
        default:
            img = sectionImage(wanderingOnsets(300, 150, 10, 200), 400, 12);
            break;
        }
        std::vector<cv::Point> out;
        const int rc = contourSearch(img, out);
        QVERIFY(rc == 0 || rc == -1);
        if (rc == 0) {
            QCOMPARE(int(out.size()), img.rows);
            for (int r = 0; r < img.rows; ++r)
                QCOMPARE(out[size_t(r)].y, r);
        } else {
            QVERIFY(out.empty());
        }
        if (kind == 2) {
            // The band is found on its own rows.
            QCOMPARE(rc, 0);
            for (int r = 130; r < 190; ++r)
                QVERIFY(std::abs(out[size_t(r)].x - 150) <= 3);
        }
    }

    // The search brings its kept-fragment mask to full size only left of the fragments' right
    // edge; what it whitens must be exactly what the whole mask's Lanczos resize marks nonzero,
    // at the sizes sections give (exact and inexact scale factors) and wherever the fragments lie.
    void keptMaskEqualsWholeResize_data()
    {
        QTest::addColumn<int>("rows");    // full image, border included
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("layout");  // 0 band in the middle, 1 blobs, 2 at the right edge, 3 none
        QTest::addColumn<int>("room");    // memory given for the result: 0 none, 1 the full image's, 2 too little
        for (const QSize &sz : {QSize(4128, 2032), QSize(1056, 432), QSize(2080, 331)})
            for (int layout = 0; layout < 4; ++layout)
                for (int room = 0; room < 3; ++room)
                    QTest::addRow("%dx%d, layout %d, room %d", sz.width(), sz.height(), layout, room)
                        << sz.height() << sz.width() << layout << room;
    }
    void keptMaskEqualsWholeResize()
    {
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, layout);
        QFETCH(int, room);
        // The reduced size the search makes from the bordered image.
        const cv::Size reduced(int((cols / 2) / 1.5), int(rows / 1.5));
        cv::Mat mask(reduced, CV_8U, cv::Scalar(1));
        std::mt19937 rng(uint32_t(rows * 31 + layout));
        std::uniform_int_distribution<int> px(0, reduced.width - 1), py(0, reduced.height - 1), rad(1, 12);
        if (layout == 0) {
            for (int y = 0; y < reduced.height; y += 7)
                cv::rectangle(mask, cv::Rect(reduced.width / 3 + (y / 7) % 9, y, 5 + y % 4, 6), cv::Scalar(0), cv::FILLED);
        } else if (layout == 1) {
            for (int b = 0; b < 25; ++b)
                cv::ellipse(mask, cv::Point(px(rng) / 2, py(rng)), cv::Size(rad(rng), rad(rng)), 0, 0, 360, cv::Scalar(0),
                            cv::FILLED);
        } else if (layout == 2) {
            cv::rectangle(mask, cv::Rect(reduced.width - 3, 0, 3, reduced.height / 2), cv::Scalar(0), cv::FILLED);
            mask.at<uchar>(reduced.height - 1, reduced.width - 1) = 0;
        }
        int keptRight = 0;
        for (int y = 0; y < mask.rows; ++y)
            for (int x = 0; x < mask.cols; ++x)
                if (!mask.at<uchar>(y, x))
                    keptRight = std::max(keptRight, x + 1);

        cv::Mat whole, part;
        cv::resize(mask, whole, cv::Size(cols, rows), 0, 0, cv::INTER_LANCZOS4);
        // Memory given is filled with a value the result never has where it is read.
        cv::Mat given(1, room == 1 ? rows * cols : 16, CV_8UC1, cv::Scalar(77));
        if (room > 0)
            part = given;
        const int dark = detail::keptMaskFullSize(mask, keptRight, cv::Size(cols, rows), part);
        QVERIFY(dark >= 0 && dark <= cols);
        if (dark > 0) {
            QCOMPARE(part.rows, rows);
            QVERIFY(part.cols >= dark);
            // Given enough, the result is written there, in rows no wider than it.
            QCOMPARE(part.data == given.data, room == 1);
            if (room == 1)
                QVERIFY(part.isContinuous());
        }
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x) {
                const bool white = x >= dark || part.at<uchar>(y, x) != 0;
                if (white != (whole.at<uchar>(y, x) != 0))
                    QFAIL(qPrintable(QString("pixel (%1,%2), %3 columns computed").arg(x).arg(y).arg(dark)));
            }
    }

    // The search's contour scan on a binary image it made inside a frame finds what
    // cv::findContours finds on the image itself: the same contours, points and order (the
    // search's ties keep that order).
    void contoursEqualFindContours_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("kind"); // 0 noise, 1 blobs and holes, 2 shapes on the edges, 3 empty, 4 full
        QTest::addColumn<int>("frame"); // what the frame holds before the scan
        const int sizes[][2] = {{1, 1}, {1, 40}, {40, 1}, {3, 5}, {57, 93}, {400, 137}, {1365, 458}};
        for (const auto &sz : sizes)
            for (int kind = 0; kind < 5; ++kind)
                QTest::addRow("%dx%d, kind %d", sz[0], sz[1], kind) << sz[0] << sz[1] << kind << (kind % 2 ? 255 : 0);
    }
    void contoursEqualFindContours()
    {
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, kind);
        QFETCH(int, frame);
        cv::Mat image(rows, cols, CV_8UC1, cv::Scalar(kind == 4 ? 255 : 0));
        std::mt19937 rng(uint32_t(rows * 7919 + cols * 31 + kind));
        if (kind == 0) {
            std::bernoulli_distribution on(0.35);
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < cols; ++x)
                    image.at<uchar>(y, x) = on(rng) ? 255 : 0;
        } else if (kind == 1) {
            std::uniform_int_distribution<int> px(0, cols - 1), py(0, rows - 1), rad(1, 9);
            for (int b = 0; b < 60; ++b)
                cv::ellipse(image, cv::Point(px(rng), py(rng)), cv::Size(rad(rng), rad(rng)), 0, 0, 360,
                            cv::Scalar(b % 4 ? 255 : 0), cv::FILLED);
        } else if (kind == 2) {
            cv::rectangle(image, cv::Rect(0, 0, cols, rows), cv::Scalar(255), 1);
            cv::line(image, cv::Point(0, rows - 1), cv::Point(cols - 1, 0), cv::Scalar(255), 2);
        }
        std::vector<std::vector<cv::Point>> expected;
        cv::findContours(image.clone(), expected, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);

        cv::Mat framed(rows + 2, cols + 2, CV_8UC1, cv::Scalar(frame));
        image.copyTo(framed(cv::Rect(1, 1, cols, rows)));
        std::vector<std::vector<cv::Point>> found{{cv::Point(5, 5)}};
        detail::listContours(framed, found);
        QCOMPARE(found.size(), expected.size());
        for (size_t i = 0; i < found.size(); ++i)
            QVERIFY2(found[i] == expected[i], qPrintable(QString("contour %1 of %2").arg(i).arg(found.size())));
    }

    // A workspace kept from run to run, as each direction's is, whatever sizes it saw before
    // and whether its memory was taken for the size or not, finds what a search with memory of
    // its own finds.
    void keptWorkspaceFindsWhatAFreshSearchFinds()
    {
        struct Step {
            int rows, samples, base;
            bool reserve;
        };
        const Step steps[] = {{600, 1024, 300, true},   {600, 1024, 700, false}, {900, 2048, 1500, false},
                              {300, 512, 60, false},    {900, 2048, 400, true},  {600, 1024, 900, true},
                              {900, 2048, 1900, false}};
        SearchWorkspace kept;
        for (const Step &st : steps) {
            const cv::Mat img = sectionImage(wanderingOnsets(st.rows, st.base, 25.0, 333.0), st.samples);
            std::vector<cv::Point> expected;
            const int expectedResult = contourSearch(img, expected);

            if (st.reserve)
                kept.reserve(st.rows, st.samples);
            img.copyTo(kept.frame(st.rows, st.samples));
            std::vector<cv::Point> found;
            QCOMPARE(contourSearchBordered(kept.framed, found, kept), expectedResult);
            QVERIFY2(found == expected, qPrintable(QString("%1 x %2 at %3").arg(st.rows).arg(st.samples).arg(st.base)));
        }
    }
};

QTEST_GUILESS_MAIN(TestFirstWaveSearch)
#include "tst_firstwavesearch.moc"
