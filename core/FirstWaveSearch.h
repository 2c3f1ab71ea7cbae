#pragma once
// The two automatic first-wave searches, as functions over plain inputs:
// - the threshold search of one trace (one step of auto adjust);
// - the contour search of a whole section image (smart adjust).
// CurrentFileInfo drives them over the open file's records.

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include <memory>

namespace firstwave {

// ---------------------------------------------------------------- auto adjust

// The parameter set of one record for the threshold search.
struct TraceSearchParams {
    int sampleCount = 0;       // samples of the trace to search, already bounded by the caller
    int percent = 20;          // threshold in % of the trace's peak
    int rate = 0;              // kHz
    int delay = 0;             // us
    int zeroOffset = 0;        // us
    double speed = 0.0;        // m/s
    int designDiameterMM = 0;
    int probeDiameterMM = 0;
};

struct TraceSearchResult {
    int position = 0;          // first-wave sample index
    int travelTime = 0;        // us
};

// Expected first-wave position from the design diameter, limited to 0..sampleCount-1.
// Needs rate, speed and sampleCount positive (searchTrace checks them).
int designSeedPosition(const TraceSearchParams &params);

// One step of auto adjust on `trace` (at least params.sampleCount samples), seeded with the
// previous record's position (negative: none, the design seed is used and then refined).
// False, with `result` untouched, when the parameters make no search possible
// (no samples, rate or speed 0).
bool searchTrace(const int16_t *trace, const TraceSearchParams &params, int previousPos,
                 TraceSearchResult *result);

// ---------------------------------------------------------------- smart adjust

// Gamma table of the search image: lut[i] = round((i/255)^(1/2.8) * 255).
const uint8_t *searchGammaTable();

// Finds the wall-echo band of a section image (8-bit, one row per record, one column per
// sample, dark = strong echo) and returns one point per input row in `out` (x = sample,
// y = row). 0 on success, -1 when no band is found (out is then empty).
int contourSearch(const cv::Mat &image, std::vector<cv::Point> &out);

// The white border the search puts around the section image, in pixels.
constexpr int kSearchBorder = 16;

// The work images of one search. A caller that searches sections of the same size again keeps
// one per worker: a run then writes into memory that is already mapped instead of faulting in
// fresh pages (every run overwrites what it reads). The first run's wait is mostly that fresh
// memory, so images whose lives do not overlap share it.
struct SearchWorkspace {
    cv::Mat framed;   // the section inside its white border (filled by the caller)
    cv::Mat reduced;  // the border image reduced for the contour analysis, then the kept-fragment mask
    cv::Mat binary;   // the reduced image's binary inside a frame of one 0 pixel, for the contour scan
    cv::Mat maskFull; // room for the kept-fragment mask at the border image's height (over binary's memory:
                      // the scan is done with it by then), in rows only as wide as they can be zero

    // Makes `framed` (rows + 2 * kSearchBorder) x (cols + 2 * kSearchBorder) with its border
    // white and returns the inner section for the caller to fill. The first frame after reserve
    // faults in at once the memory every run writes, on the thread that searches.
    cv::Mat frame(int rows, int cols);
    // Gives the kept images the sizes a search of a rows x cols section uses, all in one block
    // taken once for that size (in 2 MB pages where the system has them: the first run then
    // faults its images in at a fraction of the cost of 4 kB pages). A caller that runs the
    // search on a thread of its own calls this first on the thread that keeps the workspace:
    // memory taken on a short-lived thread comes from that thread's heap, which can be passed
    // to another thread next time and fill up, so that buffers were faulted in anew.
    void reserve(int rows, int cols);
    // The size of the block reserve took for its images (0 before, or where none was to be had).
    size_t blockBytes() const { return m_nBlockBytes; }

private:
    std::shared_ptr<uchar> m_block; // the images' memory after reserve
    size_t m_nBlockBytes = 0;
    size_t m_nAlwaysWritten = 0;    // the block's first bytes, written by every run whatever the section shows
    bool m_bPopulated = false;      // those faulted in (by the first frame)
};

// The same search on an image that already carries the white border on all four sides
// (what cv::copyMakeBorder with kSearchBorder pixels of 255 makes); the bordered image is
// used as work space and changed. Lets a caller write the section straight into its place.
int contourSearchBordered(cv::Mat &bordered, std::vector<cv::Point> &out, SearchWorkspace &work);

// Steps of the contour search, exposed for tests.
namespace detail {

// One horizontal run of pixels [x0, x1] on row y.
struct RowSpan {
    int y;
    int x0;
    int x1;
};

// The pixels strictly inside a closed polygon (exactly those for which
// cv::pointPolygonTest(contour, p, false) > 0), as row spans ordered by row and x.
void insideSpans(const std::vector<cv::Point> &contour, std::vector<RowSpan> &spans);

// Splits a line fragment (one point per consecutive row) into runs at the points where the
// course has turned three times over a range of at least 9 columns.
std::vector<std::vector<cv::Point>> splitLineFragment(const std::vector<cv::Point> &fragment);

// Removes outliers from a run around its straight-line fit and at its ends.
void straightenRun(std::vector<cv::Point> &run);

// A polynomial x(y) = c[0] + c[1] u + c[2] u^2 + ... in u = (y - centre) / scale; the
// shifted variable keeps the normal equations well conditioned on rows far from 0.
struct Polynomial {
    double centre = 0.0;
    double scale = 1.0;
    std::vector<double> c;

    double at(double y) const;
};

// Least-squares polynomial x(y) of the given degree (lowered when the points do not
// determine it). False only for an empty point list.
bool fitPolynomial(const std::vector<cv::Point> &points, int degree, Polynomial &poly);

// The x of a polynomial at row y, truncated toward zero (bounded to the int range).
int evalPolynomial(const Polynomial &poly, int y);

// The kept-fragment mask (1 outside the fragments, 0 inside) brought to the full image size
// with Lanczos interpolation, as cv::resize does for the whole mask, but only as far to the
// right as it can be zero: `keptRight` is the first mask column right of every fragment. `out`
// holds the full image's rows and its first columns; returns how many columns (0..full.width)
// it holds; every pixel right of them is nonzero in the whole image's resize.
// Where `out` is continuous 8-bit memory of at least the bytes needed, the columns are written
// into it in rows just as wide and `out` becomes that image; otherwise it is (re)allocated.
int keptMaskFullSize(const cv::Mat &mask, int keptRight, cv::Size full, cv::Mat &out);

// The contours cv::findContours(image, contours, RETR_LIST, CHAIN_APPROX_SIMPLE) finds in the
// inner part of `framedBinary` (8-bit, one pixel larger than that part on every side; the outer
// pixels are set to 0), in the same order and the inner part's coordinates, without the copy of
// the image findContours takes for its frame. The image is changed.
void listContours(cv::Mat &framedBinary, std::vector<std::vector<cv::Point>> &contours);

} // namespace detail
} // namespace firstwave
