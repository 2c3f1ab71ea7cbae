#include "views/ShowCkWaveDataWidget.h"

#include "widgets/FileListWidget.h"
#include "widgets/MiniSplitter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

ShowCkWaveDataWidget::ShowCkWaveDataWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pSplitter = new MiniSplitter(this);
    m_pSplitter->setOrientation(Qt::Horizontal);
    layout->addWidget(m_pSplitter);

    m_pInfoPanel = new QWidget(m_pSplitter);
    auto *infoLayout = new QVBoxLayout(m_pInfoPanel);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    m_pFileList = new FileListWidget(m_pInfoPanel);
    infoLayout->addWidget(m_pFileList);
    m_pWaveArea = new QWidget(m_pSplitter);
    m_pSplitter->addWidget(m_pInfoPanel);
    m_pSplitter->addWidget(m_pWaveArea);
    m_pSplitter->setStretchFactor(0, 1);
    m_pSplitter->setStretchFactor(1, 4);

    connect(m_pFileList, SIGNAL(selectedFile(QString, QString)), this, SLOT(onSelectedFile(QString, QString)));
    retranslate();
}

void ShowCkWaveDataWidget::retranslate()
{
    m_pFileList->setFilter(QCoreApplication::translate("ShowCkInfoWidget", "成孔(成槽)数据文件"),
                           QStringLiteral(".fyk"));
}

void ShowCkWaveDataWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ShowCkWaveDataWidget::onSelectedFile(QString strDir, QString strFileName)
{
    emit selectedFile(strDir, strFileName);
}

void ShowCkWaveDataWidget::setFile(const QString &path)
{
    m_pFileList->setFile(path);
}

bool ShowCkWaveDataWidget::openFileDialog()
{
    return m_pFileList->openFileDialog(m_strFileDir);
}

QStringList ShowCkWaveDataWidget::fileNames() const
{
    return m_pFileList->fileNames();
}

void ShowCkWaveDataWidget::setFileItemColor(const QString &name, const QColor &color)
{
    m_pFileList->setFileColor(name, color);
}

void ShowCkWaveDataWidget::setFileHeader(QSharedPointer<_file_header_info> header)
{
    if (header)
        m_pFileHeader = header;
}

void ShowCkWaveDataWidget::clearData()
{
    m_listWaves.clear();
}

void ShowCkWaveDataWidget::appendWave(AnaDataConstPtr record)
{
    m_listWaves.append(record);
}

void ShowCkWaveDataWidget::setWaveList(const AnaDataConstList &list)
{
    m_listWaves = list;
}

void ShowCkWaveDataWidget::refreshViews(bool resetFocus)
{
    if (resetFocus)
        m_nFocusWaveIndex = -1;
    update();
}

void ShowCkWaveDataWidget::setViewMode(short mode)
{
    if (mode < 0 || mode > 4)
        return;
    m_nViewMode = mode;
}

void ShowCkWaveDataWidget::setFocusWaveVisible(bool visible)
{
    m_bFocusWaveVisible = visible;
}

int ShowCkWaveDataWidget::waveViewWidth() const
{
    return m_pWaveArea->frameGeometry().width();
}

int ShowCkWaveDataWidget::waveViewHeight() const
{
    return m_pWaveArea->frameGeometry().height();
}

QPoint ShowCkWaveDataWidget::waveViewPos() const
{
    return m_pWaveArea->pos();
}

int ShowCkWaveDataWidget::infoPanelWidth() const
{
    return m_pInfoPanel->width();
}

QPoint ShowCkWaveDataWidget::infoPanelBottomRight() const
{
    return m_pInfoPanel->geometry().bottomRight();
}
