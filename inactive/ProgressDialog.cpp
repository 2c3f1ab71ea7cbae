/*
 * Lays out a caption, a percentage, a bar and a blue prompt line in a grid, then lets the caller
 * drive them through setters that write straight into the widgets, which hold the only copy of the
 * progress.
 */
#include "inactive/ProgressDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

ProgressDialog::ProgressDialog(QWidget *parent)
    : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ProgressDialog"));
    setWindowTitle(tr("进度"));
    resize(200, 150);
    // Done during construction because setWindowFlags() hides a window that is already showing.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowStaysOnTopHint);

    m_pGridLayoutMain = new QGridLayout(this);
    m_pGridLayoutMain->setObjectName(QStringLiteral("gridLayoutMain"));
    m_pGridLayoutMain->setContentsMargins(6, 6, 6, 6);

    m_pLabelProgressName = new QLabel(tr("完成进度："), this);
    m_pLabelProgressName->setObjectName(QStringLiteral("labelProgressName"));
    m_pGridLayoutMain->addWidget(m_pLabelProgressName, 0, 0, 1, 1);

    m_pLabelProgress = new QLabel(this);
    m_pLabelProgress->setObjectName(QStringLiteral("labelProgress"));
    m_pGridLayoutMain->addWidget(m_pLabelProgress, 0, 1, 1, 1);

    m_pProgressBar = new QProgressBar(this);
    m_pProgressBar->setTextVisible(false);
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setValue(0);
    m_pGridLayoutMain->addWidget(m_pProgressBar, 1, 0, 1, 2);

    m_pLabelPrompt = new QLabel(this);
    m_pLabelPrompt->setObjectName(QStringLiteral("labelPrompt"));
    m_pLabelPrompt->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    m_pGridLayoutMain->addWidget(m_pLabelPrompt, 2, 0, 1, 2);

    m_pBtnExit = new QPushButton(tr("退出"), this);
    m_pBtnExit->setObjectName(QStringLiteral("btnExit"));
    m_pBtnExit->setMinimumHeight(40);
    m_pBtnExit->hide();
    m_pGridLayoutMain->addWidget(m_pBtnExit, 3, 0, 1, 2);

    // Ties the clicked signal of "btnExit" to on_btnExit_clicked() by object name, so it must
    // follow the creation and naming of the button; renaming one without the other drops the link.
    QMetaObject::connectSlotsByName(this);
}

ProgressDialog::~ProgressDialog() = default;

void ProgressDialog::clearProgress()
{
    m_pLabelProgress->clear();
    m_pLabelPrompt->clear();
    m_pProgressBar->setValue(0);
}

void ProgressDialog::setProgress(int value)
{
    // The number is written as given, so 42 shows as "42%". The bar accepts the 0..100 set in the
    // constructor and ignores a value outside it.
    m_pLabelProgress->setText(QString::number(value) + tr("%"));
    m_pProgressBar->setValue(value);
}

void ProgressDialog::setPromptText(const QString &text)
{
    m_pLabelPrompt->setText(text);
}

void ProgressDialog::on_btnExit_clicked()
{
    reject();
}
