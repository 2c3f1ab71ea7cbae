// The scroll container: scale ranges and clamping, the resize of the wave widget with the
// scroll bar correction, a zero default scale, the reset on resize and the form.
#include "InactiveShots.h"
#include "inactive/WaveScrollWidgetBase.h"

#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <limits>

namespace {

// A stand-in wave: a sine line over the widget's width, so a grab shows what is scaled.
class WaveStub : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The height factor stays between 0.2 and 1.8, so the line never leaves the widget at any
    // height. One period is about 157 pixels whatever the width, so a wider widget shows more
    // waves, not stretched ones.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(Qt::darkBlue, 2));
        QPointF last(0, height() / 2.0);
        for (int x = 1; x < width(); ++x) {
            const QPointF next(x, height() / 2.0 * (1.0 - 0.8 * std::sin(x / 25.0) * std::exp(-x / 900.0)));
            p.drawLine(last, next);
            last = next;
        }
    }
};

} // namespace

class TstWaveScrollWidgetBase : public QObject
{
    Q_OBJECT

private:
    // A shown container whose viewport is 600 by 400 and whose wave widget is 500 by 300,
    // placed by hand (not following the viewport).
    struct Fixture
    {
        // Must stay declared before the container, because members are initialised in declaration
        // order and the container takes this pointer. It has no parent here; the scroll area that
        // receives it becomes its owner.
        WaveStub *wave = new WaveStub;
        WaveScrollWidgetBase container{wave};
        QScrollArea *area = nullptr;

        // Has to run first in a test, since the area pointer is null until then. It returns a bool
        // because QVERIFY can only leave a void function; callers wrap the call in QVERIFY
        // instead.
        bool prepare()
        {
            area = container.findChild<QScrollArea *>();
            if (!area)
                return false;
            // The frame takes its width on both sides: with a frame of 1, a container of 602 by
            // 402 leaves a viewport of 600 by 400.
            const int frame = 2 * area->frameWidth();
            container.resize(600 + frame, 400 + frame);
            container.show();
            if (!QTest::qWaitForWindowExposed(&container))
                return false;
            // A resize of the container switches this on (see
            // resizeHandsTheWaveBackToTheViewport), and the area would then stretch the wave to
            // the viewport. It is therefore switched off only after the window has its size, and
            // before the wave gets its own.
            area->setWidgetResizable(false);
            wave->resize(500, 300);
            QCoreApplication::processEvents();
            // Every size expected below is worked out from this viewport. At 500 by 300 the wave
            // fits, so both bars start hidden.
            return area->viewport()->size() == QSize(600, 400);
        }
    };

private slots:
    void formHoldsTheWaveWidgetInAScrollArea()
    {
        auto *wave = new WaveStub;
        // Has to be announced before the constructor runs, as the message is printed there; an
        // announced message that never comes fails the test. The address differs from run to run,
        // hence the pattern.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral(
                                             "^WaveScrollWidgetBase::initUI: m_pWaveWidget \\.\\.\\. 0x[0-9a-f]+$")));
        WaveScrollWidgetBase container(wave);
        auto *area = container.findChild<QScrollArea *>();
        QVERIFY(area);
        QCOMPARE(area->widget(), wave);
        QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        // Equal minimum and maximum fix the bar's thickness. These 20 pixels are the correction in
        // the sizes below, such as 300 - 20 = 280.
        QCOMPARE(area->horizontalScrollBar()->minimumHeight(), 20);
        QCOMPARE(area->horizontalScrollBar()->maximumHeight(), 20);
        QCOMPARE(area->verticalScrollBar()->minimumWidth(), 20);
        QCOMPARE(area->verticalScrollBar()->maximumWidth(), 20);
        QVERIFY(!area->widgetResizable());
        QCOMPARE(area->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
        QCOMPARE(container.layout()->spacing(), 0);
        QCOMPARE(container.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(container.horizontalScale(), 1.0f);
        QCOMPARE(container.verticalScale(), 1.0f);
        // Installed as the area's filter, it lets every event through.
        QEvent event(QEvent::User);
        QVERIFY(!container.eventFilter(area, &event));
    }

    // The arguments are minimum, default and maximum. Setting a range takes over the default as
    // the current scale but leaves the wave's size alone, and resetScales goes to 1, not to that
    // default.
    void rangeSetsTheCurrentScaleOnly()
    {
        Fixture f;
        QVERIFY(f.prepare());
        f.container.setHorizontalScaleRange(0.5f, 1.5f, 4.0f);
        f.container.setVerticalScaleRange(0.25f, 2.0f, 3.0f);
        QCOMPARE(f.container.horizontalScale(), 1.5f);
        QCOMPARE(f.container.verticalScale(), 2.0f);
        QCOMPARE(f.wave->size(), QSize(500, 300));
        f.container.resetScales();
        QCOMPARE(f.container.horizontalScale(), 1.0f);
        QCOMPARE(f.container.verticalScale(), 1.0f);
    }

    void horizontalScaleResizesWithTheBarCorrection()
    {
        Fixture f;
        QVERIFY(f.prepare());
        QScrollBar *bar = f.area->horizontalScrollBar();
        QVERIFY(!bar->isVisible());
        f.container.setHorizontalScaleRange(0.5f, 1.0f, 4.0f);

        // Wider than the viewport: the bar is about to appear and takes its height.
        f.container.setHorizontalScale(2.0f, true);
        QCOMPARE(f.container.horizontalScale(), 2.0f);
        // The width is multiplied by new scale over old: 500 * 2 / 1 = 1000. That exceeds 600, so
        // the height drops by the bar's 20 pixels.
        QCOMPARE(f.wave->size(), QSize(1000, 280));
        QTRY_VERIFY(bar->isVisible());
        QVERIFY(inactiveshots::grab(&f.container, QStringLiteral("wavescrollwidgetbase")));

        // Above the maximum: 4 is applied; asking for 4 again changes nothing.
        f.container.setHorizontalScale(10.0f, true);
        QCOMPARE(f.container.horizontalScale(), 4.0f);
        // 1000 * 4 / 2 = 2000. The bar is already there, so its 20 pixels are not taken a second
        // time.
        QCOMPARE(f.wave->size(), QSize(2000, 280));
        f.container.setHorizontalScale(4.0f, true);
        QCOMPARE(f.wave->size(), QSize(2000, 280));

        // Back inside the viewport: the bar is about to go and gives its height back.
        f.container.setHorizontalScale(1.0f, true);
        // 2000 * 1 / 4 = 500 fits into 600 again, so the height returns from 280 to 300.
        QCOMPARE(f.wave->size(), QSize(500, 300));
        QTRY_VERIFY(!bar->isVisible());

        // Below the minimum: 0.5.
        f.container.setHorizontalScale(0.1f, true);
        QCOMPARE(f.container.horizontalScale(), 0.5f);
        QCOMPARE(f.wave->size(), QSize(250, 300));
    }

    void verticalScaleResizesWithTheBarCorrection()
    {
        Fixture f;
        QVERIFY(f.prepare());
        QScrollBar *bar = f.area->verticalScrollBar();
        QVERIFY(!bar->isVisible());
        f.container.setVerticalScaleRange(0.5f, 1.0f, 4.0f);
        f.container.setVerticalScale(2.0f, true);
        // 300 * 2 = 600 exceeds the viewport's 400, so here the vertical bar takes its 20 pixels
        // from the width: 500 - 20 = 480.
        QCOMPARE(f.wave->size(), QSize(480, 600));
        QTRY_VERIFY(bar->isVisible());
        f.container.setVerticalScale(1.0f, true);
        QCOMPARE(f.wave->size(), QSize(500, 300));
        // The other direction is left alone.
        QCOMPARE(f.container.horizontalScale(), 1.0f);
    }

    void storedScaleIsTheBaseOfTheNextApply()
    {
        Fixture f;
        QVERIFY(f.prepare());
        f.container.setHorizontalScaleRange(0.5f, 1.0f, 4.0f);
        // With false the scale is stored without touching the wave. The next apply still divides
        // by the stored 2, although the wave was never drawn at that scale.
        f.container.setHorizontalScale(2.0f, false);
        QCOMPARE(f.container.horizontalScale(), 2.0f);
        QCOMPARE(f.wave->size(), QSize(500, 300));
        f.container.setHorizontalScale(3.0f, true);
        QCOMPARE(f.wave->size(), QSize(750, 280)); // 500 * 3 / 2
    }

    void crossedLimitsLetTheMinimumWin()
    {
        Fixture f;
        QVERIFY(f.prepare());
        // The minimum 3 lies above the maximum 2. Asking for 5 is first cut to 2 and then raised
        // to 3; the opposite order would end at 2.
        f.container.setHorizontalScaleRange(3.0f, 1.0f, 2.0f);
        f.container.setHorizontalScale(5.0f, false);
        QCOMPARE(f.container.horizontalScale(), 3.0f);
    }

    void zeroDefaultScaleDoesNotDivideByZero()
    {
        Fixture f;
        QVERIFY(f.prepare());
        f.container.setHorizontalScaleRange(0.0f, 0.0f, 4.0f);
        QCOMPARE(f.container.horizontalScale(), 0.0f);
        // The previous scale 0 counts as 1.
        f.container.setHorizontalScale(2.0f, true);
        QCOMPARE(f.wave->size(), QSize(1000, 280));

        f.container.setVerticalScaleRange(-1.0f, -1.0f, 2.0f);
        f.container.setVerticalScale(0.5f, true);
        // A negative previous scale counts as 1 too. The height starts at 280, left by the
        // horizontal bar, so 280 * 0.5 / 1 = 140.
        QCOMPARE(f.wave->height(), 140);
    }

    void unusableScalesAreRefused()
    {
        Fixture f;
        QVERIFY(f.prepare());
        // The infinite maximum lets the huge factor further down through the range limit, so that
        // the limit on the widget's size is what stops it.
        f.container.setHorizontalScaleRange(0.5f, 1.0f, std::numeric_limits<float>::infinity());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("scale .* refused")));
        // NaN compares false with both limits, so clamping alone can't catch it. The call must
        // leave both the scale and the size as they were.
        f.container.setHorizontalScale(std::numeric_limits<float>::quiet_NaN(), true);
        QCOMPARE(f.container.horizontalScale(), 1.0f);
        QCOMPARE(f.wave->size(), QSize(500, 300));
        // A huge factor ends at the largest size a widget can have, not in an overflow.
        f.container.setHorizontalScale(1e30f, true);
        QCOMPARE(f.wave->width(), QWIDGETSIZE_MAX);
    }

    void resizeHandsTheWaveBackToTheViewport()
    {
        Fixture f;
        QVERIFY(f.prepare());
        f.container.setHorizontalScaleRange(0.5f, 1.5f, 4.0f);
        f.container.setVerticalScaleRange(0.5f, 2.0f, 4.0f);
        f.container.setHorizontalScale(3.0f, true);
        f.container.setVerticalScale(3.0f, true);
        QVERIFY(!f.area->widgetResizable());

        // Created after the two scale calls, so it counts only what the resize emits. One signal
        // covers both directions, with a flag for each.
        QSignalSpy reset(&f.container, &WaveScrollWidgetBase::stretchScaleReset);
        f.container.resize(f.container.width() - 100, f.container.height() - 50);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(reset.at(0).at(0).toBool(), true);
        QCOMPARE(reset.at(0).at(1).toBool(), true);
        // The resize returns to the defaults given with the ranges, 1.5 and 2, unlike resetScales,
        // which goes to 1.
        QCOMPARE(f.container.horizontalScale(), 1.5f);
        QCOMPARE(f.container.verticalScale(), 2.0f);
        QVERIFY(f.area->widgetResizable());
        QTRY_COMPARE(f.wave->size(), f.area->viewport()->size());
        // The default is the current scale now: asking for it changes nothing.
        const QSize followed = f.wave->size();
        f.container.setHorizontalScale(1.5f, true);
        QVERIFY(f.area->widgetResizable());
        QCOMPARE(f.wave->size(), followed);
    }

    // Without a wave there is nothing to resize, so even a call with true ends at storing the
    // scale.
    void noWaveWidgetOnlyStoresScales()
    {
        QTest::ignoreMessage(QtDebugMsg, "WaveScrollWidgetBase::initUI: m_pWaveWidget ... 0x0");
        WaveScrollWidgetBase container(nullptr);
        container.setHorizontalScaleRange(0.5f, 1.0f, 4.0f);
        container.setHorizontalScale(2.0f, true);
        QCOMPARE(container.horizontalScale(), 2.0f);
    }
};

QTEST_MAIN(TstWaveScrollWidgetBase)
#include "tst_wavescrollwidgetbase.moc"
