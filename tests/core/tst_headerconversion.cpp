/*
 * Checks the conversions between three header forms: the 1.0 structure, the 2.0 header and the raw
 * header. A test takes the bytes the synth generator makes for a hole plan, copies them into a
 * header, changes the fields under test, converts, and compares the result by member or by byte
 * offset. The offset checks pin the file layout itself, so a member that moves makes them fail
 * even where the code still compiles. Each test builds its own headers and none keeps state in the
 * class, so the tests do not depend on their order.
 */
#include <QtTest>

#include "core/HeaderConversion.h"
#include "tools/synth/Synth.h"

#include <cstring>
#include <memory>

namespace {

using HeaderBox = std::unique_ptr<_file_header_info>;

HeaderBox zeroRecord()
{
    // Plain new leaves the plain data of the record indeterminate. The memset gives a known start,
    // which the tests rely on when they expect zero bytes in a converted header.
    HeaderBox r(new _file_header_info);
    std::memset(r.get(), 0, sizeof(_file_header_info));
    return r;
}

// The 2.0 header the generator writes for a plan.
HeaderBox v20Header(const synth::HolePlan &plan)
{
    // Only the first FILE_HEAD_SIZE bytes of the image are taken, so the rest of the record stays
    // zero and the records after the header in the image are ignored.
    HeaderBox r = zeroRecord();
    const QByteArray image = synth::fykBytes(plan, synth::FileVersion::Ana20);
    std::memcpy(&r->fyk, image.constData(), FILE_HEAD_SIZE);
    return r;
}

// A 1.0 image starts with the structure itself, so one copy of its full size fills v1, which has
// no other initialisation.
_ana_info_v1 v10Structure(const synth::HolePlan &plan)
{
    _ana_info_v1 v1;
    const QByteArray image = synth::fykBytes(plan, synth::FileVersion::Ana10);
    std::memcpy(&v1, image.constData(), sizeof v1);
    return v1;
}

// Copies the bytes, so the result stays valid after the source changes. The offset and size must
// lie within the object behind p; nothing here checks them.
QByteArray bytesOf(const void *p, int offset, int size)
{
    return QByteArray(static_cast<const char *>(p) + offset, size);
}

// Goes through memcpy because an offset in the file layout need not be aligned for T, and reading
// through a cast pointer would be undefined.
template <typename T>
T fieldAt(const void *p, int offset)
{
    T v;
    std::memcpy(&v, static_cast<const char *>(p) + offset, sizeof(T));
    return v;
}

// Clears the field first so that no tail of the generator's text stays behind a shorter one. A
// text of 24 characters fills the field and leaves no terminator, so the field must be compared by
// length, not as a C string.
void setText(char *field24, const QByteArray &text)
{
    std::memset(field24, 0, 24);
    std::memcpy(field24, text.constData(), qMin(24, text.size()));
}

}

class TestHeaderConversion : public QObject
{
    Q_OBJECT
private slots:
    // The marker FYK or the older ANA becomes ORG and the date stays; T14 becomes A14 with
    // whatever follows it. A text of neither kind gets the 16-bit raw text dated 20170821.
    void rawVersionText_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("raw");
        QTest::newRow("2.0") << QByteArray("KAROVLIN FYK VER20240101") << QByteArray("KAROVLIN ORG VER20240101");
        QTest::newRow("1.0") << QByteArray("KAROVLIN FYK VER20170821") << QByteArray("KAROVLIN ORG VER20170821");
        QTest::newRow("older marker") << QByteArray("KAROVLIN ANA VER20170821") << QByteArray("KAROVLIN ORG VER20170821");
        // The literal is split because \0 directly before 20240101 would be read as the octal
        // escape \020. The length 24 is given because the constructor would otherwise stop at the
        // first zero byte.
        QTest::newRow("14-bit with date") << QByteArray("KAROVLIN T14\0\0\0\0" "20240101", 24)
                                          << QByteArray("KAROVLIN A14\0\0\0\0" "20240101", 24);
        QTest::newRow("14-bit short") << QByteArray("KAROVLIN T14") << QByteArray("KAROVLIN A14");
        QTest::newRow("unknown") << QByteArray("HELLO") << QByteArray("KAROVLIN ORG VER20170821");
    }
    void rawVersionText()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, raw);
        HeaderBox in = v20Header(synth::smallPlan(2, 8));
        setText(in->fyk.szVersion, source);
        HeaderBox out = zeroRecord();
        anaV2HeaderToOrgHeader(in->fyk, out->fyk);
        QCOMPARE(bytesOf(out->fyk.szVersion, 0, 24), raw.leftJustified(24, '\0'));
        // The 1.0 variant reads the same text.
        _ana_info_v1 v1 = v10Structure(synth::smallPlan(2, 8));
        setText(v1.szVersion, source);
        HeaderBox out1 = zeroRecord();
        anaV1HeaderToOrgHeader(v1, out1->fyk);
        QCOMPARE(bytesOf(out1->fyk.szVersion, 0, 24), raw.leftJustified(24, '\0'));
        // The sample width follows from the text: an A14 result means 14-bit and flag 0, and the
        // unknown text counts as 16-bit.
        QCOMPARE(int(out->fyk.b16BitSample), raw.contains("A14") ? 0 : 1);
    }

    // The shape decides first and the trench type counts only for shape 1. The hole row carries
    // trench type 3, which would give 6 if the shape were ignored. Types 0 to 5 map to 2, 3, 5, 6,
    // 7 and 8, so 4 is never produced here.
    void rawHoleTypeFromShape_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("trenchType");
        QTest::addColumn<int>("holeType");
        QTest::newRow("hole") << 0 << 3 << 1;
        const int types[6] = {2, 3, 5, 6, 7, 8};
        for (int t = 0; t < 6; ++t)
            QTest::addRow("trench %d", t) << 1 << t << types[t];
        QTest::newRow("trench unknown sub-type") << 1 << 9 << 0;
        QTest::newRow("square pile") << 2 << 0 << 9;
        QTest::newRow("unknown shape") << 5 << 0 << 0;
    }
    void rawHoleTypeFromShape()
    {
        QFETCH(int, shape);
        QFETCH(int, trenchType);
        QFETCH(int, holeType);
        HeaderBox in = v20Header(synth::smallPlan(2, 8));
        in->fyk.nHoleShape = int16_t(shape);
        in->fyk.nTrenchType = uint8_t(trenchType);
        HeaderBox out = zeroRecord();
        anaV2HeaderToOrgHeader(in->fyk, out->fyk);
        QCOMPARE(int(out->fyk.nHoleType), holeType);
    }

    void rawHeaderFields()
    {
        synth::HolePlan plan;
        plan.points = 6;
        plan.dryCount = 2;
        plan.project = QString(60, QLatin1Char('P')); // fills the field; only 49 bytes travel
        HeaderBox in = v20Header(plan);
        // As a float 0.29 lies just below its decimal value, so times 1000 it is about 289.99999;
        // the check of nCZDepthMM depends on this.
        in->fyk.fCZDepth = 0.29f;
        in->fyk.nXDirectionCopy = 5;
        // Four different values, so that two swapped directions would show.
        const int16_t mm[4] = {650, 600, 605, 610};
        for (int i = 0; i < 4; ++i)
            in->fyk.nWallDistanceMM[i] = mm[i];
        HeaderBox out = zeroRecord();
        anaV2HeaderToOrgHeader(in->fyk, out->fyk);
        const _fyk_file_header &r = out->fyk;
        // The name takes bytes 24 to 72 and byte 73 must be its terminator, although the source
        // name is longer.
        QCOMPARE(bytesOf(&r, 24, 49), QByteArray(49, 'P'));
        QCOMPARE(fieldAt<char>(&r, 73), '\0');
        QCOMPARE(bytesOf(&r, 74, 50), bytesOf(&in->fyk, 448, 50));
        QCOMPARE(r.nSampleLen, int16_t(400));
        QCOMPARE(r.nSampleRate, int16_t(200));
        QCOMPARE(r.fEncoderSpacing, 50.0f);
        QCOMPARE(r.nDelay, int16_t(192));
        QCOMPARE(int(r.nPointSpacing), 5);
        QCOMPARE(r.fProbeDiameter, 120.0f);
        QCOMPARE(r.fDesignDiameter, 1.2f);
        QCOMPARE(r.fBuildDepth, in->fyk.fBuildDepthAna);
        QCOMPARE(r.fMeasureDepth, in->fyk.fBuildDepthAna);
        QCOMPARE(r.fSoundSpeed, 1500.0f); // N 6 is not the dry count 2
        // Mode 7 belongs to the modes 7 to 9 that holeMediumFromHoleMode turns into medium 2,
        // mixed, which fits a plan of 6 records with 2 dry.
        QCOMPARE(int(r.nHoleMode), 7);
        QCOMPARE(r.nGroupCount, 6);
        // The test time is stored three times as five 32-bit integers, at 168, 188 and 368. The
        // last copy ends at 387, and the integer after it must be zero.
        const int32_t time[5] = {2024, 5, 17, 9, 30};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(fieldAt<int32_t>(&r, 168 + 4 * i), time[i]);
            QCOMPARE(fieldAt<int32_t>(&r, 188 + 4 * i), time[i]);
            QCOMPARE(fieldAt<int32_t>(&r, 368 + 4 * i), time[i]);
        }
        QCOMPARE(fieldAt<int32_t>(&r, 388), 0);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(r.fWallDistance[i], float(mm[i] / 1000.0));
        QCOMPARE(r.nXDirection, 5);
        QCOMPARE(r.nPoleLength, int16_t(235));
        QCOMPARE(r.nCZDepthMM, 290); // truncation would give 289
        QCOMPARE(r.nZeroOffset, int16_t(32));
        QCOMPARE(bytesOf(&r, 348, 20), bytesOf(&in->fyk, 988, 20));
        QCOMPARE(bytesOf(&r, 240, 4), QByteArray(4, '\0'));
        // As the record began zeroed, this shows that the conversion leaves nothing but zeros from
        // byte 392 to the end of the header.
        QCOMPARE(bytesOf(&r, 392, FILE_HEAD_SIZE - 392), QByteArray(FILE_HEAD_SIZE - 392, '\0'));

        // A header whose N equals the dry count gets the dry speed.
        in->fyk.nGroupCount = 2;
        // Converts into the same record again, so the speed of 1500 from the first pass must be
        // overwritten.
        anaV2HeaderToOrgHeader(in->fyk, out->fyk);
        QCOMPARE(out->fyk.fSoundSpeed, 340.0f);
    }

    // Numbers are read from left to right and reading ends at the first character that does not
    // fit, leaving the rest 0: with slashes only the year 2024 is taken. A number too large for an
    // int ends at 2147483647 instead of wrapping.
    void testDateParsing_data()
    {
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<QList<int>>("time");
        QTest::newRow("full") << QByteArray("2024-05-17 09:30") << QList<int>{2024, 5, 17, 9, 30};
        QTest::newRow("date only") << QByteArray("2024-05-17") << QList<int>{2024, 5, 17, 0, 0};
        QTest::newRow("stops at mismatch") << QByteArray("2024/05/17") << QList<int>{2024, 0, 0, 0, 0};
        QTest::newRow("empty") << QByteArray() << QList<int>{0, 0, 0, 0, 0};
        QTest::newRow("no terminator, huge") << QByteArray(23, '9') << QList<int>{2147483647, 0, 0, 0, 0};
    }
    void testDateParsing()
    {
        QFETCH(QByteArray, date);
        QFETCH(QList<int>, time);
        HeaderBox in = v20Header(synth::smallPlan(2, 8));
        // Without this the generator's own date would show behind a shorter one, and the date-only
        // row would still read 09:30.
        std::memset(in->fyk.szTestDate, 0, sizeof in->fyk.szTestDate);
        std::memcpy(in->fyk.szTestDate, date.constData(), qMin(23, date.size()));
        HeaderBox out = zeroRecord();
        anaV2HeaderToOrgHeader(in->fyk, out->fyk);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(out->fyk.nTestTime[i], time[i]);
    }

    // The first 16 characters are kept and the date after them is replaced, so even the cut-off
    // date 2017 becomes the full 20240101.
    void upgradeOf10Header_data()
    {
        QTest::addColumn<QByteArray>("text10");
        QTest::addColumn<QByteArray>("text20");
        QTest::addColumn<int>("sixteen");
        QTest::newRow("16-bit") << QByteArray("KAROVLIN FYK VER20170821") << QByteArray("KAROVLIN FYK VER20240101") << 1;
        // A short text keeps the date at characters 16..23 so that it reads as 2.0 afterwards.
        QTest::newRow("short 14-bit") << QByteArray("KAROVLIN T14") << QByteArray("KAROVLIN T14\0\0\0\0" "20240101", 24) << 0;
        QTest::newRow("longer than 16") << QByteArray("KAROVLIN FYK VER2017") << QByteArray("KAROVLIN FYK VER20240101") << 1;
    }
    void upgradeOf10Header()
    {
        QFETCH(QByteArray, text10);
        QFETCH(QByteArray, text20);
        QFETCH(int, sixteen);
        synth::HolePlan plan = synth::smallPlan(3, 8);
        plan.dryCount = 1;
        _ana_info_v1 v1 = v10Structure(plan);
        setText(v1.szVersion, text10);
        HeaderBox rec = zeroRecord();
        // This value and the 0x5A pattern below are marks outside the converted header; they must
        // survive the call.
        rec->nFileKind = 7;
        std::memset(&rec->cz, 0x5A, sizeof rec->cz);
        anaV1HeaderToAnaV2Header(v1, *rec);
        QCOMPARE(bytesOf(rec->fyk.szVersion, 0, 24), text20);
        QCOMPARE(int(rec->fyk.b16BitSample), sixteen);
        QCOMPARE(bytesOf(&rec->fyk, ANA_PART_OFFSET, ANA_PART_SIZE), bytesOf(v1.dataBlock, 0, ANA_PART_SIZE));
        QCOMPARE(rec->fyk.nGroupCount, 3);
        QCOMPARE(rec->fyk.nSampleLen, int16_t(8));
        QCOMPARE(rec->nFileKind, 7);                                   // only the hole/trench half changes
        QCOMPARE(bytesOf(&rec->cz, 0, 8), QByteArray(8, '\x5A'));

        // And back: the block returns byte for byte, with the 1.0 text and frame.
        _ana_info_v1 back;
        // The target is deliberately not cleared, so the values checked below must come from the
        // conversion.
        anaV2HeaderToAnaV1Header(*rec, back);
        QCOMPARE(bytesOf(back.dataBlock, 0, ANA_PART_SIZE), bytesOf(v1.dataBlock, 0, ANA_PART_SIZE));
        QCOMPARE(back.nSize, 5256);
        QCOMPARE(back.nVersion, 0x10000);
        QCOMPARE(back.nPointCount, 3);
        QCOMPARE(back.nEndMark, 0xAA55AA55u);
        QCOMPARE(bytesOf(back.szVersion, 16, 8), QByteArray("20170821"));
        // Only 12 characters are compared because the short 14-bit text has no more; the date is
        // checked on its own above.
        QCOMPARE(bytesOf(back.szVersion, 0, 12), text10.left(12));
    }

    // Metres become whole millimetres in a 16-bit field: rounded, not truncated, with NaN giving 0
    // and a value too large held at 32767.
    void designDiameterRounds_data()
    {
        QTest::addColumn<float>("designDiameter");
        QTest::addColumn<int>("mm");
        QTest::newRow("1.2 m") << 1.2f << 1200;
        QTest::newRow("0.7 m (699.99998)") << 0.7f << 700;
        QTest::newRow("nan") << std::nanf("") << 0;
        QTest::newRow("huge") << 1e20f << 32767;
    }
    void designDiameterRounds()
    {
        QFETCH(float, designDiameter);
        QFETCH(int, mm);
        HeaderBox rec = v20Header(synth::smallPlan(2, 8));
        rec->fyk.fDesignDiameter = designDiameter;
        _ana_info_v1 v1;
        anaV2HeaderToAnaV1Header(*rec, v1);
        QCOMPARE(int(fieldAt<int16_t>(&v1, AnaV1Offset::Diameter)), mm);
    }

    // The raw design diameter may be in metres or already in millimetres: 1.2 gives 1200, while
    // 800 stays 800. Raw hole type 4 becomes trench type 1, which the opposite conversion writes
    // as 3, so that type does not survive a round trip.
    void analysisHeaderFromRaw_data()
    {
        QTest::addColumn<QByteArray>("rawText");
        QTest::addColumn<QByteArray>("anaText");
        QTest::addColumn<int>("sixteen");
        QTest::addColumn<float>("designDiameter");
        QTest::addColumn<int>("mm");
        QTest::addColumn<int>("holeType");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("trenchType");
        QTest::newRow("16-bit hole") << QByteArray(FykVersionText::Raw16) << QByteArray(FykVersionText::Ana10) << 1 << 1.2f << 1200 << 1 << 0 << 0;
        QTest::newRow("14-bit trench 4") << QByteArray("KAROVLIN A14") << QByteArray("KAROVLIN T14") << 0 << 800.0f << 800 << 4 << 1 << 1;
        QTest::newRow("unknown text, square") << QByteArray("XYZ") << QByteArray(FykVersionText::Ana10) << 1 << 0.6f << 600 << 9 << 2 << 0;
        QTest::newRow("trench 8") << QByteArray(FykVersionText::Raw16Old) << QByteArray("KAROVLIN FYK VER20150625") << 1 << 1.0f << 1000 << 8 << 1 << 5;
    }
    void analysisHeaderFromRaw()
    {
        QFETCH(QByteArray, rawText);
        QFETCH(QByteArray, anaText);
        QFETCH(int, sixteen);
        QFETCH(float, designDiameter);
        QFETCH(int, mm);
        QFETCH(int, holeType);
        QFETCH(int, shape);
        QFETCH(int, trenchType);
        synth::HolePlan plan = synth::smallPlan(2, 8);
        // One value for each case: a fraction to cut off, one that truncates to 0, one beyond the
        // diameter, and one that fits. For 1200 mm they give 650, 600, 600 and 300; for 600 mm the
        // first is also too large and becomes 300.
        plan.presetWall = std::array<float, 4>{650.9f, 0.5f, 5000.0f, 300.0f};
        const QByteArray image = synth::fykBytes(plan, synth::FileVersion::Raw16);
        HeaderBox raw = zeroRecord();
        std::memcpy(&raw->fyk, image.constData(), FILE_HEAD_SIZE);
        setText(raw->fyk.szVersion, rawText);
        raw->fyk.fDesignDiameter = designDiameter;
        raw->fyk.nHoleType = uint8_t(holeType);
        HeaderBox rec = zeroRecord();
        orgHeaderToAnaHeader(raw->fyk, *rec);
        const _fyk_file_header &h = rec->fyk;
        QCOMPARE(bytesOf(h.szVersion, 0, 24), anaText.leftJustified(24, '\0'));
        QCOMPARE(int(h.b16BitSample), sixteen);
        // Bytes 24 to 367 are the same in both layouts except the sample width flag at 346, which
        // is set from the version text, so the expected copy is patched there.
        QCOMPARE(bytesOf(&h, 24, 344), bytesOf(&raw->fyk, 24, 344).replace(346 - 24, 1, QByteArray(1, char(sixteen))));
        QCOMPARE(int(h.nDiameter), mm);
        QCOMPARE(int(h.nHoleShape), shape);
        QCOMPARE(int(h.nTrenchType), trenchType);
        // Wall mm: truncated, and outside 1..diameter-1 the half diameter.
        const int expectedWall[4] = {650 < mm ? 650 : mm / 2, mm / 2, mm / 2, 300};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(int(h.nWallDistanceMM[i]), expectedWall[i]);
        QCOMPARE(QByteArray(h.szTestDate), QByteArray("2024-05-17 09:30"));
        QCOMPARE(QByteArray(h.szDeviceType), QByteArray("KR-P640"));
        // The two layouts part at 368: the raw header has a copy of the test time there, the
        // analysis header a second copy of the project name.
        QCOMPARE(bytesOf(&h, 368, 50), bytesOf(&raw->fyk, 24, 50));
        QCOMPARE(h.nSampleLenCopy, int16_t(8));
        QCOMPARE(h.nMudZeroOffset, int16_t(32));
        QCOMPARE(h.fReserved916, 1.5f);
        QCOMPARE(h.nCalcEnd, -1);
        QCOMPARE(int(h.reportOptions[19]), 1);
        QCOMPARE(bytesOf(&h, 988, 20), bytesOf(&raw->fyk, 348, 20));
        // The creation time is taken from the clock during the conversion, so it is compared
        // within 5 seconds; a long halt in a debugger before this line makes it fail.
        QVERIFY(qAbs(qint64(h.nCreateTime) - QDateTime::currentSecsSinceEpoch()) < 5);
    }
};

// Runs the tests with a core application and no GUI. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestHeaderConversion)
#include "tst_headerconversion.moc"
