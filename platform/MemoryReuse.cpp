#include "MemoryReuse.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <climits>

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

}
