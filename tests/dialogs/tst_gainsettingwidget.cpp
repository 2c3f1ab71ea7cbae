// The gain and probe panel against the open-file model: its form, what filling it from a header
// shows (and that it writes nothing back, but for a raw recording's wall distances), what each
// control writes at its header offset and announces, the quality text's limit, the language
// change, and the panel without an open file.
#include "common/ModelFixture.h"
#include "common/UiResources.h"
#include "core/CurrentFileInfo.h"
#include "core/DocumentNotifier.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "dialogs/GainSettingWidget.h"
#include "platform/Gb18030Field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

#include <cstring>

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

using Row = GainSettingWidget::Row;
using Wall = GainSettingWidget::Wall;

// A generated hole of 60 points 50 mm apart from depth index 20, open in the model, clean.
FileHeaderPtr openHole(int points = 60)
{
    synth::HolePlan p = synth::smallPlan(points, 400);
    modelfixture::load(p);
    return model()->fileHeader();
}

template <typename T>
T at(const _fyk_file_header &f, int offset)
{
    T v;
    std::memcpy(&v, reinterpret_cast<const char *>(&f) + offset, sizeof v);
    return v;
}

// Counts the model's image rebuilds.
struct RebuildCounter {
    int count = 0;
    QMetaObject::Connection c;
    RebuildCounter()
    {
        c = QObject::connect(DocumentNotifier::instance(), &DocumentNotifier::imagesRebuilt, [this](int) { ++count; });
    }
    ~RebuildCounter() { QObject::disconnect(c); }
};

} // namespace

class TstGainSettingWidget : public QObject
{
    Q_OBJECT

    uint8_t m_savedDecimals = 0;

private slots:
    void initTestCase()
    {
        initUiResources();
        m_savedDecimals = ReportOptions.nDepthDecimalPlaces;
    }
    void cleanup()
    {
        model()->reset();
        ReportOptions.nDepthDecimalPlaces = m_savedDecimals;
        setSectionMode(3);
        uitest::setLanguage(QStringLiteral("zh_CN"));
    }

    // Before any file: the controls as the form starts, the texts, sizes and places.
    void form()
    {
        GainSettingWidget w;
        QCOMPARE(w.windowTitle(), QStringLiteral("增益设置"));
        QVERIFY(w.isEnabled());
        for (int r = 0; r < GainSettingWidget::RowCount; ++r) {
            QVERIFY(w.channelBox(Row(r))->isChecked());
            QCOMPARE(w.gainBar(Row(r))->value(), 1);
            QCOMPARE(w.gainBar(Row(r))->minimum(), 1);
            QCOMPARE(w.gainBar(Row(r))->maximum(), 10);
            QCOMPARE(w.gainBar(Row(r))->format(), QStringLiteral("%v"));
            QCOMPARE(w.gainBar(Row(r))->size(), QSize(scaled(50), scaled(16)));
            QCOMPARE(w.plusButton(Row(r))->size(), QSize(scaled(20), scaled(20)));
            QCOMPARE(w.minusButton(Row(r))->size(), QSize(scaled(20), scaled(20)));
        }
        QCOMPARE(w.channelBox(GainSettingWidget::RowX2)->text(), QStringLiteral("X'"));
        QCOMPARE(w.channelBox(GainSettingWidget::RowY2)->objectName(), QStringLiteral("channelBox_0"));
        QVERIFY(!w.bottomRadio()->isChecked());
        QVERIFY(!w.maxRadio()->isChecked());
        QCOMPARE(w.sedimentEdit()->text(), QStringLiteral("0.000"));
        QCOMPARE(w.poleSpeedEdit()->text(), QStringLiteral("4.60"));
        for (QLineEdit *e : {w.soundSpeedEdit(), w.rangeStartEdit(), w.rangeEndEdit(), w.buildDepthEdit(), w.testDepthEdit()}) {
            QVERIFY(e->text().isEmpty());
            QCOMPARE(e->width(), scaled(60));
        }
        for (int i = 0; i < GainSettingWidget::WallCount; ++i) {
            QVERIFY(w.wallEdit(Wall(i))->text().isEmpty());
            QCOMPARE(w.wallEdit(Wall(i))->width(), scaled(50));
        }
        QStringList standards;
        for (int i = 0; i < w.testStandardCombo()->count(); ++i)
            standards << w.testStandardCombo()->itemText(i);
        QCOMPARE(standards, QStringList({QStringLiteral("DGJ32／TJ 117-2011"), QStringLiteral("CECS 596-2019-T"),
                                         QStringLiteral("JTG_T3512-2020"), QStringLiteral("CJJ/T 7-2017")}));
        QStringList types;
        for (int i = 0; i < w.holeTypeCombo()->count(); ++i)
            types << w.holeTypeCombo()->itemText(i);
        QCOMPARE(types, QStringList({"成孔", "成槽XX'", "成槽YY'", "成槽XX'-Y", "成槽XX'-Y'", "成槽YY'-X", "成槽YY'-X'", "方桩"}));
        QCOMPARE(w.testStandardCombo()->currentIndex(), 0);
        QCOMPARE(w.holeTypeCombo()->currentIndex(), 0);
        QStringList groups;
        for (QGroupBox *g : w.findChildren<QGroupBox *>())
            groups << g->title();
        groups.sort();
        QStringList expected = {"通道增益与选取", "结果计算参数", "探头中心孔口坐标", "垂直度输出", "质量评价"};
        expected.sort();
        QCOMPARE(groups, expected);
        QCOMPARE(w.calculateButton()->text(), QStringLiteral("计算"));
        QCOMPARE(w.calculateButton()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(w.qualityEdit()->minimumHeight(), scaled(20));

        // Rows of the gain grid: X and Y left, X' and Y' right; the "计算" button spans two rows.
        auto *gainGrid = qobject_cast<QGridLayout *>(w.channelBox(GainSettingWidget::RowX)->parentWidget()->layout());
        QVERIFY(gainGrid);
        QCOMPARE(gainGrid->itemAtPosition(0, 2)->alignment(), Qt::AlignRight);
        QCOMPARE(gainGrid->itemAtPosition(1, 0)->alignment(), Qt::AlignLeft);

        // The probe speed row, hidden and shown.
        w.show();
        w.setPoleSpeedVisible(false);
        QVERIFY(!w.isPoleSpeedVisible());
        QVERIFY(w.poleSpeedEdit()->isHidden());
        QVERIFY(w.poleSpeedLabel()->isHidden());
        int units = 0;
        for (QLabel *l : w.findChildren<QLabel *>())
            if (l->text() == QLatin1String("mm/s")) {
                QVERIFY(l->isHidden());
                ++units;
            }
        QCOMPARE(units, 1);
        w.setPoleSpeedVisible(true);
        QVERIFY(!w.poleSpeedEdit()->isHidden());
        w.setPoleSpeed(4.6f);
        QCOMPARE(w.poleSpeedEdit()->text(), QStringLiteral("4.6"));
    }

    // Without an open file: the refresh disables the panel; every control keeps what the user
    // gives it, writes nothing and announces nothing.
    void withoutFile()
    {
        GainSettingWidget w;
        QSignalSpy header(&w, &GainSettingWidget::sigHeaderInfoChanged);
        QSignalSpy walls(&w, &GainSettingWidget::sigSectionDistanceChanged);
        w.refreshFromHeader();
        QVERIFY(!w.isEnabled());
        w.setEnabled(true);
        w.plusButton(GainSettingWidget::RowX)->click();
        QCOMPARE(w.gainBar(GainSettingWidget::RowX)->value(), 2);
        w.channelBox(GainSettingWidget::RowY)->click();
        w.holeTypeCombo()->setCurrentIndex(7);
        w.maxRadio()->click();
        QTest::keyClicks(w.wallEdit(GainSettingWidget::WallX), "650");
        QTest::keyClicks(w.rangeStartEdit(), "3");
        w.qualityEdit()->setPlainText(QStringLiteral("合格"));
        QCOMPARE(header.count(), 0);
        QCOMPARE(walls.count(), 0);
        QCOMPARE(sectionMode(), 3);
        QVERIFY(!model()->fileHeader());
    }

    // The hole-type list: shape, hole-type code, trench sub-type and section mode, one
    // announcement per change; the document is marked.
    void holeTypes_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("trenchType");
        QTest::addColumn<int>("mode");
        QTest::newRow("成孔") << 0 << 0 << 1 << 9 << 3;
        QTest::newRow("成槽XX'") << 1 << 1 << 2 << 0 << 1;
        QTest::newRow("成槽YY'") << 2 << 1 << 3 << 1 << 2;
        QTest::newRow("成槽XX'-Y") << 3 << 1 << 5 << 2 << 1;
        QTest::newRow("成槽XX'-Y'") << 4 << 1 << 6 << 3 << 1;
        QTest::newRow("成槽YY'-X") << 5 << 1 << 7 << 4 << 2;
        QTest::newRow("成槽YY'-X'") << 6 << 1 << 8 << 5 << 2;
        QTest::newRow("方桩") << 7 << 2 << 9 << 9 << 3;
    }
    void holeTypes()
    {
        QFETCH(int, index);
        QFETCH(int, shape);
        QFETCH(int, code);
        QFETCH(int, trenchType);
        QFETCH(int, mode);
        FileHeaderPtr h = openHole();
        GainSettingWidget w;
        // Start from a trench of another list item, sub-type 9 standing for "unchanged".
        h->fyk.nHoleShape = 1;
        h->fyk.nTrenchType = 9;
        w.holeTypeCombo()->setCurrentIndex(index == 1 ? 2 : 1);
        h->fyk.nTrenchType = 9;
        model()->markSaved();
        QSignalSpy spy(&w, &GainSettingWidget::sigHeaderInfoChanged);
        w.holeTypeCombo()->setCurrentIndex(index);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(int(at<int16_t>(h->fyk, 1200)), shape);
        QCOMPARE(int(at<uint8_t>(h->fyk, 161)), code);
        QCOMPARE(int(at<uint8_t>(h->fyk, 1261)), trenchType);
        QCOMPARE(sectionMode(), mode);
        QVERIFY(model()->isModified());

        // An emptied list (-1) stands for no shape: nothing is written or announced.
        const _fyk_file_header before = h->fyk;
        w.onCCTypeChanged(-1);
        QCOMPARE(spy.count(), 1);
        QVERIFY(std::memcmp(&before, &h->fyk, sizeof before) == 0);
    }

    // What a refresh shows, and that it writes nothing back but the raised gains (shown as 2,
    // rebuilt once, not marked).
    void refreshShowsTheHeader()
    {
        FileHeaderPtr h = openHole();
        _fyk_file_header &f = h->fyk;
        f.nGain[0] = 0; // Y'
        f.nGain[1] = 1; // X
        f.nGain[2] = 5; // Y
        f.nGain[3] = 10; // X'
        f.bChannelEnabled[0] = 0;
        f.bChannelEnabled[1] = 2;
        f.bChannelEnabled[2] = 1;
        f.bChannelEnabled[3] = 0;
        f.nHoleShape = 1;
        f.nTrenchType = 3;
        f.bVerticalityByMax = 1;
        f.fSoundSpeed = 1482.6f;
        f.fWallDistance[0] = 1.2346f;
        f.nWallDistanceMM[0] = 1000;
        f.fBuildDepthAna = 30.5f;
        f.fTestDepth = 30.2f;
        f.fCZDepth = 0.0f;
        f.nCalcStart = 7;
        f.nCalcEnd = -1;
        Gb18030::encodeField(QStringLiteral("孔壁完整"), f.strResult);
        model()->markSaved();
        const AnaDataConstList records = *model()->anaDataList();

        GainSettingWidget w;
        QSignalSpy header(&w, &GainSettingWidget::sigHeaderInfoChanged);
        QSignalSpy walls(&w, &GainSettingWidget::sigSectionDistanceChanged);
        RebuildCounter rebuilds;
        _fyk_file_header expected = f;
        expected.nGain[0] = 2;
        expected.nGain[1] = 2;
        w.refreshFromHeader();
        QCoreApplication::processEvents();

        QVERIFY(w.isEnabled());
        QCOMPARE(rebuilds.count, 1);
        QVERIFY(std::memcmp(&expected, &f, sizeof f) == 0);
        QVERIFY(!model()->isModified());
        QCOMPARE(header.count(), 0);
        QCOMPARE(walls.count(), 0);
        QVERIFY(*model()->anaDataList() == records);

        QCOMPARE(w.gainBar(GainSettingWidget::RowX)->value(), 2);
        QCOMPARE(w.gainBar(GainSettingWidget::RowY2)->value(), 2);
        QCOMPARE(w.gainBar(GainSettingWidget::RowY)->value(), 5);
        QCOMPARE(w.gainBar(GainSettingWidget::RowX2)->value(), 10);
        QVERIFY(w.channelBox(GainSettingWidget::RowX)->isChecked());
        QVERIFY(w.channelBox(GainSettingWidget::RowY)->isChecked());
        QVERIFY(!w.channelBox(GainSettingWidget::RowX2)->isChecked());
        QVERIFY(!w.channelBox(GainSettingWidget::RowY2)->isChecked());
        QCOMPARE(w.holeTypeCombo()->currentText(), QStringLiteral("成槽XX'-Y'"));
        QVERIFY(w.maxRadio()->isChecked());
        QCOMPARE(w.soundSpeedEdit()->text(), QStringLiteral("1482.6"));
        QCOMPARE(w.wallEdit(GainSettingWidget::WallX)->text(), QStringLiteral("1235"));
        QCOMPARE(int(f.nWallDistanceMM[0]), 1000); // an analysis file keeps its records' walls
        // Record 7 at depth index 27, 50 mm apart; the open end is the last record (79).
        QCOMPARE(w.rangeStartEdit()->text(), QStringLiteral("1.35"));
        QCOMPARE(w.rangeEndEdit()->text(), QStringLiteral("3.95"));
        QCOMPARE(w.testDepthEdit()->text(), QStringLiteral("3.95"));
        QCOMPARE(w.buildDepthEdit()->text(), QStringLiteral("30.50"));
        QCOMPARE(w.sedimentEdit()->text(), QStringLiteral("0.30"));
        QCOMPARE(w.qualityEdit()->toPlainText(), QStringLiteral("孔壁完整"));

        // Three decimals; the stored choice "孔底值"; a square pile; test deeper than built.
        ReportOptions.nDepthDecimalPlaces = 1;
        f.bVerticalityByMax = 0;
        f.nHoleShape = 2;
        f.fTestDepth = 31.0f;
        w.refreshFromHeader();
        QCOMPARE(w.sedimentEdit()->text(), QStringLiteral("0.000"));
        QCOMPARE(w.rangeStartEdit()->text(), QStringLiteral("1.350"));
        QVERIFY(w.bottomRadio()->isChecked());
        QCOMPARE(w.holeTypeCombo()->currentText(), QStringLiteral("方桩"));
        QCOMPARE(rebuilds.count, 1); // no gain raised this time
        QCOMPARE(header.count(), 0);
        QVERIFY(!model()->isModified());
    }

    // The range edits show the stored range and never move it; a range whose records do not
    // exist leaves the edits empty, and the test depth is then the stored one.
    void refreshKeepsTheRange_data()
    {
        QTest::addColumn<float>("spacing");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("endText");
        QTest::addColumn<QString>("testText");
        // 0.9333 mm steps: record 13 (depth index 33) at 0.0308 m is shown "0.03", which would
        // select record 12 if it were read back.
        QTest::newRow("rounded depths") << 0.9333f << 13 << 40 << "0.03" << "0.06" << "0.06";
        QTest::newRow("open end") << 50.0f << 0 << -1 << "1.00" << "3.95" << "3.95";
        QTest::newRow("start past the end") << 50.0f << 500 << 70 << "" << "" << "12.34";
        QTest::newRow("reversed") << 50.0f << 30 << 10 << "2.50" << "1.50" << "1.50";
    }
    void refreshKeepsTheRange()
    {
        QFETCH(float, spacing);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, startText);
        QFETCH(QString, endText);
        QFETCH(QString, testText);
        GainSettingWidget w;
        w.rangeStartEdit()->setText(QStringLiteral("99.00")); // another file's texts
        w.rangeEndEdit()->setText(QStringLiteral("99.00"));
        FileHeaderPtr h = openHole();
        h->fyk.fEncoderSpacing = spacing;
        h->fyk.nCalcStart = first;
        h->fyk.nCalcEnd = last;
        h->fyk.fTestDepth = 12.34f;
        w.refreshFromHeader();
        QCOMPARE(w.rangeStartEdit()->text(), startText);
        QCOMPARE(w.rangeEndEdit()->text(), endText);
        QCOMPARE(w.testDepthEdit()->text(), testText);
        QCOMPARE(h->fyk.nCalcStart, first);
        QCOMPARE(h->fyk.nCalcEnd, last);
    }

    // Typing a depth selects a record, counting depths as the edits show them.
    void typedRange()
    {
        FileHeaderPtr h = openHole();
        GainSettingWidget w;
        w.refreshFromHeader();
        QSignalSpy spy(&w, &GainSettingWidget::sigHeaderInfoChanged);
        w.rangeStartEdit()->setText(QStringLiteral("2.00")); // depth index 40: record 20
        QCOMPARE(h->fyk.nCalcStart, 20);
        w.rangeEndEdit()->setText(QStringLiteral("3.01")); // the last record at or above: 60 -> 40
        QCOMPARE(h->fyk.nCalcEnd, 40);
        QVERIFY(model()->isModified());
        w.rangeStartEdit()->setText(QString()); // empty: the first record
        QCOMPARE(h->fyk.nCalcStart, 0);
        w.rangeEndEdit()->setText(QString()); // empty end: unchanged
        w.rangeEndEdit()->setText(QStringLiteral("0"));
        QCOMPARE(h->fyk.nCalcEnd, 40);
        QCOMPARE(spy.count(), 0);
    }

    // A refresh shows the header and writes nothing back, a raw recording converted in memory
    // included (its open road has already made its walls metres).
    void refreshWritesNoWallsBack()
    {
        GainSettingWidget w;
        w.wallEdit(GainSettingWidget::WallX)->setText(QStringLiteral("500"));
        FileHeaderPtr h = openHole();
        for (int i = 0; i < 4; ++i) {
            h->fyk.fWallDistance[i] = 0.5f + 0.1f * i;
            h->fyk.nWallDistanceMM[i] = 600;
        }
        h->bConverted = 1;
        QSignalSpy walls(&w, &GainSettingWidget::sigSectionDistanceChanged);
        w.refreshFromHeader();
        QCOMPARE(walls.count(), 0);
        const GainSettingWidget::Wall order[4] = {GainSettingWidget::WallX, GainSettingWidget::WallX2,
                                                  GainSettingWidget::WallY, GainSettingWidget::WallY2};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(w.wallEdit(order[i])->text(), QString::number(500 + 100 * i));
            QCOMPARE(h->fyk.nWallDistanceMM[i], int16_t(600));
            QCOMPARE(h->fyk.fWallDistance[i], 0.5f + 0.1f * i);
        }
    }

    // Typing a wall distance digit by digit stores and announces every value in turn.
    void typedWallDistance()
    {
        FileHeaderPtr h = openHole();
        GainSettingWidget w;
        QLineEdit *oy2 = w.wallEdit(GainSettingWidget::WallY2);
        QSignalSpy walls(&w, &GainSettingWidget::sigSectionDistanceChanged);
        QSignalSpy header(&w, &GainSettingWidget::sigHeaderInfoChanged);
        QTest::keyClicks(oy2, "1501");
        QCOMPARE(walls.count(), 4);
        for (const QList<QVariant> &args : walls)
            QCOMPARE(args.at(0).toInt(), 0);
        QCOMPARE(at<int16_t>(h->fyk, 1344 + 6), int16_t(1501));
        QCOMPARE(at<float>(h->fyk, 212 + 12), 1.501f);
        QVERIFY(model()->isModified());
        oy2->setText(QStringLiteral("1501"));
        oy2->setText(QStringLiteral("01501"));
        QCOMPARE(walls.count(), 4); // the value it holds
        oy2->clear();
        QTest::keyClicks(oy2, "-");
        QCOMPARE(walls.count(), 4); // no number yet
        QTest::keyClicks(oy2, "5");
        QCOMPARE(walls.count(), 5);
        QCOMPARE(h->fyk.nWallDistanceMM[3], int16_t(-5));
        oy2->clear();
        QTest::keyClicks(oy2, "40000"); // the 16-bit field: the fifth digit is refused
        QCOMPARE(oy2->text(), QStringLiteral("4000"));
        QCOMPARE(h->fyk.nWallDistanceMM[3], int16_t(4000));
        QCOMPARE(header.count(), 0);
    }

    // Gains, channel boxes and the verticality choice: one write and one announcement each.
    void gainsBoxesAndRadios()
    {
        FileHeaderPtr h = openHole();
        GainSettingWidget w;
        w.refreshFromHeader(); // gains 1 -> 2
        QSignalSpy spy(&w, &GainSettingWidget::sigHeaderInfoChanged);
        QPushButton *minus = w.minusButton(GainSettingWidget::RowX);
        QPushButton *plus = w.plusButton(GainSettingWidget::RowX);
        minus->click();
        QCOMPARE(h->fyk.nGain[1], int16_t(1));
        QCOMPARE(spy.count(), 1);
        QVERIFY(model()->isModified());
        minus->click(); // at 1
        QCOMPARE(spy.count(), 1);
        for (int i = 0; i < 9; ++i)
            plus->click();
        QCOMPARE(at<int16_t>(h->fyk, 1106 + 2), int16_t(10));
        QCOMPARE(spy.count(), 10);
        plus->click(); // at 10
        QCOMPARE(spy.count(), 10);
        QCOMPARE(h->fyk.nGain[0], int16_t(2)); // other channels untouched

        w.channelBox(GainSettingWidget::RowX2)->click();
        QCOMPARE(int(at<uint8_t>(h->fyk, 1115 + 3)), 0);
        w.channelBox(GainSettingWidget::RowX2)->click();
        QCOMPARE(int(at<uint8_t>(h->fyk, 1115 + 3)), int(Qt::Checked));
        QCOMPARE(spy.count(), 12);

        QVERIFY(w.maxRadio()->isChecked()); // the generated file stores "最大值"
        w.bottomRadio()->click();
        QCOMPARE(int(at<uint8_t>(h->fyk, 1260)), 0);
        w.bottomRadio()->click(); // already chosen
        QCOMPARE(spy.count(), 13);
        w.maxRadio()->click();
        QCOMPARE(int(h->fyk.bVerticalityByMax), 1);
        QCOMPARE(spy.count(), 14);
    }

    // The quality text: at most 80 characters, cut from the end in one step; stored whole
    // characters within the field; marks the document and announces nothing.
    void qualityText()
    {
        FileHeaderPtr h = openHole();
        GainSettingWidget w;
        w.refreshFromHeader();
        QSignalSpy spy(&w, &GainSettingWidget::sigHeaderInfoChanged);
        QTextEdit *edit = w.qualityEdit();
        const QByteArray neighbours(reinterpret_cast<const char *>(&h->fyk) + 1343, 80);

        const QString eighty = QString(40, QChar('a')) + QString(40, QChar('b'));
        edit->setPlainText(eighty);
        QTextCursor c = edit->textCursor();
        c.setPosition(10);
        edit->setTextCursor(c);
        QTest::keyClicks(edit, "Z"); // an 81st character in the middle
        QCOMPARE(edit->toPlainText(), eighty.left(10) + "Z" + eighty.mid(10, 69));
        QCOMPARE(QString::fromLatin1(h->fyk.strResult), edit->toPlainText());
        QVERIFY(model()->isModified());

        // 20,000 pasted characters (each two bytes in GB18030): 80 kept, 40 stored.
        const QString pasted(20000, QChar(0x6C89));
        edit->setPlainText(pasted);
        QCOMPARE(edit->toPlainText(), pasted.left(80));
        QCOMPARE(Gb18030::decodeField(h->fyk.strResult), pasted.left(40));
        QCOMPARE(int(qstrnlen(h->fyk.strResult, 81)), 80);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&h->fyk) + 1343, 80), neighbours);
        QCOMPARE(spy.count(), 0);

        // A character outside the basic plane is never split at the limit.
        const QString four = QString(79, QChar('x')) + QString::fromUcs4(U"\U00020000");
        edit->setPlainText(four);
        QCOMPARE(edit->toPlainText(), QString(79, QChar('x')));

        // Another file's text is shown at the next refresh, and nothing of it reaches this one.
        FileHeaderPtr other = openHole(10);
        Gb18030::encodeField(QStringLiteral("沉渣合格"), other->fyk.strResult);
        w.refreshFromHeader();
        QCOMPARE(edit->toPlainText(), QStringLiteral("沉渣合格"));
        QVERIFY(!model()->isModified());
    }

    // Switching the language retranslates the texts and keeps the hole type and the file.
    void languageChange()
    {
        FileHeaderPtr h = openHole();
        h->fyk.nHoleShape = 1;
        h->fyk.nTrenchType = 4;
        GainSettingWidget w;
        w.refreshFromHeader();
        setSectionMode(2);
        const _fyk_file_header before = h->fyk;
        QSignalSpy spy(&w, &GainSettingWidget::sigHeaderInfoChanged);
        uitest::setLanguage(QStringLiteral("en_US"));
        QCoreApplication::processEvents();
        QCOMPARE(w.windowTitle(), QStringLiteral("Gain Settings"));
        QCOMPARE(w.calculateButton()->text(), QStringLiteral("Calculation"));
        QCOMPARE(w.maxRadio()->text(), QStringLiteral("Max Value"));
        QCOMPARE(w.bottomRadio()->text(), QStringLiteral("Bottom Value"));
        QCOMPARE(w.poleSpeedLabel()->text(), QStringLiteral("Pole Speed"));
        QCOMPARE(w.holeTypeCombo()->currentText(), QStringLiteral("Groove YY'-X"));
        QCOMPARE(w.holeTypeCombo()->itemText(7), QStringLiteral("Pile"));
        QStringList groups;
        for (QGroupBox *g : w.findChildren<QGroupBox *>())
            groups << g->title();
        // A group title's "&" marks a shortcut: the ampersand is doubled to be shown.
        QVERIFY(groups.contains(QStringLiteral("Profile Gain && Selection")));
        QVERIFY(groups.contains(QStringLiteral("Quality Evaluation")));
        const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
        for (QLabel *l : w.findChildren<QLabel *>())
            QVERIFY2(!chinese.match(l->text()).hasMatch(), qPrintable(l->text()));
        uitest::setLanguage(QStringLiteral("zh_CN"));
        QCoreApplication::processEvents();
        QCOMPARE(w.holeTypeCombo()->currentText(), QStringLiteral("成槽YY'-X"));
        QCOMPARE(spy.count(), 0);
        QVERIFY(std::memcmp(&before, &h->fyk, sizeof before) == 0);
        QCOMPARE(sectionMode(), 2);
        QVERIFY(!model()->isModified());

        // A stored shape the list does not have shows no item, also after a language change, so
        // "计算" keeps the stored shape.
        h->fyk.nTrenchType = 6;
        w.refreshFromHeader();
        QCOMPARE(w.holeTypeCombo()->currentIndex(), -1);
        uitest::setLanguage(QStringLiteral("en_US"));
        QCoreApplication::processEvents();
        QCOMPARE(w.holeTypeCombo()->currentIndex(), -1);
        QCOMPARE(w.calculationInputs().holeShape, -1);
        QCOMPARE(int(h->fyk.nTrenchType), 6);
    }

    // The test standard: the list's index goes out once per change; the panel stores nothing.
    void testStandard()
    {
        FileHeaderPtr h = openHole();
        GainSettingWidget w;
        QSignalSpy spy(&w, &GainSettingWidget::sigTestStandardChanged);
        w.setTestStandard(2);
        w.setTestStandard(2);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 2);
        QCOMPARE(w.testStandard(), 2);
        QCOMPARE(int(h->fyk.nTestStandard), 0);
        QSignalSpy pole(&w, &GainSettingWidget::sigPoleSpeedChanged);
        w.poleSpeedEdit()->setText(QStringLiteral("12.5"));
        emit w.poleSpeedEdit()->editingFinished();
        QCOMPARE(pole.count(), 1);
        QCOMPARE(pole.at(0).at(0).toFloat(), 12.5f);
    }

    // An untouched form gives "计算" the values behind its rounded texts; what the user edits
    // counts as typed. A sediment the panel derived is derived again.
    void untouchedFormKeepsStoredNumbers()
    {
        FileHeaderPtr h = openHole();
        h->fyk.fSoundSpeed = 1482.635f;
        h->fyk.fBuildDepthAna = 25.555f;
        h->fyk.fCZDepth = 0.29999924f;
        h->fyk.fEncoderSpacing = 0.9333f;
        GainSettingWidget w;
        w.refreshFromHeader();
        QCOMPARE(w.soundSpeedEdit()->text(), QStringLiteral("1482.64"));
        QCOMPARE(w.buildDepthEdit()->text(), QStringLiteral("25.56"));
        QCOMPARE(w.testDepthEdit()->text(), QStringLiteral("0.07"));
        QCOMPARE(w.sedimentEdit()->text(), QStringLiteral("0.30"));
        ResultInputs in = w.calculationInputs();
        QCOMPARE(in.soundSpeed, 1482.635f);
        QCOMPARE(in.buildDepth, 25.555f);
        QCOMPARE(in.testDepth, float(79 * double(0.9333f) / 1000.0));
        QCOMPARE(in.sediment, 0.29999924f);

        QTest::keyClick(w.buildDepthEdit(), Qt::Key_Backspace);
        QTest::keyClicks(w.sedimentEdit(), "5");
        QTest::keyClicks(w.soundSpeedEdit(), "1");
        in = w.calculationInputs();
        QCOMPARE(in.buildDepth, 25.5f);
        QCOMPARE(in.sediment, 0.305f);
        QCOMPARE(in.soundSpeed, 1482.641f);
        QCOMPARE(in.testDepth, float(79 * double(0.9333f) / 1000.0));

        // No sediment stored: the one shown is derived, and derived again from the depths.
        h->fyk.fCZDepth = 0.0f;
        h->fyk.fTestDepth = 20.0f;
        w.refreshFromHeader();
        QCOMPARE(w.sedimentEdit()->text(), QStringLiteral("5.56"));
        QCOMPARE(w.calculationInputs().sediment, 0.0f);
        QTest::keyClicks(w.sedimentEdit(), "1");
        QCOMPARE(w.calculationInputs().sediment, 5.561f);

        // Not yet calculated: no test depth stored; the sediment is what lies below the test
        // depth shown (0.07 m), not the whole drilled depth.
        h->fyk.fTestDepth = 0.0f;
        w.refreshFromHeader();
        QCOMPARE(w.testDepthEdit()->text(), QStringLiteral("0.07"));
        QCOMPARE(w.sedimentEdit()->text(), QStringLiteral("25.48"));
    }

    // What "计算" reads from the form, and the sediment text it shows afterwards.
    void calculationInputs_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("shape");
        QTest::newRow("成孔") << 0 << 0;
        QTest::newRow("成槽XX'") << 1 << 1;
        QTest::newRow("成槽YY'-X'") << 6 << 1;
        QTest::newRow("方桩") << 7 << 2;
        QTest::newRow("no item") << -1 << -1;
    }
    void calculationInputs()
    {
        QFETCH(int, index);
        QFETCH(int, shape);
        GainSettingWidget w;
        w.holeTypeCombo()->setCurrentIndex(index);
        w.soundSpeedEdit()->setText(QStringLiteral("1482.6"));
        w.buildDepthEdit()->setText(QStringLiteral("30.5"));
        w.testDepthEdit()->setText(QStringLiteral("abc"));
        w.sedimentEdit()->setText(QStringLiteral("-0.05"));
        w.maxRadio()->setChecked(true);
        const ResultInputs in = w.calculationInputs();
        QCOMPARE(in.holeShape, shape);
        QVERIFY(in.verticalityByMax);
        QCOMPARE(in.soundSpeed, 1482.6f);
        QCOMPARE(in.buildDepth, 30.5f);
        QCOMPARE(in.testDepth, 0.0f);
        QCOMPARE(in.sediment, -0.05f);

        QSignalSpy header(&w, &GainSettingWidget::sigHeaderInfoChanged);
        w.showCalculated(0.29999924f, false, false);
        QCOMPARE(w.sedimentEdit()->text(), QStringLiteral("0.30"));
        QCOMPARE(w.calculationInputs().sediment, 0.29999924f);
        QCOMPARE(header.count(), 0);
        ReportOptions.nDepthDecimalPlaces = 1;
        w.showCalculated(0.29999924f, true, true);
        QCOMPARE(w.sedimentEdit()->text(), QStringLiteral("0.300"));
        QCOMPARE(w.calculationInputs().sediment, 0.0f); // derived again at the next press
        QCOMPARE(header.count(), 1);

        QSignalSpy clicked(w.calculateButton(), &QPushButton::clicked);
        w.clickCalculate();
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toBool(), false);
    }
};

QTEST_MAIN(TstGainSettingWidget)
#include "tst_gainsettingwidget.moc"
