#pragma once
// How much memory this process can still take: the machine's physical memory, narrowed by the
// process's own limits (ulimit -v, ulimit -d) less what it already uses. The opening road
// compares a file's needs with it before reading, so that a file too large for the machine is
// refused with a message instead of ending the program when memory runs out.

#include <QtGlobal>

namespace platform {

// Bytes; never negative. When nothing can be learnt, a large value (no refusal on a guess).
qint64 availableMemoryBytes();

}
