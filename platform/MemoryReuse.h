#pragma once
// Memory the process frees is kept for its next use, up to a bound. Opening a recording
// fills some hundred megabytes of records, groups and images; when the previous recording's
// memory has gone back to the system, every page of the next one is faulted in again, which
// costs more than the decoding itself. Called once at start, before the first open.

#include <QtGlobal>

#include <cstddef>

namespace platform {

// Keeps up to `bytes` of freed memory at the top of the allocator's heaps instead of
// returning it to the system, and serves blocks of up to a few megabytes from the heaps
// rather than mapping each anew; 0 leaves the allocator's own policy. Where the allocator
// offers no such setting nothing changes.
void keepFreedMemory(qint64 bytes);

// Freed memory the allocator holds for the next use instead of the system (bytes); 0 where the
// allocator cannot say.
qint64 freedMemoryKept();

// A block of at least `bytes` for large working memory, laid out so that the system can back it
// with 2 MB pages (Linux: aligned to them and advised so): its first writes then fault once per
// 2 MB instead of once per 4 kB, which on a virtual machine made the first fill of 100 MB fifty
// times cheaper. Null when no memory is to be had. Given back with releaseLargeBlock.
void *allocateLargeBlock(size_t bytes);
void releaseLargeBlock(void *block, size_t bytes);
// Faults every page of a block in at once (Linux 5.14 and later), far cheaper than a fault per
// page as its first writes would take: on a virtual machine each fault is a trip through the
// hypervisor. False where the system cannot; the first writes then fault the pages in.
bool populateBlock(void *block, size_t bytes);

// The bound the program uses: enough for a long recording's records and groups, small beside
// what the opening road's memory guard allows.
constexpr qint64 kKeptFreedMemory = 512LL * 1024 * 1024;

}
