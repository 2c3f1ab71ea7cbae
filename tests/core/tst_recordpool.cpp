// The pool of record copies: copies come from its block until it is used up, then from the heap;
// a released copy's place is handed out again; copies outlive the pool's owner and may be
// released on another thread; a pool without room gives heap records.
#include "core/RecordPool.h"
#include "platform/MemoryReuse.h"

#include <QtTest>

#include <cstring>
#include <set>
#include <thread>

class TstRecordPool : public QObject
{
    Q_OBJECT
private slots:
    void copiesComeFromThePoolThenTheHeap()
    {
        auto pool = std::make_shared<RecordPool>(3);
        QCOMPARE(pool->capacity(), 3);
        QCOMPARE(pool->available(), 3);
        std::vector<AnaDataPtr> taken;
        for (int i = 0; i < 4; ++i) {
            taken.push_back(RecordPool::take(pool));
            QVERIFY(taken.back());
            // Every byte is the caller's: a whole record written and read back.
            std::memset(taken.back().data(), i + 1, sizeof(_ana_data_info));
        }
        QCOMPARE(pool->available(), 0);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(int(reinterpret_cast<const uchar *>(taken[size_t(i)].data())[sizeof(_ana_data_info) - 1]), i + 1);
        // Three places of one block, side by side; the fourth elsewhere.
        std::set<const _ana_data_info *> places;
        for (int i = 0; i < 3; ++i)
            places.insert(taken[size_t(i)].data());
        QCOMPARE(int(places.size()), 3);
        QCOMPARE(*places.rbegin() - *places.begin(), 2);
        QVERIFY(!places.count(taken[3].data()));

        const _ana_data_info *freed = taken[1].data();
        taken[1].reset();
        QCOMPARE(pool->available(), 1);
        AnaDataPtr again = RecordPool::take(pool);
        QCOMPARE(static_cast<const _ana_data_info *>(again.data()), freed);
        taken[3].reset(); // a heap record goes back to the heap
        QCOMPARE(pool->available(), 0);
    }

    // The model drops its pool for another recording while the history still holds copies:
    // they stay valid, and the pool goes with the last of them, which another thread may hold.
    void copiesOutliveTheOwnerAcrossThreads()
    {
        auto pool = std::make_shared<RecordPool>(8);
        std::weak_ptr<RecordPool> watch = pool;
        AnaDataPtr a = RecordPool::take(pool);
        QSharedPointer<const _ana_data_info> shared = RecordPool::take(pool);
        a->nDepthIndex = 7;
        pool.reset();
        QVERIFY(!watch.expired());
        QCOMPARE(a->nDepthIndex, 7);
        std::thread other([held = std::move(shared)]() mutable { held.reset(); });
        other.join();
        QVERIFY(!watch.expired());
        a.reset();
        QVERIFY(watch.expired());
    }

    // The block under a pool: whole, writable to its last byte, on a 2 MB boundary where the
    // system can give it 2 MB pages.
    void largeBlocksAreWholeAndAligned()
    {
        for (size_t bytes : {size_t(1), size_t(3) << 20, size_t(5000) * sizeof(_ana_data_info)}) {
            auto *block = static_cast<unsigned char *>(platform::allocateLargeBlock(bytes));
            QVERIFY(block);
#if defined(__linux__)
            QCOMPARE(reinterpret_cast<quintptr>(block) % (quintptr(2) << 20), quintptr(0));
#endif
            std::memset(block, 0x5a, bytes);
            QCOMPARE(int(block[bytes - 1]), 0x5a);
            platform::releaseLargeBlock(block, bytes);
        }
        QVERIFY(!platform::allocateLargeBlock(0));
        platform::releaseLargeBlock(nullptr, 10);
    }

    void poolWithoutRoomGivesHeapRecords()
    {
        for (int capacity : {0, -5}) {
            auto pool = std::make_shared<RecordPool>(capacity);
            QCOMPARE(pool->capacity(), 0);
            AnaDataPtr r = RecordPool::take(pool);
            QVERIFY(r);
            r->nSampleLen = 12;
            QCOMPARE(r->nSampleLen, 12);
        }
        AnaDataPtr none = RecordPool::take(std::shared_ptr<RecordPool>());
        QVERIFY(none);
    }
};

QTEST_GUILESS_MAIN(TstRecordPool)
#include "tst_recordpool.moc"
