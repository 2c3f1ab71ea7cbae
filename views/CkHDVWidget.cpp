#include "views/CkHDVWidget.h"

#include "views/AxisLabelRow.h"
#include "views/TextGround.h"

#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
// The curve titles' whole text, kept apart from the shortened one a narrow graph shows.
const char *const kFullText = "fullText";
}

namespace {

const char *const kStyleSheet =
    "QLabel {}.diameterRuler {}.verticalyRuler {}.depthWidget {  }.diameterWidget {}.verticalyWidget {}"
    ".depthTitle {}.depthUnit {}.diameterTitle {  color: red;}.verticalyTitle {  color: blue;}";

// The depth column: its width where the figures fit (a shallow hole's), the ticks' length, the
// clear space a figure keeps from the ticks on either side, and the widest column any real depth
// needs ("99999.999"), so that a damaged depth cannot squeeze the plots away.
constexpr int kDepthColumn = 50;
constexpr int kTick = 8;
constexpr int kTickClearance = 3;
constexpr int kWidestDepthColumn = 110;

// The gap between the areas: the style's usual layout spacing, scaled like every other size
// (on a 300-dpi page the style's own few pixels would all but vanish).
constexpr int kGap = 6;

// A computed coordinate as a pixel: truncated toward zero; values no screen or page can hold
// (a damaged record, a huge design size) are held far outside every area instead of overflowing.
int pixel(double v)
{
    if (std::isnan(v))
        return 0;
    return int(std::max(-1.0e6, std::min(1.0e6, v)));
}

// Metres of the header's depth index.
double depthOf(const FileHeaderPtr &header, const _ana_data_info &record)
{
    return double(record.nDepthIndex) * double(header->fyk.fEncoderSpacing) / 1000.0;
}

// True when a piece of the curve runs through box.
bool crossesCurve(const QPolygon &curve, const QRect &box)
{
    const QRectF r(box);
    for (int k = 1; k < curve.size(); ++k) {
        const QLineF l(curve[k - 1], curve[k]);
        if (!QRectF(l.p1(), l.p2()).normalized().adjusted(-0.5, -0.5, 0.5, 0.5).intersects(r))
            continue;
        // Liang-Barsky: the part of the piece inside the box.
        const double p[4] = {-l.dx(), l.dx(), -l.dy(), l.dy()};
        const double q[4] = {l.x1() - r.left(), r.right() - l.x1(), l.y1() - r.top(), r.bottom() - l.y1()};
        double t0 = 0.0, t1 = 1.0;
        bool outside = false;
        for (int i = 0; i < 4 && !outside; ++i) {
            if (p[i] == 0.0)
                outside = q[i] < 0.0;
            else if (p[i] < 0.0)
                t0 = std::max(t0, q[i] / p[i]);
            else
                t1 = std::min(t1, q[i] / p[i]);
        }
        if (!outside && t0 <= t1)
            return true;
    }
    return false;
}

// The depth column's tick rows: every 40 records before the first missing one (marked). The last
// record has its own figure at the bottom.
QVector<int> depthLabelRows(int marked)
{
    QVector<int> rows;
    for (int j = 0; j < marked; j += 40)
        rows << j;
    return rows;
}

QString depthText(const FileHeaderPtr &header, const AnaDataConstList *list, int j, int decimals)
{
    return QString::number(depthOf(header, *list->at(j)), 'f', decimals);
}

// Records before the first missing one: the curves and the depth ticks end there.
int presentRecords(const AnaDataConstList *list)
{
    for (int j = 0; j < list->size(); ++j)
        if (!list->at(j))
            return j;
    return list->size();
}

// The widest of the depth column's figures in metrics.
double widestDepthLabel(const QFontMetricsF &metrics, const FileHeaderPtr &header, const AnaDataConstList *list,
                        int decimals)
{
    double widest = 0.0;
    for (int j : depthLabelRows(presentRecords(list)))
        widest = std::max(widest, metrics.horizontalAdvance(depthText(header, list, j, decimals)));
    if (!list->isEmpty() && list->last())
        widest = std::max(widest, metrics.horizontalAdvance(depthText(header, list, list->size() - 1, decimals)));
    return widest;
}

int depthDecimals()
{
    return ReportOptions.nDepthDecimalPlaces != 0 ? 3 : 2;
}

// The depth column: ticks from both edges inward every 40 records and the depth at each, centred
// on its tick, the last depth at the bottom. The column is as wide as its widest figure needs to
// stand clear of the ticks (CkHDVWidget::fitDepthColumn). Where the records lie closer than the
// labels are high (a long recording in a short column) a label that would meet the one above it,
// or the last depth, is left out, its tick stays.
void drawDepthColumn(QPainter *painter, const QRect &depth, const FileHeaderPtr &header, const AnaDataConstList *list,
                     int marked, bool print, int decimals)
{
    const auto S = [print](int n) { return scaled(n, print); };
    const int R = S(kTick), s1 = S(1);
    const int count = list->size();
    const QFontMetricsF metrics(painter->font(), painter->device());
    const AnaDataConstPtr &last = list->at(count - 1);
    const QVector<int> rows = depthLabelRows(marked);
    const double h = metrics.tightBoundingRect(QStringLiteral("0123456789")).height();
    const int yb = depth.bottom() + 1;
    const auto yOf = [&](int j) { return pixel(depth.top() + double(depth.height()) / count * j); };
    // The figures' rows of a label centred on tick y, and of the last depth, whose line reaches
    // S(10) below the column's bottom edge.
    const auto span = [&](double y) { return qMakePair(y - h / 2, y + h / 2); };
    const QPair<double, double> lastSpan(depth.bottom() + S(10) - metrics.descent() - h, depth.bottom() + S(10) - metrics.descent());
    double lowest = -1.0e9;
    for (int j : rows) {
        const int y = yOf(j);
        painter->drawLine(QPoint(depth.left(), y), QPoint(depth.left() + R, y));
        painter->drawLine(QPoint(depth.right(), y), QPoint(depth.right() - R, y));
        const QPair<double, double> r = span(y);
        if (r.first < lowest + 2 * s1 || r.second + 2 * s1 > lastSpan.first)
            continue;
        lowest = r.second;
        painter->drawText(QRect(QPoint(depth.left(), y - S(10)), QPoint(depth.right(), y + S(9))), 132,
                          depthText(header, list, j, decimals));
    }
    if (last) {
        painter->drawText(QRect(depth.left(), depth.bottom() - S(10), depth.width(), S(20)), 68,
                          depthText(header, list, count - 1, decimals));
        painter->drawLine(QPoint(depth.left(), yb), QPoint(depth.left() + R, yb));
        painter->drawLine(QPoint(depth.right(), yb), QPoint(depth.right() - R, yb));
    }
}

void dashedLine(QPainter *p, const QPen &solid, const QColor &colour, const QPoint &a, const QPoint &b)
{
    QPen pen = solid;
    pen.setColor(colour);
    pen.setStyle(Qt::DashLine);
    p->setPen(pen);
    p->drawLine(a, b);
    p->setPen(solid);
}

} // namespace

HdvDiameterAxis HdvDiameterAxis::forSpan(double metres)
{
    HdvDiameterAxis axis;
    // A span beyond a kilometre is no hole; it would only make the ruler endless.
    if (!(metres > 0))
        metres = 0;
    metres = std::min(metres, 1000.0);
    axis.span = int(metres * 1000.0 * 2.0);
    axis.step = axis.span < 2001 ? 200 : (axis.span <= 3000 ? 400 : 600);
    axis.steps = (axis.span + axis.step - 1) / axis.step;
    axis.maximum = axis.steps * axis.step;
    return axis;
}

CkHDVWidget::CkHDVWidget(bool printMode, QWidget *parent)
    : QWidget(parent), m_bPrintMode(printMode)
{
    setStyleSheet(QString::fromLatin1(kStyleSheet));
    setLayout(mainLayout());
}

int CkHDVWidget::px(int n) const
{
    return scaled(n, m_bPrintMode);
}

QVBoxLayout *CkHDVWidget::mainLayout()
{
    if (!m_pMainLayout) {
        m_pMainLayout = new QVBoxLayout;
        m_pMainLayout->setSpacing(0);
        if (m_bPrintMode)
            m_pMainLayout->setContentsMargins(0, 0, 0, 0);
        else
            m_pMainLayout->setContentsMargins(px(50), px(10), px(50), px(10));
        m_pMainLayout->addLayout(headerLayout(), 0);
        m_pMainLayout->addLayout(plotLayout(), 1);
    }
    return m_pMainLayout;
}

// Both rows share the stretch of their outer columns, so that each ruler stands exactly over
// its plot (the axis is laid out on the ruler, the curve on the plot).
QHBoxLayout *CkHDVWidget::headerLayout()
{
    if (!m_pHeaderLayout) {
        m_pHeaderLayout = new QHBoxLayout;
        m_pHeaderLayout->setSpacing(px(kGap));
        m_pHeaderLayout->addLayout(diameterHeaderLayout(), 1);
        m_pHeaderLayout->addLayout(depthHeaderLayout(), 0);
        m_pHeaderLayout->addLayout(verticalityHeaderLayout(), 1);
    }
    return m_pHeaderLayout;
}

QVBoxLayout *CkHDVWidget::diameterHeaderLayout()
{
    if (!m_pDiameterHeaderLayout) {
        m_pDiameterHeaderLayout = new QVBoxLayout;
        m_pDiameterHeaderLayout->setSpacing(px(kGap));
        // The ruler stands on its plot, whatever height the depth title gives the row.
        m_pDiameterHeaderLayout->setAlignment(Qt::AlignBottom);
        m_pDiameterHeaderLayout->addWidget(diameterTitle());
        m_pDiameterHeaderLayout->addWidget(diameterRuler());
    }
    return m_pDiameterHeaderLayout;
}

QLabel *CkHDVWidget::diameterTitle()
{
    if (!m_pDiameterTitle) {
        m_pDiameterTitle = new QLabel(tr("孔径(mm)"), this);
        m_pDiameterTitle->setProperty(kFullText, m_pDiameterTitle->text());
        m_pDiameterTitle->setProperty("class", QStringLiteral("diameterTitle"));
        m_pDiameterTitle->setFixedHeight(px(20));
        m_pDiameterTitle->setAlignment(Qt::Alignment(132));
        m_pDiameterTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    return m_pDiameterTitle;
}

QWidget *CkHDVWidget::diameterRuler()
{
    if (!m_pDiameterRuler) {
        m_pDiameterRuler = new QWidget(this);
        m_pDiameterRuler->setProperty("class", QStringLiteral("diameterRuler"));
        m_pDiameterRuler->setFixedHeight(px(20));
    }
    return m_pDiameterRuler;
}

QVBoxLayout *CkHDVWidget::depthHeaderLayout()
{
    if (!m_pDepthHeaderLayout) {
        m_pDepthHeaderLayout = new QVBoxLayout;
        m_pDepthHeaderLayout->setSpacing(0);
        m_pDepthHeaderLayout->setAlignment(Qt::AlignBottom);
        m_pDepthHeaderLayout->addWidget(depthTitle());
        m_pDepthHeaderLayout->addWidget(depthUnit());
    }
    return m_pDepthHeaderLayout;
}

QLabel *CkHDVWidget::depthTitle()
{
    if (!m_pDepthTitle) {
        m_pDepthTitle = new QLabel(tr("深度\n(m)"), this);
        m_pDepthTitle->setProperty("class", QStringLiteral("depthTitle"));
        m_pDepthTitle->setFixedWidth(px(kDepthColumn));
        m_pDepthTitle->setAlignment(Qt::Alignment(68));
    }
    return m_pDepthTitle;
}

QLabel *CkHDVWidget::depthUnit()
{
    if (!m_pDepthUnit) {
        m_pDepthUnit = new QLabel(this);
        m_pDepthUnit->setProperty("class", QStringLiteral("depthUnit"));
        m_pDepthUnit->setFixedWidth(px(kDepthColumn));
        m_pDepthUnit->setAlignment(Qt::Alignment(36));
    }
    return m_pDepthUnit;
}

QVBoxLayout *CkHDVWidget::verticalityHeaderLayout()
{
    if (!m_pVerticalityHeaderLayout) {
        m_pVerticalityHeaderLayout = new QVBoxLayout;
        m_pVerticalityHeaderLayout->setSpacing(px(kGap));
        m_pVerticalityHeaderLayout->setAlignment(Qt::AlignBottom);
        m_pVerticalityHeaderLayout->addWidget(verticalityTitle());
        m_pVerticalityHeaderLayout->addWidget(verticalityRuler());
    }
    return m_pVerticalityHeaderLayout;
}

QLabel *CkHDVWidget::verticalityTitle()
{
    if (!m_pVerticalityTitle) {
        m_pVerticalityTitle = new QLabel(tr("垂直度(%)"), this);
        m_pVerticalityTitle->setProperty(kFullText, m_pVerticalityTitle->text());
        m_pVerticalityTitle->setProperty("class", QStringLiteral("verticalyTitle"));
        m_pVerticalityTitle->setFixedHeight(px(20));
        m_pVerticalityTitle->setAlignment(Qt::Alignment(132));
        m_pVerticalityTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    return m_pVerticalityTitle;
}

QWidget *CkHDVWidget::verticalityRuler()
{
    if (!m_pVerticalityRuler) {
        m_pVerticalityRuler = new QWidget(this);
        m_pVerticalityRuler->setProperty("class", QStringLiteral("verticalyRuler"));
        m_pVerticalityRuler->setFixedHeight(px(20));
    }
    return m_pVerticalityRuler;
}

QHBoxLayout *CkHDVWidget::plotLayout()
{
    if (!m_pPlotLayout) {
        m_pPlotLayout = new QHBoxLayout;
        m_pPlotLayout->setSpacing(px(kGap));
        m_pPlotLayout->addWidget(diameterWidget(), 1);
        m_pPlotLayout->addWidget(depthWidget(), 0);
        m_pPlotLayout->addWidget(verticalityWidget(), 1);
    }
    return m_pPlotLayout;
}

QWidget *CkHDVWidget::diameterWidget()
{
    if (!m_pDiameterWidget) {
        m_pDiameterWidget = new QWidget(this);
        m_pDiameterWidget->setProperty("class", QStringLiteral("diameterWidget"));
        m_pDiameterWidget->setMinimumSize(px(10), px(10));
    }
    return m_pDiameterWidget;
}

QWidget *CkHDVWidget::depthWidget()
{
    if (!m_pDepthWidget) {
        m_pDepthWidget = new QWidget(this);
        m_pDepthWidget->setProperty("class", QStringLiteral("depthWidget"));
        m_pDepthWidget->setFixedWidth(px(kDepthColumn));
    }
    return m_pDepthWidget;
}

QWidget *CkHDVWidget::verticalityWidget()
{
    if (!m_pVerticalityWidget) {
        m_pVerticalityWidget = new QWidget(this);
        m_pVerticalityWidget->setProperty("class", QStringLiteral("verticalyWidget"));
        m_pVerticalityWidget->setMinimumSize(px(20), px(20));
    }
    return m_pVerticalityWidget;
}

void CkHDVWidget::refresh(bool)
{
    // Hidden, the graph measures nothing on every edit: its next paint fits the column.
    if (isVisible())
        fitDepthColumn();
    update();
}

bool CkHDVWidget::fitDepthColumn()
{
    int width = px(kDepthColumn);
    CurrentFileInfo *model = CurrentFileInfo::instance();
    const FileHeaderPtr header = model->fileHeader();
    const AnaDataConstList *list = model->anaDataList();
    if (header && list && !list->isEmpty()) {
        // The figures' font as drawHdvCurves sets it on a painter of this widget.
        QFont figures = font();
        figures.setPixelSize(px(12));
        const double widest = widestDepthLabel(QFontMetricsF(figures, this), header, list, depthDecimals());
        // Each tick covers its length and one pixel more; the figure is centred between them.
        const double needed = std::ceil(widest) + 2.0 * (px(kTick) + px(1) + px(kTickClearance));
        width = int(std::max(double(width), std::min(needed, double(px(kWidestDepthColumn)))));
    }
    if (depthWidget()->maximumWidth() == width)
        return false;
    depthWidget()->setFixedWidth(width);
    depthTitle()->setFixedWidth(width);
    depthUnit()->setFixedWidth(width);
    return true;
}

void CkHDVWidget::clearData()
{
    m_nFocusIndex = -1;
    update();
}

void CkHDVWidget::retranslate()
{
    diameterTitle()->setProperty(kFullText, tr("孔径(mm)"));
    depthTitle()->setText(tr("深度\n(m)"));
    verticalityTitle()->setProperty(kFullText, tr("垂直度(%)"));
    m_nTitleWidth = -1;
    fitTitles();
    updateGeometry();
}

QSize CkHDVWidget::minimumSizeHint() const
{
    QSize size = QWidget::minimumSizeHint();
    if (m_bPrintMode || !m_pDiameterTitle || !m_pVerticalityTitle)
        return size;
    // Both plots share the width beside the depth column alike, so the wider title sets both.
    // Measured once for its texts and font (the layout asks on every pass).
    if (m_nTitleWidth < 0) {
        m_nTitleWidth = 0;
        for (const QLabel *label : {m_pDiameterTitle, m_pVerticalityTitle}) {
            QFont font = label->font();
            if (m_nTitlePixels > 0)
                font.setPixelSize(m_nTitlePixels);
            m_nTitleWidth = std::max(
                m_nTitleWidth, QFontMetrics(font).horizontalAdvance(label->property(kFullText).toString()) + px(kGap));
        }
    }
    const int title = m_nTitleWidth;
    const QMargins margins = m_pMainLayout->contentsMargins();
    const int width = margins.left() + margins.right() + 2 * title + m_pDepthWidget->maximumWidth()
                      + 2 * m_pPlotLayout->spacing();
    size.setWidth(std::max(size.width(), width));
    return size;
}

void CkHDVWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitTitles();
}

void CkHDVWidget::fitTitles()
{
    if (m_nTitlePixels <= 0) {
        m_nTitlePixels = QFontInfo(diameterTitle()->font()).pixelSize();
        m_nTitleWidth = -1;
    }
    const int smallest = std::min(m_nTitlePixels, px(9));
    for (QLabel *title : {diameterTitle(), verticalityTitle()}) {
        const QString text = title->property(kFullText).toString();
        QFont font = title->font();
        int pixels = m_nTitlePixels;
        font.setPixelSize(pixels);
        while (pixels > smallest && QFontMetrics(font).horizontalAdvance(text) > title->width())
            font.setPixelSize(--pixels);
        if (QFontInfo(title->font()).pixelSize() != pixels)
            title->setFont(font);
        // Narrower still (a small window with every panel open): shortened, and whole as its tip.
        const QFontMetrics metrics(font);
        const bool fits = metrics.horizontalAdvance(text) <= title->width() || title->width() <= 0;
        title->setText(fits ? text : metrics.elidedText(text, Qt::ElideRight, title->width()));
        title->setToolTip(fits ? QString() : text);
    }
}

void CkHDVWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    if (event->type() == QEvent::FontChange) {
        m_nTitleWidth = -1;
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

QRect CkHDVWidget::areaOf(QWidget *child) const
{
    return QRect(child->mapTo(this, QPoint(0, 0)), child->size());
}

void CkHDVWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    CurrentFileInfo *model = CurrentFileInfo::instance();
    const FileHeaderPtr header = model->fileHeader();
    // A paint that no refresh went before (the first, or the depth decimals switched) lays the
    // depth column out for the records it draws.
    if (fitDepthColumn())
        layout()->activate();
    if (header && !model->anaDataList()->isEmpty())
        drawHdvCurves(&painter, 0, 0, this, header);
}

void CkHDVWidget::mousePressEvent(QMouseEvent *event)
{
    const AnaDataConstList *list = CurrentFileInfo::instance()->anaDataList();
    if (list->isEmpty())
        return;
    m_nFocusIndex = -1;
    const int count = list->size();
    const QPoint pos = event->pos();
    int index = -1;
    for (QWidget *plot : {diameterWidget(), verticalityWidget()}) {
        const QRect r = areaOf(plot);
        if (r.contains(pos) && r.height() > 0) {
            index = int(double(pos.y() - r.top()) / double(r.height()) * count);
            break;
        }
    }
    if (index < 0)
        return;
    m_nFocusIndex = std::min(index, count - 1);
    emit focusWaveIndexChanged(m_nFocusIndex);
    update();
}

void CkHDVWidget::drawHdvCurves(QPainter *painter, int x, int y, QWidget *widget, QSharedPointer<_file_header_info> header)
{
    CkHDVWidget *graph = qobject_cast<CkHDVWidget *>(widget);
    if (!painter || !graph || !header)
        return;
    const AnaDataConstList *list = CurrentFileInfo::instance()->anaDataList();
    if (!list || list->isEmpty())
        return;
    const bool print = graph->m_bPrintMode;
    const auto S = [print](int n) { return scaled(n, print); };
    const QPoint offset(x, y);
    const auto area = [graph, offset](QWidget *child) { return graph->areaOf(child).translated(offset); };

    double span = 0;
    double start = 0, end = 0;
    const auto mud = getMudGroupRange();
    if (mud.first != -1 && mud.second != -1) {
        getMudDistanceRange(header, &start, &end);
        span = end;
    }
    const auto dry = getDryGroupRange();
    if (dry.first != -1 && dry.second != -1) {
        getDryDistanceRange(header, &start, &end);
        span = std::max(span, end);
    }

    painter->save();
    if (print)
        painter->drawRect(QRect(x, y, widget->width(), widget->height()));
    QPen pen = painter->pen();
    pen.setColor(Qt::black);
    pen.setWidth(S(1));
    pen.setStyle(Qt::SolidLine);
    painter->setPen(pen);
    QFont font = painter->font();
    font.setPixelSize(S(12));
    painter->setFont(font);

    if (print) {
        const struct {
            QLabel *label;
            QColor colour;
        } titles[] = {{graph->diameterTitle(), Qt::red}, {graph->depthTitle(), Qt::black}, {graph->verticalityTitle(), Qt::blue}};
        for (const auto &t : titles) {
            QPen p = pen;
            p.setColor(t.colour);
            painter->setPen(p);
            painter->drawText(QRectF(area(t.label)), t.label->text(), QTextOption(t.label->alignment()));
        }
        painter->setPen(pen);
    }

    const QRect dPlot = area(graph->diameterWidget());
    const QRect vPlot = area(graph->verticalityWidget());
    const QRect dRuler = area(graph->diameterRuler());
    const QRect vRuler = area(graph->verticalityRuler());
    const QRect depth = area(graph->depthWidget());
    // Outlines on the plots' edge pixels.
    painter->drawRect(dPlot.adjusted(0, 0, -1, -1));
    painter->drawRect(vPlot.adjusted(0, 0, -1, -1));
    const int R = S(kTick);

    // Diameter axis, right to left. Without a distance span there is no axis: only the frames,
    // the verticality half and the depth column are drawn.
    const HdvDiameterAxis axis = HdvDiameterAxis::forSpan(span);
    const double A = axis.maximum;
    // Ruler labels as wide as their texts, their figures between the ruler's top and the tops
    // of the ticks that stand on its bottom (no tick runs through a figure); where the axis'
    // steps lie closer than the labels are wide, a label that would touch its neighbour is left
    // out.
    const QRect whole(x, y, widget->width(), widget->height());
    const QFontMetricsF figures(font, painter->device());
    const auto drawAxisLabel = [&](AxisLabelRow &row, const QString &text, int xi, const QRect &ruler) {
        const double w = row.textWidth(text);
        if (!row.place(xi - w / 2 - S(1), xi + w / 2 + S(1)))
            return;
        const double baseline = AxisLabelRow::inkCentredBaseline(figures, text, ruler.top(), ruler.bottom() - R - S(1));
        painter->drawText(QPointF(xi - w / 2, baseline), text);
    };
    AxisLabelRow diameterLabels(font, painter->device(), whole.left(), whole.left() + whole.width(), S(4));
    AxisLabelRow verticalityLabels(font, painter->device(), whole.left(), whole.left() + whole.width(), S(4));
    if (A > 0) {
        for (int i = 0; i <= axis.steps; ++i) {
            const int xi = pixel(dRuler.right() - double(i) * dRuler.width() / axis.steps);
            painter->drawLine(QPoint(xi, dRuler.bottom()), QPoint(xi, dRuler.bottom() - R));
            if (dRuler.left() + S(5) < xi && xi < dRuler.right() - S(5))
                dashedLine(painter, pen, Qt::lightGray, QPoint(xi, dPlot.top()), QPoint(xi, dPlot.bottom()));
            if (i % 2 == 0)
                drawAxisLabel(diameterLabels, QString::number(i * axis.step), xi, dRuler);
        }
        // The design line goes over the grid: a design size on a ruler step (1,200 mm on the
        // steps of 200, 400 or 600) would otherwise lie under a gray line of the same dashes.
        const double Dd = designSizeMM(header);
        const int xd = pixel(dPlot.right() - Dd / A * dPlot.width());
        painter->save();
        painter->setClipRect(dPlot);
        dashedLine(painter, pen, Qt::red, QPoint(xd, dPlot.top()), QPoint(xd, dPlot.bottom()));
        painter->restore();
    }

    // Verticality axis, 0 % at the left to 10 % at the right.
    const int decimals = depthDecimals();
    const int verticalityDecimals = ReportOptions.nVerticalityDecimalPlaces != 0 ? 3 : 2;
    for (int i = 0; i <= 10; ++i) {
        const int xi = pixel(double(i) * vRuler.width() / 10.0 + vRuler.left());
        painter->drawLine(QPoint(xi, vRuler.bottom()), QPoint(xi, vRuler.bottom() - R));
        if (vRuler.left() + S(5) < xi && xi < vRuler.right() - S(5))
            dashedLine(painter, pen, Qt::lightGray, QPoint(xi, vPlot.top()), QPoint(xi, vPlot.bottom()));
        // The ruler takes the depth decimals, as the graph always has.
        if (i % 2 == 0)
            drawAxisLabel(verticalityLabels, QString::number(double(i), 'f', decimals), xi, vRuler);
    }
    {
        // Over the grid as well (a tolerance of 1 % lies on a ruler step).
        const int xt = pixel(vPlot.left() + vPlot.width() * double(header->fyk.fVerticalityTolerance) / 10.0);
        painter->save();
        painter->setClipRect(vPlot);
        dashedLine(painter, pen, Qt::blue, QPoint(xt, vPlot.top()), QPoint(xt, vPlot.bottom()));
        painter->restore();
    }

    // Curves, depth labels and grid.
    const int count = list->size();
    const int focus = graph->m_nFocusIndex;
    QPolygon diameterLine, verticalityLine;
    QString focusDiameter, focusVerticality;
    int marked = count; // records before the first missing one
    for (int j = 0; j < count; ++j) {
        const AnaDataConstPtr &record = list->at(j);
        if (!record) {
            marked = j;
            break;
        }
        const int yj = pixel(depth.top() + double(depth.height()) / count * j);
        const FloatPair d = getSectionDiameter(header, list, j);
        if (A > 0)
            diameterLine << QPoint(pixel(dPlot.right() - double(d.first) * 1000.0 / A * dPlot.width()), yj);
        const double v = getVerticality(header, list, 0, j);
        const int xv = pixel(vPlot.left() + vPlot.width() * v / 10.0);
        verticalityLine << QPoint(std::max(vPlot.left(), std::min(vPlot.right(), xv)), yj);
        if (j == focus) {
            focusDiameter = QStringLiteral("D=%1mm").arg(pixel(double(d.first) * 1000.0));
            focusVerticality = QStringLiteral("K=%1%").arg(QString::number(v, 'f', verticalityDecimals));
        }
        if (j % 40 == 0 && 10 < j && j < count - 10) {
            dashedLine(painter, pen, Qt::lightGray, QPoint(dPlot.left(), yj), QPoint(dPlot.right(), yj));
            dashedLine(painter, pen, Qt::lightGray, QPoint(vPlot.left(), yj), QPoint(vPlot.right(), yj));
        }
    }
    drawDepthColumn(painter, depth, header, list, marked, print, decimals);
    {
        // A damaged record's diameter (or the -100 of a shape the computations do not know)
        // stays inside its plot instead of crossing the depth column.
        QPen red = pen;
        red.setColor(Qt::red);
        painter->save();
        painter->setClipRect(dPlot);
        painter->setPen(red);
        painter->drawPolyline(diameterLine);
        painter->restore();
        QPen blue = pen;
        blue.setColor(Qt::blue);
        painter->setPen(blue);
        painter->drawPolyline(verticalityLine);
        painter->setPen(pen);
    }

    if (!print && focus >= 0 && focus < count && !focusDiameter.isEmpty()) {
        const int yF = pixel(depth.top() + double(depth.height()) / count * focus);
        const int ty = yF >= depth.top() + depth.height() / 2 ? yF - S(20) : yF;
        const QFontMetrics metrics(painter->font(), painter->device());
        const struct {
            QString text;
            QColor colour;
            QRect plot;
            const QPolygon &curve;
        } marks[] = {{focusDiameter, Qt::red, dPlot, diameterLine}, {focusVerticality, Qt::blue, vPlot, verticalityLine}};
        QRect boxes[2];
        for (int k = 0; k < 2; ++k) {
            const auto &m = marks[k];
            const QSize size(metrics.horizontalAdvance(m.text), metrics.height());
            // At the plot's right edge on the side of the focus line that faces the middle; where
            // the curve runs there, the other side of the line, then the plot's left edge.
            const int otherY = ty == yF ? yF - S(20) : yF;
            const QPoint places[] = {{m.plot.right() - size.width() - S(10), ty},
                                     {m.plot.right() - size.width() - S(10), otherY},
                                     {m.plot.left() + S(10), ty},
                                     {m.plot.left() + S(10), otherY}};
            boxes[k] = QRect(places[0], size);
            for (const QPoint &p : places) {
                const QRect box(p, size);
                if (m.plot.contains(box) && !crossesCurve(m.curve, box)) {
                    boxes[k] = box;
                    break;
                }
            }
            // The grid (and the curve, where it runs everywhere) does not cross the figures out.
            TextGround::fill(*painter, boxes[k], 130, m.text, S(1));
        }
        dashedLine(painter, pen, Qt::black, QPoint(dPlot.left(), yF), QPoint(dPlot.right(), yF));
        dashedLine(painter, pen, Qt::black, QPoint(vPlot.left(), yF), QPoint(vPlot.right(), yF));
        for (int k = 0; k < 2; ++k) {
            QPen p = pen;
            p.setColor(marks[k].colour);
            painter->setPen(p);
            painter->drawText(boxes[k], 130, marks[k].text);
        }
        painter->setPen(pen);
    }
    painter->restore();
}
