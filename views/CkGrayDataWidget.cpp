/*
 * Stacks a ruler, a scroll area and a second ruler, with the two section widgets side by side
 * inside the scrolled content. Data pushed in goes to both sections, so section 0 can answer for
 * the pair, while the group count and emptiness come from the CurrentFileInfo singleton. Signals
 * of the sections are passed on as this widget's own. The content height follows zoom and group
 * count, its width the viewport. The sections start hidden, and a mask given to setShowSection
 * makes them visible and sets the rulers to match.
 */
#include "views/CkGrayDataWidget.h"

#include "core/FykGlobals.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/CkWaveRulertWidget.h"
#include "views/SectionLayout.h"
#include "views/WaveDistanceScale.h"

#include <QEvent>
#include <QGridLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

CkGrayDataWidget::CkGrayDataWidget(QWidget *parent)
    : QWidget(parent)
{
    initView();
}

// Hands the new ruler back through the pointer and returns the fixed-height holder around it. The
// call without bottomAxis also stores its grid in m_pLowerLayout.
QWidget *CkGrayDataWidget::addRulerHolder(CkWaveRulertWidget **ruler, bool bottomAxis)
{
    auto *holder = new QWidget(this);
    holder->setFixedHeight(scaled(30));
    auto *grid = new QGridLayout(holder);
    grid->setObjectName(QStringLiteral("gridLayoutRuler"));
    grid->setSpacing(0);
    // The scroll bar's column stays free, so the ruler halves lie over the images.
    grid->setContentsMargins(0, 0, scaled(20), 0);
    *ruler = new CkWaveRulertWidget(bottomAxis, holder);
    grid->addWidget(*ruler, 0, 0);
    if (!bottomAxis)
        m_pLowerLayout = grid;
    return holder;
}

void CkGrayDataWidget::initView()
{
    QMetaObject::connectSlotsByName(this);
    m_pMainLayout = new QVBoxLayout(this);
    m_pMainLayout->setSpacing(0);
    m_pMainLayout->setContentsMargins(0, 0, 0, 0);
    m_pMainLayout->addWidget(addRulerHolder(&m_pUpperRuler, true));

    m_pContent = new QWidget;
    m_pContentLayout = new QGridLayout;
    m_pContentLayout->setObjectName(QStringLiteral("gridLayoutWave"));
    m_pContentLayout->setSpacing(scaled(5));
    m_pContentLayout->setContentsMargins(0, 0, 0, 0);
    // The sections are created without a parent; setLayout below makes them children of
    // m_pContent, which the scroll area owns after setWidget.
    for (int i = 0; i < 2; ++i) {
        auto *w = new CkGrayDataHelperWidget;
        w->setSectionIndex(i);
        w->hide();
        m_pContentLayout->addWidget(w, 0, i);
        connect(w, &CkGrayDataHelperWidget::focusWaveIndexChanged, this, &CkGrayDataWidget::focusWaveIndexChanged);
        connect(w, &CkGrayDataHelperWidget::sigWaveInfoTip, this, &CkGrayDataWidget::sigWaveInfoTip, Qt::DirectConnection);
        connect(w, &CkGrayDataHelperWidget::sigManualAdjustedWaveData, this, &CkGrayDataWidget::sigManualAdjustedWaveData);
        connect(w, &CkGrayDataHelperWidget::focusSectionIndexChanged, this, &CkGrayDataWidget::focusSectionIndexChanged);
        m_pSections[i] = w;
    }
    m_pContent->setLayout(m_pContentLayout);

    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setStyleSheet(QStringLiteral("QScrollArea {border: none;}"));
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll area leaves the content's size alone, as updateContentSize fixes it.
    m_pScrollArea->setWidgetResizable(false);
    m_pScrollArea->setWidget(m_pContent);
    // The content is as wide as the viewport: follow its size, which settles after this widget's.
    m_pScrollArea->viewport()->installEventFilter(this);
    m_pMainLayout->addWidget(m_pScrollArea);

    m_pLowerHolder = addRulerHolder(&m_pLowerRuler, false);
    m_pMainLayout->addWidget(m_pLowerHolder);
}

// ---- pushes

void CkGrayDataWidget::clearData()
{
    for (CkGrayDataHelperWidget *w : m_pSections) {
        w->clearWaveList();
        w->clearInteraction();
    }
    // The selection is global to both sections, so one reset after the loop serves them.
    resetSectionSelection();
}

void CkGrayDataWidget::setWaveList(const AnaDataConstList &list)
{
    for (CkGrayDataHelperWidget *w : m_pSections)
        w->setWaveList(list);
}

void CkGrayDataWidget::appendWave(AnaDataConstPtr record)
{
    for (CkGrayDataHelperWidget *w : m_pSections)
        w->appendWave(record);
}

void CkGrayDataWidget::setFileHeader(FileHeaderPtr header)
{
    for (CkGrayDataHelperWidget *w : m_pSections)
        w->setFileHeader(header);
}

void CkGrayDataWidget::setFocusWaveIndex(qint64 index)
{
    // A focus from another view makes its row the current one, and the crosshair of the last
    // click goes: both would stay as black lines at the old depth beside the focus line.
    const int group = index < 0 ? -1 : int(index & 0xFFFF);
    // The group is the low 16 bits of the index: 0x20005 gives row 5. A negative index leaves the
    // current row and the markers as they are, but still reaches both sections below.
    if (group >= 0) {
        // One call is enough because the current row is shared and the section beside repaints
        // with it. Markers belong to each widget, hence the loop.
        m_pSections[0]->setCurrentRow(group);
        for (CkGrayDataHelperWidget *w : m_pSections)
            w->removeMarkerOffRow(group);
    }
    for (CkGrayDataHelperWidget *w : m_pSections)
        w->setFocusWaveIndex(index);
}

void CkGrayDataWidget::setGrayImageMode(bool gray)
{
    for (CkGrayDataHelperWidget *w : m_pSections)
        w->setGrayImageMode(gray);
}

bool CkGrayDataWidget::grayImageMode() const
{
    return m_pSections[0]->grayImageMode();
}

void CkGrayDataWidget::resetState()
{
    // Visibility stays as it is; the next nonzero mask differs from 0, so setShowSection applies
    // it again.
    m_nSectionMask = 0;
}

bool CkGrayDataWidget::isWaveListEmpty() const
{
    return CurrentFileInfo::instance()->isEmpty();
}

int CkGrayDataWidget::waveCount() const
{
    return CurrentFileInfo::instance()->groupCount();
}

FileHeaderPtr CkGrayDataWidget::fileHeader() const
{
    return m_pSections[0]->fileHeader();
}

AnaDataConstPtr CkGrayDataWidget::wave(int index) const
{
    const CkGrayDataHelperWidget *w = m_pSections[0];
    // The bound is the section's own count, not this class's waveCount(), which asks the model. An
    // index outside it gives a null pointer.
    return index >= 0 && index < w->waveCount() ? w->wave(index) : AnaDataConstPtr();
}

const AnaDataConstList &CkGrayDataWidget::waveList() const
{
    return m_pSections[0]->waveList();
}

// ---- layout

void CkGrayDataWidget::updateContentSize()
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    // A zoom a file stores as 0 or less would make the content vanish.
    const double zoom = std::max(1.0, model->zoomScale());
    // The fraction is cut off: zoom 2.5 with 301 groups gives 752 pixels. A zoom of 0.5 is raised
    // to 1, giving 301, and no groups give height 0.
    m_pContent->setFixedSize(m_pScrollArea->viewport()->width(), int(zoom * model->groupCount()));
}

void CkGrayDataWidget::onZoomScaleChanged()
{
    updateContentSize();
    for (CkGrayDataHelperWidget *w : m_pSections)
        w->resetStartWaveIdx();
}

// Without resetFocus only a section that has no focus (-1) moves to index 0. The sections are
// called directly, so the current row and the markers stay untouched.
void CkGrayDataWidget::refreshViews(bool resetFocus)
{
    updateContentSize();
    for (CkGrayDataHelperWidget *w : m_pSections) {
        if (resetFocus || w->focusWaveIndex() == -1)
            w->setFocusWaveIndex(0);
        w->update();
    }
    updateRulers();
}

// Leaves the content size and the rulers alone, so it suits changed records only while their
// number stays the same; otherwise refreshViews is needed.
void CkGrayDataWidget::refreshRows(int first, int last)
{
    for (CkGrayDataHelperWidget *w : m_pSections)
        w->updateRows(first, last);
}

void CkGrayDataWidget::setShowSection(int mask)
{
    // Bit 1 shows section 0 and bit 2 section 1, so 3 shows both.
    if (mask != m_nSectionMask) {
        m_nSectionMask = mask;
        m_pSections[0]->setVisible(mask & 1);
        m_pSections[1]->setVisible(mask & 2);
        updateGeometry();
    }
    // The rulers take the mask before updateRulers, which reads it back from the lower one to
    // choose the margins.
    m_pLowerRuler->setSectionMask(mask);
    m_pUpperRuler->setSectionMask(mask);
    updateRulers();
}

void CkGrayDataWidget::updateRulers()
{
    double lo = 0, hi = 0;
    waveDistanceRange(fileHeader(), &lo, &hi);
    for (CkWaveRulertWidget *r : {m_pLowerRuler, m_pUpperRuler})
        r->setRange(float(lo), float(hi));
    const int m = scaled(40);
    QMargins margins;
    // Both sections indent both ends, a single one only its own outer side: mask 1 the left, mask
    // 2 the right. With neither, the range is already set and the old margins remain.
    switch (m_pLowerRuler->sectionMask() & 3) {
    case 3: margins = QMargins(m, 0, m, 0); break;
    case 1: margins = QMargins(m, 0, 0, 0); break;
    case 2: margins = QMargins(0, 0, m, 0); break;
    default: return;
    }
    for (CkWaveRulertWidget *r : {m_pLowerRuler, m_pUpperRuler})
        r->setRulerMargins(margins.left(), margins.top(), margins.right(), margins.bottom());
}

QSize CkGrayDataWidget::minimumSizeHint() const
{
    // Only a mask with exactly one section counts as one; 0 reserves the width of both. With a
    // readable width of 300 and spacing 5, two sections need 605 pixels plus the scroll bar and
    // frame.
    const int shown = (m_nSectionMask & 3) == 1 || (m_nSectionMask & 3) == 2 ? 1 : 2;
    const int sections = shown * SectionLayout::readableWidth() + (shown - 1) * m_pContentLayout->spacing();
    const int bar = m_pScrollArea->verticalScrollBar()->sizeHint().width() + 2 * m_pScrollArea->frameWidth();
    return QSize(sections + bar, QWidget::minimumSizeHint().height());
}

void CkGrayDataWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(240, 240, 240));
}

bool CkGrayDataWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Only observes the resize; the event still goes on to the viewport unless the base class
    // filters it.
    if (event->type() == QEvent::Resize && watched == m_pScrollArea->viewport())
        updateContentSize();
    return QWidget::eventFilter(watched, event);
}

void CkGrayDataWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    onZoomScaleChanged();
}
