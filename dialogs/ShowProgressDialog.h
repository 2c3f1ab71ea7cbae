#pragma once
// The frameless progress overlay of the exports: a text, a bar 0..100 and one button that
// accepts when it reads "确定" and rejects otherwise.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class ShowProgressDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ShowProgressDialog(QWidget *parent = nullptr);

    void setText(const QString &text);
    void setRange(int minimum, int maximum);
    void setValue(int value);
    void setButtonText(const QString &text);
    void clickButton();

private:
    void onButtonClicked();

    QLabel *m_pLabel = nullptr;
    QProgressBar *m_pProgressBar = nullptr;
    QPushButton *m_pButton = nullptr;
};
