#include "MemoryInfo.h"

#include <QFile>

#include <algorithm>
#include <limits>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

#if !defined(_WIN32)
// A "Vm...: N kB" line of /proc/self/status, in bytes; -1 when it cannot be read.
qint64 statusBytes(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        const QList<QByteArray> parts = line.mid(prefix.size()).simplified().split(' ');
        bool ok = false;
        const qint64 kb = parts.value(0).toLongLong(&ok);
        return ok ? kb * 1024 : -1;
    }
    return -1;
}

// What a soft limit leaves beside the current use; max when there is no limit.
qint64 leftUnder(int resource, const char *usedKey)
{
    rlimit rl{};
    if (getrlimit(resource, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<qint64>::max();
    const qint64 used = std::max<qint64>(0, statusBytes(usedKey));
    const qint64 limit = rl.rlim_cur > rlim_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                                  : qint64(rl.rlim_cur);
    return std::max<qint64>(0, limit - used);
}
#endif

} // namespace

qint64 availableMemoryBytes()
{
    qint64 avail = std::numeric_limits<qint64>::max();
#if defined(_WIN32)
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    if (GlobalMemoryStatusEx(&status))
        avail = qint64(std::min<DWORDLONG>(status.ullTotalPhys, status.ullAvailVirtual));
#else
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        avail = qint64(pages) * pageSize;
    avail = std::min(avail, leftUnder(RLIMIT_AS, "VmSize"));
    avail = std::min(avail, leftUnder(RLIMIT_DATA, "VmData"));
#endif
    return avail;
}

}
