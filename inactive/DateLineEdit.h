#pragma once
// A date field that opens its calendar whenever it receives the keyboard focus and takes the
// date picked there, written as "yyyy-M-d". The calendar keeps its selection between
// openings; the field's text never feeds back into it. After the calendar closes the focus
// goes on to the focus target, or else to the parent widget, so the field never keeps it; a
// field with neither clears its focus.

#include "inactive/CalendarDialog.h"

#include <QLineEdit>
#include <QPointer>

class DateLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateLineEdit(QWidget *parent = nullptr);
    ~DateLineEdit() override;

    void setCurrentDate();
    void resetDate();
    QDate selectedDate() const;
    void setFocusTarget(QWidget *target);
    void clearFocusTarget();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    CalendarDialog m_calendarDialog;
    QPointer<QWidget> m_pFocusTarget;
    bool m_bCalendarOpen = false;
    // Set when a field without focus target and parent gave the focus up after its calendar.
    bool m_bFocusGivenUp = false;
};
