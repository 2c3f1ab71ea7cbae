/*
 * Holds the state shared by the drawing widgets and runs each paint through four overridable
 * stages. updateDrawArea comes first, so the later stages can rely on the rectangle it sets. Of
 * the setters only an accepted focus change asks for a repaint; after changing records, header,
 * margins or value range the caller has to request one.
 */
#include "views/CkWaveWidgetBase.h"

#include "core/FykGlobals.h"

#include <QPainter>
#include <QtDebug>

CkWaveWidgetBase::CkWaveWidgetBase(QWidget *parent)
    : QWidget(parent)
{
    resetDrawState();
}

CkWaveWidgetBase::~CkWaveWidgetBase() = default;

void CkWaveWidgetBase::setWaveList(const AnaDataConstList &list)
{
    // The page hands the same list to every view; an identical hand-over costs nothing.
    if (m_listWaves.isSharedWith(list))
        return;
    m_listWaves = list;
}

void CkWaveWidgetBase::appendWave(AnaDataConstPtr record)
{
    // Appending detaches this list from a copy shared with other views, so the next setWaveList no
    // longer takes the early return.
    m_listWaves.append(std::move(record));
}

// The focus index survives this, and setFocusWaveIndex refuses changes while the list is empty.
void CkWaveWidgetBase::clearWaveList()
{
    m_listWaves.clear();
}

void CkWaveWidgetBase::setFileHeader(FileHeaderPtr header)
{
    m_pFileHeader = std::move(header);
}

void CkWaveWidgetBase::setFocusWaveIndex(qint64 index)
{
    if (index < 0 || m_listWaves.isEmpty() || index == m_nFocusWaveIndex)
        return;
    // Kept so that an override of repaintFocus can redraw both the old and the new place.
    const qint64 before = m_nFocusWaveIndex;
    m_nFocusWaveIndex = index;
    repaintFocus(before);
}

void CkWaveWidgetBase::repaintFocus(qint64)
{
    update();
}

// The group is cut to 16 bits: focus 0x20005 with group 7 gives 0x20007.
qint64 CkWaveWidgetBase::focusWithGroup(int group) const
{
    return focusWithLowWord(m_nFocusWaveIndex, int16_t(quint16(group)));
}

qint64 CkWaveWidgetBase::focusWithSection(int section) const
{
    return focusWithHighWord(m_nFocusWaveIndex, int16_t(quint16(section)));
}

// Returns the lower 32 bits, section and record together: 0x20005 comes back whole, and -1 stays
// -1.
int CkWaveWidgetBase::focusLowWord() const
{
    return int(qint32(quint32(quint64(m_nFocusWaveIndex) & 0xFFFFFFFFu)));
}

// 0x20005 gives 2; without a focus the result is 0xFFFF, not a usable section.
quint16 CkWaveWidgetBase::focusSection() const
{
    return highWord(qint32(quint32(quint64(m_nFocusWaveIndex) & 0xFFFFFFFFu)));
}

QMargins CkWaveWidgetBase::drawMargins() const
{
    return QMargins(m_nMarginLeft, m_nMarginTop, m_nMarginRight, m_nMarginBottom);
}

void CkWaveWidgetBase::setDrawMargins(int left, int top, int right, int bottom)
{
    m_nMarginLeft = left;
    m_nMarginTop = top;
    m_nMarginRight = right;
    m_nMarginBottom = bottom;
}

void CkWaveWidgetBase::valueRange(double *start, double *end) const
{
    if (start)
        *start = m_dRangeStart;
    if (end)
        *end = m_dRangeEnd;
}

void CkWaveWidgetBase::setValueRange(double start, double end)
{
    m_dRangeStart = start;
    m_dRangeEnd = end;
}

void CkWaveWidgetBase::setMousePos(int x, int y)
{
    m_nMouseX = x;
    m_nMouseY = y;
}

void CkWaveWidgetBase::resetDrawState()
{
    const int m = scaled(20);
    setDrawMargins(m, m, m, m);
    setMousePos(0, 0);
    setValueRange(0.0, 0.0);
}

void CkWaveWidgetBase::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The stages run only with at least one record, so overrides may read the first one unchecked.
    if (m_listWaves.isEmpty()) {
        qDebug("%s", "波形组为空，退出重绘!");
        return;
    }
    updateDrawArea(&painter);
    drawBackground(&painter);
    drawWaveData(&painter);
    drawExtra(&painter);
}

void CkWaveWidgetBase::resizeEvent(QResizeEvent *)
{
    // The first stage of the next paint computes everything from the new size.
}

// Empty bodies instead of pure virtuals let a subclass override just the stages it needs.
void CkWaveWidgetBase::updateDrawArea(QPainter *) {}
void CkWaveWidgetBase::drawBackground(QPainter *) {}
void CkWaveWidgetBase::drawWaveData(QPainter *) {}
void CkWaveWidgetBase::drawExtra(QPainter *) {}
