/*
 * Lays wave views and a result table side by side in a splitter and passes file header, record
 * list and appended records to both. One focus index is kept here. A new focus from the waves, the
 * table or a caller goes through onFocusWaveIndexChanged, which stores it and hands it on. Most
 * signals of the two panes are relayed upward unchanged. Explicit pane widths come from
 * shareWidth, which runs after a resize, a section change, a new wanted table width or the table
 * being shown.
 */
#include "views/ShowCkWaveWidget.h"

#include "core/FykGlobals.h"
#include "views/CkDataTableWidget.h"
#include "views/CkGrayDataWidget.h"
#include "views/CkWaveWidget.h"
#include "widgets/MiniSplitter.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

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

    m_pTable = new CkDataTableWidget(this);
    // Beside sections that keep their width on a small screen the table may get little; it
    // scrolls sideways then.
    m_pTable->setMinimumWidth(scaled(120));
    m_pTable->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The explicit hide keeps the table hidden when the page is shown; only showDataTable and
    // refreshViews bring it up.
    m_pTable->hide();
    m_pSplitter->addWidget(m_pTable);
    // Spare width goes mostly to the waves. Once both panes are shown, shareWidth sets explicit
    // sizes over this division.
    m_pSplitter->setStretchFactor(0, 10);
    m_pSplitter->setStretchFactor(1, 1);
    m_pLayout->addWidget(m_pSplitter);

    connect(m_pWaveWidget, &CkWaveWidget::sigWaveInfoTip, this, &ShowCkWaveWidget::sigWaveInfoTip,
            Qt::DirectConnection);
    connect(m_pWaveWidget, &CkWaveWidget::sigManualAdjustedWaveData, this,
            &ShowCkWaveWidget::sigManualAdjustedWaveData, Qt::DirectConnection);
    connect(m_pWaveWidget, &CkWaveWidget::focusSectionIndexChanged, this,
            &ShowCkWaveWidget::focusSectionIndexChanged, Qt::DirectConnection);
    // This one runs downward: the page's own signal sets off the wave widget's signal.
    connect(this, &ShowCkWaveWidget::sigZoomScaleChanged, m_pWaveWidget, &CkWaveWidget::sigZoomScaleChanged,
            Qt::DirectConnection);
    // The string form is matched at run time, so a changed signature would still compile. The
    // result is kept for the assertion, which is the only place a failed connection shows.
    const bool connected = connect(m_pWaveWidget, SIGNAL(focusWaveIndexChanged(qint64)), this,
                                   SLOT(onFocusWaveIndexChanged(qint64)));
    Q_ASSERT(connected);
    Q_UNUSED(connected);
    // The table's typed distances go up as they are; its row becomes the page's focus (a bare
    // record index, section part 0).
    connect(m_pTable, &CkDataTableWidget::sigManualAdjustedDistance, this,
            &ShowCkWaveWidget::sigManualAdjustedDistance, Qt::DirectConnection);
    connect(m_pTable, &CkDataTableWidget::sigFocusedWaveChanged, this,
            [this](int group) { onFocusWaveIndexChanged(qlonglong(group)); }, Qt::DirectConnection);
    connect(m_pTable, &CkDataTableWidget::wantedWidthChanged, this, &ShowCkWaveWidget::shareWidth);
}

void ShowCkWaveWidget::shareWidth()
{
    // isHidden tells whether the pane itself is hidden, not whether the page is on screen, so a
    // table switched on while the page is not visible still gets its share.
    if (m_pTable->isHidden() || m_pWaveWidget->isHidden())
        return;
    const int room = m_pSplitter->width() - m_pSplitter->handleWidth();
    if (room <= 0)
        return;
    const int waves = std::max(m_pWaveWidget->minimumSizeHint().width(), m_pWaveWidget->minimumWidth());
    // With room 1000, waves needing 700 and a table wanting 400 of at least 120, the table gets
    // 300 and the waves 700. If the waves need 950, only 50 would be left, so the table takes its
    // 120 and the waves shrink to 880.
    const int table = std::max(m_pTable->minimumWidth(), std::min(m_pTable->sizeHint().width(), room - waves));
    m_pSplitter->setSizes({room - table, table});
}

void ShowCkWaveWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The splitter's stretch factors know nothing of the table's wanted width, so every resize
    // divides again.
    shareWidth();
}

QWidget *ShowCkWaveWidget::tableView() const
{
    return m_pTable;
}

void ShowCkWaveWidget::setFileHeader(FileHeaderPtr header)
{
    m_pWaveWidget->setFileHeader(header);
    m_pTable->setFileHeader(header);
}

void ShowCkWaveWidget::setWaveList(const AnaDataConstList &list)
{
    m_pWaveWidget->setWaveList(list);
    m_pTable->setWaveList(list);
}

void ShowCkWaveWidget::appendWave(AnaDataConstPtr record)
{
    m_pWaveWidget->appendWave(record);
    m_pTable->appendWave(record);
}

void ShowCkWaveWidget::clearData()
{
    m_pWaveWidget->clearData();
    m_pTable->clearData();
}

void ShowCkWaveWidget::setShowSection(int mask)
{
    m_pWaveWidget->setShowSection(mask);
    // Other sections may need another minimum width, which changes what is left for the table.
    shareWidth();
}

void ShowCkWaveWidget::refreshViews(bool resetFocus)
{
    // Set directly, not through onFocusWaveIndexChanged: the views get their reset from the
    // refresh calls below, and the kept index is already 0 while they run.
    if (resetFocus)
        m_nFocusWaveIndex = 0;
    m_pWaveWidget->refreshViews(resetFocus);
    if (isShowDataList()) {
        // A hidden table has not followed the focus: it takes the page's before it catches up.
        if (!resetFocus)
            static_cast<CkWaveWidgetBase *>(m_pTable)->setFocusWaveIndex(m_nFocusWaveIndex);
        m_pTable->refreshTable(resetFocus);
        // The rows are refreshed before the table appears. The width is shared only after show,
        // because shareWidth returns at once for a hidden table.
        if (m_pTable->isHidden()) {
            m_pTable->show();
            shareWidth();
        }
    } else {
        m_pTable->hide();
    }
}

void ShowCkWaveWidget::refreshRows(int first, int last)
{
    if (first >= 0)
        m_pWaveWidget->refreshRows(first, last);
    m_pTable->followRecords(first, last);
}

void ShowCkWaveWidget::setViewMode(int mode)
{
    // The conversion wraps before the range check: -1 becomes 65535 and is refused, while 65538
    // becomes 2 and passes.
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

void ShowCkWaveWidget::showDataTable()
{
    if (!m_pTable->isHidden())
        return;
    // Rows first, then show, then widths: shareWidth does nothing until the table is no longer
    // hidden.
    prepareDataTable();
    m_pTable->show();
    shareWidth();
}

void ShowCkWaveWidget::prepareDataTable()
{
    // The focus must be in place before the refresh, which is told not to reset it. The cast looks
    // the setter up in the base class.
    static_cast<CkWaveWidgetBase *>(m_pTable)->setFocusWaveIndex(m_nFocusWaveIndex);
    m_pTable->refreshTable(false);
}

// Nothing is refreshed here or in dataTableRows; prepareDataTable comes first when the texts must
// be current.
QStringList ShowCkWaveWidget::dataTableHeaders() const
{
    return m_pTable->headerTexts();
}

QVector<QStringList> ShowCkWaveWidget::dataTableRows() const
{
    return m_pTable->rowTexts();
}

void ShowCkWaveWidget::onFocusWaveIndexChanged(qlonglong waveIndex)
{
    if (waveIndex == m_nFocusWaveIndex) {
        // The row focused again after a right click on another row is the current row again.
        m_pWaveWidget->sectionView()->setFocusWaveIndex(waveIndex);
        return;
    }
    // Stored before it is spread, so a view that reports the same index back ends in the branch
    // above and the exchange stops. The index is not checked against the number of records.
    m_nFocusWaveIndex = waveIndex;
    m_pWaveWidget->setFocusWaveIndex(waveIndex);
    // Only a shown table follows at once (another section rebuilds it); a hidden one takes the
    // focus on its next refresh.
    if (!m_pTable->isHidden())
        m_pTable->setFocusWaveIndex(waveIndex);
}
