// Every road that edits the open recording redraws each view of the shown window once: the page
// follows the model's announcements, and no road adds a refresh of its own that would paint a
// second time (a queued notification, a second announcement after the first paint). Counted with
// an event filter on every widget of the hole/trench page, after the events of the road ran.
#include "app/DocumentController.h"
#include "app/MainWindow.h"
#include "common/views/PenStroke.h"
#include "common/DocumentChecks.h"
#include "common/app/EditRoads.h"
#include "common/app/WindowTestEnv.h"
#include "core/CurrentFileInfo.h"
#include "core/FykGlobals.h"
#include "dialogs/GainSettingWidget.h"
#include "dialogs/SignalProcessWidget.h"
#include "views/CkDataTableWidget.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/CkGrayDataWidget.h"
#include "views/CkWaveListAssistantWidget.h"
#include "views/CkWaveListWidget.h"
#include "views/CkWaveWidget.h"
#include "views/DataTableWidget.h"
#include "views/SectionLayout.h"
#include "views/ShowCkWaveDataWidget.h"
#include "views/ShowCkWaveWidget.h"

#include <QAction>
#include <QHash>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QStatusBar>
#include <QtTest>

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

using namespace EditRoads;

constexpr int kPoints = 60;
constexpr int kSamples = 400;

// Counts the paint events of every widget it watches.
class PaintCounter : public QObject
{
public:
    void watch(QWidget *root)
    {
        for (QWidget *w : root->findChildren<QWidget *>())
            if (w->isVisible())
                w->installEventFilter(this);
    }
    int count(QWidget *w) const { return m_counts.value(w); }
    // What the paints of a widget covered.
    QRect painted(QWidget *w) const { return m_rects.value(w); }
    void forget(QWidget *w) { m_counts.remove(w); }
    // The widgets painted more than once, by class and object name.
    QStringList paintedTwice() const
    {
        QStringList names;
        for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
            if (it.value() > 1)
                names << QStringLiteral("%1 '%2' x%3")
                             .arg(QString::fromLatin1(it.key()->metaObject()->className()), it.key()->objectName())
                             .arg(it.value());
        return names;
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            ++m_counts[o];
            m_rects[o] |= static_cast<QPaintEvent *>(e)->rect();
        }
        return false;
    }

private:
    QHash<QObject *, int> m_counts;
    QHash<QObject *, QRect> m_rects;
};

// Lets every posted event, queued call and paint of the road run.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

} // namespace

class TstOneRepaint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(WindowTestEnv::setUp()); }
    void cleanupTestCase() { WindowTestEnv::tearDown(); }
    void cleanup()
    {
        setManualAdjust(false);
        setSignalProcessMode(false);
        setSignalTranslation(false);
    }

    // Opening a recording in the shown window: the panels are filled without painting on their
    // own, so every view and panel paints once, with the window. (The window's own strip beside
    // its dock is no view.)
    void openingPaintsEachViewOnce()
    {
        QTemporaryDir dir;
        const QString path =
            WindowTestEnv::writeRecording(dir, QStringLiteral("O.fyk"), WindowTestEnv::recordingPlan(kPoints, kSamples));
        QVERIFY(!path.isEmpty());
        MainWindow w{QString()};
        QVERIFY(WindowTestEnv::showLarge(w));
        settle();

        PaintCounter counter;
        qApp->installEventFilter(&counter);
        w.document()->loadFykFile(QFileInfo(path).absolutePath(), path);
        settle();
        qApp->removeEventFilter(&counter);
        counter.forget(&w);
        // The status bar says that the open works before the file is read, and is cleared once
        // the window has drawn it: twice, on purpose.
        QCOMPARE(counter.count(w.statusBar()), 2);
        counter.forget(w.statusBar());
        CkGrayDataHelperWidget *section = w.ckPage()->waveWidget()->sectionView()->section(0);
        QVERIFY2(counter.paintedTwice().isEmpty(), qPrintable(counter.paintedTwice().join(QStringLiteral(", "))));
        QCOMPARE(counter.count(section), 1);
    }

    // An edit of one record redraws the rows that show it: a strip of the sections around its row,
    // the wave list only when the record is on its page.
    void rangeEditRedrawsItsRows_data()
    {
        QTest::addColumn<bool>("sections");
        QTest::addColumn<int>("record");
        QTest::addColumn<bool>("painted");
        QTest::newRow("sections, a record in the middle") << true << 200 << true;
        QTest::newRow("wave list, a record on its page") << false << 2 << true;
        QTest::newRow("wave list, a record below its page") << false << 200 << false;
    }
    void rangeEditRedrawsItsRows()
    {
        QFETCH(bool, sections);
        QFETCH(int, record);
        QFETCH(bool, painted);
        QTemporaryDir dir;
        const QString path =
            WindowTestEnv::writeRecording(dir, QStringLiteral("L.fyk"), WindowTestEnv::recordingPlan(400, kSamples));
        QVERIFY(!path.isEmpty());
        MainWindow w{path};
        QVERIFY(WindowTestEnv::showLarge(w));
        (sections ? w.action(QStringLiteral("activeViewGrayGraph")) : w.action(QStringLiteral("activeViewWaveListGraph")))->trigger();
        settle();
        CkWaveWidget *views = w.ckPage()->waveWidget();
        CkGrayDataHelperWidget *section = views->sectionView()->section(0);
        QWidget *shown = sections ? static_cast<QWidget *>(section) : views->waveListView()->drawing(0);
        QVERIFY(shown->isVisible());

        PaintCounter counter;
        counter.watch(w.ckPage());
        model()->zeroSectionFront(1, record, record, kSamples - 1);
        settle();
        QVERIFY2(counter.paintedTwice().isEmpty(), qPrintable(counter.paintedTwice().join(QStringLiteral(", "))));
        QCOMPARE(counter.count(shown), painted ? 1 : 0);
        if (sections) {
            const QRect strip = counter.painted(section);
            QVERIFY(strip.contains(QPoint(section->layout().xL(), section->layout().rowTop(record))));
            QVERIFY2(strip.height() < section->height() / 4, qPrintable(QString::number(strip.height())));
        }
    }

    // A whole pen stroke (press, move, release) far below the rows the result table shows: the
    // table scrolls to the stroke's rows and every view, the table's rows among them, paints once.
    void penStrokeWithTheTableShownPaintsOnce()
    {
        QTemporaryDir dir;
        const QString path =
            WindowTestEnv::writeRecording(dir, QStringLiteral("P.fyk"), WindowTestEnv::recordingPlan(400, kSamples));
        QVERIFY(!path.isEmpty());
        MainWindow w{path};
        QVERIFY(WindowTestEnv::showLarge(w));
        w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
        w.action(QStringLiteral("activeViewDataListGraph"))->trigger();
        ShowCkWaveDataWidget *page = w.ckPage();
        page->waveViews()->setFocusWaveIndex(0);
        w.action(QStringLiteral("manualAdjust"))->trigger();
        settle();
        CkGrayDataHelperWidget *section = page->waveWidget()->sectionView()->section(0);
        DataTableWidget *table = page->waveViews()->dataTable()->table();
        QVERIFY(table->isVisible());
        const int scrolled = table->verticalScrollBar()->value();

        PaintCounter counter;
        counter.watch(page);
        const SectionLayout lay = section->layout();
        const int x = lay.xL() + 40;
        pen::stroke(*section, QPoint(x, lay.rowTop(300)), QPoint(x, lay.rowTop(310)));
        settle();

        QVERIFY(model()->canUndo());
        QVERIFY2(table->verticalScrollBar()->value() != scrolled, "the table did not follow the pen");
        QVERIFY2(counter.paintedTwice().isEmpty(), qPrintable(counter.paintedTwice().join(QStringLiteral(", "))));
        QCOMPARE(counter.count(table->viewport()), 1);
        QCOMPARE(counter.count(section), 1);
        model()->markSaved();
    }

    // Undo and redo of a pen stroke redraw the stroke's rows alone: a strip of the sections
    // around them, once.
    void undoOfAPenStrokeRedrawsItsRows()
    {
        QTemporaryDir dir;
        const QString path =
            WindowTestEnv::writeRecording(dir, QStringLiteral("U.fyk"), WindowTestEnv::recordingPlan(400, kSamples));
        QVERIFY(!path.isEmpty());
        MainWindow w{path};
        QVERIFY(WindowTestEnv::showLarge(w));
        w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
        w.action(QStringLiteral("manualAdjust"))->trigger();
        settle();
        CkGrayDataHelperWidget *section = w.ckPage()->waveWidget()->sectionView()->section(0);
        const SectionLayout lay = section->layout();
        const int x = lay.xL() + 40;
        pen::stroke(*section, QPoint(x, lay.rowTop(200)), QPoint(x, lay.rowTop(206)));
        settle();
        QVERIFY(model()->canUndo());

        for (const char *action : {"undoAction", "redoAction"}) {
            PaintCounter counter;
            counter.watch(w.ckPage());
            w.action(QLatin1String(action))->trigger();
            settle();
            QVERIFY2(counter.paintedTwice().isEmpty(), qPrintable(counter.paintedTwice().join(QStringLiteral(", "))));
            QCOMPARE(counter.count(section), 1);
            const QRect strip = counter.painted(section);
            QVERIFY(strip.contains(QPoint(x, lay.rowTop(203))));
            QVERIFY2(strip.height() < section->height() / 4, qPrintable(QString::number(strip.height())));
        }
        model()->markSaved();
    }

    void eachViewPaintsOncePerEdit_data()
    {
        QTest::addColumn<int>("road");
        QTest::addColumn<bool>("recordsEdited");
        QTest::newRow("wall distance") << int(WallDistance) << true;
        QTest::newRow("zeroing") << int(Zeroing) << true;
        QTest::newRow("delete") << int(Delete) << true;
        QTest::newRow("paste") << int(Paste) << true;
        QTest::newRow("undo") << int(Undo) << true;
        QTest::newRow("redo") << int(Redo) << true;
        QTest::newRow("auto adjust") << int(AutoAdjust) << true;
        QTest::newRow("smart adjust") << int(SmartAdjust) << true;
        QTest::newRow("pen stroke") << int(PenStroke) << true;
        QTest::newRow("typed distance") << int(TypedDistance) << true;
        QTest::newRow("signal shift") << int(SignalShift) << false;
        QTest::newRow("calculate") << int(Calculate) << false;
    }
    void eachViewPaintsOncePerEdit()
    {
        QFETCH(int, road);
        QFETCH(bool, recordsEdited);
        QTemporaryDir dir;
        const QString path = writeRecording(dir, QStringLiteral("R.fyk"), Road(road), kPoints, kSamples);
        QVERIFY(!path.isEmpty());
        MainWindow w{path};
        QVERIFY(WindowTestEnv::showLarge(w));
        w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
        w.action(QStringLiteral("activeViewDataListGraph"))->trigger();
        ShowCkWaveDataWidget *page = w.ckPage();
        page->waveViews()->setFocusWaveIndex(kFocus);
        model()->setCurrentSectionIndex(2);
        CkGrayDataHelperWidget *section = page->waveWidget()->sectionView()->section(0);

        // What the road needs before it; the pen and the signal panel need the window.
        prepare(Road(road), kSamples - 1);
        switch (road) {
        case PenStroke: {
            // The press focuses the record under the pen, a change of its own before the stroke.
            w.action(QStringLiteral("manualAdjust"))->trigger();
            settle();
            const SectionLayout lay = section->layout();
            QTest::mousePress(section, Qt::LeftButton, Qt::NoModifier, QPoint(lay.xL() + 40, lay.rowTop(30)));
            pen::moveHeld(*section, QPoint(lay.xL() + 40, lay.rowTop(30)));
            break;
        }
        case SignalShift:
            w.action(QStringLiteral("signalTranslation"))->trigger();
            QVERIFY(!w.signalProcessWidget()->isHidden());
            break;
        default:
            break;
        }
        settle();
        const QByteArray before = documentchecks::currentRecordBytes();

        PaintCounter counter;
        counter.watch(page);
        switch (road) {
        case WallDistance:
            w.gainSettingWidget()->wallEdit(GainSettingWidget::WallX)->setText(QStringLiteral("650"));
            break;
        case Zeroing: w.action(QStringLiteral("zeroEnd"))->trigger(); break;
        case Delete: QVERIFY(model()->deleteGroups(4, 5)); break;
        case Paste: model()->pasteGroups(8); break;
        case Undo: w.action(QStringLiteral("undoAction"))->trigger(); break;
        case Redo: w.action(QStringLiteral("redoAction"))->trigger(); break;
        case AutoAdjust: w.action(QStringLiteral("autoAdjust"))->trigger(); break;
        case SmartAdjust: w.action(QStringLiteral("smartAdjust"))->trigger(); break;
        case PenStroke: {
            const SectionLayout lay = section->layout();
            // One move of the held pen is one edit: every row it crosses.
            pen::moveHeld(*section, QPoint(lay.xL() + 40, lay.rowTop(34)));
            break;
        }
        case TypedDistance: emit page->sigManualAdjustedDistance(10, 1, 700.0f); break;
        case SignalShift: emit w.signalProcessWidget()->offsetFirstWavePosRight(2); break;
        case Calculate: w.gainSettingWidget()->clickCalculate(); break;
        }
        settle();

        QCOMPARE(documentchecks::currentRecordBytes() != before, recordsEdited);
        QVERIFY(page->waveList() == *model()->anaDataList());
        QVERIFY2(counter.paintedTwice().isEmpty(), qPrintable(counter.paintedTwice().join(QStringLiteral(", "))));
        QCOMPARE(counter.count(section), 1);
        if (road == PenStroke) {
            // The release focuses the record under the pen: a focus change of its own, after the edit.
            const SectionLayout lay = section->layout();
            QTest::mouseRelease(section, Qt::LeftButton, Qt::NoModifier, QPoint(lay.xL() + 40, lay.rowTop(34)));
        }
    }
};

QTEST_MAIN(TstOneRepaint)
#include "tst_onerepaint.moc"
