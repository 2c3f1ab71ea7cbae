// The opening road's memory guard holds a document's needs against the memory free now: what the
// system has available (MemAvailable, the figure of /proc/meminfo), plus the freed memory the
// process keeps for its next use, narrowed by the process's limits; never against the machine's
// total, most of which other programs may be using. A file refused for it leaves the open
// document and reports both figures.
#include <QtTest>

#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <vector>

#include "common/DocumentChecks.h"
#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "platform/MemoryInfo.h"
#include "platform/MemoryReuse.h"
#include "tools/synth/Synth.h"

extern "C" void __lsan_do_leak_check() __attribute__((weak));

namespace {

using DocumentLoader::Status;

constexpr qint64 kMB = 1024 * 1024;
constexpr qint64 kGB = 1024 * kMB;

// The machine the next figures are read from, as the text of /proc/meminfo.
QByteArray g_meminfo;
QByteArray fakeMeminfo()
{
    return g_meminfo;
}

QByteArray meminfo(qint64 totalKB, qint64 availableKB)
{
    return QStringLiteral("MemTotal:       %1 kB\nMemFree:          204800 kB\nMemAvailable:   %2 kB\nBuffers:           10240 kB\n")
        .arg(totalKB)
        .arg(availableKB)
        .toLatin1();
}

// The figure the system gave, taken back out of the guard's (which adds what the process keeps).
qint64 systemPart(const platform::MemoryFigures &m)
{
    return m.systemAvailable - platform::freedMemoryKept();
}

} // namespace

class TestMemoryGuard : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        platform::setMeminfoReader(nullptr);
    }

    // The system's figure: MemAvailable; on kernels without it, free memory and the caches.
    void systemFigureFromMeminfo_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("available");
        QTest::newRow("8 GB, 1 GB available") << meminfo(8 * 1024 * 1024, 1024 * 1024) << kGB;
        QTest::newRow("no MemAvailable line") << QByteArray("MemTotal: 8388608 kB\nMemFree: 262144 kB\n"
                                                            "Buffers: 262144 kB\nCached: 524288 kB\n")
                                              << kGB;
        QTest::newRow("nothing available") << meminfo(8 * 1024 * 1024, 0) << qint64(0);
    }
    void systemFigureFromMeminfo()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, available);
        g_meminfo = text;
        platform::setMeminfoReader(fakeMeminfo);
        const platform::MemoryFigures m = platform::memoryFigures();
        // What the process keeps moves by a few allocations between the two readings.
        QVERIFY2(qAbs(systemPart(m) - available) < kMB, qPrintable(QString::number(systemPart(m))));
        QVERIFY(m.available <= m.systemAvailable);
    }

    // Memory the program frees and keeps for its next document counts as available: it is in
    // neither the system's free memory nor in need of it.
    void keptMemoryCountsAsAvailable()
    {
        if (&__lsan_do_leak_check != nullptr)
            QSKIP("a sanitizer's allocator keeps its own books");
        // As the program sets it at its start (every test program starts so too).
        platform::keepFreedMemory(platform::kKeptFreedMemory);
        g_meminfo = meminfo(8 * 1024 * 1024, 1024 * 1024);
        platform::setMeminfoReader(fakeMeminfo);
        const qint64 before = platform::availableMemoryBytes();
        {
            // Blocks of 1 MB, as a document's records and groups are, 256 MB in all.
            std::vector<std::unique_ptr<char[]>> blocks;
            for (int i = 0; i < 256; ++i) {
                blocks.emplace_back(new char[kMB]);
                std::memset(blocks.back().get(), 1, kMB);
            }
        }
        const qint64 after = platform::availableMemoryBytes();
        QVERIFY2(after - before >= 200 * kMB, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
    }

    // Three quarters of what is free now may go to a document (the system's free memory and what
    // the process keeps); the total does not count. share: the estimate as a part of what is
    // free, else the estimate in bytes.
    void guardHoldsTheEstimateAgainstTheFreeMemory_data()
    {
        QTest::addColumn<qint64>("totalKB");
        QTest::addColumn<qint64>("availableKB");
        QTest::addColumn<qint64>("estimate");
        QTest::addColumn<double>("share");
        QTest::addColumn<bool>("fits");
        const qint64 gbKB = 1024 * 1024;
        QTest::newRow("8 GB total, 1 GB free, 2 GB needed") << 8 * gbKB << gbKB << 2 * kGB << 0.0 << false;
        QTest::newRow("8 GB total, 6 GB free, 2 GB needed") << 8 * gbKB << 6 * gbKB << 2 * kGB << 0.0 << true;
        QTest::newRow("1 GB free, 90 % of the free memory needed") << 8 * gbKB << gbKB << qint64(0) << 0.9 << false;
        QTest::newRow("1 GB free, 70 % of the free memory needed") << 8 * gbKB << gbKB << qint64(0) << 0.7 << true;
    }
    void guardHoldsTheEstimateAgainstTheFreeMemory()
    {
        QFETCH(qint64, totalKB);
        QFETCH(qint64, availableKB);
        QFETCH(qint64, estimate);
        QFETCH(double, share);
        QFETCH(bool, fits);
        g_meminfo = meminfo(totalKB, availableKB);
        platform::setMeminfoReader(fakeMeminfo);
        if (share > 0)
            estimate = qint64(share * double(availableKB * 1024 + platform::freedMemoryKept()));
        qint64 available = 0;
        QCOMPARE(DocumentLoader::fitsInMemory(estimate, &available), fits);
        QVERIFY(available >= availableKB * 1024);
    }

    // A recording that would take 2 GB, on a machine of 8 GB with 1 GB free: refused before a
    // group is read, with both figures; the open document stays.
    void recordingLargerThanTheFreeMemoryIsRefused()
    {
        QTemporaryDir dir;
        const QString open = dir.filePath("open.fyk");
        QVERIFY(synth::writeFyk(open, synth::smallPlan(6, 64), synth::FileVersion::Ana20));
        FileHeaderPtr header = makeFileHeaderInfo();
        WaveGroupList groups;
        QCOMPARE(int(DocumentLoader::loadFyk(open, header, &groups).status), int(Status::Loaded));

        const QString large = dir.filePath("large.fyk");
        QVERIFY(documentchecks::writeSparseRaw(large, 8154));
        g_meminfo = meminfo(8 * 1024 * 1024, 1024 * 1024);
        platform::setMeminfoReader(fakeMeminfo);
        const DocumentLoader::FykResult r = DocumentLoader::loadFyk(large, header, &groups);
        QCOMPARE(int(r.status), int(Status::TooLarge));
        QVERIFY2(r.neededBytes >= 2 * kGB - 16 * kMB && r.neededBytes <= 2 * kGB + 64 * kMB,
                 qPrintable(QString::number(r.neededBytes)));
        // The 1 GB the system has free, and what the process keeps for reuse.
        const qint64 kept = platform::freedMemoryKept();
        QVERIFY2(qAbs(r.availableBytes - kept - kGB) < 16 * kMB, qPrintable(QStringLiteral("%1, %2 kept").arg(r.availableBytes).arg(kept)));
        QCOMPARE(CurrentFileInfo::instance()->groupCount(), 6);
        QCOMPARE(groups.size(), 6);

        // With 6 GB free the guard lets it pass (it is not opened here: 2 GB of zeros).
        g_meminfo = meminfo(8 * 1024 * 1024, 6 * 1024 * 1024);
        QVERIFY(DocumentLoader::fitsInMemory(r.neededBytes));
    }
};

QTEST_GUILESS_MAIN(TestMemoryGuard)
#include "tst_memoryguard.moc"
