// The in-place upgrade of a 1.0 file made from the input.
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
    const int result = fykAna_1_0_File2AnaFile_2_0(src);
    if (result != 0 && result != -1)
        __builtin_trap();
    if (result == -1) {
        // A refused upgrade leaves the file as it was.
        QFile f(src);
        if (!f.open(QIODevice::ReadOnly) || f.readAll() != QByteArray(reinterpret_cast<const char *>(data), int(size)))
            __builtin_trap();
    }
    fuzzsupport::clear();
    return 0;
}
