#pragma once
// The frameless progress overlay of the exports: a black panel with a status text and a bar,
// and one button below it. The button rejects while it reads "取消" and accepts once the
// caller has set it to this class's tr("确定"); the overlay knows nothing of the export.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

class ShowProgressDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ShowProgressDialog(QWidget *parent = nullptr);
    ~ShowProgressDialog() override = default;

    QSize sizeHint() const override;

    void setText(const QString &text);
    void setRange(int minimum, int maximum);
    void setValue(int value);
    void setButtonText(const QString &text);
    // Emits the button's clicked(false): accepts or rejects at once by the button's text.
    void clickButton();

    // The text that makes the button accept, in the current language. Callers that end the
    // overlay set the button from this, so the rule holds whatever the language.
    static QString acceptText();

private:
    QVBoxLayout *mainLayout();
    QLabel *label();
    QProgressBar *progressBar();
    QPushButton *button();
    void onButtonClicked();

    QVBoxLayout *m_pMainLayout = nullptr;
    QLabel *m_pLabel = nullptr;
    QProgressBar *m_pProgressBar = nullptr;
    QPushButton *m_pButton = nullptr;
};
