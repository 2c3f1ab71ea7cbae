#pragma once
// A worker that drains a queue of file events and appends their wave-group blocks to an
// open device, sleeping on a condition variable while the queue is empty. The producer owns
// the queue, its mutex, the condition and the device; the loop runs in the thread that calls
// doFileEvent() (a dedicated worker thread).
//
// Blocks are written whole (32,772 bytes: depth and four slots of 4,096 samples), which is
// the layout FileOperation reads as kind 2, not the 8*S+4 group of a .fyk file: do not point
// this writer at a hole/trench file.
//
// Stopping: call stop(), then wake the condition while holding the mutex. The loop finishes
// the event it has taken and ends at the end of that pass.

#include <QList>
#include <QObject>
#include <QSharedPointer>

#include <atomic>
#include <cstdint>

#include "FykRecords.h"

class QIODevice;
class QMutex;
class QWaitCondition;

struct _file_event {
    int32_t nCode = 0;        // 0 = write the block; other codes are dropped
    WaveGroupPtr pGroup;
};
using FileEventPtr = QSharedPointer<_file_event>;
using FileEventQueue = QList<FileEventPtr>;

class FileEventHandler : public QObject
{
    Q_OBJECT
public:
    enum : int { EventWriteBlock = 0 };

    explicit FileEventHandler(QObject *parent = nullptr);

    void init(FileEventQueue *queue, QMutex *mutex, QWaitCondition *condition, QIODevice *file,
              void *userData);
    void stop();
    void start();
    void resume();
    bool isStopped() const { return m_bStop.load(); }

public slots:
    void doFileEvent();

private:
    FileEventQueue *m_pQueue = nullptr;
    QMutex *m_pMutex = nullptr;
    QWaitCondition *m_pCondition = nullptr;
    QIODevice *m_pFile = nullptr;
    void *m_pUserData = nullptr; // kept for the caller, not used here
    std::atomic<bool> m_bStop{false};
};
