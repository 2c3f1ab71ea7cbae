#pragma once
// The horizontal distance scale under the wave list and above/below the section images: for the
// X-X' half and the Y-Y' half it draws an axis centred on the probe centre with ticks labelled in
// millimetres on both sides, at the scale of the traces (the half length stands for the range
// end). The owner sets range, margins and section mask. GUI thread only.

#include <QMargins>
#include <QWidget>

class AxisLabelRow;
class QPainter;

class CkWaveRulertWidget : public QWidget
{
    Q_OBJECT
public:
    // bottomAxis false: axis line at the top, ticks and labels below it; true: at the bottom,
    // ticks and labels above it.
    explicit CkWaveRulertWidget(bool bottomAxis, QWidget *parent = nullptr);

    // Distances in metres from the probe centre of the first and last sample; the end sets the scale.
    void setRange(float start, float end);
    void range(float *start, float *end) const;
    void setRulerMargins(int left, int top, int right, int bottom);
    QMargins rulerMargins() const;
    // Bit 0 draws the X-X' half, bit 1 the Y-Y' half.
    void setSectionMask(int mask);
    int sectionMask() const { return m_nSectionMask; }
    bool isBottomAxis() const { return m_bBottomAxis; }
    // Every value 0.
    void clearRuler();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawRuler(QPainter *painter);
    void drawHalf(QPainter *painter, AxisLabelRow &labels, float x0, float span, float half, bool xHalf, float axisY,
                  float height);
    // A label centred at x; an end label (endLow < endHigh) is kept inside endLow .. endHigh.
    void drawLabel(QPainter *painter, AxisLabelRow &labels, float x, float axisY, float height, int mm,
                   float endLow = 0.0f, float endHigh = 0.0f);

    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nRight = 0;
    int m_nBottom = 0;
    int m_nSectionMask = 0;
    float m_fStart = 0.0f;
    float m_fEnd = 0.0f;
    bool m_bBottomAxis = false;
};
