// The result table of the real window follows the edits: a pen stroke with the table shown
// changes the cells of the stroke's records only (the table's model announces no other row, is
// never reset, and the indexes of the other rows stay), and after every edit, undo, redo and 计算
// the table shows what the rule makes of the model's records. An edit of the first point, by the
// pen or typed, redoes every row's verticality; the report's decimals set in 打印设置 show at once.
// A view change leaves the table alone; a hidden table does nothing and catches up when shown
// again.
#include "app/MainWindow.h"
#include "common/app/EditRoads.h"
#include "common/app/WindowTestEnv.h"
#include "core/CurrentFileInfo.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "dialogs/GainSettingWidget.h"
#include "reports/PrintOptionDialog.h"
#include "views/CkDataTableWidget.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/CkGrayDataWidget.h"
#include "views/CkWaveWidget.h"
#include "views/DataTableWidget.h"
#include "views/SectionLayout.h"
#include "views/ShowCkWaveDataWidget.h"
#include "views/ShowCkWaveWidget.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QBrush>
#include <QComboBox>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

constexpr int kPoints = 200;
constexpr int kSamples = 400;
// The stroke runs over these records on the X image.
constexpr int kStrokeFirst = 100;
constexpr int kStrokeLast = 130;

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

// Metres as whole millimetres, halves upward.
QString millimetres(double metres)
{
    return QString::number(int(std::floor(metres * 1000.0 + 0.5)));
}

// The verticality of record i against record 0, in %: half the change, from record 0 to record
// i, of the differences of opposite wall distances (mm) is the centre's shift; over the depth
// between them (m), times 0.1, it is the percentage. 0 at or above record 0.
double verticalityByRule(const FileHeaderPtr &header, const AnaDataConstList &list, int i)
{
    if (list.size() < 2)
        return 0.0;
    const double depth = (qint64(list[i]->nDepthIndex) - list[0]->nDepthIndex) * double(header->fyk.fEncoderSpacing) / 1000.0;
    if (!(depth > 0))
        return 0.0;
    const auto wall = [&](int g, int d) { return double(getSampleDistance(header, g, list[g]->nFirstWavePos[d])); };
    const double ex = ((wall(i, 1) - wall(i, 3)) * 1000.0 - (wall(0, 1) - wall(0, 3)) * 1000.0) * 0.5;
    const double ey = ((wall(i, 2) - wall(i, 0)) * 1000.0 - (wall(0, 2) - wall(0, 0)) * 1000.0) * 0.5;
    return std::sqrt(ex * ex + ey * ey) * 0.1 / depth;
}

// The table as the rule makes it of the model's records (every record a row: the generator sets
// neither a depth range nor an interval): depth in m with two decimals (three when the report
// asks for three), the wall distances of directions 1, 3, 2 and 0 and the diameter in whole
// millimetres, the verticality against record 0 in % with two decimals (or three); red where
// the diameter is below the design diameter less the tolerance or the verticality above its
// tolerance. The generator's holes are round.
struct Expected {
    QVector<QStringList> rows;
    std::set<std::pair<int, int>> red;
};

Expected expectedTable()
{
    Expected out;
    const FileHeaderPtr header = model()->fileHeader();
    const _fyk_file_header &h = header->fyk;
    if (h.nHoleShape != 0 || h.nTableDepthRange != 0 || h.nTableOutputMode != 0 || h.nTestStandard == 2)
        qFatal("the rule here is that of a round hole, every record a row");
    const AnaDataConstList &list = *model()->anaDataList();
    const int depthDecimals = ReportOptions.nDepthDecimalPlaces != 0 ? 3 : 2;
    const int verticalityDecimals = ReportOptions.nVerticalityDecimalPlaces != 0 ? 3 : 2;
    // The design diameter in whole millimetres, less the tolerance, truncated.
    const int threshold = int(double(std::lround(double(h.fDesignDiameter) * 1000.0)) - std::fabs(double(h.fDiameterTolerance)));
    for (int i = 0; i < list.size(); ++i) {
        QStringList cells;
        cells << QString::number(list[i]->nDepthIndex * double(h.fEncoderSpacing) / 1000.0, 'f', depthDecimals);
        for (int d : {1, 3, 2, 0})
            cells << millimetres(getSampleDistance(header, i, list[i]->nFirstWavePos[d]));
        const double diameter = getSectionDiameter(header, &list, i).first;
        cells << millimetres(diameter);
        const double verticality = verticalityByRule(header, list, i);
        cells << QString::number(verticality, 'f', verticalityDecimals);
        out.rows << cells;
        if (threshold > float(diameter * 1000.0))
            out.red.insert({i, 5});
        if (verticality > h.fVerticalityTolerance)
            out.red.insert({i, 6});
    }
    return out;
}

// What the table shows, cell by cell, and its red cells.
Expected shownTable(const DataTableWidget *table)
{
    Expected out;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c) {
            cells << table->cellText(r, c);
            const QVariant background = table->cell(r, c).data(Qt::BackgroundRole);
            if (background.isValid() && background.value<QBrush>().color() == Qt::red)
                out.red.insert({r, c});
        }
        out.rows << cells;
    }
    return out;
}

// The records whose bytes differ between two lists of as many records.
std::set<int> changedRecords(const QList<_ana_data_info> &before)
{
    std::set<int> out;
    const AnaDataConstList &now = *model()->anaDataList();
    for (int i = 0; i < now.size(); ++i)
        if (std::memcmp(&before[i], now[i].data(), sizeof(_ana_data_info)) != 0)
            out.insert(i);
    return out;
}

QList<_ana_data_info> recordsNow()
{
    QList<_ana_data_info> out;
    for (const AnaDataConstPtr &r : *model()->anaDataList())
        out << *r;
    return out;
}

// Everything the table's model says about its rows: the rows of each change, and whether its
// rows as a whole were replaced, moved, added or taken away.
struct ModelWatch {
    QSignalSpy changed;
    QSignalSpy reset;
    QSignalSpy layout;
    QSignalSpy inserted;
    QSignalSpy removed;
    explicit ModelWatch(QAbstractItemModel *m)
        : changed(m, &QAbstractItemModel::dataChanged)
        , reset(m, &QAbstractItemModel::modelAboutToBeReset)
        , layout(m, &QAbstractItemModel::layoutAboutToBeChanged)
        , inserted(m, &QAbstractItemModel::rowsInserted)
        , removed(m, &QAbstractItemModel::rowsRemoved)
    {
    }
    bool rowsKept() const { return reset.isEmpty() && layout.isEmpty() && inserted.isEmpty() && removed.isEmpty(); }
    std::set<int> changedRows() const
    {
        std::set<int> rows;
        for (const QList<QVariant> &args : changed) {
            const QModelIndex top = args.at(0).value<QModelIndex>();
            const QModelIndex bottom = args.at(1).value<QModelIndex>();
            for (int r = top.row(); r <= bottom.row(); ++r)
                rows.insert(r);
        }
        return rows;
    }
    void clear()
    {
        for (QSignalSpy *s : {&changed, &reset, &layout, &inserted, &removed})
            s->clear();
    }
};

// The rows whose texts or marks differ between two expected tables of as many rows.
std::set<int> differingRows(const Expected &a, const Expected &b)
{
    std::set<int> out;
    for (int r = 0; r < a.rows.size(); ++r)
        if (a.rows[r] != b.rows[r])
            out.insert(r);
    for (const auto &cell : a.red)
        if (!b.red.count(cell))
            out.insert(cell.first);
    for (const auto &cell : b.red)
        if (!a.red.count(cell))
            out.insert(cell.first);
    return out;
}

// Types text into a cell's editor and commits it with Return.
void typeInto(DataTableWidget &table, int row, int column, const QString &text)
{
    const QModelIndex cell = table.cell(row, column);
    table.setCurrentIndex(cell);
    table.edit(cell);
    QPointer<QLineEdit> editor = table.viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the editor's text through a queued call.
    QTRY_VERIFY(editor.isNull());
}

QString listed(const std::set<int> &rows)
{
    QStringList out;
    for (int r : rows)
        out << QString::number(r);
    return out.join(QLatin1Char(' '));
}

} // namespace

class TstTableFollowsEdits : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A window on a fresh recording, the section view in front and the table shown.
    std::unique_ptr<MainWindow> openWithTable(const QString &name)
    {
        const QString path = WindowTestEnv::writeRecording(m_dir, name, WindowTestEnv::recordingPlan(kPoints, kSamples));
        if (path.isEmpty())
            return nullptr;
        setShowDataList(false);
        auto w = std::make_unique<MainWindow>(path);
        if (!WindowTestEnv::showLarge(*w))
            return nullptr;
        w->action(QStringLiteral("activeViewGrayGraph"))->trigger();
        w->action(QStringLiteral("activeViewDataListGraph"))->trigger();
        settle();
        return w;
    }

    static DataTableWidget *tableOf(MainWindow &w) { return w.ckPage()->waveViews()->dataTable()->table(); }

    // What the model announced after an edit: no row replaced, moved, added or removed; changes
    // of the edited records' rows only, and of every row whose values differ now.
    static void checkAnnounced(const ModelWatch &watch, const QList<_ana_data_info> &recordsBefore,
                               const Expected &before, const char *after)
    {
        QVERIFY2(watch.rowsKept(), after);
        const std::set<int> edited = changedRecords(recordsBefore);
        const std::set<int> announced = watch.changedRows();
        for (int r : announced)
            QVERIFY2(edited.count(r), qPrintable(QStringLiteral("%1: row %2 announced, records edited: %3")
                                                     .arg(QLatin1String(after)).arg(r).arg(listed(edited))));
        for (int r : differingRows(before, expectedTable()))
            QVERIFY2(announced.count(r), qPrintable(QStringLiteral("%1: row %2 changed unannounced").arg(QLatin1String(after)).arg(r)));
    }

    // The table holds the rule's values, shown and for the workbook alike.
    static void checkValues(MainWindow &w, const char *after)
    {
        const Expected expected = expectedTable();
        const Expected shown = shownTable(tableOf(w));
        QVERIFY2(shown.rows == expected.rows, after);
        QVERIFY2(shown.red == expected.red, after);
        QVERIFY2(w.ckPage()->dataTableRows() == expected.rows, after);
    }

private slots:
    void initTestCase() { QVERIFY(WindowTestEnv::setUp()); }
    void cleanupTestCase() { WindowTestEnv::tearDown(); }
    void cleanup()
    {
        setManualAdjust(false);
        setShowDataList(false);
    }

    // A stroke changes the cells of its own records only; undo takes those back the same way, and
    // after the stroke, undo, redo, a menu edit and 计算 the table holds the rule's values.
    void penStrokeChangesOnlyItsRows()
    {
        const std::unique_ptr<MainWindow> window = openWithTable(QStringLiteral("stroke.fyk"));
        QVERIFY(window);
        MainWindow &w = *window;
        DataTableWidget *table = tableOf(w);
        QVERIFY(table->isVisible());
        QCOMPARE(table->rowCount(), kPoints);
        checkValues(w, "open");

        w.action(QStringLiteral("manualAdjust"))->trigger();
        QVERIFY(isManualAdjust());
        CkGrayDataHelperWidget *xx = w.ckPage()->waveWidget()->sectionView()->section(0);
        const SectionLayout lay = xx->layout();
        QCOMPARE(lay.leftDirection(), 1);
        // Rows the stroke does not cross keep their indexes.
        const QPersistentModelIndex above(table->cell(20, 1));
        const QPersistentModelIndex below(table->cell(180, 5));
        const Expected beforeStroke = expectedTable();
        const QList<_ana_data_info> records = recordsNow();
        ModelWatch watch(table->model());

        const int x = lay.xL() + lay.wL() / 3;
        QTest::mousePress(xx, Qt::LeftButton, Qt::NoModifier, QPoint(x, lay.rowTop(kStrokeFirst)));
        QMouseEvent move(QEvent::MouseMove, QPointF(x, lay.rowTop(kStrokeLast)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(xx, &move);
        QTest::mouseRelease(xx, Qt::LeftButton, Qt::NoModifier, QPoint(x, lay.rowTop(kStrokeLast)));
        settle();

        const std::set<int> stroked = changedRecords(records);
        QVERIFY(!stroked.empty());
        QVERIFY(*stroked.begin() >= kStrokeFirst && *stroked.rbegin() <= kStrokeLast);
        checkAnnounced(watch, records, beforeStroke, "stroke");
        QVERIFY(!watch.changed.isEmpty());
        QVERIFY(above.isValid() && above.row() == 20);
        QVERIFY(below.isValid() && below.row() == 180);
        checkValues(w, "stroke");

        // Undo and redo through the window's actions: the stroke's rows again, nothing else.
        for (const char *name : {"undoAction", "redoAction"}) {
            const Expected before = expectedTable();
            const QList<_ana_data_info> recordsBefore = recordsNow();
            watch.clear();
            w.action(QLatin1String(name))->trigger();
            settle();
            QVERIFY(changedRecords(recordsBefore) == stroked);
            checkAnnounced(watch, recordsBefore, before, name);
            QVERIFY(!watch.changed.isEmpty());
            checkValues(w, name);
        }
        QVERIFY(above.isValid() && above.row() == 20);
        w.action(QStringLiteral("manualAdjust"))->trigger();

        // A menu edit of one record: 自动判读 puts a first wave moved off its wall back.
        EditRoads::prepare(EditRoads::AutoAdjust, kSamples - 1);
        settle();
        checkValues(w, "a first wave moved");
        w.ckPage()->waveViews()->setFocusWaveIndex(EditRoads::kFocus);
        const Expected beforeSearch = expectedTable();
        const QList<_ana_data_info> recordsBeforeSearch = recordsNow();
        watch.clear();
        w.action(QStringLiteral("autoAdjust"))->trigger();
        settle();
        QVERIFY(changedRecords(recordsBeforeSearch).count(EditRoads::kFocus));
        checkAnnounced(watch, recordsBeforeSearch, beforeSearch, "auto adjust");
        checkValues(w, "auto adjust");

        // 计算 writes the results into the header; the rows stay the rule's.
        watch.clear();
        w.gainSettingWidget()->clickCalculate();
        settle();
        QVERIFY(watch.rowsKept());
        checkValues(w, "calculate");
        model()->markSaved();
    }

    // Every verticality is taken against record 0: an edit of record 0 by the pen or typed into
    // the table changes the verticality of every row below it, each announced, no row replaced.
    void firstPointEditRedoesEveryVerticality_data()
    {
        QTest::addColumn<bool>("pen");
        QTest::newRow("pen stroke") << true;
        QTest::newRow("typed distance") << false;
    }
    void firstPointEditRedoesEveryVerticality()
    {
        QFETCH(bool, pen);
        const std::unique_ptr<MainWindow> window = openWithTable(QStringLiteral("first.fyk"));
        QVERIFY(window);
        MainWindow &w = *window;
        DataTableWidget *table = tableOf(w);
        QVERIFY(table->isVisible());
        checkValues(w, "open");
        const Expected before = expectedTable();
        const QList<_ana_data_info> records = recordsNow();
        ModelWatch watch(table->model());

        if (pen) {
            w.action(QStringLiteral("manualAdjust"))->trigger();
            QVERIFY(isManualAdjust());
            CkGrayDataHelperWidget *xx = w.ckPage()->waveWidget()->sectionView()->section(0);
            const SectionLayout lay = xx->layout();
            const int x = lay.xL() + lay.wL() / 4;
            // Pressed on the first point's row and drawn down over three more.
            QTest::mousePress(xx, Qt::LeftButton, Qt::NoModifier, QPoint(x, lay.rowTop(0)));
            for (int row : {0, 3}) {
                QMouseEvent move(QEvent::MouseMove, QPointF(x, lay.rowTop(row)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(xx, &move);
            }
            QTest::mouseRelease(xx, Qt::LeftButton, Qt::NoModifier, QPoint(x, lay.rowTop(3)));
            w.action(QStringLiteral("manualAdjust"))->trigger();
        } else {
            // L-X of the first point 80 mm further out.
            typeInto(*table, 0, 1, QString::number(table->cellText(0, 1).toInt() + 80));
        }
        settle();

        QVERIFY(changedRecords(records).count(0));
        const Expected after = expectedTable();
        const std::set<int> differing = differingRows(before, after);
        QVERIFY2(int(differing.size()) > kPoints / 2, qPrintable(listed(differing)));
        QVERIFY(watch.rowsKept());
        const std::set<int> announced = watch.changedRows();
        for (int r : differing)
            QVERIFY2(announced.count(r), qPrintable(QStringLiteral("row %1 changed unannounced").arg(r)));
        checkValues(w, pen ? "stroke over point 0" : "point 0 typed");
        model()->markSaved();
    }

    // 深度小数位 and 垂直度小数位 set to three through 打印设置 with the table shown, on a calculated
    // file (the setup's calculation changes nothing of the header): the table shows three at once.
    void reportDecimalsShowAtOnce()
    {
        // The options and the dialogs as they were, whatever happens here.
        struct Restore {
            const _report_options options = ReportOptions;
            ~Restore()
            {
                WindowTestEnv::refuseDialogs();
                ReportOptions = options;
                saveSysConfig(SYS_CONFIG_ALL_ITEMS);
            }
        } restore;
        const std::unique_ptr<MainWindow> window = openWithTable(QStringLiteral("decimals.fyk"));
        QVERIFY(window);
        MainWindow &w = *window;
        w.gainSettingWidget()->clickCalculate();
        settle();
        checkValues(w, "calculated");
        QCOMPARE(int(ReportOptions.nDepthDecimalPlaces), 0);
        QCOMPARE(int(ReportOptions.nVerticalityDecimalPlaces), 0);

        int asked = 0;
        Modal::setHandler([&asked](QDialog *d) {
            auto *options = qobject_cast<PrintOptionDialog *>(d);
            if (!options)
                return int(QDialog::Rejected);
            ++asked;
            options->depthDecimalsCombo()->setCurrentIndex(1);
            options->verticalityDecimalsCombo()->setCurrentIndex(1);
            options->okButton()->click();
            return options->result();
        });
        w.action(QStringLiteral("actionFilePrintSetup"))->trigger();
        settle();
        QCOMPARE(asked, 1);
        QCOMPARE(int(ReportOptions.nDepthDecimalPlaces), 1);
        QCOMPARE(int(ReportOptions.nVerticalityDecimalPlaces), 1);
        QVERIFY(tableOf(w)->isVisible());
        checkValues(w, "three decimals");
        QVERIFY(tableOf(w)->cellText(0, 0).contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d{3}$"))));
        model()->markSaved();
    }

    // Switching the view the table sits beside changes nothing in it; a hidden table takes no
    // edit and shows the edited records when it is shown again.
    // Rows pasted at the end and the focus put on the last of them in one pass: the table scrolls
    // that row into view, its scroll bars taking the new rows first.
    void pastedRowsAtTheEndAreScrolledTo()
    {
        const std::unique_ptr<MainWindow> window = openWithTable(QStringLiteral("paste.fyk"));
        QVERIFY(window);
        MainWindow &w = *window;
        DataTableWidget *table = tableOf(w);
        w.ckPage()->waveViews()->setFocusWaveIndex(kPoints - 1);
        settle();
        model()->copyGroups(0, 99);
        model()->pasteGroups(kPoints);
        w.ckPage()->waveViews()->setFocusWaveIndex(kPoints + 99);
        settle();
        QCOMPARE(table->rowCount(), kPoints + 100);
        QCOMPARE(table->currentIndex().row(), kPoints + 99);
        const QRect shown = table->visualRect(table->currentIndex());
        QVERIFY2(table->viewport()->rect().contains(shown),
                 qPrintable(QStringLiteral("row at %1, view %2 high").arg(shown.y()).arg(table->viewport()->height())));
        model()->markSaved();
    }

    void viewChangesLeaveItAndHiddenItCatchesUp()
    {
        const std::unique_ptr<MainWindow> window = openWithTable(QStringLiteral("hidden.fyk"));
        QVERIFY(window);
        MainWindow &w = *window;
        DataTableWidget *table = tableOf(w);
        ModelWatch watch(table->model());
        for (const char *view : {"activeViewWaveListGraph", "activeViewColorGraph", "activeViewHDVGraph",
                                 "activeViewGrayGraph", "zoomUp", "zoomDown"}) {
            w.action(QLatin1String(view))->trigger();
            settle();
            QVERIFY2(watch.rowsKept() && watch.changed.isEmpty(), view);
        }

        w.action(QStringLiteral("activeViewDataListGraph"))->trigger();
        settle();
        QVERIFY(table->isHidden() || !table->isVisible());
        watch.clear();
        {
            CurrentFileInfo::Edit edit(true);
            for (int g = 40; g <= 60; ++g)
                model()->setFirstWavePos(2, g, 3);
        }
        settle();
        QVERIFY(watch.rowsKept() && watch.changed.isEmpty());
        w.action(QStringLiteral("activeViewDataListGraph"))->trigger();
        settle();
        QVERIFY(table->isVisible());
        checkValues(w, "shown again");
        model()->markSaved();
    }
};

QTEST_MAIN(TstTableFollowsEdits)
#include "tst_tablefollowsedits.moc"
