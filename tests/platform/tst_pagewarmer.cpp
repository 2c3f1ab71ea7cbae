// Memory faulted in ahead of its use: every page of the blocks is resident once the warming has
// ended, what was written into them stays (also what another thread writes while the pages are
// warmed), and the blocks' owners are let go when the warming ends or is stopped.
#include "platform/MemoryReuse.h"
#include "platform/PageWarmer.h"

#include <QtTest>

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A block from allocateLargeBlock, given back with its owner.
std::shared_ptr<unsigned char> largeBlock(size_t bytes)
{
    auto *p = static_cast<unsigned char *>(platform::allocateLargeBlock(bytes));
    return std::shared_ptr<unsigned char>(p, [bytes](unsigned char *q) { platform::releaseLargeBlock(q, bytes); });
}

// How many pages of the block the system holds in memory now (mincore).
size_t residentPages(const void *data, size_t bytes)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> state((bytes + page - 1) / page);
    if (mincore(const_cast<void *>(data), bytes, state.data()) != 0)
        return 0;
    size_t n = 0;
    for (unsigned char s : state)
        n += s & 1;
    return n;
}

size_t pagesOf(size_t bytes)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page;
}

} // namespace

class TstPageWarmer : public QObject
{
    Q_OBJECT

private slots:
    void everyPageIsResidentAndKeepsItsBytes()
    {
        const size_t sizes[] = {size_t(3) << 20, size_t(9) << 20 | 123};
        std::vector<std::shared_ptr<unsigned char>> blocks;
        std::vector<platform::PageWarmer::Block> warmed;
        for (size_t bytes : sizes) {
            blocks.push_back(largeBlock(bytes));
            QVERIFY(blocks.back());
            QCOMPARE(residentPages(blocks.back().get(), bytes), size_t(0));
            // A first and a last byte written before the warming.
            blocks.back().get()[0] = 0x11;
            blocks.back().get()[bytes - 1] = 0x22;
            warmed.push_back({blocks.back(), blocks.back().get(), bytes});
        }
        platform::PageWarmer warmer;
        warmer.start(warmed);
        warmer.wait();
        if (!warmer.done())
            QSKIP("the system cannot fault memory in ahead (MADV_POPULATE_WRITE, Linux 5.14)");
        for (size_t i = 0; i < blocks.size(); ++i) {
            QCOMPARE(residentPages(blocks[i].get(), sizes[i]), pagesOf(sizes[i]));
            QCOMPARE(int(blocks[i].get()[0]), 0x11);
            QCOMPARE(int(blocks[i].get()[sizes[i] - 1]), 0x22);
            QCOMPARE(int(blocks[i].get()[sizes[i] / 2]), 0);
        }
    }

    // The memory is in use while it is warmed (a run asked for before the warming ended): every
    // byte another thread writes meanwhile stays as written.
    void writesDuringTheWarmingStay()
    {
        const size_t bytes = size_t(64) << 20;
        std::shared_ptr<unsigned char> block = largeBlock(bytes);
        QVERIFY(block);
        platform::PageWarmer warmer;
        std::atomic<bool> go{false};
        std::thread writer([&] {
            while (!go.load()) {
            }
            // Every 512th byte, through the block, as the warming goes through it.
            for (size_t at = 0; at < bytes; at += 512)
                block.get()[at] = static_cast<unsigned char>(at / 512 % 251 + 1);
        });
        warmer.start({{block, block.get(), bytes}});
        go = true;
        writer.join();
        warmer.wait();
        for (size_t at = 0; at < bytes; at += 512)
            if (block.get()[at] != static_cast<unsigned char>(at / 512 % 251 + 1))
                QFAIL(qPrintable(QStringLiteral("byte %1 lost its value").arg(at)));
    }

    // The owners are let go when the warming ends and when it is stopped, so that memory their
    // holders give up is not kept by the warmer.
    void ownersAreLetGo()
    {
        for (bool stopAtOnce : {false, true}) {
            std::shared_ptr<unsigned char> block = largeBlock(size_t(32) << 20);
            std::weak_ptr<unsigned char> watch = block;
            platform::PageWarmer warmer;
            warmer.start({{block, block.get(), size_t(32) << 20}});
            block.reset();
            if (stopAtOnce)
                warmer.stop();
            else
                warmer.wait();
            QVERIFY(watch.expired());
        }
        // A warmer destroyed while it runs stops and joins.
        std::shared_ptr<unsigned char> block = largeBlock(size_t(64) << 20);
        std::weak_ptr<unsigned char> watch = block;
        {
            platform::PageWarmer warmer;
            warmer.start({{block, block.get(), size_t(64) << 20}});
            block.reset();
        }
        QVERIFY(watch.expired());
    }
};

QTEST_GUILESS_MAIN(TstPageWarmer)
#include "tst_pagewarmer.moc"
