// A 1.0 file made from the input converted to raw beside it.
#include "FuzzSupport.h"

#include "core/FykFileConverter.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString src = fuzzsupport::fileFrom(data, size, QStringLiteral("in.fyk"));
    const int result = fykAnaFykFile2OrgFile(src);
    if (result != 0 && result != -1)
        __builtin_trap();
    fuzzsupport::clear();
    return 0;
}
