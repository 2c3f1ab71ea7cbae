// The filter analysis form: its controls and initial values, the step buttons and their
// limits, the codes it announces, the spectrum switch, the supplied widgets and the sizes.
#include "InactiveShots.h"
#include "core/FykGlobals.h"
#include "inactive/ShowFilterAnalysisDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A stand-in view that paints its name, so a grab shows where each supplied widget went.
class NamedView : public QWidget
{
public:
    // Has no parent at first; the dialog it is handed to becomes its ancestor and destroys it.
    NamedView(const QString &text, QColor colour) : m_text(text), m_colour(colour) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_colour);
        p.setPen(Qt::black);
        // A one-pixel outline reaches one pixel past the rectangle's width and height. For a view
        // 100 wide the shortened rectangle is 99, which puts the right edge on pixel 99, the last
        // one inside.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_colour;
};

// The dialog with its two supplied views, and short ways to reach its controls by object name. The
// lookups return null for an unknown name or a control of another type, and controlCodes() relies
// on that to tell check boxes from buttons.
struct Form
{
    NamedView *contrast = new NamedView(QStringLiteral("wave comparison"), QColor(230, 240, 255));
    NamedView *fft = new NamedView(QStringLiteral("spectrum"), QColor(255, 245, 225));
    // Must stay below the two views: members are initialised in the order of declaration, and the
    // dialog takes both pointers in its constructor. It also owns them afterwards, so Form deletes
    // nothing itself.
    ShowFilterAnalysisDlg dialog{nullptr, contrast, fft};

    QPushButton *button(const char *name) { return dialog.findChild<QPushButton *>(QLatin1String(name)); }
    QCheckBox *check(const char *name) { return dialog.findChild<QCheckBox *>(QLatin1String(name)); }
    QLineEdit *edit(const char *name) { return dialog.findChild<QLineEdit *>(QLatin1String(name)); }
    // A scroll area puts its content inside a viewport widget, so the area is the view's
    // grandparent. The cast gives null if the grandparent is of another kind.
    QScrollArea *fftArea() { return qobject_cast<QScrollArea *>(fft->parentWidget()->parentWidget()); }
    // Each click() counts as one full press and release, so the number of steps is exact and does
    // not depend on the auto-repeat timing. It also works while the dialog is not shown.
    void press(const char *name, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            button(name)->click();
    }
};

} // namespace

// Every test, and every row of a data table, builds a fresh dialog, so values stored in one case
// never reach another. The screen scale factor is the exception: it lives outside the dialog, and
// the test that changes it must put it back.
class TstShowFilterAnalysisDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(fyk); }

    void formAndInitialValues()
    {
        // The factor counts only while the form is being built; the size of 1920 x 1050 checked
        // below is the one expected at 1.5. It is set back before the first check, because a
        // failed check returns at once and would leave 1.5 to the later tests.
        setScreenScaleFactor(1.5);
        Form f;
        setScreenScaleFactor(1.0);
        ShowFilterAnalysisDlg &d = f.dialog;
        QCOMPARE(d.objectName(), QStringLiteral("ShowFilterAnalysisDlg"));
        QCOMPARE(d.windowTitle(), QStringLiteral("波形数据分析处理"));
        QVERIFY(!(d.windowFlags() & Qt::WindowContextHelpButtonHint));
        QVERIFY(d.windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(d.size(), QSize(1920, 1050));

        QCOMPARE(d.filterType(), 0);
        auto *type = d.findChild<QComboBox *>(QStringLiteral("cBoxFilterType"));
        QVERIFY(type);
        QCOMPARE(type->count(), 1);
        QCOMPARE(type->itemText(0), QStringLiteral("FIR滤波"));
        QCOMPARE(type->insertPolicy(), QComboBox::InsertAtBottom);
        QCOMPARE(type->sizeAdjustPolicy(), QComboBox::AdjustToContentsOnFirstShow);
        QCOMPARE(d.highPassFreq(), 3000);
        QCOMPARE(d.lowPassFreq(), 300);
        QCOMPARE(d.filterOrder(), 100);
        QVERIFY(d.isWaveStyleFill() && d.isFilter() && d.isDispFFTResult());
        for (const char *name : {"labelWaveDataSum", "labelCurWaveDataIndex"}) {
            auto *label = d.findChild<QLabel *>(QLatin1String(name));
            QVERIFY2(label, name);
            QVERIFY(label->text().isEmpty());
            QCOMPARE(label->frameShape(), QFrame::WinPanel);
            QCOMPARE(label->frameShadow(), QFrame::Sunken);
            QCOMPARE(label->alignment(), Qt::AlignCenter);
        }
        for (const char *name : {"lEditHighPassFreq", "lEditLowPassFreq", "lEditFilterOrder"}) {
            QVERIFY2(f.edit(name), name);
            QVERIFY(f.edit(name)->isReadOnly());
            QCOMPARE(f.edit(name)->alignment(), Qt::AlignCenter);
        }
        const QList<QPair<const char *, QString>> texts = {
            {"groupBoxFilterSetup", QStringLiteral("滤波设置")}, {"groupBoxWaveData", QStringLiteral("波形数据信息")},
            {"labelFilterType", QStringLiteral("滤波类型")}, {"labelHighPassFreq", QStringLiteral("高通：")},
            {"labelLowPassFreq", QStringLiteral("低通：")}, {"labelFilterOrder", QStringLiteral("滤波阶数：")},
            {"checkBoxIsWaveStyleFill", QStringLiteral("波形填充")}, {"checkBoxIsFilter", QStringLiteral("启用滤波")},
            {"checkBoxIsDispFFTResult", QStringLiteral("显示幅频曲线")},
            {"btnUpdateFilterParams", QStringLiteral("更新滤波器")},
            {"labelWaveDataSumName", QStringLiteral("波形数据总个数：")},
            {"labelCurWaveDataIndexName", QStringLiteral("当前波形数据序号：")},
            {"btnPreviousWaveData", QStringLiteral("上一个波形")}, {"btnNextWaveData", QStringLiteral("下一个波形")},
            {"btnSaveFilterWaveData", QStringLiteral("更新当前滤波波形")},
            {"btnSaveFilterWaveDataAll", QStringLiteral("保存所有滤波波形")}};
        for (const auto &entry : texts) {
            QWidget *w = d.findChild<QWidget *>(QLatin1String(entry.first));
            QVERIFY2(w, entry.first);
            // A group box keeps its caption in the property "title", while labels, check boxes and
            // buttons use "text". Reading by property name lets one loop serve them all; a wrong
            // name would give an empty string and fail the comparison.
            const QString text = w->property(qobject_cast<QGroupBox *>(w) ? "title" : "text").toString();
            QCOMPARE(text, entry.second);
        }
        auto *setup = d.findChild<QGroupBox *>(QStringLiteral("groupBoxFilterSetup"));
        auto *waveData = d.findChild<QGroupBox *>(QStringLiteral("groupBoxWaveData"));
        QCOMPARE(setup->maximumWidth(), 250);
        QCOMPARE(waveData->minimumWidth(), 250);
        QCOMPARE(waveData->maximumWidth(), 300);
        // The table above has already found these names, so the buttons are used here without a
        // null check.
        for (const char *name : {"btnUpdateFilterParams", "btnPreviousWaveData", "btnNextWaveData",
                                 "btnSaveFilterWaveData", "btnSaveFilterWaveDataAll"})
            QCOMPARE(f.button(name)->minimumHeight(), 30);
    }

    // The step buttons carry no text: each must show a drawn icon, and step on when held.
    void stepButtonsShowTheirIcons()
    {
        Form f;
        const QImage minus(QStringLiteral(":/images/Resources/png/Dudozuv_toolbar_007.png"));
        const QImage plus(QStringLiteral(":/images/Resources/png/Dudozuv_toolbar_025.png"));
        // Shows that both pictures can be loaded from the resources and differ, so plus and minus
        // cannot be the same drawing.
        QVERIFY(!minus.isNull() && !plus.isNull());
        QVERIFY(minus != plus);
        for (const char *name : {"btnHighPassFreqSub", "btnHighPassFreqAdd", "btnLowPassFreqSub",
                                 "btnLowPassFreqAdd", "btnFilterOrderSub", "btnFilterOrderAdd"}) {
            QPushButton *button = f.button(name);
            QVERIFY2(button, name);
            QVERIFY(button->text().isEmpty());
            QVERIFY2(!button->icon().isNull(), name);
            // An icon that is not null may still have nothing to draw, so a pixmap of the size
            // used on the button is asked for as well.
            QVERIFY(!button->icon().pixmap(30, 30).isNull());
            QCOMPARE(button->iconSize(), QSize(30, 30));
            QVERIFY(button->autoRepeat());
            // In milliseconds: after the initial delay a held button makes up to 50 steps a
            // second, so going from 3000 down to 300 in steps of 50 takes a little over one
            // second.
            QCOMPARE(button->autoRepeatInterval(), 20);
        }
    }

    // A frequency step is 50 and an order step 1. The high value is kept between the low one and
    // 250000, the low one between 50 and the high one, the order between 10 and 1000. The step
    // comes first and the limits after it: an order of 2 stepped up gives 3 and then 10, where
    // limiting first would give 11.
    void stepButtonsKeepTheirLimits_data()
    {
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("order");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("expected"); // the value the button writes

        // 54 steps of 50 make 2700, which is exactly the distance from 3000 to 300. The next row
        // presses six times more to show that the value then stays there.
        QTest::newRow("high down 54 times ends at low") << 3000 << 300 << 100 << QByteArray("btnHighPassFreqSub") << 54 << 300;
        QTest::newRow("high down past low stays") << 3000 << 300 << 100 << QByteArray("btnHighPassFreqSub") << 60 << 300;
        QTest::newRow("high up") << 3000 << 300 << 100 << QByteArray("btnHighPassFreqAdd") << 3 << 3150;
        // 249980 + 50 = 250030, cut back to 250000: the last step may be shorter than 50.
        QTest::newRow("high up near the top") << 249980 << 300 << 100 << QByteArray("btnHighPassFreqAdd") << 1 << 250000;
        QTest::newRow("high up at the top") << 250000 << 300 << 100 << QByteArray("btnHighPassFreqAdd") << 1 << 250000;
        QTest::newRow("low up 54 times ends at high") << 3000 << 300 << 100 << QByteArray("btnLowPassFreqAdd") << 54 << 3000;
        QTest::newRow("low up past high stays") << 3000 << 300 << 100 << QByteArray("btnLowPassFreqAdd") << 70 << 3000;
        // 80 - 50 = 30, raised to the lower limit of 50.
        QTest::newRow("low down from 80") << 3000 << 80 << 100 << QByteArray("btnLowPassFreqSub") << 1 << 50;
        QTest::newRow("low down at 50") << 3000 << 50 << 100 << QByteArray("btnLowPassFreqSub") << 1 << 50;
        QTest::newRow("order down at 10") << 3000 << 300 << 10 << QByteArray("btnFilterOrderSub") << 1 << 10;
        QTest::newRow("order down") << 3000 << 300 << 100 << QByteArray("btnFilterOrderSub") << 5 << 95;
        QTest::newRow("order up at 1000") << 3000 << 300 << 1000 << QByteArray("btnFilterOrderAdd") << 1 << 1000;
        QTest::newRow("order up") << 3000 << 300 << 999 << QByteArray("btnFilterOrderAdd") << 1 << 1000;
        // Values stored by a setter outside the ranges: the next step brings them back in.
        QTest::newRow("low stored at 20, up") << 3000 << 20 << 100 << QByteArray("btnLowPassFreqAdd") << 1 << 70;
        // 20 - 50 = -30, raised to 50. The row above ends at 70 because 20 + 50 already lies
        // within the limits.
        QTest::newRow("low stored at 20, down") << 3000 << 20 << 100 << QByteArray("btnLowPassFreqSub") << 1 << 50;
        // 900000 - 50 = 899950 is still above the range, so one press lands on 250000 and not one
        // step below it.
        QTest::newRow("high stored above the top") << 900000 << 300 << 100 << QByteArray("btnHighPassFreqSub") << 1 << 250000;
        QTest::newRow("order stored at 5000") << 3000 << 300 << 5000 << QByteArray("btnFilterOrderSub") << 1 << 1000;
        QTest::newRow("order stored at 2") << 3000 << 300 << 2 << QByteArray("btnFilterOrderAdd") << 1 << 10;
        // Crossed bounds: the lower bound wins for the cut-offs.
        QTest::newRow("high below low, the low wins") << 100 << 400 << 100 << QByteArray("btnHighPassFreqAdd") << 1 << 400;
        // 400 - 50 = 350 is above the high value of 20, yet the result is 50: the upper limit
        // would cut it to 20, and the lower limit has the last word.
        QTest::newRow("low above high, 50 wins") << 20 << 400 << 100 << QByteArray("btnLowPassFreqSub") << 1 << 50;
        // Extremes stored by a setter do not overflow the step.
        QTest::newRow("high at the int minimum") << INT_MIN << 300 << 100 << QByteArray("btnHighPassFreqSub") << 1 << 300;
        // INT_MAX + 1 would wrap to a negative number and end at 10; the expected 1000 shows that
        // the sum keeps its sign.
        QTest::newRow("order at the int maximum") << 3000 << 300 << INT_MAX << QByteArray("btnFilterOrderAdd") << 1 << 1000;
        QTest::newRow("order at the int minimum") << 3000 << 300 << INT_MIN << QByteArray("btnFilterOrderSub") << 1 << 10;
    }

    // Stores the three values with the setters, which do not limit them, and lets the presses do
    // the limiting. This is how rows can begin with crossed or extreme values.
    void stepButtonsKeepTheirLimits()
    {
        QFETCH(int, high);
        QFETCH(int, low);
        QFETCH(int, order);
        QFETCH(QByteArray, button);
        QFETCH(int, presses);
        QFETCH(int, expected);
        Form f;
        f.dialog.setHighPassFreq(high);
        f.dialog.setLowPassFreq(low);
        f.dialog.setFilterOrder(order);
        QSignalSpy control(&f.dialog, &ShowFilterAnalysisDlg::controlChanged);
        f.press(button.constData(), presses);
        // The prefix of the button's name picks the field it writes; anything other than high or
        // low is an order button. Only that field is compared.
        const int written = button.startsWith("btnHigh") ? f.dialog.highPassFreq()
                            : button.startsWith("btnLow") ? f.dialog.lowPassFreq()
                                                          : f.dialog.filterOrder();
        QCOMPARE(written, expected);
        // Steps are silent: they change the field but announce nothing. The update button has a
        // code of its own, as controlCodes() checks.
        QCOMPARE(control.count(), 0);
    }

    // The number fields hold plain text, which the setters write and the getters parse again.
    // Neither side applies limits, so -20 comes back as -20.
    void accessorsReadAndWriteTheFields()
    {
        Form f;
        ShowFilterAnalysisDlg &d = f.dialog;
        d.setWaveDataSum(250);
        d.setCurWaveDataIndex(17);
        QCOMPARE(d.waveDataSum(), 250);
        QCOMPARE(d.curWaveDataIndex(), 17);
        QCOMPARE(d.findChild<QLabel *>(QStringLiteral("labelWaveDataSum"))->text(), QStringLiteral("250"));
        d.setHighPassFreq(-20);
        QCOMPARE(f.edit("lEditHighPassFreq")->text(), QStringLiteral("-20"));
        QCOMPARE(d.highPassFreq(), -20);
        // A text that is not a number reads as 0.
        f.edit("lEditLowPassFreq")->setText(QStringLiteral("3k"));
        QCOMPARE(d.lowPassFreq(), 0);
        // The text is read as decimal, so the hexadecimal form is not a number and gives 0, not
        // 16. Read-only fields still accept setText(), since the flag stops only typing.
        f.edit("lEditFilterOrder")->setText(QStringLiteral("0x10"));
        QCOMPARE(d.filterOrder(), 0);
        d.setWaveStyleFill(false);
        d.setFilter(false);
        d.setDispFFTResult(false);
        QVERIFY(!d.isWaveStyleFill() && !d.isFilter() && !d.isDispFFTResult());
        d.setFilterType(0);
        QCOMPARE(d.filterType(), 0);
    }

    // These numbers are the contract with whoever listens to controlChanged, so changing one in
    // the dialog means changing its listeners too.
    void controlCodes_data()
    {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QList<int>>("codes");
        // Switching off and switching on send the same code. A listener has to ask the dialog, for
        // example with isFilter(), which state the box is now in.
        QTest::newRow("filter switch twice") << QByteArray("checkBoxIsFilter") << QList<int>{4, 4};
        QTest::newRow("fill switch twice") << QByteArray("checkBoxIsWaveStyleFill") << QList<int>{5, 5};
        // An empty list means no signal at all: the dialog shows or hides the spectrum itself, as
        // spectrumSwitchShowsAndHidesItsArea() checks.
        QTest::newRow("spectrum switch twice") << QByteArray("checkBoxIsDispFFTResult") << QList<int>{};
        QTest::newRow("update") << QByteArray("btnUpdateFilterParams") << QList<int>{7};
        QTest::newRow("previous") << QByteArray("btnPreviousWaveData") << QList<int>{8};
        QTest::newRow("next") << QByteArray("btnNextWaveData") << QList<int>{9};
        QTest::newRow("save current") << QByteArray("btnSaveFilterWaveData") << QList<int>{10};
        QTest::newRow("save all") << QByteArray("btnSaveFilterWaveDataAll") << QList<int>{11};
    }

    void controlCodes()
    {
        QFETCH(QByteArray, control);
        QFETCH(QList<int>, codes);
        Form f;
        QSignalSpy spy(&f.dialog, &ShowFilterAnalysisDlg::controlChanged);
        // A push button is not found as a check box, so the lookup itself chooses the branch. A
        // misspelt name also falls through and is caught by the check in the other branch.
        if (QCheckBox *box = f.check(control.constData())) {
            box->click();
            box->click();
        } else {
            QVERIFY(f.button(control.constData()));
            f.button(control.constData())->click();
        }
        QList<int> sent;
        for (const auto &args : spy)
            sent << args.at(0).toInt();
        // Comparing whole lists checks the number and order of the signals as well as their
        // values.
        QCOMPARE(sent, codes);
    }

    void spectrumSwitchShowsAndHidesItsArea()
    {
        Form f;
        f.dialog.show();
        // Visibility of the area can be tested only in a shown window, as a child of a hidden one
        // always counts as hidden.
        QVERIFY(QTest::qWaitForWindowExposed(&f.dialog));
        QScrollArea *area = f.fftArea();
        QVERIFY(area);
        // QCOMPARE needs the same type on both sides, hence the cast to the base class.
        QCOMPARE(area->widget(), static_cast<QWidget *>(f.fft));
        QVERIFY(area->isVisible());
        // The box starts out checked, so the first click hides the area and the second brings it
        // back.
        f.check("checkBoxIsDispFFTResult")->click();
        QVERIFY(!area->isVisible());
        f.check("checkBoxIsDispFFTResult")->click();
        QVERIFY(area->isVisible());
    }

    void suppliedWidgetsAndSizes()
    {
        Form f;
        QCOMPARE(f.contrast->objectName(), QStringLiteral("waveDataContrastWidget"));
        QCOMPARE(f.fft->objectName(), QStringLiteral("fftResultWidget"));
        QVERIFY(f.dialog.isAncestorOf(f.contrast));
        QVERIFY(f.dialog.isAncestorOf(f.fft));
        QScrollArea *area = f.fftArea();
        QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // With this off the scroll area leaves the view's size alone, so the dialog has to adjust
        // the height itself while the width remains free.
        QVERIFY(!area->widgetResizable());
        QCOMPARE(area->alignment(), Qt::AlignCenter);

        f.dialog.resize(1280, 700);
        f.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.dialog));
        // A width of its own, larger than the window, shows whether the following resize touches
        // it.
        f.fft->resize(1600, f.fft->height());
        f.dialog.resize(1200, 640);
        // Layout and resize events may arrive later, so the comparison is repeated while events
        // are processed. The view is kept 20 lower than its area: an area 300 high gives a view of
        // 280.
        QTRY_COMPARE(f.fft->height(), area->height() - 20);
        QCOMPARE(f.fft->width(), 1600);

        f.dialog.setWaveDataSum(250);
        f.dialog.setCurWaveDataIndex(17);
        // Growing the window again checks that the height follows upwards too, not just when
        // shrinking.
        f.dialog.resize(1280, 700);
        QTRY_COMPARE(f.fft->height(), area->height() - 20);
        QVERIFY(inactiveshots::grab(&f.dialog, QStringLiteral("showfilteranalysisdlg")));

        // Destroying the dialog destroys both supplied widgets.
        QPointer<QWidget> contrast(f.contrast);
        {
            auto *other = new ShowFilterAnalysisDlg(nullptr, new QWidget, new QWidget);
            // A QPointer turns null when its object is destroyed, so it can be tested after the
            // delete, where a plain pointer would dangle.
            QPointer<QWidget> fft(other->findChild<QWidget *>(QStringLiteral("fftResultWidget")));
            QVERIFY(fft);
            delete other;
            QVERIFY(!fft);
        }
        // The end of the other dialog leaves the view of this form alive, since each dialog
        // destroys only its own widgets.
        QVERIFY(contrast);
    }

    // Null is accepted for both views: building, showing and resizing must get by without them,
    // and the controls still hold their initial values. The resize matters because that is when
    // the spectrum view's height is otherwise adjusted.
    void withoutSuppliedWidgets()
    {
        ShowFilterAnalysisDlg dialog(nullptr, nullptr, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.resize(900, 500);
        QCOMPARE(dialog.highPassFreq(), 3000);
    }
};

// Supplies the QApplication that must exist before the first Form is built.
QTEST_MAIN(TstShowFilterAnalysisDlg)
#include "tst_showfilteranalysisdlg.moc"
