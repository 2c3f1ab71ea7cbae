// Reading a sediment file made from the input through the file layer: header and points.
#include "FuzzSupport.h"

#include "core/FileOperation.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::quiet();
    return 0;
}

// Sends the input through the file reader and then straight to the layout calculation, which runs
// even when the file did not open.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzsupport::fileFrom(data, size, QStringLiteral("in.tcz"));
    FileHeaderPtr header = makeFileHeaderInfo();
    header->nFileKind = 1;
    FileOperation op;
    if (op.open(path, FileOperation::ModeRead, FileOperation::KindCz, header.data())) {
        CzPointPtr point(new _cz_point_info);
        int points = 0;
        // One point object serves every read, and the cap ends the loop on inputs that yield very
        // many points.
        while (op.readCzData(point) && points < 100000)
            ++points;
        op.close();
    }
    // The point count is whatever the header holds after the open attempt; the result is dropped,
    // as only the call itself is exercised.
    FileOperation::czLayout(qint64(size), header->cz.nCzPointCount,
                            FileOperation::czReservedBlank(reinterpret_cast<const char *>(data), qint64(size)));
    return 0;
}
