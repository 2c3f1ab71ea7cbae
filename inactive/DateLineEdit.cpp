#include "inactive/DateLineEdit.h"

#include "widgets/ModalSeam.h"

#include <QFocusEvent>

namespace {
const QString kDateFormat = QStringLiteral("yyyy-M-d");
}

DateLineEdit::DateLineEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_calendarDialog(nullptr)
{
    clearFocusTarget();
    setCurrentDate();
}

DateLineEdit::~DateLineEdit() = default;

void DateLineEdit::setCurrentDate()
{
    setText(QDate::currentDate().toString(kDateFormat));
}

void DateLineEdit::resetDate()
{
    clearFocusTarget();
    setCurrentDate();
}

QDate DateLineEdit::selectedDate() const
{
    return m_calendarDialog.selectedDate();
}

void DateLineEdit::setFocusTarget(QWidget *target)
{
    m_pFocusTarget = target;
}

void DateLineEdit::clearFocusTarget()
{
    m_pFocusTarget = nullptr;
}

void DateLineEdit::focusInEvent(QFocusEvent *event)
{
    // A field alone in its window gets the focus back from its window when the calendar closes
    // and the window is activated again; that return opens no second calendar.
    if (m_bFocusGivenUp) {
        m_bFocusGivenUp = false;
        if (event->reason() == Qt::ActiveWindowFocusReason) {
            clearFocus();
            return;
        }
    }
    // A focus-in while the calendar is open (the field is given the focus by code) opens no
    // second calendar.
    if (m_bCalendarOpen)
        return;
    m_bCalendarOpen = true;
    // Closing the calendar in any way takes its date.
    Modal::exec(&m_calendarDialog);
    setText(m_calendarDialog.selectedDate().toString(kDateFormat));
    m_bCalendarOpen = false;

    QWidget *next = m_pFocusTarget ? m_pFocusTarget.data() : parentWidget();
    if (next) {
        next->setFocus(Qt::OtherFocusReason);
    } else {
        // Nowhere to send the focus: the field gives it up.
        clearFocus();
        m_bFocusGivenUp = true;
    }
}
