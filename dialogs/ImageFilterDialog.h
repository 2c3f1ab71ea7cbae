#pragma once
// The image-filter parameters: two thresholds and the search direction. The dialog knows
// nothing of files: the caller presets the values, and after "确定" reads them back.
// Both thresholds are kept in 16-bit header fields, so the edits refuse what does not fit.

#include <QDialog>

class QFormLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

class ImageFilterDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ImageFilterDialog(QWidget *parent = nullptr);
    ~ImageFilterDialog() override = default;

    void setParam1(int value);
    void setParam2(int value);
    void setForward(bool forward);
    // The values last set, or those taken from the form when "确定" was pressed.
    int param1() const { return m_nParam1; }
    int param2() const { return m_nParam2; }
    bool isForward() const { return m_bForward; }

private:
    QVBoxLayout *outerLayout();
    QFormLayout *formLayout();
    QLineEdit *param1Edit();
    QLineEdit *param2Edit();
    QRadioButton *forwardRadio();
    QRadioButton *backwardRadio();
    QPushButton *okButton();
    QPushButton *cancelButton();
    QLineEdit *makeParamEdit(const QString &name, const QString &text);
    void onConfirm();

    int m_nParam1 = 100;
    int m_nParam2 = 300;
    bool m_bForward = false;

    QVBoxLayout *m_pOuterLayout = nullptr;
    QFormLayout *m_pFormLayout = nullptr;
    QLineEdit *m_pParam1Edit = nullptr;
    QLineEdit *m_pParam2Edit = nullptr;
    QRadioButton *m_pForwardRadio = nullptr;
    QRadioButton *m_pBackwardRadio = nullptr;
    QPushButton *m_pOkButton = nullptr;
    QPushButton *m_pCancelButton = nullptr;
};
