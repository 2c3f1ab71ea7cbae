// Reading a hole/trench file made from the input through the file layer: header, every group,
// every analysis record.
#include "FuzzSupport.h"

#include "core/FileOperation.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::quiet();
    return 0;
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
        while (op.readGroup(group) && groups < 100000)
            ++groups;
        int records = 0;
        while (op.readAnaData(rec) && records < 100000)
            ++records;
        op.countGroups();
        op.countRecords();
        op.readGroupAt(group, 0);
        op.readAnaDataAt(rec, 0);
        op.close();
    }
    return 0;
}
