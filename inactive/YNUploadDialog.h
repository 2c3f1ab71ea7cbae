#pragma once
// A form that shows the result values of one hole or trench read-only and asks for an image
// file and an Excel workbook to go with them. Its confirm button only checks that both paths
// are filled and accepts; the form sends nothing anywhere.

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QTextEdit;

class YNUploadDialog : public QDialog
{
    Q_OBJECT
public:
    explicit YNUploadDialog(QWidget *parent = nullptr);
    ~YNUploadDialog() override;

    // Items 0..7 into the eight value rows, 8 into the processing time, 9 into the quality
    // text. The form takes ten; a shorter list fills the fields it reaches and leaves the rest.
    void setData(const QStringList &values);
    QString imagePath() const;
    QString excelPath() const;

    // Asks for an image (excel false) or a workbook and returns the chosen path when the file
    // exists, an empty string otherwise. Starts in the last used directory.
    static QString selectFile(QWidget *parent, bool excel);

private slots:
    void on_btnSelectGrayImage_clicked();
    void on_btnSelectExcel_clicked();
    void on_btnConfirm_clicked();
    void on_btnCancel_clicked();

private:
    static constexpr int kValueRows = 8;

    QLineEdit *m_pValueEdits[kValueRows] = {};
    QLineEdit *m_pProcessTimeEdit = nullptr;
    QLineEdit *m_pImagePathEdit = nullptr;
    QLineEdit *m_pExcelPathEdit = nullptr;
    QTextEdit *m_pQualityEdit = nullptr;
    QPushButton *m_pBtnSelectGrayImage = nullptr;
    QPushButton *m_pBtnSelectExcel = nullptr;
    QPushButton *m_pBtnCancel = nullptr;
    QPushButton *m_pBtnConfirm = nullptr;
};
