/*
 * Builds the wave page and spreads whatever is pushed into it over its views. Header, records,
 * section mask and focus go down by direct calls, to hidden stack pages as well, so changing the
 * view mode only switches the stack's index. Focus changes coming from the views are passed up as
 * a signal without touching another view; the new focus takes effect when the owner calls
 * setFocusWaveIndex.
 */
#include "views/CkWaveWidget.h"

#include "core/FykGlobals.h"
#include "views/COpenGLControl.h"
#include "views/CkFocusedWaveWidget.h"
#include "views/CkHDVWidget.h"
#include "views/CkGrayDataWidget.h"
#include "views/CkWaveListWidget.h"
#include "widgets/MiniSplitter.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

CkWaveWidget::CkWaveWidget(QWidget *parent)
    : QWidget(parent)
{
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setSpacing(scaled(2));
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pSplitter = new MiniSplitter(this);
    m_pSplitter->setOrientation(Qt::Vertical);
    m_pSplitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_pFocusedWaves = new CkFocusedWaveWidget(m_pSplitter);
    m_pFocusedWaves->setMinimumWidth(scaled(100));
    m_pFocusedWaves->setMinimumHeight(scaled(120));
    m_pSplitter->addWidget(m_pFocusedWaves);

    // No fixed minimum: the stack is as narrow as its pages allow, the sections with readable
    // image columns and the diameter graph with its titles whole.
    m_pStack = new QStackedWidget(m_pSplitter);
    m_pSplitter->addWidget(m_pStack);

    // Created without a parent: addWidget below hands them to the stack, which then owns and
    // deletes them.
    m_pWaveList = new CkWaveListWidget();
    m_pSectionView = new CkGrayDataWidget();
    m_pModelView = new COpenGLControl();
    m_pDiameterView = new CkHDVWidget(false);
    // The order of these calls must match the Page values, because setViewMode uses the mode as
    // the stack index. The label keeps index 2 occupied, so that the model stays at 3 and the
    // diameter graph at 4.
    m_pStack->addWidget(m_pWaveList);
    m_pStack->addWidget(m_pSectionView);
    // Never chosen by a view mode.
    m_pStack->addWidget(new QLabel());
    m_pStack->addWidget(m_pModelView);
    m_pStack->addWidget(m_pDiameterView);
    // m_nViewMode starts at 5, outside the valid modes, so this first call is not dropped as a
    // repeat of the current mode. It has to follow the addWidget calls, as it selects one of their
    // pages.
    setViewMode(0);

    // Index 0 is the focused waves and 1 the stack, in the order they were added; extra height
    // goes mostly to the stack.
    m_pSplitter->setStretchFactor(0, 1);
    m_pSplitter->setStretchFactor(1, 10);
    m_pLayout->addWidget(m_pSplitter);

    connectViews();
}

void CkWaveWidget::connectViews()
{
    const bool connected = connect(m_pWaveList, SIGNAL(focusWaveIndexChanged(qint64)), this,
                                   SLOT(onFocusWaveIndexChanged(qint64)));
    Q_ASSERT(connected);
    Q_UNUSED(connected);
    // A pick in the 3D model goes up as the page's own focus change.
    connect(m_pModelView, &COpenGLControl::focusWaveIndexChanged, this, &CkWaveWidget::focusWaveIndexChanged);
    connect(m_pSectionView, SIGNAL(focusWaveIndexChanged(qlonglong)), this, SIGNAL(focusWaveIndexChanged(qlonglong)));
    connect(m_pSectionView, &CkGrayDataWidget::sigWaveInfoTip, this, &CkWaveWidget::sigWaveInfoTip, Qt::DirectConnection);
    connect(m_pSectionView, &CkGrayDataWidget::sigManualAdjustedWaveData, this, &CkWaveWidget::sigManualAdjustedWaveData);
    connect(m_pSectionView, &CkGrayDataWidget::focusSectionIndexChanged, this, &CkWaveWidget::focusSectionIndexChanged);
    // This one runs downwards: emitting the page's signal calls the section view's slot, and the
    // direct connection has it finished before the emit returns.
    connect(this, &CkWaveWidget::sigZoomScaleChanged, m_pSectionView, &CkGrayDataWidget::onZoomScaleChanged,
            Qt::DirectConnection);
    // A click on the diameter graph moves the focus of the page and its views; the graph keeps
    // its own mark.
    connect(m_pDiameterView, &CkHDVWidget::focusWaveIndexChanged, this, &CkWaveWidget::onFocusWaveIndexChanged);
}

// Qt sends a show event each time the page is shown again, so prepareAhead has to cope with
// repeated calls.
void CkWaveWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window is shown with these views: the 3D view gets ready behind them.
    m_pModelView->prepareAhead();
}

// Only three views take the header and the records. The 3D model and the diameter graph receive
// neither here and are brought up to date by the refresh methods instead, so a push alone does not
// change them.
void CkWaveWidget::setFileHeader(FileHeaderPtr header)
{
    m_pWaveList->setFileHeader(header);
    m_pSectionView->setFileHeader(header);
    m_pFocusedWaves->setFileHeader(header);
}

void CkWaveWidget::setWaveList(const AnaDataConstList &list)
{
    m_pWaveList->setWaveList(list);
    m_pSectionView->setWaveList(list);
    m_pFocusedWaves->setWaveList(list);
}

void CkWaveWidget::appendWave(AnaDataConstPtr record)
{
    m_pWaveList->appendWave(record);
    m_pSectionView->appendWave(record);
    m_pFocusedWaves->appendWave(record);
}

// Reaches all five views, including the two that setWaveList and appendWave leave out.
void CkWaveWidget::clearData()
{
    m_pWaveList->clearData();
    m_pSectionView->clearData();
    m_pModelView->clearData();
    m_pDiameterView->clearData();
    m_pFocusedWaves->clearData();
}

void CkWaveWidget::setShowSection(int mask)
{
    m_pWaveList->setShowSection(mask);
    m_pSectionView->setShowSection(mask);
    m_pFocusedWaves->setShowSection(mask);
}

void CkWaveWidget::setFocusWaveIndex(qint64 index)
{
    m_pWaveList->setFocusWaveIndex(index);
    m_pSectionView->setFocusWaveIndex(index);
    m_pFocusedWaves->setFocusWaveIndex(index);
}

void CkWaveWidget::refreshViews(bool resetFocus)
{
    m_pWaveList->refreshViews(resetFocus);
    m_pSectionView->refreshViews(resetFocus);
    m_pFocusedWaves->refreshViews(resetFocus);
    m_pModelView->refresh(resetFocus);
    m_pDiameterView->refresh(resetFocus);
}

void CkWaveWidget::refreshRows(int first, int last)
{
    m_pWaveList->refreshRows(first, last);
    m_pSectionView->refreshRows(first, last);
    // The low 16 bits of the focus are the record: 0x20005 is section 2, record 5, so an edit of
    // records 3 to 7 repaints the focused waves. Without a focus, -1 gives 65535, which lies
    // beyond any ordinary row range.
    const int focused = int(m_pFocusedWaves->focusWaveIndex() & 0xFFFF);
    if (focused >= first && focused <= last)
        m_pFocusedWaves->refreshViews(false);
    // These two are refreshed as a whole, whichever rows changed.
    m_pModelView->refresh(false);
    m_pDiameterView->refresh(false);
}

void CkWaveWidget::refresh3DModel()
{
    m_pModelView->refreshFromCurrentFile();
}

void CkWaveWidget::setGrayImageMode(bool gray)
{
    // This copy only answers grayImageMode(). It starts as true without being sent to the section
    // view.
    m_bGrayImage = gray;
    m_pSectionView->setGrayImageMode(gray);
}

// Defined here because the conversion to QWidget needs the full COpenGLControl type, which the
// header only declares.
QWidget *CkWaveWidget::modelView() const
{
    return m_pModelView;
}

bool CkWaveWidget::save3DImage(const QString &path)
{
    return m_pModelView->saveImage(path);
}

void CkWaveWidget::setViewMode(int mode)
{
    if (mode < 0 || mode > 4 || mode == m_nViewMode)
        return;
    m_nViewMode = mode;
    // Going from mode 1 to 2 changes the stored mode but not the visible page. Gray or colour is
    // not decided here; that takes a call of setGrayImageMode.
    m_pStack->setCurrentIndex(mode == 2 ? SectionPage : mode);
}

void CkWaveWidget::onFocusWaveIndexChanged(qlonglong waveIndex)
{
    emit focusWaveIndexChanged(waveIndex);
}
