#pragma once
// The wave views of the hole page beside the result table (shown only while the data list is
// switched on). Keeps the page's one focus index and spreads a new one to every view that shows
// it; a click on the point already focused spreads nothing.
//
// The result table gets every push the wave views get and follows the edited records while it
// is shown; hidden, it catches up when it is shown again. GUI thread only.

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
    // previous file's focus survives into the next. The table follows the data list switch and
    // catches up with what changed since its rows were built (nothing else).
    void refreshViews(bool resetFocus);
    // After an edit of records first..last, as many as before: the wave views redraw those rows,
    // a shown table changes the rows of those records. first < 0: the list changed as a whole
    // (another document, records inserted or removed); only the table takes it, to be rebuilt at
    // the refresh that follows.
    void refreshRows(int first, int last);
    // Taken as a 16-bit unsigned value: above 4 nothing; otherwise the wave views are shown.
    void setViewMode(int mode);
    int viewMode() const;
    void setFocusWaveIndex(qint64 index) { onFocusWaveIndexChanged(index); }
    qint64 focusWaveIndex() const { return m_nFocusWaveIndex; }

    // Shows the result table, caught up when it was hidden (a shown one has followed every
    // edit); the wave views are left as they are.
    void showDataTable();
    // The table's rows and titles brought up to date (a hidden one stays hidden), ahead of
    // showDataTable; nothing for a table that is up to date.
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

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // A shown table gets the width that shows all its columns where the wave views keep the
    // width they need beside it; where they would not, it takes what is left (not less than its
    // own minimum) and scrolls sideways.
    void shareWidth();

    QVBoxLayout *m_pLayout = nullptr;
    MiniSplitter *m_pSplitter = nullptr;
    CkWaveWidget *m_pWaveWidget = nullptr;
    CkDataTableWidget *m_pTable = nullptr;
    qint64 m_nFocusWaveIndex = 0;
};
