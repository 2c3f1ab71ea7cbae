#pragma once
// The project information dialog: project, test, device and configuration values of the open
// file's header, edited in place. One modeless instance lives beside the main window and is
// reloaded at every use and whenever another file is opened while it is shown.
//
// "确定" writes the form (only what the user changed, so rounded display texts never replace
// stored numbers), the two combo boxes and the four wall distances write the moment they change.
// Six report texts carry a lock box: a locked text is kept in config.ini and becomes the
// default of every file opened afterwards.

#include "dialogs/ProjectInfoFields.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class ProjectInfoDialog : public QDialog
{
    Q_OBJECT
public:
    // The 22 line edits, in the order of the form.
    enum Field {
        ProjectName, HoleNumber, TestUnit, TestPerson, TestDate, ReportTitle,
        DesignDepth, Level, BuildDepth, DesignSize, PileWidth,
        TestMethod, PulseDistance, DeviceType, ProbeLength,
        EncoderSpacing, ProbeDiameter, WallX, WallX2, WallY, WallY2, SoundSpeed,
        FieldCount
    };
    // The six lockable report texts.
    enum Lock { LockTestUnit, LockTestPerson, LockTestDate, LockReportTitle, LockTestMethod, LockDeviceType, LockCount };
    enum Group { BasicGroup, ProjectGroup, DeviceGroup, ConfigGroup, GroupCount };

    explicit ProjectInfoDialog(QWidget *parent = nullptr);

    // Fills the form from the open header; without one the whole dialog is disabled.
    void loadFromHeader();
    // The writing step of "确定", through the model's header edit: only what the user changed is
    // written. True when the header changed.
    bool applyToHeader();

    // Children, each made on first use.
    QLineEdit *edit(Field field);
    QLabel *rowLabel(Field field);
    QLabel *unitLabel(Field field);
    QCheckBox *lockBox(Lock lock);
    QComboBox *xDirectionCombo();
    QComboBox *diameterRangeCombo();
    QLabel *xDirectionLabel();
    QLabel *diameterRangeLabel();
    QGroupBox *group(Group group);
    QPushButton *okButton();
    QPushButton *cancelButton();

signals:
    void sigHeaderInfoChanged();
    void sigSectionDistanceChanged(int sectionIdx);

public slots:
    void onXDirectionChanged(int index);
    void onDiameterRangeChanged(int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    QVBoxLayout *mainLayout();
    void buildForm();
    QLayout *valueBox(QWidget *value, QWidget *side, bool rightMargin);
    void connectEdit(Field field);
    void connectLock(Lock lock);
    void onLengthLimit(Field field, int limit);
    void onWallDistanceEdited(int element);
    void onLockToggled(Lock lock, int state);
    void onOk();
    void fillCombos();
    void retranslateUi();
    QString designSizeText(int holeShape) const;
    ProjectInfoTexts shownTexts() const;

    QVBoxLayout *m_pMainLayout = nullptr;
    QGroupBox *m_pGroups[GroupCount] = {};
    QLineEdit *m_pEdits[FieldCount] = {};
    QLabel *m_pRowLabels[FieldCount] = {};
    QLabel *m_pUnitLabels[FieldCount] = {};
    QCheckBox *m_pLockBoxes[LockCount] = {};
    QComboBox *m_pXDirectionCombo = nullptr;
    QComboBox *m_pDiameterRangeCombo = nullptr;
    QLabel *m_pXDirectionLabel = nullptr;
    QLabel *m_pDiameterRangeLabel = nullptr;
    QPushButton *m_pOkButton = nullptr;
    QPushButton *m_pCancelButton = nullptr;

    // What the last load showed: "确定" writes only what differs from it.
    ProjectInfoTexts m_loaded;
    bool m_bLoading = false;
    // Whether each combo box shows this file's value (its stored code was valid, or the user
    // chose one); an unknown value is not written on "确定".
    bool m_bXDirectionKnown = false;
    bool m_bHoleModeKnown = false;
};
