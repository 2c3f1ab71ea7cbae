#pragma once
// The wave list page: the X-X' and the Y-Y' list drawings side by side (either hidden by the
// section mask), a scroll bar paging through the depth points twenty at a time, and the distance
// ruler below at the traces' scale. A click on a row is relayed as the page's new focus; a focus
// from the page scrolls the focused depth point to the eleventh row where the range allows.
// GUI thread only.

#include "core/CurrentFileInfo.h"
#include "core/FykRecords.h"

#include <QWidget>

class CkWaveListAssistantWidget;
class CkWaveRulertWidget;
class QGridLayout;
class QHBoxLayout;
class QScrollBar;
class QVBoxLayout;
class QWheelEvent;

class CkWaveListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CkWaveListWidget(QWidget *parent = nullptr);

    // Both drawings start at the first record and take the header; the scroll bar is reset to
    // the header's group count.
    void setFileHeader(FileHeaderPtr header);
    void appendWave(AnaDataConstPtr record);
    void setWaveList(const AnaDataConstList &list);
    // Both lists emptied; first shown record and scroll bar stay.
    void clearData();

    // Those of the X-X' drawing.
    bool isWaveListEmpty() const;
    int waveCount() const;
    const AnaDataConstPtr &wave(int index) const;
    const AnaDataConstList &waveList() const;
    const FileHeaderPtr &fileHeader() const;

    // Bit 0 shows the X-X' drawing, bit 1 the Y-Y' drawing; the ruler follows.
    void setShowSection(int mask);
    int showSection() const { return m_nShowSection; }
    // Focus 0 where asked (or where none is set), repaint both drawings, update the ruler.
    void refreshViews(bool resetFocus);
    // After an edit of records first..last, as many as before: the drawings that show one.
    void refreshRows(int first, int last);
    // Both drawings take the index; the scroll bar moves the focused record to the eleventh row.
    void setFocusWaveIndex(qint64 index);
    void resetScrollBar();
    void updateRuler();

    CkWaveListAssistantWidget *drawing(int index) const { return m_pDrawings[index & 1]; }
    QScrollBar *scrollBar() const { return m_pScrollBar; }
    CkWaveRulertWidget *ruler() const { return m_pRuler; }
    bool isUpdating() const { return m_bUpdating; }

signals:
    void startWaveIdxChanged(int step);
    void focusWaveIndexChanged(qlonglong index);

public slots:
    void on_verticalScrollBar_valueChanged(int value);
    void onWheelChanged(QWheelEvent *e);
    void onFocusWaveIndexChanged(qlonglong waveIndex);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyWheel(QWheelEvent *e);

    QVBoxLayout *m_pVerticalLayout = nullptr;
    QHBoxLayout *m_pHorizontalLayout = nullptr;
    QWidget *m_pWaveArea = nullptr;
    QWidget *m_pRulerHolder = nullptr;
    QGridLayout *m_pGridLayoutWave = nullptr;
    QGridLayout *m_pGridLayoutRuler = nullptr;
    QScrollBar *m_pScrollBar = nullptr;
    CkWaveListAssistantWidget *m_pDrawings[2] = {nullptr, nullptr};
    CkWaveRulertWidget *m_pRuler = nullptr;

    int m_nShowSection = 0;
    int m_nLastScrollValue = 0;
    bool m_bUpdating = true;
};
