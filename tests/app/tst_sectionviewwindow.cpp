// The section view in the real window: the gray and colour view modes show both sections of the
// opened recording, a click focuses its row in every view and the status bar describes the point,
// a hand correction marks the document and its undo cleans it, another file starts without the
// previous file's selection.
#include "app/MainWindow.h"
#include "common/app/WindowTestEnv.h"
#include "core/CurrentFileInfo.h"
#include "core/FykGlobals.h"
#include "tools/synth/Synth.h"
#include "views/CkFocusedWaveWidget.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/CkGrayDataWidget.h"
#include "views/CkSingleWaveAssistantWidget.h"
#include "views/CkWaveWidget.h"
#include "views/ShowCkWaveDataWidget.h"

#include <QAction>
#include <QDir>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

void moveHeld(QWidget &w, const QPoint &pos)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), QPointF(w.mapToGlobal(pos)), Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

} // namespace

class TstSectionViewWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(WindowTestEnv::setUp());
    }
    void cleanupTestCase()
    {
        WindowTestEnv::tearDown();
        setManualAdjust(false);
    }

    void sectionsInTheWindow()
    {
        QTemporaryDir dir;
        const QString a = WindowTestEnv::writeRecording(dir, "A.fyk", WindowTestEnv::recordingPlan(120, 400));
        const QString b = WindowTestEnv::writeRecording(dir, "B.fyk", WindowTestEnv::recordingPlan(80, 400));
        QVERIFY(!a.isEmpty() && !b.isEmpty());

        MainWindow w{a};
        QVERIFY(WindowTestEnv::showLarge(w));
        ShowCkWaveDataWidget *page = w.ckPage();
        CkWaveWidget *views = page->waveWidget();
        CkGrayDataWidget *sections = views->sectionView();

        w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
        QCoreApplication::processEvents(); // the page's layout settles
        QCOMPARE(views->stack()->currentWidget(), static_cast<QWidget *>(sections));
        QVERIFY(sections->grayImageMode());
        QVERIFY(sections->section(0)->isVisible() && sections->section(1)->isVisible());
        QCOMPARE(sections->content()->height(), 120 * std::max(1, int(model()->zoomScale())));
        QVERIFY(sections->section(0)->waveList() == *model()->anaDataList());
        w.action(QStringLiteral("activeViewColorGraph"))->trigger();
        QCOMPARE(views->stack()->currentWidget(), static_cast<QWidget *>(sections));
        QVERIFY(!sections->grayImageMode());

        // A click on row 30 of the Y-Y' section: every view on record 30, the status bar tells
        // what lies under the cursor.
        CkGrayDataHelperWidget *yy = sections->section(1);
        QVERIFY(yy->width() > 300);
        const SectionLayout lay = yy->layout();
        const QPoint p(lay.xL() + 60, lay.rowTop(30));
        QTest::mouseClick(yy, Qt::LeftButton, Qt::NoModifier, p);
        QCOMPARE(page->focusWaveIndex() & 0xFFFF, 30);
        QCOMPARE(views->focusedWaves()->panel(0)->focusWaveIndex() & 0xFFFF, 30);
        QCOMPARE(sections->section(0)->focusWaveIndex() & 0xFFFF, 30);
        QCOMPARE(model()->currentSectionIndex(), 2);
        QMouseEvent hover(QEvent::MouseMove, QPointF(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(yy, &hover);
        QVERIFY(w.statusBar()->currentMessage().startsWith(QStringLiteral("Y 深度:")));
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());
        QVERIFY(WindowTestEnv::picture(w, QStringLiteral("window-sections.png")));

        // A hand correction on the Y' image marks the document; its undo cleans it again.
        setManualAdjust(true);
        const SectionLayout drawing = yy->layout();
        const int x = drawing.imageEnd() - 20;
        QTest::mousePress(yy, Qt::LeftButton, Qt::NoModifier, QPoint(x, drawing.rowTop(40)));
        moveHeld(*yy, QPoint(x, drawing.rowTop(40)));
        moveHeld(*yy, QPoint(x, drawing.rowTop(44)));
        QTest::mouseRelease(yy, Qt::LeftButton, Qt::NoModifier, QPoint(x, drawing.rowTop(44)));
        int sample = 0;
        QVERIFY(drawing.sampleAt(SectionLayout::RightColumn, 42, x, &sample));
        QCOMPARE(model()->anaData(42)->nFirstWavePos[0], sample);
        QVERIFY(w.action(QStringLiteral("actionFileSave"))->isEnabled());
        // The page got the new records.
        QVERIFY(sections->section(0)->waveList() == *model()->anaDataList());
        model()->undo();
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());
        setManualAdjust(false);

        // Another file: no selection, current row or marker of the first one.
        g_nSelectionHeightIdxStart = 5;
        g_nSelectionHeightIdxEnd = 9;
        page->setFile(b);
        QCOMPARE(g_nSelectionHeightIdxStart, -1);
        QCOMPARE(g_nSelectionHeightIdxEnd, -1);
        QCOMPARE(g_nCurrentHeightIdx, -1);
        QCOMPARE(yy->markerPoint(), QPoint(-1, -1));
        QCOMPARE(sections->content()->height(), 80 * std::max(1, int(model()->zoomScale())));
        QCOMPARE(sections->section(1)->focusWaveIndex(), 0);
    }
};

QTEST_MAIN(TstSectionViewWindow)
#include "tst_sectionviewwindow.moc"
