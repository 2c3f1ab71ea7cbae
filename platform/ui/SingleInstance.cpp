#include "platform/ui/SingleInstance.h"

#include "platform/DataDirs.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The display this process shows on, usable in a file name; empty without one.
QString displayTag()
{
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    const QString display = !wayland.isEmpty() ? SingleInstanceGuard::waylandDisplayKey(wayland)
                                               : SingleInstanceGuard::xDisplayKey(qEnvironmentVariable("DISPLAY"));
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._:-]"));
    return QString(display).replace(unsafe, QStringLiteral("_"));
}

}

QString SingleInstanceGuard::xDisplayKey(const QString &display)
{
    // [protocol/][host]:number[.screen]. The screens of one display belong to one server, so the
    // screen does not count. No host and the host "unix" both name the local server's unix
    // socket: one display. Any other host, "localhost" included, is a connection over the network
    // (an ssh forwarding is "localhost:10", a server other than the local ":10"), kept apart by
    // its name; names are not resolved, so two spellings of one remote host count as two.
    const QString text = display.trimmed();
    const int split = text.lastIndexOf(QLatin1Char(':'));
    if (split < 0)
        return text; // not a display name: taken as it is
    QString host = text.left(split);
    const QString rest = text.mid(split + 1);
    const int dot = rest.indexOf(QLatin1Char('.'));
    bool ok = false;
    const uint number = (dot < 0 ? rest : rest.left(dot)).toUInt(&ok);
    if (!ok)
        return text;
    // A socket path (it starts with "/") is a name of its own; else a "protocol/" may lead.
    QString protocol;
    const int slash = host.lastIndexOf(QLatin1Char('/'));
    if (!host.startsWith(QLatin1Char('/')) && slash >= 0) {
        protocol = host.left(slash).toLower();
        host = host.mid(slash + 1);
    }
    if (!host.startsWith(QLatin1Char('/')))
        host = host.toLower();
    if (host == QLatin1String("unix") || (host.isEmpty() && (protocol.isEmpty() || protocol == QLatin1String("unix"))))
        host.clear();
    else if (!protocol.isEmpty() && protocol != QLatin1String("unix"))
        host = protocol + QLatin1Char('/') + host;
    return host + QLatin1Char(':') + QString::number(number);
}

QString SingleInstanceGuard::waylandDisplayKey(const QString &display)
{
    // A relative name is a socket in the user's runtime folder; the same socket named by its
    // full path is the same display.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfo info(display);
    if (info.isAbsolute() && !runtime.isEmpty() && QDir(runtime) == QDir(info.absolutePath()))
        return info.fileName();
    return display;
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
