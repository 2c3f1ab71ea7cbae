// Version detection of whatever a file begins with.
#include "FuzzSupport.h"

#include "core/FykFileConverter.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int v = getFykFileVersion(fuzzsupport::fileFrom(data, size, QStringLiteral("in.fyk")));
    if (v < 0 || v > 3)
        __builtin_trap();
    return 0;
}
