#pragma once
// Memory for the copies of records that an edit of many records makes (the undo step keeps the
// records as they were), sized once for the open recording: one block for as many records as it
// has, in 2 MB pages where the system has them, handed out record by record and taken back when a
// copy is released. The first smart adjust after an open so writes its copies into memory that
// faults in fifty times cheaper than the heap's fresh 4 kB pages (most of a second for the 66 MB
// of a 2,000-point recording on a virtual machine), and later edits into the same memory again.
//
// A copy keeps the pool alive: a pool replaced for another recording is freed with its last
// copy. Copies may be released on any thread (an export's snapshot holds records).

#include "core/FykRecords.h"

#include <memory>
#include <mutex>
#include <vector>

class RecordPool
{
public:
    explicit RecordPool(int capacity);
    ~RecordPool();
    RecordPool(const RecordPool &) = delete;
    RecordPool &operator=(const RecordPool &) = delete;

    // An uninitialised record from pool, or one from the heap when the pool is used up or
    // could not have its block.
    static AnaDataPtr take(const std::shared_ptr<RecordPool> &pool);

    int capacity() const { return m_nCapacity; }
    int available() const;
    // The block the records are handed out from (null when the pool could not have one), and
    // its size.
    void *block() const { return m_pBlock; }
    size_t blockBytes() const { return size_t(m_nCapacity) * sizeof(_ana_data_info); }

private:
    void give(_ana_data_info *record);

    _ana_data_info *m_pBlock = nullptr;
    int m_nCapacity = 0;
    mutable std::mutex m_mutex;
    std::vector<_ana_data_info *> m_free;
};
