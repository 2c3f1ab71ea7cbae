// The result panel and the diameter graph in the real window on a generated recording: opening
// fills the panel and writes nothing (neither the header nor the recording's folder), the gain
// panel's 计算 stores the calculation's exact values and the panel shows them rounded without
// writing them back, a typed value marks the document and survives saving and reopening, a
// section focus marks the sketch's label, the graph on the HDV page draws the file and a click on
// it moves the focus of the page and its views, and another file clears the graph's own mark.
// The sketch marks the direction 自动判读 works on, after a new file too (never one of the file
// before), and the verticality the table and 计算 give for a hole with a step at its mouth is the
// rule's, from the generator's walls, whichever direction and focus the search took.
// With FYK_SHOTS_DIR set, the window is pictured after 计算 with the graph and the panel.
#include "app/MainWindow.h"
#include "common/app/WindowTestEnv.h"
#include "common/views/RecordingPaintDevice.h"
#include "core/CurrentFileInfo.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "core/ResultCalculation.h"
#include "dialogs/GainSettingWidget.h"
#include "tools/synth/Synth.h"
#include "views/CkHDVWidget.h"
#include "views/CkResultInfoWidget.h"
#include "views/CkWaveWidget.h"
#include "views/KCDirectionWidget.h"
#include "views/ShowCkFileInfoWidget.h"
#include "views/ShowCkInfoWidget.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/CkGrayDataWidget.h"
#include "views/SectionLayout.h"
#include "views/ShowCkWaveDataWidget.h"
#include "views/ShowCkWaveWidget.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

CkResultInfoWidget *panelOf(MainWindow &w)
{
    return w.ckPage()->infoWidget()->fileInfo()->resultInfo();
}

void shoot(QWidget &w, const QString &name)
{
    QVERIFY(WindowTestEnv::picture(w, name));
}

QRect areaOf(CkHDVWidget *graph, QWidget *child)
{
    return QRect(child->mapTo(graph, QPoint(0, 0)), child->size());
}

// The panel's texts for the header's values, as the reports round them.
void checkShown(CkResultInfoWidget *panel, const _fyk_file_header &h)
{
    QCOMPARE(panel->averageEdit()->text(), QString::number(qRound(h.dAvgDiameter)));
    QCOMPARE(panel->maximumEdit()->text(), QString::number(qRound(h.dAvgDiameterMax)));
    QCOMPARE(panel->minimumEdit()->text(), QString::number(qRound(h.dAvgDiameterMin)));
    QCOMPARE(panel->volumeEdit()->text(),
             QString::number(double(h.fVolume), 'f', ReportOptions.nDepthDecimalPlaces ? 3 : 2));
    QCOMPARE(panel->verticalityEdit()->text(), QString::number(double(h.bVerticalityByMax ? h.fKMax : h.fKBottom), 'f',
                                                                ReportOptions.nVerticalityDecimalPlaces ? 3 : 2));
}

// Verticality (%) of point i against point 0 by the rule: centre offsets from the four walls
// (m) in millimetres, over the depth between the two points.
double ruleVerticality(const std::array<double, 4> &walls, const std::array<double, 4> &reference, double depth)
{
    const double dx = (walls[1] - walls[3]) * 1000.0, dy = (walls[2] - walls[0]) * 1000.0;
    const double dxRef = (reference[1] - reference[3]) * 1000.0, dyRef = (reference[2] - reference[0]) * 1000.0;
    const double ex = (dx - dxRef) * 0.5, ey = (dy - dyRef) * 0.5;
    return std::sqrt(ex * ex + ey * ey) * 0.1 / depth;
}

// A left click on the section view in the column of direction, at record group.
void clickDirection(ShowCkWaveDataWidget *page, int direction, int group)
{
    for (int s = 0; s < 2; ++s) {
        CkGrayDataHelperWidget *section = page->waveWidget()->sectionView()->section(s);
        const SectionLayout lay = section->layout();
        int x = -1;
        if (lay.leftDirection() == direction)
            x = (lay.xL() + lay.xR()) / 2;
        else if (lay.rightDirection() == direction)
            x = (lay.xR() + 1 + lay.imageEnd()) / 2;
        if (x >= 0) {
            QTest::mouseClick(section, Qt::LeftButton, Qt::NoModifier, QPoint(x, lay.rowTop(group) + 1));
            return;
        }
    }
    QFAIL("no column shows the direction");
}

} // namespace

class TstResultPanelWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(WindowTestEnv::setUp());
    }
    void cleanupTestCase() { WindowTestEnv::tearDown(); }

    void sketchAndVerticalityAfterAutoAdjust_data()
    {
        QTest::addColumn<int>("clickedBefore"); // direction clicked in the file before, -1 none
        QTest::addColumn<int>("clicked");       // direction clicked in the hole, -1 none
        QTest::addColumn<int>("focus");
        QTest::newRow("X in the file before, nothing in this one") << 1 << -1 << 0;
        QTest::newRow("X' before, Y' now, the second point focused") << 3 << 0 << 1;
        QTest::newRow("X, a point in the middle focused") << -1 << 1 << 90;
        QTest::newRow("Y, the moved point focused") << -1 << 2 << 60;
    }
    void sketchAndVerticalityAfterAutoAdjust()
    {
        QFETCH(int, clickedBefore);
        QFETCH(int, clicked);
        QFETCH(int, focus);
        QTemporaryDir dir;
        const QString before = dir.filePath("before.fyk");
        QVERIFY(synth::writeFyk(before, WindowTestEnv::recordingPlan(80, 400), synth::FileVersion::Ana20));
        // 0.1 m between points; from the second point on the centre stands 3 samples towards X
        // and 1 towards Y of the mouth's: a verticality near 12 % at the second point.
        synth::HolePlan plan;
        plan.points = 120;
        plan.encoderSpacing = 100.0f;
        plan.firstDepthIndex = 7;
        plan.storeTrueFirstWave = true;
        const double step = 0.00375;
        plan.walls = [step](int point, double depth) {
            const double r = 0.6 + 0.04 * std::sin(depth);
            const double sx = point == 0 ? 0.0 : 3 * step + 0.002 * depth;
            const double sy = point == 0 ? 0.0 : step;
            return std::array<double, 4>{r - sy, r + sx, r + sy, r - sx};
        };
        const QString hole = dir.filePath("mouth.fyk");
        QVERIFY(synth::writeFyk(hole, plan, synth::FileVersion::Ana20));
        const synth::HoleTruth truth = synth::computeTruth(plan);
        QCOMPARE(truth.points[1].step, step);

        MainWindow w{before};
        QVERIFY(WindowTestEnv::showLarge(w));
        w.action(QStringLiteral("activeViewGrayGraph"))->trigger();
        ShowCkWaveDataWidget *page = w.ckPage();
        KCDirectionWidget *sketch = panelOf(w)->directionSketch();
        if (clickedBefore >= 0) {
            clickDirection(page, clickedBefore, 40);
            QCOMPARE(model()->currentSectionIndex(), clickedBefore);
            QCOMPARE(sketch->highlightIndex(), clickedBefore);
        }
        // The hole opened from the folder list: the commands work on Y' again, and the sketch says so.
        page->setFile(hole);
        QCOMPARE(model()->groupCount(), 120);
        QCOMPARE(model()->currentSectionIndex(), 0);
        QCOMPARE(sketch->highlightIndex(), 0);
        if (clicked >= 0)
            clickDirection(page, clicked, 30);
        const int direction = clicked >= 0 ? clicked : 0;
        QCOMPARE(model()->currentSectionIndex(), direction);
        QCOMPARE(sketch->highlightIndex(), direction);

        // Point 60 five samples short of its walls in every direction: the search puts back the
        // direction it works on, the others stay.
        constexpr int kMoved = 60, kShort = 5;
        for (int d = 0; d < 4; ++d)
            model()->setFirstWavePos(d, kMoved, truth.points[kMoved].onset[d] - kShort);
        page->waveViews()->setFocusWaveIndex(focus);
        QCOMPARE(int(page->focusWaveIndex() & 0xFFFF), focus);
        w.action(QStringLiteral("autoAdjust"))->trigger();
        for (int d = 0; d < 4; ++d)
            QCOMPARE(model()->anaData(kMoved)->nFirstWavePos[d], truth.points[kMoved].onset[d] - (d == direction ? 0 : kShort));
        QCOMPARE(sketch->highlightIndex(), direction);

        if (!isShowDataList())
            w.action(QStringLiteral("activeViewDataListGraph"))->trigger();
        QVERIFY(isShowDataList());
        w.gainSettingWidget()->calculateButton()->click();
        QCoreApplication::processEvents();

        // The walls the records now hold, from the generator's; the rule over them.
        auto wallsOf = [&](int i) {
            std::array<double, 4> walls = truth.points[i].wall;
            if (i == kMoved)
                for (int d = 0; d < 4; ++d)
                    if (d != direction)
                        walls[d] -= kShort * step;
            return walls;
        };
        const QVector<QStringList> rows = page->dataTableRows();
        QCOMPARE(rows.size(), 120);
        double largest = 0.0;
        for (int i = 1; i < 120; ++i) {
            const double expected = ruleVerticality(wallsOf(i), wallsOf(0), i * 0.1);
            largest = std::max(largest, expected);
            QCOMPARE(rows[i].value(6), QString::number(expected, 'f', 2));
        }
        QCOMPARE(rows[1].value(6), QStringLiteral("11.86"));
        const _fyk_file_header &h = model()->fileHeader()->fyk;
        QCOMPARE(h.nCalcStart, 0);
        QVERIFY(h.nCalcEnd < 0 || h.nCalcEnd >= 119);
        QVERIFY(std::abs(double(h.fKMax) - largest) < 1e-4);
        QVERIFY(std::abs(double(h.fKBottom) - ruleVerticality(wallsOf(119), wallsOf(0), 11.9)) < 1e-4);
    }

    void panelAndGraphAfterCalculate()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("A.fyk");
        synth::HolePlan plan;
        plan.points = 120;
        plan.storeTrueFirstWave = true;
        // A verticality of 1 %, apart from the 0.5 % tolerance line.
        plan.inclinationX = 0.01;
        QVERIFY(synth::writeFyk(a, plan, synth::FileVersion::Ana20));

        _fyk_file_header typed{};
        {
            MainWindow w{a};
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.setGeometry(0, 0, 1600, 1000);
            QCoreApplication::processEvents();
            CkResultInfoWidget *panel = panelOf(w);
            QVERIFY(panel);
            QVERIFY(!panel->isHidden());
            const FileHeaderPtr header = model()->fileHeader();
            QCOMPARE(panel->fileInfo(), header);
            QVERIFY(panel->averageEdit()->isEnabled());
            QCOMPARE(panel->nameEdit()->text(), QStringLiteral("SZ-1"));
            // Opening marks nothing and leaves the recording's folder as it was; the orientation
            // picture is the program's own file.
            QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"A.fyk"});
            QVERIFY(QFile::exists(getInfoPicImagePath(header)));

            // 计算 through the gain panel's button: the header holds exactly the calculation's
            // values (the panel's fill rounds nothing back into it) and the panel shows them.
            FileHeaderPtr expected = makeFileHeaderInfo();
            *expected = *header;
            calculateResults(expected, model()->anaDataList(), w.gainSettingWidget()->calculationInputs());
            w.gainSettingWidget()->calculateButton()->click();
            QCoreApplication::processEvents();
            const _fyk_file_header &h = header->fyk;
            QVERIFY(std::memcmp(&expected->fyk, &h, sizeof h) == 0);
            QVERIFY(w.action(QStringLiteral("actionFileSave"))->isEnabled());
            QVERIFY(h.dAvgDiameter > 1000.0f);
            QVERIFY(h.dAvgDiameter != std::round(h.dAvgDiameter));
            QVERIFY(h.fVolume > 0.0f);
            checkShown(panel, h);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"A.fyk"});

            // A section focus marks its direction on the sketch.
            w.ckPage()->setFocusSectionIndex(1);
            QCOMPARE(panel->directionSketch()->highlightIndex(), 1);

            // The diameter graph on the HDV page draws the file: one red diameter curve and one
            // blue verticality curve through every record, each inside its plot.
            w.action(QStringLiteral("activeViewHDVGraph"))->trigger();
            CkWaveWidget *views = w.ckPage()->waveWidget();
            CkHDVWidget *graph = views->diameterView();
            QCOMPARE(views->stack()->currentWidget(), static_cast<QWidget *>(graph));
            QVERIFY(graph->isVisible());
            const QRect diameterPlot = areaOf(graph, graph->diameterWidget());
            const QRect verticalityPlot = areaOf(graph, graph->verticalityWidget());
            QVERIFY(diameterPlot.height() > 100 && diameterPlot.width() > 100);
            {
                const paintrec::Recording rec = paintrec::record(*graph);
                const auto curveIn = [&rec](const QColor &colour, const QRect &plot) {
                    int curves = 0;
                    for (const paintrec::Item &line : rec.polylines(colour)) {
                        if (line.points.size() != 120)
                            continue;
                        bool inside = true;
                        for (const QPointF &p : line.points)
                            inside &= plot.adjusted(0, 0, 1, 1).contains(p.toPoint());
                        curves += inside ? 1 : 0;
                    }
                    return curves;
                };
                QCOMPARE(curveIn(Qt::red, diameterPlot), 1);
                QCOMPARE(curveIn(Qt::blue, verticalityPlot), 1);
            }

            // A click at a quarter of the height marks record 30 and moves the page's focus.
            QTest::mouseClick(graph, Qt::LeftButton, Qt::NoModifier,
                              QPoint(diameterPlot.center().x(), diameterPlot.top() + int(std::ceil(diameterPlot.height() * 0.25))));
            QCOMPARE(graph->focusIndex(), 30);
            QCOMPARE(w.ckPage()->focusWaveIndex(), 30);
            const double diameter = getSectionDiameter(header, model()->anaDataList(), 30).first;
            QVERIFY(paintrec::record(*graph).textAt(QStringLiteral("D=%1mm").arg(int(diameter * 1000))));
            shoot(w, QStringLiteral("panel-window-hdv-after-calculate.png"));
            shoot(*w.ckPage()->infoWidget(), QStringLiteral("panel-result-panel-after-calculate.png"));

            // A typed correction marks the document and stays in the header.
            QVERIFY(w.action(QStringLiteral("actionFileSave"))->isEnabled());
            w.action(QStringLiteral("actionFileSave"))->trigger();
            QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());
            panel->averageEdit()->setFocus();
            panel->averageEdit()->selectAll();
            QTest::keyClicks(panel->averageEdit(), QStringLiteral("1250"));
            QCOMPARE(panel->averageEdit()->text(), QStringLiteral("1250"));
            QCOMPARE(h.dAvgDiameter, 1250.0f);
            QVERIFY(w.action(QStringLiteral("actionFileSave"))->isEnabled());
            w.action(QStringLiteral("actionFileSave"))->trigger();
            QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());
            expected->fyk.dAvgDiameter = 1250.0f;
            QVERIFY(std::memcmp(&expected->fyk, &h, sizeof h) == 0);
            typed = h;

            // Another file: the graph's own mark goes.
            const QString b = dir.filePath("B.fyk");
            plan.points = 80;
            QVERIFY(synth::writeFyk(b, plan, synth::FileVersion::Ana20));
            w.ckPage()->setFile(b);
            QCOMPARE(w.ckPage()->waveCount(), 80);
            QCOMPARE(graph->focusIndex(), -1);
        }

        // Reopened: the typed value and the calculation's exact values, shown as before, clean.
        MainWindow w{a};
        const FileHeaderPtr header = model()->fileHeader();
        const _fyk_file_header &h = header->fyk;
        QCOMPARE(h.dAvgDiameter, 1250.0f);
        QCOMPARE(h.dAvgDiameterMax, typed.dAvgDiameterMax);
        QCOMPARE(h.dAvgDiameterMin, typed.dAvgDiameterMin);
        QCOMPARE(h.fVolume, typed.fVolume);
        QCOMPARE(h.fKMax, typed.fKMax);
        QCOMPARE(h.fKBottom, typed.fKBottom);
        CkResultInfoWidget *panel = panelOf(w);
        QCOMPARE(panel->averageEdit()->text(), QStringLiteral("1250"));
        checkShown(panel, header->fyk);
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());
    }
};

QTEST_MAIN(TstResultPanelWindow)
#include "tst_resultpanelwindow.moc"
