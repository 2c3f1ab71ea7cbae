/*
 * Fills a form from the open file's header record and writes the edited form back when it is
 * confirmed. Tables indexed by the header's enums describe each row and each lock, and the child
 * accessors build widgets from them at first use. loadFromHeader keeps a snapshot of the shown
 * texts in m_loaded, and applyToHeader passes it along with the current texts so that untouched
 * fields can be told from edited ones. Wall distances, orientation and diameter range do not wait
 * for confirmation: their handlers edit the header as soon as the control changes. Locks likewise
 * update a global flag and the configuration at once.
 */
#include "dialogs/ProjectInfoDialog.h"

#include "widgets/ModalSeam.h"
#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "core/DocumentNotifier.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "dialogs/RoundedInt16Validator.h"
#include "dialogs/StrictIntValidator.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Has to equal the context given to QT_TRANSLATE_NOOP in the tables below, otherwise trText finds
// no translation and returns the source text.
constexpr const char *kContext = "ProjectInfoDialog";
// This title and the method below are compared with the header's text character for character; on
// a match loadFromHeader shows the translated wording instead.
constexpr const char *kStoredTitle = "Ultrasonic Drilling Hole (Trench) Testing Report";
constexpr const char *kStoredMethod = "Ultrasonic Method";

// Selects the validator that edit() installs; None leaves the text unrestricted apart from a
// length limit.
enum class Check { None, Int16, RoundedInt16 };

// One row of the form. The two kinds of text differ later as well: retranslateUi skips a label
// whose labelTr is false, so such a label keeps its wording in every language.
struct FieldSpec {
    const char *label;    // row label as built
    bool labelTr;         // false: plain text, never translated
    const char *initial;  // initial text of the edit
    bool initialTr;
    int limit;            // characters; 0 = no limit
    Check check;
    const char *unit;     // unit label, nullptr = none
    bool unitTr;
};

// Indexed by ProjectInfoDialog::Field.
const FieldSpec kFields[ProjectInfoDialog::FieldCount] = {
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "工程名称:"), true, "", false, 80, Check::None, nullptr, false},
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "孔槽编号:"), true, "", false, 50, Check::None, nullptr, false},
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "检测单位："), true, "", false, 80, Check::None, nullptr, false},
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "检测人员:"), true, "", false, 50, Check::None, nullptr, false},
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "检测日期:"), true, "", false, 0, Check::None, nullptr, false},
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "报告标题:"), true,
     QT_TRANSLATE_NOOP("ProjectInfoDialog", "Ultrasonic Drilling Hole (Trench) Testing Report"), true, 50, Check::None,
     nullptr, false},
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "设计深度:"), true, "100", false, 0, Check::None, QT_TRANSLATE_NOOP("ProjectInfoDialog", "m"), true},
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "孔口标高:"), true, "0", false, 0, Check::None, QT_TRANSLATE_NOOP("ProjectInfoDialog", "m"), true},
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "施工深度:"), true, "100", false, 0, Check::None, QT_TRANSLATE_NOOP("ProjectInfoDialog", "m"), true},
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "设计孔径:"), true, "1000", false, 0, Check::RoundedInt16, QT_TRANSLATE_NOOP("ProjectInfoDialog", "mm"), true},
    {"设计桩宽", false, "1000", false, 0, Check::RoundedInt16, "mm", false},
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "检测方法:"), true, QT_TRANSLATE_NOOP("ProjectInfoDialog", "Ultrasonic Method"), true, 0,
     Check::None, nullptr, false},
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "脉冲间距:"), true, "0.9333", false, 0, Check::None, QT_TRANSLATE_NOOP("ProjectInfoDialog", "mm"), true},
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "设备型号:"), true, "KR-P640", false, 0, Check::None, nullptr, false},
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "探针长度:"), true, "235", false, 0, Check::Int16, QT_TRANSLATE_NOOP("ProjectInfoDialog", "mm"), true},
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "编码间距:"), true, "0.9333", false, 0, Check::None, QT_TRANSLATE_NOOP("ProjectInfoDialog", "mm"), true},
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "探头直径:"), true, "120", false, 0, Check::RoundedInt16, QT_TRANSLATE_NOOP("ProjectInfoDialog", "mm"), true},
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "X孔壁间距:"), true, "0", false, 0, Check::Int16, QT_TRANSLATE_NOOP("ProjectInfoDialog", "mm"), true},
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "X'孔壁间距:"), true, "0", false, 0, Check::Int16, QT_TRANSLATE_NOOP("ProjectInfoDialog", "mm"), true},
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "Y孔壁间距:"), true, "0", false, 0, Check::Int16, QT_TRANSLATE_NOOP("ProjectInfoDialog", "mm"), true},
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "Y'孔壁间距:"), true, "0", false, 0, Check::Int16, QT_TRANSLATE_NOOP("ProjectInfoDialog", "mm"), true},
    {QT_TRANSLATE_NOOP("ProjectInfoDialog", "超声波速:"), true, "1485", false, 0, Check::None, QT_TRANSLATE_NOOP("ProjectInfoDialog", "m/s"), true},
};

// Ties a lock box to the edit it disables, to the global flag that outlives the dialog, and to the
// configuration keys for the flag and the locked text.
struct LockSpec {
    ProjectInfoDialog::Field field;
    uint8_t *flag;
    const char *flagKey;
    const char *textKey;
};

// Indexed by ProjectInfoDialog::Lock.
const LockSpec kLocks[ProjectInfoDialog::LockCount] = {
    {ProjectInfoDialog::TestUnit, &testUnitLocked, ConfigKey::TEST_UNIT_LOCKED, ConfigKey::TEST_UNIT},
    {ProjectInfoDialog::TestPerson, &testPersonLocked, ConfigKey::TEST_PERSON_LOCKED, ConfigKey::TEST_PERSON},
    {ProjectInfoDialog::TestDate, &testDateLocked, ConfigKey::TEST_DATE_LOCKED, ConfigKey::TEST_DATE},
    {ProjectInfoDialog::ReportTitle, &reportTitleLocked, ConfigKey::REPORT_TITLE_LOCKED, ConfigKey::REPORT_TITLE},
    {ProjectInfoDialog::TestMethod, &testMethodLocked, ConfigKey::TEST_METHOD_LOCKED, ConfigKey::TEST_METHOD},
    {ProjectInfoDialog::DeviceType, &deviceTypeLocked, ConfigKey::DEVICE_TYPE_LOCKED, ConfigKey::DEVICE_TYPE},
};

// Header element and channel number of each wall-distance edit (X, X', Y, Y').
const ProjectInfoDialog::Field kWallFields[4] = {ProjectInfoDialog::WallX, ProjectInfoDialog::WallX2,
                                                 ProjectInfoDialog::WallY, ProjectInfoDialog::WallY2};
// The header's element order differs from the numbers announced by sigSectionDistanceChanged: an
// edit of Y' is element 3 of the header arrays but is announced as section 0.
const int kWallSection[4] = {1, 3, 2, 0};

// The position in this list is the number stored in nXDirection, so reordering the entries would
// change the meaning of existing files.
const char *const kXDirections[8] = {
    QT_TRANSLATE_NOOP("ProjectInfoDialog", "X朝场内"), QT_TRANSLATE_NOOP("ProjectInfoDialog", "X'朝场内"),
    QT_TRANSLATE_NOOP("ProjectInfoDialog", "Y朝场内"), QT_TRANSLATE_NOOP("ProjectInfoDialog", "Y'朝场内"),
    QT_TRANSLATE_NOOP("ProjectInfoDialog", "X朝东"),   QT_TRANSLATE_NOOP("ProjectInfoDialog", "X朝南"),
    QT_TRANSLATE_NOOP("ProjectInfoDialog", "X朝西"),   QT_TRANSLATE_NOOP("ProjectInfoDialog", "X朝北"),
};

// The header stores the position plus one: the third entry, at index 2, is stored as 3. New
// entries also need the bound in onDiameterRangeChanged and the count in fillCombos adjusted.
const char *const kHoleModes[9] = {
    QT_TRANSLATE_NOOP("ProjectInfoDialog", "泥浆孔<1m"),  QT_TRANSLATE_NOOP("ProjectInfoDialog", "泥浆孔<2m"),
    QT_TRANSLATE_NOOP("ProjectInfoDialog", "泥浆孔<4m"),  QT_TRANSLATE_NOOP("ProjectInfoDialog", "干孔<1m"),
    QT_TRANSLATE_NOOP("ProjectInfoDialog", "干孔<2m"),    QT_TRANSLATE_NOOP("ProjectInfoDialog", "干孔<4m"),
    QT_TRANSLATE_NOOP("ProjectInfoDialog", "干-湿孔<1m"), QT_TRANSLATE_NOOP("ProjectInfoDialog", "干-湿孔<2m"),
    QT_TRANSLATE_NOOP("ProjectInfoDialog", "干-湿孔<4m"),
};

// Indexed by ProjectInfoDialog::Group, whose order is also the order of the groups from top to
// bottom.
const char *const kGroupTitles[ProjectInfoDialog::GroupCount] = {
    QT_TRANSLATE_NOOP("ProjectInfoDialog", "基本参数"), QT_TRANSLATE_NOOP("ProjectInfoDialog", "工程参数"),
    QT_TRANSLATE_NOOP("ProjectInfoDialog", "设备参数"), QT_TRANSLATE_NOOP("ProjectInfoDialog", "配置参数"),
};

// Translates a table string, which is known only at run time, under the context it was marked
// with.
QString trText(const char *source) { return QCoreApplication::translate(kContext, source); }

// The first limit characters of text (a character outside the basic plane counts once and is
// never split).
QString firstCharacters(const QString &text, int limit, bool *cut)
{
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        // Tested before a character is consumed, so a text of exactly limit characters passes
        // uncut. With limit 3, "abc" leaves the loop with count 3, while "abcd" is cut at index 3
        // to "abc".
        if (count == limit) {
            *cut = true;
            return text.left(i);
        }
        // A surrogate pair takes two code units but one count. A lone surrogate counts as one
        // character by itself.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    *cut = false;
    return text;
}

} // namespace

ProjectInfoDialog::ProjectInfoDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("工程信息"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    // The controls must exist before loadFromHeader, whose snapshot reads the edits through their
    // pointers without creating them.
    buildForm();
    setLayout(mainLayout());
    loadFromHeader();
    // Another file opened while the dialog is shown: its values replace the previous file's, so
    // that "确定" never writes one file's values into the next.
    connect(CurrentFileInfo::notifier(), &DocumentNotifier::documentReplaced, this, [this] {
        if (isVisible())
            loadFromHeader();
    });
}

// ===================================================================== children

QVBoxLayout *ProjectInfoDialog::mainLayout()
{
    if (!m_pMainLayout) {
        // Made without a parent; the constructor installs it with setLayout once the form is
        // complete.
        m_pMainLayout = new QVBoxLayout;
        const int m = scaled(10);
        m_pMainLayout->setContentsMargins(m, m, m, m);
    }
    return m_pMainLayout;
}

QGroupBox *ProjectInfoDialog::group(Group g)
{
    if (!m_pGroups[g])
        m_pGroups[g] = new QGroupBox(trText(kGroupTitles[g]), this);
    return m_pGroups[g];
}

QLineEdit *ProjectInfoDialog::edit(Field field)
{
    // The text is set before connectEdit, so the initial value triggers no handler: a wall edit's
    // initial "0" would otherwise be written into the open file. The pointer is stored first
    // because connectEdit looks the edit up in m_pEdits.
    if (!m_pEdits[field]) {
        const FieldSpec &def = kFields[field];
        auto *e = new QLineEdit(this);
        e->setText(def.initialTr ? trText(def.initial) : QString::fromUtf8(def.initial));
        if (def.check == Check::Int16)
            e->setValidator(StrictIntValidator::int16(e));
        else if (def.check == Check::RoundedInt16)
            e->setValidator(new RoundedInt16Validator(e));
        m_pEdits[field] = e;
        connectEdit(field);
    }
    return m_pEdits[field];
}

QLabel *ProjectInfoDialog::rowLabel(Field field)
{
    if (!m_pRowLabels[field]) {
        const FieldSpec &def = kFields[field];
        m_pRowLabels[field] = new QLabel(def.labelTr ? trText(def.label) : QString::fromUtf8(def.label), this);
    }
    return m_pRowLabels[field];
}

QLabel *ProjectInfoDialog::unitLabel(Field field)
{
    const FieldSpec &def = kFields[field];
    // Stays null for a field without a unit, so callers working on arbitrary fields must allow for
    // that.
    if (!m_pUnitLabels[field] && def.unit)
        m_pUnitLabels[field] = new QLabel(def.unitTr ? trText(def.unit) : QString::fromUtf8(def.unit), this);
    return m_pUnitLabels[field];
}

QCheckBox *ProjectInfoDialog::lockBox(Lock lock)
{
    if (!m_pLockBoxes[lock]) {
        auto *box = new QCheckBox(tr("锁定"), this);
        // The state is taken from the global flag and applied to the edit before the handler is
        // connected. Connected earlier, setting a locked box would write the edit's initial text
        // to the configuration as the locked text.
        const bool locked = *kLocks[lock].flag != 0;
        box->setChecked(locked);
        edit(kLocks[lock].field)->setEnabled(!locked);
        m_pLockBoxes[lock] = box;
        connectLock(lock);
    }
    return m_pLockBoxes[lock];
}

QComboBox *ProjectInfoDialog::xDirectionCombo()
{
    if (!m_pXDirectionCombo) {
        m_pXDirectionCombo = new QComboBox(this);
        m_pXDirectionCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Filled before the signal is connected: the first item added to an empty combo becomes
        // current and emits index 0, which would overwrite the orientation in the open header.
        for (const char *item : kXDirections)
            m_pXDirectionCombo->addItem(trText(item));
        connect(m_pXDirectionCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(onXDirectionChanged(int)));
    }
    return m_pXDirectionCombo;
}

QComboBox *ProjectInfoDialog::diameterRangeCombo()
{
    if (!m_pDiameterRangeCombo) {
        m_pDiameterRangeCombo = new QComboBox(this);
        m_pDiameterRangeCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // As with the orientation, the items precede the connection so that filling the combo does
        // not store the first range.
        for (const char *item : kHoleModes)
            m_pDiameterRangeCombo->addItem(trText(item));
        connect(m_pDiameterRangeCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(onDiameterRangeChanged(int)));
    }
    return m_pDiameterRangeCombo;
}

QLabel *ProjectInfoDialog::xDirectionLabel()
{
    if (!m_pXDirectionLabel)
        m_pXDirectionLabel = new QLabel(tr("朝向:"), this);
    return m_pXDirectionLabel;
}

QLabel *ProjectInfoDialog::diameterRangeLabel()
{
    if (!m_pDiameterRangeLabel)
        m_pDiameterRangeLabel = new QLabel(tr("孔径范围:"), this);
    return m_pDiameterRangeLabel;
}

QPushButton *ProjectInfoDialog::okButton()
{
    if (!m_pOkButton) {
        m_pOkButton = new QPushButton(tr("确定"), this);
        connect(m_pOkButton, &QPushButton::clicked, this, [this] { onOk(); });
    }
    return m_pOkButton;
}

QPushButton *ProjectInfoDialog::cancelButton()
{
    if (!m_pCancelButton) {
        m_pCancelButton = new QPushButton(tr("取消"), this);
        connect(m_pCancelButton, &QPushButton::clicked, this, [this] { reject(); });
    }
    return m_pCancelButton;
}

// ===================================================================== form

QLayout *ProjectInfoDialog::valueBox(QWidget *value, QWidget *side, bool rightMargin)
{
    // The box has no parent; the form or grid layout it is added to takes it over. The right
    // margin separates the two value columns of a grid.
    auto *box = new QHBoxLayout;
    box->setContentsMargins(0, 0, rightMargin ? scaled(20) : 0, 0);
    box->addWidget(value);
    if (side)
        box->addWidget(side);
    return box;
}

void ProjectInfoDialog::buildForm()
{
    // Basic group: a form; the four lockable texts carry their box beside the edit.
    auto *basic = new QFormLayout;
    // Widgets are created by the accessors while the rows are laid out. Later code relies on this
    // having touched every edit and both combos, since shownTexts and the handlers use the stored
    // pointers directly.
    basic->addRow(rowLabel(ProjectName), edit(ProjectName));
    basic->addRow(rowLabel(HoleNumber), edit(HoleNumber));
    basic->addRow(rowLabel(TestUnit), valueBox(edit(TestUnit), lockBox(LockTestUnit), false));
    basic->addRow(rowLabel(TestPerson), valueBox(edit(TestPerson), lockBox(LockTestPerson), false));
    basic->addRow(rowLabel(TestDate), valueBox(edit(TestDate), lockBox(LockTestDate), false));
    basic->addRow(rowLabel(ReportTitle), valueBox(edit(ReportTitle), lockBox(LockReportTitle), false));
    group(BasicGroup)->setLayout(basic);

    // A fixed unit width makes the edits of a column end at the same place although the unit texts
    // differ.
    auto unitFor = [this](Field f, bool fixedWidth) {
        QLabel *unit = unitLabel(f);
        if (unit && fixedWidth)
            unit->setFixedWidth(scaled(30));
        return unit;
    };
    // One label and value pair takes two grid columns, so the pairs of a row start at columns 0
    // and 2.
    auto row = [this](QGridLayout *grid, int r, int column, QLabel *label, QWidget *value, QWidget *side) {
        grid->addWidget(label, r, column);
        grid->addLayout(valueBox(value, side, true), r, column + 1);
        // Both value columns share the width, so a default text such as "Ultrasonic Method"
        // stays whole beside a lock box.
        grid->setColumnStretch(column + 1, 1);
    };

    auto *project = new QGridLayout;
    row(project, 0, 0, rowLabel(DesignDepth), edit(DesignDepth), unitFor(DesignDepth, true));
    row(project, 0, 2, rowLabel(Level), edit(Level), unitFor(Level, true));
    row(project, 1, 0, rowLabel(BuildDepth), edit(BuildDepth), unitFor(BuildDepth, true));
    row(project, 1, 2, rowLabel(DesignSize), edit(DesignSize), unitFor(DesignSize, true));
    // An empty label as wide as the units keeps the orientation combo aligned with the edits above
    // it, which have a unit beside them.
    auto *directionUnit = new QLabel(this);
    directionUnit->setFixedWidth(scaled(30));
    row(project, 2, 0, xDirectionLabel(), xDirectionCombo(), directionUnit);
    row(project, 2, 2, rowLabel(PileWidth), edit(PileWidth), unitFor(PileWidth, true));
    group(ProjectGroup)->setLayout(project);

    auto *device = new QGridLayout;
    row(device, 0, 0, rowLabel(TestMethod), edit(TestMethod), lockBox(LockTestMethod));
    row(device, 0, 2, rowLabel(PulseDistance), edit(PulseDistance), unitFor(PulseDistance, false));
    row(device, 1, 0, rowLabel(DeviceType), edit(DeviceType), lockBox(LockDeviceType));
    row(device, 1, 2, rowLabel(ProbeLength), edit(ProbeLength), unitFor(ProbeLength, false));
    group(DeviceGroup)->setLayout(device);
    // The pulse distance is carried by the form but neither shown, loaded nor stored.
    rowLabel(PulseDistance)->hide();
    // A child hidden explicitly stays hidden when the dialog is shown, so doing this once is
    // enough.
    edit(PulseDistance)->hide();
    unitLabel(PulseDistance)->hide();

    auto *config = new QGridLayout;
    row(config, 0, 0, rowLabel(EncoderSpacing), edit(EncoderSpacing), unitFor(EncoderSpacing, false));
    row(config, 0, 2, rowLabel(ProbeDiameter), edit(ProbeDiameter), unitFor(ProbeDiameter, false));
    row(config, 1, 0, rowLabel(WallX), edit(WallX), unitFor(WallX, false));
    row(config, 1, 2, rowLabel(WallX2), edit(WallX2), unitFor(WallX2, false));
    row(config, 2, 0, rowLabel(WallY), edit(WallY), unitFor(WallY, false));
    row(config, 2, 2, rowLabel(WallY2), edit(WallY2), unitFor(WallY2, false));
    row(config, 3, 0, rowLabel(SoundSpeed), edit(SoundSpeed), unitFor(SoundSpeed, false));
    row(config, 3, 2, diameterRangeLabel(), diameterRangeCombo(), new QLabel(tr("mm"), this));
    group(ConfigGroup)->setLayout(config);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(scaled(20));
    buttons->setContentsMargins(0, 0, scaled(20), 0);
    buttons->addStretch();
    buttons->addWidget(okButton());
    buttons->addWidget(cancelButton());

    // The enum order decides the layout order; the buttons follow below the last group.
    for (int g = 0; g < GroupCount; ++g)
        mainLayout()->addWidget(group(Group(g)));
    mainLayout()->addLayout(buttons);
}

void ProjectInfoDialog::connectEdit(Field field)
{
    // Called from edit() once the pointer is stored. A limit of 0 gets no length handler, and only
    // the four wall fields get the handler that writes to the header.
    QLineEdit *e = m_pEdits[field];
    if (const int limit = kFields[field].limit)
        connect(e, &QLineEdit::textChanged, this, [this, field, limit] { onLengthLimit(field, limit); });
    // The loop index is captured as the header element, so kWallFields has to stay in the order of
    // nWallDistanceMM.
    for (int i = 0; i < 4; ++i)
        if (kWallFields[i] == field)
            connect(e, &QLineEdit::textChanged, this, [this, i] { onWallDistanceEdited(i); });
}

void ProjectInfoDialog::connectLock(Lock lock)
{
    // The state arrives as a Qt::CheckState number; the handler treats any nonzero value as
    // locked.
    connect(m_pLockBoxes[lock], &QCheckBox::stateChanged, this, [this, lock](int state) { onLockToggled(lock, state); });
}

// ===================================================================== handlers

void ProjectInfoDialog::onLengthLimit(Field field, int limit)
{
    // Runs on every text change, including texts set by loadFromHeader, not only on typing.
    QLineEdit *e = m_pEdits[field];
    bool cut = false;
    const QString kept = firstCharacters(e->text(), limit, &cut);
    if (!cut)
        return;
    // Setting the text re-enters this handler through textChanged. The inner call finds the text
    // within the limit and returns, so the message appears once. Pasting 60 characters into a
    // field limited to 50 keeps the first 50.
    e->setText(kept);
    Modal::message(this, QMessageBox::Information, tr("提示"), tr("最大允许输入字符数") + QStringLiteral(":%1").arg(limit),
                   QMessageBox::Ok, {{QMessageBox::Ok, tr("确定")}});
}

void ProjectInfoDialog::onWallDistanceEdited(int element)
{
    // The distance is stored with each change of the text, so it remains in the header even if the
    // dialog is then cancelled.
    const QString text = m_pEdits[kWallFields[element]]->text();
    // A cleared edit keeps the stored distance while the user types a new one.
    if (text.isEmpty())
        return;
    const int mm = text.toInt();
    // The validator restricts typing but not text set by code, so the range is checked again
    // before the narrowing below; 40000 would otherwise become -25536.
    if (mm < -32768 || mm > 32767) {
        qWarning("ProjectInfoDialog: wall distance %d mm does not fit its field; not stored", mm);
        return;
    }
    const bool changed = CurrentFileInfo::instance()->editFileHeader([&](_file_header_info &h) {
        // Loading the form also arrives here. An equal value leaves both fields alone, including a
        // metre value that differs slightly from the millimetres.
        if (mm == h.fyk.nWallDistanceMM[element])
            return;
        h.fyk.nWallDistanceMM[element] = int16_t(mm);
        // The header holds the distance twice, in mm and in m, and both must move together: 1234
        // mm is kept as 1.234 m.
        h.fyk.fWallDistance[element] = float(mm / 1000.0);
    });
    if (changed)
        emit sigSectionDistanceChanged(kWallSection[element]);
}

void ProjectInfoDialog::onXDirectionChanged(int index)
{
    // A combo without a selection reports -1, which must not reach the header.
    if (index < 0 || index > 7 || !CurrentFileInfo::instance()->fileHeader())
        return;
    // Only a choice by the user makes the orientation known. While loading, the flag is set by
    // loadFromHeader from the header's own value.
    if (!m_bLoading)
        m_bXDirectionKnown = true;
    // Both copies are written in one edit so that they cannot disagree.
    const bool changed = CurrentFileInfo::instance()->editFileHeader([index](_file_header_info &h) {
        h.fyk.nXDirection = index;
        h.fyk.nXDirectionCopy = index;
    });
    if (changed)
        emit sigHeaderInfoChanged();
}

void ProjectInfoDialog::onDiameterRangeChanged(int index)
{
    // Accepts the nine entries and ignores the -1 of an empty selection.
    if (index < 0 || index > 8 || !CurrentFileInfo::instance()->fileHeader())
        return;
    // From here on shownTexts reports the combo's index instead of -1.
    if (!m_bLoading)
        m_bHoleModeKnown = true;
    // The stored number starts at 1, so indexes 0 to 8 become 1 to 9; choosing the fourth entry
    // stores 4.
    const bool changed = CurrentFileInfo::instance()->editFileHeader(
        [index](_file_header_info &h) { h.fyk.nDiameterRange = int16_t(index + 1); });
    if (changed)
        emit sigHeaderInfoChanged();
}

void ProjectInfoDialog::onLockToggled(Lock lock, int state)
{
    // The flag, the edit and the configuration change together at the click and are not undone by
    // cancelling.
    const LockSpec &def = kLocks[lock];
    *def.flag = state != 0 ? 1 : 0;
    // A locked edit is disabled, so the user cannot make it differ from the text saved with the
    // lock.
    m_pEdits[def.field]->setEnabled(state == 0);
    const QString group = QLatin1String(ConfigKey::GROUP_SETTING);
    // The flag is saved in both directions but the text only when locking; unlocking leaves the
    // earlier saved text in the configuration.
    writeConfig(group, QLatin1String(def.flagKey), state != 0);
    if (state != 0)
        writeConfig(group, QLatin1String(def.textKey), m_pEdits[def.field]->text());
}

void ProjectInfoDialog::onOk()
{
    // Only a change is announced: an untouched form neither rebuilds the images nor marks the
    // document.
    if (applyToHeader())
        emit sigHeaderInfoChanged();
    // The dialog closes whether or not something changed, and after the signal, so receivers run
    // while it is still open.
    accept();
}

// ===================================================================== load and apply

void ProjectInfoDialog::loadFromHeader()
{
    // Without a file the whole dialog is disabled, buttons included, and the controls keep what
    // they showed before.
    const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
    if (!header) {
        setEnabled(false);
        return;
    }
    setEnabled(true);
    // Setting a combo below runs its change handler; this flag keeps that from counting as a
    // choice by the user.
    m_bLoading = true;
    // Passed to the reader for its depth texts; the report option switches between two and three
    // decimals.
    const int d = ReportOptions.nDepthDecimalPlaces != 0 ? 3 : 2;
    const ProjectInfoTexts t = ProjectInfoFields::read(header, d);
    const _fyk_file_header &f = header->fyk;

    edit(ProjectName)->setText(t.projectName);
    edit(HoleNumber)->setText(t.holeNumber);
    edit(TestUnit)->setText(t.testUnit);
    edit(TestPerson)->setText(t.testPerson);
    edit(TestDate)->setText(t.testDate);
    // Only the exact English default is replaced by its translation; a title typed by the user is
    // shown as stored.
    edit(ReportTitle)->setText(t.reportTitle == QLatin1String(kStoredTitle) ? tr("超声波成孔（成槽）检测报告") : t.reportTitle);
    edit(DesignDepth)->setText(t.designDepth);
    rowLabel(DesignSize)->setText(designSizeText(f.nHoleShape));
    edit(DesignSize)->setText(t.designSize);
    // Shape 2 needs a second dimension, so label, edit and unit appear together. For other shapes
    // the hidden edit keeps its previous text, which then enters the snapshot and the later
    // comparison alike and is no change.
    const bool pile = f.nHoleShape == 2;
    if (pile)
        edit(PileWidth)->setText(t.pileWidth);
    rowLabel(PileWidth)->setVisible(pile);
    edit(PileWidth)->setVisible(pile);
    unitLabel(PileWidth)->setVisible(pile);
    edit(BuildDepth)->setText(t.buildDepth);
    edit(Level)->setText(t.level);
    // A negative index means the header's value has no entry in the list. The combo then keeps its
    // current selection, and the flag stops that selection from being taken for the file's value.
    m_bXDirectionKnown = t.xDirection >= 0;
    if (m_bXDirectionKnown)
        xDirectionCombo()->setCurrentIndex(t.xDirection);
    edit(TestMethod)->setText(t.testMethod == QLatin1String(kStoredMethod) ? tr("超声波法") : t.testMethod);
    edit(DeviceType)->setText(t.deviceType);
    edit(ProbeLength)->setText(t.probeLength);
    edit(EncoderSpacing)->setText(t.encoderSpacing);
    edit(ProbeDiameter)->setText(t.probeDiameter);
    for (int i = 0; i < 4; ++i)
        edit(kWallFields[i])->setText(t.wallMM[size_t(i)]);
    edit(SoundSpeed)->setText(t.soundSpeed);
    // The same rule as for the orientation: an unrecognised range leaves the combo alone and is
    // remembered as unknown.
    m_bHoleModeKnown = t.holeModeIndex >= 0;
    if (m_bHoleModeKnown)
        diameterRangeCombo()->setCurrentIndex(t.holeModeIndex);
    m_bLoading = false;
    // Taken from the controls, not from t, because the form may show a translated title or method.
    // Comparing against t would make these look edited on an untouched form.
    m_loaded = shownTexts();
    // Each edit is at least as wide as the text it was loaded with (the stored report title and
    // test method are long in English), so the form opens with every value read whole; a text
    // typed longer later scrolls, showing its beginning when loaded again.
    for (QLineEdit *e : m_pEdits) {
        if (!e)
            continue;
        // Text margins and the frame on both sides are added to the text width, plus a little
        // slack. With a text of 300 pixels, no margins, a frame of 1 and a slack of 8, the minimum
        // is 310.
        const QMargins m = e->textMargins();
        const int frame = 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(e->text()) + m.left() + m.right() + frame + scaled(8));
        // setText leaves the cursor at the end, which would scroll a long text to its tail.
        e->setCursorPosition(0);
    }
}

ProjectInfoTexts ProjectInfoDialog::shownTexts() const
{
    ProjectInfoTexts t;
    // Reads the pointers directly, since the creating accessors are not const; each field named
    // here must already have been built by buildForm.
    auto text = [this](Field f) { return m_pEdits[f]->text(); };
    t.projectName = text(ProjectName);
    t.holeNumber = text(HoleNumber);
    t.testUnit = text(TestUnit);
    t.testPerson = text(TestPerson);
    t.testDate = text(TestDate);
    t.reportTitle = text(ReportTitle);
    t.designDepth = text(DesignDepth);
    t.level = text(Level);
    t.buildDepth = text(BuildDepth);
    t.designSize = text(DesignSize);
    t.pileWidth = text(PileWidth);
    t.testMethod = text(TestMethod);
    t.deviceType = text(DeviceType);
    t.probeLength = text(ProbeLength);
    t.encoderSpacing = text(EncoderSpacing);
    t.probeDiameter = text(ProbeDiameter);
    t.soundSpeed = text(SoundSpeed);
    for (int i = 0; i < 4; ++i)
        t.wallMM[size_t(i)] = text(kWallFields[i]);
    // With an unknown value the combo still displays some entry, so -1 is reported in its place
    // until the user picks one. Otherwise confirming an untouched form would present that entry as
    // the user's choice.
    t.xDirection = m_bXDirectionKnown ? m_pXDirectionCombo->currentIndex() : -1;
    t.holeModeIndex = m_bHoleModeKnown ? m_pDiameterRangeCombo->currentIndex() : -1;
    return t;
}

bool ProjectInfoDialog::applyToHeader()
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    FileHeaderPtr header = model->fileHeader();
    if (!header)
        return false;
    // Read once and used both for writing and as the next snapshot, so the two cannot differ.
    const ProjectInfoTexts shown = shownTexts();
    // The writer receives the present texts and the texts at load time, which lets it leave a
    // field alone when both agree. That protects stored numbers from being replaced by their
    // rounded display.
    const bool changed = model->editFileHeader([&](_file_header_info &) { ProjectInfoFields::write(header, shown, m_loaded); });
    // Runs even when the header did not change.
    ProjectInfoFields::copyLockedTextsToDefaults(header);
    // What is written now is what the form shows: a second "确定" writes nothing again.
    m_loaded = shown;
    return changed;
}

// ===================================================================== language

QString ProjectInfoDialog::designSizeText(int holeShape) const
{
    // Must use the same shape number as the pile test in loadFromHeader, so that the length label
    // and the width row appear together. Any shape other than 1 or 2 is labelled as a diameter.
    if (holeShape == 2)
        return tr("设计桩长");
    if (holeShape == 1)
        return tr("设计槽宽");
    return tr("设计孔径");
}

void ProjectInfoDialog::fillCombos()
{
    // Pairs each combo with its source list; the counts below must equal the array sizes, as the
    // loop indexes the lists by them.
    struct ComboItems {
        QComboBox *combo;
        const char *const *items;
        int count;
    };
    const ComboItems combos[2] = {{xDirectionCombo(), kXDirections, 8}, {diameterRangeCombo(), kHoleModes, 9}};
    // Refilled without passing through the change handlers: a language change edits no header.
    for (const ComboItems &c : combos) {
        // Saved before clear(), which resets the index. With entry 4 selected, refilling alone
        // would end on entry 0; a saved -1 restores the empty selection.
        const int index = c.combo->currentIndex();
        // Blocks until the end of each pass, so it also covers the restoring setCurrentIndex.
        const QSignalBlocker block(c.combo);
        c.combo->clear();
        for (int i = 0; i < c.count; ++i)
            c.combo->addItem(trText(c.items[i]));
        c.combo->setCurrentIndex(index);
    }
}

void ProjectInfoDialog::retranslateUi()
{
    setWindowTitle(tr("工程信息"));
    // May be null when no file is open; the size label then falls back to the diameter wording of
    // shape 0.
    const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
    for (int g = 0; g < GroupCount; ++g)
        group(Group(g))->setTitle(trText(kGroupTitles[g]));
    // Only labels are renewed here. The edits keep their texts, so a language change does not
    // discard what the user has typed.
    for (int field = 0; field < FieldCount; ++field)
        if (kFields[field].labelTr)
            rowLabel(Field(field))->setText(trText(kFields[field].label));
    // Has to follow the loop, which has just given this label its table text for a diameter; for
    // shape 1 it is put back to the trench width.
    rowLabel(DesignSize)->setText(designSizeText(header ? header->fyk.nHoleShape : 0));
    xDirectionLabel()->setText(tr("朝向:"));
    diameterRangeLabel()->setText(tr("孔径范围:"));
    for (int lock = 0; lock < LockCount; ++lock)
        lockBox(Lock(lock))->setText(tr("锁定"));
    fillCombos();
    okButton()->setText(tr("确定"));
    cancelButton()->setText(tr("取消"));
}

void ProjectInfoDialog::changeEvent(QEvent *event)
{
    // Qt sends this event when a translator is installed or removed. The base class is called for
    // every event, this one included.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}
