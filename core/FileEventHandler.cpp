#include "FileEventHandler.h"

#include <QDebug>
#include <QFileDevice>
#include <QIODevice>
#include <QMutex>
#include <QWaitCondition>

FileEventHandler::FileEventHandler(QObject *parent)
    : QObject(parent)
{
}

void FileEventHandler::init(FileEventQueue *queue, QMutex *mutex, QWaitCondition *condition, QIODevice *file,
                            void *userData)
{
    m_pQueue = queue;
    m_pMutex = mutex;
    m_pCondition = condition;
    m_pFile = file;
    m_pUserData = userData;
}

void FileEventHandler::stop()
{
    m_bStop.store(true);
}

void FileEventHandler::start()
{
    m_bStop.store(false);
}

void FileEventHandler::resume()
{
    m_bStop.store(false);
}

void FileEventHandler::doFileEvent()
{
    if (!m_pQueue || !m_pMutex || !m_pCondition || !m_pFile) {
        qWarning("doFileEvent: not set up");
        return;
    }
    // The flag is not cleared here: a stop() that comes before the loop starts must still end
    // it (start() and resume() clear the flag).
    do {
        FileEventPtr event;
        m_pMutex->lock();
        // The flag is looked at under the mutex before sleeping, so a stop whose wake-up came
        // while this thread was busy is not slept through.
        if (m_pQueue->isEmpty() && !m_bStop.load())
            m_pCondition->wait(m_pMutex);
        if (!m_pQueue->isEmpty())
            event = m_pQueue->takeFirst();
        m_pMutex->unlock();

        if (!event || event->nCode != EventWriteBlock)
            continue; // nothing, or an event this writer does not handle
        if (!event->pGroup) {
            qWarning("doFileEvent: write event without a block");
            continue;
        }
        const qint64 size = qint64(sizeof(_wave_group_data));
        if (m_pFile->write(reinterpret_cast<const char *>(event->pGroup.data()), size) != size)
            qWarning("doFileEvent: writing a block failed: %s", qPrintable(m_pFile->errorString()));
        if (auto *fileDevice = qobject_cast<QFileDevice *>(m_pFile))
            fileDevice->flush();
    } while (!m_bStop.load());
}
