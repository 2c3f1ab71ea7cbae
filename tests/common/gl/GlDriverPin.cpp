// Linked into the OpenGL tests only. The GLX loader unloads Mesa's DRI driver when the display
// closes, before the leak check at exit; the driver's own allocations would then be reported
// from a module that is gone, which no suppression can name. Loading the driver first, never
// to be unloaded, keeps it and its allocations in place, so the leak check stays on for
// everything else the tests run.

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace {

struct DriverPin {
    DriverPin()
    {
        const char *const dirs[] = {std::getenv("LIBGL_DRIVERS_PATH"), FYK_DRI_DIR, "/usr/lib/dri"};
        for (const char *dir : dirs) {
            if (!dir || !*dir)
                continue;
            const std::string path = std::string(dir) + "/swrast_dri.so";
            if (dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE))
                return;
        }
    }
};

const DriverPin pin;

} // namespace
