#include "dialogs/GainSettingWidget.h"

GainSettingWidget::GainSettingWidget(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(tr("增益设置"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
}

void GainSettingWidget::setTestStandard(int index)
{
    if (index == m_nTestStandard)
        return;
    m_nTestStandard = index;
    emit sigTestStandardChanged(index);
}
