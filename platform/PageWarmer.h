#pragma once
// Has the system fault memory in on a thread of its own while the program waits for the user,
// so that the first writes into it later find their pages ready: on a long recording the
// zeroing of fresh pages was two thirds of the first smart adjust. The pages are populated for
// writing without their contents being touched (Linux 5.14, MADV_POPULATE_WRITE), so the memory
// may be used meanwhile. Where the system has no such call nothing is done.

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

namespace platform {

class PageWarmer
{
public:
    struct Block {
        std::shared_ptr<const void> owner; // keeps the memory mapped while it is warmed
        void *data = nullptr;
        size_t bytes = 0;
    };

    PageWarmer() = default;
    ~PageWarmer();
    PageWarmer(const PageWarmer &) = delete;
    PageWarmer &operator=(const PageWarmer &) = delete;

    // Faults the blocks in, in their order, on threads of its own (a few: the system zeroes the
    // pages of each in parallel); a warming still running is stopped first.
    void start(std::vector<Block> blocks);
    // Stops between two steps (a few milliseconds) and joins; the blocks are let go.
    void stop();
    // Waits until the warming has ended.
    void wait();
    // Every block was faulted in (false while it runs, after a stop, where the system cannot).
    bool done() const { return m_done.load(); }

    // Faults every page of the block in for writing, contents unchanged; false where the system
    // cannot (the block then stays as it was).
    static bool populate(void *data, size_t bytes);

private:
    void run();

    std::vector<Block> m_blocks;
    std::vector<std::thread> m_threads;
    // The next step to take (block, then steps of it, in order) and how many threads still run.
    std::atomic<size_t> m_nextStep{0};
    std::atomic<int> m_running{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_done{false};
};

} // namespace platform
