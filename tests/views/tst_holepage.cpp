// The hole/trench page: its tree of views, the view modes, the focus kept by the page and spread
// to every view, the per-file reset of that focus, the page following the open document, the
// result-table switch, the relays between the views and the window, the file size check and the
// folder list's filter under English.

#include "common/views/Retranslation.h"
#include "common/views/ViewFixture.h"

#include "core/FykGlobals.h"
#include "views/CkFocusedWaveWidget.h"
#include "views/CkHDVWidget.h"
#include "views/CkResultInfoWidget.h"
#include "views/CkSingleWaveAssistantWidget.h"
#include "views/CkWaveListAssistantWidget.h"
#include "views/CkWaveListWidget.h"
#include "views/CkWaveWidgetBase.h"
#include "views/CkWaveWidget.h"
#include "views/KCDirectionWidget.h"
#include "views/ShowCkFileInfoWidget.h"
#include "views/ShowCkInfoWidget.h"
#include "views/ShowCkWaveDataWidget.h"
#include "views/ShowCkWaveWidget.h"
#include "widgets/FileListWidget.h"
#include "widgets/MiniSplitter.h"
#include "widgets/ModalSeam.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>


using namespace viewfixture;

namespace {

// Every view's idea of the focus, for one comparison.
struct FocusState {
    qint64 page, list0, list1, panel0, panel1;
    bool operator==(const FocusState &o) const
    {
        return page == o.page && list0 == o.list0 && list1 == o.list1 && panel0 == o.panel0 && panel1 == o.panel1;
    }
};

FocusState focusOf(const ShowCkWaveDataWidget &page)
{
    CkWaveWidget *views = page.waveWidget();
    return {page.focusWaveIndex(), views->waveListView()->drawing(0)->focusWaveIndex(),
            views->waveListView()->drawing(1)->focusWaveIndex(),
            views->focusedWaves()->panel(0)->focusWaveIndex(), views->focusedWaves()->panel(1)->focusWaveIndex()};
}

FocusState all(qint64 index) { return {index, index, index, index, index}; }

// Counts the paints of the shown widgets under one.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *top)
    {
        for (QWidget *w : top->findChildren<QWidget *>())
            if (w->isVisible())
                w->installEventFilter(this);
    }
    int take()
    {
        QCoreApplication::processEvents();
        const int n = m_paints;
        m_paints = 0;
        return n;
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    int m_paints = 0;
};

// A click on a row of the X-X' list drawing, as the drawing reports it.
void clickRecord(ShowCkWaveDataWidget &page, int record)
{
    emit page.waveWidget()->waveListView()->drawing(0)->focusWaveIndexChanged(qlonglong(record));
}

// A header of 10,240 bytes with the version text, sample count and group count where the file
// layout has them, followed by extra bytes.
QByteArray fileBytes(const QByteArray &version, qint16 samples, qint32 groups, qint64 size)
{
    QByteArray bytes(10240, '\0');
    bytes.replace(0, std::min(version.size(), 24), version.left(24));
    bytes.replace(124, int(sizeof samples), reinterpret_cast<const char *>(&samples), int(sizeof samples));
    bytes.replace(164, int(sizeof groups), reinterpret_cast<const char *>(&groups), int(sizeof groups));
    return bytes.left(int(std::min<qint64>(size, bytes.size())));
}

} // namespace

class TstHolePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fixture.dir() != QString()); }

    void pageTreeHoldsTheViewsInTheirPlaces()
    {
        ShowCkWaveDataWidget page;
        auto *splitter = page.findChild<QSplitter *>();
        QVERIFY(splitter);
        QCOMPARE(splitter->count(), 2);
        QCOMPARE(splitter->widget(0), static_cast<QWidget *>(page.infoWidget()));
        QCOMPARE(splitter->widget(1), static_cast<QWidget *>(page.waveViews()));
        // All extra width goes to the wave views.
        QCOMPARE(page.infoWidget()->sizePolicy().horizontalStretch(), 0);
        QCOMPARE(page.waveViews()->sizePolicy().horizontalStretch(), 1);

        // The folder list is the page's only list widget (the window's tests find it that way).
        const QList<QListWidget *> lists = page.findChildren<QListWidget *>();
        QCOMPARE(lists.size(), 1);
        QCOMPARE(lists.first()->objectName(), QStringLiteral("listWidgetFileName"));
        QVERIFY(page.infoWidget()->scrollArea()->isAncestorOf(page.infoWidget()->fileList()));

        // Focused waves above the stack of five pages, one per view mode.
        CkWaveWidget *views = page.waveWidget();
        QCOMPARE(views->splitter()->orientation(), Qt::Vertical);
        QCOMPARE(views->splitter()->widget(0), static_cast<QWidget *>(views->focusedWaves()));
        QCOMPARE(views->splitter()->widget(1), static_cast<QWidget *>(views->stack()));
        QStackedWidget *stack = views->stack();
        QCOMPARE(stack->count(), 5);
        QCOMPARE(stack->widget(0), static_cast<QWidget *>(views->waveListView()));
        QCOMPARE(stack->widget(1), views->sectionView());
        auto *label = qobject_cast<QLabel *>(stack->widget(2));
        QVERIFY(label && label->text().isEmpty());
        QCOMPARE(stack->widget(3), views->modelView());
        QCOMPARE(stack->widget(4), static_cast<QWidget *>(views->diameterView()));

        // A fresh page: wave list shown, no focus kept but record 0, no table, panels hidden.
        QCOMPARE(page.viewMode(), 0);
        QCOMPARE(stack->currentIndex(), 0);
        QCOMPARE(page.focusWaveIndex(), qint64(0));
        QVERIFY(page.waveViews()->tableView()->isHidden());
        QVERIFY(views->focusedWaves()->panel(0)->isHidden());
        QVERIFY(views->focusedWaves()->panel(1)->isHidden());
        QVERIFY(page.isWaveListEmpty());
        QCOMPARE(page.fileDir(), QCoreApplication::applicationDirPath());
    }

    void viewModes_data()
    {
        QTest::addColumn<QList<int>>("modes");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("shownPage");
        QTest::newRow("wave list") << QList<int>{1, 0} << 0 << 0;
        QTest::newRow("gray") << QList<int>{1} << 1 << 1;
        QTest::newRow("colour shares the section page") << QList<int>{2} << 2 << 1;
        QTest::newRow("gray to colour stays on the page") << QList<int>{1, 2} << 2 << 1;
        QTest::newRow("3D") << QList<int>{3} << 3 << 3;
        QTest::newRow("diameter graph") << QList<int>{4} << 4 << 4;
        QTest::newRow("5 ignored") << QList<int>{3, 5} << 3 << 3;
        QTest::newRow("7 ignored") << QList<int>{4, 7} << 4 << 4;
        QTest::newRow("-1 ignored") << QList<int>{1, -1} << 1 << 1;
    }
    void viewModes()
    {
        QFETCH(QList<int>, modes);
        QFETCH(int, mode);
        QFETCH(int, shownPage);
        ShowCkWaveDataWidget page;
        page.waveWidget()->hide();
        for (int m : modes)
            page.setViewMode(short(m));
        QCOMPARE(page.viewMode(), mode);
        QCOMPARE(page.waveWidget()->stack()->currentIndex(), shownPage);
        // A mode taken shows the wave views again.
        QVERIFY(!page.waveWidget()->isHidden());
    }

    void focusIsKeptAndSpreadToEveryView()
    {
        ShowCkWaveDataWidget page;
        page.resize(1400, 900);
        const Hole hole = m_fixture.loadHole(defaultPlan(60));
        QVERIFY(hole.ok());
        pushToPage(page, hole);
        page.setViewMode(0);
        QCOMPARE(focusOf(page), all(0));

        QSignalSpy upward(page.waveViews(), SIGNAL(focusWaveIndexChanged(qlonglong)));
        clickRecord(page, 44);
        QCOMPARE(focusOf(page), all(44));
        // The list shows the focused record in its eleventh row.
        QCOMPARE(page.waveWidget()->waveListView()->scrollBar()->value(), 34);
        QCOMPARE(page.waveWidget()->waveListView()->drawing(0)->startWaveIndex(), 34);
        // Nothing goes further up than the page.
        QCOMPARE(upward.count(), 0);

        // The record already focused is not spread again: a view that moved on its own stays.
        page.waveWidget()->focusedWaves()->panel(1)->setFocusWaveIndex(7);
        clickRecord(page, 44);
        QCOMPARE(page.waveWidget()->focusedWaves()->panel(1)->focusWaveIndex(), qint64(7));

        // The table reports a bare record (section part 0); it arrives as the same slot call.
        page.waveViews()->onFocusWaveIndexChanged(12);
        QCOMPARE(focusOf(page), all(12));

        // A click on the diameter graph moves every view's focus; the graph's mark is its own
        // and the page's focus does not move it.
        CkHDVWidget *graph = page.waveWidget()->diameterView();
        QCOMPARE(graph->focusIndex(), -1);
        page.setViewMode(4);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QRect plot(graph->diameterWidget()->mapTo(graph, QPoint(0, 0)), graph->diameterWidget()->size());
        QTest::mouseClick(graph, Qt::LeftButton, Qt::NoModifier, QPoint(plot.center().x(), plot.top() + plot.height() / 2 + 1));
        const int marked = graph->focusIndex();
        QCOMPARE(marked, int((plot.height() / 2 + 1) * 60.0 / plot.height()));
        QCOMPARE(focusOf(page), all(marked));
        clickRecord(page, 5);
        QCOMPARE(focusOf(page), all(5));
        QCOMPARE(graph->focusIndex(), marked);
        QCOMPARE(upward.count(), 0);
    }

    void anotherFileStartsAtItsFirstRecord()
    {
        ShowCkWaveDataWidget page;
        page.resize(1400, 900);
        const Hole a = m_fixture.loadHole(defaultPlan(60), synth::FileVersion::Ana20, QStringLiteral("a.fyk"));
        QVERIFY(a.ok());
        pushToPage(page, a);
        clickRecord(page, 55);
        QCOMPARE(focusOf(page), all(55));

        // The diameter graph's own mark as well.
        CkHDVWidget *graph = page.waveWidget()->diameterView();
        page.setViewMode(4);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::mouseClick(graph, Qt::LeftButton, Qt::NoModifier,
                          graph->diameterWidget()->mapTo(graph, graph->diameterWidget()->rect().center()));
        QVERIFY(graph->focusIndex() > 0);

        const Hole b = m_fixture.loadHole(defaultPlan(70), synth::FileVersion::Ana20, QStringLiteral("b.fyk"));
        QVERIFY(b.ok());
        pushToPage(page, b);
        // Nothing of file A's focus is left: the edit commands read the page's focus.
        QCOMPARE(focusOf(page), all(0));
        QCOMPARE(graph->focusIndex(), -1);
        QCOMPARE(page.waveCount(), 70);

        // The same row in file B is a new focus and reaches every view.
        clickRecord(page, 55);
        QCOMPARE(focusOf(page), all(55));

        // A refresh that keeps the focus (after an edit) keeps it everywhere.
        repushToPage(page);
        QCOMPARE(focusOf(page), all(55));
    }

    void resultTableFollowsTheDataListSwitch()
    {
        const bool before = isShowDataList();
        ShowCkWaveDataWidget page;
        setShowDataList(true);
        page.refreshViews(false);
        QVERIFY(!page.waveViews()->tableView()->isHidden());
        setShowDataList(false);
        page.refreshViews(false);
        QVERIFY(page.waveViews()->tableView()->isHidden());
        setShowDataList(before);
        // Without a file the table has its titles and no rows to export.
        QVERIFY(!page.dataTableHeaders().isEmpty());
        QVERIFY(page.dataTableRows().isEmpty());
        QVERIFY(!page.save3DImage(m_fixture.dir() + "/model.png"));
    }

    void relaysReachTheirEnds()
    {
        ShowCkWaveDataWidget page;
        CkWaveWidget *views = page.waveWidget();
        QSignalSpy tip(&page, &ShowCkWaveDataWidget::sigWaveInfoTip);
        QSignalSpy adjusted(&page, &ShowCkWaveDataWidget::sigManualAdjustedWaveData);
        QSignalSpy section(&page, &ShowCkWaveDataWidget::focusSectionIndexChanged);
        QSignalSpy distance(&page, &ShowCkWaveDataWidget::sigManualAdjustedDistance);
        QSignalSpy zoom(views, &CkWaveWidget::sigZoomScaleChanged);
        QSignalSpy chosen(&page, SIGNAL(selectedFile(QString, QString)));

        emit views->sigWaveInfoTip(QStringLiteral("深度 1.00 m"));
        emit views->sigManualAdjustedWaveData();
        emit views->focusSectionIndexChanged(1);
        emit page.waveViews()->sigManualAdjustedDistance(3, 1, 0.75f);
        emit page.sigZoomScaleChanged();
        emit page.infoWidget()->fileList()->selectedFile(QStringLiteral("/d"), QStringLiteral("/d/a.fyk"));

        QCOMPARE(tip.count(), 1);
        QCOMPARE(tip.at(0).at(0).toString(), QStringLiteral("深度 1.00 m"));
        QCOMPARE(adjusted.count(), 1);
        QCOMPARE(section.count(), 1);
        QCOMPARE(section.at(0).at(0).toInt(), 1);
        QCOMPARE(distance.count(), 1);
        QCOMPARE(distance.at(0).at(2).toFloat(), 0.75f);
        QCOMPARE(zoom.count(), 1);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(1).toString(), QStringLiteral("/d/a.fyk"));

        // Down: the window's section focus marks its direction on the result panel's sketch.
        page.setFocusSectionIndex(2);
        QCOMPARE(page.infoWidget()->fileInfo()->resultInfo()->directionSketch()->highlightIndex(), 2);
    }

    // Once a file is pushed the page follows the open document by itself: after an edit of some
    // records, a deletion, undo, a header edit and another load, the page and every view in it
    // hold the model's current records and header, show what the edit made of the recording, and
    // the shown wave views paint again.
    void pageFollowsTheOpenDocument()
    {
        CurrentFileInfo *model = CurrentFileInfo::instance();
        ShowCkWaveDataWidget page;
        page.resize(1400, 900);
        const Hole hole = m_fixture.loadHole(defaultPlan(14));
        QVERIFY(hole.ok());
        pushToPage(page, hole);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        PaintCount paints(page.waveWidget());
        paints.take();
        const QList<CkWaveWidgetBase *> views = page.findChildren<CkWaveWidgetBase *>();
        QVERIFY(views.size() >= 3);
        auto followsModel = [&]() -> QString {
            const AnaDataConstList &list = *model->anaDataList();
            if (!(page.waveList() == list) || page.fileHeader() != model->fileHeader())
                return QStringLiteral("the page");
            for (CkWaveWidgetBase *v : views)
                if (!(v->waveList() == list) || v->fileHeader() != model->fileHeader())
                    return QString::fromLatin1(v->metaObject()->className());
            return QString();
        };
        // A sample inside the echo of record 2 and of record 9 in direction 1 (the generator's onsets).
        const int echo2 = hole.truth.points[2].onset[1] + 2;
        const int echo9 = hole.truth.points[9].onset[1] + 2;
        QVERIFY(echo2 < 400 && echo9 < 400);
        QVERIFY(page.wave(2)->nData[1][echo2] != 0);
        QVERIFY(page.wave(9)->nData[1][echo9] != 0);

        model->zeroSectionFront(1, 0, 5, 399);
        QCOMPARE(followsModel(), QString());
        QVERIFY(paints.take() > 0);
        QCOMPARE(page.wave(2)->nData[1][echo2], int16_t(0));
        QVERIFY(page.wave(9)->nData[1][echo9] != 0);

        QVERIFY(model->deleteGroups(2, 3));
        QCOMPARE(followsModel(), QString());
        QVERIFY(paints.take() > 0);
        QCOMPARE(page.waveCount(), 12);

        model->undo();
        QCOMPARE(page.waveCount(), 14);
        model->undo();
        QCOMPARE(followsModel(), QString());
        QVERIFY(paints.take() > 0);
        QVERIFY(page.wave(2)->nData[1][echo2] != 0);

        QVERIFY(model->editFileHeader([](_file_header_info &h) { h.fyk.fSoundSpeed = 1490.0f; }));
        QCOMPARE(followsModel(), QString());
        QVERIFY(paints.take() > 0);
        QCOMPARE(page.waveWidget()->waveListView()->fileHeader()->fyk.fSoundSpeed, 1490.0f);

        const Hole second = m_fixture.loadHole(defaultPlan(7), synth::FileVersion::Ana20, QStringLiteral("second.fyk"));
        QVERIFY(second.ok());
        QCOMPARE(followsModel(), QString());
        QVERIFY(paints.take() > 0);
        QCOMPARE(page.waveCount(), 7);
    }

    void nullHeaderKeepsThePreviousOne()
    {
        ShowCkWaveDataWidget page;
        const Hole hole = m_fixture.loadHole(defaultPlan(20));
        QVERIFY(hole.ok());
        pushToPage(page, hole);
        page.setFileHeader({});
        QCOMPARE(page.fileHeader(), hole.header);
        QCOMPARE(page.infoWidget()->fileInfo()->resultInfo()->fileInfo(), hole.header);
        QCOMPARE(page.waveWidget()->waveListView()->fileHeader(), hole.header);
        QCOMPARE(page.waveWidget()->focusedWaves()->panel(0)->fileHeader(), hole.header);
    }

    void fileSizeCheck_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<int>("groups");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("correct");
        QTest::addColumn<QString>("message");
        const QByteArray raw("KAROVLIN ORG VER20170821");
        QTest::newRow("raw, header only") << raw << 0 << qint64(10240) << true << QString();
        QTest::newRow("raw, one group") << raw << 0 << qint64(10240 + 3204) << true << QString();
        QTest::newRow("raw, a byte short")
            << raw << 0 << qint64(10240 + 3203) << false
            << QStringLiteral("文件格式错 ... 10240, 3204, 33868, 37072, 13443");
        QTest::newRow("raw 14-bit, lower case") << QByteArray("karovlin a14 v1") << 0 << qint64(10240 + 3 * 3204)
                                                << true << QString();
        QTest::newRow("shorter than a header")
            << raw << 0 << qint64(5000) << false << QStringLiteral("isFileCorrect: 读取文件头失败!");
        QTest::newRow("analysis, two records")
            << QByteArray("KAROVLIN FYK VER20240101") << 2 << qint64(10240 + 2 * 33868) << true << QString();
        QTest::newRow("analysis, two records and a group")
            << QByteArray("KAROVLIN FYK VER20240101") << 2 << qint64(10240 + 2 * 33868 + 3204) << true << QString();
        // 70,000 records are more bytes than a 32-bit count can hold.
        QTest::newRow("analysis, 70000 records")
            << QByteArray("KAROVLIN FYK VER20240101") << 70000 << qint64(10240) + qint64(70000) * 33868 << true
            << QString();
    }
    void fileSizeCheck()
    {
        QFETCH(QByteArray, version);
        QFETCH(int, groups);
        QFETCH(qint64, size);
        QFETCH(bool, correct);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("check.fyk");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray bytes = fileBytes(version, 400, groups, size);
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        // The rest of a large file is a hole in the file system, not written bytes.
        QVERIFY(file.resize(size));
        file.close();
        if (!message.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable(message));
        QCOMPARE(ShowCkWaveDataWidget::isFileCorrect(path), correct);
    }

    void missingFileIsNotCorrect()
    {
        QTest::ignoreMessage(QtDebugMsg, "isFileCorrect: 读取文件头失败!");
        QVERIFY(!ShowCkWaveDataWidget::isFileCorrect(m_fixture.dir() + "/none.fyk"));
    }

    void folderListFilterIsTranslated()
    {
        ShowCkWaveDataWidget page;
        QString filter;
        Modal::setFileHandler([&filter](const Modal::FileRequest &request, QString *) {
            filter = request.filter;
            return QString();
        });
        {
            retranslation::EnglishScope english;
            QVERIFY(english.isLoaded());
            page.openFileDialog();
            QCOMPARE(filter, QStringLiteral("FYK Files (*.fyk)"));
        }
        page.openFileDialog();
        QCOMPARE(filter, QStringLiteral("成孔(成槽)数据文件 (*.fyk)"));
        Modal::setFileHandler({});
    }

    void englishPageShowsNoChinese()
    {
        ShowCkWaveDataWidget page;
        page.resize(1400, 900);
        const Hole hole = m_fixture.loadHole(defaultPlan(30));
        QVERIFY(hole.ok());
        pushToPage(page, hole);
        page.setViewMode(0);
        retranslation::EnglishScope english;
        QVERIFY(english.isLoaded());
        QCOMPARE(retranslation::cjkTexts(&page), QStringList());
        const paintrec::Recording panel = paintrec::record(*page.waveWidget()->focusedWaves()->panel(0));
        QVERIFY(panel.textAt(QStringLiteral("D: 1.00 m")));
        QCOMPARE(retranslation::cjkTexts(panel), QStringList());
    }

private:
    ViewFixture m_fixture;
};

QTEST_MAIN(TstHolePage)
#include "tst_holepage.moc"
