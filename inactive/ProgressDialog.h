#pragma once
// A small always-on-top progress window: a percentage, a bar without text and a prompt line.
// Its exit button stays hidden, so the title bar's close is the only way out (a reject).

#include <QDialog>

class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;

class ProgressDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget *parent = nullptr);
    ~ProgressDialog() override;

    void clearProgress();
    void setProgress(int value);
    void setPromptText(const QString &text);

private slots:
    void on_btnExit_clicked();

private:
    QGridLayout *m_pGridLayoutMain = nullptr;
    QLabel *m_pLabelProgressName = nullptr;
    QLabel *m_pLabelProgress = nullptr;
    QLabel *m_pLabelPrompt = nullptr;
    QProgressBar *m_pProgressBar = nullptr;
    QPushButton *m_pBtnExit = nullptr;
};
