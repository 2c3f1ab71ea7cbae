/*
 * Wraps the result panel in a layout without margins and forwards the file header and the focused
 * section to it, keeping just the pointers to the layout and the panel as its own state.
 */
#include "views/ShowCkFileInfoWidget.h"

#include "views/CkResultInfoWidget.h"

#include <QVBoxLayout>

ShowCkFileInfoWidget::ShowCkFileInfoWidget(QWidget *parent)
    : QWidget(parent)
{
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pResultInfo = new CkResultInfoWidget(this);
    m_pLayout->addWidget(m_pResultInfo);
    m_pResultInfo->setAxisLabels(false);
}

void ShowCkFileInfoWidget::setFileHeader(FileHeaderPtr header)
{
    m_pResultInfo->setFileInfo(header);
}

void ShowCkFileInfoWidget::setFocusSectionIndex(int sectionIdx)
{
    m_pResultInfo->setFocusSectionIndex(sectionIdx);
}

void ShowCkFileInfoWidget::clearData()
{
    // The result panel keeps nothing of a file to clear.
}
