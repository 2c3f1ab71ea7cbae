// The hole page in the real window: an opened recording reaches the wave list and the focused
// waves, the views follow one focus, and opening another file starts every view and the page's
// kept focus at its first record. Without OpenGL (the offscreen platform) the window gets its 3D
// view ready by doing nothing, quietly, and 柱状图 still switches.
#include "app/MainWindow.h"
#include "common/app/WindowLog.h"
#include "common/app/WindowTestEnv.h"
#include "core/CurrentFileInfo.h"
#include "tools/synth/Synth.h"
#include "views/CkFocusedWaveWidget.h"
#include "views/CkSingleWaveAssistantWidget.h"
#include "views/CkWaveListAssistantWidget.h"
#include "views/CkWaveListWidget.h"
#include "views/COpenGLControl.h"
#include "views/CkWaveWidget.h"
#include "views/ShowCkWaveDataWidget.h"

#include <QAction>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

QList<qint64> focusOfEveryView(ShowCkWaveDataWidget *page)
{
    CkWaveWidget *views = page->waveWidget();
    return {page->focusWaveIndex(), views->waveListView()->drawing(0)->focusWaveIndex(),
            views->waveListView()->drawing(1)->focusWaveIndex(), views->focusedWaves()->panel(0)->focusWaveIndex(),
            views->focusedWaves()->panel(1)->focusWaveIndex()};
}

QList<qint64> everywhere(qint64 index) { return {index, index, index, index, index}; }

} // namespace

class TstHolePageWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(WindowTestEnv::setUp());
    }
    void cleanupTestCase() { WindowTestEnv::tearDown(); }

    void modelViewWithoutGl()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("A.fyk");
        synth::HolePlan plan = synth::smallPlan(30, 128);
        plan.storeTrueFirstWave = true;
        QVERIFY(synth::writeFyk(a, plan, synth::FileVersion::Ana20));
        const qint64 logged0 = windowlog::size();
        MainWindow w{a};
        w.resize(1400, 900);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *view = qobject_cast<COpenGLControl *>(w.ckPage()->waveWidget()->modelView());
        QVERIFY(view);
        // Shown and idle: the view has made nothing and asked for nothing it would complain
        // about (the window's own composition says what it says on this platform).
        QTest::qWait(300);
        QVERIFY(!view->hasContext());
        const QString log = windowlog::since(logged0);
        QVERIFY2(!log.contains(QStringLiteral("QOpenGLWidget")), qPrintable(log.right(2000)));
        w.action(QStringLiteral("activeView3DGraph"))->trigger();
        QCOMPARE(w.ckPage()->viewMode(), 3);
        QVERIFY(view->isVisible());
        w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
        QCOMPARE(w.ckPage()->viewMode(), 1);
    }

    void openedRecordingShowsInTheWaveListAndFocusedWaves()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("A.fyk"), b = dir.filePath("B.fyk");
        synth::HolePlan plan = synth::smallPlan(60, 128);
        plan.storeTrueFirstWave = true;
        QVERIFY(synth::writeFyk(a, plan, synth::FileVersion::Ana20));
        plan.points = 45;
        QVERIFY(synth::writeFyk(b, plan, synth::FileVersion::Ana20));

        MainWindow w{a};
        w.resize(1400, 900);
        ShowCkWaveDataWidget *page = w.ckPage();
        CkWaveWidget *views = page->waveWidget();
        QCOMPARE(page->waveCount(), 60);
        QVERIFY(page->waveList() == *model()->anaDataList());

        w.action(QStringLiteral("activeViewWaveListGraph"))->trigger();
        QCOMPARE(page->viewMode(), 0);
        QCOMPARE(views->stack()->currentWidget(), static_cast<QWidget *>(views->waveListView()));
        QVERIFY(!views->waveListView()->drawing(0)->isHidden());
        QCOMPARE(views->waveListView()->scrollBar()->maximum(), 40);
        if (!w.action(QStringLiteral("activeViewFocusWave"))->isChecked())
            w.action(QStringLiteral("activeViewFocusWave"))->trigger();
        QVERIFY(page->isFocusWaveVisible());
        QVERIFY(!views->focusedWaves()->panel(0)->isHidden());
        QVERIFY(!views->focusedWaves()->panel(1)->isHidden());
        QCOMPARE(views->focusedWaves()->panel(0)->waveCount(), 60);
        QCOMPARE(focusOfEveryView(page), everywhere(0));

        // A click on a list row moves every view to that record.
        emit views->waveListView()->drawing(0)->focusWaveIndexChanged(55);
        QCOMPARE(focusOfEveryView(page), everywhere(55));
        QCOMPARE(views->focusedWaves()->panel(1)->focusedRecord(), model()->anaDataList()->at(55));

        // Another file from the folder list: nothing of the first file's focus is left.
        page->setFile(b);
        QCOMPARE(page->waveCount(), 45);
        QVERIFY(page->waveList() == *model()->anaDataList());
        QCOMPARE(focusOfEveryView(page), everywhere(0));
        // The same row in the new file is a new focus for every view.
        emit views->waveListView()->drawing(1)->focusWaveIndexChanged(40);
        QCOMPARE(focusOfEveryView(page), everywhere(40));
        // And back to the first file: record 40 of the second file is not kept either.
        page->setFile(a);
        QCOMPARE(focusOfEveryView(page), everywhere(0));
    }
};

QTEST_MAIN(TstHolePageWindow)
#include "tst_holepagewindow.moc"
