// Freed memory is kept for its next use, as the program sets it at its start (every test program
// starts so too): blocks of a few MB, the size of a search's working images, come from the heap
// and stay there once freed, so that the next use finds them instead of faulting fresh pages in.

#include <QtTest>

#include <malloc.h>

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
};

QTEST_GUILESS_MAIN(TstMemoryReuse)
#include "tst_memoryreuse.moc"
