#include "FaultProbe.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace faultprobe {

namespace {

// The preload list: a sanitizer runtime the test runs under must come first.
QString preloadList(const QString &shim)
{
    QString list;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : maps.readAll().split('\n')) {
            const int slash = line.indexOf('/');
            if (slash >= 0 && line.contains("libasan.so")) {
                list = QString::fromLocal8Bit(line.mid(slash)) + QLatin1Char(' ');
                break;
            }
        }
    }
    return list + shim;
}

} // namespace

QString run(const QString &shim, const QStringList &args, const QStringList &env, int timeoutMs)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("LD_PRELOAD"), preloadList(shim));
    for (const QString &kv : env)
        e.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
    p.setProcessEnvironment(e);
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--probe")} + args);
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(5000);
        }
        return QStringLiteral("child failed: %1 %2")
            .arg(p.exitCode())
            .arg(QString::fromLocal8Bit(p.readAllStandardError().right(2000)));
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

} // namespace faultprobe
