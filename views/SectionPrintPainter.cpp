#include "views/SectionPrintPainter.h"

#include "views/AxisLabelRow.h"

#include "core/CurrentFileInfo.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/ReportDepthScale.h"
#include "views/SectionLayout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Halves away from zero.
int nearest(double v)
{
    return int(std::lround(v));
}

// Beyond this no distance axis is drawn (a damaged range; real ranges end within metres).
constexpr double kMaxAxisMM = 1.0e6;

struct Columns {
    QSharedPointer<QImage> image[2];
};

// Rows first..last of both images stretched into the band from top, height h.
void drawBand(QPainter &painter, const SectionLayout &lay, const Columns &cols, int first, int last, int top, int h)
{
    if (h <= 0 || last < first)
        return;
    for (int c = 0; c < 2; ++c) {
        const QImage &img = *cols.image[c];
        if (img.isNull() || first >= img.height())
            continue;
        const int rows = std::min(last, img.height() - 1) - first + 1;
        const int x = c == 0 ? lay.xL() : lay.xR();
        const int w = c == 0 ? lay.wL() : lay.wR();
        painter.drawImage(QRectF(x, top, w, h), img, QRectF(0, first, img.width(), rows));
    }
}

void drawSegments(QPainter &painter, const QVector<QPoint> &points)
{
    for (const QLine &l : CkGrayDataHelperWidget::segments(points)) {
        const QPoint pair[2] = {l.p1(), l.p2()};
        painter.drawPolyline(pair, 2);
    }
}

// A label centred on x in a box one scaled(2) larger than its text, its bottom at bottom; left
// out when it would touch a label already on the axis or leave it. An end label is instead moved
// inward as far as it would leave the axis.
void axisLabel(QPainter &painter, AxisLabelRow &labels, const QString &text, double x, int bottom, bool end = false)
{
    const QFontMetricsF fm(painter.font(), painter.device());
    const int s2 = scaled(2, true);
    const QRectF t = fm.boundingRect(text);
    const double w = s2 + std::max(t.width(), fm.horizontalAdvance(text));
    const double h = s2 + t.height();
    double left = x - w / 2;
    if (end ? labels.placeEnd(x, w, -1.0e9, 1.0e9, &left) : labels.place(left, left + w))
        painter.drawText(QRectF(left, bottom - h, w, h), Qt::AlignCenter, text);
}

} // namespace

void SectionPrintPainter::draw(QPainter &painter, const QRect &rect, int section, bool gray,
                               const FileHeaderPtr &header, const QPen &callerPen)
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    const int n = model->groupCount();
    if (!header || n <= 1 || (section != 0 && section != 1))
        return;
    const _fyk_file_header &h = header->fyk;
    const SectionLayout lay(rect, section, true, false, n);
    const int a = scaled(48, true);
    const int s1 = scaled(1, true), s4 = scaled(4, true), s8 = scaled(8, true);
    const int y1 = lay.y1();
    const int y2 = rect.bottom();
    const AnaDataConstPtr lastRecord = model->anaData(n - 1);
    const double lastDepth = lastRecord ? ReportDepthScale::recordDepth(h, *lastRecord) : 0.0;
    const ReportDepthScale scale(lastDepth, y1, y2 - y1 + 1, scaled(30, true));
    // Without a depth below 0 m nothing has a place: the frame and the titles only.
    const int yEnd = scale.isValid() ? scale.endY() : y1;
    const int xL = lay.xL(), xR = lay.xR(), imageEnd = lay.imageEnd();

    // ---- 1, 2: the images band by band, and the first-wave points
    QVector<QPoint> line[2];
    if (scale.isValid()) {
        Columns cols;
        for (int c = 0; c < 2; ++c) {
            const int d = lay.direction(SectionLayout::Column(c));
            cols.image[c] = gray ? model->grayImage(d) : model->colorImage(d);
        }
        const double step = scale.stepMetres();
        const double bandH = scale.pitch();
        const double spacing = h.fEncoderSpacing;
        const int samples = std::min(int(h.nSampleLen), MAX_SAMPLE_LEN);
        const auto addPoints = [&](int g, const _ana_data_info &r) {
            const double yy = scale.y(ReportDepthScale::recordDepth(h, r));
            const int y = yy <= y1 ? y1 : (yy >= yEnd ? yEnd : int(yy));
            for (int c = 0; c < 2; ++c) {
                const auto column = SectionLayout::Column(c);
                const int pos = r.nFirstWavePos[lay.direction(column)];
                int x = CkGrayDataHelperWidget::kNoPoint;
                if (pos < 0 || pos >= samples || !lay.sampleX(column, g, pos, &x))
                    x = CkGrayDataHelperWidget::kNoPoint;
                line[c].append(QPoint(x, y));
            }
        };
        // A band runs from its reference record to the record a step deeper, both rows
        // included, and fills the height between their depths.
        AnaDataConstPtr ref = model->anaData(0);
        int startRow = 0;
        int lastRow = -1;
        bool open = false;
        for (int g = 0; ref && g < n; ++g) {
            const AnaDataConstPtr r = model->anaData(g);
            if (!r)
                break;
            lastRow = g;
            open = true;
            addPoints(g, *r);
            if (double(qint64(r->nDepthIndex) - ref->nDepthIndex) * spacing / 1000.0 >= step) {
                // Both edges rounded from their depths, so each band starts on the row where the
                // one above it ended: no white row between them, whatever the rounding.
                const double refDepth = ReportDepthScale::recordDepth(h, *ref);
                const double closeDepth = ReportDepthScale::recordDepth(h, *r);
                const int top = y1 + nearest(refDepth / step * bandH);
                drawBand(painter, lay, cols, startRow, g, top, y1 + nearest(closeDepth / step * bandH) - top);
                startRow = g;
                ref = r;
                open = false;
            }
        }
        if (open && ref) {
            const double refDepth = ReportDepthScale::recordDepth(h, *ref);
            if (lastDepth > refDepth) {
                const int top = y1 + nearest(refDepth / step * bandH);
                drawBand(painter, lay, cols, startRow, lastRow, top, int(y1 + lastDepth / step * bandH) - top);
            }
        }
    }

    // ---- 3: header band
    const int yMid = int(rect.top() + (a + 1) * 0.5);
    const double halfW = (imageEnd - xL + 1) * 0.5;
    const int cx = int(xL + halfW);
    painter.setPen(callerPen);
    painter.drawLine(xL, yEnd, imageEnd, yEnd);
    painter.drawLine(xL, rect.top(), imageEnd, rect.top());
    painter.drawLine(xL, y1, imageEnd, y1);
    painter.drawLine(xL, yMid, imageEnd, yMid);
    painter.drawLine(cx, rect.top(), cx, yMid);
    painter.drawLine(xL, rect.top(), xL, y1);
    const QSize titleSize(int(halfW), int((a + 1) * 0.5));
    if (section == 0) {
        painter.drawLine(imageEnd + 1, rect.top(), imageEnd + 1, yEnd);
        painter.drawText(QRect(QPoint(xL, rect.top()), titleSize), Qt::AlignCenter, QStringLiteral("X(m)"));
        painter.drawText(QRect(QPoint(cx, rect.top()), titleSize), Qt::AlignCenter, QStringLiteral("X'(m)"));
    } else {
        const bool besideOthers = ReportOptions.bPYLines || ReportOptions.bPnt3D || sectionMode() == 1
            || sectionMode() == 2;
        if (!besideOthers)
            painter.drawLine(xL, y1, xL, yEnd);
        painter.drawLine(imageEnd, rect.top(), imageEnd, y1);
        painter.drawText(QRect(QPoint(xL, rect.top()), titleSize), Qt::AlignCenter, QStringLiteral("Y(m)"));
        painter.drawText(QRect(QPoint(cx, rect.top()), titleSize), Qt::AlignCenter, QStringLiteral("Y'(m)"));
    }
    if (!scale.isValid())
        return;

    // ---- 4: distance axis in the lower header row
    double maxEnd = 0.0;
    double s = 0.0, e = 0.0;
    if (getMudGroupRange().first >= 0) {
        getMudDistanceRange(header, &s, &e);
        maxEnd = e;
    }
    if (getDryGroupRange().first >= 0) {
        getDryDistanceRange(header, &s, &e);
        maxEnd = std::max(maxEnd, e);
    }
    const double E = maxEnd * 1000.0;
    const QPen black(Qt::black);
    QPen dashed(Qt::gray);
    dashed.setStyle(Qt::DashLine);
    painter.setPen(black);
    const double cxD = xL + halfW;
    // Ticks (and the grid) first; then the labels: the outermost of each side, kept and moved
    // inside the axis where they would leave it, so the axis always shows how far it reaches;
    // then the centre's; then outward on both sides alike, so that where the steps lie closer
    // than the labels are wide (a long recording in a narrow column) inner ones give way.
    AxisLabelRow labels(painter.font(), painter.device(), xL, imageEnd + 1, s4);
    struct Label {
        QString text;
        double x;
    };
    QVector<Label> left, right;
    if (E >= 1.0 && E < kMaxAxisMM) {
        const int g = int(std::floor(E / 3000.0 + 1.0));
        const int minor = 100 * g, major = 500 * g;
        for (int d = minor; d <= int(E); d += minor) {
            for (int side = 0; side < 2; ++side) {
                const double off = d * halfW / E;
                const int x = int(side == 0 ? cxD - off : cxD + off);
                const bool isMajor = d % major == 0;
                painter.drawLine(x, y1, x, y1 - (isMajor ? s8 : s4));
                if (ReportOptions.bVGrid) {
                    painter.setPen(dashed);
                    painter.drawLine(x, y1, x, yEnd);
                    painter.setPen(black);
                }
                // Boxes nudged towards the centre.
                if (isMajor)
                    (side == 0 ? left : right).append({QString::asprintf("%.1f", d / 1000.0), double(side == 0 ? x + s1 : x - s1)});
            }
        }
    }
    AxisLabelRow::placeOutward(
        left, right, [&](const Label &l, bool end) { axisLabel(painter, labels, l.text, l.x, y1 - s8, end); },
        [&] { axisLabel(painter, labels, QStringLiteral("0.0"), cxD - s1, y1 - s8); });
    painter.drawLine(int(cxD), y1, int(cxD), y1 - s8);
    painter.drawLine(int(cxD), y1, int(cxD), yEnd);

    // ---- 5: ruler strip and its edge
    painter.fillRect(QRect(QPoint(lay.stripLeft(), y1), QPoint(lay.stripRight(), y2)), Qt::white);
    painter.drawLine(lay.edgeX(), y1, lay.edgeX(), yEnd);

    // ---- 6: horizontal grid at the steps of the depth scale
    if (ReportOptions.bHGrid) {
        painter.setPen(dashed);
        for (int i = 0; i < scale.stepCount(); ++i) {
            const int y = scale.tickY(i);
            painter.drawLine(xL, y, xR, y);
            painter.drawLine(xR, y, imageEnd, y);
        }
    }

    // ---- 7: first-wave lines
    if (ReportOptions.bLine) {
        painter.setPen(QPen(Qt::green, scaled(ReportOptions.nLineWidth, true)));
        drawSegments(painter, line[0]);
        drawSegments(painter, line[1]);
    }
}
