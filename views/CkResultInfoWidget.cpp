/*
 * Shows the calculated results of a file beside an orientation sketch and stores what the user
 * types back into the header. setFileInfo is the way in: it sets up the sketch, writes its picture
 * to disk and fills the edits. onValueChanged is the way out: it finds the header field behind an
 * edit and changes it through the model. Two flags keep these paths apart, one while the panel
 * fills its edits and one while it stores a value, because both would otherwise set each other
 * off. The section mark on the sketch follows the model's signals separately.
 */
#include "views/CkResultInfoWidget.h"

#include "core/CurrentFileInfo.h"
#include "core/DocumentNotifier.h"
#include "core/FykGlobals.h"
#include "core/ResultCalculation.h"
#include "core/SysConfig.h"
#include "platform/PictureFile.h"
#include "views/KCDirectionWidget.h"

#include <QDebug>
#include <QDoubleValidator>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The leading dot in .QLineEdit limits the rule to that exact class, so edits of derived classes
// keep their own background.
const char *const kStyleSheet =
    ".kcImageWidget1 {    border: 1px solid gray;    background-color: white;}"
    ".QLineEdit {    background-color: transparent;}";

// How the sketch is turned for each X-direction code (the project dialog's choice).
struct Orientation {
    // Selects the picture variant: the first four rows refer to the site side, the last four to
    // compass directions.
    int mode;
    const char *bottom, *right, *top, *left;
    // Handed to the sketch's rotatePicture together with the names, so a row's angle and names
    // must be changed as a pair.
    double angle;
};

// The header's direction code is the row index, so rows must not be reordered. Names run bottom,
// right, top, left, and opposite ends of an axis face each other. Rows 0 to 3 put the end that
// faces the site at the bottom. Rows 4 to 7 read like a map with north up: code 4, X to the east,
// has X on the right.
const Orientation kOrientations[8] = {
    {0, "X", "Y", "X'", "Y'", 180},  // X朝场内
    {0, "X'", "Y'", "X", "Y", 0},    // X'朝场内
    {0, "Y", "X'", "Y'", "X", 90},   // Y朝场内
    {0, "Y'", "X", "Y", "X'", -90},  // Y'朝场内
    {1, "Y'", "X", "Y", "X'", 90},   // X朝东
    {1, "X", "Y", "X'", "Y'", 180},  // X朝南
    {1, "Y", "X'", "Y'", "X", -90},  // X朝西
    {1, "X'", "Y'", "X", "Y", 0},    // X朝北
};

// Whole millimetres, halves upward; a value no number can show (a damaged file) is 0.
int wholeMM(float value)
{
    // Infinities and NaN are caught first, since the limits below would turn an infinity into a
    // huge figure.
    if (!std::isfinite(value))
        return 0;
    // The limits lie just inside the range of int (2147483647), so the rounding cannot overflow.
    // 812.5 becomes 813.
    return qRound(std::max(-2.0e9, std::min(2.0e9, double(value))));
}

// What is shown and typed is read back by the same rule: digits and a point, never a group
// separator or a decimal comma that the conversion would take for 0.
QLocale numberLocale()
{
    QLocale c = QLocale::c();
    // Rejecting makes the validators refuse the comma in 1,200, and omitting keeps it out of
    // numbers the locale itself writes.
    c.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
    return c;
}

} // namespace

CkResultInfoWidget::CkResultInfoWidget(QWidget *parent)
    : QWidget(parent)
{
    setStyleSheet(QString::fromLatin1(kStyleSheet));
    setLayout(mainLayout());
    // The sketch marks the direction the commands work on, whichever road chose it: a section
    // clicked, or a new file (which starts again at Y'), not a direction of the file before.
    DocumentNotifier *notifier = CurrentFileInfo::notifier();
    // Passes the current section for a file of kind 0 and -1 for another kind or without a header.
    // It reads the model when called, so one function serves both signals.
    const auto follow = [this]() {
        const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
        setFocusSectionIndex(header && header->nFileKind == 0 ? CurrentFileInfo::instance()->currentSectionIndex() : -1);
    };
    // Naming the panel as context ends the connections with it, so the captured pointer is not
    // used after its destruction.
    connect(notifier, &DocumentNotifier::documentReplaced, this, follow);
    connect(notifier, &DocumentNotifier::currentDirectionChanged, this, follow);
}

QVBoxLayout *CkResultInfoWidget::mainLayout()
{
    if (!m_pMainLayout) {
        m_pMainLayout = new QVBoxLayout;
        m_pMainLayout->setSpacing(scaled(5));
        m_pMainLayout->setContentsMargins(0, 0, 0, 0);
        m_pMainLayout->addWidget(directionGroup());
        m_pMainLayout->addWidget(diameterGroup());
    }
    return m_pMainLayout;
}

QGroupBox *CkResultInfoWidget::directionGroup()
{
    if (!m_pDirectionGroup) {
        m_pDirectionGroup = new QGroupBox(tr("方位示意图"), this);
        // Given the box as parent, the layout is installed on it at once. Widgets added to it move
        // from the panel, where their getters created them, to the box.
        auto *layout = new QVBoxLayout(m_pDirectionGroup);
        auto *sketchRow = new QHBoxLayout;
        sketchRow->setAlignment(Qt::AlignCenter);
        sketchRow->addWidget(directionSketch());
        layout->addLayout(sketchRow);
        m_pDirectionForm = new QFormLayout;
        m_pDirectionForm->addRow(nameLabel(), nameEdit());
        m_pDirectionForm->addRow(verticalityLabel(), verticalityEdit());
        m_pDirectionForm->addRow(volumeLabel(), volumeEdit());
        layout->addLayout(m_pDirectionForm);
    }
    return m_pDirectionGroup;
}

KCDirectionWidget *CkResultInfoWidget::directionSketch()
{
    if (!m_pDirectionSketch) {
        m_pDirectionSketch = new KCDirectionWidget(tr("场内"), this);
        // No shape is known before the first header arrives; setFileInfo replaces the -1 with the
        // file's shape code.
        m_pDirectionSketch->setShapeSketch(-1);
        m_pDirectionSketch->setProperty("class", QStringLiteral("kcImageWidget"));
        m_pDirectionSketch->setFixedSize(scaled(150), scaled(150));
    }
    return m_pDirectionSketch;
}

// Creates an edit that stays disabled until a header is shown. With value false, as for the name,
// it gets neither validator nor connection, so its text does not reach onValueChanged.
QLineEdit *CkResultInfoWidget::makeEdit(bool integer, bool value)
{
    auto *edit = new QLineEdit(this);
    edit->setEnabled(false);
    if (value) {
        // The casts give both branches one common type, which the conditional operator needs. The
        // edit is the validator's parent and deletes it.
        QValidator *validator = integer ? static_cast<QValidator *>(new QIntValidator(edit))
                                        : static_cast<QValidator *>(new QDoubleValidator(edit));
        validator->setLocale(numberLocale());
        edit->setValidator(validator);
        // textChanged also fires when the program sets the text, not just on typing, which is why
        // setFileInfo raises m_bFilling around its fill.
        connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString &text) { onValueChanged(edit, text); });
    }
    return edit;
}

QLabel *CkResultInfoWidget::nameLabel()
{
    if (!m_pNameLabel)
        m_pNameLabel = new QLabel(tr("成孔名称"), this);
    return m_pNameLabel;
}

QLineEdit *CkResultInfoWidget::nameEdit()
{
    if (!m_pNameEdit)
        m_pNameEdit = makeEdit(false, false);
    return m_pNameEdit;
}

QLabel *CkResultInfoWidget::verticalityLabel()
{
    if (!m_pVerticalityLabel)
        m_pVerticalityLabel = new QLabel(tr("垂直度(%)"), this);
    return m_pVerticalityLabel;
}

QLineEdit *CkResultInfoWidget::verticalityEdit()
{
    if (!m_pVerticalityEdit)
        m_pVerticalityEdit = makeEdit(false, true);
    return m_pVerticalityEdit;
}

QLabel *CkResultInfoWidget::volumeLabel()
{
    if (!m_pVolumeLabel)
        m_pVolumeLabel = new QLabel(tr("体积(m³)"), this);
    return m_pVolumeLabel;
}

QLineEdit *CkResultInfoWidget::volumeEdit()
{
    if (!m_pVolumeEdit)
        m_pVolumeEdit = makeEdit(false, true);
    return m_pVolumeEdit;
}

QGroupBox *CkResultInfoWidget::diameterGroup()
{
    if (!m_pDiameterGroup) {
        m_pDiameterGroup = new QGroupBox(tr("孔径"), this);
        auto *form = new QFormLayout(m_pDiameterGroup);
        // The upper three rows serve all shapes; the lower three are shown only for shape 2
        // through setAxisLabels.
        form->addRow(averageLabel(), averageEdit());
        form->addRow(maximumLabel(), maximumEdit());
        form->addRow(minimumLabel(), minimumEdit());
        form->addRow(yAverageLabel(), yAverageEdit());
        form->addRow(yMaximumLabel(), yMaximumEdit());
        form->addRow(yMinimumLabel(), yMinimumEdit());
    }
    return m_pDiameterGroup;
}

QLabel *CkResultInfoWidget::averageLabel()
{
    if (!m_pAverageLabel)
        m_pAverageLabel = new QLabel(tr("平均值(mm)"), this);
    return m_pAverageLabel;
}

// The diameter edits take whole numbers, matching the rounded millimetres that setFileInfo writes
// into them; volume and verticality accept decimals.
QLineEdit *CkResultInfoWidget::averageEdit()
{
    if (!m_pAverageEdit)
        m_pAverageEdit = makeEdit(true, true);
    return m_pAverageEdit;
}

QLabel *CkResultInfoWidget::maximumLabel()
{
    if (!m_pMaximumLabel)
        m_pMaximumLabel = new QLabel(tr("最大值(mm)"), this);
    return m_pMaximumLabel;
}

QLineEdit *CkResultInfoWidget::maximumEdit()
{
    if (!m_pMaximumEdit)
        m_pMaximumEdit = makeEdit(true, true);
    return m_pMaximumEdit;
}

QLabel *CkResultInfoWidget::minimumLabel()
{
    if (!m_pMinimumLabel)
        m_pMinimumLabel = new QLabel(tr("最小值(mm)"), this);
    return m_pMinimumLabel;
}

QLineEdit *CkResultInfoWidget::minimumEdit()
{
    if (!m_pMinimumEdit)
        m_pMinimumEdit = makeEdit(true, true);
    return m_pMinimumEdit;
}

QLabel *CkResultInfoWidget::yAverageLabel()
{
    if (!m_pYAverageLabel)
        m_pYAverageLabel = new QLabel(tr("平均值(Y-Y')(mm)"), this);
    return m_pYAverageLabel;
}

QLineEdit *CkResultInfoWidget::yAverageEdit()
{
    if (!m_pYAverageEdit)
        m_pYAverageEdit = makeEdit(true, true);
    return m_pYAverageEdit;
}

QLabel *CkResultInfoWidget::yMaximumLabel()
{
    if (!m_pYMaximumLabel)
        m_pYMaximumLabel = new QLabel(tr("最大值(Y-Y')(mm)"), this);
    return m_pYMaximumLabel;
}

QLineEdit *CkResultInfoWidget::yMaximumEdit()
{
    if (!m_pYMaximumEdit)
        m_pYMaximumEdit = makeEdit(true, true);
    return m_pYMaximumEdit;
}

QLabel *CkResultInfoWidget::yMinimumLabel()
{
    if (!m_pYMinimumLabel)
        m_pYMinimumLabel = new QLabel(tr("最小值(Y-Y')(mm)"), this);
    return m_pYMinimumLabel;
}

QLineEdit *CkResultInfoWidget::yMinimumEdit()
{
    if (!m_pYMinimumEdit)
        m_pYMinimumEdit = makeEdit(true, true);
    return m_pYMinimumEdit;
}

// Remembers the choice for a later change of language, then updates the texts and the Y-Y' rows.
// Labels and edits are hidden one by one, so both halves of a row must be in the list.
void CkResultInfoWidget::setAxisLabels(bool on)
{
    m_bAxisLabels = on;
    applyAxisTexts();
    // The list type is spelled out because labels and edits are different pointer types and a bare
    // brace list could not be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{yAverageLabel(), yAverageEdit(), yMaximumLabel(), yMaximumEdit(),
                                                       yMinimumLabel(), yMinimumEdit()})
        w->setVisible(on);
}

// Kept apart from setAxisLabels so that retranslate can renew the texts without touching what is
// visible.
void CkResultInfoWidget::applyAxisTexts()
{
    if (m_bAxisLabels) {
        averageLabel()->setText(tr("平均值(X-X')(mm)"));
        maximumLabel()->setText(tr("最大值(X-X')(mm)"));
        minimumLabel()->setText(tr("最小值(X-X')(mm)"));
    } else {
        averageLabel()->setText(tr("平均值(mm)"));
        maximumLabel()->setText(tr("最大值(mm)"));
        minimumLabel()->setText(tr("最小值(mm)"));
    }
}

// Words the panel for a hole (0), a trench (1) or a square pile (2). tr is called anew each time,
// so a repeat call after a language change gives the new language.
void CkResultInfoWidget::applyShapeTexts(int shape)
{
    switch (shape) {
    case 0:
        directionGroup()->setTitle(tr("方位示意图"));
        nameLabel()->setText(tr("成孔名称"));
        diameterGroup()->setTitle(tr("孔径"));
        break;
    case 1:
        directionGroup()->setTitle(tr("方位示意图"));
        nameLabel()->setText(tr("成槽名称"));
        diameterGroup()->setTitle(tr("槽宽"));
        break;
    case 2:
        directionGroup()->setTitle(tr("方位示意图"));
        nameLabel()->setText(tr("方桩名称"));
        diameterGroup()->setTitle(tr("长宽"));
        break;
    // An unknown shape keeps the texts that are already there.
    default:
        break;
    }
}

void CkResultInfoWidget::setFocusSectionIndex(int sectionIdx)
{
    directionSketch()->setHighlightIndex(sectionIdx);
}

// Finds the field by comparing pointers with the members directly, so no child is created here.
// The result points into the header passed in and must not outlive it. An edit without a field
// gives null, which callers have to check.
float *CkResultInfoWidget::fieldOf(QLineEdit *edit, _file_header_info &header) const
{
    _fyk_file_header &h = header.fyk;
    // One edit stands for two fields, chosen by the header's flag. setFileInfo makes the same
    // choice when it shows the value; if the two differed, typing would change a figure other than
    // the one displayed.
    if (edit == m_pVerticalityEdit)
        return h.bVerticalityByMax ? &h.fKMax : &h.fKBottom;
    if (edit == m_pVolumeEdit)
        return &h.fVolume;
    if (edit == m_pAverageEdit)
        return &h.dAvgDiameter;
    if (edit == m_pMaximumEdit)
        return &h.dAvgDiameterMax;
    if (edit == m_pMinimumEdit)
        return &h.dAvgDiameterMin;
    if (edit == m_pYAverageEdit)
        return &h.dAvgDiameterYy;
    if (edit == m_pYMaximumEdit)
        return &h.dAvgDiameterMaxYy;
    if (edit == m_pYMinimumEdit)
        return &h.dAvgDiameterMinYy;
    return nullptr;
}

void CkResultInfoWidget::onValueChanged(QLineEdit *edit, const QString &text)
{
    // Text set by the program is not an input, and before the first header there is nothing to
    // store into.
    if (m_bFilling || !m_pHeader)
        return;
    // Runs for each change of the text, so typing 812 stores 8, 81 and 812 in turn.
    const float value = formFloat(text);
    CurrentFileInfo *model = CurrentFileInfo::instance();
    // Compares the pointers, not the contents: it asks whether the panel still shows the header
    // the model holds now.
    if (model->fileHeader() != m_pHeader) {
        // A header of no open document: nothing to mark.
        if (float *field = fieldOf(edit, *m_pHeader))
            *field = value;
        return;
    }
    // The model announces the change and the page hands the header back: the panel already
    // shows it, and a fill now would rewrite the text under the user's cursor.
    m_bStoring = true;
    // The field is looked up again in the header the model hands over, so the write goes to the
    // object being edited and not to a pointer taken earlier.
    model->editFileHeader([&](_file_header_info &header) {
        if (float *field = fieldOf(edit, header))
            *field = value;
    });
    // The flag covers only what happens inside the call above. An announcement delivered later
    // through the event loop would find it cleared and refill the edits.
    m_bStoring = false;
}

void CkResultInfoWidget::setFileInfo(QSharedPointer<_file_header_info> header)
{
    // A null header is ignored and the panel goes on showing the previous one.
    if (!header)
        return;
    // Only the echo of the panel's own change is skipped; a different header is filled even while
    // a value is being stored.
    if (m_bStoring && header == m_pHeader)
        return;
    // Must be set before saveSketchPicture, which derives the file path from it.
    m_pHeader = header;
    const _fyk_file_header &h = header->fyk;
    const int shape = h.nHoleShape;
    KCDirectionWidget *sketch = directionSketch();
    sketch->setShapeSketch(shape);
    applyShapeTexts(shape);
    const int code = h.nXDirectionCopy;
    // The code comes from the file and indexes the table directly, so anything outside 0..7
    // bypasses it and just sets the angle to 0.
    if (code >= 0 && code < 8) {
        const Orientation &o = kOrientations[code];
        sketch->setPictureMode(o.mode);
        sketch->setAxisNames(QString::fromLatin1(o.bottom), QString::fromLatin1(o.right), QString::fromLatin1(o.top),
                             QString::fromLatin1(o.left));
        sketch->rotatePicture(o.angle);
    } else {
        sketch->rotatePicture(0);
    }
    // Comes after shape, names and angle because it renders the sketch as it stands at this
    // moment.
    saveSketchPicture();

    // Without this flag each setText below would store its rounded text back: a diameter of 812.4
    // is shown as 812 but must remain 812.4 in the header until the user types.
    m_bFilling = true;
    nameEdit()->setText(getHoleNumber(header));
    // The depth precision option also governs the volume: 12.3456 is shown as 12.346 when it is
    // set and as 12.35 when it is 0.
    volumeEdit()->setText(QString::number(double(h.fVolume), 'f', ReportOptions.nDepthDecimalPlaces != 0 ? 3 : 2));
    const float verticality = h.bVerticalityByMax ? h.fKMax : h.fKBottom;
    verticalityEdit()->setText(QString::number(double(verticality), 'f', ReportOptions.nVerticalityDecimalPlaces != 0 ? 3 : 2));
    maximumEdit()->setText(QString::number(wholeMM(h.dAvgDiameterMax)));
    minimumEdit()->setText(QString::number(wholeMM(h.dAvgDiameterMin)));
    averageEdit()->setText(QString::number(wholeMM(h.dAvgDiameter)));
    // Only shape 2 fills the Y-Y' figures; for other shapes their edits keep the old text but are
    // hidden.
    if (shape == 2) {
        yMaximumEdit()->setText(QString::number(wholeMM(h.dAvgDiameterMaxYy)));
        yMinimumEdit()->setText(QString::number(wholeMM(h.dAvgDiameterMinYy)));
        yAverageEdit()->setText(QString::number(wholeMM(h.dAvgDiameterYy)));
        setAxisLabels(true);
    } else {
        setAxisLabels(false);
    }
    // Label and edit switch together, so the form shows no half row; the volume appears for shape
    // 0 only.
    volumeLabel()->setVisible(shape == 0);
    volumeEdit()->setVisible(shape == 0);
    // The edits were built disabled, and the first header makes them usable.
    for (QLineEdit *edit : {volumeEdit(), nameEdit(), verticalityEdit(), averageEdit(), maximumEdit(), minimumEdit(),
                            yAverageEdit(), yMaximumEdit(), yMinimumEdit()})
        edit->setEnabled(true);
    m_bFilling = false;
}

// Writes the sketch as a small picture to the path belonging to the header. This runs on each
// fill, so a file that is already up to date is left alone.
void CkResultInfoWidget::saveSketchPicture()
{
    // The aspect ratio is kept, so the picture fits inside 120 by 120 and is not stretched to fill
    // it.
    const QImage picture = directionSketch()->renderPicture().scaled(120, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QString path = getInfoPicImagePath(m_pHeader);
    const QFileInfo before(path);
    // Writing is skipped only if the path is the same, the file still has the time and size noted
    // after the last write, and the image is equal. A file deleted or replaced in the meantime is
    // therefore written again. The image comparison stands last because it costs the most.
    if (path == m_written.path && before.exists() && before.lastModified() == m_written.modified
        && before.size() == m_written.size && picture == m_written.image)
        return;
    // Forgotten before the attempt, so that after a failed write the next fill tries again instead
    // of trusting the old note.
    m_written = WrittenPicture();
    if (!platform::writePicture(picture, path)) {
        qWarning().noquote() << "Result panel: the orientation picture could not be written to" << path;
        return;
    }
    // A new QFileInfo is needed because the earlier one may have cached the state from before the
    // write.
    const QFileInfo written(path);
    m_written = {path, picture, written.lastModified(), written.size()};
}

// Renews the texts only; the figures in the edits are untouched, so nothing is stored by a change
// of language.
void CkResultInfoWidget::retranslate()
{
    applyAxisTexts();
    yAverageLabel()->setText(tr("平均值(Y-Y')(mm)"));
    yMaximumLabel()->setText(tr("最大值(Y-Y')(mm)"));
    yMinimumLabel()->setText(tr("最小值(Y-Y')(mm)"));
    // The hole wording is set first and stands if no header is loaded; applyShapeTexts at the end
    // then replaces it for the file's shape, so it has to come later.
    directionGroup()->setTitle(tr("方位示意图"));
    nameLabel()->setText(tr("成孔名称"));
    verticalityLabel()->setText(tr("垂直度(%)"));
    volumeLabel()->setText(tr("体积(m³)"));
    diameterGroup()->setTitle(tr("孔径"));
    directionSketch()->setSiteText(tr("场内"));
    // The shape's own texts by the same rule as a fill, so the titles do not depend on whether
    // the language was switched.
    if (m_pHeader)
        applyShapeTexts(m_pHeader->fyk.nHoleShape);
    update();
}

void CkResultInfoWidget::changeEvent(QEvent *event)
{
    // Qt sends this event when a translator is installed or removed. The base class still gets the
    // event afterwards, as it does other changes.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
