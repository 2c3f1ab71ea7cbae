/*
 * Builds the overlay from widgets that their accessors create on first use, so the constructor and
 * the setters can ask for them in any order and get the same instance. A click, by the user or
 * through clickButton(), reaches onButtonClicked(), where the button's current text alone decides
 * between accept and reject. No separate state is kept, so changing that text changes what the
 * next click does.
 */
#include "dialogs/ShowProgressDialog.h"

#include "core/FykGlobals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

ShowProgressDialog::ShowProgressDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("progressPanel"));
    panel->setStyleSheet(QStringLiteral("background-color: black;"));
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(scaled(10), scaled(10), scaled(10), scaled(10));
    panelLayout->setSpacing(scaled(10));
    // The label and bar are created as children of the dialog; the panel's layout moves them under
    // the panel, so its black background reaches them too.
    panelLayout->addWidget(label());
    panelLayout->addStretch();
    panelLayout->addWidget(progressBar());
    panelLayout->addStretch();

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(scaled(10), scaled(10), scaled(10), scaled(10));
    buttonRow->setAlignment(Qt::AlignCenter);
    buttonRow->addWidget(button());

    mainLayout()->addWidget(panel);
    mainLayout()->addLayout(buttonRow);
}

QSize ShowProgressDialog::sizeHint() const
{
    return QSize(scaled(375), scaled(210));
}

QString ShowProgressDialog::acceptText()
{
    // Translated on every call, so the text follows the translator installed at that moment.
    return tr("确定");
}

QVBoxLayout *ShowProgressDialog::mainLayout()
{
    if (!m_pMainLayout) {
        m_pMainLayout = new QVBoxLayout(this);
        m_pMainLayout->setSpacing(0);
        m_pMainLayout->setContentsMargins(0, 0, 0, 0);
    }
    return m_pMainLayout;
}

QLabel *ShowProgressDialog::label()
{
    if (!m_pLabel) {
        m_pLabel = new QLabel(tr("请等待"), this);
        m_pLabel->setObjectName(QStringLiteral("progressText"));
        QFont font = m_pLabel->font();
        font.setPixelSize(scaled(26));
        m_pLabel->setFont(font);
        m_pLabel->setStyleSheet(QStringLiteral("color: white;"));
    }
    return m_pLabel;
}

QProgressBar *ShowProgressDialog::progressBar()
{
    if (!m_pProgressBar) {
        m_pProgressBar = new QProgressBar(this);
        m_pProgressBar->setObjectName(QStringLiteral("progressBar"));
        m_pProgressBar->setAlignment(Qt::AlignCenter);
        m_pProgressBar->setRange(0, 100);
        m_pProgressBar->setValue(0);
    }
    return m_pProgressBar;
}

QPushButton *ShowProgressDialog::button()
{
    if (!m_pButton) {
        m_pButton = new QPushButton(tr("取消"), this);
        m_pButton->setObjectName(QStringLiteral("progressButton"));
        m_pButton->setFixedSize(scaled(236), scaled(50));
        // Connected once, at creation, so one click runs the slot once however often the accessor
        // is called.
        connect(m_pButton, &QPushButton::clicked, this, &ShowProgressDialog::onButtonClicked);
    }
    return m_pButton;
}

void ShowProgressDialog::setText(const QString &text)
{
    label()->setText(text);
}

void ShowProgressDialog::setRange(int minimum, int maximum)
{
    progressBar()->setRange(minimum, maximum);
}

void ShowProgressDialog::setValue(int value)
{
    progressBar()->setValue(value);
}

void ShowProgressDialog::setButtonText(const QString &text)
{
    button()->setText(text);
}

void ShowProgressDialog::clickButton()
{
    // Unlike click(), emitting the signal also works on a disabled button. The slot is connected
    // directly, so the dialog has its result before this returns.
    emit button()->clicked(false);
}

void ShowProgressDialog::onButtonClicked()
{
    // The whole text is compared: any caption that differs from acceptText(), even by a space,
    // rejects.
    if (button()->text() == acceptText())
        accept();
    else
        reject();
}
