/*
 * Gives the instruction level that fast paths may use, the smaller of what the processor has and a
 * cap held in one atomic. The first call of level reads the cap from the environment unless setCap
 * has stored one before. After that the environment is not read again.
 */
#include "CpuLevel.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <atomic>

namespace cpu {

namespace {

// -1 until the environment has been read.
std::atomic<int> g_cap{-1};

int capFromEnvironment()
{
    const QByteArray text = qgetenv("FYK_CPU_LEVEL").trimmed().toLower();
    if (text.isEmpty() || text == "avx2")
        return int(Level::Avx2);
    if (text == "ssse3")
        return int(Level::Ssse3);
    if (text == "scalar")
        return int(Level::Scalar);
    qWarning("FYK_CPU_LEVEL=%s is none of scalar, ssse3, avx2: the processor's own level is used", text.constData());
    return int(Level::Avx2);
}

} // namespace

Level processorLevel()
{
#if defined(__x86_64__) || defined(__i386__)
    static const Level detected = __builtin_cpu_supports("avx2")    ? Level::Avx2
                                  : __builtin_cpu_supports("ssse3") ? Level::Ssse3
                                                                    : Level::Scalar;
    return detected;
#else
    return Level::Scalar;
#endif
}

Level level()
{
    int cap = g_cap.load(std::memory_order_relaxed);
    if (cap < 0) {
        cap = capFromEnvironment();
        int unread = -1;
        if (!g_cap.compare_exchange_strong(unread, cap))
            cap = unread; // a test has set it meanwhile
    }
    // The cap can lower the level but not raise it: Avx2 (2) on a processor with Ssse3 (1) gives
    // 1.
    return Level(std::min(cap, int(processorLevel())));
}

void setCap(Level cap)
{
    g_cap.store(int(cap));
}

} // namespace cpu
