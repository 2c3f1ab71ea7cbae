#include "FykRecords.h"

#include <cstring>

AnaDataPtr makeAnaDataInfo()
{
    AnaDataPtr rec(new _ana_data_info);
    std::memset(rec.data(), 0, sizeof(_ana_data_info));
    rec->nSampleLen = FIRST_WAVE_NONE;
    return rec;
}

WaveGroupPtr makeWaveGroupData()
{
    WaveGroupPtr group(new _wave_group_data);
    std::memset(group.data(), 0, sizeof(_wave_group_data));
    return group;
}

AnaDataPtr makeAnaDataForRead()
{
    return AnaDataPtr(new _ana_data_info);
}

WaveGroupPtr makeWaveGroupForRead(int sampleLen)
{
    WaveGroupPtr group(new _wave_group_data);
    const int s = sampleLen < 0 ? 0 : (sampleLen > MAX_SAMPLE_LEN ? MAX_SAMPLE_LEN : sampleLen);
    group->fDepth = 0.0f;
    for (int c = 0; c < CHANNEL_COUNT; ++c)
        std::memset(group->nData[c] + s, 0, size_t(MAX_SAMPLE_LEN - s) * sizeof(int16_t));
    return group;
}

FileHeaderPtr makeFileHeaderInfo()
{
    FileHeaderPtr header(new _file_header_info);
    std::memset(header.data(), 0, sizeof(_file_header_info));
    return header;
}
