#pragma once
// The common base of the widgets that draw or list the analysis records of the open hole/trench
// file (wave list drawings, focused waves, section view, result table): the records and header of
// the last push, the focus index, the drawing rectangle with its margins, the horizontal value
// range and the last mouse position. The paint event runs four stages the subclasses override.
//
// The record list is only what the page handed over last: the page hands over the model's list on
// each of the model's announcements, so a view never holds records past the next one. GUI thread
// only.

#include "core/CurrentFileInfo.h"
#include "core/FykRecords.h"

#include <QMargins>
#include <QPoint>
#include <QRectF>
#include <QWidget>

class QPainter;

class CkWaveWidgetBase : public QWidget
{
    Q_OBJECT
public:
    explicit CkWaveWidgetBase(QWidget *parent = nullptr);
    ~CkWaveWidgetBase() override;

    // ---- record list and header (no repaint)
    // Nothing happens when list already shares this view's list data.
    void setWaveList(const AnaDataConstList &list);
    void appendWave(AnaDataConstPtr record);
    void clearWaveList();
    int waveCount() const { return m_listWaves.size(); }
    // No range check: callers stay below waveCount().
    const AnaDataConstPtr &wave(int index) const { return m_listWaves[index]; }
    bool isWaveListEmpty() const { return m_listWaves.isEmpty(); }
    const AnaDataConstList &waveList() const { return m_listWaves; }
    void setFileHeader(FileHeaderPtr header);
    const FileHeaderPtr &fileHeader() const { return m_pFileHeader; }

    // ---- focus index: bits 0..15 the record, bits 16..31 the section, upper 32 bits 0; -1 none
    qint64 focusWaveIndex() const { return m_nFocusWaveIndex; }
    // Refused without a message when the index is negative, the list is empty or the index is
    // the current one; otherwise stored and repainted.
    void setFocusWaveIndex(qint64 index);
    // The current index with bits 0..15 taken from group; every other bit kept (so a view
    // without focus yields a negative value, which setFocusWaveIndex refuses).
    qint64 focusWithGroup(int group) const;
    // Bits 16..31 taken from section, bits 0..15 kept, the upper half the sign of the 32-bit value.
    qint64 focusWithSection(int section) const;
    int focusLowWord() const;
    quint16 focusSection() const;

    // ---- drawing state of the stages
    QMargins drawMargins() const;
    void setDrawMargins(int left, int top, int right, int bottom);
    QRectF drawArea() const { return m_rectDrawArea; }
    void setDrawArea(const QRectF &rect) { m_rectDrawArea = rect; }
    void valueRange(double *start, double *end) const;
    void setValueRange(double start, double end);
    QPoint mousePos() const { return QPoint(m_nMouseX, m_nMouseY); }
    void setMousePos(int x, int y);
    // Margins scaled(20) each, mouse position (0, 0), value range (0, 0); the drawing rectangle
    // stays as it is.
    void resetDrawState();

protected:
    // Stores the index as it is, without the checks of setFocusWaveIndex and without a repaint
    // (for a subclass's own starting value).
    void storeFocusWaveIndex(qint64 index) { m_nFocusWaveIndex = index; }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // What a focus change repaints (before: the focus until now): the whole widget here.
    virtual void repaintFocus(qint64 before);

    // The four paint stages, in this order; empty here.
    virtual void updateDrawArea(QPainter *painter);
    virtual void drawBackground(QPainter *painter);
    virtual void drawWaveData(QPainter *painter);
    virtual void drawExtra(QPainter *painter);

private:
    AnaDataConstList m_listWaves;
    FileHeaderPtr m_pFileHeader;
    int m_nMouseX = 0;
    int m_nMouseY = 0;
    QRectF m_rectDrawArea;
    int m_nMarginLeft = 0;
    int m_nMarginTop = 0;
    int m_nMarginRight = 0;
    int m_nMarginBottom = 0;
    double m_dRangeStart = 0.0;
    double m_dRangeEnd = 0.0;
    qint64 m_nFocusWaveIndex = -1;
};
