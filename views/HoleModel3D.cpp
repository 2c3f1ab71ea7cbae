/*
 * Turns each record's wall distances and echo samples into one section of a model scaled by the
 * largest diameter. The two builders take the same path: find the norm, size the arrays, fill one
 * section per record while tracking extremes and raw levels, then stretch the levels to 0..255.
 * Round models fill the quadrant arrays and wall models the wall array, and the mode decides which
 * of them the accessors read. An accessor that takes a section number does no range check, so
 * callers stay below the section count.
 */
#include "HoleModel3D.h"

#include "core/FykCompute.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kFullScale = 2450;

double wallOf(const FileHeaderPtr &header, const AnaDataConstList *list, int d, int s)
{
    return getWallDistance(header, list, d, s);
}

// Example: index 500 at spacing 2.0 is 1000 / 1000 = 1 m, which gives z = 0.1.
double depthZ(const _fyk_file_header &f, const _ana_data_info &record)
{
    const double z = double(record.nDepthIndex) * double(f.fEncoderSpacing) / 1000.0 / 10.0;
    return std::isfinite(z) ? z : 0.0;
}

double finiteOrZero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

} // namespace

void HoleModel3D::clear()
{
    // The mode is kept, so an emptied wall model still answers as a wall model.
    reset(0, m_nMode);
}

void HoleModel3D::reset(int count, int mode)
{
    m_nSectionCount = count;
    m_nMode = mode;
    m_fNorm = 0;
    m_fModelLength = 0;
    m_fModelExtent = 0;
    m_fMaxWallHeight = 0;
    // The extremes start inverted so that the first section replaces them; with no sections
    // nothing would, hence the zeroes at the end.
    m_fMaxX = m_fMaxY = -2147483648.0;
    m_fMinX = m_fMinY = 2147483648.0;
    m_dRefX = m_dRefY = 0;
    for (auto &q : m_quadrants)
        q.clear();
    m_walls.clear();
    // Four slots per section even for a wall model, so 4 * s + d works in both modes.
    m_levels.assign(size_t(4 * count), 0);
    if (count == 0)
        m_fMaxX = m_fMaxY = m_fMinX = m_fMinY = 0;
}

int HoleModel3D::usableSamples(const _fyk_file_header &header, const _ana_data_info &record)
{
    // A negative count in either header ends as 0, so the loops over samples do not run.
    return std::max(0, std::min({int(header.nSampleLen), int(record.nSampleLen), MAX_SAMPLE_LEN}));
}

int HoleModel3D::peakAmplitudeOf(const _fyk_file_header &header, const AnaDataConstList &list)
{
    int peak = 0;
    for (const AnaDataConstPtr &rec : list) {
        if (!rec)
            continue;
        const int n = usableSamples(header, *rec);
        const int first = rec->nFirstWavePos[0];
        if (first < 0 || first >= n)
            continue;
        const int16_t *samples = rec->nData[0];
        for (int i = first; i < n; ++i)
            peak = std::max(peak, int(samples[i]));
    }
    return peak;
}

int HoleModel3D::sectionPeakLevel(const _fyk_file_header &header, const _ana_data_info &record, int d,
                                  int peakAmplitude)
{
    int a = 0;
    const int n = usableSamples(header, record);
    int i = (d >= 0 && d < CHANNEL_COUNT) ? record.nFirstWavePos[d] : -1;
    if (i >= 0 && i < n) {
        const int16_t *samples = record.nData[d];
        // Climbs while the samples do not fall, so a plateau is crossed: from 5, 9, 9, 7 it stops
        // at the second 9.
        while (i + 1 < n && samples[i + 1] >= samples[i])
            ++i;
        a = samples[i];
        if (header.b16BitSample && peakAmplitude != 0) {
            // Whole-number division: a peak of 1000 gives f = 2 and a sample of 800 becomes 1600,
            // while a peak above 1225 gives f below 2 and leaves the samples as they are.
            const int f = kFullScale / peakAmplitude;
            // Kept within 16 bits by saturating: a wrapped product would show a direction
            // louder than the file's peak (taken from X alone) as a weak echo.
            if (f > 1)
                a = int16_t(std::clamp(a * f, -32768, 32767));
        }
    }
    return amplitudeToGray(a, header.nGrayThreshold);
}

std::array<float, 3> HoleModel3D::levelColour(int f)
{
    // Level 0 gives about (1, 0.5, 0) and level 255 about (0, 0.5, 1).
    return {float(std::abs(255 - f)) / 255.0f, float(std::abs(f - 128)) / 255.0f, float(std::abs(f)) / 255.0f};
}

void HoleModel3D::tubeStrip(int s, int q, bool toNext, float *xyz) const
{
    const Quadrant &upper = quadrant(s, q);
    // With toNext, section s + 1 must exist.
    const Quadrant &lower = toNext ? quadrant(s + 1, q) : upper;
    for (int i = 0; i <= 4; ++i) {
        // The weights of a quadratic Bezier curve; at u = 0.5 they are 0.25, 0.5 and 0.25. The
        // curve only approximates a circle: its middle lies about 1.06 radii from the centre.
        const double u = i / 4.0, a = (1 - u) * (1 - u), b = 2 * u * (1 - u), c = u * u;
        for (const Quadrant *arc : {&upper, &lower}) {
            const Quadrant &p = *arc;
            for (int k = 0; k < 3; ++k)
                *xyz++ = float(a * p[size_t(k)] + b * p[size_t(3 + k)] + c * p[size_t(6 + k)]);
        }
    }
}

std::array<float, 3> HoleModel3D::sectionColour(int s) const
{
    return levelColour((level(s, 1) + level(s, 2) + 2 * level(s, 3)) / 4);
}

// A and B are opposite walls and floor is a direction at right angles to them. An unlisted mode
// gets reference 0, which leaves its centre offsets absolute.
HoleModel3D::WallDirections HoleModel3D::wallDirections(int mode)
{
    switch (mode) {
    case 1: case 3: return {1, 3, 2, 1};
    case 4: return {1, 3, 0, 1};
    case 2: case 5: return {2, 0, 1, 2};
    case 6: return {2, 0, 3, 2};
    default: return {1, 3, 2, 0};
    }
}

double HoleModel3D::z(int s) const
{
    if (isRound())
        return m_quadrants[0][size_t(s)][2];
    return m_walls[size_t(s)].z;
}

double HoleModel3D::centreX(int s) const
{
    if (isRound())
        return m_quadrants[0][size_t(s)][0];
    return m_walls[size_t(s)].centre;
}

double HoleModel3D::centreY(int s) const
{
    // Element 7 is the y of the third control point, which buildRound places level with the
    // centre.
    if (isRound())
        return m_quadrants[0][size_t(s)][7];
    return 0;
}

double HoleModel3D::radius(int s) const
{
    if (isRound()) {
        const Quadrant &q = m_quadrants[0][size_t(s)];
        // The second control point's x is the right edge and the first one's is the centre.
        return q[3] - q[0];
    }
    const WallSection &w = m_walls[size_t(s)];
    return w.right - w.centre;
}

void HoleModel3D::normaliseLevels(int low, int high)
{
    // high - low is at least 1: the running minimum starts below the running maximum.
    for (int &l : m_levels)
        l = (l - low) * 255 / (high - low);
}

void HoleModel3D::buildRound(const FileHeaderPtr &header, const AnaDataConstList *list)
{
    if (!header)
        return;
    const int count = list ? list->size() : 0;
    // Emptied before the checks below, so an early return does not leave the previous model
    // standing.
    reset(0, Round);
    if (count == 0)
        return;
    float mn[2], mx[2];
    getDiameterMinMax(header, list, 0, count - 1, mn, mx);
    const double norm = 2.0 * double(mx[0]);
    // Written as a negation so that NaN is turned away too.
    if (!(norm > 0) || !std::isfinite(norm))
        return; // no diameter yet: nothing to scale the model by

    const _fyk_file_header &f = header->fyk;
    reset(count, Round);
    m_fNorm = norm;
    // Measuring from record 0 puts the centre of the first section at the origin.
    m_dRefX = finiteOrZero(wallOf(header, list, 1, 0) - wallOf(header, list, 3, 0));
    m_dRefY = finiteOrZero(wallOf(header, list, 2, 0) - wallOf(header, list, 0, 0));
    m_nPeakAmplitude = peakAmplitudeOf(f, *list);
    for (auto &q : m_quadrants)
        q.resize(size_t(count));

    int16_t low = -1, high = 0;
    for (int s = 0; s < count; ++s) {
        const _ana_data_info &rec = *list->at(s);
        // A section as wide as mx[0] gets radius 0.25: for 1.2 m, norm is 2.4 and r = 0.6 / 2.4.
        const double r = finiteOrZero(getSectionDiameter(header, list, s).first * 0.5 / norm);
        const double dx = wallOf(header, list, 1, s) - wallOf(header, list, 3, s);
        const double dy = wallOf(header, list, 2, s) - wallOf(header, list, 0, s);
        // The difference of opposite walls is twice the shift of the centre, hence the half. With
        // a difference of 0.2 m, reference 0 and norm 4, cx = -0.025.
        const double cx = finiteOrZero(-(dx - m_dRefX) * 0.5 / norm);
        const double cy = finiteOrZero((dy - m_dRefY) * 0.5 / norm);
        const double xR = cx + r, xL = cx - r, yT = cy + r, yB = cy - r;
        m_fMaxX = std::max(m_fMaxX, xR);
        m_fMinX = std::min(m_fMinX, xL);
        m_fMaxY = std::max(m_fMaxY, yT);
        m_fMinY = std::min(m_fMinY, yB);
        const double z = depthZ(f, rec);
        // The quadrants run from the bottom through right, top and left, each starting where the
        // one before ended; the middle point is the corner of the enclosing square. z(),
        // centreX(), centreY() and radius() read fixed elements of quadrant 0, so this layout must
        // change together with them.
        m_quadrants[0][size_t(s)] = {cx, yB, z, xR, yB, z, xR, cy, z};
        m_quadrants[1][size_t(s)] = {xR, cy, z, xR, yT, z, cx, yT, z};
        m_quadrants[2][size_t(s)] = {cx, yT, z, xL, yT, z, xL, cy, z};
        m_quadrants[3][size_t(s)] = {xL, cy, z, xL, yB, z, cx, yB, z};
        for (int d = 0; d < CHANNEL_COUNT; ++d) {
            const int16_t l = int16_t(sectionPeakLevel(f, rec, d, m_nPeakAmplitude));
            m_levels[size_t(4 * s + d)] = l;
            low = std::min(low, l);
            high = std::max(high, l);
        }
    }
    // Taken from the last section, not from a search for the deepest one.
    m_fModelLength = std::abs(z(count - 1));
    m_fModelExtent = std::max({std::abs(m_fMaxX), std::abs(m_fMinX), std::abs(m_fMaxY), std::abs(m_fMinY)});
    normaliseLevels(low, high);
}

void HoleModel3D::buildWall(const FileHeaderPtr &header, const AnaDataConstList *list, int mode)
{
    if (!header)
        return;
    const int count = list ? list->size() : 0;
    reset(0, mode);
    const WallDirections dirs = wallDirections(mode);
    // Set before the empty return, so the direction accessors match the mode even without
    // sections.
    m_nWallDirA = dirs.a;
    m_nWallDirB = dirs.b;
    m_nFloorDir = dirs.floor;
    if (count == 0)
        return;
    float mn[2], mx[2];
    getDiameterMinMax(header, list, 0, count - 1, mn, mx);
    // The larger maximum is used because the half-width below averages both values of a section,
    // which keeps it at or below 0.5.
    const double norm = 2.0 * std::max(double(mx[0]), double(mx[1]));
    if (!(norm > 0) || !std::isfinite(norm))
        return;

    const _fyk_file_header &f = header->fyk;
    reset(count, mode);
    m_fNorm = norm;
    m_dRefX = finiteOrZero(wallOf(header, list, 1, 0) - wallOf(header, list, 3, 0));
    m_dRefY = finiteOrZero(wallOf(header, list, 2, 0) - wallOf(header, list, 0, 0));
    const double dRef = dirs.reference == 1 ? m_dRefX : dirs.reference == 2 ? m_dRefY : 0.0;
    // The echo scaling of a file depends on that file alone, whatever was open before.
    m_nPeakAmplitude = peakAmplitudeOf(f, *list);
    m_walls.resize(size_t(count));

    int16_t low = -1, high = 0;
    for (int s = 0; s < count; ++s) {
        const _ana_data_info &rec = *list->at(s);
        const FloatPair ab = getSectionDiameter(header, list, s);
        const double h = finiteOrZero((double(ab.first) + double(ab.second)) * 0.5 / norm);
        const double c = finiteOrZero(
            -((wallOf(header, list, dirs.a, s) - wallOf(header, list, dirs.b, s)) - dRef) * 0.5 / norm);
        WallSection &w = m_walls[size_t(s)];
        w.left = c - h;
        w.centre = c;
        w.right = c + h;
        w.z = depthZ(f, rec);
        w.height = finiteOrZero(wallOf(header, list, dirs.floor, s) / norm);
        m_fMaxWallHeight = std::max(m_fMaxWallHeight, std::abs(w.height));
        m_fMaxX = std::max(m_fMaxX, w.right);
        m_fMinX = std::min(m_fMinX, w.left);
        // The fourth direction keeps the 0 from reset; as low starts at -1 and high at 0, it still
        // normalises into 0..255.
        for (int d : {dirs.a, dirs.b, dirs.floor}) {
            const int16_t l = int16_t(sectionPeakLevel(f, rec, d, m_nPeakAmplitude));
            m_levels[size_t(4 * s + d)] = l;
            low = std::min(low, l);
            high = std::max(high, l);
        }
    }
    m_fMaxY = m_fMinY = 0; // the wall model spans x only
    m_fModelLength = std::abs(z(count - 1));
    m_fModelExtent = std::max(std::abs(m_fMaxX), std::abs(m_fMinX));
    normaliseLevels(low, high);
}
