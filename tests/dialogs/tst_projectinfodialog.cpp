/*
 * Checks that the project information dialog shows a recording's header and writes back only what
 * the user changed. Apart from two cases without a file, the tests generate a recording, open it
 * through DocumentLoader and keep the header held by CurrentFileInfo, which is the one the dialog
 * writes to. They may alter its fields before building or reloading the dialog, then click through
 * the form and compare bytes at fixed offsets, signals and config.ini. init() resets the lock
 * flags, the depth decimals and the current file before each run. The default header is not reset,
 * so a test that changes it has to restore it.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <cstring>

#include "common/UiResources.h"
#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "core/DocumentNotifier.h"
#include "core/SysConfig.h"
#include "dialogs/ProjectInfoDialog.h"
#include "platform/DataDirs.h"
#include "platform/Gb18030Field.h"
#include "tools/synth/Synth.h"
#include "widgets/ModalSeam.h"

// Lets the test tables carry these enums, since addColumn() and QFETCH pass values through
// QVariant. The macro specialises a Qt template and so must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(synth::FileVersion)
Q_DECLARE_METATYPE(synth::Shape)

// The project information dialog against generated recordings opened through the opening road,
// with config.ini in the test's own folder and every message box answered here.
namespace {

using D = ProjectInfoDialog;

// The process-wide current file: the loader fills it, the dialog reads and writes it, and the
// tests inspect it.
CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

// Base recording for the tests. Spacing and sound speed are picked so that their shown texts lose
// digits; a dialog that wrote those texts back would change the header bytes.
synth::HolePlan plan(synth::Shape shape = synth::Shape::Round)
{
    synth::HolePlan p = synth::smallPlan(6, 32);
    p.shape = shape;
    p.encoderSpacing = 0.9333f;
    p.soundSpeed = 1482.6f;
    return p;
}

// Copies the whole header structure, so two snapshots compare by value. Its offsets count from the
// start of the structure, whereas at() and textAt() count from its fyk member, 8 bytes further on.
QByteArray bytesOf(const FileHeaderPtr &h)
{
    return QByteArray(reinterpret_cast<const char *>(h.data()), int(sizeof(_file_header_info)));
}

// A value at a byte offset of the hole/trench header, as the files lay it out.
template <typename T>
T at(const FileHeaderPtr &h, int offset)
{
    T v;
    // Copied instead of read through a cast pointer, which would need the offset to be aligned for
    // T and would break the aliasing rules.
    std::memcpy(&v, reinterpret_cast<const char *>(&h->fyk) + offset, sizeof v);
    return v;
}

QString textAt(const FileHeaderPtr &h, int offset, int size)
{
    return Gb18030::decodeField(reinterpret_cast<const char *>(&h->fyk) + offset, size);
}

// Message boxes shown while a handler is installed.
struct Boxes {
    QStringList titles, texts, buttons;
    Boxes()
    {
        // Any dialog run through the modal seam ends up here and is answered with Ok at once, so
        // no test waits for a user. A dialog that is no message box adds an empty text, which
        // keeps titles and texts index for index.
        Modal::setHandler([this](QDialog *d) {
            auto *box = qobject_cast<QMessageBox *>(d);
            titles << d->windowTitle();
            texts << (box ? box->text() : QString());
            if (box)
                for (QAbstractButton *b : box->buttons())
                    buttons << b->text();
            return int(QMessageBox::Ok);
        });
    }
    // The handler captures this, so it must be removed before the object goes. It is cleared, not
    // put back to an earlier one, so two Boxes must not overlap.
    ~Boxes() { Modal::setHandler({}); }
};

// Sets all six lock flags together. They are globals that a dialog's lock boxes start from, so a
// leftover flag would show up in the next test.
void setLocks(uint8_t value)
{
    testUnitLocked = testPersonLocked = testDateLocked = reportTitleLocked = testMethodLocked = deviceTypeLocked = value;
}

} // namespace

class TestProjectInfoDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Numbers the files, so each open() writes a new path and a test can open several recordings
    // in turn.
    int m_files = 0;

    // Writes a generated recording and opens it as the program does; the model's header.
    FileHeaderPtr open(const synth::HolePlan &p, synth::FileVersion version = synth::FileVersion::Ana20)
    {
        // A null result means that writing or loading failed, which is why callers check the
        // pointer before they use it.
        const QString path = m_dir.filePath(QStringLiteral("f%1.fyk").arg(++m_files));
        if (!synth::writeFyk(path, p, version))
            return {};
        FileHeaderPtr header = makeFileHeaderInfo();
        WaveGroupList groups;
        if (DocumentLoader::loadFyk(path, header, &groups).status != DocumentLoader::Status::Loaded)
            return {};
        // Taken from the model, not from the local pointer, because the model's header is what the
        // dialog edits. The wave groups are dropped, as no test here looks at them.
        return model()->fileHeader();
    }

private slots:
    void initTestCase()
    {
        initUiResources();
        QVERIFY(m_dir.isValid());
        // Lock tests delete and rewrite config.ini. If its path does not begin with the value of
        // FYK_CONFIG_DIR this check fails, and Qt Test then skips the test functions.
        QVERIFY(configFilePath().startsWith(qEnvironmentVariable("FYK_CONFIG_DIR")));
    }

    void cleanup() { uitest::setLanguage("zh_CN"); }

    // Runs before every test function and before every row of a table, so a row can change these
    // globals freely.
    void init()
    {
        setLocks(0);
        ReportOptions.nDepthDecimalPlaces = 1;
        model()->reset();
    }

    void withoutFile()
    {
        D dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("工程信息"));
        QCOMPARE(dialog.windowType(), Qt::Dialog);
        QVERIFY(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
        QVERIFY(!dialog.isEnabled());
        QCOMPARE(dialog.edit(D::DeviceType)->text(), QStringLiteral("KR-P640"));
        // Without a file the edits keep their starting texts: four decimals for the spacing and an
        // English title in a Chinese interface. A loaded file shows 0.933 and the Chinese title
        // instead.
        QCOMPARE(dialog.edit(D::EncoderSpacing)->text(), QStringLiteral("0.9333"));
        QCOMPARE(dialog.edit(D::ReportTitle)->text(), QStringLiteral("Ultrasonic Drilling Hole (Trench) Testing Report"));
        QVERIFY(dialog.edit(D::PulseDistance)->isHidden());
        QVERIFY(dialog.rowLabel(D::PulseDistance)->isHidden());

        // Nothing to write: the combos and wall edits stay silent, and the buttons cannot be pressed.
        QSignalSpy header(&dialog, &D::sigHeaderInfoChanged);
        QSignalSpy walls(&dialog, &D::sigSectionDistanceChanged);
        dialog.show();
        // Qt widgets still emit change signals when set from code while disabled. The silence
        // checked below therefore has to come from the dialog itself, not from its disabled state.
        dialog.xDirectionCombo()->setCurrentIndex(3);
        dialog.edit(D::WallX)->setText(QStringLiteral("500"));
        QCOMPARE(walls.count(), 0);
        QCOMPARE(header.count(), 0);
        // No button is disabled on its own here; a child of a disabled dialog reports itself
        // disabled too.
        QVERIFY(!dialog.okButton()->isEnabled());
        dialog.close();
        QVERIFY(dialog.isHidden());
        // Closing the window counts as a cancel.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // Every value the form writes lands at the offset the file layout gives it.
    void fieldsLandAtTheirOffsets()
    {
        // h shares the model's header, so the values written by the confirm click can be read
        // through it afterwards.
        FileHeaderPtr h = open(plan());
        QVERIFY(h);
        D dialog;
        dialog.loadFromHeader();
        QVERIFY(dialog.isEnabled());
        dialog.edit(D::ProjectName)->setText(QStringLiteral("深基坑工程"));
        dialog.edit(D::HoleNumber)->setText(QStringLiteral("ZK-9"));
        dialog.edit(D::TestUnit)->setText(QStringLiteral("某检测中心"));
        dialog.edit(D::TestPerson)->setText(QStringLiteral("张工"));
        dialog.edit(D::TestDate)->setText(QStringLiteral("2024-03-07"));
        dialog.edit(D::ReportTitle)->setText(QStringLiteral("检测报告"));
        dialog.edit(D::DesignDepth)->setText(QStringLiteral("12.5"));
        dialog.edit(D::Level)->setText(QStringLiteral("3.25"));
        dialog.edit(D::BuildDepth)->setText(QStringLiteral("11.75"));
        dialog.edit(D::DesignSize)->setText(QStringLiteral("1234.6"));
        dialog.xDirectionCombo()->setCurrentIndex(5);
        dialog.edit(D::TestMethod)->setText(QStringLiteral("声波法"));
        dialog.edit(D::DeviceType)->setText(QStringLiteral("KR-P800"));
        dialog.edit(D::ProbeLength)->setText(QStringLiteral("300"));
        dialog.edit(D::EncoderSpacing)->setText(QStringLiteral("0.5"));
        dialog.edit(D::ProbeDiameter)->setText(QStringLiteral("120.7"));
        dialog.edit(D::SoundSpeed)->setText(QStringLiteral("1490"));
        dialog.diameterRangeCombo()->setCurrentIndex(8);
        // The spies start after all the edits, since a combo box can announce its change at once.
        // The single signal counted below then belongs to the confirm click, however many fields
        // it writes.
        QSignalSpy announced(&dialog, &D::sigHeaderInfoChanged);
        QSignalSpy headerChanged(CurrentFileInfo::notifier(), &DocumentNotifier::headerChanged);
        dialog.okButton()->click();
        QCOMPARE(announced.count(), 1);
        QCOMPARE(headerChanged.count(), 1);
        QVERIFY(model()->isModified());

        // The project name is stored twice, as are the hole number and several numbers further
        // down. Each copy is checked, because a write to just one of them would leave the header
        // contradicting itself.
        QCOMPARE(textAt(h, 24, 50), QStringLiteral("深基坑工程"));
        QCOMPARE(textAt(h, 368, 50), QStringLiteral("深基坑工程"));
        QCOMPARE(textAt(h, 74, 50), QStringLiteral("ZK-9"));
        QCOMPARE(textAt(h, 448, 50), QStringLiteral("ZK-9"));
        QCOMPARE(textAt(h, 598, 80), QStringLiteral("某检测中心"));
        QCOMPARE(textAt(h, 678, 50), QStringLiteral("张工"));
        QCOMPARE(textAt(h, 796, 23), QStringLiteral("2024-03-07"));
        QCOMPARE(textAt(h, 819, 61), QStringLiteral("检测报告"));
        QCOMPARE(textAt(h, 548, 50), QStringLiteral("声波法"));
        QCOMPARE(textAt(h, 498, 50), QStringLiteral("KR-P800"));
        QCOMPARE(at<float>(h, 140), 12.5f);        // design depth and its copy
        QCOMPARE(at<float>(h, 880), 12.5f);
        QCOMPARE(at<float>(h, 780), 3.25f);        // top elevation
        QCOMPARE(at<float>(h, 148), 11.75f);       // construction depth, instrument part
        QCOMPARE(at<float>(h, 892), 11.75f);       // and the one reports show
        // Both fields come from the rounded size: 1234.6 becomes 1235, and the metres are 1235 /
        // 1000 = 1.235, not 1.2346.
        QCOMPARE(at<int16_t>(h, 884), int16_t(1235)); // design diameter, rounded mm
        QCOMPARE(at<float>(h, 144), 1.235f);       // and in whole-mm metres
        QCOMPARE(at<int32_t>(h, 228), 5);          // X direction and its copy
        QCOMPARE(at<int32_t>(h, 1352), 5);
        QCOMPARE(at<int16_t>(h, 232), int16_t(300)); // probe length
        QCOMPARE(at<float>(h, 128), 0.5f);         // encoder spacing and its copy
        QCOMPARE(at<float>(h, 960), 0.5f);
        // The float keeps 120.7 while the 16-bit copy is cut to 120. The reload below shows 121,
        // so the edit is filled from the float and rounded.
        QCOMPARE(at<float>(h, 136), 120.7f);       // probe diameter, and truncated
        QCOMPARE(at<int16_t>(h, 888), int16_t(120));
        QCOMPARE(at<float>(h, 156), 1490.0f);      // sound speed and its copy
        QCOMPARE(at<float>(h, 1224), 1490.0f);
        // Codes in this list start at 1, so index 8 is stored as 9. The X direction above is
        // stored as its plain index. The two hole mode copies differ in width, one byte and two.
        QCOMPARE(int(at<uint8_t>(h, 160)), 9);     // hole mode and its copy
        QCOMPARE(at<int16_t>(h, 986), int16_t(9));

        // The next load shows the probe diameter rounded.
        dialog.loadFromHeader();
        QCOMPARE(dialog.edit(D::ProbeDiameter)->text(), QStringLiteral("121"));
        QCOMPARE(dialog.edit(D::DesignSize)->text(), QStringLiteral("1235"));
    }

    // "确定" on an untouched form writes nothing: the shown texts are rounded (0.9333 mm shows as
    // 0.933, 1482.6 m/s as 1483), and writing them back would shift every depth and diameter.
    void okWithoutEditsKeepsEveryByte_data()
    {
        QTest::addColumn<synth::Shape>("shape");
        QTest::addColumn<synth::FileVersion>("version");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("english");
        // The decimals column is the raw option value, not a digit count: 1 shows depths with
        // three decimals and 0 with two.
        QTest::newRow("hole, 3 decimals") << synth::Shape::Round << synth::FileVersion::Ana20 << 1 << false;
        QTest::newRow("hole, 2 decimals") << synth::Shape::Round << synth::FileVersion::Ana20 << 0 << false;
        QTest::newRow("trench") << synth::Shape::Trench << synth::FileVersion::Ana20 << 1 << false;
        QTest::newRow("square pile") << synth::Shape::SquarePile << synth::FileVersion::Ana20 << 1 << false;
        QTest::newRow("raw recording") << synth::Shape::Round << synth::FileVersion::Raw16 << 1 << false;
        QTest::newRow("hole, English") << synth::Shape::Round << synth::FileVersion::Ana20 << 1 << true;
    }
    void okWithoutEditsKeepsEveryByte()
    {
        QFETCH(synth::Shape, shape);
        QFETCH(synth::FileVersion, version);
        QFETCH(int, decimals);
        QFETCH(bool, english);
        if (english)
            uitest::setLanguage("en_US");
        ReportOptions.nDepthDecimalPlaces = uint8_t(decimals);
        synth::HolePlan p = plan(shape);
        FileHeaderPtr h = open(p, version);
        QVERIFY(h);
        // Both copies of the depth get the same value, so they agree before the dialog sees them.
        // 25.555 shows unchanged with three decimals and as 25.56 with two, which makes the second
        // row lose a digit.
        h->fyk.fDesignDepth = h->fyk.dDepth = 25.555f;
        // Taken after the direct change and before the dialog exists, so a write made while
        // building, loading or showing it would be caught as well.
        const QByteArray before = bytesOf(h);

        D dialog;
        dialog.show();
        QCOMPARE(dialog.edit(D::EncoderSpacing)->text(), QStringLiteral("0.933"));
        QCOMPARE(dialog.edit(D::SoundSpeed)->text(), QStringLiteral("1483"));
        QCOMPARE(dialog.edit(D::DesignDepth)->text(), decimals ? QStringLiteral("25.555") : QStringLiteral("25.56"));
        const bool modified = model()->isModified();  // a raw recording is modified by its conversion
        QSignalSpy announced(&dialog, &D::sigHeaderInfoChanged);
        dialog.okButton()->click();
        QCOMPARE(announced.count(), 0);
        // Compared with the state before the click instead of with false, so the raw row can use
        // the same check.
        QCOMPARE(model()->isModified(), modified);
        QCOMPARE(bytesOf(h), before);
        QCOMPARE(h->fyk.fEncoderSpacing, 0.9333f);
        QCOMPARE(h->fyk.fSoundSpeed, 1482.6f);

        // Opened and confirmed again: still nothing.
        dialog.loadFromHeader();
        dialog.show();
        dialog.okButton()->click();
        QCOMPARE(bytesOf(h), before);
    }

    void shapes_data()
    {
        QTest::addColumn<synth::Shape>("shape");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("designSize");
        QTest::addColumn<bool>("pileRow");
        QTest::newRow("hole") << synth::Shape::Round << QStringLiteral("设计孔径") << QStringLiteral("1200") << false;
        // 0.7 m in a float is 0.69999998 m: the nearest millimetre, not the truncated 699.
        QTest::newRow("trench") << synth::Shape::Trench << QStringLiteral("设计槽宽") << QStringLiteral("700") << false;
        QTest::newRow("square pile") << synth::Shape::SquarePile << QStringLiteral("设计桩长") << QStringLiteral("800") << true;
    }
    void shapes()
    {
        QFETCH(synth::Shape, shape);
        QFETCH(QString, label);
        QFETCH(QString, designSize);
        QFETCH(bool, pileRow);
        synth::HolePlan p = plan(shape);
        // The row's expected text doubles as the recorded size in millimetres, so the dialog has
        // to turn the metres stored in the file back into the same whole number.
        p.designDiameterMM = designSize.toInt();
        FileHeaderPtr h = open(p);
        QVERIFY(h);
        // Set before the dialog is built, because the constructor already loads the form from the
        // header.
        if (shape == synth::Shape::SquarePile)
            h->fyk.nSquareSide2 = 650;
        D dialog;
        QCOMPARE(dialog.rowLabel(D::DesignSize)->text(), label);
        QCOMPARE(dialog.edit(D::DesignSize)->text(), designSize);
        // The dialog is never shown here, so isVisible() would be false for every widget.
        // isVisibleTo() tells whether the row would appear along with the dialog.
        QCOMPARE(dialog.edit(D::PileWidth)->isVisibleTo(&dialog), pileRow);
        QCOMPARE(dialog.rowLabel(D::PileWidth)->isVisibleTo(&dialog), pileRow);
        QCOMPARE(dialog.unitLabel(D::PileWidth)->isVisibleTo(&dialog), pileRow);
        if (!pileRow)
            return;
        QCOMPARE(dialog.rowLabel(D::PileWidth)->text(), QStringLiteral("设计桩宽"));
        QCOMPARE(dialog.edit(D::PileWidth)->text(), QStringLiteral("650"));
        // Sides are rounded to whole millimetres, with halves going up: 900.5 is stored as 901 and
        // 700.4 as 700.
        dialog.edit(D::DesignSize)->setText(QStringLiteral("900.5"));
        dialog.edit(D::PileWidth)->setText(QStringLiteral("700.4"));
        const float metres = h->fyk.fDesignDiameter;
        dialog.okButton()->click();
        QCOMPARE(int(h->fyk.nSquareSide1), 901);
        QCOMPARE(int(h->fyk.nSquareSide2), 700);
        QCOMPARE(h->fyk.fDesignDiameter, metres);  // a pile's sides leave the diameter alone
    }

    void textsAndNumbersAsShown()
    {
        FileHeaderPtr h = open(plan());
        QVERIFY(h);
        // The decimals option is read when the form is loaded. The same 25.5 shows as 25.500 now
        // and as 25.50 only after the option changes and loadFromHeader() runs again.
        h->fyk.fDesignDepth = 25.5f;
        // Stored in English while the interface is Chinese, so the displayed translation and the
        // stored bytes can be told apart at the end.
        Gb18030::encodeField(QStringLiteral("Ultrasonic Method"), h->fyk.szTestMethod);
        D dialog;
        QCOMPARE(dialog.edit(D::DesignDepth)->text(), QStringLiteral("25.500"));
        ReportOptions.nDepthDecimalPlaces = 0;
        dialog.loadFromHeader();
        QCOMPARE(dialog.edit(D::DesignDepth)->text(), QStringLiteral("25.50"));
        // The stored default texts show in the interface language and stay as stored unless edited.
        QCOMPARE(dialog.edit(D::ReportTitle)->text(), QStringLiteral("超声波成孔（成槽）检测报告"));
        QCOMPARE(dialog.edit(D::TestMethod)->text(), QStringLiteral("超声波法"));
        QCOMPARE(dialog.edit(D::DeviceType)->text(), QStringLiteral("KR-P640"));
        QCOMPARE(dialog.edit(D::TestUnit)->text(), QStringLiteral("Synthetic testing unit"));
        QCOMPARE(dialog.edit(D::TestDate)->text(), QStringLiteral("2024-05-17 09:30"));

        // A decimal probe length is no whole number: it reads as 0.
        dialog.edit(D::ProbeLength)->setText(QStringLiteral("235.5"));
        dialog.okButton()->click();
        QCOMPARE(int(h->fyk.nPoleLength), 0);
        // Confirm did write the probe length, yet the method keeps its English bytes. Changes are
        // tracked per field, so one edit does not push the other shown texts into the header.
        QCOMPARE(textAt(h, 548, 50), QStringLiteral("Ultrasonic Method"));
    }

    void comboBoxesWriteAtOnce()
    {
        FileHeaderPtr h = open(plan());
        QVERIFY(h);
        // Code 4 is the fourth entry, index 3. The range and nHoleMode start out equal, so the
        // next steps show which of them moves and when.
        h->fyk.nDiameterRange = 4;
        h->fyk.nHoleMode = 4;
        h->fyk.nXDirection = h->fyk.nXDirectionCopy = 2;
        D dialog;
        dialog.show();
        QCOMPARE(dialog.diameterRangeCombo()->currentText(), QStringLiteral("干孔<1m"));
        QCOMPARE(dialog.xDirectionCombo()->currentText(), QStringLiteral("Y朝场内"));

        QSignalSpy announced(&dialog, &D::sigHeaderInfoChanged);
        dialog.diameterRangeCombo()->setCurrentIndex(8);
        QCOMPARE(int(h->fyk.nDiameterRange), 9);
        QCOMPARE(int(h->fyk.nHoleMode), 4);       // the instrument's copy waits for "确定"
        QCOMPARE(announced.count(), 1);
        QVERIFY(model()->isModified());
        // Here both copies of the X direction change at once, unlike the range and nHoleMode.
        dialog.xDirectionCombo()->setCurrentIndex(6);
        QCOMPARE(h->fyk.nXDirection, 6);
        QCOMPARE(h->fyk.nXDirectionCopy, 6);
        QCOMPARE(announced.count(), 2);

        // "取消" undoes nothing already written.
        dialog.cancelButton()->click();
        QVERIFY(dialog.isHidden());
        QCOMPARE(h->fyk.nXDirection, 6);
        QCOMPARE(int(h->fyk.nHoleMode), 4);

        // Confirm brings nHoleMode in line with the range even though no combo box was touched
        // since this reload: it goes from 4 to 9.
        dialog.loadFromHeader();
        dialog.show();
        dialog.okButton()->click();
        QCOMPARE(int(h->fyk.nHoleMode), 9);
        QCOMPARE(int(h->fyk.nDiameterRange), 9);

        // Codes outside the lists keep the previous selection, and "确定" leaves them stored.
        h->fyk.nXDirection = h->fyk.nXDirectionCopy = 12;
        // Range codes start at 1, so 0 has no entry, and neither has direction 12. The combo boxes
        // stay on 6 and 8 from the steps above.
        h->fyk.nDiameterRange = 0;
        h->fyk.nHoleMode = 0;
        dialog.loadFromHeader();
        QCOMPARE(dialog.xDirectionCombo()->currentIndex(), 6);
        QCOMPARE(dialog.diameterRangeCombo()->currentIndex(), 8);
        dialog.show();
        dialog.okButton()->click();
        QCOMPARE(h->fyk.nXDirectionCopy, 12);
        // The shown index 8 would mean code 9. Storing 0 here proves that a selection left over
        // from before is not taken for the user's choice.
        QCOMPARE(int(h->fyk.nHoleMode), 0);
        QCOMPARE(int(h->fyk.nDiameterRange), 0);
    }

    void wallDistancesWriteAtOnce_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("element");
        QTest::addColumn<int>("section");
        // Element is the index into the header's wall arrays, section the number the signal
        // carries. The two orders differ: X, X', Y, Y' are elements 0 to 3 but sections 1, 3, 2
        // and 0.
        QTest::newRow("X") << int(D::WallX) << 0 << 1;
        QTest::newRow("X'") << int(D::WallX2) << 1 << 3;
        QTest::newRow("Y") << int(D::WallY) << 2 << 2;
        QTest::newRow("Y'") << int(D::WallY2) << 3 << 0;
    }
    void wallDistancesWriteAtOnce()
    {
        QFETCH(int, field);
        QFETCH(int, element);
        QFETCH(int, section);
        FileHeaderPtr h = open(plan());
        QVERIFY(h);
        D dialog;
        dialog.show();
        QLineEdit *e = dialog.edit(D::Field(field));
        QCOMPARE(e->text(), QString::number(h->fyk.nWallDistanceMM[element]));
        QSignalSpy moved(&dialog, &D::sigSectionDistanceChanged);
        e->clear();                                  // emptied in one step: nothing
        QCOMPARE(moved.count(), 0);
        QTest::keyClicks(e, QStringLiteral("650"));
        // One signal per key, for 6, 65 and 650, each with the same section number.
        QCOMPARE(moved.count(), 3);
        for (const QList<QVariant> &args : moved)
            QCOMPARE(args.at(0).toInt(), section);
        QCOMPARE(int(h->fyk.nWallDistanceMM[element]), 650);
        // The metres follow the millimetres: 650 / 1000 = 0.65.
        QCOMPARE(h->fyk.fWallDistance[element], 0.65f);
        // A line edit emits no textChanged when its text stays the same, so the count remains 3.
        // The lone sign then reads as 0 and raises it to 4.
        e->setText(QStringLiteral("650"));           // the same text: nothing
        e->setText(QStringLiteral("-"));
        QCOMPARE(int(h->fyk.nWallDistanceMM[element]), 0);
        QCOMPARE(moved.count(), 4);
        // A value that does not fit the 16-bit field cannot be typed.
        e->clear();
        QTest::keyClicks(e, QStringLiteral("40000"));
        // 4, 40, 400 and 4000 fit; the last digit would make 40000, above 32767, and is refused.
        QCOMPARE(e->text(), QStringLiteral("4000"));
    }

    void sixteenBitFieldsRefuseWhatDoesNotFit()
    {
        FileHeaderPtr h = open(plan());
        QVERIFY(h);
        D dialog;
        for (D::Field f : {D::DesignSize, D::ProbeLength, D::ProbeDiameter}) {
            QLineEdit *e = dialog.edit(f);
            e->clear();
            QTest::keyClicks(e, QStringLiteral("32767.4"));
            const QString kept = e->text();
            e->clear();
            QTest::keyClicks(e, QStringLiteral("40000"));
            QCOMPARE(e->text(), QStringLiteral("4000"));
            // The two fields with decimals take 32767.4, since the whole part they store is still
            // 32767. The probe length is left out because it holds whole numbers only.
            if (f != D::ProbeLength)
                QCOMPARE(kept, QStringLiteral("32767.4"));
        }
        // Set past the validator, a value out of range is refused on "确定", not wrapped.
        dialog.edit(D::DesignSize)->setText(QStringLiteral("40000"));
        // The stored value is noted first because a 16-bit field cannot hold 40000: wrapped, it
        // would turn into -25536.
        const int16_t before = h->fyk.nDiameter;
        dialog.okButton()->click();
        QCOMPARE(h->fyk.nDiameter, before);
    }

    void lengthLimits_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("limit");
        // Limits count characters, not bytes. The project name may have 80 of them although its
        // field has only 50 bytes; fitting the bytes is a separate step on confirm. A limit of 0
        // in this table means none.
        QTest::newRow("project name") << int(D::ProjectName) << 80;
        QTest::newRow("hole number") << int(D::HoleNumber) << 50;
        QTest::newRow("testing unit") << int(D::TestUnit) << 80;
        QTest::newRow("testing person") << int(D::TestPerson) << 50;
        QTest::newRow("report title") << int(D::ReportTitle) << 50;
        QTest::newRow("test date") << int(D::TestDate) << 0;
        QTest::newRow("test method") << int(D::TestMethod) << 0;
        QTest::newRow("device type") << int(D::DeviceType) << 0;
    }
    void lengthLimits()
    {
        QFETCH(int, field);
        QFETCH(int, limit);
        FileHeaderPtr h = open(plan());
        QVERIFY(h);
        D dialog;
        Boxes boxes;
        QLineEdit *e = dialog.edit(D::Field(field));
        // Characters outside the basic plane count once and are never split.
        const QString pasted = QString(limit ? limit - 1 : 99, QLatin1Char('a')) + QString::fromUcs4(U"\U00020000") + QStringLiteral("bc");
        // With a limit of 50 this is 49 letters, one character made of two UTF-16 units, and bc:
        // 52 characters, two too many.
        e->setText(pasted);
        if (!limit) {
            QCOMPARE(e->text(), pasted);
            QVERIFY(boxes.titles.isEmpty());
            return;
        }
        // left() counts UTF-16 units. For a limit of 50, 51 units are 49 letters plus the whole
        // pair, which makes exactly 50 characters.
        QCOMPARE(e->text(), pasted.left(limit + 1));
        // Exactly one box: cutting the text changes the edit again, but that change must not raise
        // a second message.
        QCOMPARE(boxes.titles, QStringList{QStringLiteral("提示")});
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("最大允许输入字符数:%1").arg(limit)});
        QCOMPARE(boxes.buttons, QStringList{QStringLiteral("确定")});
    }

    // Every text fits its field whole characters at a time, with its zero; the bytes after the
    // field stay as they were.
    void textsFitTheirFields_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("size");
        QTest::newRow("project name") << int(D::ProjectName) << 24 << 50;
        QTest::newRow("hole number") << int(D::HoleNumber) << 74 << 50;
        QTest::newRow("testing unit") << int(D::TestUnit) << 598 << 80;
        QTest::newRow("testing person") << int(D::TestPerson) << 678 << 50;
        QTest::newRow("test date") << int(D::TestDate) << 796 << 23;
        QTest::newRow("report title") << int(D::ReportTitle) << 819 << 61;
        QTest::newRow("test method") << int(D::TestMethod) << 548 << 50;
        QTest::newRow("device type") << int(D::DeviceType) << 498 << 50;
    }
    void textsFitTheirFields()
    {
        QFETCH(int, field);
        QFETCH(int, offset);
        QFETCH(int, size);
        FileHeaderPtr h = open(plan());
        QVERIFY(h);
        D dialog;
        Boxes boxes;
        // 47 characters, below the lowest limit of 50, so no edit shortens them. In GB 18030 they
        // take 45 * 2 + 4 + 2 = 96 bytes, more than the largest field here holds.
        const QString text = QString(45, QChar(0x6DF1)) + QString::fromUcs4(U"\U00020000测");
        dialog.edit(D::Field(field))->setText(text);
        const QString shown = dialog.edit(D::Field(field))->text();
        const QByteArray before = bytesOf(h);
        dialog.okButton()->click();
        const QByteArray after = bytesOf(h);
        const QByteArray stored = Gb18030::encode(textAt(h, offset, size));
        // One byte is reserved for the closing zero. An 80-byte field has room for 79 bytes and
        // takes 39 of the two-byte characters, 78 bytes.
        QVERIFY(stored.size() <= size - 1);
        // A GB 18030 character has at most four bytes, so refusing to split one leaves at most
        // three unused: size - 1 - 3.
        QVERIFY(stored.size() >= size - 4);
        QVERIFY(shown.startsWith(textAt(h, offset, size)));
        // The 8 bytes are the distance from the start of the header structure to its fyk member,
        // from which the offsets count.
        const char *fieldBytes = after.constData() + 8 + offset;
        // The rest of the field has to be zeroed too, or the tail of a longer earlier text would
        // stay in the file.
        for (int i = stored.size(); i < size; ++i)
            QCOMPARE(int(fieldBytes[i]), 0);
        QCOMPARE(after.mid(8 + offset + size, 200), before.mid(8 + offset + size, 200));
        if (field == D::ProjectName) {
            QCOMPARE(after.mid(8 + 74, 184 - 74 + 1), before.mid(8 + 74, 184 - 74 + 1));
            // The copy is cut at the same character as the main field, so the two never disagree.
            QCOMPARE(textAt(h, 368, 50), textAt(h, 24, 50));
        }
    }

    // The X direction, the hole mode and the header stay as they are across a language change;
    // every text the dialog shows has its English.
    void languageChange()
    {
        FileHeaderPtr h = open(plan(synth::Shape::Trench));
        QVERIFY(h);
        // Set before the dialog loads. Direction 3 is index 3, while range 5 is index 4, as range
        // codes start at 1.
        h->fyk.nXDirection = h->fyk.nXDirectionCopy = 3;
        h->fyk.nDiameterRange = 5;
        D dialog;
        dialog.edit(D::TestUnit)->setText(QStringLiteral("某检测中心"));
        // Taken with an unsaved text in the form, so the comparison also shows that a language
        // change does not store pending edits.
        const QByteArray before = bytesOf(h);
        QSignalSpy announced(&dialog, &D::sigHeaderInfoChanged);
        uitest::setLanguage("en_US");
        // Qt posts the language change to top-level widgets, so the event queue has to run before
        // the new texts are read.
        QCoreApplication::processEvents();

        QCOMPARE(dialog.windowTitle(), QStringLiteral("Project Information"));
        QCOMPARE(dialog.rowLabel(D::DesignSize)->text(), QStringLiteral("Design Width"));
        QCOMPARE(dialog.rowLabel(D::TestUnit)->text(), QStringLiteral("Testing Unit:"));
        QCOMPARE(dialog.lockBox(D::LockDeviceType)->text(), QStringLiteral("Lock"));
        QCOMPARE(dialog.xDirectionCombo()->currentText(), QStringLiteral("Y' Towards Inside"));
        QCOMPARE(dialog.diameterRangeCombo()->currentText(), QStringLiteral("Dry Hole<2m"));
        QCOMPARE(dialog.edit(D::TestUnit)->text(), QStringLiteral("某检测中心")); // the user's text stays
        QCOMPARE(dialog.rowLabel(D::PileWidth)->text(), QStringLiteral("设计桩宽"));  // plain
        QCOMPARE(announced.count(), 0);
        QCOMPARE(bytesOf(h), before);

        // The first range spans CJK punctuation, kana and the common ideographs, the second the
        // full-width forms such as the brackets used in the Chinese title.
        const QRegularExpression chinese(QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
        // findChildren() also returns hidden widgets. That is why the pile width label, hidden for
        // a trench and not translated, has to be skipped by hand.
        for (QLabel *l : dialog.findChildren<QLabel *>())
            if (l != dialog.rowLabel(D::PileWidth))
                QVERIFY2(!chinese.match(l->text()).hasMatch(), qPrintable(l->text()));
        for (QAbstractButton *b : dialog.findChildren<QAbstractButton *>())
            QVERIFY2(!chinese.match(b->text()).hasMatch(), qPrintable(b->text()));
        for (QGroupBox *g : dialog.findChildren<QGroupBox *>())
            QVERIFY2(!chinese.match(g->title()).hasMatch(), qPrintable(g->title()));
        // Each entry is checked, not just the current one, as the others appear only when the list
        // is opened.
        for (QComboBox *c : dialog.findChildren<QComboBox *>())
            for (int i = 0; i < c->count(); ++i)
                QVERIFY2(!chinese.match(c->itemText(i)).hasMatch(), qPrintable(c->itemText(i)));
        Boxes boxes;
        // One character over the limit of 50, which is enough to see the message and its button in
        // English.
        dialog.edit(D::HoleNumber)->setText(QString(51, QLatin1Char('n')));
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Maximum number of characters allowed:50")});
        QCOMPARE(boxes.buttons, QStringList{QStringLiteral("OK")});

        uitest::setLanguage("zh_CN");
        QCoreApplication::processEvents();
        // Refilling the lists twice must leave the selection at index 3, with only its text
        // changing.
        QCOMPARE(dialog.xDirectionCombo()->currentText(), QStringLiteral("Y'朝场内"));
        QCOMPARE(dialog.okButton()->text(), QStringLiteral("确定"));
    }

    // Another file opened while the dialog is shown replaces the shown values, so "确定" cannot
    // write the previous file's name, depths or probe data into it. A hidden dialog waits for
    // its next use.
    void reloadsWhenAnotherFileOpens()
    {
        synth::HolePlan a = plan();
        a.project = QStringLiteral("Project A");
        synth::HolePlan b = plan(synth::Shape::Trench);
        b.project = QStringLiteral("Project B");
        b.soundSpeed = 1500.0f;
        QVERIFY(open(a));
        D dialog;
        dialog.show();
        QCOMPARE(dialog.edit(D::ProjectName)->text(), QStringLiteral("Project A"));
        // Typed but not confirmed. Opening the next file throws it away, and the edit then shows
        // that file's own SZ-1.
        dialog.edit(D::HoleNumber)->setText(QStringLiteral("typed for A"));

        FileHeaderPtr hb = open(b);
        QVERIFY(hb);
        QCOMPARE(dialog.edit(D::ProjectName)->text(), QStringLiteral("Project B"));
        QCOMPARE(dialog.edit(D::HoleNumber)->text(), QStringLiteral("SZ-1"));
        QCOMPARE(dialog.edit(D::SoundSpeed)->text(), QStringLiteral("1500"));
        QCOMPARE(dialog.rowLabel(D::DesignSize)->text(), QStringLiteral("设计槽宽"));
        // Taken after the reload. The click must leave file B byte for byte as opened, which also
        // means that A's pending edit was forgotten.
        const QByteArray before = bytesOf(hb);
        dialog.okButton()->click();
        QCOMPARE(bytesOf(hb), before);
        QVERIFY(!model()->isModified());

        // Hidden: not reloaded until shown through its action again.
        dialog.edit(D::ProjectName)->setText(QStringLiteral("kept"));
        QVERIFY(open(a));
        QCOMPARE(dialog.edit(D::ProjectName)->text(), QStringLiteral("kept"));
        model()->reset();
        QVERIFY(dialog.isEnabled());
        dialog.show();
        // Once shown, the dialog does follow the model: with no file left it is disabled.
        model()->reset();
        QVERIFY(!dialog.isEnabled());
    }

    // Lock boxes: each toggle writes its flag (and, when locking, the text) to config.ini and
    // nothing into either header.
    void lockToggles_data()
    {
        QTest::addColumn<int>("lock");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("flagKey");
        QTest::addColumn<QString>("textKey");
        // The keys lie in the setting group of config.ini. Each lock has a flag and a text of its
        // own, so a row fails if two locks are mixed up.
        QTest::newRow("testing unit") << int(D::LockTestUnit) << int(D::TestUnit) << "testUnitLocked" << "testUnit";
        QTest::newRow("testing person") << int(D::LockTestPerson) << int(D::TestPerson) << "testPersonLocked" << "testPerson";
        QTest::newRow("test date") << int(D::LockTestDate) << int(D::TestDate) << "testDateLocked" << "testDate";
        QTest::newRow("report title") << int(D::LockReportTitle) << int(D::ReportTitle) << "reportTitleLocked" << "reportTitle";
        QTest::newRow("test method") << int(D::LockTestMethod) << int(D::TestMethod) << "testMethodLocked" << "testMethod";
        QTest::newRow("device type") << int(D::LockDeviceType) << int(D::DeviceType) << "deviceTypeLocked" << "deviceType";
    }
    void lockToggles()
    {
        QFETCH(int, lock);
        QFETCH(int, field);
        QFETCH(QString, flagKey);
        QFETCH(QString, textKey);
        // Removed for every row, so the values read below can only come from this row's clicks.
        QFile::remove(configFilePath());
        FileHeaderPtr h = open(plan());
        QVERIFY(h);
        D dialog;
        QCheckBox *box = dialog.lockBox(D::Lock(lock));
        QLineEdit *e = dialog.edit(D::Field(field));
        QCOMPARE(box->text(), QStringLiteral("锁定"));
        QVERIFY(!box->isChecked());
        // Typed before locking, because the lock stores the text the edit holds at that moment and
        // then disables the edit.
        e->setText(QStringLiteral("甲乙丙"));
        const QByteArray header = bytesOf(h);
        // The default header serves files opened later. Toggling a lock must not change it; that
        // waits for the confirm click.
        const QByteArray defaults = bytesOf(g_pDefaultFileHeader);

        box->click();
        QVERIFY(!e->isEnabled());
        QSettings ini(configFilePath(), QSettings::IniFormat);
        QCOMPARE(ini.value("setting/" + flagKey).toString(), QStringLiteral("true"));
        QCOMPARE(ini.value("setting/" + textKey).toString(), QStringLiteral("甲乙丙"));

        box->click();
        QVERIFY(e->isEnabled());
        // This QSettings object was opened before the second click, so it has to sync to see what
        // the dialog wrote since.
        ini.sync();
        QCOMPARE(ini.value("setting/" + flagKey).toString(), QStringLiteral("false"));
        // Unlocking resets the flag but leaves the stored text in place.
        QCOMPARE(ini.value("setting/" + textKey).toString(), QStringLiteral("甲乙丙"));
        QCOMPARE(bytesOf(h), header);
        QCOMPARE(bytesOf(g_pDefaultFileHeader), defaults);
    }

    void lockedTextsReachLaterFiles()
    {
        QFile::remove(configFilePath());
        FileHeaderPtr first = open(plan());
        QVERIFY(first);
        // The default header is shared by the whole run and not reset by init(), so its unit is
        // kept here and put back at the end.
        const std::string unitBefore(g_pDefaultFileHeader->fyk.szUnit);
        D dialog;
        dialog.show();
        dialog.edit(D::TestUnit)->setText(QStringLiteral("某检测中心"));
        dialog.lockBox(D::LockTestUnit)->click();
        dialog.lockBox(D::LockDeviceType)->click();  // locks the file's own text as it stands

        // "取消": config.ini holds the text, the default header does not.
        dialog.cancelButton()->click();
        // Locking writes config.ini at once, so a cancel does not take it back. The default header
        // and the open file change only on confirm.
        QCOMPARE(readConfig("setting", "testUnit").toString(), QStringLiteral("某检测中心"));
        QCOMPARE(std::string(g_pDefaultFileHeader->fyk.szUnit), unitBefore);
        QCOMPARE(textAt(first, 598, 80), QStringLiteral("Synthetic testing unit"));

        dialog.loadFromHeader();
        dialog.show();
        QVERIFY(dialog.lockBox(D::LockTestUnit)->isChecked());
        QVERIFY(!dialog.edit(D::TestUnit)->isEnabled());  // locked, yet showing the file's text
        QCOMPARE(dialog.edit(D::TestUnit)->text(), QStringLiteral("Synthetic testing unit"));
        // A locked edit is disabled, so the text is changed as a user would do it: unlock, type,
        // lock again.
        dialog.lockBox(D::LockTestUnit)->click();
        dialog.edit(D::TestUnit)->setText(QStringLiteral("某检测中心"));
        dialog.lockBox(D::LockTestUnit)->click();
        dialog.okButton()->click();
        // Confirm writes the locked unit to two places: the open file, and the default header that
        // supplies files opened later.
        QCOMPARE(QByteArray(g_pDefaultFileHeader->fyk.szUnit), Gb18030::encode(QStringLiteral("某检测中心")));
        QCOMPARE(QByteArray(g_pDefaultFileHeader->fyk.szDeviceType), QByteArray("KR-P640"));
        QCOMPARE(textAt(first, 598, 80), QStringLiteral("某检测中心"));

        // Another file opened afterwards takes the locked texts, whatever it held.
        synth::HolePlan other = plan();
        other.project = QStringLiteral("Other project");
        FileHeaderPtr second = open(other);
        QVERIFY(second);
        // The recording was generated with its own unit, so the locked text replaced it during
        // loading, before the dialog reads the header. The project name has no lock and stays the
        // file's own.
        QCOMPARE(textAt(second, 598, 80), QStringLiteral("某检测中心"));
        dialog.loadFromHeader();
        QCOMPARE(dialog.edit(D::TestUnit)->text(), QStringLiteral("某检测中心"));
        QCOMPARE(dialog.edit(D::ProjectName)->text(), QStringLiteral("Other project"));

        // Unlocked and confirmed: the default header keeps its text, later files keep their own.
        dialog.show();
        // Unlocking does not empty the default header. The third file keeps its own unit because
        // the flag is off, not because the default text is gone.
        dialog.lockBox(D::LockTestUnit)->click();
        dialog.okButton()->click();
        QCOMPARE(QByteArray(g_pDefaultFileHeader->fyk.szUnit), Gb18030::encode(QStringLiteral("某检测中心")));
        dialog.lockBox(D::LockDeviceType)->click();
        FileHeaderPtr third = open(plan());
        QCOMPARE(textAt(third, 598, 80), QStringLiteral("Synthetic testing unit"));
        // Undoes the change to the shared default header, which would otherwise reach the tests
        // that follow.
        setDefaultTestUnit(unitBefore);
    }

    void lockBoxesStartFromTheFlags()
    {
        QFile::remove(configFilePath());
        // Set before construction, because that is when the boxes take their state from the flags.
        testDateLocked = 1;
        D dialog;
        QVERIFY(dialog.lockBox(D::LockTestDate)->isChecked());
        // No file is open, so the whole dialog is disabled and isEnabled() would be false for
        // every edit. isEnabledTo() leaves the dialog's own state out.
        QVERIFY(!dialog.edit(D::TestDate)->isEnabledTo(&dialog));
        QVERIFY(!dialog.lockBox(D::LockTestUnit)->isChecked());
        QVERIFY(dialog.edit(D::TestUnit)->isEnabledTo(&dialog));
        // Setting the initial state wrote nothing.
        QVERIFY(!QFile::exists(configFilePath()));
    }
};

QTEST_MAIN(TestProjectInfoDialog)
#include "tst_projectinfodialog.moc"
