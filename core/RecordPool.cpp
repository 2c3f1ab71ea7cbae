/*
 * Cuts one large block into record slots and lends them out through smart pointers whose deleter
 * destroys the record and puts its slot back on a mutex-guarded free list, with the heap as the
 * fallback.
 */
#include "core/RecordPool.h"

#include "platform/MemoryReuse.h"

#include <new>

RecordPool::RecordPool(int capacity)
{
    if (capacity <= 0)
        return;
    void *block = platform::allocateLargeBlock(size_t(capacity) * sizeof(_ana_data_info));
    if (!block)
        return;
    m_pBlock = static_cast<_ana_data_info *>(block);
    m_nCapacity = capacity;
    // Handed out from the start of the block: the pages in use stay together.
    m_free.reserve(size_t(capacity));
    // Pushed in reverse because take() pops from the back: with a capacity of 3 the slots leave in
    // the order 0, 1, 2.
    for (int i = capacity - 1; i >= 0; --i)
        m_free.push_back(m_pBlock + i);
}

RecordPool::~RecordPool()
{
    platform::releaseLargeBlock(m_pBlock, size_t(m_nCapacity) * sizeof(_ana_data_info));
}

AnaDataPtr RecordPool::take(const std::shared_ptr<RecordPool> &pool)
{
    _ana_data_info *slot = nullptr;
    if (pool) {
        std::lock_guard<std::mutex> lock(pool->m_mutex);
        if (!pool->m_free.empty()) {
            slot = pool->m_free.back();
            pool->m_free.pop_back();
        }
    }
    if (!slot)
        return AnaDataPtr(new _ana_data_info);
    std::shared_ptr<RecordPool> keep = pool;
    return AnaDataPtr(new (slot) _ana_data_info, [keep](_ana_data_info *record) { keep->give(record); });
}

int RecordPool::available() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_free.size());
}

void RecordPool::give(_ana_data_info *record)
{
    // Destroyed before the slot is listed: once the lock is released, another thread may construct
    // a new record there.
    record->~_ana_data_info();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_free.push_back(record);
}
