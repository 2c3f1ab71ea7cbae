#pragma once
// The result-table parameters of the open hole or trench file: diameter and verticality
// tolerances, the depth range, which rows and at what interval. "确定" stores them into the
// open header and into the default header that later raw files take them from.

#include <QDialog>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class ResultTableParamDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ResultTableParamDialog(QWidget *parent = nullptr);
    ~ResultTableParamDialog() override = default;

signals:
    // "确定" changed the open file's table parameters.
    void sigHeaderInfoChanged();

public slots:
    // Output mode 0 disables the interval edit, 1 enables it; other indices change nothing.
    void on_export_mode_changed(int index);

private:
    QVBoxLayout *outerLayout();
    QLineEdit *diameterToleranceEdit();
    QLineEdit *verticalityToleranceEdit();
    QComboBox *depthRangeCombo();
    QComboBox *dataKindCombo();
    QComboBox *outputModeCombo();
    QLineEdit *intervalEdit();
    QPushButton *okButton();
    QPushButton *cancelButton();

    QHBoxLayout *withUnit(QWidget *control, const QString &unit);
    void loadFromHeader();
    void onConfirm();

    QVBoxLayout *m_pOuterLayout = nullptr;
    QLineEdit *m_pDiameterToleranceEdit = nullptr;
    QLineEdit *m_pVerticalityToleranceEdit = nullptr;
    QComboBox *m_pDepthRangeCombo = nullptr;
    QComboBox *m_pDataKindCombo = nullptr;
    QComboBox *m_pOutputModeCombo = nullptr;
    QLineEdit *m_pIntervalEdit = nullptr;
    QPushButton *m_pOkButton = nullptr;
    QPushButton *m_pCancelButton = nullptr;
};
