#pragma once
// Holder of the cylinder view: the view beside a (disabled) vertical scroll bar, and the view's
// operations forwarded. Nothing in the program creates it.

#include "core/CurrentFileInfo.h"
#include "core/FykRecords.h"

#include <QWidget>

class CylinderAssistantWidget;
class QHBoxLayout;
class QScrollBar;
class QVBoxLayout;

class ShowCylinderWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ShowCylinderWidget(QWidget *parent = nullptr);
    ~ShowCylinderWidget() override;

    void clearData();
    bool isEmpty() const;
    int waveCount() const;
    AnaDataConstPtr waveAt(int i) const;
    void setFileHeader(FileHeaderPtr header);
    void appendWave(AnaDataConstPtr record);
    void setWaveList(const AnaDataConstList &list);
    void refreshModel();
    void resetUpVector(bool flag = true);

    // Writes a snapshot of the view without its box and scales (the live view keeps them);
    // true when the written file reads back as an image. An empty path, a folder that does not
    // exist or cannot be written, or a view without an OpenGL context are refused with a log
    // line before the viewer is asked (it would otherwise open a dialog of its own).
    bool saveImage(const QString &path);

signals:
    // Declared for the scroll bar; nothing emits it.
    void startDepthChanged(float depth);

private:
    QVBoxLayout *m_pLayout = nullptr;
    QWidget *m_pInnerWidget = nullptr;
    QHBoxLayout *m_pInnerLayout = nullptr;
    QScrollBar *m_pVerticalScrollBar = nullptr;
    CylinderAssistantWidget *m_pCylinderWidget = nullptr;
};
