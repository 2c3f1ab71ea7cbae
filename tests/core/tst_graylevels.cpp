#include <QtTest>

#include "core/CpuLevel.h"
#include "core/FykCompute.h"
#include "core/GrayLevels.h"

#include <vector>

// The gray levels against the one-sample rule (amplitudeToGray), on each path: thresholds of 0
// to 99 take the vector lanes where the processor has them, every threshold the table when the
// instruction set is capped below them. The exactness of the vector quotient depends on the
// threshold's slope, so every threshold of the range is checked.
class TestGrayLevels : public QObject
{
    Q_OBJECT

    cpu::Level m_before = cpu::Level::Avx2;

    // False (and the row skipped) where the processor lacks the path's instruction set.
    static bool usePath(const QString &path)
    {
        if (path == QLatin1String("vector")) {
            if (cpu::processorLevel() < cpu::Level::Avx2)
                return false;
            cpu::setCap(cpu::Level::Avx2);
        } else {
            cpu::setCap(cpu::Level::Scalar);
        }
        return true;
    }

    static const QVector<int> &gains()
    {
        static const QVector<int> g = {1, 2, 3, 10, 0, -1, -7, 300, 32767, -32768};
        return g;
    }

private slots:
    void initTestCase() { m_before = cpu::level(); }
    void cleanupTestCase() { cpu::setCap(m_before); }

    // Every threshold of 0 to 99 and some outside, every gain, every sample of the band that
    // decoded samples lie in (-4096..4095), as one row in both orders and one by one.
    void everyThresholdMatchesTheRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("threshold");
        for (const char *path : {"vector", "table"}) {
            for (int t = 0; t <= 99; ++t)
                QTest::addRow("%s %d", path, t) << QString::fromLatin1(path) << t;
            for (int t : {-1, -40, 100, 101, 250, 32767})
                QTest::addRow("%s %d", path, t) << QString::fromLatin1(path) << t;
        }
    }
    void everyThresholdMatchesTheRule()
    {
        QFETCH(QString, path);
        QFETCH(int, threshold);
        if (!usePath(path))
            QSKIP("the processor has no AVX2");
        constexpr int kBand = 4096;
        std::vector<int16_t> samples(2 * kBand);
        for (int i = 0; i < 2 * kBand; ++i)
            samples[size_t(i)] = int16_t(i - kBand);
        const int n = 2 * kBand;
        std::vector<uint8_t> out(n + 1), expected(static_cast<size_t>(n));
        for (int gain : gains()) {
            for (int i = 0; i < n; ++i)
                expected[size_t(i)] = uint8_t(::amplitudeToGray(int(samples[size_t(i)]) * gain, threshold));
            const GrayLevels levels(gain, threshold);
            for (bool reversed : {false, true}) {
                std::fill(out.begin(), out.end(), uint8_t(77));
                levels.levels(samples.data(), n, reversed, out.data());
                for (int j = 0; j < n; ++j)
                    if (out[size_t(reversed ? n - 1 - j : j)] != expected[size_t(j)])
                        QFAIL(qPrintable(QStringLiteral("gain %1 sample %2%3: %4, the rule %5")
                                             .arg(gain).arg(j - kBand).arg(reversed ? " (reversed)" : "")
                                             .arg(out[size_t(reversed ? n - 1 - j : j)]).arg(expected[size_t(j)])));
                QCOMPARE(out[size_t(n)], uint8_t(77)); // nothing written past the row
            }
            for (int i = 0; i < n; i += 3)
                if (levels(samples[size_t(i)]) != expected[size_t(i)])
                    QFAIL(qPrintable(QStringLiteral("gain %1 sample %2: one sample").arg(gain).arg(i - kBand)));
        }
    }

    // Every stored sample value, as whole rows in both orders and as rows whose length leaves a
    // remainder of the vector width at shifted starts; rows holding values only a damaged file
    // has, which the table takes one by one.
    void everySampleMatchesTheRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("threshold");
        for (const char *path : {"vector", "table"})
            for (int t : {0, 30, 99, 100, -1, 32767})
                QTest::addRow("%s %d", path, t) << QString::fromLatin1(path) << t;
    }
    void everySampleMatchesTheRule()
    {
        QFETCH(QString, path);
        QFETCH(int, threshold);
        if (!usePath(path))
            QSKIP("the processor has no AVX2");
        std::vector<int16_t> samples(65536);
        for (int i = 0; i < 65536; ++i)
            samples[size_t(i)] = int16_t(i - 32768);
        std::vector<uint8_t> out(65536 + 1), expected(65536);
        for (int gain : gains()) {
            for (int i = 0; i < 65536; ++i)
                expected[size_t(i)] = uint8_t(::amplitudeToGray(int(samples[size_t(i)]) * gain, threshold));
            const GrayLevels levels(gain, threshold);
            for (int i = 0; i < 65536; i += 97)
                if (levels(samples[size_t(i)]) != expected[size_t(i)])
                    QFAIL(qPrintable(QStringLiteral("gain %1 sample %2: one sample").arg(gain).arg(i - 32768)));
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
                    QCOMPARE(out[size_t(n)], uint8_t(77)); // nothing written past the row
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestGrayLevels)
#include "tst_graylevels.moc"
