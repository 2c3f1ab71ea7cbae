#pragma once
// The print content options dialog. This build carries its interface with the main window;
// the form is built by the reports work.

#include <QDialog>

class PrintOptionDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PrintOptionDialog(QWidget *parent = nullptr);
};
