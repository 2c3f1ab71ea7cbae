#include "dialogs/ResultTableParamDialog.h"

ResultTableParamDialog::ResultTableParamDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("数表参数设置"));
}
