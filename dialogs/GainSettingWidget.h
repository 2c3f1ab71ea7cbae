#pragma once
// The gain and probe panel of the right dock: per channel the display gain and whether it is
// shown, the mouth wall distances, the parameters of the result calculation, the verticality
// the reports show, the quality evaluation and, for a sediment file, the probe speed.
//
// Every edit of the user goes straight into the open file's header record through the model's
// header edit, which marks the document when a byte changed; a change that the window must
// follow is announced by one of the signals, and only when something changed. Filling the
// controls from the header (refreshFromHeader) writes none of them back. (Gains of 1 or less are
// raised to 2 and the images rebuilt once, without marking the document: how a file is shown.)
// The "计算" button runs the window's calculate command, which reads the form through
// calculationInputs().

#include "core/ResultCalculation.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QVBoxLayout;

class GainSettingWidget : public QWidget
{
    Q_OBJECT
public:
    // The four channel rows and the four wall-distance edits, in the order of the form.
    enum Row { RowX, RowX2, RowY, RowY2, RowCount };
    enum Wall { WallX, WallX2, WallY, WallY2, WallCount };

    explicit GainSettingWidget(QWidget *parent = nullptr);

    // Fills the controls from the open hole/trench header; without a file the panel is disabled.
    void refreshFromHeader();
    // Shows the probe speed (no signal).
    void setPoleSpeed(float speed);
    // Shows or hides the probe speed row.
    void setPoleSpeedVisible(bool visible);
    bool isPoleSpeedVisible() const { return m_bPoleSpeedVisible; }
    void setTestStandard(int index);
    int testStandard() const;
    // Presses "计算" (emits the button's clicked(false)).
    void clickCalculate();

    // What "计算" stores besides the computed values: hole shape, verticality choice, sound
    // speed, construction and test depth, sediment thickness. An edit the user has not touched
    // since the panel filled it gives the value behind its text, not the rounded text, so that
    // "计算" on an untouched form never replaces a stored number by its display; a sediment
    // the panel derived from the depths is derived again.
    ResultInputs calculationInputs() const;
    // After "计算": the sediment edit shows the thickness stored (derived from the depths or
    // as given); announced when the command changed the header.
    void showCalculated(float sediment, bool derived, bool headerChanged);

    // Children, each made on first use.
    QCheckBox *channelBox(Row row);
    QPushButton *minusButton(Row row);
    QProgressBar *gainBar(Row row);
    QPushButton *plusButton(Row row);
    QLineEdit *wallEdit(Wall wall);
    QRadioButton *bottomRadio();
    QRadioButton *maxRadio();
    QComboBox *testStandardCombo();
    QComboBox *holeTypeCombo();
    QLineEdit *soundSpeedEdit();
    QLineEdit *rangeStartEdit();
    QLineEdit *rangeEndEdit();
    QLineEdit *buildDepthEdit();
    QLineEdit *testDepthEdit();
    QLineEdit *sedimentEdit();
    QLineEdit *poleSpeedEdit();
    QLabel *poleSpeedLabel();
    QPushButton *calculateButton();
    QTextEdit *qualityEdit();

    // Longest quality evaluation, in UTF-16 code units.
    static constexpr int kQualityLimit = 80;

signals:
    void sigHeaderInfoChanged();
    void sigSectionDistanceChanged(int sectionIdx);
    void sigTestStandardChanged(int index);
    void sigPoleSpeedChanged(float poleSpeed);

public slots:
    void onCCTypeChanged(int index);
    void onTestStandardChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum Group { GainGroup, CalcGroup, CoordGroup, VerticalityGroup, QualityGroup, GroupCount };
    enum Label { StandardLabel, SpeedLabel, RangeLabel, BuildLabel, TestLabel, SedimentLabel, PoleLabel, LabelCount };
    // The edits whose numbers "计算" stores.
    enum Shown { ShownSpeed, ShownBuild, ShownTest, ShownSediment, ShownCount };
    // The value behind an edit's text while the user has not edited it.
    struct ShownValue {
        float value = 0.0f;
        bool valid = false; // false: the text is what counts
    };

    QGroupBox *group(Group g);
    QLabel *label(Label l);
    QLineEdit *gridEdit(QLineEdit *&edit, const char *name, const QString &initial);
    QLineEdit *shownEdit(Shown which);
    // Shows value with the given text and keeps the value behind it.
    void showValue(Shown which, float value, const QString &text);
    float inputValue(Shown which) const;
    QLayout *withUnit(QLineEdit *edit, const char *unit);
    void buildForm();
    // Empties every hole value of the form (a sediment file is open).
    void clearHoleValues();
    void fillHoleTypes();
    void retranslateUi();

    void onChannelToggled(Row row, int state);
    void onGainChanged(Row row, int value);
    void stepGain(Row row, int step);
    void onWallEdited(Wall wall);
    void onVerticalityClicked();
    void onRangeStartEdited();
    void onRangeEndEdited();
    void onQualityChanged();
    // The open hole/trench header, null without one.
    static FileHeaderPtr holeHeader();
    // Writes the hole/trench half through the model's header edit; true when a byte changed.
    static bool writeHeader(const std::function<void(_fyk_file_header &)> &edit);
    // The depth the range and test depth edits show for a record (depth index times spacing,
    // m); false when the record does not exist.
    static bool recordDepth(const FileHeaderPtr &header, int index, double *depth);
    // Decimals of every depth text: 3 when the report option asks for them, else 2.
    static int depthDecimals();

    QVBoxLayout *m_pMainLayout = nullptr;
    QGroupBox *m_pGroups[GroupCount] = {};
    QLabel *m_pLabels[LabelCount] = {};
    QCheckBox *m_pChannelBoxes[RowCount] = {};
    QPushButton *m_pMinusButtons[RowCount] = {};
    QProgressBar *m_pGainBars[RowCount] = {};
    QPushButton *m_pPlusButtons[RowCount] = {};
    QLineEdit *m_pWallEdits[WallCount] = {};
    QRadioButton *m_pBottomRadio = nullptr;
    QRadioButton *m_pMaxRadio = nullptr;
    QComboBox *m_pTestStandardCombo = nullptr;
    QComboBox *m_pHoleTypeCombo = nullptr;
    QLineEdit *m_pSoundSpeedEdit = nullptr;
    QLineEdit *m_pRangeStartEdit = nullptr;
    QLineEdit *m_pRangeEndEdit = nullptr;
    QLineEdit *m_pBuildDepthEdit = nullptr;
    QLineEdit *m_pTestDepthEdit = nullptr;
    QLineEdit *m_pSedimentEdit = nullptr;
    QLineEdit *m_pPoleSpeedEdit = nullptr;
    QPushButton *m_pCalculateButton = nullptr;
    QTextEdit *m_pQualityEdit = nullptr;

    bool m_bPoleSpeedVisible = true;
    // Set while refreshFromHeader fills the controls: their handlers write nothing then.
    bool m_bFilling = false;
    // Set while the quality text is being cut to its limit.
    bool m_bCuttingQuality = false;
    ShownValue m_shown[ShownCount];
    // The sediment shown was derived from the depths (the header held none).
    bool m_bSedimentDerived = false;
};
