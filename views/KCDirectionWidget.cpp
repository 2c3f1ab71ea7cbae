/*
 * Draws a small plan sketch of the excavation, turned to its orientation, with a direction name on
 * each side and one of them optionally in red. setShapeSketch makes the upright sketch,
 * rotatePicture derives the displayed picture from it, and paintSketch stretches that picture over
 * the widget and adds the labels. Screen painting and renderPicture share paintSketch, so both
 * show the same layout; only the screen gets the red label.
 */
#include "views/KCDirectionWidget.h"

#include "core/FykGlobals.h"

#include <QPainter>
#include <QTransform>

namespace {

const QColor kSalmon(219, 118, 90);

QColor salmon(int alpha)
{
    QColor c = kSalmon;
    c.setAlpha(alpha);
    return c;
}

int s(int n)
{
    return scaled(n);
}

QImage blankImage()
{
    QImage image(s(150), s(150), QImage::Format_RGB888);
    image.fill(Qt::white);
    return image;
}

// The common parts of both sketches: two gray bars, the salmon body (outline, then a
// half-transparent fill), a salmon line down to a ball.
void drawBody(QPainter &p, const QRect &bar1, const QRect &bar2, const QRect &body, const QPoint &lineFrom,
              const QPoint &lineTo, const QRect &ball)
{
    p.fillRect(bar1, Qt::gray);
    p.fillRect(bar2, Qt::gray);
    p.setPen(salmon(255));
    p.setBrush(Qt::NoBrush);
    p.drawRect(body);
    p.fillRect(body, salmon(128));
    p.drawLine(lineFrom, lineTo);
    p.setBrush(salmon(128));
    p.drawEllipse(ball);
}

QPen outlinePen(const QPainter &p)
{
    // Copies the painter's current pen, so only colour and width differ from what was set before.
    QPen pen = p.pen();
    pen.setColor(Qt::black);
    pen.setWidth(s(2));
    return pen;
}

} // namespace

KCDirectionWidget::KCDirectionWidget(const QString &siteText, QWidget *parent)
    : QWidget(parent)
    , m_imgCompass(QStringLiteral(":/images/Resources/png/compass.png"))
    , m_strAxisNames{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("X'"), QStringLiteral("Y'")}
    , m_strSiteText(siteText)
{
}

KCDirectionWidget::~KCDirectionWidget() = default;

QImage KCDirectionWidget::blankSketch()
{
    return blankImage();
}

QImage KCDirectionWidget::holeSketch()
{
    QImage image = blankImage();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRect ring(s(20), s(20), s(110), s(110));
    const int cx = s(20) + s(110) / 2;
    // The ring's last pixel row, 129 at scale 1. It is summed from separately scaled parts, as the
    // ring's rectangle is, so rounding cannot pull the two apart.
    const int b = s(20) + s(110) - 1;
    const int top = s(20) + s(30);
    drawBody(p, QRect(s(20), top, s(110), s(10)), QRect(s(20), b - s(40), s(110), s(10)),
             QRect(s(40), top, s(70), s(50)), QPoint(cx, b - s(30)), QPoint(cx, b - s(20)),
             QRect(cx - s(4), b - s(20), s(8), s(8)));
    p.setPen(outlinePen(p));
    p.setBrush(Qt::NoBrush);
    // Drawn last so that the black outline lies over the ends of the gray bars.
    p.drawEllipse(ring);
    return image;
}

QImage KCDirectionWidget::trenchSketch()
{
    QImage image = blankImage();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const int cx = s(12) + s(126) / 2;
    const int b = s(40) + s(70) - 1;
    const int top = s(40) + s(10);
    drawBody(p, QRect(s(12), top, s(126), s(10)), QRect(s(12), b - s(20), s(126), s(10)),
             QRect(s(42), top, s(66), s(50)), QPoint(cx, b - s(8)), QPoint(cx, b - s(4)),
             QRect(cx - s(4), b - s(4), s(8), s(8)));
    p.setPen(outlinePen(p));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(s(22), s(35), s(106), s(80)));
    return image;
}

void KCDirectionWidget::setShapeSketch(int shape)
{
    switch (shape) {
    case 0: m_imgSketch = holeSketch(); break;
    case 1:
    case 2: m_imgSketch = trenchSketch(); break;
    default: m_imgSketch = blankSketch(); break;
    }
    // Builds the displayed picture from the new sketch and drops any earlier turn, so an
    // orientation has to be applied after the shape.
    rotatePicture(0);
}

void KCDirectionWidget::rotatePicture(double degrees)
{
    if (m_imgSketch.isNull()) {
        m_imgPicture = QImage();
    } else {
        QTransform transform;
        transform.rotate(degrees);
        // Starts from the upright sketch each time, so angles are absolute and repeated turns
        // neither add up nor blur the picture.
        const QImage rotated = m_imgSketch.transformed(transform, Qt::SmoothTransformation);
        // The turned image grows to its bounding box. At 45 degrees a 150 pixel square becomes
        // about 212 wide, so dx is 31 and the copy takes the middle 150.
        const int dx = int((rotated.width() - m_imgSketch.width()) * 0.5);
        const int dy = int((rotated.height() - m_imgSketch.height()) * 0.5);
        m_imgPicture = rotated.copy(dx, dy, m_imgSketch.width(), m_imgSketch.height());
    }
    update();
}

void KCDirectionWidget::setAxisNames(const QString &bottom, const QString &right, const QString &top, const QString &left)
{
    // Stores the names without asking for a repaint; they appear with the next one.
    m_strAxisNames[0] = bottom;
    m_strAxisNames[1] = right;
    m_strAxisNames[2] = top;
    m_strAxisNames[3] = left;
}

void KCDirectionWidget::setPictureMode(int mode)
{
    m_nPictureMode = mode;
}

void KCDirectionWidget::setSiteText(const QString &text)
{
    m_strSiteText = text;
    update();
}

void KCDirectionWidget::setHighlightIndex(int index)
{
    m_nHighlightIndex = index;
    update();
}

QString KCDirectionWidget::axisName(int position) const
{
    return position >= 0 && position < 4 ? m_strAxisNames[position] : QString();
}

QRect KCDirectionWidget::labelRect(int position) const
{
    const int W = width(), H = height();
    // Strips s(20) thick along each edge. The text is centred in them, so each name sits at the
    // middle of its side.
    switch (position) {
    case 0: return QRect(0, H - 1 - s(20), W, s(20));
    case 1: return QRect(W - 1 - s(20), 0, s(20), H);
    case 2: return QRect(0, 0, W, s(20));
    case 3: return QRect(0, 0, s(20), H);
    default: return QRect();
    }
}

void KCDirectionWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintSketch(painter, true);
}

QImage KCDirectionWidget::renderPicture() const
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // A painter on an image does not take up the widget's font, so it is set here to match the
    // screen.
    painter.setFont(font());
    paintSketch(painter, false);
    return image;
}

void KCDirectionWidget::paintSketch(QPainter &painter, bool highlight) const
{
    const int W = width(), H = height();
    painter.fillRect(QRect(0, 0, W, H), Qt::white);
    // Before a shape is chosen there is no picture, and the widget stays white.
    if (m_imgPicture.isNull())
        return;
    painter.drawImage(QRect(0, 0, W, H), m_imgPicture, m_imgPicture.rect());
    // Other modes show the sketch alone, without names, site text or compass.
    if (m_nPictureMode != 0 && m_nPictureMode != 1)
        return;
    // The label that names the focused direction, wherever the orientation has put it, is drawn
    // red in place of the black one (never one over the other).
    int highlighted = -1;
    if (highlight && m_nHighlightIndex >= 0 && m_nHighlightIndex <= 3) {
        // The index is a direction number, not a side, so the side is found by comparing names.
        // The first match wins, and without a match every label keeps the normal pen.
        const QString name = directionName(m_nHighlightIndex);
        for (int position = 0; position < 4 && highlighted < 0; ++position)
            if (m_strAxisNames[position] == name)
                highlighted = position;
    }
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter;
    for (int position = 3; position >= 0; --position) {
        if (position != highlighted) {
            painter.drawText(labelRect(position), flags, m_strAxisNames[position]);
            continue;
        }
        // Saved and restored so that the red pen does not carry over to the remaining labels and
        // the site text.
        painter.save();
        painter.setPen(Qt::red);
        painter.drawText(labelRect(position), flags, m_strAxisNames[position]);
        painter.restore();
    }
    // Mode 0 puts the site text in the right half of the bottom strip, clear of the centred name:
    // at width 200 and scale 1 it starts at x = 110 and is 90 wide. Mode 1 draws the compass in
    // the top left corner instead.
    if (m_nPictureMode == 0)
        painter.drawText(QRectF(W * 0.5 + s(10), H - 1 - s(20), W * 0.5 - s(10), s(20)), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("(%1)").arg(m_strSiteText));
    else
        painter.drawImage(QRect(s(2), s(2), s(20), s(28)), m_imgCompass, m_imgCompass.rect());
}
