// The hole page in the real window: an opened recording reaches the wave list and the focused
// waves, the views follow one focus, and opening another file starts every view and the page's
// kept focus at its first record.
#include "app/MainWindow.h"
#include "common/app/WindowTestEnv.h"
#include "core/CurrentFileInfo.h"
#include "tools/synth/Synth.h"
#include "views/CkFocusedWaveWidget.h"
#include "views/CkSingleWaveAssistantWidget.h"
#include "views/CkWaveListAssistantWidget.h"
#include "views/CkWaveListWidget.h"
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
