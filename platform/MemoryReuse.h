#pragma once
// Memory the process frees is kept for its next use, up to a bound. Opening a recording
// fills some hundred megabytes of records, groups and images; when the previous recording's
// memory has gone back to the system, every page of the next one is faulted in again, which
// costs more than the decoding itself. Called once at start, before the first open.

#include <QtGlobal>

namespace platform {

// Keeps up to `bytes` of freed memory at the top of the allocator's heaps instead of
// returning it to the system, and serves blocks of up to a few megabytes from the heaps
// rather than mapping each anew; 0 leaves the allocator's own policy. Where the allocator
// offers no such setting nothing changes.
void keepFreedMemory(qint64 bytes);

// Freed memory the allocator holds for the next use instead of the system (bytes); 0 where the
// allocator cannot say.
qint64 freedMemoryKept();

// The bound the program uses: enough for a long recording's records and groups, small beside
// what the opening road's memory guard allows.
constexpr qint64 kKeptFreedMemory = 512LL * 1024 * 1024;

}
