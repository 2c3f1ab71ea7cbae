#include "views/ResultTableRows.h"

#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"

#include <QtGlobal>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

namespace {

// Metres to whole millimetres, halves away from zero; values no int holds are pinned to its
// ends (a damaged record must not make the conversion undefined).
int wholeMM(double metres)
{
    const double mm = metres * 1000.0;
    if (!std::isfinite(mm))
        return 0;
    if (mm >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (mm <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return qRound(mm);
}

// The diameter threshold (mm), truncated; a size that is not finite marks nothing.
int diameterThreshold(const FileHeaderPtr &header)
{
    const double t = designSizeMM(header) - std::fabs(double(header->fyk.fDiameterTolerance));
    if (!std::isfinite(t) || t <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (t >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(t);
}

// The records that have rows, before the interval rule: false when none.
bool groupSpan(const FileHeaderPtr &header, const AnaDataConstList &list, int *first, int *last)
{
    if (!header || list.isEmpty())
        return false;
    const _fyk_file_header &h = header->fyk;
    *first = 0;
    *last = list.size() - 1;
    if (h.nTableDepthRange == 0)
        return true;
    // A start after the end builds nothing; -1 and ends beyond the list follow the one range
    // rule of the computations.
    if (h.nCalcEnd >= 0 && h.nCalcStart > h.nCalcEnd)
        return false;
    return resolveGroupRange(&list, h.nCalcStart, h.nCalcEnd, first, last);
}

double depthOf(const _ana_data_info *record, double spacing)
{
    return record ? record->nDepthIndex * spacing / 1000.0 : 0.0;
}

// What every row of one build reads from the header and the report options.
struct RowRules {
    int threshold;
    bool squarePile;
    int depthDecimals;
    int verticalityDecimals;
    float verticalityTolerance;
    double spacing;

    explicit RowRules(const FileHeaderPtr &header)
        : threshold(diameterThreshold(header))
        , squarePile(header->fyk.nHoleShape == 2)
        , depthDecimals(ReportOptions.nDepthDecimalPlaces != 0 ? 3 : 2)
        , verticalityDecimals(ReportOptions.nVerticalityDecimalPlaces != 0 ? 3 : 2)
        , verticalityTolerance(header->fyk.fVerticalityTolerance)
        , spacing(std::isfinite(header->fyk.fEncoderSpacing) ? double(header->fyk.fEncoderSpacing) : 0.0)
    {
    }
};

// One row: its seven texts, the diameter it is judged by, and which of its cells are marked.
struct Row {
    QStringList cells;
    float compared = 0.0f;
    bool diameterMarked = false;
    bool verticalityMarked = false;
};

// An integer as QString::number writes it, without the locale's machinery (half of a pen
// stroke's row texts went there).
QString decimal(int value)
{
    char text[16];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return QString::fromLatin1(text, int(end.ptr - text));
}

Row rowOf(const RowRules &rules, const FileHeaderPtr &header, const AnaDataConstList &list, int i)
{
    static const int kDirections[4] = {1, 3, 2, 0};
    const _ana_data_info *record = list.at(i).get();
    Row row;
    row.cells.reserve(7);
    row.cells << QString::number(depthOf(record, rules.spacing), 'f', rules.depthDecimals);
    for (int d : kDirections)
        row.cells << decimal(wholeMM(getSampleDistance(header, i, record ? record->nFirstWavePos[d] : 0)));

    const FloatPair size = getSectionDiameter(header, &list, i);
    if (rules.squarePile) {
        row.cells << QStringLiteral("%1 | %2").arg(wholeMM(size.first)).arg(wholeMM(size.second));
        row.compared = float((double(size.first) + double(size.second)) / 2.0 * 1000.0);
    } else {
        row.cells << decimal(wholeMM(size.first));
        row.compared = float(double(size.first) * 1000.0);
    }
    row.diameterMarked = double(rules.threshold) > double(row.compared);

    const double verticality = getVerticality(header, &list, 0, i);
    row.cells << QString::number(verticality, 'f', rules.verticalityDecimals);
    row.verticalityMarked = verticality > double(rules.verticalityTolerance);
    return row;
}

void appendMarks(QVector<int> *marks, const Row &row, int index)
{
    if (row.diameterMarked)
        *marks << ResultTableRows::markOf(index, 5);
    if (row.verticalityMarked)
        *marks << ResultTableRows::markOf(index, 6);
}

void scalarInputs(int recordCount, int (&out)[7])
{
    const std::pair<int, int> mud = getMudGroupRange(), dry = getDryGroupRange();
    const int now[7] = {recordCount, mud.first, mud.second, dry.first, dry.second,
                        int(ReportOptions.nDepthDecimalPlaces), int(ReportOptions.nVerticalityDecimalPlaces)};
    std::memcpy(out, now, sizeof now);
}

// How the sections are drawn is no input of a row: the header is compared around these.
constexpr size_t kZoomAt = offsetof(_fyk_file_header, nZoomScale);
constexpr size_t kZoomEnd = kZoomAt + sizeof(_fyk_file_header::nZoomScale);
constexpr size_t kColourAt = offsetof(_fyk_file_header, bColorImage);
constexpr size_t kColourEnd = kColourAt + sizeof(_fyk_file_header::bColorImage);
static_assert(kZoomEnd <= kColourAt, "zoom before the image kind");

} // namespace

ResultTableRows ResultTableRows::build(const FileHeaderPtr &header, const AnaDataConstList &list)
{
    ResultTableRows out;
    int first = 0, last = -1;
    if (!groupSpan(header, list, &first, &last))
        return out;
    const RowRules rules(header);
    const bool byInterval = header->fyk.nTableOutputMode != 0;
    const float interval = header->fyk.fTableInterval;

    const int count = last - first + 1;
    out.rows.reserve(count);
    out.groups.reserve(count);
    out.compared.reserve(count);

    float lastDepth = -1.0f;
    for (int i = first; i <= last; ++i) {
        if (byInterval) {
            const double depth = depthOf(list.at(i).get(), rules.spacing);
            // Depths lie whole millimetres apart; a shortfall below a tenth of one is rounding
            // (a 0.1 m interval must not pass over the point 0.1 m further down).
            if (lastDepth > -1.0f && double(interval) - (depth - double(lastDepth)) > 1e-4)
                continue;
            lastDepth = float(depth);
        }
        const Row row = rowOf(rules, header, list, i);
        appendMarks(&out.marks, row, out.rows.size());
        out.rows << row.cells;
        out.groups << i;
        out.compared << row.compared;
    }
    return out;
}

bool ResultTableRows::rebuildRecords(const FileHeaderPtr &header, const AnaDataConstList &list, int first, int last,
                                     int *fromRow, int *toRow)
{
    *fromRow = 0;
    *toRow = -1;
    // With the interval rule a record's depth decides whether it has a row at all.
    if (!header || header->fyk.nTableOutputMode != 0 || first < 0 || last < first)
        return false;
    int spanFirst = 0, spanLast = -1;
    if (!groupSpan(header, list, &spanFirst, &spanLast))
        return groups.isEmpty();
    // The rows must be those of this list: one per record of the span, in order.
    if (groups.size() != spanLast - spanFirst + 1 || groups.first() != spanFirst || groups.last() != spanLast)
        return false;
    // Every row's verticality is taken against record 0.
    if (first == 0)
        last = spanLast;
    const int from = std::max(first, spanFirst) - spanFirst;
    const int to = std::min(last, spanLast) - spanFirst;
    if (from > to)
        return true;
    *fromRow = from;
    *toRow = to;

    const RowRules rules(header);
    QVector<int> fresh;
    fresh.reserve(2 * (to - from + 1));
    for (int r = from; r <= to; ++r) {
        const Row row = rowOf(rules, header, list, spanFirst + r);
        appendMarks(&fresh, row, r);
        rows[r] = row.cells;
        compared[r] = row.compared;
    }
    // The marks stay in row order: the rebuilt rows' marks take the place of their old ones.
    const auto before = [](int a, int b) { return quint32(a) < quint32(b); };
    const int at = int(std::lower_bound(marks.cbegin(), marks.cend(), markOf(from, 0), before) - marks.cbegin());
    const int old = int(std::lower_bound(marks.cbegin(), marks.cend(), markOf(to + 1, 0), before) - marks.cbegin()) - at;
    const int grow = fresh.size() - old;
    if (grow > 0) {
        marks.resize(marks.size() + grow);
        std::move_backward(marks.begin() + at + old, marks.end() - grow, marks.end());
    } else if (grow < 0) {
        std::move(marks.begin() + at + old, marks.end(), marks.begin() + at + fresh.size());
        marks.resize(marks.size() + grow);
    }
    std::copy(fresh.cbegin(), fresh.cend(), marks.begin() + at);
    return true;
}

void ResultTableRows::Inputs::take(const FileHeaderPtr &h, int recordCount)
{
    held = bool(h);
    if (h)
        header = h->fyk;
    scalarInputs(recordCount, scalars);
}

bool ResultTableRows::Inputs::matches(const FileHeaderPtr &h, int recordCount) const
{
    if (!held || !h)
        return false;
    int now[7];
    scalarInputs(recordCount, now);
    const char *a = reinterpret_cast<const char *>(&header);
    const char *b = reinterpret_cast<const char *>(&h->fyk);
    return std::memcmp(now, scalars, sizeof now) == 0 && std::memcmp(a, b, kZoomAt) == 0
           && std::memcmp(a + kZoomEnd, b + kZoomEnd, kColourAt - kZoomEnd) == 0
           && std::memcmp(a + kColourEnd, b + kColourEnd, sizeof header - kColourEnd) == 0;
}
