#pragma once
// The sediment chart: pressure (red, 200 at the left to 0 at the right) and tilt angle (blue,
// 0 at the left to 60 at the right) of a sediment recording against the sinking depth, with the
// picked sediment thickness as a dashed line and two captions. The widget lays out empty
// placeholders (scale strips, the two curve areas, the depth column); the static painter draws
// into their rectangles, on the widget itself or, for the report page, at an offset on another
// painter (print mode: every size through the print factor). A click in a curve area picks the
// thickness: a header edit through the model, which marks the document.
//
// The chart reads the open document's points at paint time and keeps none. GUI thread only.

#include "core/FykRecords.h"

#include <QRect>
#include <QString>
#include <QWidget>

class QFont;
class QLabel;
class QPainter;

// Index of the picked sediment point, -1 none; shared by the screen chart and the report's chart.
extern int g_nSelectedCzPoint;

class CzWaveWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CzWaveWidget(bool printMode = false, QWidget *parent = nullptr);
    ~CzWaveWidget() override;

    // Draws the chart of the open sediment points into widget's placeholders moved by (x, y).
    // widget must be a CzWaveWidget that has its final size and a laid-out layout; another
    // widget, a null header, no points or a count that does not match the points draw nothing.
    static void drawCzChart(QPainter *painter, int x, int y, QWidget *widget, const FileHeaderPtr &header);

    void refresh(bool);
    bool isPrintMode() const { return m_bPrintMode; }
    // Placeholder rectangles in the chart's coordinates.
    QRect forceRulerRect() const;
    QRect forceRect() const;
    QRect depthRect() const;
    QRect angleRulerRect() const;
    QRect angleRect() const;
    QString forceText() const { return m_strForceText; }
    QString angleText() const { return m_strAngleText; }

    // The point index that shows a stored thickness: the first point whose thickness reaches it;
    // -1 (the last point, the whole depth) when the thickness is the whole recorded depth or more.
    static int pickIndexOfThickness(int thickness, float step, int points);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildLayout();
    void retranslateUi();
    QRect placeholderRect(const QWidget *placeholder) const;
    int s(int px) const;
    int titlePixels(const QFont &font) const;

    bool m_bPrintMode = false;
    QLabel *m_pForceTitle = nullptr;
    QLabel *m_pDepthTitle = nullptr;
    QLabel *m_pAngleTitle = nullptr;
    QWidget *m_pForceRuler = nullptr;
    QWidget *m_pAngleRuler = nullptr;
    QWidget *m_pForceWidget = nullptr;
    QWidget *m_pDepthWidget = nullptr;
    QWidget *m_pAngleWidget = nullptr;
    QString m_strForceText;
    QString m_strAngleText;
};
