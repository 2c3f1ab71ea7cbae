#include "reports/PrintOptionDialog.h"

PrintOptionDialog::PrintOptionDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("打印选项"));
}
