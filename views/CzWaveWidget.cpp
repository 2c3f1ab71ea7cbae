#include "views/CzWaveWidget.h"

#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "core/FykGlobals.h"
#include "views/PixelCoordinate.h"
#include "views/TextGround.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

int g_nSelectedCzPoint = -1;

namespace {

// The points the chart draws, or null when the header and the points do not describe one
// sediment recording.
CzDataPtr chartPoints(const FileHeaderPtr &header)
{
    if (!header || header->nFileKind != 1)
        return {};
    const CzDataPtr points = CurrentFileInfo::instance()->czData();
    if (!points || points->isEmpty() || header->cz.nCzPointCount != points->size())
        return {};
    return points;
}

QWidget *placeholder(const char *cls, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setProperty("class", QString::fromLatin1(cls));
    return w;
}

} // namespace

CzWaveWidget::CzWaveWidget(bool printMode, QWidget *parent)
    : QWidget(parent), m_bPrintMode(printMode)
{
    setStyleSheet(QStringLiteral("QLabel {}.forceRuler {}.angleRuler {}.depthWidget {  }.forceWidget {}.angleWidget "
                                 "{}.depthTitle {}.depthUnit {}.forceTitle {  color: red;}.angleTitle {  color: blue;}"));
    buildLayout();
}

CzWaveWidget::~CzWaveWidget() = default;

int CzWaveWidget::s(int px) const
{
    return scaled(px, m_bPrintMode);
}

int CzWaveWidget::titlePixels(const QFont &font) const
{
    // The program's font already carries the screen factor: on screen it is the titles' size;
    // the printed page takes its unscaled size through the print factor. Scaled twice, a title
    // outgrows its fixed-height label.
    const int shown = QFontInfo(font).pixelSize();
    const double screen = screenScaleFactor() > 0.0 ? screenScaleFactor() : 1.0;
    return std::max(1, m_bPrintMode ? s(int(std::lround(shown / screen))) : shown);
}

void CzWaveWidget::buildLayout()
{
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(s(50), s(10), s(50), s(10));
    main->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(0);

    // The two curve columns share the width equally in both rows, whatever their titles' lengths,
    // so each scale strip lies exactly over its curve area.
    auto *forceColumn = new QVBoxLayout;
    forceColumn->setContentsMargins(0, 0, 0, 0);
    forceColumn->setSpacing(0);
    m_pForceTitle = new QLabel(this);
    m_pForceTitle->setProperty("class", QStringLiteral("forceTitle"));
    m_pForceTitle->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_pForceTitle->setFixedHeight(s(20));
    m_pForceTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Sized like the other two titles, so that it keeps its size beside them on the printed page.
    QFont forceFont = m_pForceTitle->font();
    forceFont.setPixelSize(titlePixels(forceFont));
    m_pForceTitle->setFont(forceFont);
    m_pForceRuler = placeholder("forceRuler", this);
    m_pForceRuler->setFixedHeight(s(20));
    forceColumn->addWidget(m_pForceTitle);
    forceColumn->addWidget(m_pForceRuler);

    auto *depthColumn = new QVBoxLayout;
    depthColumn->setAlignment(Qt::AlignTop);
    depthColumn->setContentsMargins(0, 0, 0, 0);
    depthColumn->setSpacing(0);
    m_pDepthTitle = new QLabel(this);
    m_pDepthTitle->setProperty("class", QStringLiteral("depthTitle"));
    m_pDepthTitle->setFixedWidth(s(50));
    m_pDepthTitle->setAlignment(Qt::AlignCenter);
    // A font given in points has no pixel size (-1): take the size it is shown at.
    QFont depthFont = m_pDepthTitle->font();
    depthFont.setPixelSize(titlePixels(depthFont));
    m_pDepthTitle->setFont(depthFont);
    depthColumn->addWidget(m_pDepthTitle);

    auto *angleColumn = new QVBoxLayout;
    angleColumn->setContentsMargins(0, 0, 0, 0);
    angleColumn->setSpacing(0);
    m_pAngleTitle = new QLabel(this);
    m_pAngleTitle->setProperty("class", QStringLiteral("angleTitle"));
    m_pAngleTitle->setAlignment(Qt::AlignCenter);
    m_pAngleTitle->setFixedHeight(s(20));
    m_pAngleTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QFont angleFont = m_pAngleTitle->font();
    angleFont.setPixelSize(titlePixels(angleFont));
    m_pAngleTitle->setFont(angleFont);
    m_pAngleRuler = placeholder("angleRuler", this);
    m_pAngleRuler->setFixedHeight(s(20));
    angleColumn->addWidget(m_pAngleTitle);
    angleColumn->addWidget(m_pAngleRuler);

    titleRow->addLayout(forceColumn, 1);
    titleRow->addLayout(depthColumn, 0);
    titleRow->addLayout(angleColumn, 1);

    auto *chartRow = new QHBoxLayout;
    chartRow->setContentsMargins(0, 0, 0, 0);
    chartRow->setSpacing(0);
    m_pForceWidget = placeholder("forceWidget", this);
    m_pForceWidget->setMinimumSize(s(20), s(20));
    m_pDepthWidget = placeholder("depthWidget", this);
    m_pDepthWidget->setFixedWidth(s(50));
    m_pAngleWidget = placeholder("angleWidget", this);
    m_pAngleWidget->setMinimumSize(s(20), s(20));
    chartRow->addWidget(m_pForceWidget, 1);
    chartRow->addWidget(m_pDepthWidget, 0);
    chartRow->addWidget(m_pAngleWidget, 1);

    main->addLayout(titleRow);
    main->addLayout(chartRow, 1);
    retranslateUi();
}

void CzWaveWidget::retranslateUi()
{
    m_pForceTitle->setText(tr("压强"));
    m_pDepthTitle->setText(tr("厚度\n(mm)"));
    m_pAngleTitle->setText(tr("倾角"));
    // The depth column is as wide as its title's longest line needs, never narrower than s(50).
    const QFontMetrics metrics(m_pDepthTitle->font());
    int widest = 0;
    for (const QString &line : m_pDepthTitle->text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int width = std::max(s(50), widest + s(6));
    m_pDepthTitle->setFixedWidth(width);
    m_pDepthWidget->setFixedWidth(width);
}

void CzWaveWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

QRect CzWaveWidget::placeholderRect(const QWidget *w) const
{
    return QRect(w->mapTo(this, QPoint(0, 0)), w->size());
}

QRect CzWaveWidget::forceRulerRect() const { return placeholderRect(m_pForceRuler); }
QRect CzWaveWidget::forceRect() const { return placeholderRect(m_pForceWidget); }
QRect CzWaveWidget::depthRect() const { return placeholderRect(m_pDepthWidget); }
QRect CzWaveWidget::angleRulerRect() const { return placeholderRect(m_pAngleRuler); }
QRect CzWaveWidget::angleRect() const { return placeholderRect(m_pAngleWidget); }

void CzWaveWidget::refresh(bool)
{
    update();
}

int CzWaveWidget::pickIndexOfThickness(int thickness, float step, int points)
{
    if (points <= 0 || thickness <= 0 || thickness >= DocumentLoader::czThicknessAt(points, step))
        return -1;
    for (int j = 1; j < points; ++j)
        if (DocumentLoader::czThicknessAt(j, step) >= thickness)
            return j;
    return -1;
}

void CzWaveWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
    const CzDataPtr points = CurrentFileInfo::instance()->czData();
    if (header && points && !points->isEmpty())
        drawCzChart(&painter, 0, 0, this, header);
}

void CzWaveWidget::mousePressEvent(QMouseEvent *event)
{
    const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
    const CzDataPtr points = chartPoints(header);
    if (!points)
        return;
    const int n = points->size();
    const QPoint pos = event->localPos().toPoint();
    const QRect force = forceRect();
    const QRect angle = angleRect();
    const QRect *area = force.contains(pos) ? &force : angle.contains(pos) ? &angle : nullptr;
    // A click beside the curves keeps the pick: the chart and the header's thickness stay as they are.
    if (!area || area->height() <= 0)
        return;
    const int index = std::min(n - 1, int(double(pos.y() - area->top()) / double(area->height()) * n));
    if (index < 0)
        return;
    g_nSelectedCzPoint = index;
    const float step = header->cz.fCzStep;
    // The thickness is the test's result: a header edit the model marks (unless it is unchanged).
    CurrentFileInfo::instance()->editFileHeader(
        [&](_file_header_info &h) { h.cz.nCzThickness = DocumentLoader::czThicknessAt(index, step); });
    update();
}

void CzWaveWidget::drawCzChart(QPainter *painter, int x, int y, QWidget *widget, const FileHeaderPtr &header)
{
    auto *chart = qobject_cast<CzWaveWidget *>(widget);
    if (!painter || !chart)
        return;
    const CzDataPtr points = chartPoints(header);
    if (!points)
        return;
    const int n = points->size();
    const bool print = chart->m_bPrintMode;
    auto s = [print](int px) { return scaled(px, print); };
    const QPoint offset(x, y);

    painter->save();
    if (print)
        painter->drawRect(chart->rect().translated(offset));

    QPen pen = painter->pen();
    pen.setColor(Qt::black);
    pen.setWidth(s(1));
    pen.setStyle(Qt::SolidLine);
    painter->setPen(pen);

    const QRect forceRuler = chart->forceRulerRect().translated(offset);
    const QRect force = chart->forceRect().translated(offset);
    const QRect depth = chart->depthRect().translated(offset);
    const QRect angleRuler = chart->angleRulerRect().translated(offset);
    const QRect angle = chart->angleRect().translated(offset);

    if (print) {
        // On paper the titles are not widgets: draw the two curve titles in their colours.
        painter->save();
        painter->setFont(chart->m_pForceTitle->font());
        painter->setPen(Qt::red);
        painter->drawText(QRect(chart->m_pForceTitle->mapTo(chart, QPoint(0, 0)) + offset, chart->m_pForceTitle->size()),
                          int(chart->m_pForceTitle->alignment()), chart->m_pForceTitle->text());
        painter->setFont(chart->m_pAngleTitle->font());
        painter->setPen(Qt::blue);
        painter->drawText(QRect(chart->m_pAngleTitle->mapTo(chart, QPoint(0, 0)) + offset, chart->m_pAngleTitle->size()),
                          int(chart->m_pAngleTitle->alignment()), chart->m_pAngleTitle->text());
        painter->restore();
    }

    painter->drawRect(force);
    painter->drawRect(angle);
    QFont font = painter->font();
    font.setPixelSize(s(10));
    painter->setFont(font);

    auto setStyle = [&](Qt::GlobalColor colour, Qt::PenStyle style) {
        pen.setColor(colour);
        pen.setStyle(style);
        painter->setPen(pen);
    };

    // Scales: ten divisions each, pressure from the right, angle from the left.
    const double forceStep = forceRuler.width() / 10.0;
    const double angleStep = angleRuler.width() / 10.0;
    for (int i = 0; i <= 10; ++i) {
        const int fx = int(forceRuler.right() - forceStep * i);
        painter->drawLine(fx, forceRuler.bottom(), fx, forceRuler.bottom() - s(5));
        if (forceRuler.left() + s(5) < fx && fx < forceRuler.right() - s(5)) {
            setStyle(Qt::lightGray, Qt::DashLine);
            painter->drawLine(fx, force.top(), fx, force.bottom());
            setStyle(Qt::black, Qt::SolidLine);
        }
        if (i % 2 == 0)
            painter->drawText(QRect(fx - s(20), forceRuler.top(), s(40), s(20)), Qt::AlignHCenter | Qt::AlignTop,
                              QString::number(i * 20.0, 'f', 1));

        const int ax = int(angleRuler.left() + angleStep * i);
        painter->drawLine(ax, angleRuler.bottom(), ax, angleRuler.bottom() - s(5));
        if (angleRuler.left() + s(5) < ax && ax < angleRuler.right() - s(5)) {
            setStyle(Qt::lightGray, Qt::DashLine);
            painter->drawLine(ax, angle.top(), ax, angle.bottom());
            setStyle(Qt::black, Qt::SolidLine);
        }
        if (i % 2 == 0)
            painter->drawText(QRect(ax - s(20), angleRuler.top(), s(40), s(20)), Qt::AlignHCenter | Qt::AlignTop,
                              QString::number(i * 6.0, 'f', 1));
    }

    // Depth scale: millimetres of sediment over the whole recording.
    const double range = header->cz.nCzPointCount * 0.1 * header->cz.fCzStep;
    int k = n / 40;
    int K = 5 * k;
    if (k < 1) {
        k = 1;
        K = 5;
    }
    const double rowHeight = depth.height() / double(n);
    QPolygon forceLine, angleLine;
    forceLine.reserve(n);
    angleLine.reserve(n);
    for (int i = 0; i < n; ++i) {
        const CzPointPtr &p = points->at(i);
        if (!p)
            break;
        const int yi = int(depth.top() + i * rowHeight);
        // A pressure or angle of a damaged file far off the scale runs out of its area (clipped
        // there); an angle that is no number leaves its point out.
        int px = 0;
        if (toPixel(force.right() - force.width() * (p->nPressure / 200.0), &px))
            forceLine << QPoint(px, yi);
        if (toPixel(angle.left() + angle.width() * double(p->fAngle) / 60.0, &px))
            angleLine << QPoint(px, yi);
        if (i % k != 0)
            continue;
        if (i != n - 1 && i % K == 0) {
            painter->drawLine(depth.left(), yi, depth.left() + s(5), yi);
            painter->drawLine(depth.right(), yi, depth.right() - s(5), yi);
            // The first label hangs below the column's top edge (the depth title sits above it),
            // as the last one stands on its bottom edge.
            const QRect label = i == 0 ? QRect(depth.left(), depth.top(), depth.width(), s(20))
                                       : QRect(depth.left(), yi - s(10), depth.width(), s(20));
            painter->drawText(label, Qt::AlignHCenter | (i == 0 ? Qt::AlignTop : Qt::AlignVCenter),
                              QString::number(i * range / n, 'f', 1));
            if (i > 1) {
                setStyle(Qt::lightGray, Qt::SolidLine);
                painter->drawLine(force.left(), yi, force.right(), yi);
                painter->drawLine(angle.left(), yi, angle.right(), yi);
            }
        } else if (i > 1) {
            setStyle(Qt::lightGray, i % K == 0 ? Qt::SolidLine : Qt::DashLine);
            painter->drawLine(force.left(), yi, force.right(), yi);
            painter->drawLine(angle.left(), yi, angle.right(), yi);
        }
        setStyle(Qt::black, Qt::SolidLine);
    }
    painter->drawText(QRect(depth.left(), depth.bottom() - s(10), depth.width(), s(20)), Qt::AlignHCenter | Qt::AlignBottom,
                      QString::number(range, 'f', 1));

    // Each curve stays inside its own area (a pressure above 200 or an angle above 60 would
    // otherwise run over the neighbouring column or, on the report, the neighbouring cells).
    painter->save();
    painter->setClipRect(force, Qt::IntersectClip);
    setStyle(Qt::red, Qt::SolidLine);
    painter->drawPolyline(forceLine);
    painter->restore();
    painter->save();
    painter->setClipRect(angle, Qt::IntersectClip);
    setStyle(Qt::blue, Qt::SolidLine);
    painter->drawPolyline(angleLine);
    painter->restore();

    // The picked point, or the last one with the whole depth when nothing is picked.
    int j = g_nSelectedCzPoint;
    double thickness = 0.0;
    if (j < 0 || j > n - 1) {
        j = n - 1;
        thickness = range;
    } else {
        thickness = j * range / n;
    }
    chart->m_strForceText.clear();
    chart->m_strAngleText.clear();
    if (const CzPointPtr &p = points->at(j)) {
        const QString head = tr("沉渣厚度") + QStringLiteral("=") + QString::number(thickness, 'f', 2) + QStringLiteral("mm\n");
        chart->m_strForceText = head + tr("压强") + QStringLiteral("=") + QString::number(p->nPressure);
        chart->m_strAngleText = head + tr("角度") + QStringLiteral("=") + QStringLiteral("%1").arg(double(p->fAngle));
    }
    const int lineY = int(depth.top() + rowHeight * j);
    const int tY = lineY >= depth.top() + depth.height() / 2.0 ? lineY - s(40) : lineY;
    font.setPixelSize(s(10));
    painter->setFont(font);
    const int flags = Qt::AlignRight | Qt::AlignVCenter;
    const QRect forceBox(force.right() - s(160), tY, s(150), s(40));
    const QRect angleBox(angle.right() - s(160), tY, s(150), s(40));
    // The values on white grounds laid before the focus line: the grid and the curves under them
    // do not cross them out, and the line they stand on stays whole.
    if (!chart->m_strForceText.isEmpty()) {
        TextGround::fill(*painter, forceBox, flags, chart->m_strForceText, s(1));
        TextGround::fill(*painter, angleBox, flags, chart->m_strAngleText, s(1));
    }
    QPen dashed = painter->pen();
    dashed.setColor(Qt::black);
    dashed.setStyle(Qt::DashLine);
    dashed.setWidth(2);
    painter->setPen(dashed);
    painter->drawLine(force.left(), lineY, force.right(), lineY);
    painter->drawLine(angle.left(), lineY, angle.right(), lineY);

    setStyle(Qt::red, Qt::SolidLine);
    painter->drawText(forceBox, flags, chart->m_strForceText);
    setStyle(Qt::blue, Qt::SolidLine);
    painter->drawText(angleBox, flags, chart->m_strAngleText);
    painter->restore();
}
