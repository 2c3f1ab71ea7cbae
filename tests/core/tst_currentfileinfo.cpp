/*
 * Checks what CurrentFileInfo does to a file header when it is installed, and the default header
 * that supplies the report texts and result fields. Most tests build a header with rawHeader,
 * change a few fields, pass it to setFileHeader and compare the fields of that same header
 * afterwards; the flag true stands for a raw recording, false for an analysis file. The model,
 * g_pDefaultFileHeader and the lock flags are shared by the whole process, so a test that changes
 * them affects those that run after it. QtTest runs the functions in the order they are declared,
 * and initTestCase must store the locked texts before the model is first made.
 */
#include <QtTest>

#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "core/HeaderConversion.h"
#include "core/SysConfig.h"
#include "core/Units.h"
#include "platform/DataDirs.h"
#include "platform/Gb18030Field.h"

#include <cstring>

namespace {

// One instance serves every test, so a header installed by one stays in place until another test
// installs its own or calls reset().
CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

// Offsets used with this pointer count from the start of fyk, not from the start of the
// surrounding info structure.
const uint8_t *fykBytes(const FileHeaderPtr &h) { return reinterpret_cast<const uint8_t *>(&h->fyk); }

// A header with its measured fields filled in and the result fields left as makeFileHeaderInfo
// gives them. Values that could be confused differ on purpose, such as design depth 30 and built
// depth 31, so a check shows which one was copied.
FileHeaderPtr rawHeader()
{
    FileHeaderPtr h = makeFileHeaderInfo();
    h->nFileKind = 0;
    std::memcpy(h->fyk.szVersion, FykVersionText::Raw16, 24);
    h->fyk.nSampleLen = 400;
    h->fyk.nSampleRate = 200;
    h->fyk.nDelay = 192;
    h->fyk.fEncoderSpacing = 50;
    // The fraction matters: the integer copy is expected to be 120, so it is cut and not rounded
    // to 121.
    h->fyk.fProbeDiameter = 120.7f;
    h->fyk.fDesignDepth = 30;
    h->fyk.fBuildDepth = 31;
    h->fyk.fDesignDiameter = 1.2f;
    h->fyk.fSoundSpeed = 1480;
    h->fyk.nHoleMode = 2;
    h->fyk.nHoleType = 1;
    // Also fixes the end of the calculation range: with 400 groups, counted from 0, the last index
    // is 399.
    h->fyk.nGroupCount = 400;
    h->fyk.nTestTime[0] = 2023;
    h->fyk.nTestTime[1] = 4;
    h->fyk.nTestTime[2] = 5;
    h->fyk.nTestTime[3] = 6;
    h->fyk.nTestTime[4] = 7;
    h->fyk.nXDirection = 3;
    h->fyk.nPoleLength = 300;
    for (int k = 0; k < 4; ++k)
        h->fyk.fWallDistance[k] = 0.6f;
    // Texts are stored as GB18030 bytes in fixed-size fields, not as Qt strings.
    Gb18030::encodeField(QStringLiteral("工程A"), h->fyk.szProject);
    Gb18030::encodeField(QStringLiteral("ZK-7"), h->fyk.szNumber);
    return h;
}

// The flags are globals, so this lasts beyond the calling test until something sets them again.
void clearLocks()
{
    testUnitLocked = testPersonLocked = testDateLocked = reportTitleLocked = testMethodLocked = deviceTypeLocked = 0;
}

// size bounds the read: a field that is filled completely has no terminating zero to stop at.
QString text(const char *field, int size) { return Gb18030::decodeField(field, size); }

} // namespace

class TestCurrentFileInfo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Locked texts in config.ini before the model is first made.
        QVERIFY(writeConfig("setting", "testUnitLocked", true));
        QVERIFY(writeConfig("setting", "testUnit", QStringLiteral("检测单位甲")));
        QVERIFY(writeConfig("setting", "reportTitleLocked", true));
        QVERIFY(writeConfig("setting", "reportTitle", QStringLiteral("My Title")));
        // The first call creates the model, and the default header then has to hold the texts
        // stored above. Made any earlier, it would not have seen them.
        model();
    }

    // With only the unit and the title locked, those two come from config.ini and the other texts
    // from the built-in defaults.
    void defaultHeaderFromBuiltInsAndConfig()
    {
        const _fyk_file_header &d = g_pDefaultFileHeader->fyk;
        QCOMPARE(int(testUnitLocked), 1);
        QCOMPARE(int(reportTitleLocked), 1);
        QCOMPARE(int(testPersonLocked), 0);
        QCOMPARE(text(d.szUnit, 80), QStringLiteral("检测单位甲"));
        QCOMPARE(text(d.szTitle, 61), QStringLiteral("My Title"));
        QCOMPARE(text(d.szTestMethod, 50), QStringLiteral("Ultrasonic Method"));
        QCOMPARE(text(d.szDeviceType, 50), QString());
        QCOMPARE(text(d.szDeviceName, 50), QStringLiteral("Auto Ultrasonic Drilling Hole & Trench Tester"));
        // The date is not locked, so it depends on when the test runs; only its form yyyy-MM-dd
        // hh:mm can be checked.
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$").match(text(d.szTestDate, 23)).hasMatch());
        QCOMPARE(d.fWallDistance[2], 0.6f);
        QCOMPARE(int(d.nGrayThreshold), 30);
        QCOMPARE(int(d.nZoomScale), 1);
        // -1 is no group index. Installing a raw file replaces it with the last group, as
        // rawInstall checks.
        QCOMPARE(d.nCalcEnd, -1);
        QCOMPARE(int(d.nImageFilterParam1), 100);
        QCOMPARE(int(d.nImageFilterParam2), 300);
        QCOMPARE(int(d.bImageFilterForward), 1);
        QCOMPARE(int(d.nDrySampleRate), 100);
        QCOMPARE(d.fDrySoundSpeed, 340.0f);
        QCOMPARE(int(d.drySetCopy.nDrySampleRate), 100);
        QCOMPARE(int(d.nGain[3]), 1);
        QCOMPARE(int(d.nMudZeroOffset), 32);
        // The copy has a default of its own: it is 235 while nPoleLength itself stays 0.
        QCOMPARE(int(d.nPoleLengthCopy), 235);
        QCOMPARE(int(d.nPoleLength), 0);
        // The options live in two places, in the default header and in the ReportOptions object,
        // and both must start with the same values.
        for (int i = 0; i < REPORT_OPTION_COUNT; ++i) {
            QCOMPARE(d.reportOptions[i], defaultReportOption(i));
            QCOMPARE(ReportOptions.bytes()[i], defaultReportOption(i));
        }
    }

    // The diameter may come in metres or millimetres: 1200 and 1.2 both end as 1.2 m and 1200 mm.
    // The hole type decides shape and trench type: 9 gives shape 2; 2 to 8 give shape 1 with
    // trench types 0, 1, 1, 2, 3, 4 and 5. Type 2 gives 0 even though 4 was there before, while
    // type 0 leaves the 3 it finds.
    void rawInstall_data()
    {
        QTest::addColumn<float>("designDiameter");
        QTest::addColumn<int>("holeType");
        QTest::addColumn<int>("trenchBefore");
        QTest::addColumn<float>("metres");
        QTest::addColumn<int>("diameterMM");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("trench");
        QTest::newRow("mm given") << 1200.f << 1 << 0 << 1.2f << 1200 << 0 << 0;
        QTest::newRow("metres") << 0.8f << 1 << 0 << 0.8f << 800 << 0 << 0;
        QTest::newRow("0.7 is 700 mm") << 0.7f << 1 << 0 << 0.7f << 700 << 0 << 0;
        QTest::newRow("square pile") << 1.2f << 9 << 0 << 1.2f << 1200 << 2 << 0;
        QTest::newRow("trench 2") << 1.2f << 2 << 4 << 1.2f << 1200 << 1 << 0;
        QTest::newRow("trench 3") << 1.2f << 3 << 0 << 1.2f << 1200 << 1 << 1;
        QTest::newRow("trench 4") << 1.2f << 4 << 0 << 1.2f << 1200 << 1 << 1;
        QTest::newRow("trench 5") << 1.2f << 5 << 0 << 1.2f << 1200 << 1 << 2;
        QTest::newRow("trench 6") << 1.2f << 6 << 0 << 1.2f << 1200 << 1 << 3;
        QTest::newRow("trench 7") << 1.2f << 7 << 0 << 1.2f << 1200 << 1 << 4;
        QTest::newRow("trench 8") << 1.2f << 8 << 0 << 1.2f << 1200 << 1 << 5;
        QTest::newRow("type 0 keeps trench") << 1.2f << 0 << 3 << 1.2f << 1200 << 1 << 3;
    }
    // Each row installs one raw header and checks the fields derived from the row, then those that
    // are the same for every row.
    void rawInstall()
    {
        QFETCH(float, designDiameter);
        QFETCH(int, holeType);
        QFETCH(int, trenchBefore);
        QFETCH(float, metres);
        QFETCH(int, diameterMM);
        QFETCH(int, shape);
        QFETCH(int, trench);
        FileHeaderPtr h = rawHeader();
        h->fyk.fDesignDiameter = designDiameter;
        h->fyk.nHoleType = uint8_t(holeType);
        h->fyk.nTrenchType = uint8_t(trenchBefore);
        // The result area comes from the default header except the trench type, which the
        // shape step leaves unchanged for unknown types: the default's 0 is what stays.
        if (holeType == 0)
            g_pDefaultFileHeader->fyk.nTrenchType = uint8_t(trenchBefore);
        // The flag true is what asks for the result fields to be worked out; with false the
        // header's own would be kept.
        model()->setFileHeader(h, true);
        // Put back before the first comparison, since a failing one returns at once and the next
        // rows would start with the wrong trench type.
        g_pDefaultFileHeader->fyk.nTrenchType = 0;
        const _fyk_file_header &f = h->fyk;
        QCOMPARE(f.fDesignDiameter, metres);
        QCOMPARE(int(f.nDiameter), diameterMM);
        QCOMPARE(int(f.nHoleShape), shape);
        QCOMPARE(int(f.nTrenchType), trench);
        // The model holds the very header passed in. The install changes it in place, which is why
        // f, a reference into h, shows the results.
        QCOMPARE(model()->fileHeader(), h);
        // Copies and derived values.
        QCOMPARE(f.nCalcStart, 0);
        QCOMPARE(f.nCalcEnd, 399);
        QCOMPARE(int(f.nProbeDiameter), 120);
        // The design depth of 30 goes here, while the two fields below take the built depth of 31.
        QCOMPARE(f.dDepth, 30.f);
        QCOMPARE(f.fBuildDepthAna, 31.f);
        QCOMPARE(f.fTestDepth, 31.f);
        QCOMPARE(f.fMudSoundSpeedCopy, 1480.f);
        QCOMPARE(int(f.nSampleLenCopy), 400);
        QCOMPARE(int(f.nSampleRateCopy), 200);
        QCOMPARE(int(f.nDelayCopy), 192);
        QCOMPARE(f.fEncoderSpacingCopy, 50.f);
        // Expected for every row, so it has to come out as 2 for 0.7 m, 0.8 m and 1.2 m alike.
        QCOMPARE(int(f.nDiameterRange), 2);
        QCOMPARE(int(f.nMudZeroOffset), 32);
        QCOMPARE(int(f.nGrayThreshold), 30);
        QCOMPARE(text(f.szProjectCopy, 50), QStringLiteral("工程A"));
        QCOMPARE(text(f.szNumberCopy, 50), QStringLiteral("ZK-7"));
        // Put together from the five numbers of nTestTime, with month, day, hour and minute padded
        // to two digits.
        QCOMPARE(text(f.szTestDate, 23), QStringLiteral("2023-04-05 06:07"));
        QCOMPARE(text(f.szTestMethod, 50), QStringLiteral("Ultrasonic Method"));
        QCOMPARE(text(f.szTitle, 61), QStringLiteral("My Title"));             // locked
        QCOMPARE(text(f.szUnit, 80), QStringLiteral("检测单位甲"));             // locked
    }

    // The float counts only for a version text dated 20150625 or later, and then as whole
    // millimetres: 450 is taken, while 0.6 is cut to 0 and 1300 is out of range, so both give 600.
    // Older texts leave the stored 300 alone. The rows for 20150625 and 20150624 stand on either
    // side of that limit.
    void wallDistanceByVersion_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<float>("wall");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("new text, 0.6 m truncates to 0") << QByteArray(FykVersionText::Raw16) << 0.6f << 300 << 600;
        QTest::newRow("new text, float taken") << QByteArray(FykVersionText::Raw16) << 450.f << 300 << 450;
        QTest::newRow("VER20150625 itself") << QByteArray(FykVersionText::Raw16Old) << 450.f << 300 << 450;
        QTest::newRow("older suffix keeps") << QByteArray("KAROVLIN ORG VER20150624") << 450.f << 300 << 300;
        QTest::newRow("A14 keeps") << QByteArray(FykVersionText::Raw14) << 450.f << 300 << 300;
        QTest::newRow("too large") << QByteArray(FykVersionText::Raw16) << 1300.f << 300 << 600;
    }
    // The same numbers go into all four wall distances, so one that was handled differently from
    // its neighbours would show.
    void wallDistanceByVersion()
    {
        QFETCH(QByteArray, version);
        QFETCH(float, wall);
        QFETCH(int, stored);
        QFETCH(int, expected);
        FileHeaderPtr h = rawHeader();
        // Clears the text from rawHeader first: the copy below writes only the length of the row's
        // version, and a shorter one would otherwise keep the old tail.
        std::memset(h->fyk.szVersion, 0, 24);
        std::memcpy(h->fyk.szVersion, version.constData(), size_t(version.size()));
        // A raw header's analysis part comes from the default header, so that is where the
        // kept values come from.
        for (int k = 0; k < 4; ++k) {
            h->fyk.fWallDistance[k] = wall;
            g_pDefaultFileHeader->fyk.nWallDistanceMM[k] = int16_t(stored);
        }
        // After this call the default header is set back to 0 in a loop of its own, ahead of the
        // comparisons, because a failed comparison leaves the function.
        model()->setFileHeader(h, true);
        for (int k = 0; k < 4; ++k)
            g_pDefaultFileHeader->fyk.nWallDistanceMM[k] = 0;
        for (int k = 0; k < 4; ++k)
            QCOMPARE(int(h->fyk.nWallDistanceMM[k]), expected);
    }

    // An analysis header without locks is installed byte for byte.
    void analysisHeaderUnchangedWithoutLocks()
    {
        // initTestCase left two locks set; they are kept here and put back at the end for the
        // tests that follow.
        const uint8_t saved[6] = {testUnitLocked, testPersonLocked, testDateLocked, reportTitleLocked, testMethodLocked, deviceTypeLocked};
        clearLocks();
        FileHeaderPtr h = rawHeader();
        // Fills the result part of the header, bytes 368 to 5583, with a running pattern that sets
        // each byte apart from its neighbours, so a field that was overwritten or moved shows up
        // as a difference.
        for (int i = 368; i < 5584; ++i)
            const_cast<uint8_t *>(fykBytes(h))[i] = uint8_t(i * 7);
        // Takes the whole info structure and not just fyk, so a change to the file kind or to the
        // sediment part would be noticed too.
        const QByteArray before(reinterpret_cast<const char *>(h.data()), int(sizeof(_file_header_info)));
        model()->setFileHeader(h, false);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(h.data()), int(sizeof(_file_header_info))), before);

        // With every lock set only the locked fields differ.
        testUnitLocked = testPersonLocked = testDateLocked = reportTitleLocked = testMethodLocked = deviceTypeLocked = 1;
        model()->setFileHeader(h, false);
        const QByteArray after(reinterpret_cast<const char *>(h.data()), int(sizeof(_file_header_info)));
        struct Span { int from, size; };
        // Start and size within fyk of the bytes a lock may change. Six are the locked texts. A
        // locked date also brings its number fields, so there are eight spans for six locks.
        const Span locked[] = {{498, 50}, {548, 50}, {598, 80}, {678, 50}, {796, 23}, {819, 61}, {188, 12}, {784, 4}};
        for (int i = 0; i < int(sizeof(_file_header_info)); ++i) {
            // fyk begins 8 bytes into the info structure, so i = 506 is offset 498, the first byte
            // of the first span.
            const int off = i - 8;
            bool inLocked = false;
            // The end is exclusive: {796, 23} covers 796 to 818, and 819 already belongs to the
            // next span.
            for (const Span &s : locked)
                inLocked |= off >= s.from && off < s.from + s.size;
            if (!inLocked)
                QVERIFY2(after.at(i) == before.at(i), qPrintable(QStringLiteral("byte %1 changed").arg(off)));
        }
        const _fyk_file_header &d = g_pDefaultFileHeader->fyk;
        // The loop shows only that nothing else changed. These comparisons show that the locked
        // fields really received the default header's content.
        QVERIFY(std::memcmp(h->fyk.szUnit, d.szUnit, 80) == 0);
        QVERIFY(std::memcmp(h->fyk.szTitle, d.szTitle, 61) == 0);
        QCOMPARE(h->fyk.nCreateTime, d.nCreateTime);
        testUnitLocked = saved[0]; testPersonLocked = saved[1]; testDateLocked = saved[2];
        reportTitleLocked = saved[3]; testMethodLocked = saved[4]; deviceTypeLocked = saved[5];
    }

    // A sediment file brings no hole data of its own, so the hole part of its header is filled
    // from the default header while the sediment part stays.
    void sedimentHeaderTakesDefaultHoleHalf()
    {
        FileHeaderPtr h = makeFileHeaderInfo();
        h->nFileKind = 1;
        h->cz.fCzStep = 20.f;
        // 0xAB marks every byte of the hole part, so bytes that were not copied can be told from
        // copied ones.
        std::memset(&h->fyk, 0xAB, sizeof(_fyk_file_header));
        model()->setFileHeader(h, false);
        QVERIFY(std::memcmp(&h->fyk, &g_pDefaultFileHeader->fyk, 5584) == 0);
        // The copy covers offsets 0 to 5583. The first byte after it must keep its mark, or the
        // copy ran too far.
        QCOMPARE(fykBytes(h)[5584], uint8_t(0xAB));
        QCOMPARE(h->cz.fCzStep, 20.f);
        model()->setFileHeader(FileHeaderPtr(), false);      // null keeps the installed header
        QCOMPARE(model()->fileHeader(), h);
    }

    // Setting and getting names has to work for both file kinds, and a setter must fill the copy
    // in the result part too, or the two would disagree.
    void namesRoundTripAndFitTheirFields()
    {
        FileHeaderPtr h = makeFileHeaderInfo();
        setProjectName(h, QStringLiteral("深基坑工程"));
        setHoleNumber(h, QStringLiteral("孔-12"));
        QCOMPARE(getProjectName(h), QStringLiteral("深基坑工程"));
        QCOMPARE(getHoleNumber(h), QStringLiteral("孔-12"));
        QCOMPARE(text(h->fyk.szProjectCopy, 50), QStringLiteral("深基坑工程"));
        QCOMPARE(text(h->fyk.szNumberCopy, 50), QStringLiteral("孔-12"));
        QCOMPARE(getFileSuffix(h), QStringLiteral(".fyk"));

        // A long name is cut on a character boundary; the number next to it stays intact.
        setProjectName(h, QString(40, QChar(0x6DF1)));
        // Each of these characters takes two bytes in GB18030 and the field has 50. 24 of them use
        // 48 and leave room for the closing zero; a 25th would fill the field to its last byte.
        QCOMPARE(getProjectName(h), QString(24, QChar(0x6DF1)));
        QCOMPARE(getHoleNumber(h), QStringLiteral("孔-12"));

        // The same calls on a header of kind 1 must store and find the names as well, and the
        // suffix changes to .tcz.
        h->nFileKind = 1;
        setProjectName(h, QStringLiteral("沉渣"));
        setHoleNumber(h, QStringLiteral("C1"));
        QCOMPARE(getProjectName(h), QStringLiteral("沉渣"));
        QCOMPARE(getHoleNumber(h), QStringLiteral("C1"));
        QCOMPARE(getFileSuffix(h), QStringLiteral(".tcz"));
        // 2 is neither of the two known kinds; the getters answer with a null string instead of
        // reading one of the layouts.
        h->nFileKind = 2;
        QVERIFY(getProjectName(h).isNull());
        QVERIFY(getFileSuffix(h).isNull());
        // A null header is accepted: the setter does nothing and the getter returns a null string.
        FileHeaderPtr none;
        setProjectName(none, QStringLiteral("x"));
        QVERIFY(getHoleNumber(none).isNull());
    }

    // Texts set as defaults must stay within their fields, because the header is one block and an
    // overlong text would run into the field behind.
    void defaultTextsAreBounded()
    {
        const _fyk_file_header &d = g_pDefaultFileHeader->fyk;
        // The title field starts at 819 and has 61 bytes, so offset 880 is the first byte behind
        // it. Its value is kept for comparison after the overlong write.
        const uint8_t after = reinterpret_cast<const uint8_t *>(&d)[819 + 61];
        setDefaultReportTitle(std::string(200, 'T'));
        // Of 200 letters 60 remain; the last of the 61 bytes is needed for the closing zero.
        QCOMPARE(text(d.szTitle, 61), QString(60, QLatin1Char('T')));
        QCOMPARE(reinterpret_cast<const uint8_t *>(&d)[819 + 61], after);
        setDefaultTestUnit(toGb18030("单位"));
        QCOMPARE(text(d.szUnit, 80), QStringLiteral("单位"));
        // Restores the title that initTestCase stored, since the default header is shared with the
        // tests that follow.
        setDefaultReportTitle(toGb18030("My Title"));
        QCOMPARE(fromGb18030(d.szUnit, 80), QStringLiteral("单位"));
        // Four letters and no closing zero: the given size alone must end the read.
        const char full[4] = {'a', 'b', 'c', 'd'};
        QCOMPARE(fromGb18030(full, 4), QStringLiteral("abcd"));
    }

    // Metres held in a float become the nearest millimetre on every road that stores them as
    // millimetres: the raw install, the raw-to-analysis conversion, and the conversions down
    // to 1.0 and to raw.
    void metresBecomeTheNearestMillimetre_data()
    {
        // Most of these values have no exact float. 0.29f is slightly below 0.29, so times 1000
        // and cut it would give 289 instead of 290; 0.7f would likewise give 699. The last row is
        // 12.5 mm, which has to go up to 13.
        QTest::addColumn<float>("metres");
        QTest::addColumn<int>("mm");
        QTest::newRow("0.7") << 0.7f << 700;
        QTest::newRow("0.29") << 0.29f << 290;
        QTest::newRow("0.58") << 0.58f << 580;
        QTest::newRow("1.1") << 1.1f << 1100;
        QTest::newRow("2.01") << 2.01f << 2010;
        QTest::newRow("1.2") << 1.2f << 1200;
        QTest::newRow("half a millimetre") << 0.0125f << 13;
    }
    void metresBecomeTheNearestMillimetre()
    {
        QFETCH(float, metres);
        QFETCH(int, mm);
        // Locks play no part here; without them the install changes only what belongs to the file
        // itself.
        clearLocks();
        QCOMPARE(int(metresToMillimetres(metres)), mm);

        FileHeaderPtr raw = rawHeader();
        raw->fyk.fDesignDiameter = metres;
        FileHeaderPtr converted = makeFileHeaderInfo();
        // Takes the same diameter through the separate conversion function, which has to agree
        // with the install below to the millimetre.
        orgHeaderToAnaHeader(raw->fyk, *converted);
        QCOMPARE(int(converted->fyk.nDiameter), mm);
        model()->setFileHeader(raw, true);
        QCOMPARE(int(raw->fyk.nDiameter), mm);

        FileHeaderPtr ana = makeFileHeaderInfo();
        ana->fyk.fDesignDiameter = metres;
        // The conversion back to raw is checked on the sediment depth, the one to 1.0 on the
        // diameter, so both fields get the same metres.
        ana->fyk.fCZDepth = metres;
        _ana_info_v1 v1;
        anaV2HeaderToAnaV1Header(*ana, v1);
        int16_t diameter = 0;
        // The value is copied out by its byte offset; reading through a cast pointer would need an
        // aligned address and an object of that type there.
        std::memcpy(&diameter, reinterpret_cast<const char *>(&v1) + AnaV1Offset::Diameter, sizeof diameter);
        QCOMPARE(int(diameter), mm);
        _fyk_file_header back;
        anaV2HeaderToOrgHeader(ana->fyk, back);
        QCOMPARE(int(back.nCZDepthMM), mm);
    }

    // A field that uses all its bytes is read to its end and never into the next field.
    void fieldTextStopsAtTheField()
    {
        _fyk_file_header f;
        std::memset(&f, 0, sizeof f);
        // Fills all 50 bytes and leaves no closing zero, so only the field size can stop the read.
        std::memset(f.szProject, 'P', sizeof f.szProject);
        std::memcpy(f.szNumber, "N-7", 3);
        // No size is passed: it comes from the array type. Passing a bare pointer would lose it.
        QCOMPARE(fromGb18030(f.szProject), QString(50, QLatin1Char('P')));
        QCOMPARE(fromGb18030(f.szNumber), QStringLiteral("N-7"));
        // Zero and negative sizes give an empty text rather than a read without a limit.
        QCOMPARE(fromGb18030(f.szProject, 0), QString());
        QCOMPARE(fromGb18030(f.szProject, -1), QString());
    }

    // The return value tells whether anything differed, so it is false for an exact copy of the
    // defaults and true once two parameters have changed, which must then be found in the default
    // header.
    void tableParamsCopiedWhenDifferent()
    {
        _fyk_file_header src = g_pDefaultFileHeader->fyk;
        QVERIFY(!setDefaultTableParams(src));
        src.fTableInterval = 2.5f;
        src.nTableDataKind = 1;
        QVERIFY(setDefaultTableParams(src));
        QCOMPARE(g_pDefaultFileHeader->fyk.fTableInterval, 2.5f);
        QCOMPARE(int(g_pDefaultFileHeader->fyk.nTableDataKind), 1);
        src.fDiameterTolerance = std::nanf("");
        QVERIFY(setDefaultTableParams(src));
        QVERIFY(setDefaultTableParams(src));       // NaN never equals itself
    }

    // Slash and backslash in the names become underscores: "P/1" and "N\2" give P_1_N_2. Left as
    // they are, they would turn part of the name into a folder.
    void picturePaths()
    {
        FileHeaderPtr h = makeFileHeaderInfo();
        setProjectName(h, QStringLiteral("P/1"));
        setHoleNumber(h, QStringLiteral("N\\2"));
        QVERIFY(writeConfig("App", "fileDir", QStringLiteral("/x///")));
        // The pictures are the program's own files: "fileDir" (the opened file's folder) does not
        // move them next to the user's recordings.
        QCOMPARE(getInfoPicImagePath(h), cacheDir() + QStringLiteral("P_1_N_2_infopic.jpg"));
    }

    // Callers may ask before a file is open. The accessors then return neutral values: a null
    // image, width 0, scale 1 and no section.
    void accessorsWithoutFile()
    {
        model()->reset();
        // The result is dereferenced directly, so even for the indexes 4 and -1 it must point to
        // an image object, although an empty one.
        QVERIFY(model()->colorImage(4)->isNull());
        QVERIFY(model()->grayImage(-1)->isNull());
        QCOMPARE(model()->imageWidth(4), 0);
        QCOMPARE(model()->zoomScale(), 1.0);
        // Both start as true, so the check fails if the call leaves them untouched.
        bool xx = true, yy = true;
        model()->getSectionFlags(&xx, &yy);
        QVERIFY(!xx && !yy);
        QCOMPARE(model()->currentSectionIndex(), 0);
        QCOMPARE(model()->autoAdjustHeightIdx(), -1);
        QCOMPARE(model()->sampleOffset(0), 0);
        // The image size is 0 by 0 here; the call has to refuse with false rather than divide by
        // it.
        int sample = -1;
        QVERIFY(!CurrentFileInfo::imageXToSampleIndex(0, 0, 0.5, &sample));
    }

    // Only shape 1 looks at the trench type: 0 and 2 show XX', 1 and 5 show YY', and an unknown 9
    // shows both. Shapes 0 and 2 show both, even when a trench type is left in the header.
    void sectionFlags_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("trench");
        QTest::addColumn<bool>("xx");
        QTest::addColumn<bool>("yy");
        QTest::newRow("hole") << 0 << 1 << true << true;
        QTest::newRow("trench XX'") << 1 << 0 << true << false;
        QTest::newRow("trench YY'") << 1 << 1 << false << true;
        QTest::newRow("trench XX' with Y") << 1 << 2 << true << false;
        QTest::newRow("trench YY' with X'") << 1 << 5 << false << true;
        QTest::newRow("trench of unknown sub-type") << 1 << 9 << true << true;
        QTest::newRow("square pile") << 2 << 0 << true << true;
        QTest::newRow("square pile, sub-type left from a trench") << 2 << 1 << true << true;
    }
    void sectionFlags()
    {
        QFETCH(int, shape);
        QFETCH(int, trench);
        QFETCH(bool, xx);
        QFETCH(bool, yy);
        FileHeaderPtr h = makeFileHeaderInfo();
        h->fyk.nHoleShape = int16_t(shape);
        h->fyk.nTrenchType = uint8_t(trench);
        model()->setFileHeader(h, false);
        // Starts from the opposite of what a visible section needs, so a true must come from the
        // call.
        bool gx = false, gy = false;
        model()->getSectionFlags(&gx, &gy);
        QCOMPARE(gx, xx);
        QCOMPARE(gy, yy);
        // The mode is stored in the installed header, which is h itself, so the change can be read
        // there.
        model()->setGrayImageMode(true);
        QCOMPARE(int(h->fyk.bColorImage), 0);
    }

    // What config.ini holds at the next start: the five texts and, for a locked date, the stored
    // date, which files opened afterwards take instead of the program's start time.
    void lockedDefaultsAfterRestart_data()
    {
        // when is used only for rows with dateFields set. A month or day without a leading zero is
        // accepted, a missing time means 00:00, and a day that does not exist, such as 30
        // February, counts as free text.
        QTest::addColumn<QString>("storedDate");
        QTest::addColumn<bool>("dateFields"); // the stored text carries a date
        QTest::addColumn<QDateTime>("when");
        QTest::newRow("date and time") << QStringLiteral("2024-3-7 08:05") << true << QDateTime(QDate(2024, 3, 7), QTime(8, 5));
        QTest::newRow("date") << QStringLiteral("2024-03-07") << true << QDateTime(QDate(2024, 3, 7), QTime(0, 0));
        QTest::newRow("free text") << QStringLiteral("2024年3月7日") << false << QDateTime();
        QTest::newRow("no such day") << QStringLiteral("2024-2-30") << false << QDateTime();
    }
    // Calls loadLockedReportDefaults again to stand for a restart: it rereads the lock flags and
    // the texts from config.ini into the default header.
    void lockedDefaultsAfterRestart()
    {
        QFETCH(QString, storedDate);
        QFETCH(bool, dateFields);
        QFETCH(QDateTime, when);
        const char *const flags[] = {"testUnitLocked", "testPersonLocked", "testDateLocked",
                                     "reportTitleLocked", "testMethodLocked", "deviceTypeLocked"};
        for (const char *key : flags)
            QVERIFY(writeConfig("setting", key, true));
        QVERIFY(writeConfig("setting", "testPerson", QStringLiteral("张工")));
        QVERIFY(writeConfig("setting", "testDate", storedDate));
        QVERIFY(writeConfig("setting", "testMethod", QStringLiteral("超声波法")));
        QVERIFY(writeConfig("setting", "deviceType", QStringLiteral("KR-P800")));
        // Set up before the reload so that a failed check also ends with the locks of
        // initTestCase, unit and title only, both in config.ini and in the loaded defaults.
        auto restore = qScopeGuard([&] {
            for (const char *key : flags)
                writeConfig("setting", key, false);
            writeConfig("setting", "testUnitLocked", true);
            writeConfig("setting", "reportTitleLocked", true);
            loadLockedReportDefaults();
        });
        loadLockedReportDefaults();

        const _fyk_file_header &d = g_pDefaultFileHeader->fyk;
        // The sum is 4 only when each of the four flags is 1; unit and title were locked already.
        QCOMPARE(int(testDateLocked) + testPersonLocked + testMethodLocked + deviceTypeLocked, 4);
        QCOMPARE(text(d.szUnit, 80), QStringLiteral("检测单位甲"));
        QCOMPARE(text(d.szName, 50), QStringLiteral("张工"));
        QCOMPARE(text(d.szTitle, 61), QStringLiteral("My Title"));
        QCOMPARE(text(d.szTestMethod, 50), QStringLiteral("超声波法"));
        QCOMPARE(text(d.szDeviceType, 50), QStringLiteral("KR-P800"));
        // The text is kept exactly as stored, even when it is no date and yields no date fields.
        QCOMPARE(text(d.szTestDate, 23), storedDate);

        // An analysis file opened now takes the locked texts; its date fields follow the
        // stored date when it is one, and stay its own otherwise.
        FileHeaderPtr h = rawHeader();
        // Puts 2019, 2020 and 2021 in as year, month and day. No stored date gives these, so it is
        // clear afterwards whether the fields were replaced.
        for (int i = 0; i < 3; ++i)
            h->fyk.nTestTimeCopy[i] = 2019 + i;
        h->fyk.nCreateTime = 123456;
        model()->setFileHeader(h, false);
        QCOMPARE(text(h->fyk.szTestDate, 23), storedDate);
        QCOMPARE(text(h->fyk.szDeviceType, 50), QStringLiteral("KR-P800"));
        if (dateFields) {
            QCOMPARE(h->fyk.nTestTimeCopy[0], when.date().year());
            QCOMPARE(h->fyk.nTestTimeCopy[1], when.date().month());
            QCOMPARE(h->fyk.nTestTimeCopy[2], when.date().day());
            // when is in local time, so the stored seconds must come from the date read as local
            // time, not as UTC.
            QCOMPARE(qint64(h->fyk.nCreateTime), when.toSecsSinceEpoch());
        } else {
            // The text was replaced all the same; only the numbers stay, because the stored text
            // gives none to put there.
            QCOMPARE(h->fyk.nTestTimeCopy[0], 2019);
            QCOMPARE(h->fyk.nTestTimeCopy[2], 2021);
            QCOMPARE(h->fyk.nCreateTime, 123456);
        }

        // A date locked during the run brings its fields to files opened later in the run.
        setDefaultTestDate(toGb18030("2023-12-01 16:40"));
        // A new header is needed, since h already carries the fields of the earlier date.
        FileHeaderPtr next = rawHeader();
        model()->setFileHeader(next, false);
        QCOMPARE(text(next->fyk.szTestDate, 23), QStringLiteral("2023-12-01 16:40"));
        QCOMPARE(next->fyk.nTestTimeCopy[0], 2023);
        QCOMPARE(next->fyk.nTestTimeCopy[1], 12);
        QCOMPARE(next->fyk.nTestTimeCopy[2], 1);

        // Unlocked again at the next start: the start time, the built-in texts.
        for (const char *key : flags)
            QVERIFY(writeConfig("setting", key, false));
        // The texts are still in config.ini at this point. Without their flags they must be
        // ignored, and the values from the previous load must not linger in the default header.
        loadLockedReportDefaults();
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$").match(text(d.szTestDate, 23)).hasMatch());
        // The number fields have to follow the new start time too; 2023 would be left over from
        // the date set above.
        QCOMPARE(d.nTestTimeCopy[0], QDate::currentDate().year());
        QCOMPARE(text(d.szTitle, 61), QStringLiteral("Ultrasonic Drilling Hole (Trench) Testing Report"));
        QCOMPARE(text(d.szTestMethod, 50), QStringLiteral("Ultrasonic Method"));
        QCOMPARE(text(d.szDeviceType, 50), QString());
        QCOMPARE(text(d.szName, 50), QString());
    }

    // The sediment list is held apart from the file header, so it has rules of its own for null
    // and for reset().
    void sedimentList()
    {
        QVERIFY(model()->isCzDataEmpty());
        CzDataPtr pts = CzDataPtr::create();
        // A single point with default values is enough, since only the number of points decides
        // whether the list is empty.
        pts->append(CzPointPtr::create());
        model()->setCzData(pts);
        QVERIFY(!model()->isCzDataEmpty());
        model()->setCzData(CzDataPtr());
        // Passing null is ignored and the earlier list stays. The comparison is by pointer, so the
        // model holds the list it was given and not a copy.
        QCOMPARE(model()->czData(), pts);
        model()->reset();
        // reset() does not touch the sediment list; a caller who wants it gone has to install
        // another one.
        QCOMPARE(model()->czData(), pts);
    }
};

// No GUI application is needed, but a QCoreApplication is, for the paths and settings used here.
QTEST_GUILESS_MAIN(TestCurrentFileInfo)
#include "tst_currentfileinfo.moc"
