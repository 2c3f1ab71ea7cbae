#pragma once
// The result-table parameters dialog. This build carries its interface with the main window;
// the form is built by the parameter-dialogs work.

#include <QDialog>

class ResultTableParamDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ResultTableParamDialog(QWidget *parent = nullptr);

signals:
    void sigHeaderInfoChanged();
};
