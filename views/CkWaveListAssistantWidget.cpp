#include "views/CkWaveListAssistantWidget.h"

#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "views/TraceEnvelope.h"
#include "views/WaveDistanceScale.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Amplitudes are drawn around the middle of the 14-bit scale, 2450 counts to a row height.
constexpr double kAmplitudeMiddle = 1225.0;
constexpr double kAmplitudeSpan = 2450.0;

} // namespace

CkWaveListAssistantWidget::CkWaveListAssistantWidget(QWidget *parent)
    : CkWaveWidgetBase(parent)
{
    setValueRange(0.0, 0.0);
    setDrawMargins(scaled(40), 0, 0, 0);
}

void CkWaveListAssistantWidget::setSection(int section)
{
    m_nSection = qint16(quint16(section));
    if (m_nSection != 0)
        setDrawMargins(0, 0, scaled(40), 0);
    else
        setDrawMargins(scaled(40), 0, 0, 0);
}

void CkWaveListAssistantWidget::scrollBy(int delta)
{
    const qint64 start = qint64(m_nStartWaveIdx) + delta;
    m_nStartWaveIdx = int(std::max<qint64>(0, std::min<qint64>(start, waveCount())));
    update();
}

void CkWaveListAssistantWidget::setFileHeader(FileHeaderPtr header)
{
    m_nStartWaveIdx = 0;
    CkWaveWidgetBase::setFileHeader(std::move(header));
    ++m_nGeneration;
}

void CkWaveListAssistantWidget::refresh()
{
    ++m_nGeneration;
    update();
}

bool CkWaveListAssistantWidget::isFocusedRow(int row) const
{
    return int16_t(quint16(quint64(focusWaveIndex()) & 0xFFFFu)) == m_nStartWaveIdx + row;
}

// ---- mouse

void CkWaveListAssistantWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos(qRound(event->localPos().x()), qRound(event->localPos().y()));
    setMousePos(pos.x(), pos.y());
    if (isWaveListEmpty())
        return;
    if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton
        || event->modifiers() != Qt::NoModifier) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QRectF area = drawArea();
    if (!area.contains(pos) || !(m_dRowHeight > 0.0))
        return;
    const int row = int(std::floor((pos.y() - area.top()) / m_dRowHeight));
    if (row < m_nShowRows) {
        const int group = m_nStartWaveIdx + row;
        setFocusWaveIndex(focusWithGroup(group));
        emit focusWaveIndexChanged(qlonglong(group));
    }
    update();
}

void CkWaveListAssistantWidget::mouseMoveEvent(QMouseEvent *event)
{
    setMousePos(qRound(event->localPos().x()), qRound(event->localPos().y()));
    update();
}

void CkWaveListAssistantWidget::wheelEvent(QWheelEvent *event)
{
    // The list page scrolls (it filters the wheel events of both drawings); the event goes on to
    // the parents.
    QWidget::wheelEvent(event);
}

// ---- paint stages

void CkWaveListAssistantWidget::updateDrawArea(QPainter *painter)
{
    if (isWaveListEmpty())
        return;
    const QRect window = painter->window();
    const QMargins m = drawMargins();
    setDrawArea(QRectF(m.left(), m.top(), window.width() - m.left() - m.right(),
                       window.height() - m.top() - m.bottom()));
    double start = 0.0, end = 0.0;
    waveDistanceRange(fileHeader(), &start, &end);
    setValueRange(start, end);
    m_nShowRows = std::min(m_nRowsPerPage, waveCount() - m_nStartWaveIdx);
    m_dRowHeight = drawArea().height() / m_nRowsPerPage;
}

void CkWaveListAssistantWidget::drawBackground(QPainter *painter)
{
    m_bFromPicture = false;
    if (isWaveListEmpty())
        return;
    // On a raster target (the screen's backing store, a grab) the rows are kept as one picture;
    // any other target (a recording, a printer) gets the primitives themselves.
    const bool keepPicture = painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster
        && painter->worldTransform().type() == QTransform::TxNone;
    if (!keepPicture) {
        paintRows(painter);
        return;
    }
    const PictureKey key = pictureKey(painter);
    if (m_picture.isNull() || !(key == m_pictureKey)) {
        const QSize size = painter->window().size() * key.pixelRatio;
        if (m_picture.size() != size)
            m_picture = QImage(size, QImage::Format_RGB32);
        m_picture.setDevicePixelRatio(key.pixelRatio);
        QPainter p(&m_picture);
        p.setFont(painter->font());
        p.setPen(painter->pen());
        p.setBrush(painter->brush());
        p.setRenderHints(painter->renderHints());
        p.setLayoutDirection(painter->layoutDirection());
        paintRows(&p);
        paintTraces(&p);
        p.end();
        m_pictureKey = key;
    }
    painter->drawImage(QPointF(0, 0), m_picture);
    m_bFromPicture = true;
}

void CkWaveListAssistantWidget::drawWaveData(QPainter *painter)
{
    if (isWaveListEmpty() || m_bFromPicture)
        return;
    paintTraces(painter);
}

void CkWaveListAssistantWidget::paintRows(QPainter *painter)
{
    const QRectF area = drawArea();
    const double x = area.x(), y = area.y(), w = area.width(), h = area.height();
    const QMargins margins = drawMargins();
    const FileHeaderPtr &header = fileHeader();

    painter->save();
    painter->fillRect(painter->window(), Qt::white);
    QFont font = painter->font();
    font.setPixelSize(scaled(10));
    font.setWeight(50);
    painter->setFont(font);

    if (m_nSection == 0)
        painter->drawLine(QLineF(x, 0, x, y + h + margins.bottom()));
    else
        painter->drawLine(QLineF(x + w, 0, x + w, y + h + margins.bottom()));

    const char *format = ReportOptions.nDepthDecimalPlaces == 0 ? "%.2f" : "%.3f";
    double t = y;
    for (int i = 0; i < m_nShowRows; ++i, t += m_dRowHeight) {
        const double m = t + m_dRowHeight * 0.5;
        painter->setPen(isFocusedRow(i) ? QColor(Qt::red) : QColor(Qt::black));
        const AnaDataConstPtr &record = wave(m_nStartWaveIdx + i);
        // Without a header (no encoder spacing) a row has its tick but no depth.
        QString text;
        if (header && record) {
            const float depth = float(record->nDepthIndex) * header->fyk.fEncoderSpacing / 1000.0f;
            text = QString::asprintf(format, double(depth));
        }
        if (m_nSection == 0) {
            const QRect box(int(x - margins.left() + scaled(2)), int(t), scaled(40), int(m_dRowHeight - scaled(2)));
            painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
            painter->drawLine(QLineF(x - scaled(8), m, x, m));
        } else {
            const QRect box(int(x + w), int(t), scaled(40), int(m_dRowHeight - scaled(2)));
            painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
            painter->drawLine(QLineF(x + w, m, x + w + scaled(8), m));
        }
    }
    // The centre line keeps the pen of the last row (red when that row is focused).
    painter->drawLine(QLineF(x + w / 2, y, x + w / 2, y + h));
    painter->restore();
}

void CkWaveListAssistantWidget::paintTraces(QPainter *painter)
{
    const FileHeaderPtr &header = fileHeader();
    if (!header)
        return;
    const int sampleLen = std::min<int>(header->fyk.nSampleLen, MAX_SAMPLE_LEN);
    const QRectF area = drawArea();
    const double x = area.x(), y = area.y(), w = area.width();
    double start = 0.0, end = 0.0;
    valueRange(&start, &end);
    // No range (neither group range set, or a header without sampling values), no samples or no
    // room: the rows keep their labels and no trace is drawn.
    if (sampleLen <= 0 || !(end > 0.0) || !std::isfinite(end) || !std::isfinite(start) || !(w > 0.0)
        || !(m_dRowHeight > 0.0))
        return;

    const double half = w / 2;
    const double c = x + half;
    const int leftChannel = m_nSection == 1 ? 2 : 1;
    const int rightChannel = m_nSection == 1 ? 0 : 3;

    painter->save();
    painter->scale(1, 1);
    // Traces are thinned to their device pixel columns when the painter maps x by a plain scale
    // and offset; otherwise every point is drawn.
    const QTransform device = painter->deviceTransform();
    const bool thin = device.type() <= QTransform::TxScale;
    TraceEnvelope envelope(device.m11(), device.dx());
    QVector<QPointF> full;

    double t = y;
    for (int i = 0; i < m_nShowRows; ++i, t += m_dRowHeight) {
        const AnaDataConstPtr &record = wave(m_nStartWaveIdx + i);
        if (!record)
            continue;
        const double m = t + m_dRowHeight * 0.5;
        const double b = t + m_dRowHeight;
        // The record's own distances on the file's scale (the same as the file's range unless
        // the hole is mixed).
        double rs = start, re = end;
        recordDistanceRange(header, m_nStartWaveIdx + i, &rs, &re);
        const double d = std::abs(half * rs / end);
        const double span = re == end ? half : half * re / end;
        const double step = (span - d) / sampleLen;
        if (!std::isfinite(d) || !std::isfinite(step))
            continue;
        painter->setPen(QPen(isFocusedRow(i) ? QColor(Qt::red) : QColor(Qt::black), 1.0, Qt::SolidLine));

        const double rowHeight = m_dRowHeight;
        // y of an amplitude, limited to the row: a larger amplitude never lies lower.
        auto yOf = [m, rowHeight, t, b](int16_t a) {
            double y = m - rowHeight * (a - kAmplitudeMiddle) / kAmplitudeSpan;
            if (y < t)
                y = t;
            else if (y > b)
                y = b;
            return y;
        };
        for (int side = 0; side < 2; ++side) {
            const int16_t *samples = record->nData[side == 0 ? leftChannel : rightChannel];
            const bool left = side == 0;
            const double x0 = left ? c - d : c + d;
            if (thin) {
                envelope.clear();
                envelope.add(QPointF(c, m));
                envelope.add(QPointF(x0, m));
                envelope.addSamples(samples, sampleLen, x0, step, left, yOf);
                envelope.finish();
                painter->drawPolyline(envelope.points().constData(), envelope.points().size());
            } else {
                full.clear();
                full.append(QPointF(c, m));
                full.append(QPointF(x0, m));
                for (int k = 0; k < sampleLen; ++k)
                    full.append(QPointF(left ? x0 - k * step : x0 + k * step, yOf(samples[k])));
                painter->drawPolyline(full.constData(), full.size());
            }
        }
    }
    painter->restore();
}

// ---- the kept picture

bool CkWaveListAssistantWidget::PictureKey::operator==(const PictureKey &o) const
{
    return generation == o.generation && listData == o.listData && count == o.count && start == o.start
        && focusRow == o.focusRow && size == o.size && pixelRatio == o.pixelRatio && section == o.section
        && decimals == o.decimals && screenScale == o.screenScale && rangeStart == o.rangeStart
        && rangeEnd == o.rangeEnd && mud == o.mud && dry == o.dry && header == o.header
        && sampleLen == o.sampleLen && spacing == o.spacing && font == o.font;
}

CkWaveListAssistantWidget::PictureKey CkWaveListAssistantWidget::pictureKey(QPainter *painter) const
{
    PictureKey k;
    k.generation = m_nGeneration;
    k.listData = isWaveListEmpty() ? nullptr : static_cast<const void *>(&waveList().at(0));
    k.count = waveCount();
    k.start = m_nStartWaveIdx;
    k.focusRow = int16_t(quint16(quint64(focusWaveIndex()) & 0xFFFFu));
    k.size = painter->window().size();
    k.pixelRatio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    k.section = m_nSection;
    k.decimals = ReportOptions.nDepthDecimalPlaces;
    k.screenScale = screenScaleFactor();
    valueRange(&k.rangeStart, &k.rangeEnd);
    k.mud = getMudGroupRange();
    k.dry = getDryGroupRange();
    const FileHeaderPtr &header = fileHeader();
    k.header = header.data();
    if (header) {
        k.sampleLen = header->fyk.nSampleLen;
        k.spacing = header->fyk.fEncoderSpacing;
    }
    k.font = painter->font().key();
    return k;
}
