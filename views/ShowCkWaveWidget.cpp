#include "views/ShowCkWaveWidget.h"

#include "core/FykGlobals.h"
#include "views/CkWaveWidget.h"
#include "widgets/MiniSplitter.h"

#include <QVBoxLayout>

ShowCkWaveWidget::ShowCkWaveWidget(QWidget *parent)
    : QWidget(parent)
{
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setSpacing(scaled(2));
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pSplitter = new MiniSplitter(this);
    m_pSplitter->setOrientation(Qt::Horizontal);
    m_pSplitter->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    m_pWaveWidget = new CkWaveWidget(m_pSplitter);
    m_pSplitter->addWidget(m_pWaveWidget);

    m_pTableView = new QWidget(this);
    m_pTableView->setMinimumWidth(scaled(400));
    m_pTableView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_pTableView->hide();
    m_pSplitter->addWidget(m_pTableView);
    m_pSplitter->setStretchFactor(0, 10);
    m_pSplitter->setStretchFactor(1, 1);
    m_pLayout->addWidget(m_pSplitter);

    connect(m_pWaveWidget, &CkWaveWidget::sigWaveInfoTip, this, &ShowCkWaveWidget::sigWaveInfoTip,
            Qt::DirectConnection);
    connect(m_pWaveWidget, &CkWaveWidget::sigManualAdjustedWaveData, this,
            &ShowCkWaveWidget::sigManualAdjustedWaveData, Qt::DirectConnection);
    connect(m_pWaveWidget, &CkWaveWidget::focusSectionIndexChanged, this,
            &ShowCkWaveWidget::focusSectionIndexChanged, Qt::DirectConnection);
    connect(this, &ShowCkWaveWidget::sigZoomScaleChanged, m_pWaveWidget, &CkWaveWidget::sigZoomScaleChanged,
            Qt::DirectConnection);
    const bool connected = connect(m_pWaveWidget, SIGNAL(focusWaveIndexChanged(qint64)), this,
                                   SLOT(onFocusWaveIndexChanged(qint64)));
    Q_ASSERT(connected);
    Q_UNUSED(connected);
    // The table relays its typed distances (sigManualAdjustedDistance) and its row focus
    // (a bare record index, section part 0) here when it joins.
}

void ShowCkWaveWidget::setFileHeader(FileHeaderPtr header)
{
    m_pWaveWidget->setFileHeader(header);
    // the result table joins here
}

void ShowCkWaveWidget::setWaveList(const AnaDataConstList &list)
{
    m_pWaveWidget->setWaveList(list);
    // the result table joins here
}

void ShowCkWaveWidget::appendWave(AnaDataConstPtr record)
{
    m_pWaveWidget->appendWave(record);
    // the result table joins here
}

void ShowCkWaveWidget::clearData()
{
    m_pWaveWidget->clearData();
    // the result table joins here
}

void ShowCkWaveWidget::setShowSection(int mask)
{
    m_pWaveWidget->setShowSection(mask);
}

void ShowCkWaveWidget::refreshViews(bool resetFocus)
{
    if (resetFocus)
        m_nFocusWaveIndex = 0;
    m_pWaveWidget->refreshViews(resetFocus);
    if (isShowDataList()) {
        // the result table joins here (rebuilt only while shown)
        m_pTableView->show();
    } else {
        m_pTableView->hide();
    }
}

void ShowCkWaveWidget::setViewMode(int mode)
{
    const quint16 m = quint16(mode);
    if (m > 4)
        return;
    if (m_pWaveWidget->isHidden())
        m_pWaveWidget->show();
    m_pWaveWidget->setViewMode(m);
}

int ShowCkWaveWidget::viewMode() const
{
    return m_pWaveWidget->viewMode();
}

QStringList ShowCkWaveWidget::dataTableHeaders() const
{
    // the result table joins here
    return {};
}

QVector<QStringList> ShowCkWaveWidget::dataTableRows() const
{
    // the result table joins here
    return {};
}

void ShowCkWaveWidget::onFocusWaveIndexChanged(qlonglong waveIndex)
{
    if (waveIndex == m_nFocusWaveIndex)
        return;
    m_nFocusWaveIndex = waveIndex;
    m_pWaveWidget->setFocusWaveIndex(waveIndex);
    // the result table joins here
}
