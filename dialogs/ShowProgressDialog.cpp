#include "dialogs/ShowProgressDialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

ShowProgressDialog::ShowProgressDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    m_pLabel = new QLabel(tr("请等待"), this);
    m_pProgressBar = new QProgressBar(this);
    m_pProgressBar->setRange(0, 100);
    m_pButton = new QPushButton(tr("取消"), this);
    layout->addWidget(m_pLabel);
    layout->addWidget(m_pProgressBar);
    layout->addWidget(m_pButton);
    connect(m_pButton, &QPushButton::clicked, this, &ShowProgressDialog::onButtonClicked);
}

void ShowProgressDialog::setText(const QString &text)
{
    m_pLabel->setText(text);
}

void ShowProgressDialog::setRange(int minimum, int maximum)
{
    m_pProgressBar->setRange(minimum, maximum);
}

void ShowProgressDialog::setValue(int value)
{
    m_pProgressBar->setValue(value);
}

void ShowProgressDialog::setButtonText(const QString &text)
{
    m_pButton->setText(text);
}

void ShowProgressDialog::clickButton()
{
    emit m_pButton->clicked(false);
}

void ShowProgressDialog::onButtonClicked()
{
    if (m_pButton->text() == tr("确定"))
        accept();
    else
        reject();
}
