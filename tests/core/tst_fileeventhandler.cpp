/*
 * Runs the block writer's loop on a second thread against an in-memory buffer and checks which
 * queued events arrive there as bytes. The Rig owns the queue, mutex and condition that both
 * threads share: a test pushes events under the mutex, requests a stop and joins the thread before
 * it looks at the bytes. Events with code 0 come out as 32772-byte blocks in queue order, while
 * one with code 7 leaves nothing.
 */
#include <QtTest>

#include <QBuffer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <cstring>

#include "core/FileEventHandler.h"

// The queued block writer drains the producer's queue on its own thread.
class TestFileEventHandler : public QObject
{
    Q_OBJECT
private:
    static FileEventPtr event(int code, float depth)
    {
        FileEventPtr e(new _file_event);
        e->nCode = code;
        e->pGroup = makeWaveGroupData();
        e->pGroup->fDepth = depth;
        for (int c = 0; c < CHANNEL_COUNT; ++c)
            e->pGroup->nData[c][MAX_SAMPLE_LEN - 1] = int16_t(c + 1); // the slot tails are written too
        return e;
    }

    // The handler gets pointers to the members above it, so it is declared last and destroyed
    // first.
    struct Rig {
        FileEventQueue queue;
        QMutex mutex;
        QWaitCondition condition;
        QByteArray bytes;
        QBuffer buffer{&bytes};
        FileEventHandler handler;
        QThread *thread = nullptr;

        Rig()
        {
            buffer.open(QIODevice::WriteOnly);
            handler.init(&queue, &mutex, &condition, &buffer, nullptr);
        }
        ~Rig()
        {
            // The loop uses the members, so the thread is stopped and joined here, before any of
            // them is destroyed.
            if (thread) {
                stop();
                thread->wait();
                delete thread;
            }
        }
        void run()
        {
            thread = QThread::create([this] { handler.doFileEvent(); });
            thread->start();
        }
        void push(const FileEventPtr &e)
        {
            QMutexLocker lock(&mutex);
            queue.append(e);
            condition.wakeAll();
        }
        void stop()
        {
            // The stop is requested before the wake, so a loop woken by it already finds the
            // request.
            handler.stop();
            QMutexLocker lock(&mutex);
            condition.wakeAll();
        }
        // Generous: only a loop that never ends fails this.
        bool finished() { return thread->wait(10000); }
    };

private slots:
    void writesWholeBlocksAndDropsOtherCodes()
    {
        Rig rig;
        rig.run();
        rig.push(event(0, 1.5f));
        rig.push(event(7, 2.5f));
        rig.push(event(0, 3.5f));
        // The queue drains before stopping: a stop ends the loop after the current pass only.
        QTRY_VERIFY_WITH_TIMEOUT([&] { QMutexLocker l(&rig.mutex); return rig.queue.isEmpty(); }(), 10000);
        rig.stop();
        // Joining first means the writer is done with the buffer when its bytes are read.
        QVERIFY(rig.finished());
        // Three events went in, but the one with code 7 adds nothing: 2 * 32772 = 65544 bytes.
        QCOMPARE(rig.bytes.size(), 2 * 32772);
        const FileEventPtr first = event(0, 1.5f);
        const FileEventPtr third = event(0, 3.5f);
        QCOMPARE(rig.bytes.left(32772), QByteArray(reinterpret_cast<const char *>(first->pGroup.data()), 32772));
        QCOMPARE(rig.bytes.mid(32772), QByteArray(reinterpret_cast<const char *>(third->pGroup.data()), 32772));
    }

    void stopEndsAnIdleLoop()
    {
        Rig rig;
        rig.run();
        rig.stop();
        QVERIFY(rig.finished());
        QCOMPARE(rig.bytes.size(), 0);
    }

    // A stop requested before the loop begins still ends it.
    void stopBeforeTheLoopStarts()
    {
        Rig rig;
        rig.push(event(0, 1.0f));
        rig.handler.stop();
        rig.run();
        QVERIFY(rig.finished());
        QCOMPARE(rig.bytes.size(), 32772); // the event it took is finished first
        QVERIFY(rig.handler.isStopped());
        rig.handler.start();
        QVERIFY(!rig.handler.isStopped());
        rig.handler.stop();
        rig.handler.resume();
        QVERIFY(!rig.handler.isStopped());
        rig.handler.stop();
    }

    void withoutSetupNothingRuns()
    {
        FileEventHandler handler;
        QTest::ignoreMessage(QtWarningMsg, "doFileEvent: not set up");
        handler.doFileEvent();
        // The slot must be the first of the class's own meta methods; an unknown slot would give
        // -1 and fail here too.
        QCOMPARE(handler.metaObject()->indexOfSlot("doFileEvent()") - handler.metaObject()->methodOffset(), 0);
    }
};

QTEST_GUILESS_MAIN(TestFileEventHandler)
#include "tst_fileeventhandler.moc"
