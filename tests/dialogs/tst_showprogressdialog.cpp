// The export progress overlay: its frame, children and sizes, the five operations, and the
// button rule (accept only on this class's "确定") in Chinese and in English, through exec().
#include "common/UiResources.h"
#include "core/FykGlobals.h"
#include "dialogs/ShowProgressDialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

class TstShowProgressDialog : public QObject
{
    Q_OBJECT

    static QLabel *text(ShowProgressDialog &d) { return d.findChild<QLabel *>("progressText"); }
    static QProgressBar *bar(ShowProgressDialog &d) { return d.findChild<QProgressBar *>("progressBar"); }
    static QPushButton *button(ShowProgressDialog &d) { return d.findChild<QPushButton *>("progressButton"); }

private slots:
    void initTestCase() { initUiResources(); }
    void cleanup()
    {
        uitest::setLanguage("zh_CN");
        setScreenScaleFactor(1.0);
    }

    void builtAsDesigned()
    {
        ShowProgressDialog d(nullptr);
        QCOMPARE(d.windowFlags(), Qt::Dialog | Qt::FramelessWindowHint);
        QCOMPARE(text(d)->text(), QStringLiteral("请等待"));
        QCOMPARE(text(d)->font().pixelSize(), 26);
        QCOMPARE(text(d)->styleSheet(), QStringLiteral("color: white;"));
        QCOMPARE(bar(d)->minimum(), 0);
        QCOMPARE(bar(d)->maximum(), 100);
        QCOMPARE(bar(d)->value(), 0);
        QCOMPARE(bar(d)->alignment(), Qt::AlignCenter);
        QCOMPARE(button(d)->text(), QStringLiteral("取消"));
        QCOMPARE(button(d)->size(), QSize(236, 50));

        // Black panel above the button row, nothing between them.
        auto *main = qobject_cast<QVBoxLayout *>(d.layout());
        QVERIFY(main);
        QCOMPARE(main->spacing(), 0);
        QCOMPARE(main->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(main->count(), 2);
        QWidget *panel = main->itemAt(0)->widget();
        QVERIFY(panel);
        QCOMPARE(panel->styleSheet(), QStringLiteral("background-color: black;"));
        QCOMPARE(text(d)->parentWidget(), panel);
        QCOMPARE(bar(d)->parentWidget(), panel);
        QCOMPARE(panel->layout()->contentsMargins(), QMargins(10, 10, 10, 10));
        QCOMPARE(panel->layout()->spacing(), 10);
        QVERIFY(main->itemAt(1)->layout()->indexOf(button(d)) == 0);
    }

    void sizesFollowTheScreenFactor_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QSize>("hint");
        QTest::addColumn<QSize>("buttonSize");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("1") << 1.0 << QSize(375, 210) << QSize(236, 50) << 26;
        // 562.5 and 37.5 round up
        QTest::newRow("1.5") << 1.5 << QSize(563, 315) << QSize(354, 75) << 39;
    }
    void sizesFollowTheScreenFactor()
    {
        QFETCH(double, factor);
        setScreenScaleFactor(factor);
        ShowProgressDialog d(nullptr);
        QFETCH(QSize, hint);
        QCOMPARE(d.sizeHint(), hint);
        QFETCH(QSize, buttonSize);
        QCOMPARE(button(d)->size(), buttonSize);
        QFETCH(int, pixelSize);
        QCOMPARE(text(d)->font().pixelSize(), pixelSize);
    }

    void operationsReachTheirChildren()
    {
        ShowProgressDialog d(nullptr);
        d.setText("正在导出Excel");
        d.setRange(0, 200);
        d.setValue(150);
        d.setButtonText("确定");
        QCOMPARE(text(d)->text(), QStringLiteral("正在导出Excel"));
        QCOMPARE(bar(d)->maximum(), 200);
        QCOMPARE(bar(d)->value(), 150);
        QCOMPARE(button(d)->text(), QStringLiteral("确定"));
    }

    // Who sets the button text, in which language, and what exec() then returns.
    void buttonAcceptsOnlyOnItsOwnOk_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("setBy"); // "" keeps the initial text
        QTest::addColumn<int>("result");
        for (const char *lang : {"zh_CN", "en_US"}) {
            const QByteArray l(lang);
            QTest::newRow(l + " initial cancel") << lang << "" << int(QDialog::Rejected);
            QTest::newRow(l + " own ok") << lang << "ShowProgressDialog" << int(QDialog::Accepted);
            // The main window sets the text from its own catalogue context.
            QTest::newRow(l + " window ok") << lang << "MainWindow" << int(QDialog::Accepted);
            QTest::newRow(l + " window cancel") << lang << "MainWindow:取消" << int(QDialog::Rejected);
        }
        // A text of the other language is no "确定" of this one.
        QTest::newRow("zh_CN English OK") << "zh_CN" << "literal:OK" << int(QDialog::Rejected);
        QTest::newRow("en_US Chinese ok") << "en_US" << "literal:确定" << int(QDialog::Rejected);
    }
    void buttonAcceptsOnlyOnItsOwnOk()
    {
        QFETCH(QString, lang);
        QFETCH(QString, setBy);
        uitest::setLanguage(lang);
        ShowProgressDialog d(nullptr);
        if (setBy == "ShowProgressDialog")
            d.setButtonText(ShowProgressDialog::acceptText());
        else if (setBy == "MainWindow")
            d.setButtonText(QCoreApplication::translate("MainWindow", "确定"));
        else if (setBy == "MainWindow:取消")
            d.setButtonText(QCoreApplication::translate("MainWindow", "取消"));
        else if (setBy.startsWith("literal:"))
            d.setButtonText(setBy.mid(8));
        QTimer::singleShot(0, &d, &ShowProgressDialog::clickButton);
        QFETCH(int, result);
        QCOMPARE(d.exec(), result);
    }

    void englishTexts()
    {
        uitest::setLanguage("en_US");
        ShowProgressDialog d(nullptr);
        QCOMPARE(text(d)->text(), QStringLiteral("Please Wait"));
        QCOMPARE(button(d)->text(), QStringLiteral("Cancel"));
        QCOMPARE(ShowProgressDialog::acceptText(), QStringLiteral("OK"));
    }

    // A failed export leaves the overlay open on "确定"; a later press accepts it, and the
    // overlay can be run again afterwards (it stays a hidden child between runs).
    void waitsForThePressAfterAFailure()
    {
        QWidget parent;
        auto *d = new ShowProgressDialog(&parent);
        d->setButtonText(ShowProgressDialog::acceptText());
        QTimer::singleShot(0, d, [d] {
            QVERIFY(d->isVisible());
            QTest::mouseClick(button(*d), Qt::LeftButton);
        });
        QCOMPARE(d->exec(), int(QDialog::Accepted));
        QVERIFY(d->isHidden());
        QCOMPARE(d->parent(), &parent);
        d->setValue(40); // a late value still reaches a living overlay
        QCOMPARE(bar(*d)->value(), 40);
    }
};

QTEST_MAIN(TstShowProgressDialog)
#include "tst_showprogressdialog.moc"
