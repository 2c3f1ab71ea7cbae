// The date field: today's date at first, the calendar on every focus-in (answered through the
// modal seam), the picked date kept between openings, where the focus goes afterwards, and a
// field alone in its window that must not reopen its calendar when the window comes back.
#include "InactiveShots.h"
#include "inactive/DateLineEdit.h"
#include "widgets/ModalSeam.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

QCalendarWidget *calendarOf(QDialog *dialog)
{
    return dialog->findChild<QCalendarWidget *>(QStringLiteral("calendarWidget"));
}

// A window holding the field, a label and a second field that can be the focus target.
struct Form
{
    QWidget window;
    QWidget *box = new QWidget(&window);
    DateLineEdit *date = new DateLineEdit(box);
    QLineEdit *next = new QLineEdit(&window);

    Form()
    {
        auto *layout = new QVBoxLayout(&window);
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->addWidget(new QLabel(QStringLiteral("检测日期:"), box));
        boxLayout->addWidget(date);
        layout->addWidget(box);
        layout->addWidget(next);
        window.resize(320, 120);
    }
    bool show()
    {
        // The window gives its first focus to the second field, not to the date field.
        next->setFocus();
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        // Set by hand: without a window manager (Xvfb) nothing activates a window.
        QApplication::setActiveWindow(&window);
        return QApplication::activeWindow() == &window;
    }
    // The user reaches the field: a focus-in that opens the calendar.
    void enter()
    {
        next->setFocus(Qt::OtherFocusReason);
        date->setFocus(Qt::TabFocusReason);
        // What a window manager does once a shown calendar has gone.
        QApplication::setActiveWindow(&window);
    }
};

} // namespace

class TstDateLineEdit : public QObject
{
    Q_OBJECT

private:
    int m_opened = 0;
    QDate m_dateAtOpening;

    // Runs the real calendar modally and closes it with Escape.
    void answerWithEscape()
    {
        Modal::setHandler([this](QDialog *dialog) {
            ++m_opened;
            m_dateAtOpening = calendarOf(dialog)->selectedDate();
            QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog, Qt::Key_Escape); });
            return dialog->exec();
        });
    }
    // Picks date in the calendar and presses its OK button.
    void answerWithPick(const QDate &date)
    {
        Modal::setHandler([this, date](QDialog *dialog) {
            ++m_opened;
            m_dateAtOpening = calendarOf(dialog)->selectedDate();
            calendarOf(dialog)->setSelectedDate(date);
            dialog->findChild<QPushButton *>(QStringLiteral("btnOK_2"))->click();
            return dialog->result();
        });
    }

private slots:
    void init()
    {
        m_opened = 0;
        m_dateAtOpening = QDate();
        // Until a test answers otherwise, a calendar is counted and closed, never left open.
        Modal::setHandler([this](QDialog *) {
            ++m_opened;
            return int(QDialog::Rejected);
        });
    }
    void cleanup() { Modal::setHandler({}); }

    void newFieldShowsToday()
    {
        DateLineEdit date;
        QCOMPARE(date.text(), QDate::currentDate().toString(QStringLiteral("yyyy-M-d")));
        QCOMPARE(date.selectedDate(), QDate::currentDate());
        date.setText(QStringLiteral("typed"));
        date.setCurrentDate();
        QCOMPARE(date.text(), QDate::currentDate().toString(QStringLiteral("yyyy-M-d")));
    }

    void pickedDateIsWrittenWithoutLeadingZeros_data()
    {
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QString>("text");
        QTest::newRow("7 March 2024") << QDate(2024, 3, 7) << QStringLiteral("2024-3-7");
        QTest::newRow("25 December 2024") << QDate(2024, 12, 25) << QStringLiteral("2024-12-25");
        QTest::newRow("9 January 2025") << QDate(2025, 1, 9) << QStringLiteral("2025-1-9");
        QTest::newRow("year 998") << QDate(998, 10, 1) << QStringLiteral("0998-10-1");
    }

    void pickedDateIsWrittenWithoutLeadingZeros()
    {
        QFETCH(QDate, picked);
        QFETCH(QString, text);
        Form f;
        QVERIFY(f.show());
        answerWithPick(picked);
        f.enter();
        QCOMPARE(m_opened, 1);
        QCOMPARE(f.date->text(), text);
        QCOMPARE(f.date->selectedDate(), picked);
    }

    void escapeStillTakesTheCalendarsDate()
    {
        Form f;
        QVERIFY(f.show());
        f.date->setText(QStringLiteral("2020-1-1"));
        answerWithEscape();
        f.enter();
        QCOMPARE(m_opened, 1);
        QCOMPARE(m_dateAtOpening, QDate::currentDate());
        QCOMPARE(f.date->text(), QDate::currentDate().toString(QStringLiteral("yyyy-M-d")));
    }

    void pickStaysSelectedWhateverIsTyped()
    {
        Form f;
        QVERIFY(f.show());
        answerWithPick(QDate(2025, 1, 9));
        f.enter();
        QCOMPARE(f.date->text(), QStringLiteral("2025-1-9"));

        f.date->setText(QStringLiteral("2030-6-6"));
        answerWithEscape();
        f.enter();
        QCOMPARE(m_opened, 2);
        QCOMPARE(m_dateAtOpening, QDate(2025, 1, 9));
        QCOMPARE(f.date->text(), QStringLiteral("2025-1-9"));
        // Writing today's date again does not move the calendar.
        f.date->setCurrentDate();
        QCOMPARE(f.date->selectedDate(), QDate(2025, 1, 9));
    }

    void focusGoesToTheTargetOrTheParent()
    {
        Form f;
        QVERIFY(f.show());
        answerWithEscape();

        f.enter();
        QCOMPARE(QApplication::focusWidget(), f.box);
        QVERIFY(!f.date->hasFocus());

        f.date->setFocusTarget(f.next);
        f.enter();
        QCOMPARE(m_opened, 2);
        QCOMPARE(QApplication::focusWidget(), f.next);

        f.date->clearFocusTarget();
        f.enter();
        QCOMPARE(QApplication::focusWidget(), f.box);

        // Resetting the date also forgets the target.
        f.date->setFocusTarget(f.next);
        f.date->setText(QStringLiteral("typed"));
        f.date->resetDate();
        QCOMPARE(f.date->text(), QDate::currentDate().toString(QStringLiteral("yyyy-M-d")));
        f.enter();
        QCOMPARE(QApplication::focusWidget(), f.box);

        // A target destroyed meanwhile: the parent takes the focus.
        auto *gone = new QLineEdit(&f.window);
        f.date->setFocusTarget(gone);
        delete gone;
        f.enter();
        QCOMPARE(m_opened, 5);
        QCOMPARE(QApplication::focusWidget(), f.box);
    }

    void focusInWhileTheCalendarIsOpenOpensNoSecond()
    {
        Form f;
        QVERIFY(f.show());
        Modal::setHandler([this, &f](QDialog *) {
            ++m_opened;
            QFocusEvent again(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(f.date, &again);
            return int(QDialog::Rejected);
        });
        f.enter();
        QCOMPARE(m_opened, 1);
    }

    // Alone in its window, the field has nowhere to send the focus. When the calendar closes
    // the window is activated again and would hand the focus back to the field: that must not
    // open the calendar again (it would without end), while a later entry by the user does.
    void fieldAloneDoesNotReopenWhenItsWindowReturns()
    {
        DateLineEdit date;
        date.setText(QStringLiteral("typed"));
        date.show();
        QVERIFY(QTest::qWaitForWindowExposed(&date));
        QApplication::setActiveWindow(&date);
        QCOMPARE(QApplication::activeWindow(), &date);
        if (m_opened == 0) // not every platform activates a window on show
            date.setFocus(Qt::MouseFocusReason);
        QCOMPARE(m_opened, 1);
        QCOMPARE(date.text(), QDate::currentDate().toString(QStringLiteral("yyyy-M-d")));
        QVERIFY(!date.hasFocus());

        // What a window manager does once the calendar has gone.
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QApplication::setActiveWindow(&other);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), &other);
        QApplication::setActiveWindow(&date);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), &date);
        QCOMPARE(m_opened, 1);
        QVERIFY(!date.hasFocus());

        date.setFocus(Qt::MouseFocusReason);
        QCOMPARE(m_opened, 2);
    }

    void shownInAForm()
    {
        Form f;
        QVERIFY(f.show());
        answerWithPick(QDate(2025, 1, 9));
        f.enter();
        QVERIFY(inactiveshots::grab(&f.window, QStringLiteral("datelineedit")));
    }
};

QTEST_MAIN(TstDateLineEdit)
#include "tst_datelineedit.moc"
