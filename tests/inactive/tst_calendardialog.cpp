// The calendar of the date field: its form, the frameless window, the Chinese names on every
// showing whatever the program's language, the OK button and its English texts.
#include "InactiveShots.h"
#include "inactive/CalendarDialog.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

class TstCalendarDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(fyk); }

    void formAsBuilt()
    {
        CalendarDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("CalendarDialog"));
        QCOMPARE(dialog.size(), QSize(697, 368));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
        // No hint but the frameless one (a widget without parent is a window anyway).
        QCOMPARE(dialog.windowFlags() & ~Qt::WindowType_Mask, Qt::WindowFlags(Qt::FramelessWindowHint));
        QCOMPARE(dialog.styleSheet(),
                 QStringLiteral("QDialog\n{\nborder-radius:0px;\nborder:2px solid rgb(24, 131, 215);\n}"));

        auto *calendar = dialog.findChild<QCalendarWidget *>(QStringLiteral("calendarWidget"));
        QVERIFY(calendar);
        QVERIFY(calendar->isGridVisible());
        QCOMPARE(calendar->styleSheet(), QStringLiteral("QCalendarWidget QToolButton {\n\theight: 40px;\n\twidth: 150px;\n"
                                                        "\tfont-size: 24px;\n\ticon-size: 40px, 40px;\n}\n"));
        QCOMPARE(calendar->selectedDate(), QDate::currentDate());
        QCOMPARE(dialog.selectedDate(), QDate::currentDate());

        auto *vertical = dialog.findChild<QVBoxLayout *>(QStringLiteral("verticalLayout"));
        auto *horizontal = dialog.findChild<QHBoxLayout *>(QStringLiteral("horizontalLayout"));
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btnOK_2"));
        QVERIFY(vertical && horizontal && ok);
        QCOMPARE(vertical->itemAt(0)->widget(), calendar);
        QCOMPARE(vertical->itemAt(1)->layout(), horizontal);
        QVERIFY(horizontal->itemAt(0)->spacerItem());
        QCOMPARE(horizontal->itemAt(0)->spacerItem()->sizeHint(), QSize(40, 20));
        QVERIFY(horizontal->itemAt(0)->expandingDirections() & Qt::Horizontal);
        QCOMPARE(horizontal->itemAt(1)->widget(), ok);
        QCOMPARE(horizontal->stretch(0), 1);
        QCOMPARE(horizontal->stretch(1), 1);
        QCOMPARE(ok->text(), QStringLiteral("确定"));
        QCOMPARE(ok->minimumSize(), QSize(80, 40));
    }

    void namesAreChineseOnEveryShowing()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        CalendarDialog dialog;
        auto *calendar = dialog.findChild<QCalendarWidget *>(QStringLiteral("calendarWidget"));
        QCOMPARE(calendar->locale().language(), QLocale::English);
        calendar->setSelectedDate(QDate(2025, 1, 9));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(calendar->locale().language(), QLocale::Chinese);
        QCOMPARE(calendar->locale().monthName(1), QStringLiteral("一月"));
        QVERIFY(inactiveshots::grab(&dialog, QStringLiteral("calendardialog")));

        dialog.hide();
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
        QCoreApplication::installTranslator(&translator);
        CalendarDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("btnOK_2"))->text(), QStringLiteral("OK"));
        QCoreApplication::removeTranslator(&translator);
    }
};

QTEST_MAIN(TstCalendarDialog)
#include "tst_calendardialog.moc"
