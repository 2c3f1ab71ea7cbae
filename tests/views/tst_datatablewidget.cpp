// The result table: rows of generated round holes, trenches and square piles against the core's
// computations and the generator's walls, cell by cell; the depth interval and range; red marks and
// the marked-rows-only mode; typed wall distances through the cell editor; keys, clicks and the
// diameter search reporting the row they move to; the English titles; what the shown table
// leaves on the screen after a change of its rows, marks, palette or style, and its cells drawn
// at each pixel ratio.

#include "common/ModelFixture.h"
#include "common/views/Retranslation.h"
#include "common/views/GroupRangesScope.h"
#include "common/views/ViewFixture.h"

#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "platform/ui/FontSetup.h"
#include "views/CachedCellDelegate.h"
#include "views/CkDataTableWidget.h"
#include "views/DataTableModel.h"
#include "views/DataTableWidget.h"
#include "views/ResultTableRows.h"
#include "widgets/ModalSeam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QWindow>
#include <QtTest>

#include <set>

using viewfixture::Hole;
using viewfixture::ViewFixture;

using viewfixture::GroupRangesScope;

namespace {

// A header and records with the given depth indices (100 mm per index), mud ranges over all.
struct Hand {
    FileHeaderPtr header = makeFileHeaderInfo();
    AnaDataConstList list;
};

Hand handMade(const QVector<int> &depthIndices)
{
    Hand h;
    h.header->fyk.fEncoderSpacing = 100.0f;
    h.header->fyk.fTableInterval = 1.0f;
    h.header->fyk.fVerticalityTolerance = 1000.0f;
    for (int d : depthIndices)
        h.list << modelfixture::record(d);
    setMudGroupRange(0, h.list.size() - 1);
    setDryGroupRange(-1, -1);
    return h;
}

QStringList column(const QVector<QStringList> &rows, int c)
{
    QStringList out;
    for (const QStringList &r : rows)
        out << r.value(c);
    return out;
}

// The table's shown texts, row by row.
QVector<QStringList> shownTexts(const DataTableWidget &table)
{
    QVector<QStringList> out;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columnCount(); ++c)
            cells << (table.cell(r, c).data().isValid() ? table.cellText(r, c) : QStringLiteral("<none>"));
        out << cells;
    }
    return out;
}

// Shown cells with a red background, as (row, column).
std::set<std::pair<int, int>> redCells(const DataTableWidget &table)
{
    std::set<std::pair<int, int>> out;
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < table.columnCount(); ++c) {
            const QVariant bg = table.cell(r, c).data(Qt::BackgroundRole);
            if (bg.isValid() && bg.value<QBrush>().color() == Qt::red)
                out.insert({r, c});
        }
    return out;
}

// Types text into the cell's editor and commits it with Return.
void typeInto(DataTableWidget &table, int row, int col, const QString &text)
{
    const QModelIndex cell = table.cell(row, col);
    table.setCurrentIndex(cell);
    table.edit(cell);
    QPointer<QLineEdit> editor = table.viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the editor's text through a queued call.
    QTRY_VERIFY(editor.isNull());
}

synth::HolePlan shapePlan(synth::Shape shape)
{
    synth::HolePlan plan = viewfixture::defaultPlan(60);
    plan.shape = shape;
    // A design size inside the generated walls, so some rows are marked and others not.
    plan.designDiameterMM = 1350;
    return plan;
}

// Forty rows of short numbers, the diameter column different in every row.
QVector<QStringList> fortyRows()
{
    QVector<QStringList> rows;
    for (int r = 0; r < 40; ++r)
        rows << QStringList{QString::number(r * 0.25, 'f', 2), "1012", "998", "-3", "1000", QString::number(2000 + r), "0.12"};
    return rows;
}

// A plain table view drawing its own grid over the table's model and selection, with the
// table's font, palette, style, column widths and row heights.
void lookAlike(DataTableWidget &table, QTableView &plain)
{
    plain.setModel(table.tableModel());
    plain.setSelectionModel(table.selectionModel());
    plain.setShowGrid(true);
    plain.setFont(table.font());
    plain.setPalette(table.palette());
    plain.setStyle(table.style());
    for (int c = 0; c < table.columnCount(); ++c)
        plain.setColumnWidth(c, table.columnWidth(c));
    for (int r = 0; r < table.rowCount(); ++r)
        plain.setRowHeight(r, table.rowHeight(r));
}

// The same, shown in a window of its own and scrolled to the top; false when it was not shown.
bool showPlainBeside(DataTableWidget &table, QTableView &plain)
{
    lookAlike(table, plain);
    plain.resize(table.size());
    plain.show();
    if (!QTest::qWaitForWindowExposed(&plain))
        return false;
    plain.scrollTo(plain.model()->index(0, 0));
    return true;
}

// What a shown view's viewport holds on the screen: the window's backing store as the paints so
// far left it (a grab would paint the viewport anew, whatever the view asked to repaint).
QImage onScreen(QAbstractItemView &view, const QSize &size)
{
    QWidget *window = view.window();
    const QPoint at = view.viewport()->mapTo(window, QPoint(0, 0));
    QScreen *screen = window->windowHandle()->screen();
    return screen->grabWindow(window->winId(), at.x(), at.y(), size.width(), size.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The first pixel where two images of one size differ, as text; empty when none.
QString firstDifference(const QImage &shown, const QImage &expected)
{
    if (shown.size() != expected.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("pixel %1,%2 is %3, not %4")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(shown.pixel(x, y)).name(), QColor(expected.pixel(x, y)).name());
    return QString();
}

// The application's style with grid lines of another colour.
class GridColourStyle : public QProxyStyle
{
public:
    GridColourStyle()
        : QProxyStyle(QStyleFactory::create(QApplication::style()->objectName()))
    {
    }
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_Table_GridLineColor)
            return int(qRgb(0, 140, 255));
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// What changes under the shown table.
enum class Change { MarksAlone, RowsWhole, RowsNamed, Palette, Style };

} // namespace

class TstDataTableWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutions(); }
    void cleanup() { Modal::setMenuHandler({}); }

    // ---------------------------------------------------------------- rows of generated files

    void rowsMatchTheComputations_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("threeDecimals");
        QTest::newRow("round hole") << int(synth::Shape::Round) << QStringLiteral("孔径\n(mm)") << false;
        QTest::newRow("trench") << int(synth::Shape::Trench) << QStringLiteral("槽宽\n(mm)") << false;
        QTest::newRow("square pile") << int(synth::Shape::SquarePile) << QStringLiteral("长宽\n(mm)") << false;
        QTest::newRow("round hole, 3 decimals") << int(synth::Shape::Round) << QStringLiteral("孔径\n(mm)") << true;
    }
    void rowsMatchTheComputations()
    {
        QFETCH(int, shape);
        QFETCH(QString, title);
        QFETCH(bool, threeDecimals);
        GroupRangesScope globals;
        ReportOptions.nDepthDecimalPlaces = threeDecimals ? 1 : 0;
        ReportOptions.nVerticalityDecimalPlaces = threeDecimals ? 1 : 0;
        ViewFixture fixture;
        const Hole hole = fixture.loadHole(shapePlan(synth::Shape(shape)));
        QVERIFY(hole.ok());
        // A tolerance below the generated drift of a few rows.
        hole.header->fyk.fVerticalityTolerance = 0.3f;

        CkDataTableWidget view;
        viewfixture::pushToView(view, hole.header);
        view.refreshTable(true);

        const AnaDataConstList &list = *CurrentFileInfo::instance()->anaDataList();
        const FileHeaderPtr &header = hole.header;
        const int decimals = threeDecimals ? 3 : 2;
        const double threshold = int(designSizeMM(header) - 100.0);
        QCOMPARE(view.rowTexts().size(), list.size());
        QVector<int> marks;
        bool diameterMarked = false, diameterClear = false, verticalityMarked = false;
        for (int i = 0; i < list.size(); ++i) {
            const QStringList &row = view.rowTexts()[i];
            const synth::PointTruth &truth = hole.truth.points[i];
            QCOMPARE(row.size(), 7);
            QCOMPARE(row[0], QString::number(list[i]->nDepthIndex * 50.0 / 1000.0, 'f', decimals));
            const int dirs[4] = {1, 3, 2, 0};
            for (int k = 0; k < 4; ++k) {
                const int d = dirs[k];
                // The generator's quantised wall, and the core's distance of the stored first wave.
                QCOMPARE(row[1 + k], QString::number(qRound(truth.wall[d] * 1000.0)));
                QCOMPARE(row[1 + k], QString::number(qRound(getSampleDistance(header, i, list[i]->nFirstWavePos[d]) * 1000.0)));
            }
            const FloatPair size = getSectionDiameter(header, &list, i);
            double compared = size.first * 1000.0;
            if (shape == int(synth::Shape::SquarePile)) {
                QCOMPARE(row[5], QStringLiteral("%1 | %2").arg(qRound(size.first * 1000.0)).arg(qRound(size.second * 1000.0)));
                compared = (double(size.first) + size.second) / 2.0 * 1000.0;
            } else {
                QCOMPARE(row[5], QString::number(qRound(size.first * 1000.0)));
            }
            const double v = getVerticality(header, &list, 0, i);
            QCOMPARE(row[6], QString::number(v, 'f', decimals));
            if (threshold > float(compared)) {
                marks << ResultTableRows::markOf(i, 5);
                diameterMarked = true;
            } else {
                diameterClear = true;
            }
            if (v > 0.3f) {
                marks << ResultTableRows::markOf(i, 6);
                verticalityMarked = true;
            }
            QCOMPARE(view.tableRows().groups[i], i);
        }
        QCOMPARE(view.tableRows().marks, marks);
        QVERIFY(diameterMarked);
        QVERIFY(diameterClear);
        QVERIFY(verticalityMarked);

        // The table shows the rows, with exactly the marked cells red and centred text.
        DataTableWidget *table = view.table();
        QCOMPARE(shownTexts(*table), view.rowTexts());
        std::set<std::pair<int, int>> expectedRed;
        for (int m : marks)
            expectedRed.insert({ResultTableRows::markRow(m), ResultTableRows::markColumn(m)});
        QCOMPARE(redCells(*table), expectedRed);
        QCOMPARE(table->cell(3, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        for (int c = 0; c < 7; ++c)
            QCOMPARE(bool(table->cell(0, c).flags() & Qt::ItemIsEditable), c >= 1 && c <= 4);
        QCOMPARE(table->model()->headerData(5, Qt::Horizontal).toString(), title);
        QCOMPARE(view.headerTexts(), QStringList({QStringLiteral("测点"), QStringLiteral("深度\n(m)"),
                                                  QStringLiteral("L-X\n(mm)"), QStringLiteral("L-X'\n(mm)"),
                                                  QStringLiteral("L-Y\n(mm)"), QStringLiteral("L-Y'\n(mm)"), title,
                                                  QStringLiteral("垂直度\n(%)")}));
        QCOMPARE(table->currentRow(), 0);
    }

    // A square pile is judged by its design sides, whatever diameter the header still holds.
    void squarePileUsesItsDesignSides()
    {
        GroupRangesScope globals;
        ViewFixture fixture;
        Hole hole = fixture.loadHole(shapePlan(synth::Shape::SquarePile));
        QVERIFY(hole.ok());
        const AnaDataConstList &list = *CurrentFileInfo::instance()->anaDataList();
        const ResultTableRows before = ResultTableRows::build(hole.header, list);
        hole.header->fyk.fDesignDiameter = 9.0f;   // stale hole value: would mark every row
        QCOMPARE(ResultTableRows::build(hole.header, list).marks, before.marks);
        hole.header->fyk.nSquareSide1 = 500;
        hole.header->fyk.nSquareSide2 = 700;       // mean 600 mm: no side is below 500 mm
        for (int m : ResultTableRows::build(hole.header, list).marks)
            QVERIFY(ResultTableRows::markColumn(m) != 5);
        hole.header->fyk.nSquareSide1 = 2000;
        hole.header->fyk.nSquareSide2 = 2000;      // mean 2,000 mm: every row is below 1,900 mm
        int marked = 0;
        for (int m : ResultTableRows::build(hole.header, list).marks)
            marked += ResultTableRows::markColumn(m) == 5;
        QCOMPARE(marked, list.size());
    }

    // ---------------------------------------------------------------- interval and range

    void intervalAndRange_data()
    {
        QTest::addColumn<QVector<int>>("depths");   // depth indices, 0.1 m each
        QTest::addColumn<int>("outputMode");
        QTest::addColumn<int>("depthRange");
        QTest::addColumn<int>("calcStart");
        QTest::addColumn<int>("calcEnd");
        QTest::addColumn<QStringList>("expected");
        const QVector<int> spread{0, 3, 9, 10, 25};
        QTest::newRow("every point") << spread << 0 << 0 << 0 << 0
                                     << QStringList{"0.00", "0.30", "0.90", "1.00", "2.50"};
        QTest::newRow("1 m interval") << spread << 1 << 0 << 0 << 0 << QStringList{"0.00", "1.00", "2.50"};
        QTest::newRow("depths going up after the first") << QVector<int>{10, 5, 3} << 1 << 0 << 0 << 0
                                                         << QStringList{"1.00"};
        QTest::newRow("range") << spread << 0 << 1 << 1 << 3 << QStringList{"0.30", "0.90", "1.00"};
        QTest::newRow("range to the last (-1)") << spread << 0 << 1 << 2 << -1 << QStringList{"0.90", "1.00", "2.50"};
        QTest::newRow("range start after end") << spread << 0 << 1 << 3 << 1 << QStringList{};
        QTest::newRow("range beyond the list") << spread << 0 << 1 << 3 << 50 << QStringList{"1.00", "2.50"};
        QTest::newRow("range and interval") << spread << 1 << 1 << 1 << -1 << QStringList{"0.30", "2.50"};
    }
    void intervalAndRange()
    {
        QFETCH(QVector<int>, depths);
        QFETCH(int, outputMode);
        QFETCH(int, depthRange);
        QFETCH(int, calcStart);
        QFETCH(int, calcEnd);
        QFETCH(QStringList, expected);
        GroupRangesScope globals;
        ReportOptions.nDepthDecimalPlaces = 0;
        Hand h = handMade(depths);
        h.header->fyk.nTableOutputMode = uint8_t(outputMode);
        h.header->fyk.nTableDepthRange = uint8_t(depthRange);
        h.header->fyk.nCalcStart = calcStart;
        h.header->fyk.nCalcEnd = calcEnd;
        const ResultTableRows rows = ResultTableRows::build(h.header, h.list);
        QCOMPARE(column(rows.rows, 0), expected);
        QCOMPARE(rows.groups.size(), expected.size());
    }

    // ---------------------------------------------------------------- marked rows only

    void abnormalModeShowsMarkedRowsOnce()
    {
        DataTableWidget table(0, 7, QStringList{"c", "0", "1", "2", "3", "4", "5", "6"});
        QVector<QStringList> rows;
        for (int r = 0; r < 5; ++r)
            rows << QStringList{QString::number(r), "1", "2", "3", "4", "5", "6"};
        const QVector<int> marks{ResultTableRows::markOf(0, 5), ResultTableRows::markOf(2, 5),
                                 ResultTableRows::markOf(2, 6), ResultTableRows::markOf(4, 6)};
        table.setAbnormalDataMode(true);
        table.setTableData(rows, marks);
        QCOMPARE(column(shownTexts(table), 0), QStringList({"0", "2", "4"}));
        QCOMPARE(redCells(table), (std::set<std::pair<int, int>>{{0, 5}, {1, 5}, {1, 6}, {2, 6}}));
        QCOMPARE(table.sourceRow(1), 2);

        table.setTableData(rows, {});
        QCOMPARE(table.rowCount(), 0);
        table.setAbnormalDataMode(false);
        table.setTableData(rows, {});
        QCOMPARE(table.rowCount(), 5);
        QVERIFY(redCells(table).empty());
    }

    // Selection and edits of a shown row go to the point of its source row.
    void abnormalRowsReportTheirSourcePoint()
    {
        GroupRangesScope globals;
        Hand h = handMade({10, 11, 12, 13, 14, 15});
        h.header->fyk.fDesignDiameter = 1.0f;   // every diameter 0 is below: all rows marked
        h.header->fyk.nTableDepthRange = 1;
        h.header->fyk.nCalcStart = 2;
        h.header->fyk.nCalcEnd = -1;
        h.header->fyk.nTableDataKind = 1;
        CkDataTableWidget view;
        view.setFileHeader(h.header);
        view.setWaveList(h.list);
        view.refreshTable(true);
        QCOMPARE(view.table()->rowCount(), 4);
        QSignalSpy focus(&view, &CkDataTableWidget::sigFocusedWaveChanged);
        QSignalSpy edits(&view, &CkDataTableWidget::sigManualAdjustedDistance);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        DataTableWidget *table = view.table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->cell(1, 0)).center());
        QCOMPARE(focus.count(), 1);
        QCOMPARE(focus.at(0).at(0).toInt(), 3);
        typeInto(*table, 1, 3, QStringLiteral("640"));
        QCOMPARE(edits.count(), 1);
        QCOMPARE(edits.at(0).at(0).toInt(), 3);
        QCOMPARE(edits.at(0).at(1).toInt(), 2);
        QCOMPARE(edits.at(0).at(2).toFloat(), 640.0f);
    }

    // ---------------------------------------------------------------- typed distances

    void typedDistances_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("direction");
        QTest::addColumn<float>("value");
        QTest::newRow("L-X 1200") << 1 << "1200" << true << 1 << 1200.0f;
        QTest::newRow("L-X' -3") << 2 << "-3" << true << 3 << -3.0f;
        QTest::newRow("L-Y +.5") << 3 << "+.5" << true << 2 << 0.5f;
        QTest::newRow("L-Y' 700") << 4 << "700" << true << 0 << 700.0f;
        QTest::newRow("twelve and a point") << 1 << "12." << false << 0 << 0.0f;
        QTest::newRow("letters") << 2 << "abc" << false << 0 << 0.0f;
        QTest::newRow("nothing") << 3 << "" << false << 0 << 0.0f;
    }
    void typedDistances()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(int, direction);
        QFETCH(float, value);
        GroupRangesScope globals;
        ViewFixture fixture;
        const Hole hole = fixture.loadHole(viewfixture::defaultPlan(20));
        QVERIFY(hole.ok());
        CkDataTableWidget view;
        viewfixture::pushToView(view, hole.header);
        view.refreshTable(true);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy edits(&view, &CkDataTableWidget::sigManualAdjustedDistance);
        const QString before = view.table()->cellText(7, column);

        if (!accepted)
            QTest::ignoreMessage(QtDebugMsg, "输入出错!");
        typeInto(*view.table(), 7, column, text);
        if (!accepted) {
            QCOMPARE(edits.count(), 0);
            QCOMPARE(view.table()->cellText(7, column), before);
            return;
        }
        QCOMPARE(edits.count(), 1);
        QCOMPARE(edits.at(0).at(0).toInt(), 7);
        QCOMPARE(edits.at(0).at(1).toInt(), direction);
        QCOMPARE(edits.at(0).at(2).toFloat(), value);
    }

    // The table is filled anew inside the edit's own signal (in the window the model announces the
    // edit before the signal returns, and the page hands the table the records; here the table is
    // emptied and refilled, its model reset under the editor committing); a refill raises no edit
    // of its own.
    void rebuildInsideTheEditAndRefillsAreNotEdits()
    {
        GroupRangesScope globals;
        ViewFixture fixture;
        const Hole hole = fixture.loadHole(viewfixture::defaultPlan(20));
        QVERIFY(hole.ok());
        CkDataTableWidget view;
        viewfixture::pushToView(view, hole.header);
        view.refreshTable(true);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy edits(&view, &CkDataTableWidget::sigManualAdjustedDistance);
        int rebuilds = 0;
        connect(&view, &CkDataTableWidget::sigManualAdjustedDistance, &view, [&] {
            ++rebuilds;
            view.table()->clearTable();
            view.followRecords(-1, -1);
            view.refreshTable(false);
        });
        typeInto(*view.table(), 4, 1, QStringLiteral("650"));
        QCOMPARE(edits.count(), 1);
        QCOMPARE(rebuilds, 1);
        // The refilled table shows the records again (nothing was written to them here).
        QCOMPARE(shownTexts(*view.table()), view.rowTexts());

        view.table()->setCurrentIndex(view.table()->cell(5, 2));
        view.refreshTable(false);
        view.refreshTable(true);
        QCOMPARE(edits.count(), 1);
    }

    // ---------------------------------------------------------------- focus, keys, search

    void focusFollowsAndIsReported()
    {
        GroupRangesScope globals;
        ViewFixture fixture;
        const Hole hole = fixture.loadHole(viewfixture::defaultPlan(30));
        QVERIFY(hole.ok());
        CkDataTableWidget view;
        viewfixture::pushToView(view, hole.header);
        view.refreshTable(true);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        DataTableWidget *table = view.table();
        QSignalSpy focus(&view, &CkDataTableWidget::sigFocusedWaveChanged);

        view.setFocusWaveIndex(7);
        QCOMPARE(table->currentRow(), 7);
        view.setFocusWaveIndex((qint64(1) << 16) | 9);   // another section: rebuilt, row 9
        QCOMPARE(table->currentRow(), 9);
        view.setFocusWaveIndex(-1);
        QCOMPARE(table->currentRow(), 9);
        QCOMPARE(focus.count(), 0);

        // A key reports the row it moved to, once.
        table->setCurrentIndex(table->cell(3, 0));
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(table->currentRow(), 4);
        QCOMPARE(focus.count(), 1);
        QCOMPARE(focus.takeFirst().at(0).toInt(), 4);
        QTest::keyClick(table, Qt::Key_Up);
        QCOMPARE(focus.takeFirst().at(0).toInt(), 3);
        QTest::keyClick(table, Qt::Key_Shift);
        QCOMPARE(focus.count(), 0);

        // With every second point passed over, a focus on a passed point shows row 0.
        hole.header->fyk.nTableOutputMode = 1;
        hole.header->fyk.fTableInterval = 0.1f;
        view.refreshTable(false);
        QCOMPARE(view.tableRows().groups.mid(0, 3), QVector<int>({0, 2, 4}));
        view.setFocusWaveIndex((qint64(1) << 16) | 4);
        QCOMPARE(table->currentRow(), 2);
        view.setFocusWaveIndex((qint64(1) << 16) | 5);
        QCOMPARE(table->currentRow(), 0);
        view.refreshTable(true);
        QCOMPARE(view.focusWaveIndex(), qint64(0));
    }

    void rightClickSearchesTheDiameter_data()
    {
        QTest::addColumn<QStringList>("diameters");
        QTest::addColumn<QVector<float>>("compared");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("expected");
        QTest::newRow("smallest, first of equals") << QStringList{"1200", "1100", "1300", "1100"} << QVector<float>{}
                                                   << QStringLiteral("查找最小孔径") << 1;
        QTest::newRow("largest, first of equals") << QStringList{"1200", "1300", "1300", "1100"} << QVector<float>{}
                                                  << QStringLiteral("查找最大孔径") << 1;
        QTest::newRow("square pile, smallest mean side")
            << QStringList{"1200 | 1200", "1000 | 1300", "1100 | 1100", "1300 | 1000"}
            << QVector<float>{1200, 1150, 1100, 1150} << QStringLiteral("查找最小孔径") << 2;
        QTest::newRow("square pile, largest mean side")
            << QStringList{"1200 | 1200", "1000 | 1300", "1100 | 1100", "1300 | 1300"}
            << QVector<float>{1200, 1150, 1100, 1300} << QStringLiteral("查找最大孔径") << 3;
    }
    void rightClickSearchesTheDiameter()
    {
        QFETCH(QStringList, diameters);
        QFETCH(QVector<float>, compared);
        QFETCH(QString, action);
        QFETCH(int, expected);
        DataTableWidget table(0, 7, QStringList{"c", "0", "1", "2", "3", "4", "5", "6"});
        table.resize(500, 120);
        QVector<QStringList> rows;
        for (int r = 0; r < diameters.size(); ++r)
            rows << QStringList{QString::number(r), "1", "2", "3", "4", diameters[r], "0.1"};
        table.setSearchValues(compared);
        table.setTableData(rows, {});
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.setCurrentIndex(table.cell(0, 0));
        QSignalSpy selected(&table, &DataTableWidget::selectedChanged);
        QStringList offered;
        Modal::setMenuHandler([&](QMenu *menu, const QPoint &) -> QAction * {
            for (QAction *a : menu->actions())
                offered << a->text();
            return Modal::findMenuAction(menu, action);
        });
        QTest::ignoreMessage(QtDebugMsg, "DataTableWidget: 鼠标右键点击事件");
        QTest::mouseClick(table.viewport(), Qt::RightButton, {}, table.visualRect(table.cell(2, 1)).center());
        QCOMPARE(offered, QStringList({"查找最小孔径", "查找最大孔径"}));
        QCOMPARE(table.currentRow(), expected);
        QCOMPARE(table.currentColumn(), 5);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).toInt(), expected);

        // A right click that chooses nothing leaves the current cell.
        Modal::setMenuHandler([](QMenu *, const QPoint &) -> QAction * { return nullptr; });
        QTest::ignoreMessage(QtDebugMsg, "DataTableWidget: 鼠标右键点击事件");
        QTest::mouseClick(table.viewport(), Qt::RightButton, {}, table.visualRect(table.cell(0, 1)).center());
        QCOMPARE(table.currentRow(), expected);
    }

    // ---------------------------------------------------------------- corner and language

    void cornerAndEnglishTitles_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("title");
        QTest::newRow("hole") << 0 << QStringLiteral("Diameter\n(mm)");
        QTest::newRow("trench") << 1 << QStringLiteral("Width\n(mm)");
        QTest::newRow("square pile") << 2 << QStringLiteral("Length & Width\n(mm)");
        QTest::newRow("unknown shape") << 7 << QStringLiteral("Diameter\n(mm)");
    }
    void cornerAndEnglishTitles()
    {
        QFETCH(int, shape);
        QFETCH(QString, title);
        CkDataTableWidget view;
        auto *corner = view.table()->findChild<QAbstractButton *>();
        QVERIFY(corner);
        QCOMPARE(corner->text(), QStringLiteral("测点"));
        QVERIFY(view.table()->verticalHeader()->minimumWidth() > 0);
        FileHeaderPtr header = makeFileHeaderInfo();
        header->fyk.nHoleShape = int16_t(shape);
        view.setFileHeader(header);
        {
            retranslation::EnglishScope english;
            QVERIFY2(english.isLoaded(), qPrintable(retranslation::EnglishScope::cataloguePath()));
            QCOMPARE(corner->text(), QStringLiteral("Point"));
            QCOMPARE(view.table()->model()->headerData(5, Qt::Horizontal).toString(), title);
            QCOMPARE(view.table()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Depth\n(m)"));
            QCOMPARE(view.headerTexts().value(7), QStringLiteral("Verticality\n(%)"));
            QVERIFY2(retranslation::cjkTexts(&view).isEmpty(), qPrintable(retranslation::cjkTexts(&view).join('\n')));
            QStringList offered;
            Modal::setMenuHandler([&](QMenu *menu, const QPoint &) -> QAction * {
                for (QAction *a : menu->actions())
                    offered << a->text();
                return nullptr;
            });
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QTest::ignoreMessage(QtDebugMsg, "DataTableWidget: 鼠标右键点击事件");
            QTest::mouseClick(view.table()->viewport(), Qt::RightButton, {}, QPoint(20, 20));
            QCOMPARE(offered, QStringList({"Find Minimum Diameter", "Find Maximum Diameter"}));
        }
        QCOMPARE(corner->text(), QStringLiteral("测点"));
        QCOMPARE(view.table()->model()->headerData(5, Qt::Horizontal).toString(), CkDataTableWidget::diameterTitle(shape));
    }

    // The table paints its cells and their grid lines itself (a few changed cells repaint as
    // their pixmaps): what it shows, whole or through the region of a few cells, is what a table
    // view drawing its own grid shows over the same rows, marks, selection and current cell.
    void looksAsATableViewWithItsGrid()
    {
        DataTableWidget table(0, 7, QStringList{"c", "0", "1", "2", "3", "4", "5", "6"});
        table.setTableData(fortyRows(), {ResultTableRows::markOf(2, 5), ResultTableRows::markOf(3, 6)});
        table.resize(520, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.setCurrentRow(4);
        table.selectionModel()->select(table.cell(6, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        table.scrollTo(table.cell(0, 0));

        QTableView plain;
        QVERIFY(showPlainBeside(table, plain));
        QVERIFY(!table.viewport()->underMouse() && !plain.viewport()->underMouse());

        const QSize common = table.viewport()->size().boundedTo(plain.viewport()->size());
        const QRect shown(QPoint(0, 0), common);
        QVERIFY(common.height() > 5 * table.rowHeight(0));
        const QImage expected = plain.viewport()->grab(shown).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(table.viewport()->grab(shown).toImage().convertToFormat(QImage::Format_RGB32), expected);

        // Through the region of a few cells, as after an edit: those cells as the view shows
        // them, nothing else painted.
        QRegion few;
        for (const auto &rc : {std::make_pair(2, 5), std::make_pair(3, 6), std::make_pair(4, 1), std::make_pair(6, 2)})
            few += table.visualRect(table.cell(rc.first, rc.second)).adjusted(0, 0, 1, 1);
        QImage partial(common, QImage::Format_RGB32);
        partial.fill(Qt::magenta);
        // (render places the region's top left at the offset given)
        few &= shown;
        table.viewport()->render(&partial, few.boundingRect().topLeft(), few, QWidget::DrawChildren);
        for (int y = 0; y < common.height(); ++y)
            for (int x = 0; x < common.width(); ++x) {
                const QRgb want = few.contains(QPoint(x, y)) ? expected.pixel(x, y) : QColor(Qt::magenta).rgb();
                if (partial.pixel(x, y) != want)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
            }
    }

    // What the shown table repaints after a change of its rows, marks or look leaves on the
    // screen what a table view drawing its own grid shows over the rows now: every changed cell
    // is repainted, none from a pixmap of another look.
    void screenFollowsEveryChange_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("marks alone") << int(Change::MarksAlone);
        QTest::newRow("a block of rows, rows given whole") << int(Change::RowsWhole);
        QTest::newRow("a block of rows, rows named") << int(Change::RowsNamed);
        QTest::newRow("palette") << int(Change::Palette);
        QTest::newRow("style") << int(Change::Style);
    }
    void screenFollowsEveryChange()
    {
        QFETCH(int, change);
        GridColourStyle otherStyle;
        // The table and a plain view in one window, so that both are drawn active; neither takes
        // the focus (the plain view would draw its current cell so).
        QWidget window;
        window.resize(1060, 300);
        auto *table = new DataTableWidget(0, 7, QStringList{"c", "0", "1", "2", "3", "4", "5", "6"}, &window);
        table->setGeometry(0, 0, 520, 300);
        auto *plain = new QTableView(&window);
        plain->setGeometry(540, 0, 520, 300);
        for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(table), static_cast<QAbstractItemView *>(plain)})
            view->setFocusPolicy(Qt::NoFocus);
        QVector<QStringList> rows = fortyRows();
        const QVector<int> marks{ResultTableRows::markOf(2, 5), ResultTableRows::markOf(3, 6), ResultTableRows::markOf(9, 6)};
        table->setTableData(rows, marks);
        lookAlike(*table, *plain);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        table->setCurrentRow(4);
        table->selectionModel()->select(table->cell(6, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        table->scrollTo(table->cell(0, 0));
        plain->scrollTo(plain->model()->index(0, 0));
        QTest::qWait(50);
        QVERIFY(!table->viewport()->underMouse() && !plain->viewport()->underMouse());
        const QSize shown = table->viewport()->size();
        const QImage before = onScreen(*table, shown);
        QVERIFY(!before.isNull());

        switch (Change(change)) {
        case Change::MarksAlone:
            // One mark gone, one kept, three new in neighbouring rows.
            table->setTableData(rows, {ResultTableRows::markOf(3, 6), ResultTableRows::markOf(5, 5),
                                       ResultTableRows::markOf(6, 5), ResultTableRows::markOf(7, 6),
                                       ResultTableRows::markOf(9, 6)});
            break;
        case Change::RowsWhole:
        case Change::RowsNamed:
            // The diameter and verticality of rows 3..6, and a wall distance of the last.
            for (int r = 3; r <= 6; ++r) {
                rows[r][5] = QString::number(1500 + r);
                rows[r][6] = QStringLiteral("8.%1").arg(r);
            }
            rows[6][4] = QStringLiteral("777");
            if (Change(change) == Change::RowsWhole)
                table->setTableData(rows, marks);
            else
                table->setTableData(rows, marks, 3, 6);
            break;
        case Change::Palette: {
            QPalette palette = table->palette();
            palette.setColor(QPalette::Base, QColor(255, 250, 205));
            palette.setColor(QPalette::Text, QColor(0, 0, 139));
            palette.setColor(QPalette::Highlight, QColor(0, 100, 0));
            palette.setColor(QPalette::HighlightedText, QColor(255, 255, 0));
            table->setPalette(palette);
            break;
        }
        case Change::Style:
            table->setStyle(&otherStyle);
            break;
        }
        QTest::qWait(50);
        const QImage now = onScreen(*table, shown);

        lookAlike(*table, *plain);
        const QImage expected =
            plain->viewport()->grab(QRect(QPoint(0, 0), shown)).toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(expected != before, "the change shows");
        QVERIFY2(now == expected, qPrintable(firstDifference(now, expected)));
    }

    // A cell drawn for a screen of one pixel ratio is drawn again for another: what the table
    // shows there is what the style draws at that ratio.
    void cellsAtEachPixelRatio()
    {
        DataTableWidget table(0, 7, QStringList{"c", "0", "1", "2", "3", "4", "5", "6"});
        table.setTableData(fortyRows(), {ResultTableRows::markOf(1, 5)});
        CachedCellDelegate cells;
        QStyleOptionViewItem option;
        option.initFrom(&table);
        option.widget = &table;
        option.font = table.font();
        option.rect = QRect(0, 0, 90, 30);
        const QWidget *ground = table.viewport();
        const QColor background = ground->palette().color(ground->backgroundRole());
        for (const QModelIndex &index : {table.cell(0, 5), table.cell(1, 5)}) {
            for (const qreal ratio : {1.0, 2.0, 1.0, 3.0}) {
                QImage shown(option.rect.size() * ratio, QImage::Format_RGB32);
                shown.setDevicePixelRatio(ratio);
                shown.fill(Qt::magenta);
                {
                    QPainter painter(&shown);
                    cells.paint(&painter, option, index);
                }
                // The cell inside its grid lines as the style draws it on the viewport's ground.
                QImage expected(shown.size(), QImage::Format_RGB32);
                expected.setDevicePixelRatio(ratio);
                expected.fill(background);
                {
                    QPainter painter(&expected);
                    QStyleOptionViewItem inside = option;
                    inside.rect.adjust(0, 0, -CachedCellDelegate::kGrid, -CachedCellDelegate::kGrid);
                    QStyledItemDelegate().paint(&painter, inside, index);
                }
                const QRect within(QPoint(0, 0), (option.rect.size() - QSize(1, 1)) * ratio);
                const QString difference = firstDifference(shown.copy(within), expected.copy(within));
                QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("ratio %1: %2").arg(ratio).arg(difference)));
            }
        }
    }

    // The view keeps its content without records, and clearData empties it.
    void emptyListAndClear()
    {
        GroupRangesScope globals;
        Hand h = handMade({1, 2, 3});
        CkDataTableWidget view;
        view.refreshTable(true);
        QCOMPARE(view.table()->rowCount(), 0);
        view.setFileHeader(h.header);
        view.setWaveList(h.list);
        view.refreshTable(true);
        QCOMPARE(view.table()->rowCount(), 3);
        view.clearWaveList();
        view.refreshTable(false);
        QCOMPARE(view.table()->rowCount(), 3);
        view.clearData();
        QCOMPARE(view.table()->rowCount(), 0);
        QVERIFY(view.rowTexts().isEmpty());
        QVERIFY(view.isWaveListEmpty());
    }
};

QTEST_MAIN(TstDataTableWidget)
#include "tst_datatablewidget.moc"
