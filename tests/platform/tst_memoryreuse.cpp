// Freed memory is kept for its next use, as the program sets it at its start (every test program
// starts so too): blocks of a few MB, the size of a search's working images, come from the heap
// and stay there once freed, so that the next use finds them instead of faulting fresh pages in.
// A large block taken for working images can have its pages faulted in all at once.

#include "platform/MemoryReuse.h"

#include <QtTest>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

extern "C" void __lsan_do_leak_check() __attribute__((weak));

class TstMemoryReuse : public QObject
{
    Q_OBJECT

private slots:
    void freedBlocksStayForTheNextUse()
    {
        if (&__lsan_do_leak_check != nullptr)
            QSKIP("a sanitizer's allocator has no such setting");
        constexpr size_t kBlock = 4 * 1024 * 1024;
        constexpr int kBlocks = 32;
        const struct mallinfo2 before = mallinfo2();
        std::vector<void *> blocks;
        for (int i = 0; i < kBlocks; ++i) {
            void *p = std::malloc(kBlock);
            QVERIFY(p);
            std::memset(p, 1, kBlock);
            blocks.push_back(p);
        }
        // Served from the heap, not mapped one by one.
        QVERIFY(mallinfo2().hblkhd - before.hblkhd < kBlock);
        for (void *p : blocks)
            std::free(p);
        // Kept: at least three quarters of what was freed stays free in the heap.
        const size_t kept = mallinfo2().fordblks - std::min(before.fordblks, mallinfo2().fordblks);
        QVERIFY2(kept >= kBlocks * kBlock / 4 * 3, qPrintable(QString::number(kept)));
    }

    // A populated block has every page in memory before anything is written into it; where the
    // system cannot populate, the call says so and the block is still usable.
    void populatedBlockIsInMemory()
    {
        constexpr size_t kBytes = 24 * 1024 * 1024 + 12345;
        void *block = platform::allocateLargeBlock(kBytes);
        QVERIFY(block);
        const size_t page = size_t(::sysconf(_SC_PAGESIZE));
        const size_t pages = (kBytes + page - 1) / page;
        std::vector<unsigned char> resident(pages);
        auto residentPages = [&] {
            if (::mincore(block, pages * page, resident.data()) != 0)
                return size_t(0);
            size_t n = 0;
            for (unsigned char r : resident)
                n += r & 1;
            return n;
        };
        QVERIFY(residentPages() < pages);
        if (!platform::populateBlock(block, kBytes)) {
            std::memset(block, 1, kBytes);
            platform::releaseLargeBlock(block, kBytes);
            QSKIP("this system cannot populate a block (Linux before 5.14)");
        }
        QCOMPARE(residentPages(), pages);
        // Writable as it is.
        std::memset(block, 7, kBytes);
        QCOMPARE(static_cast<unsigned char *>(block)[kBytes - 1], static_cast<unsigned char>(7));
        platform::releaseLargeBlock(block, kBytes);
        QVERIFY(!platform::populateBlock(nullptr, kBytes));
    }
};

QTEST_GUILESS_MAIN(TstMemoryReuse)
#include "tst_memoryreuse.moc"
