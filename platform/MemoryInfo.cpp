#include "MemoryInfo.h"

#include "MemoryReuse.h"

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

constexpr qint64 kUnlimited = std::numeric_limits<qint64>::max();

MeminfoReader g_meminfoReader = nullptr;

QByteArray systemMeminfo()
{
    QFile f(QStringLiteral("/proc/meminfo"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A "Key: N kB" line of a /proc file's text, in bytes; -1 when it is not there.
qint64 kilobyteLine(const QByteArray &text, const char *key)
{
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : text.split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        bool ok = false;
        const qint64 kb = line.mid(prefix.size()).simplified().split(' ').value(0).toLongLong(&ok);
        return ok && kb >= 0 && kb < kUnlimited / 1024 ? kb * 1024 : -1;
    }
    return -1;
}

#if !defined(_WIN32)
// What the system can give now, in bytes; -1 unknown. Kernels before 3.14 have no MemAvailable:
// free memory and the page cache stand for it there.
qint64 systemAvailableNow()
{
    const QByteArray meminfo = g_meminfoReader ? g_meminfoReader() : systemMeminfo();
    const qint64 available = kilobyteLine(meminfo, "MemAvailable");
    if (available >= 0)
        return available;
    const qint64 free = kilobyteLine(meminfo, "MemFree");
    if (free >= 0)
        return free + std::max<qint64>(0, kilobyteLine(meminfo, "Buffers"))
            + std::max<qint64>(0, kilobyteLine(meminfo, "Cached"));
    // Without /proc: the physical memory, as the last resort.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : -1;
}

// What a soft limit leaves beside the current use (a "Vm...:" line of /proc/self/status);
// kUnlimited when there is no limit.
qint64 leftUnder(int resource, const char *usedKey)
{
    rlimit rl{};
    if (getrlimit(resource, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY)
        return kUnlimited;
    QFile status(QStringLiteral("/proc/self/status"));
    const qint64 used = status.open(QIODevice::ReadOnly) ? std::max<qint64>(0, kilobyteLine(status.readAll(), usedKey)) : 0;
    const qint64 limit = rl.rlim_cur > rlim_t(kUnlimited) ? kUnlimited : qint64(rl.rlim_cur);
    return std::max<qint64>(0, limit - used);
}
#endif

} // namespace

void setMeminfoReader(MeminfoReader reader)
{
    g_meminfoReader = reader;
}

MemoryFigures memoryFigures()
{
    MemoryFigures m;
    // Freed memory the process keeps is no longer in the system's figure and still counts in
    // its own use: it serves the next allocations in both.
    const qint64 kept = freedMemoryKept();
#if defined(_WIN32)
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    if (GlobalMemoryStatusEx(&status)) {
        m.systemAvailable = qint64(status.ullAvailPhys) + kept;
        m.limitLeft = qint64(status.ullAvailVirtual);
    }
#else
    const qint64 system = systemAvailableNow();
    if (system >= 0)
        m.systemAvailable = system + kept;
    const qint64 left = std::min(leftUnder(RLIMIT_AS, "VmSize"), leftUnder(RLIMIT_DATA, "VmData"));
    if (left != kUnlimited)
        m.limitLeft = left + kept;
#endif
    m.available = kUnlimited;
    if (m.systemAvailable >= 0)
        m.available = std::min(m.available, m.systemAvailable);
    if (m.limitLeft >= 0)
        m.available = std::min(m.available, m.limitLeft);
    return m;
}

qint64 availableMemoryBytes()
{
    return memoryFigures().available;
}

qint64 mappableMemoryBytes()
{
    const qint64 kept = freedMemoryKept();
    const qint64 available = memoryFigures().available;
    return available == kUnlimited ? available : std::max<qint64>(0, available - kept);
}

}
