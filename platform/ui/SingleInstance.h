#pragma once
// One running instance per user and display: a lock file in the user's runtime folder
// ($XDG_RUNTIME_DIR), named after the program's key and the display (its host and number, however
// spelt). Another user, or the same user on another display, starts normally.
//
// The kernel keeps no lock of a crashed or killed run: its lock file names a process that no
// longer runs, and the next start takes the lock over.

#include <QLockFile>
#include <QString>

#include <memory>

class SingleInstanceGuard
{
public:
    explicit SingleInstanceGuard(const QString &lockPath = defaultLockPath());
    ~SingleInstanceGuard();

    // Takes the lock; false only when another instance holds it (a folder that takes no lock
    // is logged and lets the start go on).
    bool tryAcquire();
    bool isAcquired() const { return m_lock && m_lock->isLocked(); }

    static QString defaultKey();
    // The user's runtime folder (else the settings folder) + key + display + ".lock".
    static QString defaultLockPath();
    // The key of an X display name: host and display number (":106", "localhost:10"); the
    // screen, and "unix" as the host, do not count. Text that is no display name stays as it is.
    static QString xDisplayKey(const QString &display);
    // The key of a Wayland display name: a socket in the runtime folder by its name alone.
    static QString waylandDisplayKey(const QString &display);

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
