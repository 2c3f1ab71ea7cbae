/*
 * Pairs a file list with a sediment chart and keeps the chart's pick in step with the open
 * document. Choosing a file only emits selectedFile; loading is left to the receiver. The pick is
 * the global g_nSelectedCzPoint, with -1 for none, so after each change here the chart is asked to
 * repaint. Document notifications repaint it too, but only for a file of kind 1.
 */
#include "views/ShowCzWaveDataWidget.h"

#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "core/DocumentNotifier.h"
#include "views/CzWaveWidget.h"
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
    m_pChart = new CzWaveWidget(false, m_pSplitter);
    m_pSplitter->addWidget(m_pFileList);
    m_pSplitter->addWidget(m_pChart);
    m_pSplitter->setStretchFactor(0, 1);
    m_pSplitter->setStretchFactor(1, 4);
    connect(m_pFileList, &FileListWidget::selectedFile, this, &ShowCzWaveDataWidget::selectedFile,
            Qt::DirectConnection);
    // The chart draws the open sediment file as it is: a new one or a changed header redraws it.
    auto redrawSediment = [this]() {
        // Fetched on each notification, so the test applies to the document open at that moment;
        // without a header nothing is redrawn.
        const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
        if (header && header->nFileKind == 1)
            refreshChart();
    };
    DocumentNotifier *notifier = CurrentFileInfo::notifier();
    connect(notifier, &DocumentNotifier::documentReplaced, this, redrawSediment);
    connect(notifier, &DocumentNotifier::headerChanged, this, redrawSediment);
}

void ShowCzWaveDataWidget::setFile(const QString &path)
{
    m_pFileList->setFile(path);
}

void ShowCzWaveDataWidget::clearData()
{
    g_nSelectedCzPoint = -1;
    m_pChart->update();
}

void ShowCzWaveDataWidget::restorePick()
{
    const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
    const CzDataPtr points = CurrentFileInfo::instance()->czData();
    // Cleared first, so a missing header, another file kind or missing points leaves no pick from
    // the file before. The point count goes along with the stored thickness and step to find the
    // index.
    g_nSelectedCzPoint = -1;
    if (header && header->nFileKind == 1 && points)
        g_nSelectedCzPoint = CzWaveWidget::pickIndexOfThickness(header->cz.nCzThickness, header->cz.fCzStep,
                                                                points->size());
    m_pChart->update();
}

void ShowCzWaveDataWidget::refreshChart()
{
    // update only schedules a paint, so several requests in a row can end in one repaint.
    m_pChart->update();
}

bool ShowCzWaveDataWidget::checkCzFile(const QString &path)
{
    return DocumentLoader::checkCzFile(path);
}
