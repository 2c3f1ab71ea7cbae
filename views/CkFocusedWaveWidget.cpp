/*
 * Passes header, records and focus on to two panels alike and shows those named by a bit mask, bit
 * 0 for panel 0 and bit 1 for panel 1. As both panels get the same focus, panel 0 answers for the
 * pair. New records alone show no panel; only refreshViews does, when the mask changes or a caller
 * asks.
 */
#include "views/CkFocusedWaveWidget.h"

#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "views/CkSingleWaveAssistantWidget.h"

#include <QGridLayout>

CkFocusedWaveWidget::CkFocusedWaveWidget(QWidget *parent)
    : QWidget(parent)
{
    m_pGridLayout = new QGridLayout(this);
    m_pGridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pGridLayout->setSpacing(scaled(5));
    // The right margin and the spacing line the panels up with the two list drawings and the
    // scroll bar column of the wave list below.
    m_pGridLayout->setContentsMargins(0, 0, scaled(20), 0);
    for (int i = 0; i < 2; ++i) {
        // Built without a parent: adding it to the installed layout makes this widget its owner.
        // The explicit hide keeps it hidden when this widget is shown.
        auto *panel = new CkSingleWaveAssistantWidget();
        panel->setSection(short(i));
        m_pGridLayout->addWidget(panel, 0, i);
        panel->hide();
        m_pPanels[i] = panel;
    }
    QMetaObject::connectSlotsByName(this);
}

void CkFocusedWaveWidget::setFileHeader(FileHeaderPtr header)
{
    for (CkSingleWaveAssistantWidget *panel : m_pPanels)
        panel->setFileHeader(header);
    int mask = 0;
    switch (getTrenchAxis(header)) {
    case 1:
        mask = 1;
        break;
    case 2:
        mask = 2;
        break;
    case 0:
        mask = 3;
        break;
    default:
        break;
    }
    if (mask != m_nShowSection) {
        m_nShowSection = mask;
        refreshViews(false);
    }
}

void CkFocusedWaveWidget::setShowSection(int mask)
{
    if (mask == m_nShowSection)
        return;
    m_nShowSection = mask;
    refreshViews(false);
}

void CkFocusedWaveWidget::refreshViews(bool resetFocus)
{
    if (resetFocus || m_pPanels[0]->focusWaveIndex() == -1) {
        for (CkSingleWaveAssistantWidget *panel : m_pPanels)
            panel->setFocusWaveIndex(0);
    }
    for (int i = 0; i < 2; ++i) {
        m_pPanels[i]->update();
        // Mask 2 gives 0 for panel 0 and 1 for panel 1, so only the second shows; higher bits are
        // ignored.
        m_pPanels[i]->setVisible((m_nShowSection >> i) & 1);
    }
}

void CkFocusedWaveWidget::setFocusWaveIndex(qint64 index)
{
    for (CkSingleWaveAssistantWidget *panel : m_pPanels)
        panel->setFocusWaveIndex(index);
}

qint64 CkFocusedWaveWidget::focusWaveIndex() const
{
    return m_pPanels[0]->focusWaveIndex();
}

void CkFocusedWaveWidget::setWaveList(const AnaDataConstList &list)
{
    for (CkSingleWaveAssistantWidget *panel : m_pPanels)
        panel->setWaveList(list);
}

void CkFocusedWaveWidget::appendWave(AnaDataConstPtr record)
{
    for (CkSingleWaveAssistantWidget *panel : m_pPanels)
        panel->appendWave(record);
}

void CkFocusedWaveWidget::clearData()
{
    for (CkSingleWaveAssistantWidget *panel : m_pPanels) {
        panel->clearWaveList();
        panel->hide();
    }
    // Set along with the hiding: were the mask left at 3, the next header asking for 3 would count
    // as unchanged and the panels would stay hidden.
    m_nShowSection = 0;
}

bool CkFocusedWaveWidget::eventFilter(QObject *, QEvent *)
{
    return false;
}
