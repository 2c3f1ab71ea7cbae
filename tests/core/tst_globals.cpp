#include <QtTest>

#include "core/FykGlobals.h"

#include <climits>
#include <set>

class TestGlobals : public QObject
{
    Q_OBJECT
private slots:
    // Runs first: a program that has opened no file takes no record for mud or dry.
    void noFileIsNoKindOfHole()
    {
        QVERIFY(!isMudHoleFile());
        QVERIFY(!isDryHoleFile());
        QVERIFY(!isMixedHoleFile());
        QCOMPARE(getMudGroupRange(), std::make_pair(-1, -1));
        QCOMPARE(getDryGroupRange(), std::make_pair(-1, -1));
    }

    // The group ranges of a file from its medium, record count and dry part, by the rule: mud
    // only, all records mud; dry only, the dry part; mixed, the dry part and the records after
    // it mud. A part without records is none; an unknown medium keeps the ranges there were.
    void groupRangesFollowTheMedium_data()
    {
        using Range = std::pair<int, int>;
        QTest::addColumn<int>("medium");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("dryStart");
        QTest::addColumn<int>("dryCount");
        QTest::addColumn<Range>("mud");
        QTest::addColumn<Range>("dry");
        const Range none(-1, -1);
        QTest::newRow("mud, 10") << 0 << 10 << 3 << 4 << Range(0, 9) << none;
        QTest::newRow("mud, 1") << 0 << 1 << 0 << 0 << Range(0, 0) << none;
        QTest::newRow("mud, empty") << 0 << 0 << 0 << 0 << none << none;
        QTest::newRow("dry, all") << 1 << 10 << 0 << 10 << none << Range(0, 9);
        QTest::newRow("dry, no dry part") << 1 << 10 << 0 << 0 << none << none;
        QTest::newRow("mixed, dry on top") << 2 << 10 << 0 << 4 << Range(4, 9) << Range(0, 3);
        QTest::newRow("mixed, from record 2") << 2 << 10 << 2 << 4 << Range(6, 11) << Range(2, 5);
        QTest::newRow("mixed, no dry record") << 2 << 10 << 0 << 0 << Range(0, 9) << none;
        QTest::newRow("mixed, all dry") << 2 << 10 << 0 << 10 << none << Range(0, 9);
        QTest::newRow("mixed, past the last index") << 2 << 10 << INT_MAX - 2 << 4 << none << none;
        QTest::newRow("unknown medium keeps them") << 4 << 10 << 0 << 4 << Range(30, 31) << Range(32, 33);
    }
    void groupRangesFollowTheMedium()
    {
        using Range = std::pair<int, int>;
        QFETCH(int, medium);
        QFETCH(int, count);
        QFETCH(int, dryStart);
        QFETCH(int, dryCount);
        QFETCH(Range, mud);
        QFETCH(Range, dry);
        setMudGroupRange(30, 31);
        setDryGroupRange(32, 33);
        setGroupRanges(medium, count, dryStart, dryCount);
        QCOMPARE(getMudGroupRange(), mud);
        QCOMPARE(getDryGroupRange(), dry);
        setMudGroupRange(-1, -1);
        setDryGroupRange(-1, -1);
    }

    void scaledRounding_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("px");
        QTest::addColumn<bool>("forPrint");
        QTest::addColumn<int>("expected");
        QTest::newRow("7.5 goes up") << 1.5 << 5 << false << 8;
        QTest::newRow("-7.5 goes up") << 1.5 << -5 << false << -7;
        QTest::newRow("print 40.625") << 3.125 << 13 << true << 41;
        QTest::newRow("2.5") << 2.5 << 1 << false << 3;
        QTest::newRow("-2.5") << 2.5 << -1 << false << -2;
        QTest::newRow("-2.6") << 2.6 << -1 << false << -3;
        QTest::newRow("-2.4") << 2.4 << -1 << false << -2;
        QTest::newRow("zero") << 1.75 << 0 << false << 0;
        QTest::newRow("identity") << 1.0 << -13 << false << -13;
    }
    void scaledRounding()
    {
        QFETCH(double, factor);
        QFETCH(int, px);
        QFETCH(bool, forPrint);
        QFETCH(int, expected);
        const double screen = screenScaleFactor(), print = printScaleFactor();
        // The other factor is set to something absurd so that a mix-up shows.
        setScreenScaleFactor(forPrint ? 100.0 : factor);
        setPrintScaleFactor(forPrint ? factor : 100.0);
        QCOMPARE(scaled(px, forPrint), expected);
        setScreenScaleFactor(screen);
        setPrintScaleFactor(print);
    }

    void roundHalfUpAgreesWithToolkitRounding()
    {
        for (int i = -4000; i <= 4000; ++i) {
            const double x = i / 8.0;
            QCOMPARE(roundHalfUp(x), qRound(x));
        }
        QCOMPARE(roundHalfUp(std::nan("")), 0);
        QCOMPARE(roundHalfUp(1e300), 2147483647);
    }

    void styleSheet_data()
    {
        QTest::addColumn<QString>("qss");
        QTest::addColumn<float>("factor");
        QTest::addColumn<QString>("expected");
        QTest::newRow("factor 1 unchanged") << "font-size:12px;margin:3px 5px" << 1.0f << "font-size:12px;margin:3px 5px";
        QTest::newRow("factor 2") << "font-size:12px;margin:3px 5px" << 2.0f << "font-size:24px;margin:6px 10px";
        QTest::newRow("no px left alone") << "width: 10;" << 2.0f << "width: 10;";
        QTest::newRow("adjacent") << "1px2px" << 2.0f << "2px4px";
        QTest::newRow("half goes up") << "3px" << 1.5f << "5px";
        QTest::newRow("growing digits") << "a:9px;b:99px;c:5px" << 1.75f << "a:16px;b:173px;c:9px";
        QTest::newRow("empty") << "" << 2.0f << "";
        QTest::newRow("px at end") << "border: 1px" << 3.0f << "border: 3px";
    }
    void styleSheet()
    {
        QFETCH(QString, qss);
        QFETCH(float, factor);
        QFETCH(QString, expected);
        QCOMPARE(scaleStyleSheet(qss, factor), expected);
    }

    void sampleLengthClamp_data()
    {
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("stored");
        QTest::newRow("100") << 100 << 400;
        QTest::newRow("5000") << 5000 << 4096;
        QTest::newRow("4096") << 4096 << 4096;
        QTest::newRow("400") << 400 << 400;
        QTest::newRow("negative") << -7 << 400;
    }
    void sampleLengthClamp()
    {
        QFETCH(int, in);
        QFETCH(int, stored);
        setSampleLength(in);
        QCOMPARE(sampleLength(), stored);
        setSampleLength(4096);
    }

    // The wall-distance slots, in the order X, X', Y, Y', lead to the directions of those names;
    // each of the four directions has its own name.
    void wallSlotsLeadToTheirDirections()
    {
        const QStringList slotNames = {"X", "X'", "Y", "Y'"};
        for (int s = 0; s < 4; ++s)
            QCOMPARE(directionName(wallSlotToDirection(s)), slotNames.at(s));
        QStringList names;
        for (int c = 0; c < 4; ++c)
            names << directionName(c);
        names.sort();
        QCOMPARE(names, QStringList({"X", "X'", "Y", "Y'"}));
        QCOMPARE(directionName(4), QStringLiteral("ERR"));
        QCOMPARE(directionName(-1), QStringLiteral("ERR"));
        QCOMPARE(wallSlotToDirection(7), 1);
    }

    // Focus index bit helpers: each touches only its own bits.
    void focusBits_data()
    {
        QTest::addColumn<int>("helper");      // 0 high word, 1 low word, 2 upper half
        QTest::addColumn<qint64>("index");
        QTest::addColumn<int>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("section 2 into group 7") << 0 << qint64(7) << 2 << qint64(0x20007);
        QTest::newRow("negative section fills the upper half") << 0 << qint64(0x30005) << -1 << qint64(-65531);
        QTest::newRow("section replaces the old one and clears the upper half") << 0 << qint64(-1) << 1 << qint64(0x1FFFF);
        QTest::newRow("group into section 2") << 1 << qint64(0x20003) << 7 << qint64(0x20007);
        QTest::newRow("group keeps the upper half") << 1 << qint64(-1) << 5 << qint64(-65531);
        QTest::newRow("negative group takes 16 bits only") << 1 << qint64(0x20000) << -2 << qint64(0x2FFFE);
        QTest::newRow("upper half positive") << 2 << qint64(0x20007) << 3 << qint64(0x300000007);
        QTest::newRow("upper half negative") << 2 << qint64(0x7FFF0009) << -1 << qint64(-4294967287LL);
    }
    void focusBits()
    {
        QFETCH(int, helper);
        QFETCH(qint64, index);
        QFETCH(int, value);
        QFETCH(qint64, expected);
        const int16_t v = int16_t(value);
        const qint64 got = helper == 0 ? focusWithHighWord(index, v)
                         : helper == 1 ? focusWithLowWord(index, v)
                                       : focusWithUpperHalf(index, v);
        QCOMPARE(got, expected);
    }
    // The views read the section and the record of a focus index back through the word
    // readers: what the helpers put into a focus comes back out, every 16-bit value.
    void focusReadsBackWhatWasPut()
    {
        for (int section = -32768; section <= 32767; section += 257) {
            for (int group : {0, 1, 7, 0x7FFF, -32768, -1}) {
                for (qint64 start : {qint64(-1), qint64(0), qint64(0x123456789ALL)}) {
                    const qint64 focus = focusWithLowWord(focusWithHighWord(start, int16_t(section)), int16_t(group));
                    const qint32 word = qint32(quint32(quint64(focus) & 0xFFFFFFFFu));
                    QCOMPARE(highWord(word), quint16(section));
                    QCOMPARE(lowWord(word), quint16(group));
                }
            }
        }
    }

    void holeMediumFromMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("medium");
        for (int m = 0; m <= 3; ++m)
            QTest::addRow("mode %d", m) << m << 0;
        for (int m = 4; m <= 6; ++m)
            QTest::addRow("mode %d", m) << m << 1;
        for (int m = 7; m <= 9; ++m)
            QTest::addRow("mode %d", m) << m << 2;
    }
    void holeMediumFromMode()
    {
        QFETCH(int, mode);
        QFETCH(int, medium);
        QCOMPARE(holeMediumFromHoleMode(mode), medium);
    }

    // A bad channel must neither read nor write beside the four shifts.
    void signalShiftChannelGuard()
    {
        setSignalShift(2, 37);
        setSignalShift(4, 99);
        setSignalShift(-1, 99);
        QCOMPARE(getSignalShift(4), 0);
        QCOMPARE(getSignalShift(-1), 0);
        QCOMPARE(getSignalShift(0), 0);
        QCOMPARE(getSignalShift(1), 0);
        QCOMPARE(getSignalShift(2), 37);
        QCOMPARE(getSignalShift(3), 0);
        setSignalShift(2, 0);
    }

    // The generator's values stay in the 15-bit range the formulas are written for, restart
    // after a reseed, and are not stuck.
    void ownGeneratorRange()
    {
        fykSrand(1);
        std::vector<int> first;
        std::set<int> distinct;
        int lo = 32767, hi = 0;
        for (int i = 0; i < 20000; ++i) {
            const int v = fykRand();
            QVERIFY(v >= 0 && v <= 32767);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            distinct.insert(v);
            if (i < 8)
                first.push_back(v);
        }
        QVERIFY(lo < 100);
        QVERIFY(hi > 32600);
        QVERIFY(distinct.size() > 10000);
        fykSrand(1);
        for (int v : first)
            QCOMPARE(fykRand(), v);
        QCOMPARE(first[0], 41);   // the classic first value of this generator for seed 1
    }
};

QTEST_GUILESS_MAIN(TestGlobals)
#include "tst_globals.moc"
