// Linked into every test program: the allocator is set as the program sets it at its start
// (freed memory kept for reuse), before anything is allocated, so that the roads the tests
// drive, and the opening road's memory guard, meet the memory the program has. Under a
// sanitizer's allocator, which has no such setting, nothing changes.

#include "platform/MemoryReuse.h"

extern "C" void __lsan_do_leak_check() __attribute__((weak));

namespace {

const bool kProgramMemory = [] {
    if (&__lsan_do_leak_check == nullptr)
        platform::keepFreedMemory(platform::kKeptFreedMemory);
    return true;
}();

} // namespace
