#include "MemoryReuse.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <climits>
#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace platform {

namespace {
#if defined(__GLIBC__)
// Blocks up to this size come from the heaps: the searches' working images of a long
// recording (a few MB each) are below it, the section images of one (25 MB at 2,000 points)
// above, so that those stay mapped on their own and the records keep the heaps to themselves.
constexpr int kLargestHeapBlock = 8 * 1024 * 1024;
#endif
}

void keepFreedMemory(qint64 bytes)
{
#if defined(__GLIBC__)
    if (bytes <= 0)
        return;
    // Setting the trim threshold also stops glibc raising its mmap threshold as large blocks
    // are freed, which would leave every working buffer over 128 KB (the searches' image
    // copies inside OpenCV) mapped and faulted in anew on each use; so the threshold is set
    // too. The model keeps the larger blocks it reuses (section images) itself.
    if (mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) != 1)
        qWarning("keepFreedMemory: the allocator refused an mmap threshold of %d bytes", kLargestHeapBlock);
    if (mallopt(M_TRIM_THRESHOLD, int(bytes > INT_MAX ? INT_MAX : bytes)) != 1)
        qWarning("keepFreedMemory: the allocator refused a trim threshold of %lld bytes", bytes);
#else
    Q_UNUSED(bytes)
#endif
}

qint64 freedMemoryKept()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    // The free chunks of every heap, the kept top included.
    return qint64(mallinfo2().fordblks);
#else
    return 0;
#endif
}

namespace {
constexpr size_t kHugePage = size_t(2) << 20;
size_t largeBlockBytes(size_t bytes)
{
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}
} // namespace

void *allocateLargeBlock(size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    const size_t size = largeBlockBytes(bytes);
#if defined(__linux__)
    // A page-aligned mapping a huge page larger, cut down to the aligned part.
    void *raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const uintptr_t start = uintptr_t(raw);
    const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    const uintptr_t end = start + size + kHugePage;
    if (end > aligned + size)
        munmap(reinterpret_cast<void *>(aligned + size), end - (aligned + size));
    // Without transparent huge pages the advice is refused and the block has small pages.
    madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void *>(aligned);
#else
    return ::operator new(size, std::align_val_t(64), std::nothrow);
#endif
}

bool populateBlock(void *block, size_t bytes)
{
    if (!block || bytes == 0)
        return false;
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    return madvise(block, largeBlockBytes(bytes), MADV_POPULATE_WRITE) == 0;
#else
    return false;
#endif
}

void releaseLargeBlock(void *block, size_t bytes)
{
    if (!block)
        return;
#if defined(__linux__)
    munmap(block, largeBlockBytes(bytes));
#else
    Q_UNUSED(bytes)
    ::operator delete(block, std::align_val_t(64));
#endif
}

}
