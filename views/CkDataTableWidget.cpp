/*
 * Turns the record list into table rows and keeps both in step. m_rows holds the texts, marks and
 * group numbers: rebuild makes them all, followRecords replaces some, and both hand the result to
 * the table. isCurrent chooses between reuse and rebuild. Focus, edits and selections are
 * translated between row and group number through m_rows.groups, so the rows must be up to date
 * before one is looked up.
 */
#include "views/CkDataTableWidget.h"

#include "core/FykGlobals.h"
#include "views/DataTableWidget.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

CkDataTableWidget::CkDataTableWidget(QWidget *parent)
    : CkWaveWidgetBase(parent)
{
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setSpacing(scaled(2));
    m_pLayout->setContentsMargins(0, 0, 0, 0);

    // Entry 0 is the corner title, so table column 5, the diameter, is entry 6 wherever
    // setHeaderText is called.
    QStringList headers;
    headers << tr("测点") << tr("深度\n(m)") << tr("L-X\n(mm)") << tr("L-X'\n(mm)") << tr("L-Y\n(mm)")
            << tr("L-Y'\n(mm)") << tr("孔径\n(mm)") << tr("垂直度\n(%)");
    m_pTable = new DataTableWidget(0, 7, headers, this);
    m_pTable->setEditTriggers(QAbstractItemView::DoubleClicked);
    m_pLayout->addWidget(m_pTable);

    connect(m_pTable, &DataTableWidget::columnWidthsChanged, this, &CkDataTableWidget::fitWidth);
    m_pTable->setColumnsFitContents(true);
    // Direct, so the slots run inside the table's emit, while its row number still fits m_rows.
    connect(m_pTable, &DataTableWidget::measurePointDataChanged, this,
            &CkDataTableWidget::onMeasurePointDataChanged, Qt::DirectConnection);
    connect(m_pTable, &DataTableWidget::selectedChanged, this, &CkDataTableWidget::onSelectedChanged,
            Qt::DirectConnection);
}

QString CkDataTableWidget::diameterTitle(int holeShape)
{
    switch (holeShape) {
    case 1: return tr("槽宽\n(mm)");
    case 2: return tr("长宽\n(mm)");
    default: return tr("孔径\n(mm)");
    }
}

QStringList CkDataTableWidget::columnTitles() const
{
    const FileHeaderPtr &header = fileHeader();
    return {tr("深度\n(m)"), tr("L-X\n(mm)"), tr("L-X'\n(mm)"), tr("L-Y\n(mm)"), tr("L-Y'\n(mm)"),
            diameterTitle(header ? header->fyk.nHoleShape : 0), tr("垂直度\n(%)")};
}

void CkDataTableWidget::clearData()
{
    m_rows = ResultTableRows();
    // m_builtInputs still describes the old build; the flag forces a rebuild even if the next
    // header and count match it.
    m_bBehind = true;
    clearWaveList();
    m_pTable->clearTable();
}

bool CkDataTableWidget::isCurrent() const
{
    return !m_bBehind && m_builtInputs.matches(fileHeader(), waveCount());
}

void CkDataTableWidget::refreshTable(bool resetFocus)
{
    // The base setter, because the override would re-enter refreshTable or look up a row before
    // the rows are rebuilt.
    if (resetFocus || focusWaveIndex() < 0)
        CkWaveWidgetBase::setFocusWaveIndex(0);
    if (isWaveListEmpty())
        return;
    if (!isCurrent())
        rebuild();
    showFocusedRow();
    fitWidth();
}

void CkDataTableWidget::followRecords(int first, int last)
{
    // Hidden, the table only notes that it is behind; the list as a whole is built anew.
    if (first < 0 || isHidden() || isWaveListEmpty()) {
        // m_builtInputs notes the header and the count, so records edited in place would pass for
        // current without this flag.
        m_bBehind = true;
        return;
    }
    int from = 0, to = -1;
    // Single rows are replaced only in a current set, since in a stale one the others would stay
    // old; if rebuildRecords refuses, all are rebuilt.
    if (isCurrent() && m_rows.rebuildRecords(fileHeader(), waveList(), first, last, &from, &to)) {
        m_pTable->setSearchValues(m_rows.compared, from, to);
        m_pTable->setTableData(m_rows.rows, m_rows.marks, from, to);
    } else {
        rebuild();
    }
    showFocusedRow();
}

void CkDataTableWidget::rebuild()
{
    const FileHeaderPtr &header = fileHeader();
    m_pTable->setHeaderText(6, diameterTitle(header ? header->fyk.nHoleShape : 0));
    m_rows = ResultTableRows::build(header, waveList());
    m_builtInputs.take(header, waveCount());
    m_bBehind = false;
    m_pTable->setAbnormalDataMode(header && header->fyk.nTableDataKind != 0);
    showRows();
}

void CkDataTableWidget::showRows()
{
    m_pTable->setSearchValues(m_rows.compared);
    m_pTable->setTableData(m_rows.rows, m_rows.marks);
}

void CkDataTableWidget::fitWidth()
{
    QHeaderView *columns = m_pTable->horizontalHeader();
    const int rows = std::max(m_pTable->verticalHeader()->sizeHint().width(), m_pTable->verticalHeader()->minimumWidth());
    const int bar = m_pTable->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_pTable);
    // With a row header of 40, a frame of 1 and a bar of 16 this is 58. Laid out 500 wide with the
    // bar hidden, the viewport has 458, and 42 + 16 gives 58 again: the bar's appearing changes
    // nothing.
    int chrome = rows + 2 * m_pTable->frameWidth() + bar;
    // Once laid out, what the table really spends beside its columns' viewport.
    if (m_pTable->isVisible())
        chrome = std::max(chrome, m_pTable->width() - m_pTable->viewport()->width()
                                      + (m_pTable->verticalScrollBar()->isVisible() ? 0 : bar));
    const int needed = chrome + columns->length() + scaled(8);
    // Only ever wider: the chrome measured once laid out must not make the width swing.
    if (needed <= m_nWantedWidth)
        return;
    m_nWantedWidth = needed;
    updateGeometry();
    emit wantedWidthChanged();
}

QSize CkDataTableWidget::sizeHint() const
{
    const QSize base = CkWaveWidgetBase::sizeHint();
    return QSize(std::max(base.width(), m_nWantedWidth), base.height());
}

void CkDataTableWidget::setFocusWaveIndex(qint64 index)
{
    // A focus holds the group in its low word and the section in the next: 65541 is section 1,
    // group 5. Going on to 7 (section 0) refreshes the table, going to 65543 only moves the
    // current row.
    const qint64 old = focusWaveIndex();
    if (index < 0 || index == old)
        return;
    CkWaveWidgetBase::setFocusWaveIndex(index);
    if (focusWaveIndex() != index)
        return;
    // Another section catches the table up first (nothing when its rows are current).
    if (old < 0 || focusSection() != highWord(qint32(quint32(quint64(old) & 0xFFFFFFFFu))))
        refreshTable(false);
    else
        showFocusedRow();
}

void CkDataTableWidget::repaintFocus(qint64)
{
}

void CkDataTableWidget::showFocusedRow()
{
    const int group = focusLowWord() & 0xFFFF;
    // With groups 3, 4, 9 a focus on 9 gives row 2; a group without a row gives -1 and falls back
    // to row 0.
    m_pTable->setCurrentRow(qMax(0, m_rows.groups.indexOf(group)));
}

QStringList CkDataTableWidget::headerTexts() const
{
    return m_pTable->headerList();
}

bool CkDataTableWidget::selectedRowRange(int *top, int *bottom)
{
    return m_pTable->selectedRowRange(top, bottom);
}

void CkDataTableWidget::onMeasurePointDataChanged(int row, int column, float value)
{
    if (row < 0 || row >= m_rows.groups.size())
        return;
    // Columns 1, 2, 3 and 4 become directions 1, 3, 2 and 0; any other column also goes out as 1.
    int direction = 1;
    switch (column) {
    case 2: direction = 3; break;
    case 3: direction = 2; break;
    case 4: direction = 0; break;
    default: break;
    }
    emit sigManualAdjustedDistance(m_rows.groups[row], direction, value);
}

void CkDataTableWidget::onSelectedChanged(int row)
{
    if (row < 0 || row >= m_rows.groups.size())
        return;
    // The widget's own focus is not moved here; that takes a call of setFocusWaveIndex.
    emit sigFocusedWaveChanged(m_rows.groups[row]);
}

void CkDataTableWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The titles are stored as well as shown, so the workbook export speaks the language
        // the user sees.
        const QStringList titles = columnTitles();
        for (int c = 0; c < titles.size(); ++c)
            m_pTable->setHeaderText(c + 1, titles[c]);
        m_pTable->setCornerText(tr("测点"));
        // Columns first: fitWidth adds up their widths as they stand.
        m_pTable->fitColumnsToContents();
        fitWidth();
    }
    QWidget::changeEvent(event);
}
