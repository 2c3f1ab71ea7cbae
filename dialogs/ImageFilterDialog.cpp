/*
 * Shows a modal form for two integer thresholds and a direction, and hands the result back through
 * the members that the getters read. The child accessors create their widget at first use, so the
 * setters and the constructor can call them in either order without a null check. Presets go into
 * member and control together. Edits by the user reach the members only in onConfirm, so a
 * cancelled dialog still reports the values last set.
 */
#include "dialogs/ImageFilterDialog.h"

#include "core/FykGlobals.h"
#include "dialogs/StrictIntValidator.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ImageFilterDialog::ImageFilterDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("图像滤波参数"));

    // The rows are filled while the form layout has no parent yet; adding it to the outer layout
    // below hands over its ownership.
    formLayout()->addRow(tr("参数1"), param1Edit());
    formLayout()->addRow(tr("参数2"), param2Edit());

    auto *directionRow = new QHBoxLayout;
    directionRow->setAlignment(Qt::AlignCenter);
    directionRow->setSpacing(scaled(10));
    directionRow->addWidget(forwardRadio());
    directionRow->addWidget(backwardRadio());

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setAlignment(Qt::AlignCenter);
    buttonRow->setSpacing(scaled(10));
    buttonRow->addWidget(okButton());
    buttonRow->addWidget(cancelButton());

    outerLayout()->addLayout(formLayout());
    outerLayout()->addLayout(directionRow);
    outerLayout()->addLayout(buttonRow);
}

void ImageFilterDialog::setParam1(int value)
{
    m_nParam1 = value;
    param1Edit()->setText(QString::number(value));
}

void ImageFilterDialog::setParam2(int value)
{
    m_nParam2 = value;
    param2Edit()->setText(QString::number(value));
}

void ImageFilterDialog::setForward(bool forward)
{
    m_bForward = forward;
    // The radios share a parent and exclude each other, so checking one clears the other. The one
    // to be selected has to be checked, because unchecking its partner would select nothing.
    if (forward)
        forwardRadio()->setChecked(true);
    else
        backwardRadio()->setChecked(true);
}

QVBoxLayout *ImageFilterDialog::outerLayout()
{
    // Passing the dialog as parent installs this as its layout, so it must be made only once.
    if (!m_pOuterLayout)
        m_pOuterLayout = new QVBoxLayout(this);
    return m_pOuterLayout;
}

QFormLayout *ImageFilterDialog::formLayout()
{
    if (!m_pFormLayout)
        m_pFormLayout = new QFormLayout;
    return m_pFormLayout;
}

QLineEdit *ImageFilterDialog::makeParamEdit(const QString &name, const QString &text)
{
    auto *edit = new QLineEdit(text, this);
    edit->setObjectName(name);
    // The header keeps 16 bits: a value outside them is refused while typing, never wrapped.
    edit->setValidator(StrictIntValidator::int16(edit));
    return edit;
}

QLineEdit *ImageFilterDialog::param1Edit()
{
    if (!m_pParam1Edit)
        m_pParam1Edit = makeParamEdit(QStringLiteral("param1Edit"), QStringLiteral("200"));
    return m_pParam1Edit;
}

QLineEdit *ImageFilterDialog::param2Edit()
{
    if (!m_pParam2Edit)
        m_pParam2Edit = makeParamEdit(QStringLiteral("param2Edit"), QStringLiteral("300"));
    return m_pParam2Edit;
}

QRadioButton *ImageFilterDialog::forwardRadio()
{
    if (!m_pForwardRadio) {
        m_pForwardRadio = new QRadioButton(tr("向前滤波"), this);
        m_pForwardRadio->setObjectName(QStringLiteral("forwardRadio"));
    }
    return m_pForwardRadio;
}

QRadioButton *ImageFilterDialog::backwardRadio()
{
    if (!m_pBackwardRadio) {
        m_pBackwardRadio = new QRadioButton(tr("向后滤波"), this);
        m_pBackwardRadio->setObjectName(QStringLiteral("backwardRadio"));
        // Checked at creation to agree with the initial m_bForward of false.
        m_pBackwardRadio->setChecked(true);
    }
    return m_pBackwardRadio;
}

QPushButton *ImageFilterDialog::okButton()
{
    if (!m_pOkButton) {
        m_pOkButton = new QPushButton(tr("确定"), this);
        m_pOkButton->setObjectName(QStringLiteral("okButton"));
        connect(m_pOkButton, &QPushButton::clicked, this, &ImageFilterDialog::onConfirm);
    }
    return m_pOkButton;
}

QPushButton *ImageFilterDialog::cancelButton()
{
    if (!m_pCancelButton) {
        m_pCancelButton = new QPushButton(tr("取消"), this);
        m_pCancelButton->setObjectName(QStringLiteral("cancelButton"));
        connect(m_pCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    }
    return m_pCancelButton;
}

void ImageFilterDialog::onConfirm()
{
    // Members are stored before accept(), because the caller reads them once the dialog has
    // closed. Text that is no number, such as an empty edit, is read as 0.
    m_nParam1 = param1Edit()->text().toInt();
    m_nParam2 = param2Edit()->text().toInt();
    m_bForward = forwardRadio()->isChecked();
    accept();
}
