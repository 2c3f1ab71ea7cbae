/*
 * Gets a preloaded shim into a process and sets its faults by name. A program can restart itself
 * under the shim through runPreloaded and then call set, or launch its own executable as a child
 * through start or run, passing settings in the environment. Whether the shim is present is
 * decided by looking up its fykFaultSet symbol.
 */
#include "FaultProbe.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <dlfcn.h>
#include <unistd.h>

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
                // The path runs from the first slash to the end of the maps line; the space
                // separates LD_PRELOAD entries.
                list = QString::fromLocal8Bit(line.mid(slash)) + QLatin1Char(' ');
                break;
            }
        }
    }
    return list + shim;
}

using SetFunction = void (*)(const char *, const char *);

SetFunction setFunction()
{
    return reinterpret_cast<SetFunction>(dlsym(RTLD_DEFAULT, "fykFaultSet"));
}

} // namespace

bool runPreloaded(const QString &shim, char **argv)
{
    // Reached on the second pass, after the execv below, or at once if the shim was already
    // loaded.
    if (setFunction()) {
        // Programs this one starts run without it.
        unsetenv("LD_PRELOAD");
        unsetenv("FYK_FAULT_REEXEC");
        return true;
    }
    if (qEnvironmentVariableIsSet("FYK_FAULT_REEXEC"))
        return false;   // preloaded, and still not there: do not loop
    // The maps of this process name the sanitizer runtime, if any, before the program starts.
    const QByteArray list = preloadList(shim).toLocal8Bit();
    setenv("LD_PRELOAD", list.constData(), 1);
    setenv("FYK_FAULT_REEXEC", "1", 1);
    // On success this does not return: main starts over with the same arguments.
    execv("/proc/self/exe", argv);
    return false;
}

bool set(const char *name, const QString &value)
{
    const SetFunction f = setFunction();
    if (!f)
        return false;
    f(name, value.toLocal8Bit().constData());
    return true;
}

void start(QProcess &child, const QString &shim, const QStringList &args, const QStringList &env)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("LD_PRELOAD"), preloadList(shim));
    // Splits at the first '=' only, so "A=b=c" sets A to "b=c". Entries here override inherited
    // ones, LD_PRELOAD included.
    for (const QString &kv : env)
        e.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
    child.setProcessEnvironment(e);
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--probe")} + args);
}

QString run(const QString &shim, const QStringList &args, const QStringList &env, int timeoutMs)
{
    QProcess p;
    start(p, shim, args, env);
    // A child that never started also lands here, but is not running and needs no kill.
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
