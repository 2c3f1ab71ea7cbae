/*
 * Checks that freshly made analysis, group and header records start as zero bytes, apart from the
 * analysis record's sample length, and that group and v1 point sizes follow from the sample count.
 */
#include <QtTest>

#include "core/FykRecords.h"

// The in-memory records must be the on-disk layouts byte for byte; sizes and offsets are
// checked at compile time, what stays for run time is the content of fresh records.
class TestRecords : public QObject
{
    Q_OBJECT
private slots:
    void freshAnalysisRecordIsZeroButSampleLen()
    {
        AnaDataPtr rec = makeAnaDataInfo();
        QCOMPARE(rec->nSampleLen, FIRST_WAVE_NONE);
        const auto *bytes = reinterpret_cast<const unsigned char *>(rec.data());
        int nonZero = 0;
        // The span from nSampleLen up to bFromRaw holds the mark compared above and is skipped; a
        // field placed between the two would go unchecked.
        for (size_t i = 0; i < sizeof(_ana_data_info); ++i)
            if (i < offsetof(_ana_data_info, nSampleLen) || i >= offsetof(_ana_data_info, bFromRaw))
                nonZero += bytes[i] != 0;
        QCOMPARE(nonZero, 0);
    }

    void freshGroupAndHeaderAreZero()
    {
        WaveGroupPtr group = makeWaveGroupData();
        FileHeaderPtr header = makeFileHeaderInfo();
        // Whole structs are compared as raw bytes, so padding has to be zero as well.
        QByteArray zeroGroup(sizeof(_wave_group_data), '\0');
        QByteArray zeroHeader(sizeof(_file_header_info), '\0');
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(group.data()), sizeof(_wave_group_data)), zeroGroup);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(header.data()), sizeof(_file_header_info)), zeroHeader);
    }

    void groupSizes_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("groupSize");
        QTest::addColumn<int>("v1PointSize");
        // A group takes 8 bytes a sample plus 4, a v1 point 64 more: 1024 samples give 8192 + 4 =
        // 8196, then 8260.
        QTest::newRow("one") << 1 << 12 << 76;
        QTest::newRow("typical") << 1024 << 8196 << 8260;
        QTest::newRow("full") << 4096 << 32772 << 32836;
    }
    void groupSizes()
    {
        QFETCH(int, samples);
        QFETCH(int, groupSize);
        QFETCH(int, v1PointSize);
        QCOMPARE(groupSizeFor(samples), groupSize);
        QCOMPARE(v1PointSizeFor(samples), v1PointSize);
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
