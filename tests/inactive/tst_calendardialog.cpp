// The calendar of the date field: the day chosen on it, the Chinese names on every showing
// whatever the program's language, the OK button and its English texts.
#include "InactiveShots.h"
#include "inactive/CalendarDialog.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

// Drives the dialog as a user would: each test builds its own dialog, finds the calendar and the
// button among its children, clicks them with simulated mouse events and reads the result back.
// Windows have to be exposed before they are clicked or grabbed. The default locale and the
// installed translator belong to the whole process, so the tests that change them put them back at
// the end.
class TstCalendarDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt needs this call when resources are linked in from a static library; englishTexts reads
    // its .qm file from a resource path.
    void initTestCase() { Q_INIT_RESOURCE(fyk); }

    // The dialog opens on today; the day the user clicks on the calendar is the date the dialog
    // gives once OK is pressed.
    void givesTheDayClicked()
    {
        CalendarDialog dialog;
        const QDate today = QDate::currentDate();
        QCOMPARE(dialog.selectedDate(), today);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *calendar = dialog.findChild<QCalendarWidget *>();
        QVERIFY(calendar);
        // Day 17 or 18 of the month shown: a number the six weeks of the table hold once.
        const int day = today.day() == 17 ? 18 : 17;
        // The day differs from today, so a dialog that ignored the click would still give today
        // and fail the last comparison.
        auto *days = calendar->findChild<QAbstractItemView *>();
        QVERIFY(days);
        QModelIndex cell;
        for (int r = 0; r < days->model()->rowCount(); ++r)
            for (int c = 0; c < days->model()->columnCount(); ++c) {
                const QModelIndex i = days->model()->index(r, c);
                if (days->model()->data(i).toString() == QString::number(day)) {
                    QVERIFY2(!cell.isValid(), "the day is shown twice");
                    cell = i;
                }
            }
        QVERIFY(cell.isValid());
        // Item views take mouse events on their viewport, and visualRect is in viewport
        // coordinates.
        QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(cell).center());
        auto *ok = dialog.findChild<QPushButton *>();
        QVERIFY(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.selectedDate(), QDate(today.year(), today.month(), day));
    }

    void namesAreChineseOnEveryShowing()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        CalendarDialog dialog;
        auto *calendar = dialog.findChild<QCalendarWidget *>(QStringLiteral("calendarWidget"));
        // Still English before the first showing, so the Chinese found below comes from showing
        // the dialog, not from building it.
        QCOMPARE(calendar->locale().language(), QLocale::English);
        calendar->setSelectedDate(QDate(2025, 1, 9));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(calendar->locale().language(), QLocale::Chinese);
        QCOMPARE(calendar->locale().monthName(1), QStringLiteral("一月"));
        QVERIFY(inactiveshots::grab(&dialog, QStringLiteral("calendardialog")));

        dialog.hide();
        // Undoing the locale by hand shows that the second showing sets it again.
        calendar->setLocale(QLocale(QLocale::English));
        dialog.show();
        QCOMPARE(calendar->locale().language(), QLocale::Chinese);
        QLocale::setDefault(before);
    }

    void okAccepts()
    {
        CalendarDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnOK_2")), Qt::LeftButton);
        QCOMPARE(accepted.count(), 1);
        QVERIFY(!dialog.isVisible());
    }

    void englishTexts()
    {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/Resources/translations/lan_en.qm")));
        // Installed before the dialog is built, so that texts set during construction are already
        // translated.
        QCoreApplication::installTranslator(&translator);
        CalendarDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("btnOK_2"))->text(), QStringLiteral("OK"));
        QCoreApplication::removeTranslator(&translator);
    }
};

QTEST_MAIN(TstCalendarDialog)
#include "tst_calendardialog.moc"
