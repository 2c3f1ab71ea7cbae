/*
 * Builds a modal-style options dialog over the global ReportOptions record and writes the user's
 * choices back when they are confirmed. Widgets are created on first request by getters that cache
 * them in members, so the group getters, the control getters and the load and store code can call
 * one another without a separate build phase. The constructor asks for the groups first, lays them
 * out and then loads the option bytes into the controls. Until OK is pressed the edits live only
 * in the widgets. OK copies them into ReportOptions, saves the settings and closes the dialog,
 * while Cancel closes it without touching the record.
 */
#include "reports/PrintOptionDialog.h"

#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "dialogs/StrictIntValidator.h"
#include "widgets/ModalSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Any nonzero byte counts as on, so a stored 7 shows a checked box; once confirmed it is written
// back as 1 by flag().
bool isOn(uint8_t byte)
{
    return byte != 0;
}

// Reads only the check mark. A greyed or hidden box therefore still delivers its value, and
// storing does not clear options that are disabled at the moment.
uint8_t flag(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}

} // namespace

PrintOptionDialog::PrintOptionDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("打印选项"));
    // A title bar with only the close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The groups are requested before any single control. Each group getter creates its own
    // controls, so later calls to the control getters just return cached pointers.
    auto *row1 = new QHBoxLayout;
    row1->addWidget(contentGroup());
    row1->addWidget(resultGroup());
    auto *row2 = new QHBoxLayout;
    row2->addWidget(gridGroup());
    row2->addWidget(languageGroup());
    auto *row3 = new QHBoxLayout;
    row3->addWidget(okButton());
    row3->addWidget(cancelButton());
    // The row layouts have no parent until they are added here; the main layout then owns them,
    // and setLayout hands the whole tree to the dialog.
    mainLayout()->addLayout(row1);
    mainLayout()->addLayout(row2);
    mainLayout()->addLayout(row3);
    setLayout(mainLayout());

    // Loading comes after the groups exist and their signals are connected, so setting the result
    // master here already runs its handler.
    loadOptions();
    setEnabled(true);
}

QVBoxLayout *PrintOptionDialog::mainLayout()
{
    if (!m_pMainLayout) {
        m_pMainLayout = new QVBoxLayout;
        const int margin = scaled(20);
        m_pMainLayout->setContentsMargins(margin, margin, margin, margin);
    }
    return m_pMainLayout;
}

// Takes the member by reference and tests it only after the group argument has been evaluated. If
// a box is asked for before its group, building the group creates that box through a nested call;
// this call then finds the member set and returns the same box instead of making a second one.
QCheckBox *PrintOptionDialog::makeBox(QCheckBox *&box, QGroupBox *group, const char *name, const QString &text)
{
    if (!box) {
        box = new QCheckBox(text, group);
        box->setObjectName(QLatin1String(name));
    }
    return box;
}

// Entry 0 means two decimals and entry 1 three; the index itself is what goes into the option
// byte, so the order of the entries is part of the stored format.
QComboBox *PrintOptionDialog::makeDecimalsCombo(QComboBox *&combo, const char *name)
{
    if (!combo) {
        combo = new QComboBox(contentGroup());
        combo->setObjectName(QLatin1String(name));
        combo->addItem(tr("2位小数"));
        combo->addItem(tr("3位小数"));
        // Fixed, and wide enough for its longest entry in the language it is built in.
        combo->setFixedWidth(std::max(scaled(70), combo->sizeHint().width()));
    }
    return combo;
}

// Each row gets a form of its own, so label columns are not aligned across rows. The form has no
// owner until the caller adds it to a layout.
QFormLayout *PrintOptionDialog::oneRowForm(const QString &label, QWidget *field)
{
    auto *form = new QFormLayout;
    form->addRow(label, field);
    return form;
}

// ---- 打印内容

QGroupBox *PrintOptionDialog::contentGroup()
{
    if (!m_pContentGroup) {
        // The member must be set before the controls are requested below: their getters call
        // contentGroup() for a parent, and with the member still null that would recurse without
        // end.
        m_pContentGroup = new QGroupBox(tr("打印内容"), this);
        m_pContentGroup->setObjectName(QStringLiteral("contentGroup"));
        auto *layout = new QVBoxLayout(m_pContentGroup);
        for (QCheckBox *box : {headerBox(), footerBox(), offsetCurveBox(), centerCurveBox(), imageBox(),
                               profileLineBox(), histogramBox()})
            layout->addWidget(box);
        layout->addLayout(oneRowForm(tr("线宽:"), lineWidthEdit()));
        // The trailing blanks widen this label, as separate forms share no column width. They
        // belong to the tr() source text, so changing them also loses the matching translation.
        layout->addLayout(oneRowForm(tr("孔深精确:   "), depthDecimalsCombo()));
        layout->addLayout(oneRowForm(tr("垂直度精确:"), verticalityDecimalsCombo()));
    }
    return m_pContentGroup;
}

QCheckBox *PrintOptionDialog::headerBox()
{
    return makeBox(m_pHeaderBox, contentGroup(), "headerBox", tr("打印表头"));
}

QCheckBox *PrintOptionDialog::footerBox()
{
    return makeBox(m_pFooterBox, contentGroup(), "footerBox", tr("打印表尾"));
}

QCheckBox *PrintOptionDialog::offsetCurveBox()
{
    return makeBox(m_pOffsetCurveBox, contentGroup(), "offsetCurveBox", tr("打印偏离曲线"));
}

QCheckBox *PrintOptionDialog::centerCurveBox()
{
    return makeBox(m_pCenterCurveBox, contentGroup(), "centerCurveBox", tr("打印XY中心偏移曲线"));
}

QCheckBox *PrintOptionDialog::imageBox()
{
    return makeBox(m_pImageBox, contentGroup(), "imageBox", tr("打印影像图"));
}

QCheckBox *PrintOptionDialog::profileLineBox()
{
    if (!m_pProfileLineBox) {
        // The box is made and connected inside the null test, so repeated calls to this getter do
        // not add further connections.
        makeBox(m_pProfileLineBox, contentGroup(), "profileLineBox", tr("打印剖面线"));
        // A click (not a load) switches the width field with the box.
        connect(m_pProfileLineBox, &QCheckBox::clicked, this,
                [this](bool checked) { lineWidthEdit()->setEnabled(checked); });
    }
    return m_pProfileLineBox;
}

QCheckBox *PrintOptionDialog::histogramBox()
{
    return makeBox(m_pHistogramBox, contentGroup(), "histogramBox", tr("打印柱状图"));
}

QLineEdit *PrintOptionDialog::lineWidthEdit()
{
    if (!m_pLineWidthEdit) {
        // The initial text is only a placeholder; loadOptions replaces it with the stored width
        // before the constructor ends.
        m_pLineWidthEdit = new QLineEdit(QStringLiteral("3"), contentGroup());
        m_pLineWidthEdit->setObjectName(QStringLiteral("lineWidthEdit"));
        m_pLineWidthEdit->setFixedWidth(scaled(60));
        // The width is kept in one byte: a wider number is refused while typing.
        m_pLineWidthEdit->setValidator(new StrictIntValidator(0, 255, m_pLineWidthEdit));
    }
    return m_pLineWidthEdit;
}

QComboBox *PrintOptionDialog::depthDecimalsCombo()
{
    return makeDecimalsCombo(m_pDepthDecimalsCombo, "depthDecimalsCombo");
}

QComboBox *PrintOptionDialog::verticalityDecimalsCombo()
{
    return makeDecimalsCombo(m_pVerticalityDecimalsCombo, "verticalityDecimalsCombo");
}

// ---- 计算结果

QGroupBox *PrintOptionDialog::resultGroup()
{
    if (!m_pResultGroup) {
        // Set before the boxes are requested, for the same reason as in contentGroup(): their
        // getters come back here for the parent.
        m_pResultGroup = new QGroupBox(tr("计算结果"), this);
        m_pResultGroup->setObjectName(QStringLiteral("resultGroup"));
        auto *layout = new QVBoxLayout(m_pResultGroup);
        layout->addWidget(resultBox());
        for (QCheckBox *box : resultItems())
            layout->addWidget(box);
    }
    return m_pResultGroup;
}

QCheckBox *PrintOptionDialog::resultBox()
{
    if (!m_pResultBox) {
        makeBox(m_pResultBox, resultGroup(), "resultBox", tr("计算结果"));
        // Every change of the master, the load's included, greys the items or brings them back;
        // their marks stay as they are.
        connect(m_pResultBox, &QCheckBox::stateChanged, this, [this](int state) {
            // The items are fetched when the signal fires, not captured, so the handler needs no
            // list of its own and follows resultItems().
            for (QCheckBox *box : resultItems())
                box->setEnabled(state != Qt::Unchecked);
        });
    }
    return m_pResultBox;
}

QCheckBox *PrintOptionDialog::sedimentBox()
{
    return makeBox(m_pSedimentBox, resultGroup(), "sedimentBox", tr("沉渣厚度"));
}

QCheckBox *PrintOptionDialog::verticalityBox()
{
    return makeBox(m_pVerticalityBox, resultGroup(), "verticalityBox", tr("垂直度"));
}

QCheckBox *PrintOptionDialog::averageBox()
{
    return makeBox(m_pAverageBox, resultGroup(), "averageBox", tr("平均孔径"));
}

QCheckBox *PrintOptionDialog::minimumBox()
{
    return makeBox(m_pMinimumBox, resultGroup(), "minimumBox", tr("最小孔径"));
}

QCheckBox *PrintOptionDialog::maximumBox()
{
    return makeBox(m_pMaximumBox, resultGroup(), "maximumBox", tr("最大孔径"));
}

QCheckBox *PrintOptionDialog::offsetMaxBox()
{
    return makeBox(m_pOffsetMaxBox, resultGroup(), "offsetMaxBox", tr("通道最大偏移"));
}

QCheckBox *PrintOptionDialog::qualityBox()
{
    return makeBox(m_pQualityBox, resultGroup(), "qualityBox", tr("质量评价"));
}

// One list serves the layout order, the greying by the master and the enabling after a load. A new
// result item added here gets all three, but still needs its own line in loadOptions and
// storeOptions.
QList<QCheckBox *> PrintOptionDialog::resultItems()
{
    return {sedimentBox(), verticalityBox(), averageBox(), minimumBox(), maximumBox(), offsetMaxBox(), qualityBox()};
}

// ---- 网格显示

QGroupBox *PrintOptionDialog::gridGroup()
{
    if (!m_pGridGroup) {
        m_pGridGroup = new QGroupBox(tr("网格显示"), this);
        m_pGridGroup->setObjectName(QStringLiteral("gridGroup"));
        auto *layout = new QHBoxLayout(m_pGridGroup);
        layout->addWidget(horizontalGridBox());
        layout->addWidget(verticalGridBox());
        layout->addWidget(verticalSubGridBox());
    }
    return m_pGridGroup;
}

QCheckBox *PrintOptionDialog::horizontalGridBox()
{
    return makeBox(m_pHorizontalGridBox, gridGroup(), "horizontalGridBox", tr("水平网格"));
}

QCheckBox *PrintOptionDialog::verticalGridBox()
{
    return makeBox(m_pVerticalGridBox, gridGroup(), "verticalGridBox", tr("垂直网格"));
}

QCheckBox *PrintOptionDialog::verticalSubGridBox()
{
    if (!m_pVerticalSubGridBox) {
        makeBox(m_pVerticalSubGridBox, gridGroup(), "verticalSubGridBox", tr("垂直细分网格"));
        // Never shown; it still carries its option through the dialog.
        m_pVerticalSubGridBox->hide();
    }
    return m_pVerticalSubGridBox;
}

// ---- 报告语言

QGroupBox *PrintOptionDialog::languageGroup()
{
    if (!m_pLanguageGroup) {
        m_pLanguageGroup = new QGroupBox(tr("报告语言"), this);
        m_pLanguageGroup->setObjectName(QStringLiteral("languageGroup"));
        auto *layout = new QVBoxLayout(m_pLanguageGroup);
        layout->addWidget(languageCombo());
    }
    return m_pLanguageGroup;
}

QComboBox *PrintOptionDialog::languageCombo()
{
    if (!m_pLanguageCombo) {
        m_pLanguageCombo = new QComboBox(languageGroup());
        m_pLanguageCombo->setObjectName(QStringLiteral("languageCombo"));
        // The index is stored as the language byte: 0 for Chinese, 1 for English. Reordering the
        // entries would change the meaning of saved settings.
        m_pLanguageCombo->addItem(tr("中文"));
        m_pLanguageCombo->addItem(tr("English"));
    }
    return m_pLanguageCombo;
}

// ---- buttons

QPushButton *PrintOptionDialog::okButton()
{
    if (!m_pOkButton) {
        m_pOkButton = new QPushButton(tr("确定"), this);
        m_pOkButton->setObjectName(QStringLiteral("okButton"));
        connect(m_pOkButton, &QPushButton::clicked, this, &PrintOptionDialog::onConfirm);
    }
    return m_pOkButton;
}

QPushButton *PrintOptionDialog::cancelButton()
{
    if (!m_pCancelButton) {
        m_pCancelButton = new QPushButton(tr("取消"), this);
        m_pCancelButton->setObjectName(QStringLiteral("cancelButton"));
        // Rejecting needs no undo, since ReportOptions is written only by storeOptions on the OK
        // path.
        connect(m_pCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    }
    return m_pCancelButton;
}

// ---- the option bytes

void PrintOptionDialog::loadOptions()
{
    const _report_options &o = ReportOptions;
    headerBox()->setChecked(isOn(o.bHeader));
    footerBox()->setChecked(isOn(o.bFooter));
    offsetCurveBox()->setChecked(isOn(o.bPYLines));
    centerCurveBox()->setChecked(isOn(o.bPXYCenterLines));
    imageBox()->setChecked(isOn(o.bGray));
    profileLineBox()->setChecked(isOn(o.bLine));
    histogramBox()->setChecked(isOn(o.bPnt3D));
    lineWidthEdit()->setText(QString::number(o.nLineWidth));
    // setChecked does not emit clicked, so the handler in profileLineBox() stays silent during a
    // load and the width field has to be switched here.
    lineWidthEdit()->setEnabled(isOn(o.bLine));
    // A byte other than 0 or 1 leaves its list without a selection.
    depthDecimalsCombo()->setCurrentIndex(o.nDepthDecimalPlaces);
    verticalityDecimalsCombo()->setCurrentIndex(o.nVerticalityDecimalPlaces);

    resultBox()->setChecked(isOn(o.bResult));
    sedimentBox()->setChecked(isOn(o.bCzDepth));
    verticalityBox()->setChecked(isOn(o.bDRMax));
    averageBox()->setChecked(isOn(o.bDAvg));
    minimumBox()->setChecked(isOn(o.bDMin));
    maximumBox()->setChecked(isOn(o.bDMax));
    offsetMaxBox()->setChecked(isOn(o.bOffsetMax));
    qualityBox()->setChecked(isOn(o.bQuality));
    // stateChanged fires only on a real change. A new box starts unchecked, so loading a 0 into
    // the master emits nothing and the items would stay enabled without this loop.
    for (QCheckBox *box : resultItems())
        box->setEnabled(isOn(o.bResult));

    horizontalGridBox()->setChecked(isOn(o.bHGrid));
    verticalGridBox()->setChecked(isOn(o.bVGrid));
    verticalSubGridBox()->setChecked(isOn(o.bVGridSub));

    languageCombo()->setCurrentIndex(o.bReportLanguage);
}

// The counterpart of loadOptions: each control must go back to the byte it was loaded from. The
// pairs are not obvious from the names, for example bPnt3D belongs to the histogram box and bGray
// to the image box.
void PrintOptionDialog::storeOptions()
{
    _report_options &o = ReportOptions;
    o.bHeader = flag(headerBox());
    o.bFooter = flag(footerBox());
    o.bPYLines = flag(offsetCurveBox());
    o.bPXYCenterLines = flag(centerCurveBox());
    o.bGray = flag(imageBox());
    o.bLine = flag(profileLineBox());
    o.bPnt3D = flag(histogramBox());
    // The field takes only 0..255 and an emptied field stores 0. A wider number can only come
    // from outside the keyboard; it never replaces the stored width by another one.
    bool ok = false;
    // The conversion also fails on a minus sign or stray text, so "-5" ends as 0 like an empty
    // field, while "300" converts and is caught by the range test below.
    const uint width = lineWidthEdit()->text().toUInt(&ok);
    if (!ok)
        o.nLineWidth = 0;
    else if (width <= 255)
        o.nLineWidth = uint8_t(width);
    else
        qWarning("Print options: line width %u does not fit one byte; %d kept", width, int(o.nLineWidth));
    // No selection (-1) keeps its byte pattern 255, which still reads as "three decimals".
    o.nDepthDecimalPlaces = uint8_t(depthDecimalsCombo()->currentIndex());
    o.nVerticalityDecimalPlaces = uint8_t(verticalityDecimalsCombo()->currentIndex());

    o.bResult = flag(resultBox());
    o.bCzDepth = flag(sedimentBox());
    o.bDRMax = flag(verticalityBox());
    o.bDAvg = flag(averageBox());
    o.bDMin = flag(minimumBox());
    o.bDMax = flag(maximumBox());
    o.bOffsetMax = flag(offsetMaxBox());
    o.bQuality = flag(qualityBox());

    o.bHGrid = flag(horizontalGridBox());
    o.bVGrid = flag(verticalGridBox());
    o.bVGridSub = flag(verticalSubGridBox());

    // With no entry selected the index -1 becomes 255. A stored 7, for instance, selects nothing
    // on loading and is written back as 255, which is still nonzero.
    o.bReportLanguage = uint8_t(languageCombo()->currentIndex());
}

void PrintOptionDialog::onConfirm()
{
    // Must precede the save, which receives only the item selector and none of the dialog's
    // values.
    storeOptions();
    // The options apply at once; a settings file that could not be written is said, so the
    // user does not count on finding them after a restart.
    if (!saveSysConfig(SYS_CONFIG_ALL_ITEMS))
        Modal::message(this, QMessageBox::Warning, tr("提示"), tr("打印选项未能保存到设置文件，只在本次运行中有效。"),
                       QMessageBox::Ok);
    // Reached whether or not the save succeeded, so an accepted dialog means the options are in
    // effect, not that they are on disk.
    accept();
}
