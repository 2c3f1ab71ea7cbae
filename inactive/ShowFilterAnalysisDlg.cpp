/*
 * Builds a dialog with filter settings and wave navigation on the left and two supplied views on
 * the right, the lower one in a sideways scroll area. The widgets themselves are the storage:
 * getters parse the texts and check states, setters write them, and the step buttons read a field,
 * clamp the result and write it back. The dialog does no filtering, navigation or saving; buttons
 * and check boxes announce a request through controlChanged, and the listener reads the values
 * through the getters. Slots are connected by object name once the whole form exists.
 */
#include "inactive/ShowFilterAnalysisDlg.h"

#include "core/FykGlobals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// One click moves either frequency by this amount; the filter order moves by 1 instead.
constexpr int kCutOffStep = 50;
constexpr int kHighPassMax = 250000;
constexpr int kLowPassMin = 50;
constexpr int kOrderMin = 10;
constexpr int kOrderMax = 1000;

// The field's text as a base-10 number, 0 when it is not one.
int fieldValue(const QString &text)
{
    // Text that is empty, not a number or beyond the int range gives 0, so a counter that was
    // never set reads as 0.
    return text.toInt(nullptr, 10);
}

// The values are limited to int; steps are done wider so a stored extreme cannot overflow.
int bounded(qint64 value)
{
    // Narrows the qint64 result of a step back to int. The wide sum matters before that: a stored
    // 2147483647 plus 50 is 2147483697, which int cannot hold, and the limits can then bring it
    // down to 250000.
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

} // namespace

ShowFilterAnalysisDlg::ShowFilterAnalysisDlg(QWidget *parent, QWidget *waveDataContrastWidget,
                                             QWidget *fftResultWidget)
    : QDialog(parent)
    , m_pWaveDataContrastWidget(waveDataContrastWidget)
    , m_pFftResultWidget(fftResultWidget)
{
    // The form comes first because connectSlotsByName() finds children by object name. It also
    // means that the setChecked(true) calls in buildForm() reach no slot, so construction emits no
    // controlChanged and never touches the scroll area before it is created.
    buildForm();
    QMetaObject::connectSlotsByName(this);
}

ShowFilterAnalysisDlg::~ShowFilterAnalysisDlg() = default;

// The name decides what the button does: "btnHighPassFreqSub" is joined to
// on_btnHighPassFreqSub_clicked(). The add argument picks the icon alone, so name and flag must
// agree. The filter group box must already exist, as it becomes the parent.
QPushButton *ShowFilterAnalysisDlg::stepButton(const char *name, bool add)
{
    auto *button = new QPushButton(m_pGroupBoxFilterSetup);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(add ? QStringLiteral(":/images/Resources/png/Dudozuv_toolbar_025.png")
                              : QStringLiteral(":/images/Resources/png/Dudozuv_toolbar_007.png")));
    button->setIconSize(QSize(30, 30));
    // Held down, the button steps on.
    button->setAutoRepeat(true);
    // Each repeat emits clicked() and so runs the full step with its limits. At 20 ms a held
    // button makes about 50 steps a second; going from 3000 to 250000 takes 4940 steps, roughly 99
    // seconds.
    button->setAutoRepeatInterval(20);
    return button;
}

// Read-only stops typing but not setText(), so the field changes through the step slots and
// setters, and its text stays a plain number that fieldValue() can parse.
QLineEdit *ShowFilterAnalysisDlg::valueField(const char *name, const QString &text)
{
    auto *edit = new QLineEdit(text, m_pGroupBoxFilterSetup);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

// Starts without text and shows nothing until its setter runs. The wave data group box must be
// created before this is called.
QLabel *ShowFilterAnalysisDlg::counterLabel(const char *name)
{
    auto *label = new QLabel(m_pGroupBoxWaveData);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::WinPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Creates each group box before the helpers that parent their widgets to it. The object names set
// here are part of the wiring, since the slots are matched to them afterwards.
void ShowFilterAnalysisDlg::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ShowFilterAnalysisDlg"));
    setWindowTitle(tr("波形数据分析处理"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    const double factor = screenScaleFactor();
    // Fractions are cut off after scaling; a factor of 1.5 gives 1920 by 1050.
    resize(int(1280 * factor), int(700 * factor));

    m_pHorizontalLayout = new QHBoxLayout(this);
    m_pHorizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_pHorizontalLayout->setContentsMargins(6, 6, 6, 6);
    m_pVerticalLayout = new QVBoxLayout;
    m_pVerticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_pVerticalLayout2 = new QVBoxLayout;
    m_pVerticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    // Stretch 0 against 1 sends spare width to the column of views, while the settings column
    // stays narrow under its group boxes' maximum widths.
    m_pHorizontalLayout->addLayout(m_pVerticalLayout, 0);
    m_pHorizontalLayout->addLayout(m_pVerticalLayout2, 1);

    // Filter settings.
    m_pGroupBoxFilterSetup = new QGroupBox(tr("滤波设置"), this);
    m_pGroupBoxFilterSetup->setObjectName(QStringLiteral("groupBoxFilterSetup"));
    m_pGroupBoxFilterSetup->setMaximumWidth(250);
    m_pGridLayout = new QGridLayout(m_pGroupBoxFilterSetup);
    m_pGridLayout->setObjectName(QStringLiteral("gridLayout"));

    m_pLabelFilterType = new QLabel(tr("滤波类型"), m_pGroupBoxFilterSetup);
    m_pLabelFilterType->setObjectName(QStringLiteral("labelFilterType"));
    m_pCBoxFilterType = new QComboBox(m_pGroupBoxFilterSetup);
    m_pCBoxFilterType->setObjectName(QStringLiteral("cBoxFilterType"));
    m_pCBoxFilterType->setInsertPolicy(QComboBox::InsertAtBottom);
    m_pCBoxFilterType->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_pCBoxFilterType->addItem(tr("FIR滤波"));
    m_pGridLayout->addWidget(m_pLabelFilterType, 0, 0);
    m_pGridLayout->addWidget(m_pCBoxFilterType, 0, 2, 1, 2);

    m_pLabelHighPassFreq = new QLabel(tr("高通："), m_pGroupBoxFilterSetup);
    m_pLabelHighPassFreq->setObjectName(QStringLiteral("labelHighPassFreq"));
    m_pBtnHighPassFreqSub = stepButton("btnHighPassFreqSub", false);
    // The starting values keep the chain 50 <= 300 <= 3000 <= 250000 that the step slots maintain
    // from then on.
    m_pLEditHighPassFreq = valueField("lEditHighPassFreq", QStringLiteral("3000"));
    m_pBtnHighPassFreqAdd = stepButton("btnHighPassFreqAdd", true);
    m_pGridLayout->addWidget(m_pLabelHighPassFreq, 1, 0);
    m_pGridLayout->addWidget(m_pBtnHighPassFreqSub, 1, 1);
    m_pGridLayout->addWidget(m_pLEditHighPassFreq, 1, 2);
    m_pGridLayout->addWidget(m_pBtnHighPassFreqAdd, 1, 3);

    m_pLabelLowPassFreq = new QLabel(tr("低通："), m_pGroupBoxFilterSetup);
    m_pLabelLowPassFreq->setObjectName(QStringLiteral("labelLowPassFreq"));
    m_pBtnLowPassFreqSub = stepButton("btnLowPassFreqSub", false);
    m_pLEditLowPassFreq = valueField("lEditLowPassFreq", QStringLiteral("300"));
    m_pBtnLowPassFreqAdd = stepButton("btnLowPassFreqAdd", true);
    m_pGridLayout->addWidget(m_pLabelLowPassFreq, 2, 0);
    m_pGridLayout->addWidget(m_pBtnLowPassFreqSub, 2, 1);
    m_pGridLayout->addWidget(m_pLEditLowPassFreq, 2, 2);
    m_pGridLayout->addWidget(m_pBtnLowPassFreqAdd, 2, 3);

    m_pLabelFilterOrder = new QLabel(tr("滤波阶数："), m_pGroupBoxFilterSetup);
    m_pLabelFilterOrder->setObjectName(QStringLiteral("labelFilterOrder"));
    m_pBtnFilterOrderSub = stepButton("btnFilterOrderSub", false);
    m_pLEditFilterOrder = valueField("lEditFilterOrder", QStringLiteral("100"));
    m_pBtnFilterOrderAdd = stepButton("btnFilterOrderAdd", true);
    m_pGridLayout->addWidget(m_pLabelFilterOrder, 3, 0);
    m_pGridLayout->addWidget(m_pBtnFilterOrderSub, 3, 1);
    m_pGridLayout->addWidget(m_pLEditFilterOrder, 3, 2);
    m_pGridLayout->addWidget(m_pBtnFilterOrderAdd, 3, 3);

    m_pCheckBoxIsWaveStyleFill = new QCheckBox(tr("波形填充"), m_pGroupBoxFilterSetup);
    m_pCheckBoxIsWaveStyleFill->setObjectName(QStringLiteral("checkBoxIsWaveStyleFill"));
    m_pCheckBoxIsWaveStyleFill->setChecked(true);
    m_pCheckBoxIsFilter = new QCheckBox(tr("启用滤波"), m_pGroupBoxFilterSetup);
    m_pCheckBoxIsFilter->setObjectName(QStringLiteral("checkBoxIsFilter"));
    m_pCheckBoxIsFilter->setChecked(true);
    m_pCheckBoxIsDispFFTResult = new QCheckBox(tr("显示幅频曲线"), m_pGroupBoxFilterSetup);
    m_pCheckBoxIsDispFFTResult->setObjectName(QStringLiteral("checkBoxIsDispFFTResult"));
    m_pCheckBoxIsDispFFTResult->setChecked(true);
    m_pBtnUpdateFilterParams = new QPushButton(tr("更新滤波器"), m_pGroupBoxFilterSetup);
    m_pBtnUpdateFilterParams->setObjectName(QStringLiteral("btnUpdateFilterParams"));
    m_pBtnUpdateFilterParams->setMinimumHeight(30);
    m_pGridLayout->addWidget(m_pCheckBoxIsWaveStyleFill, 4, 0, 1, 4);
    m_pGridLayout->addWidget(m_pCheckBoxIsFilter, 5, 0, 1, 4);
    m_pGridLayout->addWidget(m_pCheckBoxIsDispFFTResult, 6, 0, 1, 4);
    m_pGridLayout->addWidget(m_pBtnUpdateFilterParams, 7, 0, 1, 4);

    // Wave navigation.
    m_pGroupBoxWaveData = new QGroupBox(tr("波形数据信息"), this);
    m_pGroupBoxWaveData->setObjectName(QStringLiteral("groupBoxWaveData"));
    m_pGroupBoxWaveData->setMinimumWidth(250);
    m_pGroupBoxWaveData->setMaximumWidth(300);
    m_pGridLayout2 = new QGridLayout(m_pGroupBoxWaveData);
    m_pGridLayout2->setObjectName(QStringLiteral("gridLayout_2"));

    m_pLabelWaveDataSumName = new QLabel(tr("波形数据总个数："), m_pGroupBoxWaveData);
    m_pLabelWaveDataSumName->setObjectName(QStringLiteral("labelWaveDataSumName"));
    m_pLabelWaveDataSum = counterLabel("labelWaveDataSum");
    m_pLabelCurWaveDataIndexName = new QLabel(tr("当前波形数据序号："), m_pGroupBoxWaveData);
    m_pLabelCurWaveDataIndexName->setObjectName(QStringLiteral("labelCurWaveDataIndexName"));
    m_pLabelCurWaveDataIndex = counterLabel("labelCurWaveDataIndex");
    m_pGridLayout2->addWidget(m_pLabelWaveDataSumName, 0, 0);
    m_pGridLayout2->addWidget(m_pLabelWaveDataSum, 0, 1);
    m_pGridLayout2->addWidget(m_pLabelCurWaveDataIndexName, 1, 0);
    m_pGridLayout2->addWidget(m_pLabelCurWaveDataIndex, 1, 1);

    // As with the step buttons, the name passed in selects the slot, so it must match the middle
    // part of an on_..._clicked() method.
    const auto navigationButton = [this](const char *name, const QString &text) {
        auto *button = new QPushButton(text, m_pGroupBoxWaveData);
        button->setObjectName(QLatin1String(name));
        button->setMinimumHeight(30);
        return button;
    };
    m_pBtnPreviousWaveData = navigationButton("btnPreviousWaveData", tr("上一个波形"));
    m_pBtnNextWaveData = navigationButton("btnNextWaveData", tr("下一个波形"));
    m_pBtnSaveFilterWaveData = navigationButton("btnSaveFilterWaveData", tr("更新当前滤波波形"));
    m_pBtnSaveFilterWaveDataAll = navigationButton("btnSaveFilterWaveDataAll", tr("保存所有滤波波形"));
    m_pGridLayout2->addWidget(m_pBtnPreviousWaveData, 2, 0);
    m_pGridLayout2->addWidget(m_pBtnNextWaveData, 2, 1);
    m_pGridLayout2->addWidget(m_pBtnSaveFilterWaveData, 3, 0, 1, 2);
    m_pGridLayout2->addWidget(m_pBtnSaveFilterWaveDataAll, 4, 0, 1, 2);

    // The two group boxes share the height 3 to 2; the spacer added after them is item 2, the
    // index used by setStretch() below.
    m_pVerticalLayout->addWidget(m_pGroupBoxFilterSetup, 3);
    m_pVerticalLayout->addWidget(m_pGroupBoxWaveData, 2);
    m_pVerticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_pVerticalLayout->setStretch(2, 0);

    // The two supplied views; the spectrum scrolls sideways only.
    if (m_pWaveDataContrastWidget) {
        m_pWaveDataContrastWidget->setParent(this);
        m_pWaveDataContrastWidget->setObjectName(QStringLiteral("waveDataContrastWidget"));
        m_pVerticalLayout2->addWidget(m_pWaveDataContrastWidget, 1);
    }
    m_pScrollAreaFft = new QScrollArea(this);
    m_pScrollAreaFft->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollAreaFft->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll area leaves the view's size alone, so a view wider than the viewport can be
    // scrolled. The price is that its height must be set by hand, here and in resizeEvent().
    m_pScrollAreaFft->setWidgetResizable(false);
    m_pScrollAreaFft->setAlignment(Qt::AlignCenter);
    if (m_pFftResultWidget) {
        m_pFftResultWidget->setParent(this);
        m_pFftResultWidget->setObjectName(QStringLiteral("fftResultWidget"));
        m_pScrollAreaFft->setWidget(m_pFftResultWidget);
        // A first size taken before the layout has run. Later resizes correct the height but leave
        // the width as it is.
        m_pFftResultWidget->setGeometry(0, 0, m_pScrollAreaFft->width(),
                                        std::max(0, m_pScrollAreaFft->height() - 20));
    }
    m_pVerticalLayout2->addWidget(m_pScrollAreaFft, 1);
}

int ShowFilterAnalysisDlg::filterType() const { return m_pCBoxFilterType->currentIndex(); }
// The list is built with one entry, so 0 is its one valid index; an index outside the list leaves
// nothing selected and filterType() then returns -1.
void ShowFilterAnalysisDlg::setFilterType(int type) { m_pCBoxFilterType->setCurrentIndex(type); }
int ShowFilterAnalysisDlg::highPassFreq() const { return fieldValue(m_pLEditHighPassFreq->text()); }
// Setters store the value as given, without the limits of the step buttons. With a low-pass value
// of 300, setHighPassFreq(100) is kept until the next step: a click on minus computes 50 and
// raises it to 300.
void ShowFilterAnalysisDlg::setHighPassFreq(int value) { m_pLEditHighPassFreq->setText(QString::number(value)); }
int ShowFilterAnalysisDlg::lowPassFreq() const { return fieldValue(m_pLEditLowPassFreq->text()); }
void ShowFilterAnalysisDlg::setLowPassFreq(int value) { m_pLEditLowPassFreq->setText(QString::number(value)); }
int ShowFilterAnalysisDlg::filterOrder() const { return fieldValue(m_pLEditFilterOrder->text()); }
void ShowFilterAnalysisDlg::setFilterOrder(int value) { m_pLEditFilterOrder->setText(QString::number(value)); }
int ShowFilterAnalysisDlg::waveDataSum() const { return fieldValue(m_pLabelWaveDataSum->text()); }
void ShowFilterAnalysisDlg::setWaveDataSum(int value) { m_pLabelWaveDataSum->setText(QString::number(value)); }
int ShowFilterAnalysisDlg::curWaveDataIndex() const { return fieldValue(m_pLabelCurWaveDataIndex->text()); }
void ShowFilterAnalysisDlg::setCurWaveDataIndex(int value)
{
    m_pLabelCurWaveDataIndex->setText(QString::number(value));
}
bool ShowFilterAnalysisDlg::isWaveStyleFill() const { return m_pCheckBoxIsWaveStyleFill->isChecked(); }
// A change made by code takes the same path as a click: if the state differs, stateChanged fires
// and controlChanged follows. Setting the state it already has emits nothing. setFilter() behaves
// alike.
void ShowFilterAnalysisDlg::setWaveStyleFill(bool on) { m_pCheckBoxIsWaveStyleFill->setChecked(on); }
bool ShowFilterAnalysisDlg::isFilter() const { return m_pCheckBoxIsFilter->isChecked(); }
void ShowFilterAnalysisDlg::setFilter(bool on) { m_pCheckBoxIsFilter->setChecked(on); }
bool ShowFilterAnalysisDlg::isDispFFTResult() const { return m_pCheckBoxIsDispFFTResult->isChecked(); }
void ShowFilterAnalysisDlg::setDispFFTResult(bool on) { m_pCheckBoxIsDispFFTResult->setChecked(on); }

void ShowFilterAnalysisDlg::on_checkBoxIsWaveStyleFill_stateChanged(int)
{
    // The signal names the control but not its new state, which the listener reads through
    // isWaveStyleFill().
    emit controlChanged(WaveStyleFillSwitched);
}

void ShowFilterAnalysisDlg::on_checkBoxIsFilter_stateChanged(int)
{
    emit controlChanged(FilterSwitched);
}

void ShowFilterAnalysisDlg::on_checkBoxIsDispFFTResult_stateChanged(int state)
{
    // Handled inside the dialog without controlChanged. Hiding the scroll area lets the layout
    // give its space to the wave view; the spectrum widget stays in place for the next time the
    // box is checked.
    m_pScrollAreaFft->setVisible(state == Qt::Checked);
}

void ShowFilterAnalysisDlg::on_btnPreviousWaveData_clicked()
{
    // The shown index is not changed here; it moves when setCurWaveDataIndex() is called, so
    // checking for the first and last wave is up to the listener.
    emit controlChanged(PreviousWaveData);
}

void ShowFilterAnalysisDlg::on_btnNextWaveData_clicked()
{
    emit controlChanged(NextWaveData);
}

void ShowFilterAnalysisDlg::on_btnUpdateFilterParams_clicked()
{
    // The step buttons emit nothing, so this click is what announces new frequencies and a new
    // order; the listener then reads all three through the getters.
    emit controlChanged(UpdateFilterParams);
}

// The high-pass value stays within [low-pass, 250000], the low-pass value within [50, high-pass];
// when the bounds cross, the lower bound wins. The order stays within [10, 1000], the upper
// bound winning.
void ShowFilterAnalysisDlg::on_btnHighPassFreqSub_clicked()
{
    // The outer max applies the lower bound last. With low-pass 300 and high-pass 320 the step
    // gives 270, which is lifted to 300, so the two may meet but not cross.
    const qint64 next = std::max<qint64>(lowPassFreq(), std::min<qint64>(kHighPassMax, qint64(highPassFreq()) - kCutOffStep));
    setHighPassFreq(bounded(next));
}

void ShowFilterAnalysisDlg::on_btnHighPassFreqAdd_clicked()
{
    // From 249980 the step gives 250030, which is cut to 250000. If the low-pass value were set to
    // 260000 by code, the result would be 260000, as the lower bound is applied last.
    const qint64 next = std::max<qint64>(lowPassFreq(), std::min<qint64>(kHighPassMax, qint64(highPassFreq()) + kCutOffStep));
    setHighPassFreq(bounded(next));
}

void ShowFilterAnalysisDlg::on_btnLowPassFreqSub_clicked()
{
    // From 80 the step gives 30, which is lifted to 50. If the high-pass value is below 50, the
    // result is still 50.
    const qint64 next = std::max<qint64>(kLowPassMin, std::min<qint64>(highPassFreq(), qint64(lowPassFreq()) - kCutOffStep));
    setLowPassFreq(bounded(next));
}

void ShowFilterAnalysisDlg::on_btnLowPassFreqAdd_clicked()
{
    // The current high-pass value is the ceiling: with 3000 there, 2980 steps to 3030 and is cut
    // to 3000. To go higher, the high-pass value has to be raised first.
    const qint64 next = std::max<qint64>(kLowPassMin, std::min<qint64>(highPassFreq(), qint64(lowPassFreq()) + kCutOffStep));
    setLowPassFreq(bounded(next));
}

void ShowFilterAnalysisDlg::on_btnFilterOrderSub_clicked()
{
    // At 10 the step gives 9 and is put back to 10. An order of 5000 set by code drops to 1000 on
    // the first click, as the limits act on the result and not on the step.
    const qint64 next = std::min<qint64>(kOrderMax, std::max<qint64>(kOrderMin, qint64(filterOrder()) - 1));
    setFilterOrder(bounded(next));
}

void ShowFilterAnalysisDlg::on_btnFilterOrderAdd_clicked()
{
    // At 1000 the step gives 1001 and is held at 1000; an unreadable text counts as 0, becomes 1
    // and is lifted to 10.
    const qint64 next = std::min<qint64>(kOrderMax, std::max<qint64>(kOrderMin, qint64(filterOrder()) + 1));
    setFilterOrder(bounded(next));
}

void ShowFilterAnalysisDlg::on_btnSaveFilterWaveData_clicked()
{
    emit controlChanged(SaveFilterWaveData);
}

void ShowFilterAnalysisDlg::on_btnSaveFilterWaveDataAll_clicked()
{
    // Sent as a request of its own, apart from the one for the current wave; the dialog holds no
    // wave data and writes nothing itself.
    emit controlChanged(SaveFilterWaveDataAll);
}

void ShowFilterAnalysisDlg::resizeEvent(QResizeEvent *)
{
    // Follows the scroll area's height and keeps the current width, so a width the view has taken
    // for its content survives a resize. An area 300 high gives 280, and one of 15 gives 0 instead
    // of a negative height. The check covers a dialog built without this view.
    if (m_pFftResultWidget)
        m_pFftResultWidget->resize(m_pFftResultWidget->width(), std::max(0, m_pScrollAreaFft->height() - 20));
}

// Being empty, this replaces QDialog::showEvent(), which would otherwise position a dialog that
// has not been moved yet; removing the override changes where the window opens.
void ShowFilterAnalysisDlg::showEvent(QShowEvent *)
{
}
