#include "views/CkSingleWaveAssistantWidget.h"

#include "views/AxisLabelRow.h"

#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "views/RulerScale.h"
#include "views/TextGround.h"
#include "views/WaveDistanceScale.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Amplitudes are drawn about the middle line, 2450 counts to half the drawing height.
constexpr double kAmplitudePerHeight = 4900.0;
constexpr int kNoFirstWave = -100;

} // namespace

CkSingleWaveAssistantWidget::CkSingleWaveAssistantWidget(QWidget *parent)
    : CkWaveWidgetBase(parent)
{
    // No focus until the page gives one: the record part reads 65436, which names no record.
    storeFocusWaveIndex(qint64(-100));
    setValueRange(0.0, 0.0);
    setDrawMargins(0, 0, 0, scaled(30));
}

int CkSingleWaveAssistantWidget::focusedGroup() const
{
    return int(quint16(quint64(focusWaveIndex()) & 0xFFFFu));
}

AnaDataConstPtr CkSingleWaveAssistantWidget::focusedRecord() const
{
    const int group = focusedGroup();
    if (group >= waveCount())
        return {};
    return wave(group);
}

// ---- events

void CkSingleWaveAssistantWidget::paintEvent(QPaintEvent *)
{
    if (isWaveListEmpty())
        return;
    QPainter painter(this);
    updateDrawArea(&painter);
    drawBackground(&painter);
    // The texts over the traces and first-wave lines: on a narrow panel the depth reaches the
    // centre, where the lines would otherwise cross out its digits.
    drawWaveData(&painter);
    drawInfoTexts(&painter);
    drawExtra(&painter);
}

void CkSingleWaveAssistantWidget::mousePressEvent(QMouseEvent *)
{
    // Taken here so that a press on a panel reaches no other view.
}

void CkSingleWaveAssistantWidget::mouseMoveEvent(QMouseEvent *event)
{
    setMousePos(qRound(event->localPos().x()), qRound(event->localPos().y()));
    update();
}

// ---- paint stages

void CkSingleWaveAssistantWidget::updateDrawArea(QPainter *painter)
{
    if (m_nSection == 0)
        setDrawMargins(scaled(40), scaled(30), 0, 0);
    else if (m_nSection == 1)
        setDrawMargins(0, scaled(30), scaled(40), 0);
    const QRect window = painter->window();
    const QMargins m = drawMargins();
    setDrawArea(QRectF(m.left(), m.top(), window.width() - m.left() - m.right(),
                       window.height() - m.top() - m.bottom()));
    double start = 0.0, end = 0.0;
    waveDistanceRange(fileHeader(), &start, &end);
    setValueRange(start, end);
}

void CkSingleWaveAssistantWidget::drawBackground(QPainter *painter)
{
    const QRectF area = drawArea();
    const double x = area.x(), y = area.y(), w = area.width(), h = area.height();
    const double hw = w / 2;
    const double c = x + hw;
    const double a = y - scaled(2);

    painter->save();
    painter->fillRect(painter->window(), Qt::white);
    QFont font = painter->font();
    font.setPixelSize(scaled(10));
    font.setWeight(50);
    painter->setFont(font);
    const QFontMetricsF metrics(font);

    painter->setPen(QColor(173, 216, 230));
    painter->drawLine(QLineF(x, y + h / 2, x + w, y + h / 2));
    painter->setPen(Qt::black);
    painter->drawLine(QLineF(c, y, c, y + h));
    painter->drawLine(QLineF(x, a, x + w, a));

    double start = 0.0, end = 0.0;
    valueRange(&start, &end);
    const int major = scaled(8), minor = scaled(4);
    // Labels stay inside the panel and clear of each other.
    AxisLabelRow labels(font, painter->device(), 0.0, double(width()), double(scaled(4)));
    painter->drawLine(QLineF(c, a - major, c, a));
    // A range that is not set (no part of the hole holds the record) gives no ticks.
    const QVector<RulerTick> ticks = rulerTicks(float(end), float(hw));
    QVector<RulerTick> left, right;
    for (const RulerTick &tick : ticks) {
        const double xi = tick.right ? c + tick.offset : c - tick.offset;
        painter->drawLine(QLineF(xi, a - (tick.major ? major : minor), xi, a));
        if (tick.major)
            (tick.right ? right : left).append(tick);
    }
    // The end labels are kept inside the axis.
    const auto label = [&](const RulerTick &tick, bool end) {
        const double xi = tick.right ? c + tick.offset : c - tick.offset;
        const QString text = QString::asprintf("%d", tick.mm);
        const QRectF bounds = metrics.boundingRect(text);
        const double tw = std::max(bounds.width(), metrics.horizontalAdvance(text)) + scaled(2), th = bounds.height() + scaled(2);
        double l = xi - tw / 2;
        // Moved towards the centre line, a little more where the label comes close to an edge.
        if (!tick.right)
            l += (xi - tw / 2 - scaled(2) <= 0) ? scaled(2) : scaled(1);
        else
            l -= (xi + tw / 2 + scaled(2) >= x + w) ? scaled(2) : scaled(1);
        if (end ? !labels.placeEnd(l + tw / 2, tw, x, x + w, &l) : !labels.place(l, l + tw))
            return;
        painter->drawText(QRect(int(l), int(a - major - th), int(tw), int(th)), Qt::AlignCenter, text);
    };
    AxisLabelRow::placeOutward(left, right, label, [&] {
        const QString zero = QStringLiteral("0");
        const QRectF zb = metrics.boundingRect(zero);
        const QRect zeroRect(int(c - zb.width() / 2), int(a - major - zb.height()), int(zb.width() + scaled(2)),
                             int(zb.height()));
        if (labels.place(zeroRect.left(), zeroRect.left() + zeroRect.width()))
            painter->drawText(zeroRect, Qt::AlignCenter, zero);
    });
    painter->restore();
}

void CkSingleWaveAssistantWidget::drawInfoTexts(QPainter *painter)
{
    const AnaDataConstPtr record = focusedRecord();
    const FileHeaderPtr &header = fileHeader();
    if (!record || !header)
        return;
    const QRectF area = drawArea();
    painter->save();
    QFont font = painter->font();
    font.setPixelSize(scaled(12));
    font.setWeight(50);
    painter->setFont(font);
    painter->setPen(Qt::blue);
    const QRect box(int(area.x() + 5), int(area.y()) + int(area.height() / 2), int(area.width() - scaled(10)),
                    int(area.height() / 2));
    const bool yy = m_nSection == 1;
    // Each text on a white ground: the traces and first-wave lines under it do not cross it out.
    const auto text = [painter](const QRect &r, int flags, const QString &t) {
        TextGround::fill(*painter, r, flags, t, scaled(1));
        painter->drawText(r, flags, t);
    };
    text(box, Qt::AlignLeft | Qt::AlignTop, yy ? QStringLiteral("Y") : QStringLiteral("X"));
    text(box, Qt::AlignRight | Qt::AlignTop, yy ? QStringLiteral("Y'") : QStringLiteral("X'"));
    const float depth = float(record->nDepthIndex) * header->fyk.fEncoderSpacing / 1000.0f;
    const QString depthText = QStringLiteral("%1%2 m")
                                  .arg(tr("D: "))
                                  .arg(double(depth), 0, 'f', ReportOptions.nDepthDecimalPlaces == 0 ? 2 : 3);
    // On a panel too narrow for the depth between the margins it takes the margins as well.
    QRect depthBox = box;
    if (QFontMetrics(font, painter->device()).horizontalAdvance(depthText) > box.width())
        depthBox = QRect(scaled(2), box.top(), std::max(box.width(), width() - scaled(4)), box.height());
    text(depthBox, Qt::AlignLeft | Qt::AlignBottom, depthText);
    painter->restore();
}

void CkSingleWaveAssistantWidget::drawWaveData(QPainter *painter)
{
    const AnaDataConstPtr record = focusedRecord();
    const FileHeaderPtr &header = fileHeader();
    if (!record || !header)
        return;
    const int sampleLen = std::min<int>(header->fyk.nSampleLen, MAX_SAMPLE_LEN);
    const QRectF area = drawArea();
    const double x = area.x(), y = area.y(), w = area.width(), h = area.height();
    double start = 0.0, end = 0.0;
    valueRange(&start, &end);
    // Without a range (the record in no part of the hole), samples or room the panel keeps its
    // axis and texts and draws no trace.
    if (sampleLen <= 0 || !(end > 0.0) || !std::isfinite(end) || !std::isfinite(start) || !(w > 0.0)
        || !(h > 0.0))
        return;
    const double hw = w / 2;
    const double c = x + hw;
    // The record's own distances on the file's scale, as in the wave list below (the same as
    // the file's range unless the hole is mixed).
    double rs = start, re = end;
    recordDistanceRange(header, focusedGroup(), &rs, &re);
    const double d = std::abs(hw * rs / end);
    const double span = re == end ? hw : hw * re / end;
    const double step = (span - d) / sampleLen;
    const double m = y + h / 2;
    if (!std::isfinite(d) || !std::isfinite(step))
        return;

    const int leftChannel = m_nSection == 1 ? 2 : 1;
    const int rightChannel = m_nSection == 1 ? 0 : 3;

    painter->save();
    painter->scale(1, 1);
    QVector<QPointF> points;
    points.reserve(sampleLen + 2);
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        const int channel = left ? leftChannel : rightChannel;
        const double sign = left ? -1.0 : 1.0;
        const int16_t *samples = record->nData[channel];
        points.clear();
        points.append(QPointF(c, m));
        points.append(QPointF(c + sign * d, m));
        for (int k = 0; k < sampleLen; ++k) {
            double yk = m - samples[k] * h / kAmplitudePerHeight;
            yk = std::max(y, std::min(y + h, yk));
            points.append(QPointF(c + sign * (d + k * step), yk));
        }
        painter->setPen(QPen(Qt::black, 1.0, Qt::SolidLine));
        painter->drawPolyline(points.constData(), points.size());

        // A stored position outside the trace names no sample: no line.
        const int first = record->nFirstWavePos[channel];
        if (first != kNoFirstWave && first >= 0 && first < sampleLen) {
            const double xf = c + sign * (d + first * step);
            painter->setPen(QPen(Qt::red, 2.0, Qt::SolidLine));
            painter->drawLine(QLineF(xf, y, xf, y + h));
        }
    }
    painter->restore();
}
