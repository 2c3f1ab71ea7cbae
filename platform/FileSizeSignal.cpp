#include "FileSizeSignal.h"

#if !defined(_WIN32)
#include <csignal>
#endif

namespace platform {

void ignoreFileSizeSignal()
{
#if !defined(_WIN32)
    // Looked at on every call: a handler or disposition set later by someone else is respected.
    struct sigaction old {};
    if (sigaction(SIGXFSZ, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
        return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
#endif
}

}
