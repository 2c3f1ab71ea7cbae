#include "FirstWaveSearch.h"

#include "platform/MemoryReuse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <opencv2/imgproc.hpp>
#include <opencv2/imgproc/imgproc_c.h>

namespace firstwave {

// ---------------------------------------------------------------- auto adjust

int designSeedPosition(const TraceSearchParams &p)
{
    const double t = double(p.designDiameterMM - p.probeDiameterMM) * 1000.0 / p.speed; // us
    const double u = (t - p.delay + p.zeroOffset) * 0.001;                              // ms
    const double w = p.rate * u + 0.5;
    if (!(w > 0.0)) // negative, or NaN from a broken header
        return 0;
    if (w >= double(p.sampleCount))
        return p.sampleCount - 1;
    return int(w);
}

bool searchTrace(const int16_t *trace, const TraceSearchParams &p, int previousPos,
                 TraceSearchResult *result)
{
    if (!trace || !result || p.sampleCount <= 0 || p.rate == 0 || !(p.speed != 0.0))
        return false;
    const int n = p.sampleCount;

    // No previous position: start from the position the design diameter gives, then refine.
    int b = previousPos < 0 ? designSeedPosition(p) : previousPos;
    // A stored position past the trace counts as its last sample.
    if (b >= n)
        b = n - 1;

    int peak = 0;
    for (int j = 0; j < n; ++j)
        peak = std::max(peak, std::abs(int(trace[j])));
    const int16_t v = int16_t(int(float(p.percent * 0.01) * peak + 0.5));

    // A trace without any signal has no echo to find: the seed stays.
    bool found = peak > 0;
    int i = b;
    if (found && std::abs(int(trace[b])) < v) {
        i = b + 1;
        while (i < n && std::abs(int(trace[i])) < v)
            ++i;
        found = i < n; // the trace never reaches the threshold after the seed: keep the seed
    }
    if (found) {
        // Walk back to the start of the rise: a positive trough before it, or the upward
        // zero crossing.
        int bp = i - 1;
        while (bp > 0) {
            const int t = trace[bp];
            if (t > 0 && t < trace[bp + 1] && trace[bp - 1] >= t)
                break;
            if (t <= 0 && trace[bp + 1] >= 0)
                break;
            --bp;
        }
        b = std::max(bp, 0);
    }

    result->position = b;
    result->travelTime = int(b * (1000.0 / p.rate) + p.delay - p.zeroOffset + 0.5);
    return true;
}

// ---------------------------------------------------------------- smart adjust

const uint8_t *searchGammaTable()
{
    struct Table {
        uint8_t lut[256];
        Table()
        {
            const double gamma = 0.3571428656578064; // the float nearest 1/2.8
            for (int i = 0; i < 256; ++i) {
                const double v = std::pow(i / 255.0, gamma) * 255.0;
                lut[i] = uint8_t(std::min(255, std::max(0, int(std::lround(v)))));
            }
        }
    };
    static const Table table;
    return table.lut;
}

namespace detail {

namespace {

int64_t floorDiv(int64_t num, int64_t den) // den > 0
{
    int64_t q = num / den;
    if ((num % den != 0) && (num < 0))
        --q;
    return q;
}

int64_t ceilDiv(int64_t num, int64_t den) // den > 0
{
    return -floorDiv(-num, den);
}

struct Crossing {
    double value;
    int64_t num;
    int64_t den;
};

struct Interval {
    int x0;
    int x1;
};

} // namespace

// Even-odd rule with the boundary excluded, the same as cv::pointPolygonTest: a pixel is
// inside when an odd number of edges cross its row to its right (an edge covers rows
// [min y, max y)), and it lies on no edge, vertex or horizontal edge.
void insideSpans(const std::vector<cv::Point> &contour, std::vector<RowSpan> &spans)
{
    spans.clear();
    const int n = int(contour.size());
    if (n < 3)
        return;
    int ymin = contour[0].y, ymax = contour[0].y;
    for (const cv::Point &p : contour) {
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    const int rows = ymax - ymin + 1;
    std::vector<std::vector<Crossing>> crossings(rows);
    std::vector<std::vector<Interval>> excluded(rows);

    for (int i = 0; i < n; ++i) {
        const cv::Point a = contour[(i + n - 1) % n];
        const cv::Point b = contour[i];
        excluded[b.y - ymin].push_back({b.x, b.x});
        if (a.y == b.y) {
            excluded[a.y - ymin].push_back({std::min(a.x, b.x), std::max(a.x, b.x)});
            continue;
        }
        const int lo = std::min(a.y, b.y);
        const int hi = std::max(a.y, b.y);
        int64_t den = int64_t(b.y) - a.y;
        int64_t dx = int64_t(b.x) - a.x;
        for (int y = lo; y < hi; ++y) {
            int64_t num = int64_t(a.x) * den + (int64_t(y) - a.y) * dx;
            int64_t d = den;
            if (d < 0) {
                num = -num;
                d = -d;
            }
            crossings[y - ymin].push_back({double(num) / double(d), num, d});
            if (num % d == 0) {
                const int x = int(num / d);
                excluded[y - ymin].push_back({x, x});
            }
        }
    }

    std::vector<Interval> inside;
    for (int r = 0; r < rows; ++r) {
        std::vector<Crossing> &cs = crossings[r];
        if (cs.size() < 2)
            continue;
        std::sort(cs.begin(), cs.end(), [](const Crossing &l, const Crossing &rr) { return l.value < rr.value; });
        inside.clear();
        for (size_t k = 0; k + 1 < cs.size(); k += 2) {
            const int64_t x0 = floorDiv(cs[k].num, cs[k].den) + 1;
            const int64_t x1 = ceilDiv(cs[k + 1].num, cs[k + 1].den) - 1;
            if (x0 <= x1)
                inside.push_back({int(x0), int(x1)});
        }
        if (inside.empty())
            continue;
        std::vector<Interval> &ex = excluded[r];
        std::sort(ex.begin(), ex.end(), [](const Interval &l, const Interval &rr) { return l.x0 < rr.x0; });
        // Subtract the boundary pixels from the inside intervals (both lists are ordered).
        size_t e = 0;
        for (const Interval &in : inside) {
            int start = in.x0;
            while (e < ex.size() && ex[e].x1 < start)
                ++e;
            size_t k = e;
            while (start <= in.x1) {
                while (k < ex.size() && ex[k].x1 < start)
                    ++k;
                if (k == ex.size() || ex[k].x0 > in.x1) {
                    spans.push_back({ymin + r, start, in.x1});
                    break;
                }
                if (ex[k].x0 > start)
                    spans.push_back({ymin + r, start, ex[k].x0 - 1});
                start = std::max(start, ex[k].x1 + 1);
                ++k;
            }
        }
    }
}

std::vector<std::vector<cv::Point>> splitLineFragment(const std::vector<cv::Point> &fragment)
{
    std::vector<std::vector<cv::Point>> runs;
    const int n = int(fragment.size());
    if (n == 0)
        return runs;
    std::vector<cv::Point> run;
    int prevX = 0;
    int dir = 0; // 0: no direction yet in this run
    int changes = 0;
    int minX = 0, maxX = 0;
    for (int i = 0; i < n; ++i) {
        const cv::Point &p = fragment[i];
        const int newDir = p.x < prevX ? -1 : 1;
        if (dir != 0 && newDir != dir)
            ++changes;
        dir = newDir;
        prevX = p.x;
        if (run.empty()) {
            minX = maxX = p.x;
        } else {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
        run.push_back(p);
        if (changes >= 3 && maxX - minX >= 9) {
            if (n - 1 - i <= 3) {
                // Too few points left for a run of their own: they join this one.
                run.insert(run.end(), fragment.begin() + i + 1, fragment.end());
                runs.push_back(std::move(run));
                return runs;
            }
            runs.push_back(run);
            run.assign(1, p); // the next run starts with this run's last point
            dir = 0;
            changes = 0;
            minX = maxX = p.x;
        }
    }
    if (!run.empty())
        runs.push_back(std::move(run));
    return runs;
}

double Polynomial::at(double y) const
{
    const double u = (y - centre) / scale;
    double v = 0.0;
    for (size_t k = c.size(); k-- > 0;)
        v = v * u + c[k];
    return v;
}

namespace {

// Solves the normal equations of a least-squares polynomial fit of the given degree.
bool solveFit(const std::vector<cv::Point> &points, int degree, Polynomial &poly)
{
    const int m = degree + 1;
    double lo = points.front().y, hi = points.front().y;
    for (const cv::Point &p : points) {
        lo = std::min(lo, double(p.y));
        hi = std::max(hi, double(p.y));
    }
    poly.centre = 0.5 * (lo + hi);
    poly.scale = hi > lo ? 0.5 * (hi - lo) : 1.0;
    std::vector<double> powSums(size_t(2 * degree + 1), 0.0);
    std::vector<double> rhs(size_t(m), 0.0);
    for (const cv::Point &p : points) {
        const double u = (p.y - poly.centre) / poly.scale;
        double up = 1.0;
        for (int k = 0; k <= 2 * degree; ++k) {
            powSums[size_t(k)] += up;
            if (k < m)
                rhs[size_t(k)] += p.x * up;
            up *= u;
        }
    }
    cv::Mat a(m, m, CV_64F), b(m, 1, CV_64F), x;
    for (int r = 0; r < m; ++r) {
        for (int col = 0; col < m; ++col)
            a.at<double>(r, col) = powSums[size_t(r + col)];
        b.at<double>(r, 0) = rhs[size_t(r)];
    }
    if (!cv::solve(a, b, x, cv::DECOMP_LU))
        return false;
    poly.c.assign(size_t(m), 0.0);
    for (int r = 0; r < m; ++r) {
        poly.c[size_t(r)] = x.at<double>(r, 0);
        if (!std::isfinite(poly.c[size_t(r)]))
            return false;
    }
    return true;
}

} // namespace

bool fitPolynomial(const std::vector<cv::Point> &points, int degree, Polynomial &poly)
{
    poly = Polynomial();
    if (points.empty())
        return false;
    // A fit of degree d needs d+1 distinct rows.
    std::vector<int> rows;
    rows.reserve(points.size());
    for (const cv::Point &p : points)
        rows.push_back(p.y);
    std::sort(rows.begin(), rows.end());
    const int distinct = int(std::unique(rows.begin(), rows.end()) - rows.begin());
    for (int d = std::max(0, std::min(degree, distinct - 1)); d >= 0; --d)
        if (solveFit(points, d, poly))
            return true;
    // Unreachable for a non-empty list (degree 0 is the mean), kept as a safe answer.
    double sum = 0.0;
    for (const cv::Point &p : points)
        sum += p.x;
    poly = Polynomial();
    poly.c.assign(1, sum / double(points.size()));
    return true;
}

int evalPolynomial(const Polynomial &poly, int y)
{
    double v = poly.at(y);
    if (!std::isfinite(v))
        return 0;
    v = std::max(-1.0e9, std::min(1.0e9, v));
    return int(v); // truncation toward zero
}

void straightenRun(std::vector<cv::Point> &run)
{
    Polynomial line;
    if (run.size() >= 2 && solveFit(run, 1, line)) {
        double residualSum = 0.0;
        for (const cv::Point &p : run)
            residualSum += std::fabs(p.x - line.at(p.y));
        const double thr = 2.0 * residualSum / double(run.size());
        for (size_t i = 0; i < run.size() && run.size() >= 5;) {
            const cv::Point &p = run[i];
            if (std::fabs(p.x - line.at(p.y)) > thr)
                run.erase(run.begin() + long(i));
            else
                ++i;
        }
    }
    if (run.size() < 5)
        return;
    long sumX = 0;
    for (const cv::Point &p : run)
        sumX += p.x;
    const long mean = sumX / long(run.size());
    const int margin = std::min(4, int(run.size()) - 4);
    const int firstRow = run.front().y;
    const int lastRow = run.back().y;
    for (size_t i = 0; i < run.size() && run.size() >= 5;) {
        const cv::Point &p = run[i];
        const bool nearEnd = p.y - firstRow < margin || lastRow - p.y < margin;
        if (nearEnd && std::labs(p.x - mean) > 4)
            run.erase(run.begin() + long(i));
        else
            ++i;
    }
}

} // namespace detail

namespace {

using detail::RowSpan;

struct Fragment {
    int contour = 0;
    cv::Rect rect;
    double area = 0.0;
    int64_t sum = 0;
    int64_t count = 0;
    float mean = 0.f;
    int cx = 0;
    int cy = 0;
    double score = 0.0;     // s
    double combined = 0.0;  // S'
    bool rejected = false;

    int bottom() const { return rect.y + rect.height; }
};

// The continuity rule: a fragment far from the course so far and from the best one is
// rejected; otherwise it carries the course on.
bool keepsContinuity(int cx, int &lastCx, int cxBest, int maxJump, int half, int two)
{
    if ((std::abs(cx - lastCx) > maxJump && std::abs(cx - cxBest) > half) || std::abs(cx - cxBest) > two)
        return false;
    lastCx = cx;
    return true;
}

// The size of the image the contour analysis runs on: half the bordered image's columns and
// the whole of its rows, both reduced by 1.5.
cv::Size reducedSize(cv::Size bordered)
{
    const int halfCols = bordered.width / 2;
    return cv::Size(int(halfCols / 1.5), int(bordered.height / 1.5));
}

struct Segment {
    bool connector = false;
    int startRow = 0;
    int endRow = 0;                // rows [startRow, endRow) belong to the segment
    std::vector<cv::Point> points; // the points the curve is fitted through
};

} // namespace

int contourSearch(const cv::Mat &image, std::vector<cv::Point> &out)
{
    out.clear();
    if (image.empty() || image.type() != CV_8UC1)
        return -1;
    // 1: white border.
    cv::Mat a;
    cv::copyMakeBorder(image, a, kSearchBorder, kSearchBorder, kSearchBorder, kSearchBorder, cv::BORDER_CONSTANT,
                       cv::Scalar(255));
    SearchWorkspace work;
    return contourSearchBordered(a, out, work);
}

namespace detail {

int keptMaskFullSize(const cv::Mat &mask, int keptRight, cv::Size full, cv::Mat &out)
{
    // The Lanczos kernel reaches 4 source columns to either side, so every full-size column
    // whose taps all lie right of the kept fragments is nonzero. Resizing only the columns
    // from 0 (with the same scale factors) keeps each computed pixel's coefficients those of the
    // whole image; the strip's right border repeats a column of ones, as the image would give.
    const int strip = std::min(mask.cols, keptRight + 5);
    if (strip <= 0 || mask.empty() || full.width <= 0 || full.height <= 0) {
        out.release();
        return 0;
    }
    const double fx = double(full.width) / mask.cols;
    const double fy = double(full.height) / mask.rows;
    // OpenCV sizes a result of these factors so.
    const cv::Size part = strip == mask.cols
        ? full
        : cv::Size(cv::saturate_cast<int>(strip * fx), cv::saturate_cast<int>(mask.rows * fy));
    if (part.height == full.height && out.type() == CV_8UC1 && out.isContinuous()
        && out.total() >= size_t(part.width) * size_t(part.height)) {
        // Into the memory given, in rows of the part's width: only what is computed is written.
        out = cv::Mat(part, CV_8UC1, out.data);
    }
    if (strip == mask.cols) {
        cv::resize(mask, out, full, 0, 0, cv::INTER_LANCZOS4);
        return full.width;
    }
    cv::resize(mask.colRange(0, strip), out, cv::Size(), fx, fy, cv::INTER_LANCZOS4);
    if (out.rows != full.height) // never for the sizes the search makes; the whole image then
        cv::resize(mask, out, full, 0, 0, cv::INTER_LANCZOS4);
    return std::min(out.cols, full.width);
}

namespace {
struct StorageRelease {
    void operator()(CvMemStorage *storage) const { cvReleaseMemStorage(&storage); }
};
} // namespace

void listContours(cv::Mat &framedBinary, std::vector<std::vector<cv::Point>> &contours)
{
    contours.clear();
    if (framedBinary.type() != CV_8UC1 || framedBinary.rows < 3 || framedBinary.cols < 3)
        return;
    // What cv::findContours does after copying the image into a frame of zeros: the scan of the
    // C interface (which zeroes the frame itself), the contours in the order of its list, and
    // the points moved back by the frame.
    const std::unique_ptr<CvMemStorage, StorageRelease> storage(cvCreateMemStorage(0));
    CvMat image = cvMat(framedBinary);
    CvSeq *first = nullptr;
    cvFindContours(&image, storage.get(), &first, sizeof(CvContour), CV_RETR_LIST, CV_CHAIN_APPROX_SIMPLE,
                   cvPoint(-1, -1));
    if (!first)
        return;
    CvSeq *all = cvTreeToNodeSeq(first, sizeof(CvSeq), storage.get());
    contours.resize(size_t(all->total));
    for (int i = 0; i < all->total; ++i) {
        CvSeq *c = *reinterpret_cast<CvSeq **>(cvGetSeqElem(all, i));
        std::vector<cv::Point> &points = contours[size_t(i)];
        points.resize(size_t(c->total));
        if (c->total > 0)
            cvCvtSeqToArray(c, points.data(), CV_WHOLE_SEQ);
    }
}

} // namespace detail

namespace {
// Where reserve puts the images of a rows x cols section in its block, each starting on a cache
// line: the bordered section, the reduced image, then the framed binary image; the full-size mask
// is written over the binary image's memory and on.
struct BlockLayout {
    cv::Size full, reduced, binary;
    size_t fullBytes = 0, reducedBytes = 0, binaryBytes = 0;
    size_t maskBytes() const { return std::max(binaryBytes, fullBytes); }
    size_t total() const { return fullBytes + reducedBytes + maskBytes(); }
    // What every run writes: the section, the reduced and the binary image.
    size_t alwaysWritten() const { return fullBytes + reducedBytes + binaryBytes; }
    BlockLayout(int rows, int cols)
    {
        const int b = kSearchBorder;
        if (rows <= 0 || cols <= 0)
            return;
        const auto rounded = [](size_t n) { return (n + 63) / 64 * 64; };
        full = cv::Size(cols + 2 * b, rows + 2 * b);
        fullBytes = rounded(size_t(full.area()));
        reduced = reducedSize(full);
        if (reduced.width >= 1 && reduced.height >= 1) {
            binary = reduced + cv::Size(2, 2);
            reducedBytes = rounded(size_t(reduced.area()));
            binaryBytes = rounded(size_t(binary.area()));
        }
    }
};
} // namespace

void SearchWorkspace::reserve(int rows, int cols)
{
    if (rows <= 0 || cols <= 0)
        return;
    const BlockLayout layout(rows, cols);
    if (framed.size() == layout.full && framed.type() == CV_8UC1 && m_block)
        return;
    // One block for all the images, allocated once for a section size and written by every run.
    const size_t bytes = layout.total();
    uchar *block = static_cast<uchar *>(platform::allocateLargeBlock(bytes));
    if (!block) {
        // Without the block each image takes its own memory, as a search without reserve does.
        framed.create(layout.full, CV_8UC1);
        return;
    }
    m_block = std::shared_ptr<uchar>(block, [bytes](uchar *p) { platform::releaseLargeBlock(p, bytes); });
    m_nBlockBytes = bytes;
    m_nAlwaysWritten = layout.alwaysWritten();
    m_bPopulated = false;
    framed = cv::Mat(layout.full, CV_8UC1, block);
    uchar *next = block + layout.fullBytes;
    if (layout.reducedBytes > 0) {
        reduced = cv::Mat(layout.reduced, CV_8UC1, next);
        next += layout.reducedBytes;
        binary = cv::Mat(layout.binary, CV_8UC1, next);
    }
    maskFull = cv::Mat(layout.full, CV_8UC1, next);
}

cv::Mat SearchWorkspace::frame(int rows, int cols)
{
    // The mask's memory past the binary image is left to fault in as it is written: how much
    // of it a run writes depends on where the wall lies.
    if (m_block && !m_bPopulated) {
        platform::populateBlock(m_block.get(), m_nAlwaysWritten);
        m_bPopulated = true;
    }
    const int b = kSearchBorder;
    framed.create(rows + 2 * b, cols + 2 * b, CV_8UC1);
    framed.rowRange(0, b).setTo(255);
    framed.rowRange(rows + b, rows + 2 * b).setTo(255);
    framed(cv::Rect(0, b, b, rows)).setTo(255);
    framed(cv::Rect(cols + b, b, b, rows)).setTo(255);
    return framed(cv::Rect(b, b, cols, rows));
}

int contourSearchBordered(cv::Mat &a, std::vector<cv::Point> &out, SearchWorkspace &work)
{
    out.clear();
    const int border = kSearchBorder;
    if (a.type() != CV_8UC1 || a.rows <= 2 * border || a.cols <= 2 * border)
        return -1;

    // 2: the reduced image the contour analysis runs on.
    const cv::Size reduced = reducedSize(a.size());
    if (reduced.width < 1 || reduced.height < 1)
        return -1;
    cv::Mat &p = work.reduced;
    cv::resize(a, p, reduced, 0, 0, cv::INTER_LINEAR);
    const int W = p.cols;
    const int H = p.rows;

    // 3-4: binary image and its contours, top to bottom; ties keep findContours' order. The
    // binary image is made inside the frame the contour scan needs.
    cv::Mat &f = work.binary;
    f.create(H + 2, W + 2, CV_8UC1);
    cv::Mat e = f(cv::Rect(1, 1, W, H));
    cv::medianBlur(p, e, 3);
    cv::threshold(e, e, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    std::vector<std::vector<cv::Point>> contours;
    detail::listContours(f, contours);
    std::vector<int> order(contours.size());
    std::vector<cv::Rect> rects(contours.size());
    for (size_t i = 0; i < contours.size(); ++i) {
        order[i] = int(i);
        rects[i] = cv::boundingRect(contours[i]);
    }
    std::stable_sort(order.begin(), order.end(), [&](int l, int r) { return rects[l].y < rects[r].y; });

    // 5: fragments.
    std::vector<Fragment> frags;
    int64_t maxSum = 0;
    int maxRatio = 0;
    std::vector<RowSpan> spans;
    for (int idx : order) {
        const std::vector<cv::Point> &c = contours[idx];
        const cv::Rect &r = rects[idx];
        const double area = cv::contourArea(c, true);
        if (area < 8 || r.width <= 7 || r.width >= W / 2 || (r.x < W / 10 && r.y < H / 10)
            || (r.x > 4 * W / 5 && r.width >= W / 3))
            continue;
        Fragment fr;
        fr.contour = idx;
        fr.rect = r;
        fr.area = area;
        detail::insideSpans(c, spans);
        for (const RowSpan &s : spans) {
            if (s.y < 0 || s.y >= H)
                continue;
            const uchar *row = p.ptr<uchar>(s.y);
            const int x0 = std::max(s.x0, 0);
            const int x1 = std::min(s.x1, W - 1);
            for (int x = x0; x <= x1; ++x)
                fr.sum += 255 - row[x];
            fr.count += std::max(0, x1 - x0 + 1);
        }
        fr.mean = fr.count > 0 ? float(fr.sum) / 255 / float(fr.count) : 0.f;
        const cv::Moments m = cv::moments(c);
        if (m.m00 != 0.0) {
            fr.cx = int(m.m10 / m.m00);
            fr.cy = int(m.m01 / m.m00);
        }
        maxSum = std::max(maxSum, fr.sum);
        maxRatio = std::max(maxRatio, r.height / r.width);
        frags.push_back(fr);
    }

    // 6
    const int n = int(frags.size());
    if (n == 0)
        return -1;

    // 7: scores and the best fragment. Empty terms (no sum, no fragment taller than wide)
    // count 0.
    int best = 0;
    double bestScore = 0.0;
    for (int i = 0; i < n; ++i) {
        Fragment &fr = frags[i];
        const double sumTerm = maxSum > 0 ? double(fr.sum / maxSum) : 0.0;
        const double shapeTerm = maxRatio > 0 ? double(fr.rect.height / fr.rect.width) / maxRatio : 0.0;
        fr.score = 0.4 * fr.mean + 0.3 * sumTerm + 0.3 * shapeTerm;
        if (fr.score < 0.2) {
            fr.rejected = true;
            continue;
        }
        if (fr.score > bestScore) {
            bestScore = fr.score;
            best = i;
        }
    }

    // 8: pairwise selection.
    const int wBest = frags[best].rect.width;
    const int cxBest = frags[best].cx;
    const int maxJump = std::min(wBest, W / 5);
    const int half = maxJump / 2;
    const int two = 2 * maxJump;
    for (Fragment &fr : frags)
        fr.combined = 0.6 * fr.score + 0.4 * double(W - std::abs(fr.rect.width / 2 + fr.cx - cxBest)) / W;
    for (int k = 0; k < n; ++k) {
        if (frags[k].rejected)
            continue;
        int lastCx = frags[k].cx;
        for (int j = k + 1; j < n; ++j) {
            if (frags[j].rejected)
                continue;
            Fragment &fk = frags[k];
            Fragment &fj = frags[j];
            // Containment (equal tops try the second rule first).
            if (fk.rect.y <= fj.rect.y && fk.bottom() >= fj.bottom() && fk.combined >= fj.combined) {
                fj.rejected = true;
                continue;
            }
            if (fk.rect.y >= fj.rect.y && fj.bottom() >= fk.bottom() && fj.combined >= fk.combined) {
                fk.rejected = true;
                continue;
            }
            // Overlap.
            const int overlap = std::min(fj.bottom(), fk.bottom()) - std::max(fj.rect.y, fk.rect.y);
            if (overlap >= std::min(fj.rect.height, fk.rect.height) / 2) {
                const bool apart = std::abs(fk.cx - fj.cx) > half;
                if (apart && fk.combined >= fj.combined) {
                    fj.rejected = true;
                    continue;
                }
                if (apart && fk.combined < fj.combined) {
                    fk.rejected = true;
                    break;
                }
            }
            // Continuity.
            if (k <= best) {
                if (!keepsContinuity(fj.cx, lastCx, cxBest, maxJump, half, two))
                    fj.rejected = true;
            } else {
                lastCx = fj.cx;
            }
        }
    }

    // 9: upward continuity from the best fragment (or the nearest kept one above it).
    int start = best;
    while (start >= 0 && frags[start].rejected)
        --start;
    if (start >= 0) {
        int lastCx = frags[start].cx;
        for (int i = start - 1; i >= 0; --i) {
            if (frags[i].rejected)
                continue;
            if (!keepsContinuity(frags[i].cx, lastCx, cxBest, maxJump, half, two))
                frags[i].rejected = true;
        }
    }

    // 10: everything outside the kept fragments becomes white.
    std::vector<std::vector<cv::Point>> kept;
    int keptRight = 0;
    for (const Fragment &fr : frags)
        if (!fr.rejected) {
            kept.push_back(contours[fr.contour]);
            keptRight = std::max(keptRight, fr.rect.x + fr.rect.width);
        }
    // The mask takes the reduced image's memory: the fragments' sums were its last use.
    cv::Mat &g = p;
    g.setTo(1); // as cv::Mat::ones
    if (!kept.empty())
        cv::drawContours(g, kept, -1, cv::Scalar(0), cv::FILLED, cv::LINE_8);
    // Only the columns left of `dark` can stay dark; the rest of every row counts as white.
    cv::Mat gFull = work.maskFull;
    const int dark = detail::keptMaskFullSize(g, keptRight, a.size(), gFull);
    if (!gFull.empty() && gFull.data != work.maskFull.data)
        work.maskFull = gFull; // memory of its own (no room was kept, or too little): the next run's room
    if (dark > 0)
        a.colRange(0, dark).setTo(255, gFull(cv::Rect(0, 0, dark, a.rows)));

    // 11: the first dark column of every row, grouped into line fragments of consecutive rows.
    std::vector<std::vector<cv::Point>> lines;
    std::vector<cv::Point> current;
    for (int r = 0; r < a.rows; ++r) {
        const uchar *row = a.ptr<uchar>(r);
        int x = 0;
        while (x < dark && row[x] == 255)
            ++x;
        if (x == dark) {
            if (current.size() >= 2)
                lines.push_back(current);
            current.clear();
            continue;
        }
        current.emplace_back(x, r);
    }
    if (current.size() >= 2)
        lines.push_back(current);
    if (lines.empty()) {
        std::fputs("empty lineFragments\n", stdout);
        std::fflush(stdout);
        return -1;
    }

    // 12-13: runs, straightened.
    std::vector<std::vector<cv::Point>> runs;
    for (const std::vector<cv::Point> &line : lines)
        for (std::vector<cv::Point> &run : detail::splitLineFragment(line)) {
            detail::straightenRun(run);
            if (!run.empty())
                runs.push_back(std::move(run));
        }
    if (runs.empty())
        return -1;

    // 14: runs and the connectors that close the gaps before, between and after them.
    std::vector<Segment> segments;
    const int lastRow = a.rows - 1;
    if (runs.front().front().y != 0) {
        const int x0 = runs.front().front().x;
        const int y1 = runs.front().front().y;
        Segment s;
        s.connector = true;
        s.startRow = 0;
        s.endRow = y1;
        s.points = {cv::Point(x0, 0), cv::Point(x0, y1)};
        segments.push_back(s);
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        Segment run;
        run.startRow = runs[i].front().y;
        run.endRow = runs[i].back().y;
        run.points = runs[i];
        if (i + 1 < runs.size() && runs[i].back().y != runs[i + 1].front().y) {
            const std::vector<cv::Point> &u = runs[i];
            const std::vector<cv::Point> &l = runs[i + 1];
            Segment c;
            c.connector = true;
            c.startRow = u.back().y;
            c.endRow = l.front().y;
            c.points.emplace_back(u.back().x, u.back().y);
            if (u.size() >= 3)
                c.points.push_back(u[u.size() - 2]);
            c.points.emplace_back(l.front().x, l.front().y);
            if (l.size() >= 3)
                c.points.push_back(l[1]);
            run.points.push_back(l.front());
            if (l.size() >= 3)
                run.points.push_back(l[1]);
            segments.push_back(std::move(run));
            segments.push_back(std::move(c));
        } else {
            segments.push_back(std::move(run));
        }
    }
    if (runs.back().back().y != lastRow) {
        const int x = runs.back().back().x;
        const int y0 = runs.back().back().y;
        Segment s;
        s.connector = true;
        s.startRow = y0;
        s.endRow = lastRow;
        s.points = {cv::Point(x, y0), cv::Point(x, lastRow)};
        segments.push_back(s);
    }

    // 15: a polynomial per segment, evaluated on its rows.
    std::vector<cv::Point> curve;
    curve.reserve(size_t(a.rows));
    detail::Polynomial coeffs;
    for (size_t i = 0; i < segments.size(); ++i) {
        Segment &s = segments[i];
        int orderOfFit = 1;
        if (!s.connector) {
            if (i + 1 == segments.size()) {
                orderOfFit = 3;
            } else {
                const Segment &next = segments[i + 1];
                // A following connector has already lent this run its far end (step 14).
                if (!next.connector)
                    s.points.push_back(next.points.front());
                orderOfFit = std::abs(s.points.front().x - next.points.front().x) < 13 ? 1 : 2;
            }
        } else if (s.points.size() >= 4) {
            const int d = std::abs(s.points.front().x - s.points.back().x);
            orderOfFit = d >= 13 ? 3 : (d >= 11 ? 2 : 1);
        }
        const int degree = std::min(orderOfFit, int(s.points.size()) - 1);
        detail::fitPolynomial(s.points, degree, coeffs);
        for (int y = s.startRow; y < s.endRow; ++y)
            curve.emplace_back(detail::evalPolynomial(coeffs, y), y);
    }

    // 16: one point per input row.
    if (curve.size() > 31) {
        for (size_t i = 16; i + 16 <= curve.size(); ++i)
            out.emplace_back(curve[i].x - border, curve[i].y - border);
    }
    return 0;
}

} // namespace firstwave
