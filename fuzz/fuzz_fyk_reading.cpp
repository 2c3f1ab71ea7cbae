// Reading a hole/trench file made from the input through the file layer: header, every group,
// every analysis record; then the same file as headerless blocks.
#include "FuzzSupport.h"

#include "core/FileOperation.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::quiet();
    return 0;
}

namespace {

// The reads of a long file repeat those of a short one: at most this many per run keeps runs
// fast (at least 100 a second is the aim).
constexpr int kMaxReads = 64;

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzsupport::fileFrom(data, size, QStringLiteral("in.fyk"));
    FileHeaderPtr header = makeFileHeaderInfo();
    FileOperation op;
    if (op.open(path, FileOperation::ModeRead, FileOperation::KindFyk, header.data())) {
        WaveGroupPtr group = makeWaveGroupData();
        AnaDataPtr rec = makeAnaDataInfo();
        int groups = 0;
        while (groups < kMaxReads && op.readGroup(group))
            ++groups;
        int records = 0;
        while (records < kMaxReads && op.readAnaData(rec))
            ++records;
        op.countGroups();
        op.countRecords();
        op.readGroupAt(group, 0);
        op.readAnaDataAt(rec, 0);
        op.close();
    }
    // The same bytes as headerless 32,772-byte blocks (no header read, every block counts).
    FileOperation blocks;
    if (blocks.open(path, FileOperation::ModeRead, FileOperation::KindBlock, nullptr)) {
        WaveGroupPtr group = makeWaveGroupData();
        int n = 0;
        while (n < kMaxReads && blocks.readGroup(group))
            ++n;
        blocks.readGroupAt(group, 1);
        blocks.close();
    }
    return 0;
}
