#pragma once
// A one-line information panel: one sunken, left-aligned label.

#include <QWidget>

class QHBoxLayout;
class QLabel;

class StatusWidget : public QWidget
{
    Q_OBJECT
public:
    explicit StatusWidget(QWidget *parent = nullptr);
    ~StatusWidget() override;

    void setLocalInfo(const QString &text);

private:
    QHBoxLayout *m_pLayout = nullptr;
    QLabel *m_pLabelLocalInfo = nullptr;
};
