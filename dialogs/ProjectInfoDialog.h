#pragma once
// The project information dialog. This build carries its interface with the main window;
// the form is built by the parameter-dialogs work.

#include <QDialog>

class ProjectInfoDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ProjectInfoDialog(QWidget *parent = nullptr);

    void loadFromHeader() {}
    void applyToHeader() {}

signals:
    void sigHeaderInfoChanged();
    void sigSectionDistanceChanged(int sectionIdx);
};
