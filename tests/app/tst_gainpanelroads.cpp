// The gain panel and its "计算" in the real main window on generated recordings: what the open
// road fills in (a raw recording's mouth walls made of its preset first-wave positions, an
// analysis file as saved), the values "计算" stores for round, trench, square-pile and
// mixed holes and that they survive saving and reopening, and the document's modified state
// through it all.
#include "app/AppStart.h"
#include "app/DocumentController.h"
#include "app/MainWindow.h"
#include "common/app/WindowTestEnv.h"
#include "common/TestEnv.h"
#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "core/DocumentNotifier.h"
#include "core/FykCompute.h"
#include "core/ResultCalculation.h"
#include "dialogs/GainSettingWidget.h"
#include "platform/DataDirs.h"
#include "platform/Gb18030Field.h"
#include "tools/synth/Synth.h"
#include "views/ShowCkWaveDataWidget.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

// The spans of the header that "计算" writes (offset, size).
const std::pair<int, int> kResultSpans[] = {
    {1200, 2}, {1260, 1}, {156, 4}, {1228, 12}, {1376, 12}, {892, 4}, {1252, 4}, {1244, 4},
    {236, 4}, {1256, 4}, {1240, 4}, {1356, 12}, {1392, 4},
};

QByteArray resultBytes(const char *fykHeader)
{
    QByteArray out;
    for (const auto &span : kResultSpans)
        out.append(fykHeader + span.first, span.second);
    return out;
}

// Walls of a constant section (m, on the sample grid): X and X' xx, Y and Y' yy.
synth::HolePlan plan(synth::Shape shape, int trenchType, int dry)
{
    synth::HolePlan p = synth::smallPlan(60, 400);
    p.shape = shape;
    p.trenchType = trenchType;
    p.dryCount = dry;
    p.radius = 0.6;
    p.radiusPeriod = 0.0;
    p.storeTrueFirstWave = true;
    if (shape != synth::Shape::Round)
        p.walls = [](int, double) { return std::array<double, 4>{0.48, 0.6, 0.48, 0.6}; };
    return p;
}

// Patches bytes of a file's hole/trench header (the file's first bytes).
bool patchHeader(const QString &path, int offset, const QByteArray &bytes)
{
    QByteArray file = testenv::readAll(path);
    if (file.size() < offset + bytes.size())
        return false;
    file.replace(offset, bytes.size(), bytes);
    return testenv::writeAll(path, file);
}

template <typename T>
QByteArray bytesOf(T v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), sizeof v);
}

QByteArray textField(const QString &text, int size)
{
    QByteArray field(size, '\0');
    Gb18030::encodeField(text, field.data(), size);
    return field;
}

} // namespace

class TstGainPanelRoads : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(WindowTestEnv::prepare());
        QVERIFY(m_dir.isValid());
    }
    void cleanup()
    {
        Modal::setHandler({});
        switchTranslator("zh_CN");
        QFile::remove(configFilePath());
    }

    // "计算" on generated holes of each shape: the header holds exactly the computations'
    // values, the saved file holds them, and the reopened file gives the same values again
    // without becoming modified.
    void calculateStoresTheComputedValues_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("trenchType");
        QTest::addColumn<int>("dry");
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::addColumn<double>("volume");
        const double roundVolume = M_PI * 0.36 * 59 * 0.05;
        QTest::newRow("round") << 0 << 0 << 0 << 0 << 1200.0 << 0.0 << roundVolume;
        QTest::newRow("trench YY'-X") << 1 << 4 << 0 << 5 << 960.0 << 960.0 << 0.0;
        QTest::newRow("square pile") << 2 << 0 << 0 << 7 << 1200.0 << 960.0 << 0.0;
        QTest::newRow("mixed") << 0 << 0 << 12 << 0 << 1200.0 << 0.0 << roundVolume;
    }
    void calculateStoresTheComputedValues()
    {
        QFETCH(int, shape);
        QFETCH(int, trenchType);
        QFETCH(int, dry);
        QFETCH(int, typeIndex);
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(double, volume);
        const QString path = m_dir.filePath(QStringLiteral("calc_%1_%2_%3.fyk").arg(shape).arg(trenchType).arg(dry));
        QVERIFY(synth::writeFyk(path, plan(synth::Shape(shape), trenchType, dry), synth::FileVersion::Ana20));

        QByteArray stored;
        {
            MainWindow w{path};
            GainSettingWidget *panel = w.gainSettingWidget();
            QVERIFY(model()->fileHeader());
            QVERIFY(!w.isModified());
            QVERIFY(panel->isEnabled());
            QCOMPARE(panel->holeTypeCombo()->currentIndex(), typeIndex);
            // The open range ends at the last point: depth index 79, 50 mm apart.
            QCOMPARE(panel->rangeEndEdit()->text(), QStringLiteral("3.95"));
            QCOMPARE(panel->testDepthEdit()->text(), QStringLiteral("3.95"));
            QCOMPARE(panel->buildDepthEdit()->text(), QStringLiteral("4.00"));

            const FileHeaderPtr header = model()->fileHeader();
            FileHeaderPtr expected = makeFileHeaderInfo();
            *expected = *header;
            calculateResults(expected, model()->anaDataList(), panel->calculationInputs());

            QSignalSpy announced(panel, &GainSettingWidget::sigHeaderInfoChanged);
            panel->clickCalculate();
            QCOMPARE(announced.count(), 1);
            QVERIFY(std::memcmp(&expected->fyk, &header->fyk, sizeof(_fyk_file_header)) == 0);
            QVERIFY(w.isModified());
            QCOMPARE(panel->sedimentEdit()->text(), QStringLiteral("0.05"));

            const _fyk_file_header &f = header->fyk;
            if (dry == 0) {
                QCOMPARE(qRound(f.dAvgDiameter), qRound(first));
                QCOMPARE(qRound(f.dAvgDiameterMax), qRound(first));
            } else {
                QVERIFY(std::fabs(f.dAvgDiameter - first) < 5.0);
            }
            QCOMPARE(qRound(f.dAvgDiameterYy), qRound(second));
            QVERIFY(std::fabs(f.fVolume - volume) < (dry ? 0.05 : 1e-4));
            QCOMPARE(f.fKMax, 0.0f);
            QCOMPARE(int(f.nXoffset), 0);
            QCOMPARE(f.fTestDepth, 3.95f);
            QCOMPARE(f.fBuildDepthAna, 4.0f);
            QCOMPARE(f.fCZDepth, 4.0f - 3.95f);
            QCOMPARE(f.nCZDepthMM, 50);
            QCOMPARE(int(f.bVerticalityByMax), 1); // the file's own choice, not "孔底值"
            QCOMPARE(int(f.nHoleShape), shape);

            // The window follows once the event loop runs: one rebuild of the images.
            int rebuilds = 0;
            connect(DocumentNotifier::instance(), &DocumentNotifier::imagesRebuilt, &w, [&rebuilds](int) { ++rebuilds; });
            QTest::qWait(0);
            QCOMPARE(rebuilds, 1);

            w.action(QStringLiteral("actionFileSave"))->trigger();
            QVERIFY(!w.isModified());
            // Pressed again: the same values, nothing to save, nothing announced.
            panel->clickCalculate();
            QTest::qWait(0);
            QVERIFY(!w.isModified());
            QCOMPARE(announced.count(), 1);
            stored = resultBytes(reinterpret_cast<const char *>(&header->fyk));
        }

        // The file itself holds them at their offsets.
        QCOMPARE(resultBytes(testenv::readAll(path).constData()), stored);

        // Reopened: shown, calculated again, unchanged.
        MainWindow w{path};
        GainSettingWidget *panel = w.gainSettingWidget();
        QCOMPARE(resultBytes(reinterpret_cast<const char *>(&model()->fileHeader()->fyk)), stored);
        QCOMPARE(panel->sedimentEdit()->text(), QStringLiteral("0.05"));
        QVERIFY(panel->maxRadio()->isChecked());
        panel->clickCalculate();
        QTest::qWait(0);
        QVERIFY(!w.isModified());
        QCOMPARE(resultBytes(reinterpret_cast<const char *>(&model()->fileHeader()->fyk)), stored);
    }

    // A typed parameter is stored with the values it gives, and marks the file.
    void typedParametersAreStored()
    {
        const QString path = m_dir.filePath(QStringLiteral("typed.fyk"));
        QVERIFY(synth::writeFyk(path, plan(synth::Shape::Round, 0, 0), synth::FileVersion::Ana20));
        MainWindow w{path};
        GainSettingWidget *panel = w.gainSettingWidget();
        QLineEdit *speed = panel->soundSpeedEdit();
        speed->selectAll();
        QTest::keyClicks(speed, "1600");
        panel->sedimentEdit()->selectAll();
        QTest::keyClicks(panel->sedimentEdit(), "-0.05");
        panel->holeTypeCombo()->setCurrentIndex(7); // written at once
        QVERIFY(w.isModified());
        panel->clickCalculate();
        const _fyk_file_header &f = model()->fileHeader()->fyk;
        QCOMPARE(f.fSoundSpeed, 1600.0f);
        QCOMPARE(int(f.nHoleShape), 2);
        QCOMPARE(f.fCZDepth, -0.05f);
        QCOMPARE(f.nCZDepthMM, -50);
        QCOMPARE(panel->sedimentEdit()->text(), QStringLiteral("-0.05"));
        // The walls are measured with the new speed: a square pile of other sides.
        QVERIFY(std::fabs(f.dAvgDiameter - 1200.0f) > 10.0f);
        QCOMPARE(f.fVolume, 0.0f);
    }

    // A raw recording as the instrument writes it, preset first-wave positions where the header
    // keeps the mouth walls: the panel shows the millimetres the open road made of them (the header
    // holds metres), every record's first wave is its preset candidate, and the page shows those
    // records.
    void rawRecordingShowsItsMouthWalls()
    {
        const QString path = m_dir.filePath(QStringLiteral("preset.fyk"));
        synth::HolePlan p = synth::smallPlan(20, 400);
        p.presetWall = std::array<float, 4>{168.878f, 300.4f, 262.9f, 0.6f}; // X, X', Y, Y'
        QVERIFY(synth::writeFyk(path, p, synth::FileVersion::Raw16));
        MainWindow w{path};
        QVERIFY(w.isModified());
        const _fyk_file_header &f = model()->fileHeader()->fyk;
        // Below 1 mm: half the design diameter of 1200 mm.
        const struct {
            GainSettingWidget::Wall wall;
            int mm;
        } rows[] = {{GainSettingWidget::WallX, 168}, {GainSettingWidget::WallX2, 300},
                    {GainSettingWidget::WallY, 262}, {GainSettingWidget::WallY2, 600}};
        for (const auto &row : rows) {
            QCOMPARE(w.gainSettingWidget()->wallEdit(row.wall)->text(), QString::number(row.mm));
            QCOMPARE(int(f.nWallDistanceMM[row.wall]), row.mm);
            QCOMPARE(f.fWallDistance[row.wall], float(row.mm / 1000.0));
        }
        // Direction k's candidate is element {0, 2, 1, 3}[k] of the presets, truncated.
        const int candidate[4] = {168, 262, 300, 0};
        const AnaDataConstList &records = *model()->anaDataList();
        QCOMPARE(records.size(), 20);
        for (const AnaDataConstPtr &r : records)
            for (int d = 0; d < 4; ++d)
                QCOMPARE(r->nFirstWavePos[d], candidate[d]);
        QVERIFY(w.ckPage()->waveList() == records);
    }

    // An analysis file opens as it was saved: a mouth wall that its millimetre field does not
    // repeat, and gains of 1, leave records and document untouched. The gains are shown raised;
    // the load's own section images show them, no rebuild follows it.
    void analysisFileOpensUntouched()
    {
        const QString path = m_dir.filePath(QStringLiteral("untouched.fyk"));
        synth::HolePlan p = plan(synth::Shape::Round, 0, 0);
        QVERIFY(synth::writeFyk(path, p, synth::FileVersion::Ana20));
        QVERIFY(patchHeader(path, 1344, bytesOf<int16_t>(1)));
        const synth::HoleTruth truth = synth::computeTruth(p);
        QObject counter;
        int builds = 0;
        connect(DocumentNotifier::instance(), &DocumentNotifier::imagesRebuilt, &counter, [&builds](int) { ++builds; });
        MainWindow w{path};
        QCOMPARE(builds, 0);
        const QImage shown = model()->colorImage(1)->copy();
        model()->buildAllImages();
        QCOMPARE(*model()->colorImage(1), shown);
        QVERIFY(!w.isModified());
        QVERIFY(!w.action(QStringLiteral("actionFileSave"))->isEnabled());
        const _fyk_file_header &f = model()->fileHeader()->fyk;
        QCOMPARE(f.nWallDistanceMM[0], int16_t(1));
        for (int i = 0; i < truth.points.size(); ++i)
            for (int d = 0; d < 4; ++d)
                QCOMPARE(model()->anaData(i)->nFirstWavePos[d], truth.points[i].onset[d]);
        QCOMPARE(w.gainSettingWidget()->gainBar(GainSettingWidget::RowX)->value(), 2);
        QTest::qWait(0);
        QVERIFY(!w.isModified());

        // A press of "+" is an edit: one rebuild, and the file is marked.
        int rebuilds = 0;
        connect(DocumentNotifier::instance(), &DocumentNotifier::imagesRebuilt, &w, [&rebuilds](int) { ++rebuilds; });
        w.gainSettingWidget()->plusButton(GainSettingWidget::RowX)->click();
        QCOMPARE(f.nGain[1], int16_t(3));
        QTest::qWait(0);
        QCOMPARE(rebuilds, 1);
        QVERIFY(w.isModified());
    }

    // The quality text and the test standard belong to the open file: the next file shows its
    // own, nothing of the previous one reaches it, and typing marks it.
    void perFileValuesFollowTheOpenFile()
    {
        const QString a = m_dir.filePath(QStringLiteral("A.fyk"));
        const QString b = m_dir.filePath(QStringLiteral("B.fyk"));
        QVERIFY(synth::writeFyk(a, synth::smallPlan(10, 200), synth::FileVersion::Ana20));
        QVERIFY(synth::writeFyk(b, synth::smallPlan(10, 200), synth::FileVersion::Ana20));
        QVERIFY(patchHeader(a, 1262, textField(QStringLiteral("孔壁完整，无缩径"), 81)));
        QVERIFY(patchHeader(a, 1388, bytesOf<int16_t>(3)));
        QVERIFY(patchHeader(b, 1262, textField(QStringLiteral("沉渣超标"), 81)));
        QVERIFY(patchHeader(b, 1388, bytesOf<int16_t>(2)));

        MainWindow w{a};
        GainSettingWidget *panel = w.gainSettingWidget();
        QCOMPARE(panel->qualityEdit()->toPlainText(), QStringLiteral("孔壁完整，无缩径"));
        QCOMPARE(panel->testStandard(), 3);
        w.document()->loadFykFile(m_dir.path(), b);
        QCOMPARE(panel->qualityEdit()->toPlainText(), QStringLiteral("沉渣超标"));
        QCOMPARE(panel->testStandard(), 2);
        const _fyk_file_header &f = model()->fileHeader()->fyk;
        QCOMPARE(Gb18030::decodeField(f.strResult), QStringLiteral("沉渣超标"));
        QCOMPARE(int(f.nTestStandard), 2);
        QTest::qWait(0);
        QVERIFY(!w.isModified());

        panel->qualityEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(panel->qualityEdit(), "!");
        QCOMPARE(Gb18030::decodeField(f.strResult), QStringLiteral("沉渣超标!"));
        QVERIFY(w.isModified());
        w.action(QStringLiteral("actionFileSave"))->trigger();
        panel->testStandardCombo()->setCurrentIndex(1);
        QCOMPARE(int(f.nTestStandard), 1);
        QVERIFY(w.isModified());
    }

    // A sediment file opened after a hole leaves no value of the hole in the panel: every hole
    // field is empty, no gain, hole type, standard or verticality choice is shown, and the probe
    // speed is the sediment file's. A hole opened after it shows its own values again.
    void sedimentFileShowsNoValueOfTheHoleBefore()
    {
        const QString a = m_dir.filePath(QStringLiteral("hole-a.fyk"));
        const QString b = m_dir.filePath(QStringLiteral("hole-b.fyk"));
        const QString c = m_dir.filePath(QStringLiteral("sediment.tcz"));
        QVERIFY(synth::writeFyk(a, plan(synth::Shape::Round, 0, 0), synth::FileVersion::Ana20));
        QVERIFY(synth::writeFyk(b, synth::smallPlan(10, 200), synth::FileVersion::Ana20));
        QVERIFY(patchHeader(a, 1262, textField(QStringLiteral("孔壁完整，无缩径"), 81)));
        QVERIFY(patchHeader(a, 1388, bytesOf<int16_t>(3)));
        QVERIFY(patchHeader(b, 1262, textField(QStringLiteral("沉渣超标"), 81)));
        QVERIFY(patchHeader(b, 1388, bytesOf<int16_t>(2)));
        synth::TczPlan sediment;
        sediment.step = 12.5f;
        sediment.thickness = 800;
        QVERIFY(synth::writeTcz(c, sediment));

        MainWindow w{a};
        GainSettingWidget *panel = w.gainSettingWidget();
        model()->editFileHeader([](_file_header_info &h) { h.fyk.fCZDepth = 0.05f; });
        panel->refreshFromHeader();
        QCOMPARE(panel->sedimentEdit()->text(), QStringLiteral("0.05"));
        QCOMPARE(panel->qualityEdit()->toPlainText(), QStringLiteral("孔壁完整，无缩径"));
        QVERIFY(!panel->soundSpeedEdit()->text().isEmpty());
        QVERIFY(!panel->wallEdit(GainSettingWidget::WallX)->text().isEmpty());
        w.action(QStringLiteral("actionFileSave"))->trigger();
        QVERIFY(!w.isModified());

        w.document()->loadTczFile(m_dir.path(), c);
        QCOMPARE(model()->fileHeader()->nFileKind, 1);
        for (QLineEdit *edit : panel->findChildren<QLineEdit *>()) {
            if (edit == panel->poleSpeedEdit())
                continue;
            QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName() + QLatin1String(": ") + edit->text()));
        }
        for (int r = 0; r < GainSettingWidget::RowCount; ++r)
            QCOMPARE(panel->gainBar(GainSettingWidget::Row(r))->text(), QString());
        QCOMPARE(panel->holeTypeCombo()->currentIndex(), -1);
        QCOMPARE(panel->testStandardCombo()->currentIndex(), -1);
        QVERIFY(!panel->bottomRadio()->isChecked());
        QVERIFY(!panel->maxRadio()->isChecked());
        QCOMPARE(panel->qualityEdit()->toPlainText(), QString());
        QCOMPARE(panel->poleSpeedEdit()->text(), QStringLiteral("12.5"));
        QVERIFY(panel->isPoleSpeedVisible());
        // Nothing of it was written anywhere: the sediment file is as opened, the hole as saved.
        QTest::qWait(0);
        QVERIFY(!w.isModified());

        w.document()->loadFykFile(m_dir.path(), b);
        QCOMPARE(panel->qualityEdit()->toPlainText(), QStringLiteral("沉渣超标"));
        QCOMPARE(panel->testStandard(), 2);
        QCOMPARE(panel->holeTypeCombo()->currentIndex(), 0);
        QVERIFY(panel->bottomRadio()->isChecked() != panel->maxRadio()->isChecked());
        QCOMPARE(panel->soundSpeedEdit()->text(), QStringLiteral("1500"));
        for (int r = 0; r < GainSettingWidget::RowCount; ++r)
            QVERIFY(!panel->gainBar(GainSettingWidget::Row(r))->text().isEmpty());
        QVERIFY(!panel->isPoleSpeedVisible());
        QTest::qWait(0);
        QVERIFY(!w.isModified());
    }

    // Switching the language twice keeps a trench a trench, and the file clean.
    void languageSwitchKeepsTheHoleType()
    {
        const QString path = m_dir.filePath(QStringLiteral("lang.fyk"));
        QVERIFY(synth::writeFyk(path, plan(synth::Shape::Trench, 4, 0), synth::FileVersion::Ana20));
        MainWindow w{path};
        GainSettingWidget *panel = w.gainSettingWidget();
        const _fyk_file_header before = model()->fileHeader()->fyk;
        w.action(QStringLiteral("actionLanguageEnglish"))->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(panel->holeTypeCombo()->currentText(), QStringLiteral("Groove YY'-X"));
        QCOMPARE(panel->calculateButton()->text(), QStringLiteral("Calculation"));
        w.action(QStringLiteral("actionLanguageChinese"))->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(panel->holeTypeCombo()->currentText(), QStringLiteral("成槽YY'-X"));
        QTest::qWait(0);
        QVERIFY(std::memcmp(&before, &model()->fileHeader()->fyk, sizeof before) == 0);
        QVERIFY(!w.isModified());
    }

    void calculateWithoutAFileDoesNothing()
    {
        MainWindow w{QString()};
        GainSettingWidget *panel = w.gainSettingWidget();
        QVERIFY(!model()->fileHeader());
        QSignalSpy announced(panel, &GainSettingWidget::sigHeaderInfoChanged);
        panel->clickCalculate();
        QCOMPARE(announced.count(), 0);
        QCOMPARE(panel->sedimentEdit()->text(), QStringLiteral("0.000"));
        QVERIFY(!w.isModified());
    }
};

QTEST_MAIN(TstGainPanelRoads)
#include "tst_gainpanelroads.moc"
