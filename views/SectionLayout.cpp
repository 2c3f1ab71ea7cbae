#include "views/SectionLayout.h"

#include "core/CurrentFileInfo.h"
#include "core/FykGlobals.h"
#include "views/PixelCoordinate.h"

#include <algorithm>
#include <cmath>

namespace {

// Fixed at start-up with the screen factor of that moment (1.0), not scaled afterwards.
const int g_nManualAdjustMargin = 10;

// The ruler strip beside the images on the screen.
int screenStrip()
{
    return scaled(40);
}

} // namespace

SectionLayout::SectionLayout(const QRect &rect, int section, bool print, bool manualAdjust, int groupCount)
    : m_section(section == 0 || section == 1 ? section : -1)
    , m_nGroups(std::max(0, groupCount))
{
    const int x1 = rect.left(), x2 = rect.right();
    const int m = print ? 0 : screenStrip();
    const double half = (rect.width() - m) * 0.5;
    if (m_section == 0) {
        m_xR = int(x2 - half + 1);
        m_xL = int(m_xR - half + 1);
        m_imageEnd = x2;
        m_stripLeft = x1;
        m_stripRight = m_xL;
    } else {
        m_xL = x1;
        m_xR = int(x1 + half - 1);
        m_imageEnd = int(m_xR + half - 1);
        m_stripLeft = m_imageEnd;
        m_stripRight = x2;
    }
    m_y1 = rect.top();
    m_y2 = rect.bottom();
    if (print) {
        m_y1 = rect.top() + scaled(48, true);
    } else if (manualAdjust) {
        m_y1 = rect.top() + g_nManualAdjustMargin;
        m_y2 = rect.bottom() - 2 * g_nManualAdjustMargin;
    }
    m_rowH = m_nGroups > 0 ? double(m_y2 - m_y1 + 1) / m_nGroups : 0.0;
}

int SectionLayout::readableColumnWidth()
{
    return scaled(120);
}

int SectionLayout::readableWidth()
{
    return 2 * readableColumnWidth() + screenStrip();
}

int SectionLayout::direction(Column column) const
{
    if (column == LeftColumn)
        return m_section == 1 ? 2 : 1;
    if (column == RightColumn)
        return m_section == 1 ? 0 : 3;
    return -1;
}

double SectionLayout::centre() const
{
    return m_xL + span() * 0.5 - (m_section == 0 ? 1 : 0);
}

SectionLayout::Column SectionLayout::columnAt(int x) const
{
    if (!isValid())
        return NoColumn;
    if (x >= m_xL && x <= m_xR)
        return LeftColumn;
    if (x > m_xR && x <= m_imageEnd)
        return RightColumn;
    return NoColumn;
}

int SectionLayout::rowTop(int group) const
{
    return int(m_y1 + group * m_rowH);
}

int SectionLayout::rowsEnd() const
{
    return int(m_y1 + m_nGroups * m_rowH);
}

int SectionLayout::rowAt(int y) const
{
    if (m_nGroups <= 0 || y < m_y1 || y >= rowsEnd())
        return -1;
    // An estimate from the row height, then settled against rowTop itself so that the answer
    // agrees with the drawing to the pixel.
    int g = std::max(0, std::min(m_nGroups - 1, int((y - m_y1) / m_rowH)));
    while (g + 1 < m_nGroups && rowTop(g + 1) <= y)
        ++g;
    while (g > 0 && rowTop(g) > y)
        --g;
    return g;
}

bool SectionLayout::rowsAt(int y, int *first, int *last) const
{
    const int g = rowAt(y);
    if (g < 0)
        return false;
    int f = g;
    if (rowTop(g) == y)
        while (f > 0 && rowTop(f - 1) == y)
            --f;
    if (first)
        *first = f;
    if (last)
        *last = g;
    return true;
}

bool SectionLayout::scaleOf(Column column, int group, double *pixelsPerSample, int *offset) const
{
    if (column == NoColumn || !isValid())
        return false;
    CurrentFileInfo *model = CurrentFileInfo::instance();
    double wImg = model->imageWidth(direction(column));
    // The dry rows of a mixed hole are stretched by the ratio of the two distance ranges (whole
    // pixels; a damaged header's ratio may be of any size, so the width stays in floating point).
    if (isMixedHoleFile() && group <= getDryGroupRange().second) {
        const float ratio = dryMudRangeRatio();
        if (ratio > 0)
            wImg = std::trunc(wImg / ratio);
    }
    if (!(wImg > 0))
        return false;
    *pixelsPerSample = double(columnWidth(column)) / wImg;
    *offset = model->sampleOffset(group);
    return true;
}

bool SectionLayout::sampleX(Column column, int group, int pos, int *x) const
{
    double k = 0;
    int off = 0;
    if (!scaleOf(column, group, &k, &off))
        return false;
    // A position read from a file may lie anywhere an int reaches.
    const double d = (double(pos) + off) * k;
    return toPixel(column == LeftColumn ? m_xR - d : m_xR + d, x);
}

bool SectionLayout::sampleAt(Column column, int group, int x, int *sample) const
{
    double k = 0;
    int off = 0;
    if (columnAt(x) != column || !scaleOf(column, group, &k, &off))
        return false;
    const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
    const int samples = header ? std::min(int(header->fyk.nSampleLen), MAX_SAMPLE_LEN) : 0;
    if (samples <= 0)
        return false;
    // Distance from the centre grows with the sample on both sides: compare in that sense.
    const bool right = column == RightColumn;
    const auto key = [&](int s) {
        const double d = (s + off) * k;
        return right ? int(m_xR + d) : -int(m_xR - d);
    };
    const int target = right ? x : -x;
    // First sample drawn at or beyond the target, and first drawn beyond it.
    const auto firstWith = [&](bool strictly) {
        int lo = 0, hi = samples;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            const int v = key(mid);
            if (strictly ? v > target : v >= target)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    const int a = firstWith(false);
    const int b = firstWith(true);
    int s = 0;
    if (a < b) {
        s = a + (b - 1 - a) / 2;
    } else if (a == samples) {
        return false;
    } else if (a == 0) {
        s = 0;
    } else {
        s = (key(a) - target) < (target - key(a - 1)) ? a : a - 1;
    }
    if (sample)
        *sample = s;
    return true;
}
