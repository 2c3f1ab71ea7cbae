#include "platform/ui/SingleInstance.h"

#include "platform/DataDirs.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The display this process shows on, usable in a file name (":0", "wayland-0"); empty without one.
QString displayTag()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._:-]"));
    return display.replace(unsafe, QStringLiteral("_"));
}

}

QString SingleInstanceGuard::defaultKey()
{
    return QStringLiteral("DTC_YAMAL_VFOZ_YXZOI_APS_LFVB_ZU_RV");
}

QString SingleInstanceGuard::defaultLockPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) // no usable runtime folder: the user's own settings folder
        dir = configDir();
    const QString display = displayTag();
    return QDir(dir).filePath(defaultKey() + (display.isEmpty() ? QString() : QLatin1Char('-') + display)
                              + QStringLiteral(".lock"));
}

SingleInstanceGuard::SingleInstanceGuard(const QString &lockPath)
    : m_path(lockPath)
{
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

bool SingleInstanceGuard::tryAcquire()
{
    if (isAcquired())
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_lock = std::make_unique<QLockFile>(m_path);
    // A live instance's lock never ages into a stale one; a dead one's is taken over by its pid.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    if (m_lock->error() == QLockFile::LockFailedError) {
        qDebug() << "SingleInstanceGuard: held by another instance ..." << m_path;
        return false;
    }
    // A folder that takes no lock is no other instance: the start goes on unguarded.
    qWarning("SingleInstanceGuard: cannot create the lock %s (error %d); starting without it",
             qUtf8Printable(m_path), int(m_lock->error()));
    return true;
}
