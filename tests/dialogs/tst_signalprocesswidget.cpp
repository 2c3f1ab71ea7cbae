// The signal-processing panel: its column order and controls, the signals each button sends
// with its channel, the typed steps, the groups shown per section mode, its two faces, and the
// close road, in Chinese and English.
#include "common/UiResources.h"
#include "core/FykGlobals.h"
#include "dialogs/SignalProcessWidget.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QValidator>
#include <QtTest>

// Builds a real SignalProcessWidget in each test and drives it through its public calls and
// through child widgets looked up by object name, with signal spies recording what it sends. The
// channel number 0 to 3 at the end of an object name ties a group, its step edit and its buttons
// together; it is not the column number. No panel is shared between tests, but the section mode
// and the language live outside the panel and would carry over, so cleanup() restores them. Each
// slot with a _data partner runs once for every row that the partner adds.
class TstSignalProcessWidget : public QObject
{
    Q_OBJECT

    template<typename T>
    static T *child(SignalProcessWidget &w, const QString &name)
    {
        T *c = w.findChild<T *>(name);
        // findChild matches type and name together, so a renamed child or one of another class
        // ends here. QVERIFY does a plain return and cannot be used in a function that returns a
        // value; qFatal aborts the whole run instead of handing out a null pointer.
        if (!c)
            qFatal("no child %s", qPrintable(name));
        return c;
    }
    static QLineEdit *shiftEdit(SignalProcessWidget &w, int ch) { return child<QLineEdit>(w, "shiftEdit_" + QString::number(ch)); }

private slots:
    void initTestCase() { initUiResources(); }
    // Qt Test calls this after each test function and each data row, even when a check failed and
    // left the function early. Resets placed at the end of a test would be skipped in that case.
    void cleanup()
    {
        setSectionMode(3);
        uitest::setLanguage("zh_CN");
    }

    void builtAsDesigned()
    {
        SignalProcessWidget w("平移后端清零", nullptr);
        QVERIFY(w.isFloating());
        QCOMPARE(w.windowTitle(), QStringLiteral("平移后端清零"));
        auto *grid = qobject_cast<QGridLayout *>(w.widget()->layout());
        QVERIFY(grid);
        // Columns X, X', Y, Y' whatever the mode.
        QStringList columns;
        for (int c = 0; c < 4; ++c) {
            auto *group = qobject_cast<QGroupBox *>(grid->itemAtPosition(0, c)->widget());
            QVERIFY(group);
            QVERIFY(group->title().isEmpty());
            columns << group->objectName();
        }
        QCOMPARE(columns.join(' '), QStringLiteral("group_1 group_3 group_2 group_0"));

        for (int ch = 0; ch < 4; ++ch) {
            const QString n = QString::number(ch);
            auto *group = child<QGroupBox>(w, "group_" + n);
            QStringList order;
            // Each item of the group's layout has to be a widget: a spacer or nested layout has a
            // null widget().
            for (int i = 0; i < group->layout()->count(); ++i)
                order << group->layout()->itemAt(i)->widget()->objectName();
            QCOMPARE(order.join(' '), QString("shiftLeft_%1 shiftEdit_%1 shiftRight_%1 action_%1").arg(ch));
            auto *left = child<QPushButton>(w, "shiftLeft_" + n);
            auto *right = child<QPushButton>(w, "shiftRight_" + n);
            auto *action = child<QPushButton>(w, "action_" + n);
            // The pixmap is rendered because an icon made from a missing image file is not null
            // itself; only its pixmap is.
            QVERIFY(left->text().isEmpty() && !left->icon().pixmap(32).isNull());
            QVERIFY(right->text().isEmpty() && !right->icon().pixmap(32).isNull());
            QCOMPARE(left->iconSize(), QSize(32, 32));
            QCOMPARE(right->iconSize(), QSize(32, 32));
            QCOMPARE(left->size(), QSize(40, 30));
            QCOMPARE(shiftEdit(w, ch)->size(), QSize(40, 30));
            QCOMPARE(right->size(), QSize(50, 30));
            // The height is fixed, but the width has only a lower bound, since it depends on the
            // text and the font.
            QCOMPARE(action->height(), 30);
            QVERIFY(action->width() >= 70);
            QCOMPARE(action->text(), QStringLiteral("后端清零"));
            QCOMPARE(shiftEdit(w, ch)->text(), QStringLiteral("200"));
            QCOMPARE(w.shiftValue(ch), 200);
        }
        // One validator for the four edits.
        QVERIFY(shiftEdit(w, 0)->validator());
        // Pointers are compared, so this proves one shared object. That is why the validator test
        // below can look at edit 0 alone.
        for (int ch = 1; ch < 4; ++ch)
            QCOMPARE(shiftEdit(w, ch)->validator(), shiftEdit(w, 0)->validator());
    }

    void eachButtonSendsItsChannel()
    {
        SignalProcessWidget w("t", nullptr);
        QSignalSpy left(&w, &SignalProcessWidget::offsetFirstWavePosLeft);
        QSignalSpy right(&w, &SignalProcessWidget::offsetFirstWavePosRight);
        QSignalSpy action(&w, &SignalProcessWidget::startSignalProcessing);
        QStringList sent;
        for (int column = 0; column < 4; ++column) {
            // Maps the column to its channel, left to right: column 1 is channel 3, so its three
            // clicks must add L3 R3 A3.
            const QString ch = QString::number(QList<int>({1, 3, 2, 0}).at(column));
            for (const char *kind : {"shiftLeft_", "shiftRight_", "action_"}) {
                // With the spies emptied before each click, a sum of 1 means that this click sent
                // exactly one of the three signals, once.
                left.clear();
                right.clear();
                action.clear();
                QTest::mouseClick(child<QPushButton>(w, kind + ch), Qt::LeftButton);
                QCOMPARE(left.count() + right.count() + action.count(), 1);
                if (!left.isEmpty())
                    sent << "L" + left.at(0).at(0).toString();
                if (!right.isEmpty())
                    sent << "R" + right.at(0).at(0).toString();
                if (!action.isEmpty())
                    sent << "A" + action.at(0).at(0).toString();
            }
        }
        QCOMPARE(sent.join(' '), QStringLiteral("L1 R1 A1 L3 R3 A3 L2 R2 A2 L0 R0 A0"));
    }

    void typedStepsAreRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("step");
        QTest::newRow("number") << "35" << 35;
        QTest::newRow("negative") << "-5" << -5;
        // From here on the texts are not whole numbers, and a step must then read as 0. The
        // validator accepts some of them, such as "1-2", so they can really be typed.
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("minus only") << "-" << 0;
        QTest::newRow("minus signs") << "--" << 0;
        QTest::newRow("minus between") << "1-2" << 0;
        QTest::newRow("minus after") << "12-" << 0;
    }
    void typedStepsAreRead()
    {
        QFETCH(QString, text);
        SignalProcessWidget w("t", nullptr);
        for (int ch = 0; ch < 4; ++ch) {
            // setText() does not consult the validator, so any text can be put in.
            shiftEdit(w, ch)->setText(text);
            QFETCH(int, step);
            QCOMPARE(w.shiftValue(ch), step);
        }
        // Channels just outside 0 to 3 must give 0 too.
        QCOMPARE(w.shiftValue(-1), 0);
        QCOMPARE(w.shiftValue(4), 0);
    }

    void validatorTakesDigitsAndMinusSigns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::newRow("digits") << "200" << int(QValidator::Acceptable);
        QTest::newRow("minus between") << "1-2" << int(QValidator::Acceptable);
        QTest::newRow("minus signs") << "--" << int(QValidator::Acceptable);
        // Intermediate lets the user clear the field before typing a new step; Invalid would
        // refuse that edit.
        QTest::newRow("empty") << "" << int(QValidator::Intermediate);
        QTest::newRow("letter") << "a" << int(QValidator::Invalid);
        QTest::newRow("digit and letter") << "5a" << int(QValidator::Invalid);
        QTest::newRow("space") << "5 " << int(QValidator::Invalid);
    }
    void validatorTakesDigitsAndMinusSigns()
    {
        QFETCH(QString, text);
        SignalProcessWidget w("t", nullptr);
        // validate() takes the text and the cursor position by non-const reference, so both must
        // be variables.
        int pos = text.size();
        QFETCH(int, state);
        QCOMPARE(int(shiftEdit(w, 0)->validator()->validate(text, pos)), state);
    }

    void groupsFollowTheSectionMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("shown");
        QTest::newRow("X-X'") << 1 << "1 3";
        QTest::newRow("Y-Y'") << 2 << "2 0";
        QTest::newRow("both") << 3 << "1 3 2 0";
        // A mode other than 1, 2 and 3 shows all four groups, as 3 does.
        QTest::newRow("other") << 7 << "1 3 2 0";
    }
    void groupsFollowTheSectionMode()
    {
        SignalProcessWidget w("t", nullptr);
        // From every earlier mode, so a group hidden before is shown again.
        for (int before : {1, 2, 3}) {
            // Example: with 1 before and 2 under test, groups 2 and 0 start hidden and must come
            // back while 1 and 3 go, giving "2 0".
            setSectionMode(before);
            w.updateChannelGroups();
            QFETCH(int, mode);
            setSectionMode(mode);
            w.updateChannelGroups();
            QStringList visible;
            // The panel is never shown here, so isVisible() would be false for every group;
            // isHidden() still tells them apart.
            for (int ch : {1, 3, 2, 0})
                if (!child<QGroupBox>(w, "group_" + QString::number(ch))->isHidden())
                    visible << QString::number(ch);
            QFETCH(QString, shown);
            QCOMPARE(visible.join(' '), shown);
        }
    }

    void twoFaces_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("zeroing");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("action");
        QTest::newRow("zh zeroing") << "zh_CN" << true << "平移后端清零" << "后端清零";
        QTest::newRow("zh translation") << "zh_CN" << false << "剖面信号平移" << "信号平移";
        QTest::newRow("en zeroing") << "en_US" << true << "ZeroEnd ByOffset" << "Zero the End";
        QTest::newRow("en translation") << "en_US" << false << "Section Signal Translation" << "Signal Translation";
    }
    void twoFaces()
    {
        QFETCH(QString, lang);
        // Set before the panel is built, so that texts made in the constructor are in the row's
        // language too.
        uitest::setLanguage(lang);
        SignalProcessWidget w("t", nullptr);
        QFETCH(bool, zeroing);
        // Going through the opposite face first makes the second call a real switch in every row.
        w.setZeroingMode(!zeroing);
        w.setZeroingMode(zeroing);
        QFETCH(QString, title);
        QCOMPARE(w.windowTitle(), title);
        QFETCH(QString, action);
        for (int ch = 0; ch < 4; ++ch) {
            auto *button = child<QPushButton>(w, "action_" + QString::number(ch));
            QCOMPARE(button->text(), action);
            // 70 wide unless the text needs more; never cut.
            QCOMPARE(button->height(), 30);
            QVERIFY(button->width() >= 70);
            QVERIFY(button->width() > button->fontMetrics().horizontalAdvance(action));
            // Text up to 58 pixels wide (58 + 12 = 70) must leave the button at 70. At 59 only the
            // two checks above apply, and the button may grow.
            if (button->fontMetrics().horizontalAdvance(action) + 12 <= 70)
                QCOMPARE(button->width(), 70);
        }
    }

    // Closing by the panel's own close control and hiding it from outside both end in one
    // closeWidget(); showing it sends none, nor does hiding a panel never shown.
    void closingIsAnnouncedOnce()
    {
        SignalProcessWidget w("t", nullptr);
        QSignalSpy closed(&w, &SignalProcessWidget::closeWidget);
        w.hide();
        QCOMPARE(closed.count(), 0);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(closed.count(), 0);
        // close() also hides the panel, so a count of 1 shows that the two are not announced
        // separately.
        w.close();
        QVERIFY(w.isHidden());
        QCOMPARE(closed.count(), 1);
        w.show();
        shiftEdit(w, 1)->setText("35");
        w.hide();
        // The spy is not cleared in between: one from close() and one from this hide() make 2.
        QCOMPARE(closed.count(), 2);
        QCOMPARE(w.shiftValue(1), 35); // the steps stay while hidden
    }
};

// Supplies a main() with the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstSignalProcessWidget)
#include "tst_signalprocesswidget.moc"
