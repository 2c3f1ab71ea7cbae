// The section view page: its tree (rulers above and below a scroll area holding both sections),
// the content as tall as the recording at the model's zoom, the section mask with the rulers'
// margins and range, focus on refresh, the relayed signals and the reset for another file.

#include "common/views/GrabProbe.h"
#include "common/views/ViewFixture.h"

#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/CkGrayDataWidget.h"
#include "views/CkWaveRulertWidget.h"

#include <QDir>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

CurrentFileInfo *model()
{
    return CurrentFileInfo::instance();
}

void setZoom(int zoom)
{
    model()->editFileHeader([zoom](_file_header_info &h) { h.fyk.nZoomScale = int16_t(zoom); }, false);
}

// The page's push after a load, in its order.
void push(CkGrayDataWidget &page, int mask = 3)
{
    page.clearData();
    page.setFileHeader(model()->fileHeader());
    page.setWaveList(*model()->anaDataList());
    page.setShowSection(mask);
    page.setGrayImageMode(true);
    page.refreshViews(true);
}

} // namespace

class TstGrayDataWidget : public QObject
{
    Q_OBJECT

    viewfixture::ViewFixture m_fx;

    void load(int points, const QString &name = QStringLiteral("hole.fyk"),
              synth::HolePlan plan = viewfixture::defaultPlan())
    {
        plan.points = points;
        plan.storeTrueFirstWave = true;
        QVERIFY(m_fx.loadHole(plan, synth::FileVersion::Ana20, name).ok());
    }

private slots:
    void tree()
    {
        CkGrayDataWidget page;
        QCOMPARE(page.findChildren<QGridLayout *>(QStringLiteral("gridLayoutRuler")).size(), 2);
        QVERIFY(page.findChild<QGridLayout *>(QStringLiteral("gridLayoutWave")));
        QVERIFY(page.upperRuler()->isBottomAxis());
        QVERIFY(!page.lowerRuler()->isBottomAxis());
        QCOMPARE(page.upperRuler()->parentWidget()->height(), scaled(30));
        QCOMPARE(page.scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(!page.scrollArea()->widgetResizable());
        QCOMPARE(page.scrollArea()->widget(), page.content());
        QCOMPARE(page.section(0)->sectionIndex(), 0);
        QCOMPARE(page.section(1)->sectionIndex(), 1);
        QCOMPARE(page.section(0)->parentWidget(), page.content());
        QVERIFY(page.section(0)->isHidden() && page.section(1)->isHidden());
    }

    // One row of zoom pixels per group: 500 groups at zoom 2 are 1,000 pixels, at zoom 3 1,500;
    // a zoom of 0 counts as 1.
    void contentFollowsZoom()
    {
        load(500);
        CkGrayDataWidget page;
        page.resize(900, 600);
        setZoom(2);
        push(page);
        QCOMPARE(page.content()->height(), 1000);
        QCOMPARE(page.content()->width(), page.scrollArea()->viewport()->width());
        setZoom(3);
        page.onZoomScaleChanged();
        QCOMPARE(page.content()->height(), 1500);
        QCOMPARE(page.section(0)->startWaveIdx(), 0);
        setZoom(0);
        page.onZoomScaleChanged();
        QCOMPARE(page.content()->height(), 500);
    }

    // The mask shows the sections and gives both rulers the strips' margins; the range merges
    // the parameter sets of a mixed hole.
    void maskAndRulers()
    {
        load(60);
        CkGrayDataWidget page;
        page.resize(900, 600);
        push(page, 1);
        QVERIFY(!page.section(0)->isHidden());
        QVERIFY(page.section(1)->isHidden());
        const int m = scaled(40);
        QCOMPARE(page.lowerRuler()->rulerMargins(), QMargins(m, 0, 0, 0));
        QCOMPARE(page.upperRuler()->rulerMargins(), QMargins(m, 0, 0, 0));
        QCOMPARE(page.upperRuler()->sectionMask(), 1);
        page.setShowSection(3);
        QVERIFY(!page.section(0)->isHidden() && !page.section(1)->isHidden());
        QCOMPARE(page.lowerRuler()->rulerMargins(), QMargins(m, 0, m, 0));
        page.setShowSection(2);
        QVERIFY(page.section(0)->isHidden());
        QCOMPARE(page.upperRuler()->rulerMargins(), QMargins(0, 0, m, 0));
        float lo = 0, hi = 0;
        page.lowerRuler()->range(&lo, &hi);
        QCOMPARE(hi, float(viewfixture::kMudEnd));

        synth::HolePlan mixed = synth::mixedHolePlan();
        load(120, QStringLiteral("mixed.fyk"), mixed);
        push(page);
        double ms = 0, me = 0, ds = 0, de = 0;
        getMudDistanceRange(model()->fileHeader(), &ms, &me);
        getDryDistanceRange(model()->fileHeader(), &ds, &de);
        page.upperRuler()->range(&lo, &hi);
        QCOMPARE(lo, float(std::min(ms, ds)));
        QCOMPARE(hi, float(std::max(me, de)));
    }

    // A refresh keeps a focus that is set and puts 0 where none is; with the reset it is 0.
    void refreshFocus()
    {
        load(60);
        CkGrayDataWidget page;
        page.resize(900, 600);
        push(page);
        page.setFocusWaveIndex(17);
        page.refreshViews(false);
        QCOMPARE(page.section(0)->focusWaveIndex(), 17);
        QCOMPARE(page.section(1)->focusWaveIndex(), 17);
        page.refreshViews(true);
        QCOMPARE(page.section(1)->focusWaveIndex(), 0);
    }

    // The sections' signals come out of the page; another file clears selection, current row and
    // marker.
    void relaysAndReset()
    {
        load(60);
        CkGrayDataWidget page;
        page.resize(900, 400);
        setZoom(4);
        push(page);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QSignalSpy focus(&page, &CkGrayDataWidget::focusWaveIndexChanged);
        QSignalSpy section(&page, &CkGrayDataWidget::focusSectionIndexChanged);
        QSignalSpy tip(&page, &CkGrayDataWidget::sigWaveInfoTip);
        CkGrayDataHelperWidget *y = page.section(1);
        const QPoint p(y->layout().xL() + 40, 4 * 25 + 1);
        // The content took the viewport's width once shown.
        QCOMPARE(page.content()->width(), page.scrollArea()->viewport()->width());
        QVERIFY(y->width() > 400);
        QTest::mouseClick(y, Qt::LeftButton, Qt::NoModifier, p);
        // Press and release each focus the row.
        QVERIFY(!focus.isEmpty());
        QCOMPARE(focus.last().first().toLongLong(), 25);
        QCOMPARE(section.first().first().toInt(), 2);
        QMouseEvent move(QEvent::MouseMove, QPointF(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(y, &move);
        QVERIFY(!tip.isEmpty());
        g_nSelectionHeightIdxStart = 3;
        g_nSelectionHeightIdxEnd = 9;
        QCOMPARE(g_nCurrentHeightIdx, 25);
        QCOMPARE(y->markerPoint(), p);
        page.clearData();
        QCOMPARE(g_nSelectionHeightIdxStart, -1);
        QCOMPARE(g_nSelectionHeightIdxEnd, -1);
        QCOMPARE(g_nCurrentHeightIdx, -1);
        QCOMPARE(y->markerPoint(), QPoint(-1, -1));
        QVERIFY(y->isWaveListEmpty());
    }

    // The wheel over either section is left to the scroll area, which scrolls the depth; a click
    // on a row brought into view by the scrolling focuses that row.
    void wheelScrollsTheDepth()
    {
        load(400);
        CkGrayDataWidget page;
        page.resize(1000, 500);
        setZoom(4);
        push(page);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QWidget *viewport = page.scrollArea()->viewport();
        QScrollBar *bar = page.scrollArea()->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        for (int i = 0; i < 2; ++i) {
            CkGrayDataHelperWidget *w = page.section(i);
            const int before = bar->value();
            const QPoint p(w->width() / 2, before + 100);
            QWheelEvent wheel(QPointF(p), QPointF(w->mapToGlobal(p)), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &wheel);
            // Not taken: Qt hands a user's wheel on to the parents, the content and the viewport.
            QVERIFY(!wheel.isAccepted());
            const QPoint v = w->mapTo(viewport, p);
            QWheelEvent onViewport(QPointF(v), QPointF(viewport->mapToGlobal(v)), QPoint(), QPoint(0, -120),
                                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &onViewport);
            QVERIFY2(bar->value() > before, qPrintable(QString::number(i)));
            // The section stays as tall as the content: its rows do not move inside it.
            QCOMPARE(w->height(), 1600);
            const int y = bar->value() + 200;
            QCOMPARE(w->mapTo(viewport, QPoint(0, y)).y(), 200);
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->layout().xL() + 30, y));
            QCOMPARE(w->focusWaveIndex() & 0xFFFF, qint64(y / 4));
            QCOMPARE(w->layout().rowAt(y), y / 4);
        }
    }

    // A generated recording in the page, saved as a picture: both gray sections under the upper
    // ruler, scrolled to the middle.
    void generatedRecordingInThePage()
    {
        load(400);
        CkGrayDataWidget page;
        page.resize(1200, 800);
        setZoom(4);
        push(page);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.content()->height(), 1600);
        page.scrollArea()->verticalScrollBar()->setValue(600);
        const QImage img = grabprobe::grab(page);
        const QRect viewport(page.scrollArea()->mapTo(&page, QPoint(0, 0)), page.scrollArea()->viewport()->size());
        QVERIFY(grabprobe::countColour(img, viewport, Qt::green, 40) > 1000);
        const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
        if (!shots.isEmpty()) {
            QVERIFY(QDir().mkpath(shots));
            QVERIFY(img.save(QDir(shots).filePath(QStringLiteral("section-page.png"))));
        }
    }
};

QTEST_MAIN(TstGrayDataWidget)
#include "tst_graydatawidget.moc"
