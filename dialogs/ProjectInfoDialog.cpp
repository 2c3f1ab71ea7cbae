#include "dialogs/ProjectInfoDialog.h"

ProjectInfoDialog::ProjectInfoDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("工程信息"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
}
