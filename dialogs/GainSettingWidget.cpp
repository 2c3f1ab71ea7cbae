/*
 * Builds the panel that shows and edits the calculation settings held in the open file's header.
 * Accessors create each control on first request and connect it; buildForm calls them, so the
 * controls exist once the constructor ends. refreshFromHeader copies the header into the controls
 * with m_bFilling raised, which keeps the resulting change signals from writing back. A user's
 * change goes the other way, from handler through writeHeader to the model, and for several fields
 * on to a signal. Four number boxes also remember the unrounded value they show in m_shown, and
 * calculationInputs prefers it to the text until the user types.
 */
#include "dialogs/GainSettingWidget.h"

#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "core/Units.h"
#include "dialogs/StrictIntValidator.h"
#include "platform/Gb18030Field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleValidator>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Has to equal the context in the QT_TRANSLATE_NOOP marks below; otherwise trText finds no
// translation and returns the Chinese source text.
constexpr const char *kContext = "GainSettingWidget";

// Channel of each row and of each wall-distance edit (0 Y', 1 X, 2 Y, 3 X').
constexpr int kRowChannel[GainSettingWidget::RowCount] = {1, 3, 2, 0};
// Used for the number sent with sigSectionDistanceChanged. The header's wall distances are indexed
// by the edit itself, unlike gains, which are indexed by channel: edit 0 (OX) writes element 0 but
// reports channel 1.
constexpr int kWallChannel[GainSettingWidget::WallCount] = {1, 3, 2, 0};
// Grid cell of each row in the gain group and of each wall edit in the coordinate group.
constexpr int kRowCell[GainSettingWidget::RowCount][2] = {{0, 0}, {0, 2}, {1, 0}, {1, 2}};
constexpr int kWallCell[GainSettingWidget::WallCount][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
// The apostrophe matters beyond display: buildForm looks for it to decide the alignment of a row.
const char *const kRowNames[GainSettingWidget::RowCount] = {"X", "X'", "Y", "Y'"};
const char *const kWallNames[GainSettingWidget::WallCount] = {"OX", "OX'", "OY", "OY'"};

// Indexed by Group, so a new group needs its title at the matching place. The marks just let the
// translation tools collect the texts; trText looks them up at run time.
const char *const kGroupTitles[] = {
    QT_TRANSLATE_NOOP("GainSettingWidget", "通道增益与选取"), QT_TRANSLATE_NOOP("GainSettingWidget", "结果计算参数"),
    QT_TRANSLATE_NOOP("GainSettingWidget", "探头中心孔口坐标"), QT_TRANSLATE_NOOP("GainSettingWidget", "垂直度输出"),
    QT_TRANSLATE_NOOP("GainSettingWidget", "质量评价"),
};

const char *const kLabels[] = {
    QT_TRANSLATE_NOOP("GainSettingWidget", "技术规范"),     QT_TRANSLATE_NOOP("GainSettingWidget", "计算波速"),
    QT_TRANSLATE_NOOP("GainSettingWidget", "计算深度范围"), QT_TRANSLATE_NOOP("GainSettingWidget", "实际施工深度"),
    QT_TRANSLATE_NOOP("GainSettingWidget", "实际检测深度"), QT_TRANSLATE_NOOP("GainSettingWidget", "沉渣厚度"),
    QT_TRANSLATE_NOOP("GainSettingWidget", "探针速度"),
};

// The position in this list is the number that testStandard returns and sigTestStandardChanged
// carries, so reordering the items changes what that number means.
const char *const kTestStandards[] = {
    QT_TRANSLATE_NOOP("GainSettingWidget", "DGJ32／TJ 117-2011"), QT_TRANSLATE_NOOP("GainSettingWidget", "CECS 596-2019-T"),
    QT_TRANSLATE_NOOP("GainSettingWidget", "JTG_T3512-2020"), QT_TRANSLATE_NOOP("GainSettingWidget", "CJJ/T 7-2017"),
};

// The hole-type items and what each stores: shape, hole-type code, trench sub-type (-1 keeps
// the stored one) and section display mode.
struct HoleType {
    const char *text;
    int16_t shape;
    uint8_t code;
    int trenchType;
    int sectionMode;
};
// The row order is tied to holeTypeIndex: round hole first, the six trenches by ascending
// sub-type, square pile last. Sub-type 3 is therefore item 4, XX'-Y'. The codes skip 4, so a code
// cannot be worked out from its row.
const HoleType kHoleTypes[] = {
    {QT_TRANSLATE_NOOP("GainSettingWidget", "成孔"), 0, 1, -1, 3},
    {QT_TRANSLATE_NOOP("GainSettingWidget", "成槽XX'"), 1, 2, 0, 1},
    {QT_TRANSLATE_NOOP("GainSettingWidget", "成槽YY'"), 1, 3, 1, 2},
    {QT_TRANSLATE_NOOP("GainSettingWidget", "成槽XX'-Y"), 1, 5, 2, 1},
    {QT_TRANSLATE_NOOP("GainSettingWidget", "成槽XX'-Y'"), 1, 6, 3, 1},
    {QT_TRANSLATE_NOOP("GainSettingWidget", "成槽YY'-X"), 1, 7, 4, 2},
    {QT_TRANSLATE_NOOP("GainSettingWidget", "成槽YY'-X'"), 1, 8, 5, 2},
    {QT_TRANSLATE_NOOP("GainSettingWidget", "方桩"), 2, 9, -1, 3},
};
constexpr int kHoleTypeCount = int(sizeof kHoleTypes / sizeof kHoleTypes[0]);

QString trText(const char *source)
{
    return QCoreApplication::translate(kContext, source);
}

// Raises a flag for a block and lowers it on every way out, early returns included. The destructor
// stores false rather than the earlier value, so two scopes on the same flag must not be nested.
struct FlagScope {
    bool &flag;
    explicit FlagScope(bool &f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

// Holds a widget's painting for a block; it is painted with the next paint of its window.
struct UpdatesHeld {
    QWidget *widget;
    bool wasEnabled;
    explicit UpdatesHeld(QWidget *w) : widget(w), wasEnabled(w->updatesEnabled()) { widget->setUpdatesEnabled(false); }
    ~UpdatesHeld()
    {
        // If updates were already off when the block began, they stay off, and whoever turned them
        // off remains in charge of turning them on.
        if (wasEnabled)
            widget->setUpdatesEnabled(true);
    }
};

// The item that shows a stored shape; -1 for a shape or trench sub-type the list does not have.
int holeTypeIndex(int shape, int trenchType)
{
    switch (shape) {
    case 0: return 0;
    case 1: return trenchType >= 0 && trenchType <= 5 ? trenchType + 1 : -1;
    case 2: return kHoleTypeCount - 1;
    default: return -1;
    }
}

} // namespace

GainSettingWidget::GainSettingWidget(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(tr("增益设置"));
    // The Dialog flag makes the panel a window of its own even when it is given a parent.
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    buildForm();
}

// ===================================================================== children

QGroupBox *GainSettingWidget::group(Group g)
{
    // The other accessors follow the same pattern: a null pointer means not created yet, later
    // calls return the same object, and the panel as parent deletes it. A control can thus be
    // requested in any order.
    if (!m_pGroups[g])
        m_pGroups[g] = new QGroupBox(trText(kGroupTitles[g]), this);
    return m_pGroups[g];
}

QLabel *GainSettingWidget::label(Label l)
{
    if (!m_pLabels[l])
        m_pLabels[l] = new QLabel(trText(kLabels[l]), this);
    return m_pLabels[l];
}

QCheckBox *GainSettingWidget::channelBox(Row row)
{
    if (!m_pChannelBoxes[row]) {
        auto *box = new QCheckBox(QString::fromUtf8(kRowNames[row]), this);
        box->setObjectName(QStringLiteral("channelBox_") + QString::number(kRowChannel[row]));
        // Ticked before the signal is connected, so that creating the box does not reach
        // onChannelToggled.
        box->setChecked(true);
        connect(box, &QCheckBox::stateChanged, this, [this, row](int state) { onChannelToggled(row, state); });
        m_pChannelBoxes[row] = box;
    }
    return m_pChannelBoxes[row];
}

QPushButton *GainSettingWidget::minusButton(Row row)
{
    if (!m_pMinusButtons[row]) {
        auto *b = new QPushButton(QStringLiteral("-"), this);
        b->setObjectName(QStringLiteral("gainMinus_") + QString::number(kRowChannel[row]));
        b->setFixedSize(scaled(20), scaled(20));
        // Moves just the bar. The header follows through the bar's valueChanged signal, so buttons
        // and refreshes share one path.
        connect(b, &QPushButton::clicked, this, [this, row] { stepGain(row, -1); });
        m_pMinusButtons[row] = b;
    }
    return m_pMinusButtons[row];
}

QProgressBar *GainSettingWidget::gainBar(Row row)
{
    if (!m_pGainBars[row]) {
        auto *bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("gainBar_") + QString::number(kRowChannel[row]));
        bar->setRange(1, 10);
        bar->setValue(1);
        // Shows the gain itself, such as 4, instead of the default percentage.
        bar->setFormat(QStringLiteral("%v"));
        bar->setAlignment(Qt::AlignCenter);
        bar->setFixedSize(scaled(50), scaled(16));
        // The signal comes only when the value really differs, so pressing plus at 10 or minus at
        // 1 writes nothing.
        connect(bar, &QProgressBar::valueChanged, this, [this, row](int value) { onGainChanged(row, value); });
        m_pGainBars[row] = bar;
    }
    return m_pGainBars[row];
}

QPushButton *GainSettingWidget::plusButton(Row row)
{
    if (!m_pPlusButtons[row]) {
        auto *b = new QPushButton(QStringLiteral("+"), this);
        b->setObjectName(QStringLiteral("gainPlus_") + QString::number(kRowChannel[row]));
        b->setFixedSize(scaled(20), scaled(20));
        connect(b, &QPushButton::clicked, this, [this, row] { stepGain(row, 1); });
        m_pPlusButtons[row] = b;
    }
    return m_pPlusButtons[row];
}

QLineEdit *GainSettingWidget::wallEdit(Wall wall)
{
    if (!m_pWallEdits[wall]) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("wallEdit_") + QString::number(wall));
        e->setFixedWidth(scaled(50));
        // The header keeps whole millimetres in 16 bits: what does not fit is refused, never wrapped.
        e->setValidator(StrictIntValidator::int16(e));
        // textChanged also fires for setText and clear, which is why onWallEdited has to test
        // m_bFilling.
        connect(e, &QLineEdit::textChanged, this, [this, wall] { onWallEdited(wall); });
        m_pWallEdits[wall] = e;
    }
    return m_pWallEdits[wall];
}

QRadioButton *GainSettingWidget::bottomRadio()
{
    if (!m_pBottomRadio) {
        m_pBottomRadio = new QRadioButton(tr("孔底值"), this);
        m_pBottomRadio->setObjectName(QStringLiteral("bottomRadio"));
        // clicked comes from a user's click and not from setChecked, so filling the panel does not
        // reach the handler. Both radios share it, because it reads the state of maxRadio
        // whichever was clicked.
        connect(m_pBottomRadio, &QRadioButton::clicked, this, [this] { onVerticalityClicked(); });
    }
    return m_pBottomRadio;
}

QRadioButton *GainSettingWidget::maxRadio()
{
    if (!m_pMaxRadio) {
        m_pMaxRadio = new QRadioButton(tr("最大值"), this);
        m_pMaxRadio->setObjectName(QStringLiteral("maxRadio"));
        connect(m_pMaxRadio, &QRadioButton::clicked, this, [this] { onVerticalityClicked(); });
    }
    return m_pMaxRadio;
}

QComboBox *GainSettingWidget::testStandardCombo()
{
    if (!m_pTestStandardCombo) {
        m_pTestStandardCombo = new QComboBox(this);
        m_pTestStandardCombo->setObjectName(QStringLiteral("testStandardCombo"));
        for (const char *text : kTestStandards)
            m_pTestStandardCombo->addItem(trText(text));
        // Connected after the items are in: adding the first item to an empty list moves the index
        // from -1 to 0, which would otherwise be announced as a change of standard.
        connect(m_pTestStandardCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(onTestStandardChanged(int)));
    }
    return m_pTestStandardCombo;
}

QComboBox *GainSettingWidget::holeTypeCombo()
{
    if (!m_pHoleTypeCombo) {
        m_pHoleTypeCombo = new QComboBox(this);
        m_pHoleTypeCombo->setObjectName(QStringLiteral("holeTypeCombo"));
        // Works on m_pHoleTypeCombo, so the member has to be set before this call.
        fillHoleTypes();
        connect(m_pHoleTypeCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(onCCTypeChanged(int)));
    }
    return m_pHoleTypeCombo;
}

QLineEdit *GainSettingWidget::gridEdit(QLineEdit *&edit, const char *name, const QString &initial)
{
    // The pointer comes in by reference, so the new edit lands directly in the caller's member.
    // The callers test the same pointer beforehand, which makes their connect run once per edit.
    if (!edit) {
        edit = new QLineEdit(initial, this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setFixedWidth(scaled(60));
    }
    return edit;
}

QLineEdit *GainSettingWidget::shownEdit(Shown which)
{
    switch (which) {
    case ShownSpeed: return soundSpeedEdit();
    case ShownBuild: return buildDepthEdit();
    case ShownTest: return testDepthEdit();
    default: return sedimentEdit();
    }
}

void GainSettingWidget::showValue(Shown which, float value, const QString &text)
{
    // The text is rounded but the full number is kept beside it: with 2 decimals 12.346 reads
    // 12.35, while a calculation still receives 12.346. setText does not emit textEdited, so it
    // does not invalidate the number being stored.
    shownEdit(which)->setText(text);
    m_shown[which] = {value, true};
}

float GainSettingWidget::inputValue(Shown which) const
{
    if (m_shown[which].valid)
        return m_shown[which].value;
    // The order has to match the Shown enum. Being const, this method cannot create a missing
    // edit; it relies on buildForm having made all four.
    QLineEdit *const edits[ShownCount] = {m_pSoundSpeedEdit, m_pBuildDepthEdit, m_pTestDepthEdit, m_pSedimentEdit};
    return formFloat(edits[which]->text());
}

QLineEdit *GainSettingWidget::soundSpeedEdit()
{
    if (!m_pSoundSpeedEdit) {
        gridEdit(m_pSoundSpeedEdit, "soundSpeedEdit", QString());
        // After the first keystroke the remembered number no longer counts, and inputValue reads
        // the text instead.
        connect(m_pSoundSpeedEdit, &QLineEdit::textEdited, this, [this] { m_shown[ShownSpeed].valid = false; });
    }
    return m_pSoundSpeedEdit;
}

QLineEdit *GainSettingWidget::rangeStartEdit()
{
    if (!m_pRangeStartEdit) {
        gridEdit(m_pRangeStartEdit, "rangeStartEdit", QString());
        connect(m_pRangeStartEdit, &QLineEdit::textChanged, this, [this] { onRangeStartEdited(); });
    }
    return m_pRangeStartEdit;
}

QLineEdit *GainSettingWidget::rangeEndEdit()
{
    if (!m_pRangeEndEdit) {
        gridEdit(m_pRangeEndEdit, "rangeEndEdit", QString());
        // Half-typed input such as a lone "-" still reaches the handler; it converts to 0 there
        // and is refused.
        m_pRangeEndEdit->setValidator(new QDoubleValidator(m_pRangeEndEdit));
        connect(m_pRangeEndEdit, &QLineEdit::textChanged, this, [this] { onRangeEndEdited(); });
    }
    return m_pRangeEndEdit;
}

QLineEdit *GainSettingWidget::buildDepthEdit()
{
    if (!m_pBuildDepthEdit) {
        gridEdit(m_pBuildDepthEdit, "buildDepthEdit", QString());
        connect(m_pBuildDepthEdit, &QLineEdit::textEdited, this, [this] { m_shown[ShownBuild].valid = false; });
    }
    return m_pBuildDepthEdit;
}

QLineEdit *GainSettingWidget::testDepthEdit()
{
    if (!m_pTestDepthEdit) {
        gridEdit(m_pTestDepthEdit, "testDepthEdit", QString());
        connect(m_pTestDepthEdit, &QLineEdit::textEdited, this, [this] { m_shown[ShownTest].valid = false; });
    }
    return m_pTestDepthEdit;
}

QLineEdit *GainSettingWidget::sedimentEdit()
{
    if (!m_pSedimentEdit) {
        gridEdit(m_pSedimentEdit, "sedimentEdit", QStringLiteral("0.000"));
        connect(m_pSedimentEdit, &QLineEdit::textEdited, this, [this] {
            m_shown[ShownSediment].valid = false;
            // A typed thickness is the user's own from now on, so calculationInputs passes it on
            // instead of 0, even if it equals the figure that was derived.
            m_bSedimentDerived = false;
        });
    }
    return m_pSedimentEdit;
}

QLineEdit *GainSettingWidget::poleSpeedEdit()
{
    if (!m_pPoleSpeedEdit) {
        gridEdit(m_pPoleSpeedEdit, "poleSpeedEdit", QStringLiteral("4.60"));
        // Emitted on Enter or loss of focus, so listeners get the finished number rather than one
        // for each digit typed.
        connect(m_pPoleSpeedEdit, &QLineEdit::editingFinished, this,
                [this] { emit sigPoleSpeedChanged(formFloat(m_pPoleSpeedEdit->text())); });
    }
    return m_pPoleSpeedEdit;
}

QLabel *GainSettingWidget::poleSpeedLabel()
{
    return label(PoleLabel);
}

QPushButton *GainSettingWidget::calculateButton()
{
    if (!m_pCalculateButton) {
        m_pCalculateButton = new QPushButton(tr("计算"), this);
        m_pCalculateButton->setObjectName(QStringLiteral("calculateButton"));
        m_pCalculateButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    return m_pCalculateButton;
}

QTextEdit *GainSettingWidget::qualityEdit()
{
    if (!m_pQualityEdit) {
        m_pQualityEdit = new QTextEdit(this);
        m_pQualityEdit->setObjectName(QStringLiteral("qualityEdit"));
        // Pasted formatting is dropped, since just the plain text goes into the header field.
        m_pQualityEdit->setAcceptRichText(false);
        m_pQualityEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        m_pQualityEdit->setMinimumHeight(scaled(20));
        connect(m_pQualityEdit, &QTextEdit::textChanged, this, [this] { onQualityChanged(); });
    }
    return m_pQualityEdit;
}

// ===================================================================== layout

QLayout *GainSettingWidget::withUnit(QLineEdit *edit, const char *unit)
{
    // The layout has no parent until addLayout in buildForm takes it over. The unit label belongs
    // to the panel and no pointer to it is kept, which setPoleSpeedVisible has to work around.
    auto *box = new QHBoxLayout;
    box->addWidget(edit);
    auto *unitLabel = new QLabel(QString::fromLatin1(unit), this);
    box->addWidget(unitLabel, 0, Qt::AlignLeft | Qt::AlignBottom);
    return box;
}

void GainSettingWidget::buildForm()
{
    m_pMainLayout = new QVBoxLayout(this);
    m_pMainLayout->setContentsMargins(scaled(2), 0, scaled(2), 0);
    m_pMainLayout->setSpacing(scaled(2));
    m_pMainLayout->setAlignment(Qt::AlignTop);

    // Channel gains and selection.
    auto *gainGrid = new QGridLayout(group(GainGroup));
    // The rows occupy grid columns 0 and 2. Column 1 stays empty between a plain channel on the
    // left and its primed partner on the right.
    for (int r = 0; r < RowCount; ++r) {
        const Row row = Row(r);
        auto *box = new QHBoxLayout;
        box->setSpacing(scaled(1));
        box->addStretch();
        box->addWidget(channelBox(row));
        box->addWidget(minusButton(row));
        box->addWidget(gainBar(row));
        box->addWidget(plusButton(row));
        box->addStretch();
        const bool primed = QString::fromUtf8(kRowNames[r]).contains(QLatin1Char('\''));
        gainGrid->addLayout(box, kRowCell[r][0], kRowCell[r][1], primed ? Qt::AlignRight : Qt::AlignLeft);
    }

    // Probe centre at the hole mouth.
    auto *coordGrid = new QGridLayout(group(CoordGroup));
    coordGrid->setSpacing(scaled(4));
    for (int w = 0; w < WallCount; ++w) {
        auto *cell = new QHBoxLayout;
        auto *name = new QLabel(QString::fromLatin1(kWallNames[w]), this);
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cell->addWidget(name);
        cell->addWidget(wallEdit(Wall(w)));
        cell->addWidget(new QLabel(QStringLiteral("mm"), this));
        coordGrid->addLayout(cell, kWallCell[w][0], kWallCell[w][1]);
    }

    // Verticality the reports show.
    auto *radios = new QHBoxLayout(group(VerticalityGroup));
    // Being placed in the same group box gives both radios one parent, and that is what makes them
    // exclude each other without a QButtonGroup.
    radios->addWidget(bottomRadio());
    radios->addWidget(maxRadio());

    // Calculation parameters.
    auto *grid = new QGridLayout;
    grid->addWidget(label(StandardLabel), 0, 0);
    grid->addWidget(testStandardCombo(), 0, 3);
    grid->addWidget(label(SpeedLabel), 1, 0);
    grid->addLayout(withUnit(soundSpeedEdit(), "m/s"), 1, 1);
    grid->addWidget(holeTypeCombo(), 1, 3);
    grid->addWidget(label(RangeLabel), 2, 0);
    grid->addLayout(withUnit(rangeStartEdit(), "m"), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("~"), this), 2, 2, Qt::AlignCenter);
    grid->addLayout(withUnit(rangeEndEdit(), "m"), 2, 3);
    grid->addWidget(label(BuildLabel), 3, 0);
    grid->addLayout(withUnit(buildDepthEdit(), "m"), 3, 1);
    grid->addWidget(label(TestLabel), 4, 0);
    grid->addLayout(withUnit(testDepthEdit(), "m"), 4, 1);
    // Two rows high, beside the test depth and the sediment; its expanding size policy lets it
    // fill both.
    grid->addWidget(calculateButton(), 4, 3, 2, 1);
    grid->addWidget(label(SedimentLabel), 5, 0);
    grid->addLayout(withUnit(sedimentEdit(), "m"), 5, 1);
    grid->addWidget(label(PoleLabel), 6, 0);
    grid->addLayout(withUnit(poleSpeedEdit(), "mm/s"), 6, 1);

    auto *calc = new QVBoxLayout(group(CalcGroup));
    // group() makes the panel the parent of each box. Adding these two to this layout moves them
    // inside the calculation box.
    calc->addWidget(group(CoordGroup));
    calc->addWidget(group(VerticalityGroup));
    calc->addLayout(grid);

    auto *quality = new QVBoxLayout(group(QualityGroup));
    quality->addWidget(qualityEdit());

    m_pMainLayout->addWidget(group(GainGroup));
    m_pMainLayout->addWidget(group(CalcGroup));
    m_pMainLayout->addWidget(group(QualityGroup));
}

void GainSettingWidget::fillHoleTypes()
{
    // Refilling must not pass through the change handler: emptying the list would turn the
    // open file into a trench of an unknown sub-type and refilling it into a round hole.
    // The first fill starts on "成孔"; a refill keeps what was shown (no item for a shape the
    // list does not have).
    const QSignalBlocker block(m_pHoleTypeCombo);
    // Both values have to be read before clear, which empties the list and sets the index to -1.
    const bool first = m_pHoleTypeCombo->count() == 0;
    const int index = m_pHoleTypeCombo->currentIndex();
    m_pHoleTypeCombo->clear();
    for (const HoleType &t : kHoleTypes)
        m_pHoleTypeCombo->addItem(trText(t.text));
    m_pHoleTypeCombo->setCurrentIndex(first ? 0 : index);
}

void GainSettingWidget::retranslateUi()
{
    setWindowTitle(tr("增益设置"));
    for (int g = 0; g < GroupCount; ++g)
        group(Group(g))->setTitle(trText(kGroupTitles[g]));
    for (int l = 0; l < LabelCount; ++l)
        label(Label(l))->setText(trText(kLabels[l]));
    calculateButton()->setText(tr("计算"));
    maxRadio()->setText(tr("最大值"));
    bottomRadio()->setText(tr("孔底值"));
    fillHoleTypes();
    update();
}

void GainSettingWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void GainSettingWidget::paintEvent(QPaintEvent *)
{
    // A QWidget subclass that overrides paintEvent has to draw PE_Widget itself, or a background
    // set by a style sheet does not appear.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// ===================================================================== public operations

void GainSettingWidget::setPoleSpeed(float speed)
{
    // setText does not raise editingFinished, so a speed set from code is not sent back through
    // sigPoleSpeedChanged.
    poleSpeedEdit()->setText(QString::number(double(speed), 'g', 6));
}

void GainSettingWidget::setPoleSpeedVisible(bool visible)
{
    m_bPoleSpeedVisible = visible;
    poleSpeedLabel()->setVisible(visible);
    poleSpeedEdit()->setVisible(visible);
    // The unit label is found by its text. That works because the speed row alone uses "mm/s"; the
    // wall distances show "mm". Another label with this text would be hidden along with it.
    for (QLabel *l : findChildren<QLabel *>())
        if (l->text() == QLatin1String("mm/s"))
            l->setVisible(visible);
}

void GainSettingWidget::setTestStandard(int index)
{
    testStandardCombo()->setCurrentIndex(index);
}

int GainSettingWidget::testStandard() const
{
    // Returns -1 after clearHoleValues, until a standard is chosen again.
    return m_pTestStandardCombo ? m_pTestStandardCombo->currentIndex() : 0;
}

void GainSettingWidget::clickCalculate()
{
    // Emits the signal directly rather than calling click(), which does nothing on a disabled
    // button. The connected slots therefore run even while the panel is disabled.
    emit calculateButton()->clicked(false);
}

ResultInputs GainSettingWidget::calculationInputs() const
{
    ResultInputs in;
    const int type = m_pHoleTypeCombo ? m_pHoleTypeCombo->currentIndex() : -1;
    // Without a chosen item the shape goes out as -1, the same mark holeTypeIndex uses for a shape
    // it does not know.
    in.holeShape = type >= 0 && type < kHoleTypeCount ? kHoleTypes[type].shape : -1;
    in.verticalityByMax = m_pMaxRadio && m_pMaxRadio->isChecked();
    in.soundSpeed = inputValue(ShownSpeed);
    in.buildDepth = inputValue(ShownBuild);
    in.testDepth = inputValue(ShownTest);
    // A thickness worked out from the depths goes out as 0 and not as the figure on display. With
    // 50.0 m drilled and 49.8 m tested the box shows about 0.2, yet the inputs carry 0; a typed or
    // stored thickness is passed as it is.
    in.sediment = m_shown[ShownSediment].valid && m_bSedimentDerived ? 0.0f : inputValue(ShownSediment);
    return in;
}

void GainSettingWidget::showCalculated(float sediment, bool derived, bool headerChanged)
{
    showValue(ShownSediment, sediment, QString::number(double(sediment), 'f', depthDecimals()));
    // Set after each calculation, so that a derived result is not fed into the next one as if it
    // had been entered.
    m_bSedimentDerived = derived;
    if (headerChanged)
        emit sigHeaderInfoChanged();
}

// ===================================================================== header access

FileHeaderPtr GainSettingWidget::holeHeader()
{
    // Null stands both for no open file and for a file of another kind, so the handlers need one
    // test before they write.
    FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
    return header && header->nFileKind == 0 ? header : FileHeaderPtr();
}

bool GainSettingWidget::writeHeader(const std::function<void(_fyk_file_header &)> &edit)
{
    // Narrows the edit to the fyk part of the header. The handlers take a true result as the sign
    // that the change has to be announced.
    return CurrentFileInfo::instance()->editFileHeader([&](_file_header_info &h) { edit(h.fyk); });
}

bool GainSettingWidget::recordDepth(const FileHeaderPtr &header, int index, double *depth)
{
    // The spacing is in millimetres, so depth index 250 at 20 mm gives 5.0 m. Without a header or
    // record, *depth stays as it was.
    const AnaDataConstPtr record = CurrentFileInfo::instance()->anaData(index);
    if (!header || !record)
        return false;
    *depth = double(record->nDepthIndex) * double(header->fyk.fEncoderSpacing) / 1000.0;
    // A damaged spacing can make the product infinite or NaN; with false the callers leave the
    // edit empty or ignore the input.
    return std::isfinite(*depth);
}

int GainSettingWidget::depthDecimals()
{
    return ReportOptions.nDepthDecimalPlaces != 0 ? 3 : 2;
}

// ===================================================================== refresh

void GainSettingWidget::refreshFromHeader()
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    const FileHeaderPtr header = model->fileHeader();
    if (!header) {
        // With no file the controls are merely disabled and keep their last contents.
        setEnabled(false);
        return;
    }
    setEnabled(true);
    // A sediment file has no hole values: the controls show none, rather than the last hole's.
    // Its probe speed is set by its load.
    if (header->nFileKind != 0) {
        clearHoleValues();
        return;
    }

    // A gain of 1 or less is raised to 2 and the images follow, in one rebuild. It is how the
    // file is shown, not an edit: the document is not marked by it. (The window's load raises
    // them before its own image build: after an open there is nothing left to raise.)
    const bool raised =
        model->editFileHeader([](_file_header_info &h) { DocumentLoader::raiseLowGains(h.fyk); }, false);
    if (raised)
        model->buildAllImages();

    const _fyk_file_header &f = header->fyk;
    const int d = depthDecimals();
    {
        // The controls show the header; their handlers write nothing while they are filled. A
        // gain bar repaints itself at once when its value moves, and with it everything of the
        // window waiting to be painted: the panel paints later, with the rest of the window.
        const FlagScope filling(m_bFilling);
        const UpdatesHeld held(this);
        for (int r = 0; r < RowCount; ++r) {
            const int c = kRowChannel[r];
            channelBox(Row(r))->setChecked(f.bChannelEnabled[c] != 0);
            // A bar ignores values outside its range; a damaged gain is shown clamped.
            gainBar(Row(r))->setValue(qBound(1, int(f.nGain[c]), 10));
        }

        // A shape or sub-type without an item selects -1, so the box stays blank instead of naming
        // a wrong type.
        holeTypeCombo()->setCurrentIndex(holeTypeIndex(f.nHoleShape, f.nTrenchType));
        if (f.bVerticalityByMax != 0)
            maxRadio()->setChecked(true);
        else
            bottomRadio()->setChecked(true);
        showValue(ShownSpeed, f.fSoundSpeed, QString::number(double(f.fSoundSpeed), 'g', 6));

        // The range as stored (-1 for the end: the last record); an edit whose record does not
        // exist stays empty rather than keep another file's depth.
        const int last = f.nCalcEnd == -1 ? model->groupCount() - 1 : f.nCalcEnd;
        double startDepth = 0.0, endDepth = 0.0;
        const bool hasStart = recordDepth(header, f.nCalcStart, &startDepth);
        const bool hasEnd = recordDepth(header, last, &endDepth);
        rangeStartEdit()->setText(hasStart ? QString::number(startDepth, 'f', d) : QString());
        rangeEndEdit()->setText(hasEnd ? QString::number(endDepth, 'f', d) : QString());

        // Shown from the metre field, not from the 16-bit one. Rounding brings a typed number back
        // unchanged: 123 is stored as 0.123 m and reads 123 again.
        for (int w = 0; w < WallCount; ++w)
            wallEdit(Wall(w))->setText(QString::number(metresToMillimetres(f.fWallDistance[w])));

        showValue(ShownBuild, f.fBuildDepthAna, QString::number(double(f.fBuildDepthAna), 'f', d));
        // The depth of the last record in the range takes precedence; the stored test depth serves
        // when that record cannot be found.
        const double testDepth = hasEnd ? endDepth : double(f.fTestDepth);
        showValue(ShownTest, float(testDepth), QString::number(testDepth, 'f', d));
        float sediment = f.fCZDepth;
        m_bSedimentDerived = isDerivedSediment(sediment);
        if (m_bSedimentDerived) {
            // A recording not yet calculated stores no test depth: the one shown above stands
            // for it, or the whole drilled depth would read as sediment.
            const double measured = f.fTestDepth > 0.0f ? double(f.fTestDepth) : testDepth;
            // With 50.0 m drilled, no stored test depth and the last record at 49.7 m, this gives
            // about 0.3 m.
            sediment = float(double(f.fBuildDepthAna) - measured);
            // Negating the comparison catches NaN as well as a negative difference, which arises
            // when the test went deeper than the drilled depth.
            if (!(sediment >= 0.0f))
                sediment = 0.0f;
        }
        showValue(ShownSediment, sediment, QString::number(double(sediment), 'f', d));
        // This raises textChanged; m_bFilling keeps onQualityChanged from encoding the text
        // straight back into the header.
        qualityEdit()->setPlainText(Gb18030::decodeField(f.strResult));
    }
}

void GainSettingWidget::clearHoleValues()
{
    const FlagScope filling(m_bFilling);
    const UpdatesHeld held(this);
    for (int r = 0; r < RowCount; ++r) {
        channelBox(Row(r))->setChecked(true);
        // reset puts the value one below the minimum, where the bar shows no number, and does so
        // without emitting valueChanged.
        gainBar(Row(r))->reset();
    }
    holeTypeCombo()->setCurrentIndex(-1);
    testStandardCombo()->setCurrentIndex(-1);
    // Neither choice: both unchecked needs the group's exclusiveness off for a moment.
    for (QRadioButton *radio : {bottomRadio(), maxRadio()}) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    for (int w = 0; w < WallCount; ++w)
        wallEdit(Wall(w))->clear();
    rangeStartEdit()->clear();
    rangeEndEdit()->clear();
    for (int i = 0; i < ShownCount; ++i) {
        shownEdit(Shown(i))->clear();
        // Clearing the text is not enough: inputValue prefers the remembered number, so the last
        // hole's value would still reach a calculation.
        m_shown[i] = ShownValue();
    }
    m_bSedimentDerived = false;
    qualityEdit()->clear();
}

// ===================================================================== handlers

void GainSettingWidget::onChannelToggled(Row row, int state)
{
    if (m_bFilling || !holeHeader())
        return;
    const int c = kRowChannel[row];
    // A ticked box arrives as Qt::Checked, which is 2, so 2 is what gets stored. Readers have to
    // test for non-zero, as refreshFromHeader does, and not for 1.
    if (writeHeader([&](_fyk_file_header &f) { f.bChannelEnabled[c] = uint8_t(state); }))
        emit sigHeaderInfoChanged();
}

void GainSettingWidget::onGainChanged(Row row, int value)
{
    if (m_bFilling || !holeHeader())
        return;
    const int c = kRowChannel[row];
    // The bar holds its value to 1 to 10, so the narrowing cast loses nothing.
    if (writeHeader([&](_fyk_file_header &f) { f.nGain[c] = int16_t(value); }))
        emit sigHeaderInfoChanged();
}

void GainSettingWidget::stepGain(Row row, int step)
{
    QProgressBar *bar = gainBar(row);
    // The lower bound also covers a bar that was reset and stands at 0: minus would ask for -1 and
    // gets 1.
    bar->setValue(qBound(1, bar->value() + step, 10));
}

void GainSettingWidget::onWallEdited(Wall wall)
{
    if (m_bFilling)
        return;
    const QString text = wallEdit(wall)->text();
    // An emptied box is taken as typing in progress, and the header keeps its last distance.
    if (text.isEmpty())
        return;
    const FileHeaderPtr header = holeHeader();
    if (!header)
        return;
    bool ok = false;
    const int mm = text.toInt(&ok);
    // A lone "-" while a negative value is typed is no distance yet.
    if (!ok)
        return;
    // A validator is not consulted for text set by code, so the range is tested again before
    // narrowing to 16 bits.
    if (mm < std::numeric_limits<int16_t>::min() || mm > std::numeric_limits<int16_t>::max()) {
        qWarning("GainSettingWidget: wall distance %d mm does not fit its field; not stored", mm);
        return;
    }
    // Typing the stored number again neither edits the header nor announces a moved section.
    if (mm == header->fyk.nWallDistanceMM[wall])
        return;
    // The same distance is kept in two fields, which have to be written together: 1500 goes into
    // one as 1500 and into the other as 1.5.
    writeHeader([&](_fyk_file_header &f) {
        f.nWallDistanceMM[wall] = int16_t(mm);
        f.fWallDistance[wall] = float(mm / 1000.0);
    });
    emit sigSectionDistanceChanged(kWallChannel[wall]);
}

void GainSettingWidget::onVerticalityClicked()
{
    if (!holeHeader())
        return;
    // Qt switches the radios before it emits clicked, so this already reads the new choice.
    const uint8_t byMax = maxRadio()->isChecked() ? 1 : 0;
    if (writeHeader([&](_fyk_file_header &f) { f.bVerticalityByMax = byMax; }))
        emit sigHeaderInfoChanged();
}

void GainSettingWidget::onTestStandardChanged(int index)
{
    // Does not look at m_bFilling, so changes made by code are announced too, including the -1
    // from clearHoleValues. The header is not touched here.
    emit sigTestStandardChanged(index);
}

void GainSettingWidget::onCCTypeChanged(int index)
{
    // Only the eight items stand for a shape (-1 is an emptied list).
    if (m_bFilling || index < 0 || index >= kHoleTypeCount)
        return;
    if (!holeHeader())
        return;
    const HoleType &t = kHoleTypes[index];
    const bool changed = writeHeader([&](_fyk_file_header &f) {
        f.nHoleShape = t.shape;
        f.nHoleType = t.code;
        // Choosing a round hole or square pile leaves the former sub-type in the header. That does
        // not disturb the display, as holeTypeIndex looks at the sub-type for shape 1 alone.
        if (t.trenchType >= 0)
            f.nTrenchType = uint8_t(t.trenchType);
    });
    // Set even if the header edit reports no change, so that the display mode follows the chosen
    // item, and before the signal, so that its slots find the new mode.
    setSectionMode(t.sectionMode);
    if (changed)
        emit sigHeaderInfoChanged();
}

// The range edits show absolute depths (depth index times spacing, as the test depth); the
// record search measures from the first record, so a typed depth is taken relative to it.
void GainSettingWidget::onRangeStartEdited()
{
    const FileHeaderPtr header = holeHeader();
    if (m_bFilling || !header)
        return;
    // Runs on each change of the text: typing 12.5 passes through 1 and 12, and the stored start
    // follows. Text that is not a number converts to 0, which counts as a depth here.
    const double value = rangeStartEdit()->text().toDouble();
    double top = 0.0;
    // Written as a negated comparison so that NaN is refused together with negative depths.
    if (!(value >= 0.0) || !recordDepth(header, 0, &top))
        return;
    // With the first record at 2.0 m, a typed 5.0 searches for 3.0.
    const int index = CurrentFileInfo::instance()->groupIndexAtDepth(value - top, true);
    // A negative index means no matching record, and the stored start stays as it is.
    if (index >= 0)
        writeHeader([&](_fyk_file_header &f) { f.nCalcStart = index; });
}

void GainSettingWidget::onRangeEndEdited()
{
    const FileHeaderPtr header = holeHeader();
    if (m_bFilling || !header)
        return;
    const double value = rangeEndEdit()->text().toDouble();
    double top = 0.0;
    // Zero is refused here, unlike at the start: an emptied or half-typed box converts to 0 and
    // would pull the end of the range up to the top of the hole.
    if (!(value > 0.0) || !recordDepth(header, 0, &top))
        return;
    const int index = CurrentFileInfo::instance()->groupIndexAtDepth(value - top, false);
    if (index >= 0)
        writeHeader([&](_fyk_file_header &f) { f.nCalcEnd = index; });
}

void GainSettingWidget::onQualityChanged()
{
    // Cutting the text below raises textChanged again. The nested call returns here, and the outer
    // one goes on to store the shortened text.
    if (m_bFilling || m_bCuttingQuality)
        return;
    QTextEdit *edit = qualityEdit();
    const QString text = edit->toPlainText();
    if (text.size() > kQualityLimit) {
        // The surplus goes from the end in one step, wherever it was typed or pasted.
        const FlagScope cutting(m_bCuttingQuality);
        int keep = kQualityLimit;
        // The limit counts UTF-16 units, so it can fall inside a surrogate pair. Keeping one unit
        // less drops the whole character instead of leaving half of it.
        if (text.at(keep - 1).isHighSurrogate())
            --keep;
        QTextCursor cursor(edit->document());
        cursor.setPosition(keep);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        // Leaves the caret at the end of the kept text, wherever it stood before.
        edit->setTextCursor(cursor);
    }
    if (!holeHeader())
        return;
    // Read again because the cut may have shortened the text since it was first fetched.
    const QString kept = edit->toPlainText();
    writeHeader([&](_fyk_file_header &f) { Gb18030::encodeField(kept, f.strResult); });
}
