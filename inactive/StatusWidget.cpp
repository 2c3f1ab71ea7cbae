/*
 * Shows one line of text in a framed label that fills the whole widget; the label is created once
 * and later calls replace its text.
 */
#include "inactive/StatusWidget.h"

#include <QHBoxLayout>
#include <QLabel>

StatusWidget::StatusWidget(QWidget *parent)
    : QWidget(parent)
{
    m_pLayout = new QHBoxLayout(this);
    // Without margins the sunken frame reaches the widget's edges.
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLabelLocalInfo = new QLabel(this);
    m_pLabelLocalInfo->setObjectName(QStringLiteral("labelLocalInfo"));
    m_pLabelLocalInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pLabelLocalInfo->setFrameShape(QFrame::Panel);
    m_pLabelLocalInfo->setFrameShadow(QFrame::Sunken);
    m_pLayout->addWidget(m_pLabelLocalInfo);
}

StatusWidget::~StatusWidget() = default;

void StatusWidget::setLocalInfo(const QString &text)
{
    m_pLabelLocalInfo->setText(text);
}
