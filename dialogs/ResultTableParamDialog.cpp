/*
 * Edits the result table parameters of the open file and passes them on as defaults. The controls
 * are created by their accessors on first use, which lets the constructor lay out the form simply
 * by asking for them, and the header is loaded once the form is complete. Loading sets the output
 * mode, whose change signal switches the interval field on or off. Confirming reads the controls
 * back into one set of values, applies it through the model's header edit, updates the defaults
 * and announces a real change before the dialog closes.
 */
#include "dialogs/ResultTableParamDialog.h"

#include "core/CurrentFileInfo.h"
#include "core/FykGlobals.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The six table parameters as "确定" stores them.
struct TableParams
{
    float diameterTolerance = 0;
    float verticalityTolerance = 0;
    uint8_t depthRange = 0;
    uint8_t dataKind = 0;
    uint8_t outputMode = 0;
    float interval = 0;
};

// Assigns all six values without comparing them; whether anything changed is judged by the model
// around this call.
void storeTableParams(_fyk_file_header &h, const TableParams &p)
{
    h.fDiameterTolerance = p.diameterTolerance;
    h.fVerticalityTolerance = p.verticalityTolerance;
    h.nTableDepthRange = p.depthRange;
    h.nTableDataKind = p.dataKind;
    h.nTableOutputMode = p.outputMode;
    h.fTableInterval = p.interval;
}

} // namespace

// The window hints leave a title bar with a close button only.
ResultTableParamDialog::ResultTableParamDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
{
    setWindowTitle(tr("数表参数设置"));

    auto *form = new QFormLayout;
    form->addRow(tr("孔径允许负偏差:"), withUnit(diameterToleranceEdit(), QStringLiteral("mm")));
    form->addRow(tr("垂直度允许偏差:"), withUnit(verticalityToleranceEdit(), QStringLiteral("%")));
    // The empty unit still takes up the label's fixed width, so the combo boxes end in line with
    // the edits that have a unit.
    form->addRow(tr("数据深度范围:"), withUnit(depthRangeCombo(), QString()));
    form->addRow(tr("选取数据类型:"), withUnit(dataKindCombo(), QString()));
    form->addRow(tr("选取输出方式:"), withUnit(outputModeCombo(), QString()));
    form->addRow(tr("间隔深度:"), withUnit(intervalEdit(), QStringLiteral("m")));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(okButton());
    buttons->addWidget(cancelButton());

    outerLayout()->addLayout(form);
    outerLayout()->addLayout(buttons);

    loadFromHeader();
}

// The returned row has no parent yet; the form layout takes ownership when the row is added to it.
QHBoxLayout *ResultTableParamDialog::withUnit(QWidget *control, const QString &unit)
{
    auto *row = new QHBoxLayout;
    row->addWidget(control);
    auto *unitLabel = new QLabel(unit, this);
    unitLabel->setFixedWidth(scaled(30));
    row->addWidget(unitLabel);
    return row;
}

// Constructing the layout with the dialog as parent installs it as the dialog's layout. A widget
// holds only one, so later calls must return the same object.
QVBoxLayout *ResultTableParamDialog::outerLayout()
{
    if (!m_pOuterLayout)
        m_pOuterLayout = new QVBoxLayout(this);
    return m_pOuterLayout;
}

QLineEdit *ResultTableParamDialog::diameterToleranceEdit()
{
    // The starting text remains visible only while no header has been loaded; a load replaces it.
    if (!m_pDiameterToleranceEdit) {
        m_pDiameterToleranceEdit = new QLineEdit(QStringLiteral("100"), this);
        m_pDiameterToleranceEdit->setObjectName(QStringLiteral("diameterToleranceEdit"));
    }
    return m_pDiameterToleranceEdit;
}

QLineEdit *ResultTableParamDialog::verticalityToleranceEdit()
{
    if (!m_pVerticalityToleranceEdit) {
        m_pVerticalityToleranceEdit = new QLineEdit(QStringLiteral("0.5"), this);
        m_pVerticalityToleranceEdit->setObjectName(QStringLiteral("verticalityToleranceEdit"));
    }
    return m_pVerticalityToleranceEdit;
}

QComboBox *ResultTableParamDialog::depthRangeCombo()
{
    if (!m_pDepthRangeCombo) {
        m_pDepthRangeCombo = new QComboBox(this);
        m_pDepthRangeCombo->setObjectName(QStringLiteral("depthRangeCombo"));
        // The order of the entries is the stored code: the first is 0, the second is 1. Reordering
        // them would change the meaning of saved files.
        m_pDepthRangeCombo->addItems({tr("全孔深度"), tr("计算深度")});
    }
    return m_pDepthRangeCombo;
}

QComboBox *ResultTableParamDialog::dataKindCombo()
{
    if (!m_pDataKindCombo) {
        m_pDataKindCombo = new QComboBox(this);
        m_pDataKindCombo->setObjectName(QStringLiteral("dataKindCombo"));
        m_pDataKindCombo->addItems({tr("全部数据"), tr("异常数据")});
    }
    return m_pDataKindCombo;
}

QComboBox *ResultTableParamDialog::outputModeCombo()
{
    if (!m_pOutputModeCombo) {
        m_pOutputModeCombo = new QComboBox(this);
        m_pOutputModeCombo->setObjectName(QStringLiteral("outputModeCombo"));
        m_pOutputModeCombo->addItems({tr("逐点"), tr("间隔点")});
        // Connected after the entries are added, because adding the first one already moves the
        // current index from -1 to 0 and would call the slot during construction. The string form
        // is matched at run time, so renaming the slot breaks the link without a compile error.
        connect(m_pOutputModeCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(on_export_mode_changed(int)));
    }
    return m_pOutputModeCombo;
}

QLineEdit *ResultTableParamDialog::intervalEdit()
{
    if (!m_pIntervalEdit) {
        m_pIntervalEdit = new QLineEdit(QStringLiteral("1.00"), this);
        m_pIntervalEdit->setObjectName(QStringLiteral("intervalEdit"));
        // No limits are given, so the validator checks the form of the number and not its size.
        auto *validator = new QDoubleValidator(m_pIntervalEdit);
        // The text is read back with the C locale's rules, so it is checked by them too.
        QLocale c = QLocale::c();
        // Without this option 1,000 would pass the check, yet toFloat rejects the comma and
        // returns 0.
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        validator->setLocale(c);
        m_pIntervalEdit->setValidator(validator);
        // Matches the combo box, which starts at the first entry. Loading a stored mode of 1
        // changes the index, and the slot then enables the field.
        m_pIntervalEdit->setEnabled(false);
    }
    return m_pIntervalEdit;
}

QPushButton *ResultTableParamDialog::okButton()
{
    if (!m_pOkButton) {
        m_pOkButton = new QPushButton(tr("确定"), this);
        m_pOkButton->setObjectName(QStringLiteral("okButton"));
        connect(m_pOkButton, &QPushButton::clicked, this, &ResultTableParamDialog::onConfirm);
    }
    return m_pOkButton;
}

QPushButton *ResultTableParamDialog::cancelButton()
{
    if (!m_pCancelButton) {
        m_pCancelButton = new QPushButton(tr("取消"), this);
        m_pCancelButton->setObjectName(QStringLiteral("cancelButton"));
        // Closing goes past onConfirm, so nothing is written.
        connect(m_pCancelButton, &QPushButton::clicked, this, &QWidget::close);
    }
    return m_pCancelButton;
}

// Without an open file every control is disabled, the buttons included, and the texts stay as they
// were. A later load with a file enables them again.
void ResultTableParamDialog::loadFromHeader()
{
    const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
    if (!header) {
        setEnabled(false);
        return;
    }
    const _fyk_file_header &h = header->fyk;
    diameterToleranceEdit()->setText(QString::number(h.fDiameterTolerance, 'f', 0));
    verticalityToleranceEdit()->setText(QString::number(h.fVerticalityTolerance, 'f', 1));
    // Any nonzero code selects the second entry, so a stored 5 is shown like a 1 and becomes 1
    // when confirmed.
    depthRangeCombo()->setCurrentIndex(h.nTableDepthRange != 0 ? 1 : 0);
    dataKindCombo()->setCurrentIndex(h.nTableDataKind != 0 ? 1 : 0);
    // A stored mode other than 0 or 1 shows no selection.
    outputModeCombo()->setCurrentIndex(h.nTableOutputMode);
    intervalEdit()->setText(QString::number(h.fTableInterval, 'f', 2));
    setEnabled(true);
}

// An index of -1, meaning no selection, matches neither branch and leaves the interval field in
// its current state.
void ResultTableParamDialog::on_export_mode_changed(int index)
{
    if (index == 0)
        intervalEdit()->setEnabled(false);
    else if (index == 1)
        intervalEdit()->setEnabled(true);
}

// With a file open, the defaults are set on every confirmation, even when the file itself already
// held these values.
void ResultTableParamDialog::onConfirm()
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    if (FileHeaderPtr header = model->fileHeader()) {
        // The controls are read into a local set first, so the edit callback has only plain
        // assignments to do.
        TableParams p;
        p.diameterTolerance = diameterToleranceEdit()->text().toFloat();
        p.verticalityTolerance = verticalityToleranceEdit()->text().toFloat();
        p.depthRange = uint8_t(depthRangeCombo()->currentIndex());
        p.dataKind = uint8_t(dataKindCombo()->currentIndex());
        p.outputMode = uint8_t(outputModeCombo()->currentIndex());
        // The interval is stored in both output modes, also while its field is disabled, so it is
        // still there when the mode changes.
        p.interval = intervalEdit()->text().toFloat();
        // The model marks the document only when a byte of the open file changed.
        const bool fileChanged =
            model->editFileHeader([&p](_file_header_info &h) { storeTableParams(h.fyk, p); });
        // Later raw files take their table parameters from the default header.
        setDefaultTableParams(header->fyk);
        // The open file is what is shown and saved: it is announced whenever it changed, also
        // when its new values equal the defaults, and never for a change of the defaults alone.
        if (fileChanged)
            emit sigHeaderInfoChanged();
    }
    close();
}
