#pragma once
// One panel of the focused waves: the two traces of the focused depth point in one section, large,
// mirrored about the probe centre (X left and X' right, or Y and Y'), a millimetre axis along the
// top, red lines at the stored first-wave positions, the direction names and the depth. The panel
// follows the page's focus and never changes it: presses are taken and go nowhere.
//
// The axis and the traces share the wave list's scale: the file's whole distance range over the
// half width, each record drawn over the distances of its own part of the hole (dry or mud), so
// the millimetres above a trace are right in a mixed hole too. GUI thread only.

#include "views/CkWaveWidgetBase.h"

class CkSingleWaveAssistantWidget : public CkWaveWidgetBase
{
    Q_OBJECT
public:
    explicit CkSingleWaveAssistantWidget(QWidget *parent = nullptr);

    // 0 X-X', 1 Y-Y'; stored without a repaint.
    void setSection(short section) { m_nSection = section; }
    short section() const { return m_nSection; }

    // The record the focus names (bits 0..15, read unsigned); null when there is none.
    AnaDataConstPtr focusedRecord() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

    void updateDrawArea(QPainter *painter) override;
    void drawBackground(QPainter *painter) override;
    void drawInfoTexts(QPainter *painter);
    void drawWaveData(QPainter *painter) override;

private:
    int focusedGroup() const;

    short m_nSection = -100;
};
