// The image-filter parameters dialog: its form, presets and read-back, the refusal of values
// that do not fit the 16-bit header fields, confirm and cancel, English texts.
#include "common/UiResources.h"
#include "dialogs/ImageFilterDialog.h"

#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

// Drives the dialog through its child widgets. The helpers find them by object name, so a widget
// renamed in the dialog comes back as null here. Test functions build their own parentless dialog,
// so the interface language is the one thing that carries over between them.
class TstImageFilterDialog : public QObject
{
    Q_OBJECT

    static QLineEdit *edit(ImageFilterDialog &d, const char *name) { return d.findChild<QLineEdit *>(name); }
    static QRadioButton *radio(ImageFilterDialog &d, const char *name) { return d.findChild<QRadioButton *>(name); }
    static QPushButton *button(ImageFilterDialog &d, const char *name) { return d.findChild<QPushButton *>(name); }

private slots:
    void initTestCase() { initUiResources(); }
    // Runs after every test function, even one whose failed check returned early, so
    // englishTexts() cannot leave English behind for the Chinese comparisons.
    void cleanup() { uitest::setLanguage("zh_CN"); }

    void builtWithItsInitialValues()
    {
        ImageFilterDialog d(nullptr);
        QCOMPARE(d.windowTitle(), QStringLiteral("图像滤波参数"));
        // The getters return stored values, not what the edits hold: param1() gives 100 here while
        // its edit shows 200.
        QCOMPARE(d.param1(), 100);
        QCOMPARE(d.param2(), 300);
        QCOMPARE(d.isForward(), false);
        // The first edit shows 200 until a caller presets it.
        QCOMPARE(edit(d, "param1Edit")->text(), QStringLiteral("200"));
        QCOMPARE(edit(d, "param2Edit")->text(), QStringLiteral("300"));
        QVERIFY(radio(d, "backwardRadio")->isChecked());
        QVERIFY(!radio(d, "forwardRadio")->isChecked());
        QCOMPARE(radio(d, "forwardRadio")->text(), QStringLiteral("向前滤波"));
        QCOMPARE(radio(d, "backwardRadio")->text(), QStringLiteral("向后滤波"));
        QCOMPARE(button(d, "okButton")->text(), QStringLiteral("确定"));
        QCOMPARE(button(d, "cancelButton")->text(), QStringLiteral("取消"));
        auto *form = d.findChild<QFormLayout *>();
        QCOMPARE(qobject_cast<QLabel *>(form->itemAt(0, QFormLayout::LabelRole)->widget())->text(), QStringLiteral("参数1"));
        QCOMPARE(qobject_cast<QLabel *>(form->itemAt(1, QFormLayout::LabelRole)->widget())->text(), QStringLiteral("参数2"));
        // Ties the label of row 0 to the right edit; the label texts alone would still pass if the
        // two fields were swapped.
        QCOMPARE(form->itemAt(0, QFormLayout::FieldRole)->widget(), edit(d, "param1Edit"));
    }

    void settersShowTheValues()
    {
        ImageFilterDialog d(nullptr);
        d.setParam1(-120);
        d.setParam2(32767);
        d.setForward(true);
        QCOMPARE(edit(d, "param1Edit")->text(), QStringLiteral("-120"));
        QCOMPARE(edit(d, "param2Edit")->text(), QStringLiteral("32767"));
        QVERIFY(radio(d, "forwardRadio")->isChecked());
        QVERIFY(!radio(d, "backwardRadio")->isChecked());
        QCOMPARE(d.param1(), -120);
        QCOMPARE(d.param2(), 32767);
        QVERIFY(d.isForward());
        // Going back must check the other button, because unchecking the selected button of an
        // exclusive pair has no effect in Qt.
        d.setForward(false);
        QVERIFY(radio(d, "backwardRadio")->isChecked());
        QVERIFY(!radio(d, "forwardRadio")->isChecked());
    }

    // What the edits let through: the header keeps 16 bits, so anything outside them is
    // refused while typing instead of being wrapped when stored.
    void editsRefuseWhatDoesNotFit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::newRow("in range") << "150" << int(QValidator::Acceptable);
        QTest::newRow("lowest") << "-32768" << int(QValidator::Acceptable);
        QTest::newRow("highest") << "32767" << int(QValidator::Acceptable);
        // Invalid, not Intermediate, is what matters from here on: a line edit drops a keystroke
        // that makes its text Invalid but lets Intermediate text stand.
        QTest::newRow("above") << "32768" << int(QValidator::Invalid);
        QTest::newRow("70000") << "70000" << int(QValidator::Invalid);
        QTest::newRow("below") << "-32769" << int(QValidator::Invalid);
        QTest::newRow("grouped") << "1,000" << int(QValidator::Invalid);
        QTest::newRow("letters") << "12a" << int(QValidator::Invalid);
        QTest::newRow("fraction") << "1.5" << int(QValidator::Invalid);
        // Intermediate keeps these two typable. Without it the edit could not be emptied by
        // deleting, nor could -120 be started with its sign.
        QTest::newRow("empty") << "" << int(QValidator::Intermediate);
        QTest::newRow("sign only") << "-" << int(QValidator::Intermediate);
    }
    void editsRefuseWhatDoesNotFit()
    {
        QFETCH(QString, text);
        ImageFilterDialog d(nullptr);
        for (const char *name : {"param1Edit", "param2Edit"}) {
            const QValidator *v = edit(d, name)->validator();
            QVERIFY(v);
            // validate() takes its text and cursor by non-const reference and may change both, so
            // each edit gets a fresh copy of the row's text.
            QString t = text;
            int pos = t.size();
            QFETCH(int, state);
            QCOMPARE(int(v->validate(t, pos)), state);
        }
    }

    void typingPastTheRangeStopsAtTheLastFittingText()
    {
        ImageFilterDialog d(nullptr);
        QLineEdit *e = edit(d, "param1Edit");
        e->clear();
        // Key events pass through the validator, which setText() does not. 7, 70, 700 and 7000
        // fit; the fifth digit would make 70000 and is dropped, leaving 7000.
        QTest::keyClicks(e, "70000");
        QCOMPARE(e->text(), QStringLiteral("7000"));
    }

    void confirmReadsTheForm_data()
    {
        QTest::addColumn<QString>("text1");
        QTest::addColumn<QString>("text2");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("param1");
        QTest::addColumn<int>("param2");
        QTest::newRow("typed") << "150" << "-20" << true << 150 << -20;
        // Text that holds no number reads as 0 on confirm. The preset of 100 set below does not
        // come back.
        QTest::newRow("emptied first") << "" << "300" << false << 0 << 300;
        QTest::newRow("sign only") << "-" << "" << true << 0 << 0;
    }
    void confirmReadsTheForm()
    {
        ImageFilterDialog d(nullptr);
        d.setParam1(100);
        d.setParam2(300);
        d.setForward(false);
        QFETCH(QString, text1);
        edit(d, "param1Edit")->setText(text1);
        QFETCH(QString, text2);
        edit(d, "param2Edit")->setText(text2);
        QFETCH(bool, forward);
        (forward ? radio(d, "forwardRadio") : radio(d, "backwardRadio"))->setChecked(true);
        // exec() blocks, so the click is queued first and fires once the dialog's own event loop
        // runs. With the dialog as context, the timer dies with it.
        QTimer::singleShot(0, &d, [&d] { QTest::mouseClick(button(d, "okButton"), Qt::LeftButton); });
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        QFETCH(int, param1);
        QCOMPARE(d.param1(), param1);
        QFETCH(int, param2);
        QCOMPARE(d.param2(), param2);
        QCOMPARE(d.isForward(), forward);
    }

    void cancelKeepsThePresetValues()
    {
        ImageFilterDialog d(nullptr);
        d.setParam1(111);
        d.setParam2(222);
        d.setForward(true);
        // These changes touch only the widgets. The getters take them over on confirm, so after a
        // cancel they still return 111, 222 and forward.
        edit(d, "param1Edit")->setText("5");
        radio(d, "backwardRadio")->setChecked(true);
        QTimer::singleShot(0, &d, [&d] { QTest::mouseClick(button(d, "cancelButton"), Qt::LeftButton); });
        QCOMPARE(d.exec(), int(QDialog::Rejected));
        QCOMPARE(d.param1(), 111);
        QCOMPARE(d.param2(), 222);
        QVERIFY(d.isForward());
    }

    void englishTexts()
    {
        // Set before the dialog is built, so this covers texts chosen at construction, not a
        // language switch in an open dialog.
        uitest::setLanguage("en_US");
        ImageFilterDialog d(nullptr);
        QCOMPARE(d.windowTitle(), QStringLiteral("Image Filtering Params"));
        auto *form = d.findChild<QFormLayout *>();
        QCOMPARE(qobject_cast<QLabel *>(form->itemAt(0, QFormLayout::LabelRole)->widget())->text(), QStringLiteral("Param 1"));
        QCOMPARE(qobject_cast<QLabel *>(form->itemAt(1, QFormLayout::LabelRole)->widget())->text(), QStringLiteral("Param 2"));
        QCOMPARE(radio(d, "forwardRadio")->text(), QStringLiteral("Forward Filtering"));
        QCOMPARE(radio(d, "backwardRadio")->text(), QStringLiteral("Backward Filtering"));
        QCOMPARE(button(d, "okButton")->text(), QStringLiteral("OK"));
        QCOMPARE(button(d, "cancelButton")->text(), QStringLiteral("Cancel"));
    }
};

// Supplies main() with a QApplication. The .moc include below is needed because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_MAIN(TstImageFilterDialog)
#include "tst_imagefilterdialog.moc"
