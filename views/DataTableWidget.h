#pragma once
// An editable table with a titled corner button, red cell marks, a mode that shows only the rows
// holding a mark, and a right-click search for the smallest and largest diameter (column 5). A
// view over its DataTableModel: new rows change only the cells that differ.
//
// Rows given to setTableData are source rows; in the marked-rows-only mode a shown row stands
// for its source row. Every row this class reports (selectedChanged, measurePointDataChanged)
// and setCurrentRow take source rows, so selection, focus and edits need no translation.

#include <QHash>
#include <QStringList>
#include <QTableView>
#include <QVector>

#include <climits>

class CachedCellDelegate;
class DataTableModel;
class QAbstractButton;

class DataTableWidget : public QTableView
{
    Q_OBJECT
public:
    explicit DataTableWidget(QWidget *parent = nullptr);
    // headers: entry 0 the corner title, entry k the title of column k - 1.
    DataTableWidget(int rowCount, int columnCount, const QStringList &headers, QWidget *parent = nullptr);

    DataTableModel *tableModel() const { return m_pModel; }
    int rowCount() const;
    int columnCount() const;
    int currentRow() const { return currentIndex().row(); }
    int currentColumn() const { return currentIndex().column(); }
    // The index of a shown cell (invalid outside the table), and its text.
    QModelIndex cell(int row, int column) const;
    QString cellText(int row, int column) const;

    void clearTable();
    // rows: one text list per row; markedCells: row << 16 | column into rows. Rows like the
    // shown ones stay as they are.
    void setTableData(const QVector<QStringList> &rows, const QVector<int> &markedCells);
    // The same where only source rows first..last can differ from those shown; the marks in row
    // order.
    void setTableData(const QVector<QStringList> &rows, const QVector<int> &markedCells, int first, int last);
    // For the next setTableData: show only rows holding a marked cell.
    void setAbnormalDataMode(bool abnormalOnly) { m_bAbnormalOnly = abnormalOnly; }
    bool isAbnormalDataMode() const { return m_bAbnormalOnly; }
    // Per source row, the value the diameter search compares (otherwise the number column 5
    // shows); kept until the next call. The second form takes those of rows first..last alone.
    void setSearchValues(const QVector<float> &values) { m_searchValues = values; }
    void setSearchValues(const QVector<float> &values, int first, int last);

    // Columns as wide as their titles and widest texts: measured over all rows when the rows are
    // replaced as a whole, over the changed rows otherwise, where a column only widens.
    void setColumnsFitContents(bool fit);
    // Every column measured again over all rows (after a change of titles or font).
    void fitColumnsToContents();

    // Makes the shown row of sourceRow current (shown row 0 when it is not shown); emits nothing.
    void setCurrentRow(int sourceRow);
    // The source row of a shown row, -1 for none.
    int sourceRow(int shownRow) const;
    int currentSourceRow() const { return sourceRow(currentRow()); }

    void setCornerText(const QString &text);
    QString cornerText() const { return m_listHeaders.value(0); }
    void setHeaderText(int index, const QString &text);
    void setHeaderList(const QStringList &headers) { m_listHeaders = headers; }
    QStringList headerList() const { return m_listHeaders; }
    void setColumns(int columnCount, const QStringList &headers);
    // The first selected range's rows (source rows); deselects it, makes its last row current
    // and reports it. False without a selection.
    bool selectedRowRange(int *top, int *bottom);

    // The diameter search: makes the row with the smallest (largest) value current, scrolls to
    // it and reports it. Nothing without rows.
    void findMinimumDiameter();
    void findMaximumDiameter();

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void selectedChanged(int selectedIndex);
    void selectedCellChanged(int row, int col);
    void measurePointDataChanged(int index, int dataType, float fValue);
    // A column's width changed with its contents.
    void columnWidthsChanged();

public slots:
    void onSelected(const QModelIndex &index);
    void onCellEdited(int row, int column, const QString &text);
    void reset() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QVector<int> &roles = QVector<int>()) override;
    void updateGeometries() override;

private:
    void init(int rowCount, int columnCount);
    void fitCornerWidth(QAbstractButton *corner);
    void findDiameter(bool smallest);
    double searchValue(int shownRow) const;
    // Fits the columns (firstColumn..lastColumn of them) to rows first..last; wholly from the
    // titles and these rows, or only widening them.
    void fitColumns(int first, int last, bool anew, int firstColumn = 0, int lastColumn = INT_MAX);
    int textAdvance(const QString &text);
    // Whether the cells can be painted from their pixmaps alone, as the view would paint them.
    bool paintsCellsFromPixmaps() const;

    DataTableModel *m_pModel = nullptr;
    CachedCellDelegate *m_pCells = nullptr;
    QStringList m_listHeaders;
    bool m_bAbnormalOnly = false;
    QVector<float> m_searchValues;
    bool m_bFitColumns = false;
    // The current row waits to be scrolled into view until the window paints.
    bool m_bScrollPending = false;
    // The rows and the columns' length the scroll bars were last laid out for.
    int m_nGeometryRows = -1;
    int m_nGeometryLength = -1;
    // Per column, the advance of the widest text the width was fitted to.
    QVector<int> m_fittedAdvance;
    // Advances of the characters met so far in the view's font.
    QHash<ushort, int> m_charAdvance;
};
