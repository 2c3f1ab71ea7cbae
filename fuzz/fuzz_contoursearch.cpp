// The contour search on arbitrary section images, and its inside test against
// cv::pointPolygonTest on arbitrary polygons. The search must return cleanly with one point
// per row or none; the inside test must select exactly the pixels OpenCV calls inside.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "core/FirstWaveSearch.h"

namespace {

void checkPolygon(const uint8_t *data, size_t size)
{
    std::vector<cv::Point> poly;
    for (size_t i = 0; i + 1 < size && poly.size() < 64; i += 2)
        poly.emplace_back(data[i] % 40, data[i + 1] % 40);
    if (poly.empty())
        return;
    std::vector<firstwave::detail::RowSpan> spans;
    firstwave::detail::insideSpans(poly, spans);
    cv::Mat mine = cv::Mat::zeros(44, 44, CV_8U);
    for (const auto &s : spans)
        for (int x = s.x0; x <= s.x1; ++x) {
            if (s.y < 0 || s.y >= 40 || x < 0 || x >= 40 || mine.at<uchar>(s.y, x))
                std::abort();
            mine.at<uchar>(s.y, x) = 1;
        }
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = cv::pointPolygonTest(poly, cv::Point2f(float(x), float(y)), false) > 0;
            if (inside != bool(mine.at<uchar>(y, x)))
                std::abort();
        }
}

void checkSearch(const uint8_t *data, size_t size)
{
    if (size < 3)
        return;
    const int rows = 1 + data[1] % 160;
    const int cols = 1 + data[2] % 300;
    data += 3;
    size -= 3;
    cv::Mat img(rows, cols, CV_8UC1, cv::Scalar(255));
    if (size > 0) {
        if (data[0] & 1) {
            // Raw pixels, repeated.
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c)
                    img.at<uchar>(r, c) = data[size_t(r * cols + c) % size];
        } else {
            // A band per row: start, width and level from the bytes, like a wall echo.
            for (int r = 0; r < rows; ++r) {
                const size_t k = size_t(r) * 3 % size;
                const int start = data[k] * cols / 256;
                const int width = 1 + data[(k + 1) % size] % 64;
                const uchar level = data[(k + 2) % size];
                for (int c = start; c < std::min(cols, start + width); ++c)
                    img.at<uchar>(r, c) = level;
            }
        }
    }
    std::vector<cv::Point> out;
    const int rc = firstwave::contourSearch(img, out);
    if (rc != 0 && rc != -1)
        std::abort();
    if (rc == -1 && !out.empty())
        std::abort();
    if (rc == 0) {
        if (int(out.size()) != rows)
            std::abort();
        for (int r = 0; r < rows; ++r)
            if (out[size_t(r)].y != r)
                std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] & 1)
        checkPolygon(data + 1, size - 1);
    else
        checkSearch(data, size);
    return 0;
}
