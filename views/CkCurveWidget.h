#pragma once
// An empty widget class kept with the hole page's sources; nothing builds one.

#include <QWidget>

class CkCurveWidget : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};
