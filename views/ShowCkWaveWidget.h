#pragma once
// The wave views of the hole page beside the result table (shown only while the data list is
// switched on). Keeps the page's one focus index and spreads a new one to every view that shows
// it; a click on the point already focused spreads nothing.
//
// The result table gets every push the wave views get, and is rebuilt only while it is shown.
// GUI thread only.

#include "core/CurrentFileInfo.h"
#include "core/FykRecords.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

class CkDataTableWidget;
class CkWaveWidget;
class MiniSplitter;
class QVBoxLayout;

class ShowCkWaveWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ShowCkWaveWidget(QWidget *parent = nullptr);

    void setFileHeader(FileHeaderPtr header);
    void setWaveList(const AnaDataConstList &list);
    void appendWave(AnaDataConstPtr record);
    void clearData();
    void setShowSection(int mask);
    // The views refresh; a reset also makes record 0 the kept focus, so that nothing of the
    // previous file's focus survives into the next. The table follows the data list switch.
    void refreshViews(bool resetFocus);
    // After an edit of records first..last, as many as before: the wave views redraw those rows;
    // the table, whose rows and marks span the records, is rebuilt.
    void refreshRows(int first, int last);
    // Taken as a 16-bit unsigned value: above 4 nothing; otherwise the wave views are shown.
    void setViewMode(int mode);
    int viewMode() const;
    void setFocusWaveIndex(qint64 index) { onFocusWaveIndexChanged(index); }
    qint64 focusWaveIndex() const { return m_nFocusWaveIndex; }

    // Shows the result table, rebuilt only when it was hidden (a shown one has followed every
    // push); the wave views are left as they are.
    void showDataTable();
    // The rows and titles a hidden table will show worked out ahead of showDataTable, which
    // then only fills and shows it; nothing for a shown table.
    void prepareDataTable();
    QStringList dataTableHeaders() const;
    QVector<QStringList> dataTableRows() const;

    CkWaveWidget *waveWidget() const { return m_pWaveWidget; }
    QWidget *tableView() const;
    CkDataTableWidget *dataTable() const { return m_pTable; }

signals:
    void focusWaveIndexChanged(qlonglong index);
    void sigWaveInfoTip(QString tip);
    void sigZoomScaleChanged();
    void sigManualAdjustedWaveData();
    void sigManualAdjustedDistance(int heightIdx, int sectionIdx, float distance);
    void focusSectionIndexChanged(int sectionIdx);

public slots:
    void onFocusWaveIndexChanged(qlonglong waveIndex);

private:
    QVBoxLayout *m_pLayout = nullptr;
    MiniSplitter *m_pSplitter = nullptr;
    CkWaveWidget *m_pWaveWidget = nullptr;
    CkDataTableWidget *m_pTable = nullptr;
    bool m_bTablePrepared = false;
    qint64 m_nFocusWaveIndex = 0;
};
