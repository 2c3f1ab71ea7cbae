#include "MemoryReuse.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <climits>

namespace platform {

void keepFreedMemory(qint64 bytes)
{
#if defined(__GLIBC__)
    if (bytes <= 0)
        return;
    // Setting the trim threshold also fixes glibc's mmap threshold at its default, so large
    // blocks (section images) are still mapped and unmapped on their own; the model keeps those.
    if (mallopt(M_TRIM_THRESHOLD, int(bytes > INT_MAX ? INT_MAX : bytes)) != 1)
        qWarning("keepFreedMemory: the allocator refused a trim threshold of %lld bytes", bytes);
#else
    Q_UNUSED(bytes)
#endif
}

}
