#pragma once
// The print content options: what the report page and the Word report contain, how many
// decimals depths and verticality carry, and the report language. The dialog edits the 22
// process-wide report option bytes only when "确定" is pressed, and then saves all of
// param_config.xml; "取消" and the close button leave bytes and file alone.
//
// The line width is kept in one byte: its field accepts only 0..255, so a typed width can
// never be stored as some other number; an emptied field stores 0.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class PrintOptionDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PrintOptionDialog(QWidget *parent = nullptr);
    ~PrintOptionDialog() override = default;

    // Children, each made on first use (the constructor makes them all).
    QVBoxLayout *mainLayout();

    QGroupBox *contentGroup();
    QCheckBox *headerBox();
    QCheckBox *footerBox();
    QCheckBox *offsetCurveBox();
    QCheckBox *centerCurveBox();
    QCheckBox *imageBox();
    QCheckBox *profileLineBox();
    QCheckBox *histogramBox();
    QLineEdit *lineWidthEdit();
    QComboBox *depthDecimalsCombo();
    QComboBox *verticalityDecimalsCombo();

    QGroupBox *resultGroup();
    QCheckBox *resultBox();
    QCheckBox *sedimentBox();
    QCheckBox *verticalityBox();
    QCheckBox *averageBox();
    QCheckBox *minimumBox();
    QCheckBox *maximumBox();
    QCheckBox *offsetMaxBox();
    QCheckBox *qualityBox();

    QGroupBox *gridGroup();
    QCheckBox *horizontalGridBox();
    QCheckBox *verticalGridBox();
    QCheckBox *verticalSubGridBox();

    QGroupBox *languageGroup();
    QComboBox *languageCombo();

    QPushButton *okButton();
    QPushButton *cancelButton();

private:
    QCheckBox *makeBox(QCheckBox *&box, QGroupBox *group, const char *name, const QString &text);
    QComboBox *makeDecimalsCombo(QComboBox *&combo, const char *name);
    QFormLayout *oneRowForm(const QString &label, QWidget *field);
    // The seven result items the master box enables.
    QList<QCheckBox *> resultItems();
    void loadOptions();
    void storeOptions();
    void onConfirm();

    QVBoxLayout *m_pMainLayout = nullptr;

    QGroupBox *m_pContentGroup = nullptr;
    QCheckBox *m_pHeaderBox = nullptr;
    QCheckBox *m_pFooterBox = nullptr;
    QCheckBox *m_pOffsetCurveBox = nullptr;
    QCheckBox *m_pCenterCurveBox = nullptr;
    QCheckBox *m_pImageBox = nullptr;
    QCheckBox *m_pProfileLineBox = nullptr;
    QCheckBox *m_pHistogramBox = nullptr;
    QLineEdit *m_pLineWidthEdit = nullptr;
    QComboBox *m_pDepthDecimalsCombo = nullptr;
    QComboBox *m_pVerticalityDecimalsCombo = nullptr;

    QGroupBox *m_pResultGroup = nullptr;
    QCheckBox *m_pResultBox = nullptr;
    QCheckBox *m_pSedimentBox = nullptr;
    QCheckBox *m_pVerticalityBox = nullptr;
    QCheckBox *m_pAverageBox = nullptr;
    QCheckBox *m_pMinimumBox = nullptr;
    QCheckBox *m_pMaximumBox = nullptr;
    QCheckBox *m_pOffsetMaxBox = nullptr;
    QCheckBox *m_pQualityBox = nullptr;

    QGroupBox *m_pGridGroup = nullptr;
    QCheckBox *m_pHorizontalGridBox = nullptr;
    QCheckBox *m_pVerticalGridBox = nullptr;
    QCheckBox *m_pVerticalSubGridBox = nullptr;

    QGroupBox *m_pLanguageGroup = nullptr;
    QComboBox *m_pLanguageCombo = nullptr;

    QPushButton *m_pOkButton = nullptr;
    QPushButton *m_pCancelButton = nullptr;
};
