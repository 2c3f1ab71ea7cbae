// Decoding a raw group (and encoding it back) with a header and samples from the input.
#include "FuzzSupport.h"

#include "core/SampleCodec.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 32)
        return 0;
    FileHeaderPtr header = makeFileHeaderInfo();
    // The fields decoding reads: S, spacing, wall distances, sample width.
    std::memcpy(&header->fyk.nSampleLen, data, 2);
    std::memcpy(&header->fyk.fEncoderSpacing, data + 2, 4);
    std::memcpy(reinterpret_cast<char *>(&header->fyk) + offsetof(_fyk_file_header, fWallDistance), data + 6, 16);
    header->fyk.b16BitSample = data[22] & 1;
    WaveGroupPtr group = makeWaveGroupData();
    std::memcpy(&group->fDepth, data + 23, 4);
    const size_t samples = size - 27;
    std::memcpy(group->nData, data + 27, samples < sizeof group->nData ? samples : sizeof group->nData);

    AnaDataPtr rec = makeAnaDataInfo();
    if (orgGroupToAnaData(rec, group, header)) {
        const int S = header->fyk.nSampleLen;
        for (int k = 0; k < CHANNEL_COUNT; ++k)
            for (int j = 0; j < S; ++j)
                if (rec->nData[k][j] < -2448 || rec->nData[k][j] > 2450 || rec->nFirstWavePos[k] < 0 || rec->nFirstWavePos[k] > S)
                    __builtin_trap();
    }
    // The inverse takes the record's own sample count, whatever it holds.
    std::memcpy(&rec->nSampleLen, data + 10, 4);
    anaDataToOrgGroup(group, rec, header);
    return 0;
}
