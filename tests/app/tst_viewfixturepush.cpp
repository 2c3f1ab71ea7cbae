// The views test kit pushes a loaded recording into a page the way the window's document
// controller does: after a load and after every announced change, a page fed by the kit and the
// window's page hold the same state.
#include "app/MainWindow.h"
#include "common/app/WindowTestEnv.h"
#include "common/views/ViewFixture.h"
#include "core/CurrentFileInfo.h"
#include "views/ShowCkWaveDataWidget.h"

#include <QtTest>

namespace {

struct PageState {
    int count;
    int viewMode;
    bool gray;
    qint64 focus;
    bool sharesModel;
    bool headerIsModels;
};

PageState stateOf(const ShowCkWaveDataWidget &page)
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    return {page.waveCount(), page.viewMode(), page.grayImageMode(), page.focusWaveIndex(),
            page.waveList() == *model->anaDataList(), page.fileHeader() == model->fileHeader()};
}

void compare(const PageState &a, const PageState &b)
{
    QCOMPARE(a.count, b.count);
    QCOMPARE(a.viewMode, b.viewMode);
    QCOMPARE(a.gray, b.gray);
    QCOMPARE(a.focus, b.focus);
    QCOMPARE(a.sharesModel, b.sharesModel);
    QCOMPARE(a.headerIsModels, b.headerIsModels);
}

} // namespace

class TstViewFixturePush : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(WindowTestEnv::setUp());
    }
    void cleanupTestCase() { WindowTestEnv::tearDown(); }

    void kitPageMatchesTheWindowsPage()
    {
        viewfixture::ViewFixture fx;
        const synth::HolePlan plan = viewfixture::defaultPlan(14);
        const viewfixture::Hole hole = fx.loadHole(plan);
        QVERIFY(hole.ok());
        ShowCkWaveDataWidget kitPage;
        viewfixture::pushToPage(kitPage, hole);
        const PageState kitLoaded = stateOf(kitPage);

        // The window opens the same file on its own road.
        MainWindow w{hole.path};
        ShowCkWaveDataWidget *page = w.ckPage();
        QCOMPARE(CurrentFileInfo::instance()->groupCount(), 14);
        compare(stateOf(*page), PageState{kitLoaded.count, kitLoaded.viewMode, kitLoaded.gray, kitLoaded.focus, true, true});

        // From here both follow the model: the window through its controller, the kit page
        // through the kit.
        viewfixture::repushToPage(kitPage);
        viewfixture::ModelFollower follow(kitPage);
        CurrentFileInfo *model = CurrentFileInfo::instance();
        model->zeroSectionFront(1, 0, 5, 399);
        compare(stateOf(kitPage), stateOf(*page));
        QVERIFY(stateOf(kitPage).sharesModel);
        QVERIFY(model->deleteGroups(2, 3));
        compare(stateOf(kitPage), stateOf(*page));
        QCOMPARE(kitPage.waveCount(), 12);
        model->undo();
        compare(stateOf(kitPage), stateOf(*page));
        QVERIFY(model->editFileHeader([](_file_header_info &h) { h.fyk.fSoundSpeed = 1490.0f; }));
        compare(stateOf(kitPage), stateOf(*page));
    }
};

QTEST_MAIN(TstViewFixturePush)
#include "tst_viewfixturepush.moc"
