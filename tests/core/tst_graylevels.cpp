#include <QtTest>

#include "core/FykCompute.h"
#include "core/GrayLevels.h"

#include <vector>

class TestGrayLevels : public QObject
{
    Q_OBJECT
private slots:
    // Every stored sample value, as whole rows in both orders and as rows whose length leaves a
    // remainder, against the one-sample rule. Thresholds inside 0..99 take the computed path,
    // the others (and the remainders) the table.
    void everySampleMatchesTheRule_data()
    {
        QTest::addColumn<int>("threshold");
        for (int t : {0, 1, 25, 30, 57, 98, 99, 100, 101, -1, -40, 250, 32767})
            QTest::newRow(qPrintable(QString::number(t))) << t;
    }
    void everySampleMatchesTheRule()
    {
        QFETCH(int, threshold);
        std::vector<int16_t> samples(65536);
        for (int i = 0; i < 65536; ++i)
            samples[size_t(i)] = int16_t(i - 32768);
        std::vector<uint8_t> out(65536 + 1), expected(65536);
        for (int gain : {1, 2, 3, 10, 0, -1, -7, 300, 32767, -32768}) {
            for (int i = 0; i < 65536; ++i)
                expected[size_t(i)] = uint8_t(::amplitudeToGray(int(samples[size_t(i)]) * gain, threshold));
            const GrayLevels levels(gain, threshold);
            for (int i = 0; i < 65536; i += 97)
                if (levels(samples[size_t(i)]) != expected[size_t(i)])
                    QFAIL(qPrintable(QStringLiteral("gain %1 sample %2: one sample").arg(gain).arg(i - 32768)));
            // Lengths with and without a remainder of the vector width, at shifted starts; one row
            // of the band every decoded sample lies in (-4096..4095), which the table takes as a
            // whole, the others holding values only a damaged file has, which it takes one by one.
            for (const auto &[first, n] : {std::pair<int, int>{0, 65536}, {5, 65531}, {1000, 17}, {40000, 15}, {7, 1},
                                           {32768 - 4096, 8192}, {32768 - 100, 203}}) {
                for (bool reversed : {false, true}) {
                    std::fill(out.begin(), out.end(), uint8_t(77));
                    levels.levels(samples.data() + first, n, reversed, out.data());
                    for (int j = 0; j < n; ++j)
                        if (out[size_t(reversed ? n - 1 - j : j)] != expected[size_t(first + j)])
                            QFAIL(qPrintable(QStringLiteral("gain %1 sample %2 (row of %3 from %4%5)")
                                                 .arg(gain).arg(first + j - 32768).arg(n).arg(first)
                                                 .arg(reversed ? ", reversed" : "")));
                    QCOMPARE(out[size_t(n)], uint8_t(77));   // nothing written past the row
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestGrayLevels)
#include "tst_graylevels.moc"
