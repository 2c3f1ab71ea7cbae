/*
 * Allocates the shared records, either cleared for building from scratch or left uninitialised for
 * a reader that fills them itself.
 */
#include "FykRecords.h"

#include <cstring>

AnaDataPtr makeAnaDataInfo()
{
    AnaDataPtr rec(new _ana_data_info);
    std::memset(rec.data(), 0, sizeof(_ana_data_info));
    // Must follow the memset, which would otherwise turn the "none" mark into 0.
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

WaveGroupPtr makeWaveGroupForRead()
{
    return WaveGroupPtr(new _wave_group_data);
}

FileHeaderPtr makeFileHeaderInfo()
{
    FileHeaderPtr header(new _file_header_info);
    std::memset(header.data(), 0, sizeof(_file_header_info));
    return header;
}
