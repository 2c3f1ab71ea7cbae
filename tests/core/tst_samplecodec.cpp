/*
 * Checks the conversion between stored sample codes and signed amplitudes, first one sample at a
 * time, then for whole wave groups in both directions. Single-sample rules are pinned by fixed
 * tables, and those functions then serve as the reference for orgGroupToAnaData. Group tests build
 * a header and a group, convert them and compare depth index, channel order, wall positions and
 * samples; generated recordings add a reference that doesn't use the decoder. Encoding is lossy,
 * so round trips are compared within small tolerances after clamping. The last tests cover filling
 * the rows between plotted points.
 */
#include <QtTest>

#include "core/SampleCodec.h"
#include "tools/synth/Synth.h"

#include <cstring>

namespace {

// The count must fit in 16 bits; zero, negative and too large counts pass through unchecked, which
// the refusal test relies on. Wall distances stay as makeFileHeaderInfo leaves them, so tests that
// need them set them afterwards.
FileHeaderPtr headerWith(int samples, bool sixteen, float spacing = 1.0f)
{
    FileHeaderPtr h = makeFileHeaderInfo();
    h->fyk.nSampleLen = int16_t(samples);
    h->fyk.b16BitSample = sixteen ? 1 : 0;
    h->fyk.fEncoderSpacing = spacing;
    return h;
}

// Raw group i of a raw or 2.0 image made by the generator.
WaveGroupPtr groupFromImage(const QByteArray &image, int samples, int i)
{
    // There is no bounds check: the image must hold group i in full, and samples must match the
    // count the image was made with.
    WaveGroupPtr g = makeWaveGroupData();
    // The product is taken in 64 bits so that a large group index can't overflow int.
    const char *p = image.constData() + FILE_HEAD_SIZE + qint64(i) * groupSizeFor(samples);
    std::memcpy(&g->fDepth, p, 4);
    // In the file the channels are packed at the real sample count, while each row in memory has a
    // fixed width, so every channel is copied separately. With 64 samples, channel 2 starts 4 + 2
    // * 64 * 2 = 260 bytes into the group.
    for (int c = 0; c < CHANNEL_COUNT; ++c)
        std::memcpy(g->nData[c], p + 4 + 2 * samples * c, 2 * samples);
    return g;
}

}

// Qt Test runs each private slot as a test; a slot of the same name ending in _data runs before it
// and supplies the rows that QFETCH reads by column name.
class TestSampleCodec : public QObject
{
    Q_OBJECT
private slots:
    void decode16_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("amplitude");
        QTest::newRow("zero") << 0 << 0;
        // One amplitude step is 32768 / 2450, about 13.4 codes, and the negative rows come out one
        // step nearer zero than that. Code 14 is one step and gives 0, 27 is two steps and gives
        // -1, 16384 is 1225 steps and gives -1224.
        QTest::newRow("below one step") << 14 << 0;
        QTest::newRow("first negative") << 27 << -1;
        QTest::newRow("half negative") << 16384 << -1224;
        QTest::newRow("most negative") << 32766 << -2448;
        // The sign changes between 32766 and 32767, one code before the middle of the range. From
        // here the amplitude falls from 2450 back to 0 as the code rises.
        QTest::newRow("32767 stays full positive") << 32767 << 2450;
        QTest::newRow("full positive") << 32768 << 2450;
        QTest::newRow("half positive") << 49152 << 1225;
        QTest::newRow("top code") << 65535 << 0;
    }
    void decode16()
    {
        QFETCH(int, code);
        QFETCH(int, amplitude);
        QCOMPARE(decodeSample16(uint16_t(code)), amplitude);
    }

    void decode14_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("amplitude");
        // The 14-bit scale is inverted and has no sign: code 0 is the strongest signal and 0x3FFF
        // the weakest.
        QTest::newRow("zero code") << 0x0000 << 2449;
        QTest::newRow("half") << 0x2000 << 1224;
        QTest::newRow("small becomes 10") << 0x3FFE << 10;
        QTest::newRow("zero becomes 10") << 0x3FFF << 10;
        // 0xC000 has only the top two bits set, so it must decode like code 0.
        QTest::newRow("upper bits ignored") << 0xC000 << 2449;
    }
    void decode14()
    {
        QFETCH(int, code);
        QFETCH(int, amplitude);
        QCOMPARE(decodeSample14(uint16_t(code)), amplitude);
    }

    // Re-encoding then decoding: never a sign change, and the known small losses.
    void reencodeRoundTrip_data()
    {
        QTest::addColumn<bool>("sixteen");
        QTest::addColumn<int>("amplitude");
        QTest::addColumn<int>("decoded");
        QTest::newRow("16 exact positive") << true << 1225 << 1225;
        QTest::newRow("16 negative loses 2") << true << -1224 << -1222;
        QTest::newRow("16 full positive") << true << 2450 << 2450;
        QTest::newRow("16 most negative decodable") << true << -2448 << -2446;
        // -2450 lies beyond the lowest decodable value, -2448. Without the clamp its code could
        // cross into the positive half and come back as full positive.
        QTest::newRow("16 -2450 clamped, sign kept") << true << -2450 << -2446;
        QTest::newRow("16 far out of range") << true << -32768 << -2446;
        QTest::newRow("16 above full scale") << true << 32767 << 2450;
        QTest::newRow("16 zero") << true << 0 << 0;
        QTest::newRow("14 half") << false << 1224 << 1223;
        // A decoded 9 stays 9, so the replacement by 10 in the decode table isn't a general lower
        // limit of 10.
        QTest::newRow("14 small") << false << 10 << 9;
        QTest::newRow("14 full scale clamped") << false << 2450 << 2448;
        // The 14-bit form can't hold a sign, so a negative amplitude becomes the weakest code,
        // which reads back as 10.
        QTest::newRow("14 negative clamped") << false << -500 << 10;
    }
    void reencodeRoundTrip()
    {
        QFETCH(bool, sixteen);
        QFETCH(int, amplitude);
        QFETCH(int, decoded);
        const uint16_t code = uint16_t(sixteen ? encodeSample16(amplitude) : encodeSample14(amplitude));
        QCOMPARE(sixteen ? decodeSample16(code) : decodeSample14(code), decoded);
    }

    void reencodeNeverFlipsSign()
    {
        // The range runs past both ends of int16_t, so clamping is exercised as well as scaling.
        for (int a = -40000; a <= 40000; a += 7) {
            const int back16 = decodeSample16(uint16_t(encodeSample16(a)));
            QVERIFY2((a > 0 && back16 >= 0) || (a < 0 && back16 <= 0) || a == 0, qPrintable(QString::number(a)));
            // The input is clamped to the decodable range before comparing: -2450 becomes -2448
            // and reads back as -2446, just within the tolerance of 2.
            QVERIFY(qAbs(back16 - qBound(-2448, a, 2450)) <= 2);
            const int back14 = decodeSample14(uint16_t(encodeSample14(a)));
            QVERIFY(back14 >= 1 && back14 <= 2449);
        }
    }

    void channelMapDepthAndCandidates()
    {
        FileHeaderPtr h = headerWith(400, true);
        const float walls[4] = {100.7f, 200.2f, 300.9f, 5000.0f};
        for (int i = 0; i < 4; ++i)
            h->fyk.fWallDistance[i] = walls[i];
        WaveGroupPtr g = makeWaveGroupData();
        g->fDepth = 2.5f;
        // Each channel gets its own constant code, so a swapped channel shows up as a wrong
        // amplitude. The codes exceed 32767 and are stored as negative int16_t values, which is
        // why they pass through uint16_t.
        for (int c = 0; c < CHANNEL_COUNT; ++c)
            for (int j = 0; j < 400; ++j)
                g->nData[c][j] = int16_t(uint16_t(49152 + 1000 * c));
        g->nData[0][400] = 1234; // beyond S: must not leak into the record
        AnaDataPtr rec = makeAnaDataInfo();
        QVERIFY(orgGroupToAnaData(rec, g, h));
        QCOMPARE(rec->nDepthIndex, 3);
        QCOMPARE(rec->nSampleLen, 400);
        // Record direction 0 comes from raw channel 3, and directions 1 to 3 from raw channels 0
        // to 2. The stray 1234 in raw channel 0 would therefore surface in direction 1.
        const int rawOf[4] = {3, 0, 1, 2};
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(int(rec->nData[k][0]), decodeSample16(uint16_t(49152 + 1000 * rawOf[k])));
            QCOMPARE(int(rec->nData[k][399]), decodeSample16(uint16_t(49152 + 1000 * rawOf[k])));
            QCOMPARE(int(rec->nData[k][400]), 0);
        }
        // Wall distances are cut to whole samples, the middle two change places, and 5000 is
        // limited to the sample count of 400.
        const int candidates[4] = {100, 300, 200, 400};
        for (int k = 0; k < 4; ++k)
            QCOMPARE(rec->nFirstWavePos[k], candidates[k]);
        QCOMPARE(int(rec->bFromRaw), 0);
    }

    // The record decoding runs the sample rules on vector lanes: every stored value, in both
    // sample widths, must decode as the rule for one sample says.
    void recordDecodingAgreesWithTheSampleRules()
    {
        for (const bool sixteen : {true, false}) {
            FileHeaderPtr h = headerWith(MAX_SAMPLE_LEN, sixteen);
            const int perGroup = CHANNEL_COUNT * MAX_SAMPLE_LEN;
            // Each group carries the next run of consecutive codes until all 65536 have been used.
            // For 14-bit samples this also covers codes with the top two bits set.
            for (int first = 0; first < 65536; first += perGroup) {
                WaveGroupPtr g = makeWaveGroupData();
                for (int c = 0; c < CHANNEL_COUNT; ++c)
                    for (int j = 0; j < MAX_SAMPLE_LEN; ++j)
                        g->nData[c][j] = int16_t(uint16_t(first + c * MAX_SAMPLE_LEN + j));
                AnaDataPtr rec = makeAnaDataInfo();
                QVERIFY(orgGroupToAnaData(rec, g, h));
                for (int k = 0; k < CHANNEL_COUNT; ++k)
                    for (int j = 0; j < MAX_SAMPLE_LEN; ++j) {
                        // The stored value must go back to unsigned before the single-sample rule
                        // is applied, and the map finds the raw channel that feeds direction k.
                        const uint16_t v = uint16_t(g->nData[kRawChannelOfDirection[k]][j]);
                        const int expected = sixteen ? decodeSample16(v) : decodeSample14(v);
                        if (rec->nData[k][j] != expected)
                            QFAIL(qPrintable(QString("%1-bit value %2 decoded as %3, not %4")
                                                 .arg(sixteen ? 16 : 14).arg(v).arg(rec->nData[k][j]).arg(expected)));
                    }
            }
        }
    }

    void depthIndexAndHostileValues_data()
    {
        QTest::addColumn<float>("depth");
        QTest::addColumn<float>("spacing");
        QTest::addColumn<float>("wall");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("candidate");
        QTest::newRow("half up") << 2.5f << 1.0f << 0.6f << 3 << 0;
        // Halves round upwards, not away from zero: -2.5 gives -2, where rounding away from zero
        // would give -3. The negative wall distance is raised to 0.
        QTest::newRow("negative half up") << -2.5f << 1.0f << -3.0f << -2 << 0;
        // A spacing of zero can't be divided by, so the index must be 0; the wall position is
        // still computed, with 6.9 cut to 6.
        QTest::newRow("spacing zero") << 10.0f << 0.0f << 6.9f << 0 << 6;
        QTest::newRow("nan depth and wall") << std::nanf("") << 50.0f << std::nanf("") << 0 << 0;
        // The quotient is far beyond int and gives index 0, while the huge wall distance stops at
        // the sample count of 8.
        QTest::newRow("huge depth") << 3.0e38f << 0.001f << 1e30f << 0 << 8;
    }
    void depthIndexAndHostileValues()
    {
        QFETCH(float, depth);
        QFETCH(float, spacing);
        QFETCH(float, wall);
        QFETCH(int, index);
        QFETCH(int, candidate);
        FileHeaderPtr h = headerWith(8, true, spacing);
        // With all four distances equal, checking direction 0 doesn't depend on the channel order.
        for (int i = 0; i < 4; ++i)
            h->fyk.fWallDistance[i] = wall;
        WaveGroupPtr g = makeWaveGroupData();
        g->fDepth = depth;
        AnaDataPtr rec = makeAnaDataInfo();
        QVERIFY(orgGroupToAnaData(rec, g, h));
        QCOMPARE(rec->nDepthIndex, index);
        QCOMPARE(rec->nFirstWavePos[0], candidate);
    }

    void sampleCountOutOfRangeIsRefused_data()
    {
        QTest::addColumn<int>("samples");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -5;
        QTest::newRow("too many") << 4097;
    }
    void sampleCountOutOfRangeIsRefused()
    {
        QFETCH(int, samples);
        FileHeaderPtr h = headerWith(samples, true);
        AnaDataPtr rec = makeAnaDataInfo();
        // The expected warning must be registered before the call; the test also fails if the
        // warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("orgGroupToAnaData: sample count"));
        QVERIFY(!orgGroupToAnaData(rec, makeWaveGroupData(), h));
        QCOMPARE(rec->nSampleLen, FIRST_WAVE_NONE);
    }

    // The generator's files carry known amplitudes; decoding every group must give them back.
    void decodesGeneratedRecordings_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("raw 16-bit") << int(synth::FileVersion::Raw16);
        QTest::newRow("raw 14-bit") << int(synth::FileVersion::Raw14);
        QTest::newRow("2.0 groups") << int(synth::FileVersion::Ana20);
    }
    void decodesGeneratedRecordings()
    {
        QFETCH(int, version);
        const auto v = synth::FileVersion(version);
        synth::HolePlan plan = synth::planFor(synth::mixedHolePlan(), v);
        // The plan must be shortened before both the image and the truth are made from it, or the
        // two would describe different recordings.
        plan.points = 60;
        const QByteArray image = synth::fykBytes(plan, v);
        QVERIFY(!image.isEmpty());
        const synth::HoleTruth truth = synth::computeTruth(plan);
        FileHeaderPtr h = makeFileHeaderInfo();
        std::memcpy(&h->fyk, image.constData(), FILE_HEAD_SIZE);
        // One record serves all the points, so values left over from the previous group would show
        // up as mismatches.
        AnaDataPtr rec = makeAnaDataInfo();
        for (int i = 0; i < plan.points; ++i) {
            QVERIFY(orgGroupToAnaData(rec, groupFromImage(image, plan.samples, i), h));
            QCOMPARE(rec->nDepthIndex, truth.points[i].depthIndex);
            for (int k = 0; k < 4; ++k)
                for (int j = 0; j < plan.samples; ++j)
                    if (rec->nData[k][j] != synth::expectedAmplitude(plan, truth, i, k, j))
                        QFAIL(qPrintable(QString("point %1 direction %2 sample %3").arg(i).arg(k).arg(j)));
        }
    }

    void anaDataToOrgGroupInverts_data()
    {
        QTest::addColumn<bool>("sixteen");
        QTest::newRow("16-bit") << true;
        QTest::newRow("14-bit") << false;
    }
    void anaDataToOrgGroupInverts()
    {
        QFETCH(bool, sixteen);
        FileHeaderPtr h = headerWith(16, sixteen, 50.0f);
        AnaDataPtr rec = makeAnaDataInfo();
        rec->nDepthIndex = 21;
        rec->nSampleLen = 16;
        const int values[16] = {0, 1, -1, 100, -100, 1225, -1224, 2450, -2450, 2449, 10, 500, -500, 2000, -2000, 7};
        // The list is shifted by one per direction, so channels mixed up between the two
        // conversions are noticed: sample 0 is 0 in direction 0 but 1 in direction 1.
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 16; ++j)
                rec->nData[k][j] = int16_t(values[(j + k) % 16]);
        WaveGroupPtr g = makeWaveGroupData();
        QVERIFY(anaDataToOrgGroup(g, rec, h));
        QCOMPARE(g->fDepth, 1050.0f);
        AnaDataPtr back = makeAnaDataInfo();
        QVERIFY(orgGroupToAnaData(back, g, h));
        QCOMPARE(back->nDepthIndex, 21);
        for (int k = 0; k < 4; ++k) {
            for (int j = 0; j < 16; ++j) {
                const int a = rec->nData[k][j];
                const int b = back->nData[k][j];
                if (sixteen) {
                    QVERIFY2(qAbs(b - qBound(-2448, a, 2450)) <= 2, qPrintable(QString("%1 -> %2").arg(a).arg(b)));
                    // The tolerance alone would accept 1 coming back as -1, a difference of 2, so
                    // the sign is checked separately.
                    QVERIFY(!(a > 0 && b < 0) && !(a < 0 && b > 0));
                } else {
                    const int expected = qBound(1, a, 2449);
                    // Negative input is expected as 1 but may read back as 10, as -500 does, so
                    // the second condition admits that case.
                    QVERIFY2(qAbs(b - expected) <= 2 || (expected <= 10 && b == 10),
                             qPrintable(QString("%1 -> %2").arg(a).arg(b)));
                }
            }
            QCOMPARE(int(g->nData[k][16]), 0);
        }
    }

    void anaDataToOrgGroupBoundsTheRecordCount()
    {
        FileHeaderPtr h = headerWith(16, true);
        AnaDataPtr rec = makeAnaDataInfo();
        // The record claims more samples than the header's 16; the conversion must still succeed,
        // and the same holds for the negative count below.
        rec->nSampleLen = 30000;
        WaveGroupPtr g = makeWaveGroupData();
        QVERIFY(anaDataToOrgGroup(g, rec, h));
        rec->nSampleLen = -7;
        QVERIFY(anaDataToOrgGroup(g, rec, h));
        QCOMPARE(int(g->nData[0][0]), 0);
    }

    void fillPointGaps_data()
    {
        QTest::addColumn<QVector<QPoint>>("in");
        QTest::addColumn<QVector<QPoint>>("out");
        // Each missing row gets an x interpolated between its neighbours and cut to an integer:
        // row 1 is 10 + 10 * 1 / 4 = 12, row 3 is 10 + 10 * 3 / 4 = 17.
        QTest::newRow("downward") << QVector<QPoint>{{10, 0}, {20, 4}}
                                  << QVector<QPoint>{{10, 0}, {12, 1}, {15, 2}, {17, 3}, {20, 4}};
        // A pair is filled from its smaller row up to, but not including, its larger one, whatever
        // its direction; the last input point is then appended. The starting point (20, 4)
        // therefore drops out here.
        QTest::newRow("upward") << QVector<QPoint>{{20, 4}, {10, 0}}
                                << QVector<QPoint>{{10, 0}, {12, 1}, {15, 2}, {17, 3}, {10, 0}};
        // The offsets -10 / 3 and -20 / 3 become -3 and -6, giving 7 and 4; rounding down would
        // give 6 and 3.
        QTest::newRow("leftward truncates toward zero") << QVector<QPoint>{{10, 0}, {0, 3}}
                                                        << QVector<QPoint>{{10, 0}, {7, 1}, {4, 2}, {0, 3}};
        QTest::newRow("adjacent rows") << QVector<QPoint>{{1, 5}, {2, 6}, {3, 5}}
                                       << QVector<QPoint>{{1, 5}, {3, 5}, {3, 5}};
        QTest::newRow("one point") << QVector<QPoint>{{3, 3}} << QVector<QPoint>{{3, 3}};
        QTest::newRow("empty") << QVector<QPoint>{} << QVector<QPoint>{};
    }
    // The slot hides the function of the same name, so the call needs the leading ::. The function
    // changes its argument in place, which is why the input itself is compared.
    void fillPointGaps()
    {
        QFETCH(QVector<QPoint>, in);
        QFETCH(QVector<QPoint>, out);
        ::fillPointGaps(in);
        QCOMPARE(in, out);
    }
};

// The generated main needs no display. The moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSampleCodec)
#include "tst_samplecodec.moc"
