#pragma once
// The wave views of the hole page: the focused waves above a stack of five pages, one per view
// mode: 0 wave list, 1 section view (gray and colour images share it), 2 an empty label, 3 the 3D
// hole model, 4 the diameter graph. Hands every push to the views, refreshes them in a fixed
// order and relays their focus clicks upward (the page above spreads the focus back down).
//
// The diameter graph keeps a focus mark of its own: the page's focus does not reach it, a new
// file clears it. GUI thread only.

#include "core/CurrentFileInfo.h"
#include "core/FykRecords.h"
#include "views/CkGrayDataWidget.h"

#include <QWidget>

class COpenGLControl;
class CkFocusedWaveWidget;
class CkHDVWidget;
class CkWaveListWidget;
class MiniSplitter;
class QStackedWidget;
class QVBoxLayout;

class CkWaveWidget : public QWidget
{
    Q_OBJECT
public:
    enum Page { WaveListPage = 0, SectionPage = 1, EmptyPage = 2, ModelPage = 3, DiameterPage = 4 };

    explicit CkWaveWidget(QWidget *parent = nullptr);

    void setFileHeader(FileHeaderPtr header);
    void setWaveList(const AnaDataConstList &list);
    void appendWave(AnaDataConstPtr record);
    void clearData();
    void setShowSection(int mask);
    // Wave list (which scrolls to it), section view and focused waves; not the 3D model nor the
    // diameter graph.
    void setFocusWaveIndex(qint64 index);
    // Wave list, section view, focused waves, 3D model, diameter graph, in this order.
    void refreshViews(bool resetFocus);
    // After an edit of records first..last, as many as before: the rows of the wave list and the
    // section view that show them, the focused waves when they show one; the 3D model and the
    // diameter graph as after any edit.
    void refreshRows(int first, int last);
    void refresh3DModel();
    void setGrayImageMode(bool gray);
    bool grayImageMode() const { return m_bGrayImage; }
    bool save3DImage(const QString &path);

    int viewMode() const { return m_nViewMode; }
    // Above 4 or the current mode: nothing. Mode 2 shows the section page as mode 1 does.
    void setViewMode(int mode);

    CkFocusedWaveWidget *focusedWaves() const { return m_pFocusedWaves; }
    CkWaveListWidget *waveListView() const { return m_pWaveList; }
    CkGrayDataWidget *sectionView() const { return m_pSectionView; }
    QWidget *modelView() const;
    CkHDVWidget *diameterView() const { return m_pDiameterView; }
    QStackedWidget *stack() const { return m_pStack; }
    MiniSplitter *splitter() const { return m_pSplitter; }

signals:
    void focusWaveIndexChanged(qlonglong index);
    void sigWaveInfoTip(QString tip);
    void sigZoomScaleChanged();
    void sigManualAdjustedWaveData();
    void focusSectionIndexChanged(int sectionIdx);

public slots:
    void onFocusWaveIndexChanged(qlonglong waveIndex);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void connectViews();

    QVBoxLayout *m_pLayout = nullptr;
    MiniSplitter *m_pSplitter = nullptr;
    QStackedWidget *m_pStack = nullptr;
    CkFocusedWaveWidget *m_pFocusedWaves = nullptr;
    CkWaveListWidget *m_pWaveList = nullptr;
    CkGrayDataWidget *m_pSectionView = nullptr;
    COpenGLControl *m_pModelView = nullptr;
    CkHDVWidget *m_pDiameterView = nullptr;

    int m_nViewMode = 5;
    bool m_bGrayImage = true;
};
