#pragma once
// A scroll container that shows a wave widget at adjustable horizontal and vertical scales.
// Each direction has a default, a minimum, a maximum and a current scale; a scale change
// resizes the wave widget from its present size, so the scales are relative to what was shown.
// A resize of the container hands the wave widget back to the scroll area, which fits it to
// the viewport again, and the scales return to their defaults.

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

class WaveScrollWidgetBase : public QWidget
{
    Q_OBJECT
public:
    explicit WaveScrollWidgetBase(QWidget *waveWidget, QWidget *parent = nullptr);
    ~WaveScrollWidgetBase() override;

    void setHorizontalScaleRange(float minimum, float defaultScale, float maximum);
    void setVerticalScaleRange(float minimum, float defaultScale, float maximum);
    float horizontalScale() const;
    float verticalScale() const;
    void setHorizontalScale(float scale, bool apply);
    void setVerticalScale(float scale, bool apply);
    void resetScales();

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void stretchScaleReset(bool horizontal, bool vertical);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initUI();
    // Stores the clamped scale into current; resizes the wave widget when apply is set.
    void changeScale(Qt::Orientation orientation, float scale, bool apply);

    QVBoxLayout *m_pLayout = nullptr;
    QScrollArea *m_pScrollArea = nullptr;
    QWidget *m_pWaveWidget = nullptr;
    float m_fHorizontalDefault = 1.0f;
    float m_fHorizontalMin = 1.0f;
    float m_fHorizontalMax = 1.0f;
    float m_fHorizontalScale = 1.0f;
    float m_fVerticalDefault = 1.0f;
    float m_fVerticalMin = 1.0f;
    float m_fVerticalMax = 1.0f;
    float m_fVerticalScale = 1.0f;
};
