#pragma once
// The result table of the hole/trench page: per depth point the depth, the four wall distances,
// the diameter (trench width, square-pile sides) and the verticality, values outside the
// tolerances in red. A typed wall distance is reported as sigManualAdjustedDistance (the model
// edit's announcement comes back through the page as the records it changed); a selected row as
// sigFocusedWaveChanged. The same texts feed the workbook export. GUI thread only.
//
// The table follows the records: an edit of some records works out their rows again and changes
// only the rows whose texts differ; a refresh whose records, header and report options are those
// the rows were built from leaves the table as it is. Hidden, it does no work: it notes that it
// is behind and catches up at its next refresh.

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
    // Brings the rows up to the record list and the header where they changed since they were
    // built and shows them; the focused point's row becomes current (record 0 when resetFocus or
    // without focus). With no records the table keeps what it shows.
    void refreshTable(bool resetFocus);
    // Records first..last of the list changed, which holds as many records as before (first < 0:
    // the list as a whole changed). Shown, the table changes the rows of those records at once;
    // hidden, it catches up at its next refresh.
    void followRecords(int first, int last);
    // Follows the other views: the focused point's row becomes current. A negative index
    // changes nothing.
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

    // As wide as every column, the verticality last, is seen whole without scrolling sideways;
    // the page gives it that where the wave views keep their own width beside it.
    QSize sizeHint() const override;

signals:
    void sigManualAdjustedDistance(int heightIdx, int sectionIdx, float distance);
    void sigFocusedWaveChanged(int heightIdx);
    // The width that shows every column whole changed.
    void wantedWidthChanged();

protected:
    void changeEvent(QEvent *event) override;
    // The table shows the focus as its current row: nothing of this widget is repainted.
    void repaintFocus(qint64 before) override;

private:
    // Whether the rows are those of the record list and header now held.
    bool isCurrent() const;
    // The rows built anew from the record list; the table changes where they differ.
    void rebuild();
    void showRows();
    void onMeasurePointDataChanged(int row, int column, float value);
    void onSelectedChanged(int row);
    void showFocusedRow();
    void fitWidth();
    QStringList columnTitles() const;

    QVBoxLayout *m_pLayout = nullptr;
    DataTableWidget *m_pTable = nullptr;
    ResultTableRows m_rows;
    // What the rows were built under, and whether records changed since without the rows
    // following them.
    ResultTableRows::Inputs m_builtInputs;
    bool m_bBehind = true;
    int m_nWantedWidth = 0;
};
