#include "views/DataTableWidget.h"

#include "views/CachedCellDelegate.h"
#include "views/DataTableModel.h"
#include "widgets/ModalSeam.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QBitArray>
#include <QDebug>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>

DataTableWidget::DataTableWidget(QWidget *parent)
    : QTableView(parent)
{
    init(0, 0);
}

DataTableWidget::DataTableWidget(int rowCount, int columnCount, const QStringList &headers, QWidget *parent)
    : QTableView(parent)
    , m_listHeaders(headers)
{
    init(rowCount, columnCount);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    if (auto *corner = findChild<QAbstractButton *>()) {
        corner->setText(headers.value(0));
        corner->installEventFilter(this);
        fitCornerWidth(corner);
    }
}

void DataTableWidget::init(int rowCount, int columnCount)
{
    m_pModel = new DataTableModel(columnCount, this);
    for (int c = 0; c < columnCount; ++c)
        m_pModel->setHeaderData(c, Qt::Horizontal, m_listHeaders.value(c + 1));
    if (rowCount > 0)
        m_pModel->setRows(QVector<QStringList>(rowCount), {});
    setModel(m_pModel);
    m_pCells = new CachedCellDelegate(this);
    setItemDelegate(m_pCells);
    // The cells draw the grid.
    setShowGrid(false);
    connect(this, &QAbstractItemView::clicked, this, &DataTableWidget::onSelected);
    connect(m_pModel, &DataTableModel::cellEdited, this, &DataTableWidget::onCellEdited);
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

int DataTableWidget::rowCount() const
{
    return m_pModel->rowCount();
}

int DataTableWidget::columnCount() const
{
    return m_pModel->columnCount();
}

QModelIndex DataTableWidget::cell(int row, int column) const
{
    return m_pModel->index(row, column);
}

QString DataTableWidget::cellText(int row, int column) const
{
    return cell(row, column).data().toString();
}

void DataTableWidget::clearTable()
{
    m_pModel->clear();
}

void DataTableWidget::setTableData(const QVector<QStringList> &rows, const QVector<int> &markedCells)
{
    m_pModel->setMarkedRowsOnly(m_bAbnormalOnly);
    m_pModel->setRows(rows, markedCells);
}

void DataTableWidget::setTableData(const QVector<QStringList> &rows, const QVector<int> &markedCells, int first, int last)
{
    m_pModel->setMarkedRowsOnly(m_bAbnormalOnly);
    m_pModel->setRows(rows, markedCells, first, last);
}

void DataTableWidget::setSearchValues(const QVector<float> &values, int first, int last)
{
    if (m_searchValues.size() != values.size()) {
        m_searchValues = values;
        return;
    }
    // Written one by one: the table's values are not shared with the owner's, which change.
    for (int i = std::max(0, first); i <= std::min(last, int(values.size()) - 1); ++i)
        m_searchValues[i] = values[i];
}

int DataTableWidget::sourceRow(int shownRow) const
{
    return m_pModel->sourceRow(shownRow);
}

void DataTableWidget::setCurrentRow(int sourceRow)
{
    if (rowCount() <= 0)
        return;
    const int row = qMax(0, m_pModel->shownRow(sourceRow));
    if (row == currentRow())
        return;
    if (!isVisible() || !hasAutoScroll()) {
        selectionModel()->setCurrentIndex(cell(row, 0), QItemSelectionModel::SelectCurrent);
        return;
    }
    // The row is scrolled into view right before the window paints, in the pass that paints the
    // edit: where one pass moves the focus twice, a pen stroke's press and release, the table
    // scrolls once, to the last row, and everything the scroll moves repaints with the rest.
    setAutoScroll(false);
    selectionModel()->setCurrentIndex(cell(row, 0), QItemSelectionModel::SelectCurrent);
    setAutoScroll(true);
    // Watched only until that paint: every event of the window passes through a filter.
    if (!m_bScrollPending)
        window()->installEventFilter(this);
    m_bScrollPending = true;
    // The window paints at all, whatever else changed.
    viewport()->update(visualRect(currentIndex()));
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
    if (m_listHeaders[index] == text && m_pModel->headerData(index - 1, Qt::Horizontal).toString() == text)
        return;
    m_listHeaders[index] = text;
    m_pModel->setHeaderData(index - 1, Qt::Horizontal, text);
    // A wider title widens its column; a narrower one leaves it.
    const int column = index - 1;
    if (m_bFitColumns && column < columnCount()) {
        const int hint = horizontalHeader()->sectionSizeHint(column);
        if (hint > columnWidth(column)) {
            setColumnWidth(column, hint);
            emit columnWidthsChanged();
        }
    }
}

void DataTableWidget::setColumns(int columnCount, const QStringList &headers)
{
    m_listHeaders = headers;
    m_pModel->setColumns(columnCount, headers.mid(1));
}

bool DataTableWidget::selectedRowRange(int *top, int *bottom)
{
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty())
        return false;
    const QItemSelectionRange range = selection.first();
    if (top)
        *top = sourceRow(range.top());
    if (bottom)
        *bottom = sourceRow(range.bottom());
    selectionModel()->select(QItemSelection(range.topLeft(), range.bottomRight()), QItemSelectionModel::Deselect);
    selectionModel()->setCurrentIndex(cell(range.bottom(), 0), QItemSelectionModel::Select);
    emit selectedChanged(currentSourceRow());
    return true;
}

bool DataTableWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::UpdateRequest) {
        if (m_bScrollPending && watched == window()) {
            m_bScrollPending = false;
            window()->removeEventFilter(this);
            if (currentIndex().isValid() && isVisible()) {
                // The scroll bars first take the rows just set, where their number or the
                // columns' widths changed: the layout measures the header's titles anew, more
                // than the rest of an edit's pass costs.
                if (model()->rowCount() != m_nGeometryRows || horizontalHeader()->length() != m_nGeometryLength)
                    updateGeometries();
                scrollTo(currentIndex());
            }
        }
        return false;
    }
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

void DataTableWidget::updateGeometries()
{
    QTableView::updateGeometries();
    m_nGeometryRows = model() ? model()->rowCount() : 0;
    m_nGeometryLength = horizontalHeader()->length();
}

void DataTableWidget::onSelected(const QModelIndex &)
{
    emit selectedChanged(currentSourceRow());
    emit selectedCellChanged(currentSourceRow(), currentColumn());
}

void DataTableWidget::onCellEdited(int row, int column, const QString &text)
{
    qDebug("表格数据改变: row, column ... %d, %d", row, column);
    // The receiver may hand the table new rows: nothing of it is touched after this.
    emit measurePointDataChanged(sourceRow(row), column, text.toFloat());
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
    return cellText(shownRow, 5).toFloat();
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
    const QModelIndex target = cell(found, 5);
    if (!target.isValid())
        return;
    setCurrentIndex(target);
    scrollTo(target, QAbstractItemView::EnsureVisible);
    emit selectedChanged(currentSourceRow());
}

// ---- column widths

void DataTableWidget::setColumnsFitContents(bool fit)
{
    m_bFitColumns = fit;
    horizontalHeader()->setSectionResizeMode(fit ? QHeaderView::Fixed : QHeaderView::Stretch);
    if (fit)
        fitColumnsToContents();
}

void DataTableWidget::fitColumnsToContents()
{
    fitColumns(0, rowCount() - 1, true);
}

void DataTableWidget::reset()
{
    QTableView::reset();
    fitColumnsToContents();
}

void DataTableWidget::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles)
{
    fitColumns(topLeft.row(), bottomRight.row(), false, topLeft.column(), bottomRight.column());
    if (topLeft == bottomRight || !topLeft.isValid() || QAccessible::isActive()) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // A run of changed cells repaints where it is in view (the base repaints the whole viewport,
    // every visible cell laid out again, for a change of rows out of sight); an open editor among
    // them takes the new value as the base gives it.
    const QModelIndex current = currentIndex();
    if (state() == EditingState && current.row() >= topLeft.row() && current.row() <= bottomRight.row()
        && current.column() >= topLeft.column() && current.column() <= bottomRight.column())
        QTableView::dataChanged(current, current, roles);
    if (!isVisible())
        return;
    const int top = rowViewportPosition(topLeft.row());
    const int bottom = rowViewportPosition(bottomRight.row()) + rowHeight(bottomRight.row());
    const int left = columnViewportPosition(topLeft.column());
    const int right = columnViewportPosition(bottomRight.column()) + columnWidth(bottomRight.column());
    const QRect changed = QRect(QPoint(left, top), QPoint(right, bottom)).normalized() & viewport()->rect();
    if (!changed.isEmpty())
        viewport()->update(changed);
}

bool DataTableWidget::paintsCellsFromPixmaps() const
{
    // The view's own painting is needed for what this table never shows (spans, hidden or moved
    // sections, alternating rows, a grid of the view's own, right-to-left rows, dropping), for
    // a cell under the mouse (the view marks it hovered) and for a background that shows through.
    const QWidget *ground = viewport();
    return !showGrid() && !alternatingRowColors() && !isRightToLeft() && dragDropMode() == NoDragDrop
           && !horizontalHeader()->sectionsHidden() && !horizontalHeader()->sectionsMoved()
           && !verticalHeader()->sectionsHidden() && !verticalHeader()->sectionsMoved() && !ground->underMouse()
           && ground->palette().color(ground->backgroundRole()).alpha() == 255;
}

void DataTableWidget::paintEvent(QPaintEvent *event)
{
    const int rows = rowCount(), columns = columnCount();
    if (rows <= 0 || columns <= 0 || !paintsCellsFromPixmaps()) {
        QTableView::paintEvent(event);
        return;
    }
    // The cells in the region, each once, in the state the view gives them; a cell painted from
    // its opaque pixmap needs no row panel under it. A few changed cells then cost their
    // pixmaps, not the view's machinery for each.
    QPainter painter(viewport());
    const QStyleOptionViewItem base = viewOptions();
    QStyleOptionViewItem option = base;
    const QModelIndex current = currentIndex();
    const bool focused = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QItemSelectionModel *selection = selectionModel();
    const qreal ratio = viewport()->devicePixelRatioF();
    const int firstRow = std::max(0, rowAt(0));
    int lastRow = rowAt(viewport()->height());
    if (lastRow < 0)
        lastRow = rows - 1;
    const int firstColumn = std::max(0, columnAt(0));
    int lastColumn = columnAt(viewport()->width());
    if (lastColumn < 0)
        lastColumn = columns - 1;
    const int span = lastColumn - firstColumn + 1;
    QBitArray drawn(std::max(0, lastRow - firstRow + 1) * std::max(0, span));
    for (const QRect &dirty : event->region()) {
        const int top = rowAt(dirty.top()), left = columnAt(dirty.left());
        if (top < 0 || left < 0)
            continue;
        int bottom = rowAt(dirty.bottom()), right = columnAt(dirty.right());
        if (bottom < 0)
            bottom = rows - 1;
        if (right < 0)
            right = columns - 1;
        for (int r = std::max(top, firstRow); r <= std::min(bottom, lastRow); ++r) {
            const int y = rowViewportPosition(r), h = rowHeight(r);
            for (int c = std::max(left, firstColumn); c <= std::min(right, lastColumn); ++c) {
                const int bit = (r - firstRow) * span + c - firstColumn;
                if (drawn.testBit(bit))
                    continue;
                drawn.setBit(bit);
                const QModelIndex index = m_pModel->index(r, c);
                option.rect = QRect(columnViewportPosition(c), y, columnWidth(c), h);
                option.state = base.state;
                option.palette = base.palette;
                if (selection && selection->isSelected(index))
                    option.state |= QStyle::State_Selected;
                if (base.state & QStyle::State_Enabled) {
                    const bool enabled = m_pModel->flags(index) & Qt::ItemIsEnabled;
                    if (!enabled)
                        option.state &= ~QStyle::State_Enabled;
                    option.palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
                }
                if (focused && index == current)
                    option.state |= QStyle::State_HasFocus;
                QAbstractItemDelegate *delegate = itemDelegate(index);
                if (delegate == m_pCells && m_pCells->paintCached(&painter, option, index, ratio))
                    continue;
                style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
                delegate->paint(&painter, option, index);
            }
        }
    }
}

void DataTableWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange
        || event->type() == QEvent::PaletteChange) {
        m_pCells->clear();
        m_charAdvance.clear();
        fitColumnsToContents();
    }
    QTableView::changeEvent(event);
}

int DataTableWidget::textAdvance(const QString &text)
{
    // The cells hold numbers: the sum of their characters' advances ranks them as the text
    // layout does, at a fraction of its cost (the widest is then measured whole).
    int advance = 0;
    for (const QChar ch : text) {
        auto it = m_charAdvance.constFind(ch.unicode());
        if (it == m_charAdvance.constEnd())
            it = m_charAdvance.insert(ch.unicode(), QFontMetrics(font()).horizontalAdvance(ch));
        advance += *it;
    }
    return advance;
}

void DataTableWidget::fitColumns(int first, int last, bool anew, int firstColumn, int lastColumn)
{
    if (!m_bFitColumns || !m_pModel)
        return;
    const int columns = columnCount();
    if (anew || m_fittedAdvance.size() != columns)
        m_fittedAdvance = QVector<int>(columns, -1);
    // Per column the widest text of these rows, where wider than the one fitted to.
    QVector<int> widest(columns, -1);
    QVector<int> advanceOf = m_fittedAdvance;
    const QVector<QStringList> &rows = m_pModel->rows();
    last = std::min(last, rowCount() - 1);
    for (int r = std::max(0, first); r <= last; ++r) {
        const QStringList &cells = rows[sourceRow(r)];
        const int n = std::min({columns, int(cells.size()), lastColumn < columns ? lastColumn + 1 : columns});
        for (int c = std::max(0, firstColumn); c < n; ++c) {
            const int advance = textAdvance(cells[c]);
            if (advance > advanceOf[c]) {
                advanceOf[c] = advance;
                widest[c] = r;
            }
        }
    }
    if (!anew && std::all_of(widest.cbegin(), widest.cend(), [](int row) { return row < 0; }))
        return;
    const QStyleOptionViewItem option = viewOptions();
    bool changed = false;
    for (int c = 0; c < columns; ++c) {
        if (!anew && widest[c] < 0)
            continue;
        int width = anew ? horizontalHeader()->sectionSizeHint(c) : columnWidth(c);
        if (widest[c] >= 0) {
            const QModelIndex index = cell(widest[c], c);
            width = std::max(width, itemDelegate(index)->sizeHint(option, index).width() + CachedCellDelegate::kGrid);
        }
        m_fittedAdvance[c] = advanceOf[c];
        if (width != columnWidth(c)) {
            setColumnWidth(c, width);
            changed = true;
        }
    }
    if (changed)
        emit columnWidthsChanged();
}
