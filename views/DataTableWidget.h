#pragma once
// An editable table with a titled corner button, red cell marks, a mode that shows only the rows
// holding a mark, and a right-click search for the smallest and largest diameter (column 5).
//
// Rows given to setTableData are source rows; in the marked-rows-only mode a shown row stands
// for its source row. Every row this class reports (selectedChanged, measurePointDataChanged)
// and setCurrentRow take source rows, so selection, focus and edits need no translation.

#include <QStringList>
#include <QTableWidget>
#include <QVector>

class QAbstractButton;

class DataTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit DataTableWidget(QWidget *parent = nullptr);
    // headers: entry 0 the corner title, entry k the title of column k - 1.
    DataTableWidget(int rowCount, int columnCount, const QStringList &headers, QWidget *parent = nullptr);

    void clearTable();
    // rows: one text list per row; markedCells: row << 16 | column into rows.
    void setTableData(const QVector<QStringList> &rows, const QVector<int> &markedCells);
    // For the next setTableData: show only rows holding a marked cell.
    void setAbnormalDataMode(bool abnormalOnly) { m_bAbnormalOnly = abnormalOnly; }
    bool isAbnormalDataMode() const { return m_bAbnormalOnly; }
    // Per source row, the value the diameter search compares (otherwise the number column 5
    // shows); kept until the next call.
    void setSearchValues(const QVector<float> &values) { m_searchValues = values; }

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

public slots:
    void onSelected(QTableWidgetItem *item);
    void onCellChanged(int row, int column);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void init();
    void fitCornerWidth(QAbstractButton *corner);
    void findDiameter(bool smallest);
    double searchValue(int shownRow) const;

    int m_nRowCount = 0;
    int m_nColumnCount = 0;
    QStringList m_listHeaders;
    bool m_bAbnormalOnly = false;
    // Source row of each shown row, and the shown row of each source row (-1: not shown).
    QVector<int> m_shownToSource;
    QVector<int> m_sourceToShown;
    QVector<float> m_searchValues;
};
