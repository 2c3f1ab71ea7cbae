#include "PageWarmer.h"

#include <algorithm>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
#endif

namespace platform {

namespace {
// One step of the warming, a large page: the system holds the process's memory map while it
// fills one, and the window's own mappings (a new image) wait for that; a stop waits no longer.
constexpr size_t kStep = size_t(2) << 20;
// At most this many threads, and half the processors: the rest stay for the user's work.
constexpr unsigned kThreads = 4;
} // namespace

PageWarmer::~PageWarmer()
{
    stop();
}

bool PageWarmer::populate(void *data, size_t bytes)
{
#if defined(__linux__)
    if (!data || bytes == 0)
        return true;
    // madvise wants the start on a page; the range is widened to it (populating a page that
    // holds the block's first byte changes nothing in it either).
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t start = uintptr_t(data) & ~(page - 1);
    return madvise(reinterpret_cast<void *>(start), bytes + (uintptr_t(data) - start), MADV_POPULATE_WRITE) == 0;
#else
    (void)data;
    (void)bytes;
    return false;
#endif
}

void PageWarmer::start(std::vector<Block> blocks)
{
    stop();
    m_blocks = std::move(blocks);
    m_nextStep = 0;
    m_stop = false;
    m_failed = false;
    m_done = false;
    const unsigned threads = std::max(1u, std::min(kThreads, std::thread::hardware_concurrency() / 2));
    m_running = int(threads);
    for (unsigned t = 0; t < threads; ++t)
        m_threads.emplace_back([this] { run(); });
}

void PageWarmer::run()
{
    // Steps are numbered through the blocks in their order; each thread takes the next one.
    for (;;) {
        if (m_stop.load() || m_failed.load())
            break;
        size_t step = m_nextStep.fetch_add(1);
        const Block *block = nullptr;
        for (const Block &b : m_blocks) {
            const size_t steps = (b.bytes + kStep - 1) / kStep;
            if (step < steps) {
                block = &b;
                break;
            }
            step -= steps;
        }
        if (!block)
            break;
        const size_t at = step * kStep;
        // Not on this system, or the memory could not be had: left as it is.
        if (!populate(static_cast<char *>(block->data) + at, std::min(kStep, block->bytes - at)))
            m_failed = true;
    }
    if (m_running.fetch_sub(1) == 1) {
        m_done = !m_stop.load() && !m_failed.load();
        // The last thread lets the blocks go: memory their owners give up meanwhile is not kept.
        m_blocks.clear();
    }
}

void PageWarmer::stop()
{
    m_stop = true;
    wait();
}

void PageWarmer::wait()
{
    for (std::thread &t : m_threads)
        t.join();
    m_threads.clear();
}

} // namespace platform
