#pragma once
// A notice the status bar keeps readable: placed as a permanent widget, so the status tips of
// menus and tool buttons the pointer crosses never replace it, as they replace a temporary
// message. It shows until it is dismissed or its time has passed.

#include <QLabel>
#include <QTimer>

class StatusNotice : public QLabel
{
    Q_OBJECT
public:
    explicit StatusNotice(QWidget *parent = nullptr);
    ~StatusNotice() override = default;

    // Shows text for timeoutMs from now (a notice shown again starts its time anew).
    void showNotice(const QString &text, int timeoutMs);
    void dismiss();

private:
    QTimer m_timer;
};
