#include "views/DataTableWidget.h"

#include "views/ResultTableRows.h"
#include "views/TableWidgetItem.h"
#include "widgets/ModalSeam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

DataTableWidget::DataTableWidget(QWidget *parent)
    : QTableWidget(parent)
{
    init();
}

DataTableWidget::DataTableWidget(int rowCount, int columnCount, const QStringList &headers, QWidget *parent)
    : QTableWidget(parent)
    , m_nRowCount(rowCount)
    , m_nColumnCount(columnCount)
    , m_listHeaders(headers)
{
    setColumnCount(columnCount);
    setRowCount(rowCount);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalHeaderLabels(headers.mid(1));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    if (auto *corner = findChild<QAbstractButton *>()) {
        corner->setText(headers.value(0));
        corner->installEventFilter(this);
        fitCornerWidth(corner);
    }
    init();
}

void DataTableWidget::fitCornerWidth(QAbstractButton *corner)
{
    // The row numbers' column is at least as wide as the corner title in the corner's own font,
    // so the title is read whole in every language.
    QStyleOptionHeader option;
    option.initFrom(corner);
    option.text = corner->text();
    const QSize size = corner->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), corner)
                           .expandedTo(QApplication::globalStrut());
    if (size.isValid())
        verticalHeader()->setMinimumWidth(size.width());
}

void DataTableWidget::init()
{
    QMetaObject::connectSlotsByName(this);
    connect(this, SIGNAL(itemClicked(QTableWidgetItem *)), this, SLOT(onSelected(QTableWidgetItem *)));
    connect(this, SIGNAL(cellChanged(int, int)), this, SLOT(onCellChanged(int, int)));
}

void DataTableWidget::clearTable()
{
    m_nRowCount = 0;
    m_shownToSource.clear();
    m_sourceToShown.clear();
    clearContents();
    setRowCount(0);
}

void DataTableWidget::setTableData(const QVector<QStringList> &rows, const QVector<int> &markedCells)
{
    clearTable();
    if (rows.isEmpty())
        return;

    // The rows shown, as source rows: all of them, or each marked row once in mark order.
    m_sourceToShown = QVector<int>(rows.size(), -1);
    if (m_bAbnormalOnly) {
        for (int mark : markedCells) {
            const int source = ResultTableRows::markRow(mark);
            if (source < rows.size() && m_sourceToShown[source] < 0) {
                m_sourceToShown[source] = m_shownToSource.size();
                m_shownToSource << source;
            }
        }
    } else {
        m_shownToSource.resize(rows.size());
        for (int r = 0; r < rows.size(); ++r)
            m_shownToSource[r] = m_sourceToShown[r] = r;
    }
    const int count = m_shownToSource.size();
    m_nRowCount = count;
    setRowCount(count);
    for (int r = 0; r < count; ++r) {
        const QStringList &cells = rows[m_shownToSource[r]];
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new TableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            if (c < 1 || c > 4)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            setItem(r, c, item);
        }
    }

    const QBrush red(Qt::red, Qt::SolidPattern);
    for (int mark : markedCells) {
        const int source = ResultTableRows::markRow(mark);
        const int r = m_sourceToShown.value(source, -1);
        if (r < 0)
            continue;
        if (QTableWidgetItem *cell = item(r, ResultTableRows::markColumn(mark)))
            cell->setData(Qt::BackgroundRole, red);
    }
}

int DataTableWidget::sourceRow(int shownRow) const
{
    return m_shownToSource.value(shownRow, -1);
}

void DataTableWidget::setCurrentRow(int sourceRow)
{
    if (rowCount() <= 0)
        return;
    const int row = qMax(0, m_sourceToShown.value(sourceRow, -1));
    if (row != currentRow())
        setCurrentCell(row, 0, QItemSelectionModel::SelectCurrent);
}

void DataTableWidget::setCornerText(const QString &text)
{
    if (m_listHeaders.isEmpty())
        m_listHeaders << text;
    else
        m_listHeaders[0] = text;
    if (auto *corner = findChild<QAbstractButton *>()) {
        corner->setText(text);
        fitCornerWidth(corner);
        corner->update();
    }
}

void DataTableWidget::setHeaderText(int index, const QString &text)
{
    if (index <= 0 || index >= m_listHeaders.size())
        return;
    m_listHeaders[index] = text;
    QTableWidgetItem *title = horizontalHeaderItem(index - 1);
    if (!title) {
        title = new QTableWidgetItem(text);
        setHorizontalHeaderItem(index - 1, title);
    } else {
        title->setText(text);
    }
}

void DataTableWidget::setColumns(int columnCount, const QStringList &headers)
{
    m_nRowCount = 0;
    m_nColumnCount = columnCount;
    m_listHeaders = headers;
    m_shownToSource.clear();
    m_sourceToShown.clear();
    clearContents();
    setColumnCount(columnCount);
    setRowCount(0);
    setHorizontalHeaderLabels(headers.mid(1));
}

bool DataTableWidget::selectedRowRange(int *top, int *bottom)
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty())
        return false;
    const QTableWidgetSelectionRange range = ranges.first();
    if (top)
        *top = sourceRow(range.topRow());
    if (bottom)
        *bottom = sourceRow(range.bottomRow());
    setRangeSelected(range, false);
    setCurrentCell(range.bottomRow(), 0, QItemSelectionModel::Select);
    emit selectedChanged(currentSourceRow());
    return true;
}

bool DataTableWidget::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button || event->type() != QEvent::Paint)
        return false;
    // The corner button drawn as one header section carrying the corner title.
    QStyleOptionHeader option;
    option.initFrom(button);
    QStyle::State state;
    if (button->isEnabled())
        state |= QStyle::State_Enabled;
    if (button->isActiveWindow())
        state |= QStyle::State_Active;
    if (button->isDown())
        state |= QStyle::State_Sunken;
    option.state = state;
    option.rect = QRect(0, 0, button->width(), button->height());
    option.text = button->text();
    option.position = QStyleOptionHeader::OnlyOneSection;
    QPainter painter(button);
    button->style()->drawControl(QStyle::CE_Header, &option, &painter, button);
    return true;
}

void DataTableWidget::onSelected(QTableWidgetItem *)
{
    emit selectedChanged(currentSourceRow());
    emit selectedCellChanged(currentSourceRow(), currentColumn());
}

void DataTableWidget::onCellChanged(int row, int column)
{
    // The refill of the table raises changes too; only a cell edited by the user (there is a
    // current item then) is reported.
    if (!currentItem())
        return;
    QTableWidgetItem *cell = item(row, column);
    if (!cell)
        return;
    qDebug("表格数据改变: row, column ... %d, %d", row, column);
    const float value = cell->data(Qt::EditRole).toFloat();
    // The receiver may rebuild the table: nothing of it is touched after this.
    emit measurePointDataChanged(sourceRow(row), column, value);
}

void DataTableWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        QAbstractItemView::mousePressEvent(event);
        return;
    }
    if (event->button() != Qt::RightButton)
        return;
    qDebug() << "DataTableWidget: 鼠标右键点击事件";
    // The current cell stays where it is.
    QWidget::mousePressEvent(event);
    QMenu menu(this);
    QAction *smallest = menu.addAction(tr("查找最小孔径"));
    smallest->setShortcut(QKeySequence());
    QAction *largest = menu.addAction(tr("查找最大孔径"));
    largest->setShortcut(QKeySequence());
    connect(smallest, &QAction::triggered, this, &DataTableWidget::findMinimumDiameter);
    connect(largest, &QAction::triggered, this, &DataTableWidget::findMaximumDiameter);
    Modal::execMenu(&menu, event->globalPos());
    // Handled here: the click goes no further up.
    event->accept();
}

void DataTableWidget::keyPressEvent(QKeyEvent *event)
{
    // Reported once the key has moved the current row, so every other view follows the row the
    // table shows.
    const int before = currentRow();
    QAbstractItemView::keyPressEvent(event);
    const int after = currentRow();
    if (after >= 0 && after != before)
        emit selectedChanged(sourceRow(after));
}

void DataTableWidget::findMinimumDiameter()
{
    findDiameter(true);
}

void DataTableWidget::findMaximumDiameter()
{
    findDiameter(false);
}

double DataTableWidget::searchValue(int shownRow) const
{
    const int source = sourceRow(shownRow);
    if (source >= 0 && source < m_searchValues.size())
        return m_searchValues[source];
    const QTableWidgetItem *cell = item(shownRow, 5);
    return cell ? cell->text().toFloat() : 0.0;
}

void DataTableWidget::findDiameter(bool smallest)
{
    if (rowCount() <= 0)
        return;
    double best = smallest ? 65535.0 : -1.0;
    int found = -1;
    for (int r = 0; r < rowCount(); ++r) {
        const double v = searchValue(r);
        if (smallest ? v < best : v > best) {
            best = v;
            found = r;
        }
    }
    if (found < 0)
        return;
    QTableWidgetItem *cell = item(found, 5);
    if (!cell)
        return;
    setCurrentItem(cell);
    scrollToItem(cell, QAbstractItemView::EnsureVisible);
    emit selectedChanged(currentSourceRow());
}
