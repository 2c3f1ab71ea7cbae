#pragma once
// The calendar of the date field: a frameless dialog with a month calendar and an OK button.
// It always shows Chinese month and day names, whatever language the program uses.

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QHBoxLayout;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

class CalendarDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CalendarDialog(QWidget *parent = nullptr);
    ~CalendarDialog() override;

    QDate selectedDate() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setupUi();

    QVBoxLayout *verticalLayout = nullptr;
    QCalendarWidget *calendarWidget = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QSpacerItem *horizontalSpacer = nullptr;
    QPushButton *btnOK_2 = nullptr;
};
