#include "views/ShowCkFileInfoWidget.h"

#include <QVBoxLayout>

ShowCkFileInfoWidget::ShowCkFileInfoWidget(QWidget *parent)
    : QWidget(parent)
{
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    // the result panel joins here (without its axis labels)
}

void ShowCkFileInfoWidget::setFileHeader(FileHeaderPtr header)
{
    Q_UNUSED(header);
    // the result panel joins here
}

void ShowCkFileInfoWidget::setFocusSectionIndex(int sectionIdx)
{
    Q_UNUSED(sectionIdx);
    // the result panel joins here
}

void ShowCkFileInfoWidget::clearData()
{
    // The result panel keeps nothing of a file to clear.
}
