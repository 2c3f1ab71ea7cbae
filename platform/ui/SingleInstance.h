#pragma once
// One running instance per user: a one-byte shared-memory segment under a fixed key.
//
// On Linux a System V segment outlives a process that crashed or was killed, and would refuse
// every later start. Before creating the segment the guard therefore attaches to any segment
// under the key and detaches again: the system removes a segment when its last user detaches,
// so a stale one goes away while a live instance's segment stays.

#include <QSharedMemory>
#include <QString>

class SingleInstanceGuard
{
public:
    explicit SingleInstanceGuard(const QString &key = defaultKey());
    ~SingleInstanceGuard() = default;

    // Creates the segment; false when another instance holds it.
    bool tryAcquire();
    bool isAcquired() const { return m_memory.isAttached(); }

    static QString defaultKey();

private:
    QSharedMemory m_memory;
};
