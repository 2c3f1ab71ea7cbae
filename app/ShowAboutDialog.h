#pragma once
// The about box: product and version line in a fixed-size dialog.

#include <QDialog>

class QLabel;
class QSpacerItem;
class QVBoxLayout;

class ShowAboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ShowAboutDialog(QWidget *parent = nullptr);
    ~ShowAboutDialog() override = default;

    // The version the box shows after "KR-Merivo V".
    static QString versionText();

protected:
    void changeEvent(QEvent *event) override;

private:
    void setupUi();

    QVBoxLayout *verticalLayout = nullptr;
    QLabel *labelSoftwareName = nullptr;
    QLabel *labelSoftwareVersion = nullptr;
};
