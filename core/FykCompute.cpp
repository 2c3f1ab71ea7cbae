/*
 * Turns the first-wave sample positions stored with the records into wall distances, section
 * sizes, depths, offsets, verticality and volume, and maps amplitudes to grey levels. The header's
 * fields become a mud or dry ParamSet, getSampleDistance applies it to a sample index, and wallsOf
 * gathers the four distances that the size and offset functions combine. Functions over a span of
 * records first pass it through resolveGroupRange. Header and list are only read and no results
 * are kept here, but the mud or dry choice also depends on getMudGroupRange and getDryGroupRange,
 * so changing those ranges changes the distances.
 */
#include "FykCompute.h"
#include "Units.h"

#include "FykGlobals.h"

#include <algorithm>
#include <cmath>

namespace {

// Marks a distance or size that could not be taken. It must stay exactly representable as a float,
// because isSentinel compares with ==.
constexpr double kSentinel = -100.0;

bool inRange(const std::pair<int, int> &r, int g)
{
    return r.first <= g && g <= r.second;
}

// Parameters of one set; valid only when both rate and speed can divide.
struct ParamSet {
    double rate = 0;    // kHz
    double speed = 0;   // m/s
    // Metres from the probe's axis: start belongs to sample 0, end lies one sample past the last.
    // A default set is all zero, and its rate of 0 tells callers that it is unusable.
    double start = 0;
    double end = 0;
};

// qFuzzyCompare uses a relative tolerance, which is useless against 0. Adding 1 to both sides
// turns it into an absolute tolerance around zero.
bool speedIsZero(double speed)
{
    return qFuzzyCompare(1.0 + speed, 1.0);
}

ParamSet mudSet(const _fyk_file_header &f)
{
    ParamSet p;
    p.rate = f.nSampleRate;
    p.speed = f.fSoundSpeed;
    if (p.rate <= 0 || speedIsZero(p.speed) || !std::isfinite(p.speed))
        return ParamSet();
    // The delay less the zero offset is an echo time, so time times speed covers the way out and
    // back; the probe's diameter is added and the sum halved. With 200 us, offset 0, 1500 m/s and
    // a 100 mm probe: (0.3 + 0.1) * 0.5 = 0.2 m.
    p.start = ((double(f.nDelay) - f.nMudZeroOffset) * p.speed / 1000000.0 + double(f.fProbeDiameter) / 1000.0) * 0.5;
    // 1000 samples at 1000 kHz last 1 ms, which at 1500 m/s adds 0.75 m to start after halving.
    p.end = p.start + f.nSampleLen * p.speed * (1.0 / (p.rate * 1000.0)) * 0.5;
    // A NaN or infinite header field, such as the probe diameter, surfaces here; the zero set
    // keeps it out of the later sums.
    if (!std::isfinite(p.start) || !std::isfinite(p.end))
        return ParamSet();
    return p;
}

// Same formulas as mudSet with the dry rate, speed, delay and zero offset; probe diameter and
// sample length are shared by both sets.
ParamSet drySet(const _fyk_file_header &f)
{
    ParamSet p;
    p.rate = f.nDrySampleRate;
    p.speed = f.fDrySoundSpeed;
    if (p.rate <= 0 || speedIsZero(p.speed) || !std::isfinite(p.speed))
        return ParamSet();
    p.start = ((double(f.nDryDelay) - f.nDryZeroOffset) * p.speed / 1000000.0 + double(f.fProbeDiameter) / 1000.0) * 0.5;
    p.end = p.start + f.nSampleLen * p.speed * (1.0 / (p.rate * 1000.0)) * 0.5;
    if (!std::isfinite(p.start) || !std::isfinite(p.end))
        return ParamSet();
    return p;
}

// The record's data, or null past the list.
const _ana_data_info *recordAt(const AnaDataConstList *list, int g)
{
    if (!list || g < 0 || g >= list->size())
        return nullptr;
    return list->at(g).data();
}

// Distances in metres by direction index. 1 and 3 are opposite each other, as are 0 and 2, so a
// pair's sum is the width across the probe and its difference is twice the probe's offset from the
// middle.
struct Walls {
    double w[4];
};

Walls wallsOf(const FileHeaderPtr &header, const AnaDataConstList *list, int g)
{
    Walls w;
    for (int d = 0; d < 4; ++d)
        w.w[d] = getWallDistance(header, list, d, g);
    return w;
}

// A non-finite spacing becomes 0, which puts all depths at 0; getVerticality then returns 0
// instead of NaN. The header must not be null.
double spacingOf(const FileHeaderPtr &header)
{
    const double s = header->fyk.fEncoderSpacing;
    return std::isfinite(s) ? s : 0.0;
}

bool isSentinel(float v)
{
    return v == float(kSentinel);
}

} // namespace

// Clamps a span to the list, with last == -1 meaning the final record: for 10 records, 3 and -1
// give 3..9. An empty or null list returns false and leaves the outputs alone. When first ends up
// after last the result is also false, but both outputs are written, and getMaxOffset relies on
// that.
bool resolveGroupRange(const AnaDataConstList *list, int first, int last, int *outFirst, int *outLast)
{
    const int n = list ? list->size() : 0;
    if (n == 0)
        return false;
    if (last == -1)
        last = n - 1;
    first = std::max(0, std::min(first, n - 1));
    last = std::max(0, std::min(last, n - 1));
    *outFirst = first;
    *outLast = last;
    return first <= last;
}

// A null header leaves the outputs untouched, while an unusable parameter set writes 0 to them, so
// callers should initialise both values.
void getMudDistanceRange(const FileHeaderPtr &header, double *start, double *end)
{
    if (!header)
        return;
    const ParamSet p = mudSet(header->fyk);
    if (start)
        *start = p.start;
    if (end)
        *end = p.end;
}

void getDryDistanceRange(const FileHeaderPtr &header, double *start, double *end)
{
    if (!header)
        return;
    const ParamSet p = drySet(header->fyk);
    if (start)
        *start = p.start;
    if (end)
        *end = p.end;
}

// A group in neither range leaves the outputs untouched. Mud is tested first and wins if the
// ranges overlap.
void getGroupDistanceRange(const FileHeaderPtr &header, int groupIndex, double *start, double *end)
{
    if (inRange(getMudGroupRange(), groupIndex))
        getMudDistanceRange(header, start, end);
    else if (inRange(getDryGroupRange(), groupIndex))
        getDryDistanceRange(header, start, end);
}

double getSampleDistance(const FileHeaderPtr &header, int groupIndex, int sampleIndex)
{
    if (!header)
        return 0;
    ParamSet p;
    if (inRange(getMudGroupRange(), groupIndex))
        p = mudSet(header->fyk);
    else if (inRange(getDryGroupRange(), groupIndex))
        p = drySet(header->fyk);
    else
        return 0;
    // An unusable set has start 0, so the distance is 0 and the division below is never reached
    // with a zero rate.
    if (p.rate <= 0)
        return p.start;
    const double period = 1000.0 / p.rate;
    // The period is in microseconds, and the divisor 2000000 joins the conversion to seconds with
    // the halving for the return path. Sample 400 at 1000 kHz and 1500 m/s lies 0.3 m beyond
    // start. The clamp below keeps positions outside the trace within start..end.
    const double d = p.start + sampleIndex * period * p.speed / 2000000.0;
    return std::max(p.start, std::min(d, p.end));
}

double getWallDistance(const FileHeaderPtr &header, const AnaDataConstList *list, int direction, int groupIndex)
{
    const _ana_data_info *r = recordAt(list, groupIndex);
    // The direction is checked before it indexes nFirstWavePos. A null header is not caught here:
    // getSampleDistance then gives 0, not the sentinel.
    if (!r || direction < 0 || direction > 3)
        return kSentinel;
    return getSampleDistance(header, groupIndex, r->nFirstWavePos[direction]);
}

// Returns 1 when the width is taken from walls 1 and 3, 2 when it is taken from walls 0 and 2, and
// 0 for other shapes or unknown trench types, for which getTrenchWidth reports 0.
int trenchAxisOf(int holeShape, int trenchType)
{
    if (holeShape != 1)
        return 0;
    switch (trenchType) {
    case 0: case 2: case 3: return 1;
    case 1: case 4: case 5: return 2;
    default: return 0;
    }
}

int getTrenchAxis(const FileHeaderPtr &header)
{
    if (!header)
        return 0;
    return trenchAxisOf(header->fyk.nHoleShape, header->fyk.nTrenchType);
}

float getHoleDiameter(const FileHeaderPtr &header, const AnaDataConstList *list, int groupIndex)
{
    if (!header || !recordAt(list, groupIndex) || header->fyk.nHoleShape != 0)
        return float(kSentinel);
    const Walls w = wallsOf(header, list, groupIndex);
    // For a circle, half of one chord and the centre's distance from that chord form a right
    // triangle with the radius, so an off-centre probe still yields the true diameter. With walls
    // 0.2, 0.4, 0.8, 0.4 both formulas give 1.0. Averaging the two evens out readings that do not
    // fit a circle.
    const double d1 = std::sqrt((w.w[1] + w.w[3]) * (w.w[1] + w.w[3]) + (w.w[2] - w.w[0]) * (w.w[2] - w.w[0]));
    const double d2 = std::sqrt((w.w[0] + w.w[2]) * (w.w[0] + w.w[2]) + (w.w[1] - w.w[3]) * (w.w[1] - w.w[3]));
    return float(d1 * 0.5) + float(d2 * 0.5);
}

FloatPair getTrenchWidth(const FileHeaderPtr &header, const AnaDataConstList *list, int groupIndex)
{
    if (!header || !recordAt(list, groupIndex) || header->fyk.nHoleShape != 1)
        return {float(kSentinel), float(kSentinel)};
    const Walls w = wallsOf(header, list, groupIndex);
    switch (getTrenchAxis(header)) {
    case 1: {
        const float x = float(w.w[1] + w.w[3]);
        return {x, x};
    }
    case 2: {
        const float y = float(w.w[2] + w.w[0]);
        return {y, y};
    }
    default:
        return {0.f, 0.f};
    }
}

FloatPair getSquarePileSize(const FileHeaderPtr &header, const AnaDataConstList *list, int groupIndex)
{
    if (!header || !recordAt(list, groupIndex) || header->fyk.nHoleShape != 2)
        return {float(kSentinel), float(kSentinel)};
    const Walls w = wallsOf(header, list, groupIndex);
    return {float(w.w[1] + w.w[3]), float(w.w[2] + w.w[0])};
}

// Round holes fill just the first value and leave the second at 0. That 0 is not the sentinel, so
// averages and extremes count it as a real value.
FloatPair getSectionDiameter(const FileHeaderPtr &header, const AnaDataConstList *list, int groupIndex)
{
    if (!header)
        return {0.f, 0.f};
    switch (header->fyk.nHoleShape) {
    case 0: return {getHoleDiameter(header, list, groupIndex), 0.f};
    case 1: return getTrenchWidth(header, list, groupIndex);
    case 2: return getSquarePileSize(header, list, groupIndex);
    default: return {0.f, 0.f};
    }
}

// The two square sides are averaged as they stand, while the design diameter is converted from
// metres. A result of 0 means there is no usable design size.
double designSizeMM(const FileHeaderPtr &header)
{
    if (!header)
        return 0;
    const _fyk_file_header &h = header->fyk;
    if (h.nHoleShape == 2)
        return (double(h.nSquareSide1) + double(h.nSquareSide2)) * 0.5;
    // A damaged diameter judges nothing rather than everything.
    if (!std::isfinite(h.fDesignDiameter))
        return 0;
    return metresToMillimetres(h.fDesignDiameter);
}

FloatPair getAverageDiameter(const FileHeaderPtr &header, const AnaDataConstList *list, int first, int last)
{
    int f, l;
    if (!header || !resolveGroupRange(list, first, last, &f, &l))
        return {0.f, 0.f};
    // Summed in double: a float sum over a long hole drifts far enough that the average of one
    // width came out beside, even outside, its own minimum and maximum.
    double sum[2] = {0.0, 0.0};
    int count[2] = {0, 0};
    for (int i = f; i <= l; ++i) {
        const FloatPair v = getSectionDiameter(header, list, i);
        // The two values are filtered and counted separately, so a missing one does not dilute its
        // average. With nothing counted the average is 0.
        if (!isSentinel(v.first)) {
            sum[0] += v.first;
            ++count[0];
        }
        if (!isSentinel(v.second)) {
            sum[1] += v.second;
            ++count[1];
        }
    }
    return {count[0] ? float(sum[0] / count[0]) : 0.f, count[1] ? float(sum[1] / count[1]) : 0.f};
}

void getDiameterMinMax(const FileHeaderPtr &header, const AnaDataConstList *list, int first, int last,
                       float min[2], float max[2])
{
    int f, l;
    // The first valid value sets both extremes; starting from the 0 in lo would pin the minimum of
    // positive widths at 0. Without valid values both stay 0, and the outputs are written even for
    // a null header.
    bool seen[2] = {false, false};
    float lo[2] = {0.f, 0.f}, hi[2] = {0.f, 0.f};
    if (header && resolveGroupRange(list, first, last, &f, &l)) {
        for (int i = f; i <= l; ++i) {
            const FloatPair v = getSectionDiameter(header, list, i);
            const float c[2] = {v.first, v.second};
            for (int k = 0; k < 2; ++k) {
                if (isSentinel(c[k]))
                    continue;
                if (!seen[k]) {
                    lo[k] = hi[k] = c[k];
                    seen[k] = true;
                } else {
                    lo[k] = std::min(lo[k], c[k]);
                    hi[k] = std::max(hi[k], c[k]);
                }
            }
        }
    }
    for (int k = 0; k < 2; ++k) {
        if (min)
            min[k] = lo[k];
        if (max)
            max[k] = hi[k];
    }
}

FloatPair getDepthRange(const FileHeaderPtr &header, const AnaDataConstList *list, int first, int last)
{
    int f, l;
    // The inverted pair, minimum above maximum, signals an empty range, so callers must test for
    // it before using the depths.
    if (!header || !resolveGroupRange(list, first, last, &f, &l))
        return {2147483648.0f, -2147483648.0f};
    const double spacing = spacingOf(header);
    float lo = 2147483648.0f, hi = -2147483648.0f;
    for (int i = f; i <= l; ++i) {
        const float depth = float(list->at(i)->nDepthIndex * spacing / 1000.0);
        lo = std::min(lo, depth);
        hi = std::max(hi, depth);
    }
    return {lo, hi};
}

double getVerticality(const FileHeaderPtr &header, const AnaDataConstList *list, int refIndex, int groupIndex)
{
    if (!header || !list || list->size() < 2)
        return 0;
    const _ana_data_info *ri = recordAt(list, groupIndex);
    const _ana_data_info *rr = recordAt(list, refIndex);
    if (!ri || !rr)
        return 0;
    const double h = double(qint64(ri->nDepthIndex) - rr->nDepthIndex) * spacingOf(header) / 1000.0;
    // The group must lie deeper than the reference. Written as a negation, the test rejects NaN as
    // well as zero and negative heights.
    if (!(h > 0))
        return 0;
    const Walls wi = wallsOf(header, list, groupIndex);
    const Walls wr = wallsOf(header, list, refIndex);
    const double dxi = (wi.w[1] - wi.w[3]) * 1000.0, dyi = (wi.w[2] - wi.w[0]) * 1000.0;
    const double dxr = (wr.w[1] - wr.w[3]) * 1000.0, dyr = (wr.w[2] - wr.w[0]) * 1000.0;
    // Half the change of the wall difference is the sideways shift in millimetres. Over a height
    // in metres, the factor 0.1 makes it a percentage: 20 mm over 10 m gives 20 * 0.1 / 10 = 0.2.
    const double ex = (dxi - dxr) * 0.5;
    if (header->fyk.nHoleShape == 1)
        return std::fabs(ex) * 0.1 / h;
    // This standard compares the lengths of the two offsets, so their direction drops out; the
    // general case below takes the length of the shift between them.
    if (header->fyk.nTestStandard == 2)
        return std::fabs(0.5 * std::sqrt(dyi * dyi + dxi * dxi) - 0.5 * std::sqrt(dxr * dxr + dyr * dyr)) * 0.1 / h;
    const double ey = (dyi - dyr) * 0.5;
    return std::sqrt(ex * ex + ey * ey) * 0.1 / h;
}

// Measures each later record against the first of the span and keeps the largest value; a span of
// one record gives 0.
double getVerticalityByMax(const FileHeaderPtr &header, const AnaDataConstList *list, int first, int last)
{
    int f, l;
    if (!resolveGroupRange(list, first, last, &f, &l) || f >= l)
        return 0;
    double best = 0;
    for (int i = f + 1; i <= l; ++i)
        best = std::max(best, getVerticality(header, list, f, i));
    return best;
}

double getVerticalityAtBottom(const FileHeaderPtr &header, const AnaDataConstList *list, int first, int last)
{
    int f, l;
    if (!resolveGroupRange(list, first, last, &f, &l))
        return 0;
    return getVerticality(header, list, f, l);
}

float getHoleVolume(const FileHeaderPtr &header, const AnaDataConstList *list, int first, int last)
{
    int f, l;
    if (!header || header->fyk.nHoleShape != 0 || !resolveGroupRange(list, first, last, &f, &l) || f >= l)
        return 0.f;
    const double spacing = spacingOf(header);
    double sum = 0.0;   // a float sum drifts over thousands of slices
    double r0 = getHoleDiameter(header, list, f) * 0.5;
    for (int i = f; i < l; ++i) {
        const double r1 = getHoleDiameter(header, list, i + 1) * 0.5;
        // Depth indices are any int32 a file holds: their difference is taken in 64 bits.
        const double h = double(qint64(list->at(i + 1)->nDepthIndex) - list->at(i)->nDepthIndex) * spacing / 1000.0;
        // Volume of a truncated cone between neighbouring records, the constant being pi / 3.
        // Radii of 0.5 m over 1 m give 1.0472 * 0.75 = 0.785 cubic metres. r1 then becomes the
        // next slice's r0, so a diameter is worked out once per record.
        sum += 1.0471975511965976 * h * (r0 * r0 + r0 * r1 + r1 * r1);
        r0 = r1;
    }
    return float(sum);
}

// offX and offY are read as well as written, so callers must set them first: a record counts as a
// maximum only if its unhalved difference exceeds the incoming value. If none does, the first
// record of the span stands and the offset is 0.
void getMaxOffset(const FileHeaderPtr &header, const AnaDataConstList *list, int first, int last,
                  double *offX, double *offY, double *depthX, double *depthY)
{
    if (!header || !offX || !offY || !list || list->isEmpty())
        return;
    int f, l;
    if (!resolveGroupRange(list, first, last, &f, &l))
        l = f; // first after last: both records are first
    auto dxdy = [&](int g, double *dx, double *dy) {
        const Walls w = wallsOf(header, list, g);
        *dx = (w.w[1] - w.w[3]) * 1000.0;
        *dy = (w.w[2] - w.w[0]) * 1000.0;
    };
    double refX, refY;
    dxdy(f, &refX, &refY);
    int iX = f, iY = f;
    double bestX = *offX, bestY = *offY;
    for (int c = f; c <= l; ++c) {
        double dx, dy;
        dxdy(c, &dx, &dy);
        const double vx = std::fabs(dx - refX), vy = std::fabs(dy - refY);
        // The strict comparison keeps the earliest record when several share the maximum, which
        // decides the depth reported.
        if (vx > bestX) {
            bestX = vx;
            iX = c;
        }
        if (vy > bestY) {
            bestY = vy;
            iY = c;
        }
    }
    double dx, dy, unused;
    dxdy(iX, &dx, &unused);
    *offX = std::fabs(dx - refX) * 0.5;
    dxdy(iY, &unused, &dy);
    *offY = std::fabs(dy - refY) * 0.5;
    const double spacing = spacingOf(header);
    // Depths are counted from the list's first record, not from the start of the span.
    const int base = list->at(0)->nDepthIndex;
    if (depthX)
        *depthX = double(qint64(list->at(iX)->nDepthIndex) - base) * spacing / 1000.0;
    if (depthY)
        *depthY = double(qint64(list->at(iY)->nDepthIndex) - base) * spacing / 1000.0;
}

bool isDryGroup(const FileHeaderPtr &header, int groupIndex)
{
    if (!header)
        return false;
    const _fyk_file_header &f = header->fyk;
    // The end is exclusive: start 10 and count 5 cover 10..14. The sum is taken in 64 bits because
    // the fields could overflow an int.
    return f.nHoleMode > 3 && f.nDryStart <= groupIndex && qint64(groupIndex) < qint64(f.nDryStart) + f.nDryCount;
}

// Amplitudes within the threshold band are white, and beyond it the grey falls linearly to black
// at 2450 on either side. At 20 percent the band is -490..490, and 1470 gives 980 * 255 / 1960 =
// 127.5, truncated to 127.
int amplitudeToGray(int v, int percent)
{
    const int hi = percent * 2450 / 100;
    const int lo = percent * (-2450) / 100;
    if (lo <= v && v <= hi)
        return 255;
    double g;
    if (v > hi) {
        if (hi == 2450)
            return 0;
        g = std::trunc((2450.0 - v) * 255.0 / (2450.0 - hi));
    } else {
        if (hi == 2450 || lo == -2450)
            return 255;
        g = std::trunc((v + 2450.0) * 255.0 / (lo + 2450.0));
    }
    if (!(g <= 255))
        return 255;
    // Amplitudes past full scale make the quotient negative and are held at black.
    if (g < 0)
        return 0;
    return int(g);
}

