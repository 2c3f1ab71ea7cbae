#pragma once
// How much memory this process can take now: what the system has available at this moment
// (MemAvailable: free memory and the caches it can drop without swapping) and what the process
// keeps of its own freed memory for reuse, narrowed by the process's own limits (ulimit -v,
// ulimit -d) less what it already uses. The opening road compares a file's needs with it before
// reading, so that a file too large for the memory free now is refused with a message instead of
// driving the machine into swap or ending the program. The machine's total memory is no measure:
// other programs may be using most of it.

#include <QByteArray>
#include <QtGlobal>

namespace platform {

struct MemoryFigures {
    // Bytes this process can take now: the smaller of the two figures below that are known; a
    // large value when neither is (no refusal on a guess). Never negative.
    qint64 available = 0;
    // What the system has available now plus what this process keeps for reuse; -1 unknown.
    qint64 systemAvailable = -1;
    // What the process's own limits leave it (its kept memory included); -1 without a limit.
    qint64 limitLeft = -1;
};

MemoryFigures memoryFigures();
// memoryFigures().available.
qint64 availableMemoryBytes();
// What the system can give this process now for a block mapped on its own (allocateLargeBlock):
// the available memory without the freed memory the process keeps, which serves the
// allocator's own blocks only.
qint64 mappableMemoryBytes();

// Where the system's figures are read, as the text of /proc/meminfo. A test installs its own
// reader to stand for a machine whose memory is in use; null restores the system's.
using MeminfoReader = QByteArray (*)();
void setMeminfoReader(MeminfoReader reader);

}
