#include "views/ShowCzWaveDataWidget.h"

#include "widgets/FileListWidget.h"
#include "widgets/MiniSplitter.h"

#include <QHBoxLayout>

ShowCzWaveDataWidget::ShowCzWaveDataWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pSplitter = new MiniSplitter(this);
    m_pSplitter->setOrientation(Qt::Horizontal);
    layout->addWidget(m_pSplitter);
    m_pFileList = new FileListWidget(m_pSplitter);
    m_pChart = new QWidget(m_pSplitter);
    m_pSplitter->addWidget(m_pFileList);
    m_pSplitter->addWidget(m_pChart);
    m_pSplitter->setStretchFactor(0, 1);
    m_pSplitter->setStretchFactor(1, 4);
    connect(m_pFileList, &FileListWidget::selectedFile, this, &ShowCzWaveDataWidget::selectedFile,
            Qt::DirectConnection);
}

void ShowCzWaveDataWidget::setFile(const QString &path)
{
    m_pFileList->setFile(path);
}

void ShowCzWaveDataWidget::refreshChart()
{
    m_pChart->update();
}
