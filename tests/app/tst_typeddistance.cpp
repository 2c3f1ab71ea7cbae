// Wall distances typed into the result table of the real window: the record's first wave moves to
// the sample of the typed distance in its own part (dry or mud), the table reads the typed value
// back, the edit is one undo step that marks the document, and the value survives saving and
// reopening. Typed values the header cannot turn into a sample, or that lie outside the point's
// trace, are refused with a log line (and, outside the trace, a word in the status bar) and change
// nothing.
#include "app/AnalysisCommands.h"
#include "app/MainWindow.h"
#include "common/app/WindowLog.h"
#include "common/app/WindowTestEnv.h"
#include "core/CurrentFileInfo.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "tools/synth/Synth.h"
#include "views/CkDataTableWidget.h"
#include "views/DataTableWidget.h"
#include "views/ShowCkWaveDataWidget.h"
#include "views/ShowCkWaveWidget.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

// 40 points of 400 samples, the first 12 in air: mud 0.18 m + 3.75 mm per sample (200 kHz,
// 1500 m/s), dry 0.06 m + 1.7 mm per sample (100 kHz, 340 m/s).
synth::HolePlan mixedPlan()
{
    synth::HolePlan p = synth::smallPlan(40, 400);
    p.dryCount = 12;
    p.storeTrueFirstWave = true;
    return p;
}

CkDataTableWidget *tableOf(MainWindow &w)
{
    return w.ckPage()->waveViews()->dataTable();
}

int rowOfRecord(CkDataTableWidget *table, int record)
{
    return table->tableRows().groups.indexOf(record);
}

// The table column of a direction: L-X 1, L-X' 2, L-Y 3, L-Y' 4.
int columnOf(int direction)
{
    switch (direction) {
    case 1: return 1;
    case 3: return 2;
    case 2: return 3;
    default: return 4;
    }
}

// Types text into a cell's editor and commits it with Return, as the user does.
void typeInto(DataTableWidget *table, int row, int col, const QString &text)
{
    const QModelIndex cell = table->cell(row, col);
    QVERIFY(cell.isValid());
    table->setCurrentIndex(cell);
    table->edit(cell);
    QPointer<QLineEdit> editor = table->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(editor.isNull());
}

bool sameRecord(const _ana_data_info &a, const _ana_data_info &b)
{
    return std::memcmp(&a, &b, sizeof(_ana_data_info)) == 0;
}

} // namespace

class TstTypedDistance : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(WindowTestEnv::setUp());
        QVERIFY(m_dir.isValid());
    }
    void cleanupTestCase()
    {
        WindowTestEnv::tearDown();
        setShowDataList(false);
    }

    // Typed into the shown table: the sample of the typed distance in the record's part, the
    // travel time there and back, the table showing the value again; one undo step takes exactly
    // this edit back; saved and reopened, the file holds it.
    void typedDistanceRoundTrip_data()
    {
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("sample");
        QTest::addColumn<int>("travelTime");
        QTest::addColumn<QString>("shown");
        // Dry: (0.400 - 0.06) m there and back at 340 m/s is 2000 us, 200 samples of 10 us.
        QTest::newRow("dry 400 mm") << 5 << 1 << "400" << 200 << 2000 << "400";
        QTest::newRow("dry 60 mm, the first sample") << 0 << 3 << "60" << 0 << 0 << "60";
        // Mud: (0.600 - 0.18) m at 1500 m/s is 560 us, 112 samples of 5 us.
        QTest::newRow("wet 600 mm") << 30 << 0 << "600" << 112 << 560 << "600";
        // 0.700 m lies 138.67 samples out: the nearest sample reads 701 mm.
        QTest::newRow("wet 700 mm, nearest sample") << 20 << 1 << "700" << 139 << 693 << "701";
        // The trace's last sample, 180 + 399 x 3.75 = 1676.25 mm, and half a sample short of past it.
        QTest::newRow("wet at the last sample") << 25 << 0 << "1676" << 399 << travelMicros(1.676 - 0.18, 1500.0)
                                                << "1676";
        QTest::newRow("wet within half a sample of the end") << 26 << 3 << "1678" << 399
                                                             << travelMicros(1.678 - 0.18, 1500.0) << "1676";
    }
    void typedDistanceRoundTrip()
    {
        QFETCH(int, record);
        QFETCH(int, direction);
        QFETCH(QString, typed);
        QFETCH(int, sample);
        QFETCH(int, travelTime);
        QFETCH(QString, shown);
        const QString path = m_dir.filePath(QStringLiteral("typed_%1_%2.fyk").arg(record).arg(direction));
        QVERIFY(synth::writeFyk(path, mixedPlan(), synth::FileVersion::Ana20));
        const int column = columnOf(direction);

        setShowDataList(false);
        {
            MainWindow w{path};
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // Larger than the offscreen screen the window is maximised to, so the table gets room
            // beside the panels.
            w.setWindowState(Qt::WindowNoState);
            w.resize(1600, 1000);
            QVERIFY(isMixedHoleFile());
            w.action(QStringLiteral("activeViewDataListGraph"))->trigger();
            QVERIFY(isShowDataList());
            CkDataTableWidget *table = tableOf(w);
            QTRY_VERIFY(table->isVisible());
            const int row = rowOfRecord(table, record);
            QVERIFY(row >= 0);
            QVERIFY(!w.isModified());
            const _ana_data_info before = *model()->anaData(record);
            const int steps = model()->historySize();

            typeInto(table->table(), row, column, typed);

            const AnaDataConstPtr after = model()->anaData(record);
            QCOMPARE(int(after->nFirstWavePos[direction]), sample);
            QCOMPARE(int(after->nTravelTime[direction]), travelTime);
            // Nothing else of the record moved.
            _ana_data_info expected = before;
            expected.nFirstWavePos[direction] = after->nFirstWavePos[direction];
            expected.nTravelTime[direction] = after->nTravelTime[direction];
            QVERIFY(sameRecord(*after, expected));
            // The rebuilt table and the measurement both read the typed value back.
            QCOMPARE(table->rowTexts().at(row).at(column), shown);
            QCOMPARE(table->table()->cellText(row, column), shown);
            QCOMPARE(qRound(getSampleDistance(model()->fileHeader(), record, sample) * 1000.0), shown.toInt());
            QVERIFY(w.isModified());
            QVERIFY(w.action(QStringLiteral("actionFileSave"))->isEnabled());
            QCOMPARE(model()->historySize(), steps + 1);

            const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
            if (!shots.isEmpty() && record == 5) {
                QVERIFY(QDir().mkpath(shots));
                QVERIFY(w.grab().save(QDir(shots).filePath(QStringLiteral("window-typed-distance.png"))));
            }

            // One undo takes exactly this edit back and leaves the document as loaded.
            model()->undo();
            QVERIFY(sameRecord(*model()->anaData(record), before));
            QVERIFY(!w.isModified());
            QTRY_COMPARE(table->table()->cellText(row, column),
                         QString::number(qRound(getSampleDistance(model()->fileHeader(), record,
                                                                  before.nFirstWavePos[direction]) * 1000.0)));
            model()->redo();
            QCOMPARE(int(model()->anaData(record)->nFirstWavePos[direction]), sample);
            QVERIFY(w.isModified());

            // The same value typed again changes nothing and takes no step.
            const int stepsNow = model()->historySize();
            w.analysisCommands()->manualAdjustedDistance(record, direction, typed.toFloat());
            QCOMPARE(model()->historySize(), stepsNow);

            w.action(QStringLiteral("actionFileSave"))->trigger();
            QVERIFY(!w.isModified());
        }

        setShowDataList(false);
        MainWindow reopened{path};
        QVERIFY(!reopened.isModified());
        QCOMPARE(int(model()->anaData(record)->nFirstWavePos[direction]), sample);
        QCOMPARE(int(model()->anaData(record)->nTravelTime[direction]), travelTime);
        reopened.action(QStringLiteral("activeViewDataListGraph"))->trigger();
        CkDataTableWidget *table = tableOf(reopened);
        const int row = rowOfRecord(table, record);
        QVERIFY(row >= 0);
        QCOMPARE(table->rowTexts().at(row).at(column), shown);
    }

    // A typed value the open header cannot turn into a sample, or one for no point, changes no
    // record, takes no step and does not mark the document; a refusal says why in the log.
    void refusedTypedDistances_data()
    {
        QTest::addColumn<QString>("field"); // header field made hostile ("" none)
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("direction");
        QTest::addColumn<float>("distance");
        QTest::addColumn<QString>("logged"); // pattern of the warning ("" none)
        QTest::addColumn<QString>("status"); // what the status bar says ("" nothing)
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        const double dnan = std::numeric_limits<double>::quiet_NaN();
        const QString refused = QStringLiteral("Typed distance refused");
        QTest::newRow("mud speed 0") << "fSoundSpeed" << 0.0 << 20 << 1 << 600.0f << refused << "";
        QTest::newRow("mud speed negative") << "fSoundSpeed" << -1500.0 << 20 << 1 << 600.0f << refused << "";
        QTest::newRow("mud speed NaN") << "fSoundSpeed" << dnan << 20 << 1 << 600.0f << refused << "";
        QTest::newRow("mud sampling rate 0") << "nSampleRate" << 0.0 << 20 << 1 << 600.0f << refused << "";
        QTest::newRow("dry speed 0") << "fDrySoundSpeed" << 0.0 << 3 << 1 << 400.0f << refused << "";
        QTest::newRow("dry sampling rate negative") << "nDrySampleRate" << -100.0 << 3 << 1 << 400.0f << refused << "";
        QTest::newRow("distance NaN") << "" << 0.0 << 20 << 1 << nan << refused << "";
        QTest::newRow("distance infinite") << "" << 0.0 << 3 << 2 << inf << refused << "";
        QTest::newRow("point in neither part") << "ranges" << 0.0 << 35 << 1 << 600.0f
                                               << QStringLiteral("Typed distance ignored") << "";
        QTest::newRow("point past the list") << "" << 0.0 << 40 << 1 << 600.0f << "" << "";
        QTest::newRow("negative point") << "" << 0.0 << -1 << 1 << 600.0f << "" << "";
        QTest::newRow("direction 4") << "" << 0.0 << 20 << 4 << 600.0f << "" << "";
        QTest::newRow("direction -1") << "" << 0.0 << 20 << -1 << 600.0f << "" << "";
        // Outside the trace of the point: no sample of it; the status bar says so with the trace's
        // range (mud 180 to 180 + 399 x 3.75 mm, dry 60 to 60 + 399 x 1.7 mm).
        const QString outside = QStringLiteral("Typed distance refused: .* lies outside the trace");
        QTest::newRow("wet far past the trace") << "" << 0.0 << 20 << 1 << 99999.0f << outside
                                                << QStringLiteral("孔壁距离 99999 mm 超出该点波形的范围（180 ~ 1676 mm），未采用");
        QTest::newRow("wet just past the last sample") << "" << 0.0 << 26 << 3 << 1679.0f << outside
                                                       << QStringLiteral("孔壁距离 1679 mm 超出该点波形的范围（180 ~ 1676 mm），未采用");
        QTest::newRow("wet below the first sample") << "" << 0.0 << 39 << 2 << 100.0f << outside
                                                    << QStringLiteral("孔壁距离 100 mm 超出该点波形的范围（180 ~ 1676 mm），未采用");
        QTest::newRow("dry beyond the trace") << "" << 0.0 << 11 << 2 << 5000.0f << outside
                                              << QStringLiteral("孔壁距离 5000 mm 超出该点波形的范围（60 ~ 738 mm），未采用");
        QTest::newRow("huge") << "" << 0.0 << 20 << 1 << 1e30f << outside
                              << QStringLiteral("孔壁距离 1e+30 mm 超出该点波形的范围（180 ~ 1676 mm），未采用");
        QTest::newRow("huge negative") << "" << 0.0 << 21 << 1 << -1e30f << outside
                                       << QStringLiteral("孔壁距离 -1e+30 mm 超出该点波形的范围（180 ~ 1676 mm），未采用");
    }
    void refusedTypedDistances()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(int, record);
        QFETCH(int, direction);
        QFETCH(float, distance);
        QFETCH(QString, logged);
        QFETCH(QString, status);
        const QString path = m_dir.filePath(QStringLiteral("refused.fyk"));
        QVERIFY(synth::writeFyk(path, mixedPlan(), synth::FileVersion::Ana20));
        MainWindow w{path};
        QVERIFY(windowlog::size() > 0);
        _fyk_file_header &h = model()->fileHeader()->fyk;
        if (field == QLatin1String("fSoundSpeed"))
            h.fSoundSpeed = float(value);
        else if (field == QLatin1String("nSampleRate"))
            h.nSampleRate = int(value);
        else if (field == QLatin1String("fDrySoundSpeed"))
            h.fDrySoundSpeed = float(value);
        else if (field == QLatin1String("nDrySampleRate"))
            h.nDrySampleRate = int(value);
        else if (field == QLatin1String("ranges"))
            setMudGroupRange(12, 30);
        const AnaDataConstList records = *model()->anaDataList();
        const int steps = model()->historySize();
        const qint64 logged0 = windowlog::size();

        w.analysisCommands()->manualAdjustedDistance(record, direction, distance);

        const QString log = windowlog::since(logged0);
        if (logged.isEmpty())
            QVERIFY2(!log.contains(QStringLiteral("Typed distance")), qPrintable(log));
        else
            QVERIFY2(log.contains(QRegularExpression(logged)), qPrintable(log));

        QVERIFY(*model()->anaDataList() == records);
        QCOMPARE(model()->historySize(), steps);
        QVERIFY(!w.isModified());
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());
        QCOMPARE(w.statusBar()->currentMessage(), status);
    }

    // Typed into the shown table past the trace, as a user does: the record keeps its wall, the
    // table shows the record's value again and the verticality does not move; the English window
    // says why in English.
    void outsideTheTraceTypedIntoTheTable()
    {
        const QString path = m_dir.filePath(QStringLiteral("outside.fyk"));
        QVERIFY(synth::writeFyk(path, mixedPlan(), synth::FileVersion::Ana20));
        setShowDataList(false);
        MainWindow w{path};
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setWindowState(Qt::WindowNoState);
        w.resize(1600, 1000);
        w.action(QStringLiteral("actionLanguageEnglish"))->trigger();
        QCoreApplication::processEvents();
        w.action(QStringLiteral("activeViewDataListGraph"))->trigger();
        CkDataTableWidget *table = tableOf(w);
        QTRY_VERIFY(table->isVisible());
        const int record = 20;
        const int row = rowOfRecord(table, record);
        QVERIFY(row >= 0);
        const QStringList before = table->rowTexts().at(row);
        const _ana_data_info recordBefore = *model()->anaData(record);

        typeInto(table->table(), row, columnOf(1), QStringLiteral("99999"));

        QVERIFY(sameRecord(*model()->anaData(record), recordBefore));
        QVERIFY(!w.isModified());
        QCOMPARE(table->rowTexts().at(row), before);
        QCOMPARE(table->table()->cellText(row, columnOf(1)), before.at(columnOf(1)));
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("Wall distance 99999 mm lies outside this point's trace (180 to 1676 mm); not taken"));
        w.action(QStringLiteral("actionLanguageChinese"))->trigger();
        QCoreApplication::processEvents();
    }

private:
    // Travel time (us, truncated) of a one-way distance at a speed, there and back.
    static int travelMicros(double metres, double speed) { return int(std::trunc(2.0 * metres * 1e6 / speed)); }
};

QTEST_MAIN(TstTypedDistance)
#include "tst_typeddistance.moc"
