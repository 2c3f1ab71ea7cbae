/*
 * Puts two wave-list drawings side by side over a shared ruler and drives both with one vertical
 * scroll bar. Data goes to both drawings alike, and questions about it are answered by drawing 0,
 * which therefore stands for the pair. Scroll bar drags, wheel turns over a drawing and focus
 * changes end as a new scroll bar value; its slot turns that into a step and moves both drawings
 * by it. A click in a drawing is only passed on as a signal. A new header must reach the drawings
 * before the scroll bar is reset or the ruler updated, since both read it back from drawing 0.
 */
#include "views/CkWaveListWidget.h"

#include "core/FykGlobals.h"
#include "views/CkWaveListAssistantWidget.h"
#include "views/CkWaveRulertWidget.h"
#include "views/WaveDistanceScale.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

// The scroll range is computed from this, while the drawings keep their own rows-per-page value,
// which starts at 20 too; the two have to agree.
constexpr int kRowsPerPage = 20;

} // namespace

CkWaveListWidget::CkWaveListWidget(QWidget *parent)
    : QWidget(parent)
{
    m_pVerticalLayout = new QVBoxLayout(this);
    m_pVerticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_pVerticalLayout->setSpacing(0);
    m_pVerticalLayout->setContentsMargins(0, 0, 0, 0);

    m_pWaveArea = new QWidget(this);
    m_pHorizontalLayout = new QHBoxLayout(m_pWaveArea);
    m_pHorizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_pHorizontalLayout->setSpacing(0);
    m_pHorizontalLayout->setContentsMargins(0, 0, 0, 0);

    m_pGridLayoutWave = new QGridLayout();
    m_pGridLayoutWave->setObjectName(QStringLiteral("gridLayoutWave"));
    m_pGridLayoutWave->setSpacing(scaled(5));
    m_pGridLayoutWave->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        // Created without a parent because the grid is not yet part of a widget's layout; adding
        // the grid to the horizontal layout below makes m_pWaveArea the parent. The drawings stay
        // hidden until setShowSection turns them on.
        auto *drawing = new CkWaveListAssistantWidget();
        drawing->setSection(i);
        m_pGridLayoutWave->addWidget(drawing, 0, i);
        drawing->hide();
        drawing->installEventFilter(this);
        // Signal and slot are matched by signature text at run time, so a mismatch still compiles;
        // the result is kept for the assertion.
        const bool connected = connect(drawing, SIGNAL(focusWaveIndexChanged(qint64)), this,
                                       SLOT(onFocusWaveIndexChanged(qint64)));
        Q_ASSERT(connected);
        Q_UNUSED(connected);
        m_pDrawings[i] = drawing;
    }
    m_pHorizontalLayout->addLayout(m_pGridLayoutWave);

    m_pScrollBar = new QScrollBar(m_pWaveArea);
    m_pScrollBar->setObjectName(QStringLiteral("verticalScrollBar"));
    m_pScrollBar->setMinimumSize(scaled(20), 0);
    // Qt caps widget sizes at QWIDGETSIZE_MAX (and warns above it).
    m_pScrollBar->setMaximumSize(scaled(20), std::min(scaled(16777215), QWIDGETSIZE_MAX));
    m_pScrollBar->setMaximum(scaled(99));
    m_pScrollBar->setSingleStep(1);
    m_pScrollBar->setValue(0);
    m_pScrollBar->setOrientation(Qt::Vertical);
    m_pScrollBar->setEnabled(false);
    m_pScrollBar->hide();
    m_pHorizontalLayout->addWidget(m_pScrollBar);

    m_pVerticalLayout->addWidget(m_pWaveArea);

    // The ruler's holder keeps the scroll bar's column free on the right, so the ruler's halves
    // line up with the drawings above.
    m_pRulerHolder = new QWidget(this);
    m_pRulerHolder->setFixedHeight(scaled(30));
    m_pGridLayoutRuler = new QGridLayout(m_pRulerHolder);
    m_pGridLayoutRuler->setObjectName(QStringLiteral("gridLayoutRuler"));
    m_pGridLayoutRuler->setSpacing(0);
    m_pGridLayoutRuler->setContentsMargins(0, 0, scaled(20), 0);
    m_pRuler = new CkWaveRulertWidget(false, m_pRulerHolder);
    m_pGridLayoutRuler->addWidget(m_pRuler, 0, 0);
    m_pVerticalLayout->addWidget(m_pRulerHolder);

    // Connects on_verticalScrollBar_valueChanged through the scroll bar's object name. It has to
    // follow the creation and naming of the bar, and renaming either one breaks scrolling.
    QMetaObject::connectSlotsByName(this);
}

// ---- data

void CkWaveListWidget::setFileHeader(FileHeaderPtr header)
{
    for (CkWaveListAssistantWidget *drawing : m_pDrawings)
        drawing->setFileHeader(header);
    // The drawings went back to record 0 with the new header, so the bar must return to 0 as well.
    resetScrollBar();
}

// The scroll range follows the header's group count, not the records held, so appending leaves the
// bar alone.
void CkWaveListWidget::appendWave(AnaDataConstPtr record)
{
    for (CkWaveListAssistantWidget *drawing : m_pDrawings)
        drawing->appendWave(record);
}

void CkWaveListWidget::setWaveList(const AnaDataConstList &list)
{
    for (CkWaveListAssistantWidget *drawing : m_pDrawings)
        drawing->setWaveList(list);
}

void CkWaveListWidget::clearData()
{
    for (CkWaveListAssistantWidget *drawing : m_pDrawings)
        drawing->clearWaveList();
}

bool CkWaveListWidget::isWaveListEmpty() const
{
    return m_pDrawings[0]->isWaveListEmpty();
}

int CkWaveListWidget::waveCount() const
{
    return m_pDrawings[0]->waveCount();
}

const AnaDataConstPtr &CkWaveListWidget::wave(int index) const
{
    return m_pDrawings[0]->wave(index);
}

const AnaDataConstList &CkWaveListWidget::waveList() const
{
    return m_pDrawings[0]->waveList();
}

const FileHeaderPtr &CkWaveListWidget::fileHeader() const
{
    return m_pDrawings[0]->fileHeader();
}

// ---- sections, refresh, focus

void CkWaveListWidget::setShowSection(int mask)
{
    // Bit 0 shows drawing 0 and bit 1 drawing 1. An unchanged mask skips only the visibility
    // calls; the ruler is still updated.
    if (mask != m_nShowSection) {
        m_nShowSection = mask;
        m_pDrawings[0]->setVisible(mask & 1);
        m_pDrawings[1]->setVisible(mask & 2);
    }
    // Must precede updateRuler, which takes the mask from the ruler.
    m_pRuler->setSectionMask(mask);
    updateRuler();
}

void CkWaveListWidget::refreshViews(bool resetFocus)
{
    for (CkWaveListAssistantWidget *drawing : m_pDrawings) {
        // A drawing without a focus (-1) gets record 0; an existing focus survives unless
        // resetFocus is set.
        if (resetFocus || drawing->focusWaveIndex() == -1)
            drawing->setFocusWaveIndex(0);
        drawing->refresh();
    }
    updateRuler();
}

void CkWaveListWidget::refreshRows(int first, int last)
{
    for (CkWaveListAssistantWidget *drawing : m_pDrawings)
        drawing->refreshRows(first, last);
}

void CkWaveListWidget::setFocusWaveIndex(qint64 index)
{
    for (CkWaveListAssistantWidget *drawing : m_pDrawings)
        drawing->setFocusWaveIndex(index);
    // The record is the group part of the index (bits 0..15): a focus in the Y-Y' section
    // carries its section in bits 16..31, which is no row. "None" (-1) scrolls to the top.
    const int record = index < 0 ? int(qint32(quint32(quint64(index) & 0xFFFFFFFFu))) : int(index & 0xFFFF);
    // Leaves ten rows above the focused one: record 35 gives 25. The bar clamps the value to its
    // range, so records 0 to 10, and -1, give 0.
    m_pScrollBar->setValue(record - 10);
}

void CkWaveListWidget::resetScrollBar()
{
    // Range and value changes below emit valueChanged; the flag keeps the slot from scrolling
    // drawings that are already at the top.
    m_bUpdating = true;
    m_nLastScrollValue = 0;
    const FileHeaderPtr &header = m_pDrawings[0]->fileHeader();
    if (header) {
        const int n = header->fyk.nGroupCount;
        if (n <= kRowsPerPage) {
            m_pScrollBar->setRange(0, 0);
            m_pScrollBar->setPageStep(0);
            m_pScrollBar->setValue(0);
            m_pScrollBar->setEnabled(false);
        } else {
            // Up to the first record of the last page of twenty.
            int maximum = kRowsPerPage * (n / kRowsPerPage);
            // 45 records give 40, so the last page holds five; 40 records would also give 40, an
            // empty page, hence one page less: 20.
            if (n % kRowsPerPage == 0)
                maximum -= kRowsPerPage;
            m_pScrollBar->setEnabled(true);
            m_pScrollBar->setRange(0, maximum);
            m_pScrollBar->setPageStep(kRowsPerPage);
            m_pScrollBar->setValue(0);
        }
    } else {
        m_pScrollBar->setEnabled(false);
    }
    m_pScrollBar->show();
    m_bUpdating = false;
}

void CkWaveListWidget::updateRuler()
{
    double start = 0.0, end = 0.0;
    waveDistanceRange(m_pDrawings[0]->fileHeader(), &start, &end);
    m_pRuler->setRange(float(start), float(end));
    const int mask = m_pRuler->sectionMask();
    // Room for the depth label column of each shown section; with neither bit set the margins stay
    // as they were.
    const int m = scaled(40);
    if ((mask & 3) == 3)
        m_pRuler->setRulerMargins(m, 0, m, 0);
    else if (mask & 1)
        m_pRuler->setRulerMargins(m, 0, 0, 0);
    else if (mask & 2)
        m_pRuler->setRulerMargins(0, 0, m, 0);
}

// ---- scrolling

void CkWaveListWidget::on_verticalScrollBar_valueChanged(int value)
{
    if (m_bUpdating)
        return;
    // The drawings scroll by differences, so the last value must be kept in step with the bar:
    // going from 20 to 23 sends 3. The signal carries this step too, not the index of the first
    // record.
    const int step = value - m_nLastScrollValue;
    for (CkWaveListAssistantWidget *drawing : m_pDrawings)
        drawing->scrollBy(step);
    emit startWaveIdxChanged(step);
    m_nLastScrollValue = value;
}

void CkWaveListWidget::onWheelChanged(QWheelEvent *e)
{
    if (e)
        applyWheel(e);
}

void CkWaveListWidget::applyWheel(QWheelEvent *e)
{
    // Turning the wheel towards the user gives a negative angle, and the sign is flipped so that
    // the value grows. One notch (-120) at three lines per notch gives 3 steps.
    const double notches = -e->angleDelta().y() / 120.0;
    const qint64 steps = qRound64(m_pScrollBar->singleStep() * (QApplication::wheelScrollLines() * notches));
    const qint64 value = m_pScrollBar->value();
    // Fails only when both ends are nearer than a downward step, as with the range 0..0. Upward
    // steps are negative and pass, leaving the clamp to stop them: at 39 of 0..40, 3 steps end at
    // 40, and at 1, -3 steps end at 0.
    if (std::llabs(value - m_pScrollBar->minimum()) >= steps || std::llabs(value - m_pScrollBar->maximum()) >= steps) {
        const qint64 target = std::max<qint64>(m_pScrollBar->minimum(), std::min<qint64>(value + steps, m_pScrollBar->maximum()));
        m_pScrollBar->setValue(int(target));
    }
}

void CkWaveListWidget::onFocusWaveIndexChanged(qlonglong waveIndex)
{
    emit focusWaveIndexChanged(waveIndex);
}

bool CkWaveListWidget::eventFilter(QObject *watched, QEvent *event)
{
    const bool ours = watched == m_pDrawings[0] || watched == m_pDrawings[1];
    if (ours && event->type() == QEvent::Wheel && !m_bUpdating && !m_pDrawings[0]->isWaveListEmpty())
        applyWheel(static_cast<QWheelEvent *>(event));
    // The drawing still gets the event (and leaves it to its parents).
    return QWidget::eventFilter(watched, event);
}

void CkWaveListWidget::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.fillRect(rect(), QColor(240, 240, 240));
}
