#pragma once
// The direction sketch of the result panel: a plan sketch of the hole (ring) or trench (body)
// rotated to the site orientation, with the four direction labels around it and, by the
// orientation kind, the site word "(场内)" or a compass. The label naming the focused section's
// direction is drawn red. GUI thread only.

#include <QImage>
#include <QString>
#include <QWidget>

class QPainter;

class KCDirectionWidget : public QWidget
{
public:
    explicit KCDirectionWidget(const QString &siteText, QWidget *parent = nullptr);
    ~KCDirectionWidget() override;

    // 0 hole sketch, 1 and 2 trench sketch, anything else blank; then no rotation.
    void setShapeSketch(int shape);
    // The sketch rotated about its centre and cropped back to its size; repaints.
    void rotatePicture(double degrees);
    // The labels at the bottom, right, top and left edge; no repaint.
    void setAxisNames(const QString &bottom, const QString &right, const QString &top, const QString &left);
    // 0 site-relative (labels and "(site)"), 1 compass (labels and compass), else no labels.
    void setPictureMode(int mode);
    void setSiteText(const QString &text);
    // Direction 0..3 (0 Y', 1 X, 2 Y, 3 X') whose label is drawn red; other values none.
    void setHighlightIndex(int index);

    int pictureMode() const { return m_nPictureMode; }
    int highlightIndex() const { return m_nHighlightIndex; }
    // 0 bottom, 1 right, 2 top, 3 left.
    QString axisName(int position) const;
    QString siteText() const { return m_strSiteText; }
    const QImage &sketch() const { return m_imgSketch; }
    const QImage &picture() const { return m_imgPicture; }

    // The sketch as it shows now, drawn off screen (it need not be shown, covered or even on a
    // screen); the highlight is left out, so that a picture for a report does not depend on the
    // section last clicked.
    QImage renderPicture() const;

    // The unrotated sketches, in the screen's scale.
    static QImage holeSketch();
    static QImage trenchSketch();
    static QImage blankSketch();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintSketch(QPainter &painter, bool highlight) const;
    // Rectangle of the label at position 0 bottom, 1 right, 2 top, 3 left.
    QRect labelRect(int position) const;

    QImage m_imgSketch;
    QImage m_imgPicture;
    QImage m_imgCompass;
    int m_nPictureMode = -1;
    int m_nHighlightIndex = -1;
    QString m_strAxisNames[4];
    QString m_strSiteText;
};
