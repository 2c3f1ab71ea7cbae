// The section view's context menu in the hole page: right clicks on the real section widgets open
// it through the menu seam, and its entries select depth points, delete, copy and paste them,
// zero one direction and set the boundary row. Every edit is checked on the records and images
// the model then holds, on the list the page shows, on the document's modified state and on
// its undo; edits that change nothing take no undo step. The menu lives only for its opening,
// and another file starts without the previous selection.

#include "common/views/GrabProbe.h"
#include "common/views/Retranslation.h"
#include "common/views/ViewFixture.h"

#include "core/DocumentNotifier.h"
#include "core/FykGlobals.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/CkGrayDataWidget.h"
#include "views/CkWaveWidget.h"
#include "views/ShowCkWaveDataWidget.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace viewfixture;

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

constexpr int kPoints = 60;

// One record's samples of all four directions, to compare records that moved.
QByteArray samplesOf(const AnaDataConstPtr &r)
{
    return QByteArray(reinterpret_cast<const char *>(r->nData), int(sizeof r->nData));
}

QVector<QByteArray> currentSamples()
{
    QVector<QByteArray> out;
    for (const AnaDataConstPtr &r : *model()->anaDataList())
        out.append(samplesOf(r));
    return out;
}

// Whole records, byte for byte.
QVector<QByteArray> currentRecords()
{
    QVector<QByteArray> out;
    for (const AnaDataConstPtr &r : *model()->anaDataList())
        out.append(QByteArray(reinterpret_cast<const char *>(r.data()), int(sizeof(_ana_data_info))));
    return out;
}

// What the model shows of the document's state, to tell that an edit changed nothing.
struct DocState {
    AnaDataConstList records;
    int history;
    bool canUndo;
    bool modified;
    bool operator==(const DocState &o) const
    {
        return records == o.records && history == o.history && canUndo == o.canUndo && modified == o.modified;
    }
};

DocState docState()
{
    return {*model()->anaDataList(), model()->historySize(), model()->canUndo(), model()->isModified()};
}

// The undo command of the window: one step back, images rebuilt.
void undo()
{
    model()->undo();
    model()->buildAllImages();
}

} // namespace

class TstSectionMenu : public QObject
{
    Q_OBJECT

    ViewFixture m_fx;
    std::unique_ptr<ShowCkWaveDataWidget> m_page;
    // What the menu handler saw and answers.
    QString m_choice;
    QStringList m_entries;
    QObject *m_menuParent = nullptr;
    QPoint m_menuPos;
    int m_openings = 0;
    QString m_shot; // where the next opening is pictured

    CkGrayDataWidget *sections() const { return m_page->waveWidget()->sectionView(); }
    CkGrayDataHelperWidget *section(int i) const { return sections()->section(i); }

    // Opens a hole at zoom 4 in the page's gray section view; its first waves are the true ones,
    // or storedFirstWave in every record and direction.
    void open(const QString &name = QStringLiteral("hole.fyk"), int points = kPoints, int storedFirstWave = -1)
    {
        synth::HolePlan plan = defaultPlan(points);
        if (storedFirstWave >= 0) {
            plan.storeTrueFirstWave = false;
            plan.storedFirstWave = storedFirstWave;
        }
        const Hole hole = m_fx.loadHole(plan, synth::FileVersion::Ana20, name);
        QVERIFY(hole.ok());
        model()->editFileHeader([](_file_header_info &h) { h.fyk.nZoomScale = 4; }, false);
        pushToPage(*m_page, hole);
        m_page->setViewMode(1);
        m_page->setShowSection(3);
        m_page->refreshViews(true);
        QCoreApplication::processEvents();
        QVERIFY(section(0)->isVisible() && section(1)->isVisible());
        QVERIFY(!model()->isModified());
    }

    // A point on row group of a section's left or right image; group -1: beside the images.
    QPoint pointAt(int sectionIndex, int group, SectionLayout::Column column = SectionLayout::LeftColumn) const
    {
        const SectionLayout lay = section(sectionIndex)->layout();
        if (group < 0)
            return QPoint(sectionIndex == 0 ? lay.stripLeft() + 5 : lay.stripRight() - 5, lay.rowTop(10) + 1);
        const int x = column == SectionLayout::LeftColumn ? lay.xL() + 40 : lay.imageEnd() - 40;
        return QPoint(x, lay.rowTop(group) + 1);
    }

    // A right click on row group, the menu answered with the entry of that text (empty: closed
    // without a choice).
    void rightClick(int sectionIndex, int group, const QString &choice,
                    SectionLayout::Column column = SectionLayout::LeftColumn)
    {
        m_choice = choice;
        QTest::mouseClick(section(sectionIndex), Qt::RightButton, Qt::NoModifier,
                          pointAt(sectionIndex, group, column));
        m_choice.clear();
    }

    void select(int first, int last)
    {
        rightClick(0, first, QStringLiteral("起点"));
        rightClick(1, last, QStringLiteral("终点"));
        QCOMPARE(g_nSelectionHeightIdxStart, first);
        QCOMPARE(g_nSelectionHeightIdxEnd, last);
    }

    // The entries of a menu in order: "|" for a separator, a submenu as "text[a, b]"; "!" marks an
    // entry that is disabled or has a shortcut.
    static QStringList describe(QMenu *menu)
    {
        QStringList out;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator()) {
                out << QStringLiteral("|");
                continue;
            }
            QString text = a->text();
            if (!a->isEnabled() || !a->shortcut().isEmpty() || a->isCheckable())
                text += QLatin1Char('!');
            if (a->menu())
                text += QLatin1Char('[') + describe(a->menu()).join(QStringLiteral(", ")) + QLatin1Char(']');
            out << text;
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        Modal::setMenuHandler([this](QMenu *menu, const QPoint &pos) -> QAction * {
            ++m_openings;
            m_entries = describe(menu);
            m_menuParent = menu->parent();
            m_menuPos = pos;
            if (!m_shot.isEmpty()) {
                // The page with the menu open over it, saved to see where the menu lands.
                menu->popup(pos);
                QCoreApplication::processEvents();
                QPixmap picture = m_page->grab();
                QPainter painter(&picture);
                painter.drawPixmap(m_page->mapFromGlobal(menu->geometry().topLeft()), menu->grab());
                painter.end();
                picture.save(m_shot);
                menu->hide();
                m_shot.clear();
            }
            return m_choice.isEmpty() ? nullptr : Modal::findMenuAction(menu, m_choice);
        });
        m_page.reset(new ShowCkWaveDataWidget);
        m_page->resize(1400, 900);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }

    void cleanupTestCase()
    {
        m_page.reset();
        Modal::setMenuHandler({});
    }

    void init()
    {
        open();
        resetSectionSelection();
        model()->setAutoAdjustHeightIdx(-1);
    }

    // Runs first: the record clipboard is the process's and is never emptied once filled. A paste
    // of nothing, and a paste at a focus beyond the records, change nothing at all.
    void pastesThatInsertNothing()
    {
        QCOMPARE(model()->clipboardSize(), 0);
        QSignalSpy told(m_page.get(), &ShowCkWaveDataWidget::sigManualAdjustedWaveData);
        QSignalSpy images(CurrentFileInfo::notifier(), &DocumentNotifier::imagesRebuilt);
        select(3, 5);
        const DocState before = docState();
        for (const char *entry : {"剖面顶部", "当前位置", "剖面底部"})
            rightClick(1, 20, QString::fromUtf8(entry));
        QVERIFY(docState() == before);
        QCOMPARE(told.count(), 0);
        QCOMPARE(images.count(), 0);
        // The selection stays for a paste that did not happen.
        QCOMPARE(g_nSelectionHeightIdxStart, 3);

        rightClick(0, 3, QStringLiteral("复制"));
        QCOMPARE(model()->clipboardSize(), 3);
        // A focus beyond the records (a stale focus): "当前位置" pastes nowhere.
        for (int i = 0; i < 2; ++i)
            section(i)->setFocusWaveIndex(kPoints + 5);
        rightClick(1, 20, QStringLiteral("当前位置"));
        QVERIFY(docState() == before);
        QCOMPARE(told.count(), 0);
    }

    // Every entry, in order, enabled, without shortcut, the paste entries in their submenu; in
    // English under the English catalogue. The menu opens at the release point and belongs to
    // its opening only.
    void menuEntries()
    {
        rightClick(1, 12, QString());
        const QStringList chinese = {
            QStringLiteral("起点"), QStringLiteral("终点"), QStringLiteral("取消选择"), QStringLiteral("|"),
            QStringLiteral("删除"), QStringLiteral("复制"), QStringLiteral("粘贴[剖面顶部, 当前位置, 剖面底部]"),
            QStringLiteral("|"), QStringLiteral("前端清零"), QStringLiteral("后端清零"), QStringLiteral("|"),
            QStringLiteral("设为分界线"), QStringLiteral("清除分界线"), QStringLiteral("|"),
            QStringLiteral("校准波速"), QStringLiteral("局部放大")};
        QCOMPARE(m_entries, chinese);
        QCOMPARE(m_menuParent, static_cast<QObject *>(nullptr));
        QCOMPARE(m_menuPos, section(1)->mapToGlobal(pointAt(1, 12)));

        retranslation::EnglishScope english;
        QVERIFY(english.isLoaded());
        rightClick(0, 12, QString());
        const QStringList englishEntries = {
            QStringLiteral("Start Point"), QStringLiteral("End Point"), QStringLiteral("Cancel Selection"),
            QStringLiteral("|"), QStringLiteral("Delete"), QStringLiteral("Copy"),
            QStringLiteral("Paste[Top of the Profile, Current Position, Bottom of the Profile]"),
            QStringLiteral("|"), QStringLiteral("Zero the Front"), QStringLiteral("Zero the End"),
            QStringLiteral("|"), QStringLiteral("Set as Dividing Line"), QStringLiteral("Clear Dividing Line"),
            QStringLiteral("|"), QStringLiteral("Adjust Wave Speed"), QStringLiteral("Local Amplification")};
        QCOMPARE(m_entries, englishEntries);
    }

    // A right click anywhere over the widget opens the menu; a hundred openings leave no menu,
    // submenu or action behind, chosen or not.
    void menusDoNotPileUp()
    {
        const int topLevels = QApplication::topLevelWidgets().size();
        const int children = section(0)->findChildren<QObject *>().size();
        const int openings = m_openings;
        for (int i = 0; i < 100; ++i)
            rightClick(0, i % 3 == 0 ? -1 : i % kPoints, i % 2 ? QStringLiteral("取消选择") : QString());
        QCOMPARE(m_openings, openings + 100);
        QCOMPARE(QApplication::topLevelWidgets().size(), topLevels);
        QCOMPARE(section(0)->findChildren<QObject *>().size(), children);
    }

    // Start and end take the right-clicked row and keep start <= end; a click beside the images
    // leaves no row to take; cancel clears start, end and the current row.
    void selection_data()
    {
        QTest::addColumn<QVector<int>>("rows");       // -1: beside the images
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("current");
        const QString s = QStringLiteral("起点"), e = QStringLiteral("终点"), c = QStringLiteral("取消选择");
        QTest::newRow("start below end swaps") << QVector<int>{30, 10} << QStringList{s, e} << 10 << 30 << 10;
        QTest::newRow("start then end") << QVector<int>{10, 30} << QStringList{s, e} << 10 << 30 << 30;
        QTest::newRow("end then start below it") << QVector<int>{10, 30} << QStringList{e, s} << 10 << 30 << 30;
        QTest::newRow("start alone") << QVector<int>{20} << QStringList{s} << 20 << -1 << 20;
        QTest::newRow("end alone") << QVector<int>{20} << QStringList{e} << -1 << 20 << 20;
        QTest::newRow("one row") << QVector<int>{15, 15} << QStringList{s, e} << 15 << 15 << 15;
        QTest::newRow("no row clicked yet") << QVector<int>{-1} << QStringList{s} << -1 << -1 << -1;
        QTest::newRow("cancel") << QVector<int>{10, 30, 20} << QStringList{s, e, c} << -1 << -1 << -1;
    }
    void selection()
    {
        QFETCH(QVector<int>, rows);
        QFETCH(QStringList, entries);
        const DocState before = docState();
        for (int i = 0; i < rows.size(); ++i)
            rightClick(i % 2, rows[i], entries[i]);
        QTEST(g_nSelectionHeightIdxStart, "start");
        QTEST(g_nSelectionHeightIdxEnd, "end");
        QTEST(g_nCurrentHeightIdx, "current");
        // Selecting is no edit.
        QVERIFY(docState() == before);
    }

    // Both sections draw the selection in yellow and the boundary row in dark magenta; clearing
    // the boundary removes its row. Neither is an edit. The last two entries do nothing.
    void markedRowsInBothSections()
    {
        select(10, 30);
        rightClick(1, 25, QStringLiteral("设为分界线"));
        QCOMPARE(model()->autoAdjustHeightIdx(), 25);
        const DocState before = docState();
        for (int i = 0; i < 2; ++i) {
            CkGrayDataHelperWidget *w = section(i);
            const QImage img = grabprobe::grab(*w);
            const SectionLayout lay = w->layout();
            const int x0 = w->width() / 3, x1 = 2 * w->width() / 3;
            QVERIFY2(grabprobe::rowIs(img, lay.rowTop(10), x0, x1, Qt::yellow), qPrintable(QString::number(i)));
            QVERIFY(grabprobe::rowIs(img, lay.rowTop(30), x0, x1, Qt::yellow));
            QVERIFY(grabprobe::rowIs(img, lay.rowTop(25), x0, x1, Qt::darkMagenta));
        }
        const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
        if (!shots.isEmpty()) {
            QVERIFY(QDir().mkpath(shots));
            m_shot = QDir(shots).filePath(QStringLiteral("section-menu.png"));
            rightClick(1, 44, QString());
            QVERIFY(QFileInfo::exists(QDir(shots).filePath(QStringLiteral("section-menu.png"))));
        }
        for (const char *entry : {"校准波速", "局部放大"})
            rightClick(0, 40, QString::fromUtf8(entry));
        QCOMPARE(g_nSelectionHeightIdxStart, 10);
        QCOMPARE(g_nSelectionHeightIdxEnd, 30);
        QCOMPARE(model()->autoAdjustHeightIdx(), 25);

        rightClick(0, 40, QStringLiteral("清除分界线"));
        QCOMPARE(model()->autoAdjustHeightIdx(), -1);
        for (int i = 0; i < 2; ++i) {
            const QImage img = grabprobe::grab(*section(i));
            QCOMPARE(grabprobe::countColour(img, Qt::darkMagenta), 0);
        }
        QVERIFY(docState() == before);
    }

    // Delete removes the selected records (either order) as one undo step: images as high as the
    // records left, the selection cleared, the page told once and handed the new list, the
    // document marked; undo brings back every record and the clean state. An end not set is
    // refused and changes nothing.
    void deleteSelection_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("inner rows") << 10 << 12;
        QTest::newRow("end above start") << 12 << 10;
        QTest::newRow("the last rows, focused") << kPoints - 3 << kPoints - 1;
        QTest::newRow("one row") << 7 << 7;
    }
    void deleteSelection()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        // The focus on the last record: deleting it must leave every view drawable.
        QTest::mouseClick(section(0), Qt::LeftButton, Qt::NoModifier, pointAt(0, kPoints - 1));
        const QVector<QByteArray> records = currentRecords();
        const QVector<QByteArray> samples = currentSamples();
        rightClick(0, first, QStringLiteral("起点"));
        rightClick(1, last, QStringLiteral("终点"));
        const int lo = std::min(first, last), hi = std::max(first, last), count = hi - lo + 1;
        QSignalSpy told(m_page.get(), &ShowCkWaveDataWidget::sigManualAdjustedWaveData);
        rightClick(1, 40, QStringLiteral("删除"));

        QCOMPARE(model()->groupCount(), kPoints - count);
        QVector<QByteArray> expected = samples;
        expected.remove(lo, count);
        QCOMPARE(currentSamples(), expected);
        for (int d = 0; d < 4; ++d) {
            QCOMPARE(model()->grayImage(d)->height(), kPoints - count);
            QCOMPARE(model()->colorImage(d)->height(), kPoints - count);
        }
        QCOMPARE(g_nSelectionHeightIdxStart, -1);
        QCOMPARE(g_nSelectionHeightIdxEnd, -1);
        QCOMPARE(told.count(), 1);
        QVERIFY(sections()->waveList() == *model()->anaDataList());
        QCOMPARE(sections()->content()->height(), 4 * (kPoints - count));
        QVERIFY(model()->isModified());
        QVERIFY(!m_page->grab().isNull());

        undo();
        QCOMPARE(currentRecords(), records);
        QVERIFY(!model()->isModified());
        QVERIFY(sections()->waveList() == *model()->anaDataList());

        // Only a start: refused, the selection stays.
        resetSectionSelection();
        rightClick(0, 20, QStringLiteral("起点"));
        const DocState before = docState();
        rightClick(0, 22, QStringLiteral("删除"));
        QVERIFY(docState() == before);
        QCOMPARE(g_nSelectionHeightIdxStart, 20);
        QCOMPARE(told.count(), 1);
    }

    // Copy takes the selected records; each paste inserts copies of them (at the top, before the
    // focused record, after the last) as one undo step, rebuilds the images, clears the
    // selection, tells the page once and marks the document; undo takes them out again.
    void copyAndPaste_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("position");
        QTest::newRow("top") << QStringLiteral("剖面顶部") << 0;
        QTest::newRow("current") << QStringLiteral("当前位置") << 20;
        QTest::newRow("bottom") << QStringLiteral("剖面底部") << kPoints;
    }
    void copyAndPaste()
    {
        QFETCH(QString, entry);
        QFETCH(int, position);
        const QVector<QByteArray> records = currentRecords();
        const QVector<QByteArray> samples = currentSamples();
        select(3, 5);
        rightClick(0, 40, QStringLiteral("复制"));
        QCOMPARE(model()->clipboardSize(), 3);
        // Copying is no edit.
        QCOMPARE(currentRecords(), records);
        QVERIFY(!model()->isModified());
        QCOMPARE(g_nSelectionHeightIdxStart, 3);

        // The focus (a left click) says where "当前位置" pastes, not the right-clicked row.
        QTest::mouseClick(section(1), Qt::LeftButton, Qt::NoModifier, pointAt(1, 20));
        QCOMPARE(section(0)->focusWaveIndex() & 0xFFFF, 20);
        QSignalSpy told(m_page.get(), &ShowCkWaveDataWidget::sigManualAdjustedWaveData);
        rightClick(1, 44, entry);

        QCOMPARE(model()->groupCount(), kPoints + 3);
        QVector<QByteArray> expected = samples;
        for (int k = 0; k < 3; ++k)
            expected.insert(position + k, samples[3 + k]);
        QCOMPARE(currentSamples(), expected);
        for (int d = 0; d < 4; ++d)
            QCOMPARE(model()->grayImage(d)->height(), kPoints + 3);
        QCOMPARE(g_nSelectionHeightIdxStart, -1);
        QCOMPARE(g_nSelectionHeightIdxEnd, -1);
        QCOMPARE(told.count(), 1);
        QVERIFY(sections()->waveList() == *model()->anaDataList());
        QCOMPARE(sections()->content()->height(), 4 * (kPoints + 3));
        QVERIFY(model()->isModified());

        undo();
        QCOMPARE(currentRecords(), records);
        QVERIFY(!model()->isModified());
    }

    // Zeroing acts on the direction last clicked, in either section, over every record: before
    // the first wave (front) or from it on (end), that direction only. Its image is rebuilt, the
    // page gets the new records, the document is marked, undo restores. Zeroing again changes
    // nothing and takes no step.
    void zeroing_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("sectionIndex");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("front");
        const QString f = QStringLiteral("前端清零"), e = QStringLiteral("后端清零");
        QTest::newRow("front, X") << f << 0 << int(SectionLayout::LeftColumn) << 1 << true;
        QTest::newRow("front, Y'") << f << 1 << int(SectionLayout::RightColumn) << 0 << true;
        QTest::newRow("end, X'") << e << 0 << int(SectionLayout::RightColumn) << 3 << false;
        QTest::newRow("end, Y") << e << 1 << int(SectionLayout::LeftColumn) << 2 << false;
    }
    void zeroing()
    {
        QFETCH(QString, entry);
        QFETCH(int, sectionIndex);
        QFETCH(int, column);
        QFETCH(int, direction);
        QFETCH(bool, front);
        QVERIFY(!isSignalProcessMode());
        // The generator's traces are silent before the echo: a first wave in the middle of the
        // echo leaves some of it on either side to zero.
        open(QStringLiteral("zero.fyk"), kPoints, 140);
        const QVector<QByteArray> records = currentRecords();
        const AnaDataConstList original = *model()->anaDataList();
        const QImage imageBefore = model()->grayImage(direction)->copy();
        QSignalSpy images(CurrentFileInfo::notifier(), &DocumentNotifier::imagesRebuilt);
        // Another direction clicked first: the menu's own right click decides.
        QTest::mouseClick(section(1 - sectionIndex), Qt::LeftButton, Qt::NoModifier, pointAt(1 - sectionIndex, 5));
        rightClick(sectionIndex, 30, entry, SectionLayout::Column(column));
        QCOMPARE(model()->currentSectionIndex(), direction);

        const int samples = model()->fileHeader()->fyk.nSampleLen;
        int changed = 0;
        for (int g = 0; g < kPoints; ++g) {
            const AnaDataConstPtr now = model()->anaData(g), was = original[g];
            const int p = was->nFirstWavePos[direction];
            QVERIFY(p > 0 && p < samples);
            for (int d = 0; d < 4; ++d) {
                const int n = samples * int(sizeof(int16_t));
                if (d != direction) {
                    QVERIFY(std::memcmp(now->nData[d], was->nData[d], size_t(n)) == 0);
                    continue;
                }
                const int zeroFrom = front ? 0 : p, zeroTo = front ? p : samples;
                for (int j = 0; j < samples; ++j) {
                    const bool zeroed = j >= zeroFrom && j < zeroTo;
                    QCOMPARE(now->nData[d][j], zeroed ? int16_t(0) : was->nData[d][j]);
                    changed += zeroed && was->nData[d][j] != 0;
                }
            }
            QCOMPARE(now->nFirstWavePos[direction], p);
        }
        QVERIFY(changed > 0);
        QVERIFY(images.contains(QVariantList{direction}));
        QVERIFY(*model()->grayImage(direction) != imageBefore);
        QVERIFY(model()->isModified());
        QVERIFY(sections()->waveList() == *model()->anaDataList());

        // Nothing left to zero: no step, no mark once saved.
        model()->markSaved();
        const DocState before = docState();
        rightClick(sectionIndex, 30, entry, SectionLayout::Column(column));
        QVERIFY(docState() == before);

        undo();
        QCOMPARE(currentRecords(), records);
    }

    // Another file: its page shows no selection of the previous one, and delete is refused.
    void anotherFileStartsWithoutSelection()
    {
        select(10, 30);
        open(QStringLiteral("other.fyk"), 50);
        QCOMPARE(g_nSelectionHeightIdxStart, -1);
        QCOMPARE(g_nSelectionHeightIdxEnd, -1);
        QCOMPARE(g_nCurrentHeightIdx, -1);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(grabprobe::countColour(grabprobe::grab(*section(i)), Qt::yellow), 0);
        m_choice = QStringLiteral("删除");
        QTest::mouseClick(section(0), Qt::RightButton, Qt::NoModifier,
                          QPoint(section(0)->layout().stripLeft() + 5, 20));
        m_choice.clear();
        QCOMPARE(model()->groupCount(), 50);
        QVERIFY(!model()->isModified());
    }
};

QTEST_MAIN(TstSectionMenu)
#include "tst_sectionmenu.moc"
