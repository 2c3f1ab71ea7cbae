#pragma once
// The result table of the hole/trench page: per depth point the depth, the four wall distances,
// the diameter (trench width, square-pile sides) and the verticality, values outside the
// tolerances in red. A typed wall distance is reported as sigManualAdjustedDistance (the model
// edit's announcement rebuilds the table through the page); a selected row as
// sigFocusedWaveChanged. The same texts feed the workbook export. GUI thread only.

#include "views/CkWaveWidgetBase.h"
#include "views/ResultTableRows.h"

#include <QStringList>
#include <QVector>

class DataTableWidget;
class QVBoxLayout;

class CkDataTableWidget : public CkWaveWidgetBase
{
    Q_OBJECT
public:
    explicit CkDataTableWidget(QWidget *parent = nullptr);

    // Empties the rows, the record list and the table.
    void clearData();
    // Rebuilds the rows from the record list and the header and shows them; the focused point's
    // row becomes current (record 0 when resetFocus or without focus). With no records the
    // table keeps what it shows.
    void refreshTable(bool resetFocus);
    // refreshTable in two steps: the rows (and titles) worked out, then the table filled with
    // them; between the two a caller may take rowTexts and headerTexts.
    void prepareRows(bool resetFocus);
    void fillTable();
    // Follows the other views: the focused point's row becomes current; another section
    // rebuilds the table first. A negative index changes nothing.
    void setFocusWaveIndex(qint64 index);

    // Corner title first, then the seven column titles.
    QStringList headerTexts() const;
    const QVector<QStringList> &rowTexts() const { return m_rows.rows; }
    const ResultTableRows &tableRows() const { return m_rows; }
    // The first selected range's rows; false without a selection.
    bool selectedRowRange(int *top, int *bottom);

    DataTableWidget *table() const { return m_pTable; }

    // Column 5's title for a hole shape: trench width, square-pile sides, else the diameter.
    static QString diameterTitle(int holeShape);

signals:
    void sigManualAdjustedDistance(int heightIdx, int sectionIdx, float distance);
    void sigFocusedWaveChanged(int heightIdx);

protected:
    void changeEvent(QEvent *event) override;

private:
    void onMeasurePointDataChanged(int row, int column, float value);
    void onSelectedChanged(int row);
    void showFocusedRow();
    void fitWidth();
    QStringList columnTitles() const;

    QVBoxLayout *m_pLayout = nullptr;
    DataTableWidget *m_pTable = nullptr;
    ResultTableRows m_rows;
};
