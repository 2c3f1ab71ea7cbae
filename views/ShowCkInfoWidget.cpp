/*
 * Stacks the result panel holder above the folder list inside a vertical scroll area and passes
 * file choices on. A choice enters through onSelectedFile and leaves as this widget's own
 * selectedFile signal. The list's filter is set at construction and again when the language
 * changes.
 */
#include "views/ShowCkInfoWidget.h"

#include "core/FykGlobals.h"
#include "views/ShowCkFileInfoWidget.h"
#include "widgets/FileListWidget.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

ShowCkInfoWidget::ShowCkInfoWidget(QWidget *parent)
    : QWidget(parent)
{
    // Created without a parent because setWidget() below hands its ownership to the scroll area.
    auto *inner = new QWidget();
    m_pInnerLayout = new QVBoxLayout(inner);
    m_pInnerLayout->setSpacing(scaled(6));
    m_pInnerLayout->setContentsMargins(0, 0, 0, 0);
    m_pFileInfo = new ShowCkFileInfoWidget(inner);
    m_pFileInfo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_pInnerLayout->addWidget(m_pFileInfo);
    m_pFileList = new FileListWidget(inner);
    m_pFileList->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_pInnerLayout->addWidget(m_pFileList);
    setFilter();

    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the content follow the viewport's width, which matters because the horizontal scroll
    // bar is always off.
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setAlignment(Qt::AlignTop);
    m_pScrollArea->setStyleSheet(QStringLiteral(".QScrollArea { border: none; }"));
    m_pScrollArea->setWidget(inner);

    auto *outer = new QVBoxLayout(this);
    const int m = scaled(5);
    outer->setContentsMargins(m, m, m, m);
    outer->addWidget(m_pScrollArea);

    const bool connected = connect(m_pFileList, SIGNAL(selectedFile(QString, QString)), this,
                                   SLOT(onSelectedFile(QString, QString)));
    Q_ASSERT(connected);
    Q_UNUSED(connected);
}

void ShowCkInfoWidget::setFilter()
{
    m_pFileList->setFilter(tr("成孔(成槽)数据文件"), QStringLiteral(".fyk"));
}

void ShowCkInfoWidget::onSelectedFile(QString strDir, QString strFileName)
{
    emit selectedFile(strDir, strFileName);
}

void ShowCkInfoWidget::changeEvent(QEvent *event)
{
    // The filter title was translated when it was set, so it must be fetched through tr() again.
    if (event->type() == QEvent::LanguageChange) {
        setFilter();
        return;
    }
    QWidget::changeEvent(event);
}
