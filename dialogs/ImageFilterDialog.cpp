#include "dialogs/ImageFilterDialog.h"

ImageFilterDialog::ImageFilterDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("图像滤波参数"));
}
