// The section view in the real window: the gray and colour view modes show both sections of the
// opened recording, a click focuses its row in every view and the status bar describes the point,
// a hand correction marks the document and its undo cleans it, another file starts without the
// previous file's selection. Whatever view focuses a depth, the painted sections show one focus
// line, at that depth, with the pen off and on.
#include "app/MainWindow.h"
#include "common/views/PenStroke.h"
#include "common/app/WindowTestEnv.h"
#include "core/CurrentFileInfo.h"
#include "core/FykGlobals.h"
#include "tools/synth/Synth.h"
#include "common/views/GrabProbe.h"
#include "views/COpenGLControl.h"
#include "views/CkDataTableWidget.h"
#include "views/CkFocusedWaveWidget.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/CkGrayDataWidget.h"
#include "views/CkHDVWidget.h"
#include "views/CkSingleWaveAssistantWidget.h"
#include "views/CkWaveListAssistantWidget.h"
#include "views/CkWaveListWidget.h"
#include "views/CkWaveWidget.h"
#include "views/DataTableWidget.h"
#include "views/ShowCkWaveDataWidget.h"
#include "views/ShowCkWaveWidget.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QBackingStore>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

// The pixel rows of a painted section drawn black across the images: the focus line, the
// current row and the measuring marker's crosshair. Three quarters of the row's pixels over the
// images, so that the marker's depth label on the line does not hide it; the images' own dark
// stripes run down the rows and fill far less of one.
QVector<int> blackRows(CkGrayDataHelperWidget *section)
{
    const QImage img = grabprobe::grab(*section);
    const SectionLayout lay = section->layout();
    const int width = lay.imageEnd() - lay.xL() + 1;
    QVector<int> rows;
    for (int y = 0; y < img.height(); ++y)
        if (grabprobe::countColour(img, QRect(lay.xL(), y, width, 1), Qt::black) * 4 >= width * 3)
            rows << y;
    return rows;
}

// The part of section shown in the window as the window's backing store holds it (built from
// the partial repaints; on the offscreen platform an image) and as a fresh paint draws it.
struct ShownAndFresh {
    QImage shown, fresh;
};
ShownAndFresh shownAndFresh(CkGrayDataHelperWidget *section)
{
    const QRect visible = section->visibleRegion().boundingRect();
    const QPoint at = section->mapTo(section->window(), visible.topLeft());
    QImage shown;
    QPaintDevice *device = section->window()->backingStore() ? section->window()->backingStore()->paintDevice() : nullptr;
    if (device && device->devType() == QInternal::Image)
        shown = static_cast<QImage *>(device)->copy(QRect(at, visible.size())).convertToFormat(QImage::Format_RGB32);
    return {shown, section->grab(visible).toImage().convertToFormat(QImage::Format_RGB32)};
}

// Runs the events for 200 ms: the repaints the last step asked for, and any timer of the views
// that falls due meanwhile.
void letItPaint()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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
        pen::stroke(*yy, QPoint(x, drawing.rowTop(40)), QPoint(x, drawing.rowTop(44)));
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

    // Each view that focuses a depth leaves one focus line in both sections, at the focused row:
    // no black row of an earlier click at the old depth, and the line stays while the pen is on.
    void oneFocusLineAfterEveryRoad()
    {
        QTemporaryDir dir;
        const QString a = WindowTestEnv::writeRecording(dir, "A.fyk", WindowTestEnv::recordingPlan(120, 400));
        QVERIFY(!a.isEmpty());
        MainWindow w{a};
        QVERIFY(WindowTestEnv::showLarge(w));
        ShowCkWaveDataWidget *page = w.ckPage();
        CkWaveWidget *views = page->waveWidget();
        CkGrayDataWidget *sections = views->sectionView();
        const auto showSections = [&] {
            w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
            QCoreApplication::processEvents();
        };
        // What differs from the focus of every view on group and one line at its row in both
        // painted sections; empty when nothing does.
        const auto oneLineAt = [&](int group, const char *road) -> QString {
            showSections();
            QStringList faults;
            if (int(page->focusWaveIndex() & 0xFFFF) != group)
                faults << QStringLiteral("page focus %1").arg(page->focusWaveIndex() & 0xFFFF);
            for (int i = 0; i < 2; ++i) {
                CkGrayDataHelperWidget *section = sections->section(i);
                const int want = section->layout().rowTop(group);
                const QVector<int> rows = blackRows(section);
                if (rows != QVector<int>{want}) {
                    QStringList ys;
                    for (int y : rows)
                        ys << QString::number(y);
                    faults << QStringLiteral("section %1: black rows {%2}, focus row %3").arg(i).arg(ys.join(',')).arg(want);
                }
            }
            return faults.isEmpty() ? QString() : QLatin1String(road) + QStringLiteral(": ") + faults.join(QStringLiteral("; "));
        };

        QString fault;
        // The section itself.
        showSections();
        CkGrayDataHelperWidget *xx = sections->section(0);
        QTest::mouseClick(xx, Qt::LeftButton, Qt::NoModifier, QPoint(xx->layout().xL() + 60, xx->layout().rowTop(30)));
        fault = oneLineAt(30, "section click");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        // The diameter graph: a click at the height of group 70 of its plot.
        w.action(QStringLiteral("activeViewHDVGraph"))->trigger();
        QCoreApplication::processEvents();
        CkHDVWidget *graph = views->diameterView();
        QWidget *plot = graph->diameterWidget();
        const QRect plotArea(plot->mapTo(graph, QPoint(0, 0)), plot->size());
        QVERIFY(plotArea.height() > 120);
        QTest::mouseClick(graph, Qt::LeftButton, Qt::NoModifier,
                          QPoint(plotArea.center().x(), plotArea.top() + int((70 + 0.5) * plotArea.height() / 120.0)));
        fault = oneLineAt(70, "diameter graph");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        // The wave list: a click on its third row.
        w.action(QStringLiteral("activeViewWaveListGraph"))->trigger();
        QCoreApplication::processEvents();
        CkWaveListAssistantWidget *drawing = views->waveListView()->drawing(0);
        const QRectF area = drawing->drawArea();
        QVERIFY(drawing->rowHeight() > 0 && drawing->showRows() > 3);
        const int listGroup = drawing->startWaveIndex() + 2;
        QTest::mouseClick(drawing, Qt::LeftButton, Qt::NoModifier,
                          QPoint(int(area.center().x()), int(area.top() + 2.5 * drawing->rowHeight())));
        fault = oneLineAt(listGroup, "wave list");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        // The result table: a click on a row below the focused one.
        w.action(QStringLiteral("activeViewDataListGraph"))->trigger();
        QCoreApplication::processEvents();
        DataTableWidget *table = page->waveViews()->dataTable()->table();
        QVERIFY(table->isVisible() && table->rowCount() > 6);
        const qint64 before = page->focusWaveIndex();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->cell(6, 0)).center());
        QVERIFY(page->focusWaveIndex() != before);
        fault = oneLineAt(int(page->focusWaveIndex() & 0xFFFF), "table");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        // The 3D model: a click on a hovered section (the hover needs a drawn model; its signal
        // carries the section).
        auto *model3d = qobject_cast<COpenGLControl *>(views->modelView());
        QVERIFY(model3d);
        emit model3d->focusWaveIndexChanged(90);
        fault = oneLineAt(90, "3D model");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        // A right click elsewhere marks the row the menu works on; the same depth focused again
        // takes the mark back to it.
        Modal::setMenuHandler([](QMenu *, const QPoint &) -> QAction * { return nullptr; });
        QTest::mouseClick(xx, Qt::RightButton, Qt::NoModifier, QPoint(xx->layout().xL() + 60, xx->layout().rowTop(50)));
        Modal::setMenuHandler({});
        QCOMPARE(g_nCurrentHeightIdx, 50);
        emit model3d->focusWaveIndexChanged(90);
        fault = oneLineAt(90, "3D model again");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        // The pen on: the rows move between the drawing margins, the line stays at the focus; a
        // pen stroke's press focuses its row.
        w.action(QStringLiteral("manualAdjust"))->trigger();
        QVERIFY(isManualAdjust());
        fault = oneLineAt(90, "pen on");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(WindowTestEnv::picture(w, QStringLiteral("window-sections-pen-focus.png")));
        const SectionLayout drawingLay = xx->layout();
        const QPoint p(drawingLay.xL() + 60, drawingLay.rowTop(100));
        QTest::mousePress(xx, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(xx, Qt::LeftButton, Qt::NoModifier, p);
        // Rows are less than a pixel high between the margins: the last group starting there.
        fault = oneLineAt(drawingLay.rowAt(p.y()), "pen press");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        w.action(QStringLiteral("manualAdjust"))->trigger();
        QVERIFY(!isManualAdjust());
        model()->markSaved();
    }

    // The section view repaints only the strips a focus, a click or a pen stroke changes: what
    // the window then shows is what a whole repaint draws, on a recording taller than the view.
    void partialRepaintsShowWhatAWholeRepaintDraws()
    {
        QTemporaryDir dir;
        const QString a = WindowTestEnv::writeRecording(dir, "A.fyk", WindowTestEnv::recordingPlan(2500, 400));
        QVERIFY(!a.isEmpty());
        MainWindow w{a};
        QVERIFY(WindowTestEnv::showLarge(w));
        w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
        CkWaveWidget *views = w.ckPage()->waveWidget();
        CkGrayDataWidget *sections = views->sectionView();
        CkGrayDataHelperWidget *xx = sections->section(0);
        sections->scrollArea()->verticalScrollBar()->setValue(xx->layout().rowTop(600));
        letItPaint();
        const QRect visible = xx->visibleRegion().boundingRect();
        QVERIFY2(visible.height() + 200 < xx->height(),
                 qPrintable(QStringLiteral("the recording (%1 pixels) is taller than the view (%2)").arg(xx->height()).arg(visible.height())));
        const int firstShown = xx->layout().rowAt(visible.top());
        const auto rowY = [&](int k) { return xx->layout().rowTop(firstShown + k); };
        auto *model3d = qobject_cast<COpenGLControl *>(views->modelView());
        QVERIFY(model3d);
        Modal::setMenuHandler([](QMenu *, const QPoint &) -> QAction * { return nullptr; });

        const auto same = [&](const char *step) -> QString {
            letItPaint();
            for (int i = 0; i < 2; ++i) {
                const ShownAndFresh s = shownAndFresh(sections->section(i));
                if (s.shown.isNull() || s.shown.size() != s.fresh.size())
                    return QStringLiteral("%1: no picture of section %2 (%3x%4, %5x%6)").arg(QLatin1String(step)).arg(i).arg(s.shown.width()).arg(s.shown.height()).arg(s.fresh.width()).arg(s.fresh.height());
                for (int y = 0; y < s.shown.height(); ++y)
                    for (int x = 0; x < s.shown.width(); ++x)
                        if (s.shown.pixel(x, y) != s.fresh.pixel(x, y))
                            return QStringLiteral("%1: section %2 differs first at (%3, %4)")
                                .arg(QLatin1String(step)).arg(i).arg(x).arg(y);
            }
            return QString();
        };
        QString fault;
        const int x = xx->layout().xL() + 40;
        // On the first-wave line: the marker's column crosses the green line there.
        const int clicked = firstShown + 40;
        int onLine = 0;
        QVERIFY(xx->layout().sampleX(SectionLayout::LeftColumn, clicked,
                                     model()->anaData(clicked)->nFirstWavePos[xx->layout().leftDirection()], &onLine));
        QTest::mouseClick(xx, Qt::LeftButton, Qt::NoModifier, QPoint(onLine, rowY(40)));
        fault = same("click");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QTest::mouseClick(xx, Qt::LeftButton, Qt::NoModifier, QPoint(x + 30, rowY(90)));
        fault = same("second click");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        emit model3d->focusWaveIndexChanged(firstShown + 20);
        fault = same("focus from the 3D model");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QTest::mouseClick(sections->section(1), Qt::RightButton, Qt::NoModifier, QPoint(x, rowY(60)));
        fault = same("right click");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        xx->markerTimer()->setInterval(1);
        QTest::qWait(50);
        fault = same("marker gone");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        w.action(QStringLiteral("manualAdjust"))->trigger();
        fault = same("pen on");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        const SectionLayout pen = xx->layout();
        const int px = pen.xL() + pen.wL() / 3;
        const int top = pen.rowTop(firstShown + 30), bottom = pen.rowTop(firstShown + 80);
        QTest::mousePress(xx, Qt::LeftButton, Qt::NoModifier, QPoint(px, top));
        QMouseEvent move(QEvent::MouseMove, QPointF(px, bottom), QPointF(xx->mapToGlobal(QPoint(px, bottom))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(xx, &move);
        QTest::mouseRelease(xx, Qt::LeftButton, Qt::NoModifier, QPoint(px, bottom));
        fault = same("pen stroke");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        w.action(QStringLiteral("manualAdjust"))->trigger();
        Modal::setMenuHandler({});
        CurrentFileInfo::instance()->markSaved();
    }
};

QTEST_MAIN(TstSectionViewWindow)
#include "tst_sectionviewwindow.moc"
