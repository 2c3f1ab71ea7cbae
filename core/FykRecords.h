#pragma once
// The packed records of the instrument's data files and their in-memory forms.
// Every record is written to and read from disk byte for byte (little-endian), so the
// layouts below are checked at compile time against the file format.

#include <cstddef>
#include <cstdint>

#include <QList>
#include <QSharedPointer>
#include <QVector>

// Sizes of the file layouts.
constexpr int FILE_HEAD_SIZE = 10240;      // hole/trench header, and the sediment header
constexpr int CZ_OLD_HEAD_SIZE = 256;      // the older sediment header form
constexpr int MAX_SAMPLE_LEN = 4096;       // samples per channel at most
constexpr int CHANNEL_COUNT = 4;
constexpr int ANA_DATA_SIZE = 33868;       // one analysis record on disk
constexpr int ANA_INFO_V1_SIZE = 5256;     // the version 1.0 analysis structure
constexpr int ANA_INFO_V1_VERSION = 0x10000;
constexpr uint32_t ANA_INFO_V1_END_MARK = 0xAA55AA55u;
constexpr int ANA_PART_OFFSET = 368;       // first byte of the analysis part in the header
constexpr int ANA_PART_SIZE = 5216;        // analysis part = data block of the 1.0 structure
constexpr int ANA_V1_BLOCK_OFFSET = 32;    // data block inside the 1.0 structure
constexpr int ANA_V1_TO_HEADER = ANA_PART_OFFSET - ANA_V1_BLOCK_OFFSET; // 336
constexpr int CZ_POINT_SIZE = 12;
constexpr int CZ_MAX_POINT_COUNT = 10000;
constexpr int FIRST_WAVE_NONE = -100;      // first-wave position "none", and a fresh record's S
constexpr int REPORT_OPTION_COUNT = 22;

// On-disk size of one raw wave group for S samples per channel.
constexpr int groupSizeFor(int sampleLen) { return 8 * sampleLen + 4; }
// On-disk size of one version 1.0 point record for S samples per channel.
constexpr int v1PointSizeFor(int sampleLen) { return 8 * sampleLen + 68; }

// Directions after decoding: 0 Y', 1 X, 2 Y, 3 X'. Direction k takes raw channel kRawChannelOfDirection[k].
constexpr int kRawChannelOfDirection[CHANNEL_COUNT] = {3, 0, 1, 2};
// fWallDistance / nWallDistanceMM are stored in the order X, X', Y, Y': element i is direction kDirectionOfWallIndex[i].
constexpr int kDirectionOfWallIndex[CHANNEL_COUNT] = {1, 3, 2, 0};

// Version texts (24 bytes at offset 0 of every hole/trench file).
namespace FykVersionText {
constexpr const char *Raw16 = "KAROVLIN ORG VER20170821";
constexpr const char *Raw16Old = "KAROVLIN ORG VER20150625";
constexpr const char *Raw14 = "KAROVLIN A14";
constexpr const char *Ana10 = "KAROVLIN FYK VER20170821";
constexpr const char *Ana20 = "KAROVLIN FYK VER20240101";
constexpr const char *Ana20Date = "20240101";
}

// Version codes of a hole/trench file.
enum FykFileVersion : int {
    FykVersionInvalid = 0,
    FykVersionRaw = 1,
    FykVersionAna10 = 2,
    FykVersionAna20 = 3,
};

#pragma pack(push, 1)

// The dry (air) parameter set; the header holds it at 348 and a copy at 988.
struct _dry_param_set {
    int16_t nDrySampleRate;   // kHz
    int16_t nDryDelay;        // us
    float fDrySoundSpeed;     // m/s
    int16_t nDryZeroOffset;   // us
    int16_t nReserved;
    int32_t nDryStart;        // first wave group of the dry part
    int32_t nDryCount;        // wave groups of the dry part
};

// The 10,240-byte header of a hole/trench file (.fyk): raw part 0..367, analysis part
// 368..5583 (the data block of the 1.0 structure), reserved zeros after it.
struct _fyk_file_header {
    // ---- raw part
    char szVersion[24];             // 0
    char szProject[50];             // 24
    char szNumber[50];              // 74
    int16_t nSampleLen;             // 124
    int16_t nSampleRate;            // 126  kHz, mud set
    float fEncoderSpacing;          // 128  mm per depth index
    int16_t nDelay;                 // 132  us, mud set
    uint8_t nPointSpacing;          // 134
    uint8_t nReserved135;           // 135
    float fProbeDiameter;           // 136  mm
    float fDesignDepth;             // 140  m
    float fDesignDiameter;          // 144  m
    float fBuildDepth;              // 148  m
    float fMeasureDepth;            // 152  m
    float fSoundSpeed;              // 156  m/s in mud
    uint8_t nHoleMode;              // 160
    uint8_t nHoleType;              // 161
    uint8_t nReserved162[2];        // 162
    int32_t nGroupCount;            // 164
    int32_t nTestTime[5];           // 168  year, month, day, hour, minute
    int32_t nTestTimeCopy[5];       // 188
    int32_t nMoveDirection;         // 208
    float fWallDistance[4];         // 212  order X, X', Y, Y'
    int32_t nXDirection;            // 228
    int16_t nPoleLength;            // 232
    uint8_t nReserved234[2];        // 234
    int32_t nCZDepthMM;             // 236
    float fReserved240;             // 240
    int16_t nZeroOffset;            // 244  us, mud set
    char szReserved246[50];         // 246
    char szReserved296[50];         // 296
    uint8_t b16BitSample;           // 346
    uint8_t nReserved347;           // 347
    int16_t nDrySampleRate;         // 348
    int16_t nDryDelay;              // 350
    float fDrySoundSpeed;           // 352
    int16_t nDryZeroOffset;         // 356
    uint8_t nReserved358[2];        // 358
    int32_t nDryStart;              // 360
    int32_t nDryCount;              // 364
    // ---- analysis part (a raw header written by this system holds the raw tail here)
    char szProjectCopy[50];         // 368  (raw tail: nRawTailTime int32[5] at 368, zero int32 at 388)
    uint8_t nReserved418[30];       // 418
    char szNumberCopy[50];          // 448
    char szDeviceType[50];          // 498
    char szTestMethod[50];          // 548
    char szUnit[80];                // 598
    char szName[50];                // 678
    char szDeviceName[50];          // 728
    uint8_t nReserved778[2];        // 778
    float dLevel;                   // 780  m
    int32_t nCreateTime;            // 784  s since 1970 UTC
    uint8_t nReserved788[8];        // 788
    char szTestDate[23];            // 796  "yyyy-MM-dd hh:mm"
    char szTitle[61];               // 819
    float dDepth;                   // 880  m
    int16_t nDiameter;              // 884  mm
    int16_t nReserved886;           // 886  default 100
    int16_t nProbeDiameter;         // 888  mm
    uint8_t nReserved890[2];        // 890
    float fBuildDepthAna;           // 892  m
    int16_t nPoleLengthCopy;        // 896
    int16_t nSquareSide1;           // 898  mm
    int16_t nSquareSide2;           // 900  mm
    uint8_t nReserved902[10];       // 902
    uint8_t nReserved912;           // 912  default 1
    uint8_t nReserved913[3];        // 913
    float fReserved916;             // 916  default 355.0
    float fReserved920;             // 920  default 1.5
    uint8_t nReserved924[20];       // 924
    int16_t nSampleLenCopy;         // 944
    int16_t nSampleRateCopy;        // 946
    int16_t nDelayCopy;             // 948
    int16_t nReserved950;           // 950  default 20
    int16_t nReserved952;           // 952  default 1
    uint8_t nReserved954[2];        // 954
    float fReserved956;             // 956
    float fEncoderSpacingCopy;      // 960
    int16_t nMudZeroOffset;         // 964
    int16_t nReserved966;           // 966  default 70
    int16_t nReserved968;           // 968  default 10
    int16_t nReserved970;           // 970  default 2
    int16_t nReserved972;           // 972  default 1
    int16_t nReserved974;           // 974  default 1
    int16_t nAnaTestTime[5];        // 976  year, month, day, hour, minute
    int16_t nDiameterRange;         // 986
    _dry_param_set drySetCopy;      // 988
    uint8_t nReserved1008[66];      // 1008
    int16_t nZoomScale;             // 1074
    int16_t nGrayThreshold;         // 1076
    uint8_t nReserved1078[6];       // 1078
    float fDiameterTolerance;       // 1084 mm
    float fVerticalityTolerance;    // 1088 %
    uint8_t nTableDepthRange;       // 1092
    uint8_t nTableDataKind;         // 1093
    uint8_t nTableOutputMode;       // 1094
    uint8_t nReserved1095;          // 1095
    float fTableInterval;           // 1096 m
    uint8_t nReserved1100[2];       // 1100
    int16_t nReserved1102;          // 1102 default 1
    uint8_t nReserved1104[2];       // 1104
    int16_t nGain[4];               // 1106 per direction
    uint8_t bColorImage;            // 1114
    uint8_t bChannelEnabled[4];     // 1115 per direction
    uint8_t nReserved1119[81];      // 1119
    int16_t nHoleShape;             // 1200 0 hole, 1 trench, 2 square pile
    int16_t nAdjustThreshold;       // 1202 % of the largest amplitude
    float fReserved1204;            // 1204 default 1.0
    uint8_t nReserved1208[4];       // 1208
    int16_t nReserved1212;          // 1212 default 100
    uint8_t nReserved1214[2];       // 1214
    int32_t nCalcStart;             // 1216
    int32_t nCalcEnd;               // 1220 -1 = to the end
    float fMudSoundSpeedCopy;       // 1224
    float dAvgDiameterMax;          // 1228 mm
    float dAvgDiameterMin;          // 1232 mm
    float dAvgDiameter;             // 1236 mm
    float fKBottom;                 // 1240 %
    float fCZDepth;                 // 1244 m
    uint8_t nReserved1248[4];       // 1248
    float fTestDepth;               // 1252 m
    float fKMax;                    // 1256 %
    uint8_t bVerticalityByMax;      // 1260
    uint8_t nTrenchType;            // 1261
    char strResult[81];             // 1262
    uint8_t nReserved1343;          // 1343
    int16_t nWallDistanceMM[4];     // 1344 order X, X', Y, Y'
    int32_t nXDirectionCopy;        // 1352
    int16_t nXoffset;               // 1356 mm
    int16_t nYOffset;               // 1358 mm
    float dXDepth;                  // 1360 m
    float dYDepth;                  // 1364 m
    int16_t nImageFilterParam1;     // 1368
    int16_t nImageFilterParam2;     // 1370
    uint8_t bImageFilterForward;    // 1372
    uint8_t nReserved1373[3];       // 1373
    float dAvgDiameterMaxYy;        // 1376 mm
    float dAvgDiameterMinYy;        // 1380 mm
    float dAvgDiameterYy;           // 1384 mm
    int16_t nTestStandard;          // 1388
    uint8_t nReserved1390[2];       // 1390
    float fVolume;                  // 1392 m3
    uint8_t nReserved1396[4156];    // 1396
    uint8_t reportOptions[REPORT_OPTION_COUNT]; // 5552
    uint8_t nReserved5574[6];       // 5574
    int32_t nReserved5580;          // 5580 copied from the default header on install
    // ---- reserved, zero
    uint8_t nReserved5584[FILE_HEAD_SIZE - 5584];
};

// The 10,240-byte sediment file header (.tcz); only these fields are used.
struct _cz_file_header {
    char szVersion[24];             // 0   nothing checks it
    char szProject[50];             // 24
    char szNumber[50];              // 74
    float fCzStep;                  // 124 mm/s
    int32_t nCzPointCount;          // 128
    uint8_t nReserved132[4];        // 132
    int32_t nCzThickness;           // 136 mm
    uint8_t nReserved140[FILE_HEAD_SIZE - 140];
};

// The header record of the open file: which half is meaningful is chosen by nFileKind.
struct _file_header_info {
    int32_t nFileKind;              // 0 hole/trench, 1 sediment, other: no file
    uint8_t bConverted;             // low byte of the reserved word; never written to a file
    uint8_t nReservedWord[3];
    _fyk_file_header fyk;
    _cz_file_header cz;
};

// One raw wave group in memory: depth (mm) and four fixed slots in raw channel order
// X, Y, X', Y'; only the first S samples of a slot are meaningful, the rest are zero.
struct _wave_group_data {
    float fDepth;
    int16_t nData[CHANNEL_COUNT][MAX_SAMPLE_LEN];
};

// The analysis record of one depth point.
struct _ana_data_info {
    int32_t nDepthIndex;                                 // 0
    int32_t nFirstWavePos[CHANNEL_COUNT];                // 4   per direction
    int32_t nReservedA[CHANNEL_COUNT];                   // 20  1.0 channel header word
    int32_t nReservedB[CHANNEL_COUNT];                   // 36  1.0 channel header word
    int16_t nData[CHANNEL_COUNT][MAX_SAMPLE_LEN];        // 52  per direction, +-2450 scale
    int32_t nSampleLen;                                  // 32820
    uint8_t bFromRaw;                                    // 32824
    uint8_t nReserved32825[3];                           // 32825
    int32_t nTravelTime[CHANNEL_COUNT];                  // 32828 us, two-way
    uint8_t nReserved32844[1024];                        // 32844
};

// One sediment point.
struct _cz_point_info {
    int32_t nValue;      // not drawn
    int32_t nPressure;
    float fAngle;
};

// The version 1.0 analysis structure at offset 0 of a 1.0 file.
struct _ana_info_v1 {
    char szVersion[24];                   // 0
    int32_t nSize;                        // 24  5256
    int32_t nVersion;                     // 28  0x10000
    uint8_t dataBlock[ANA_PART_SIZE];     // 32  = header bytes 368..5583
    int32_t nPointCount;                  // 5248
    uint32_t nEndMark;                    // 5252 0xAA55AA55
};

// Channel header of one direction inside a 1.0 point record.
struct _ana_v1_channel_header {
    int32_t nWord[4];                     // word 0: first-wave position
};

#pragma pack(pop)

// Offsets inside the 1.0 structure that the conversions address directly.
namespace AnaV1Offset {
constexpr int ProjectCopy = 32;
constexpr int NumberCopy = 112;
constexpr int TestDate = 460;
constexpr int Depth = 544;
constexpr int Diameter = 548;
constexpr int ProbeDiameter = 552;
constexpr int BuildDepth = 556;
constexpr int SampleLen = 608;
constexpr int SampleRate = 610;
constexpr int Delay = 612;
constexpr int EncoderSpacing = 624;
constexpr int DiameterRange = 650;
constexpr int DrySet = 652;
constexpr int HoleShape = 864;
constexpr int MudSoundSpeed = 888;
constexpr int CZDepth = 908;
constexpr int TrenchType = 925;
constexpr int WallDistanceMM = 1008;
constexpr int XDirection = 1016;
constexpr int ReportOptions = 5216;
}

// Raw tail of a raw header written by this system: a third copy of the test time.
constexpr int RAW_TAIL_TIME_OFFSET = 368;
constexpr int RAW_TAIL_ZERO_OFFSET = 388;

using AnaDataPtr = QSharedPointer<_ana_data_info>;
using AnaDataList = QList<AnaDataPtr>;
using WaveGroupPtr = QSharedPointer<_wave_group_data>;
using WaveGroupList = QList<WaveGroupPtr>;
using CzPointPtr = QSharedPointer<_cz_point_info>;
using CzPointVector = QVector<CzPointPtr>;
using FileHeaderPtr = QSharedPointer<_file_header_info>;

// Fresh records, as the file layer and the converters make them.
AnaDataPtr makeAnaDataInfo();           // all zero but nSampleLen = -100
WaveGroupPtr makeWaveGroupData();       // all zero
// For readers that fill a new record at once (the loader): the bytes they overwrite right away
// are not zeroed first, so each page of a long recording is touched once instead of twice.
AnaDataPtr makeAnaDataForRead();         // not zeroed: every byte comes from the file
WaveGroupPtr makeWaveGroupForRead();       // not zeroed: the group read writes the block and clears the slot tails
FileHeaderPtr makeFileHeaderInfo();     // all zero (nFileKind 0)

// ---- compile-time checks of every size and offset the file format fixes
static_assert(sizeof(_dry_param_set) == 20, "dry set");
static_assert(sizeof(_fyk_file_header) == FILE_HEAD_SIZE, "hole/trench header size");
static_assert(sizeof(_cz_file_header) == FILE_HEAD_SIZE, "sediment header size");
static_assert(sizeof(_file_header_info) == 20488, "header record size");
static_assert(offsetof(_file_header_info, fyk) == 8, "hole header half");
static_assert(offsetof(_file_header_info, cz) == 8 + FILE_HEAD_SIZE, "sediment header half");
static_assert(sizeof(_wave_group_data) == 32772, "wave group size");
static_assert(groupSizeFor(MAX_SAMPLE_LEN) == sizeof(_wave_group_data), "full group equals memory form");
static_assert(sizeof(_ana_data_info) == ANA_DATA_SIZE, "analysis record size");
static_assert(sizeof(_cz_point_info) == CZ_POINT_SIZE, "sediment point size");
static_assert(sizeof(_ana_info_v1) == ANA_INFO_V1_SIZE, "1.0 structure size");
static_assert(sizeof(_ana_v1_channel_header) == 16, "1.0 channel header");

#define FYK_CHECK(T, field, off) static_assert(offsetof(T, field) == (off), #T "::" #field)
FYK_CHECK(_fyk_file_header, szProject, 24);
FYK_CHECK(_fyk_file_header, szNumber, 74);
FYK_CHECK(_fyk_file_header, nSampleLen, 124);
FYK_CHECK(_fyk_file_header, nSampleRate, 126);
FYK_CHECK(_fyk_file_header, fEncoderSpacing, 128);
FYK_CHECK(_fyk_file_header, nDelay, 132);
FYK_CHECK(_fyk_file_header, nPointSpacing, 134);
FYK_CHECK(_fyk_file_header, fProbeDiameter, 136);
FYK_CHECK(_fyk_file_header, fDesignDepth, 140);
FYK_CHECK(_fyk_file_header, fDesignDiameter, 144);
FYK_CHECK(_fyk_file_header, fBuildDepth, 148);
FYK_CHECK(_fyk_file_header, fMeasureDepth, 152);
FYK_CHECK(_fyk_file_header, fSoundSpeed, 156);
FYK_CHECK(_fyk_file_header, nHoleMode, 160);
FYK_CHECK(_fyk_file_header, nHoleType, 161);
FYK_CHECK(_fyk_file_header, nGroupCount, 164);
FYK_CHECK(_fyk_file_header, nTestTime, 168);
FYK_CHECK(_fyk_file_header, nTestTimeCopy, 188);
FYK_CHECK(_fyk_file_header, nMoveDirection, 208);
FYK_CHECK(_fyk_file_header, fWallDistance, 212);
FYK_CHECK(_fyk_file_header, nXDirection, 228);
FYK_CHECK(_fyk_file_header, nPoleLength, 232);
FYK_CHECK(_fyk_file_header, nCZDepthMM, 236);
FYK_CHECK(_fyk_file_header, fReserved240, 240);
FYK_CHECK(_fyk_file_header, nZeroOffset, 244);
FYK_CHECK(_fyk_file_header, szReserved246, 246);
FYK_CHECK(_fyk_file_header, szReserved296, 296);
FYK_CHECK(_fyk_file_header, b16BitSample, 346);
FYK_CHECK(_fyk_file_header, nDrySampleRate, 348);
FYK_CHECK(_fyk_file_header, nDryDelay, 350);
FYK_CHECK(_fyk_file_header, fDrySoundSpeed, 352);
FYK_CHECK(_fyk_file_header, nDryZeroOffset, 356);
FYK_CHECK(_fyk_file_header, nDryStart, 360);
FYK_CHECK(_fyk_file_header, nDryCount, 364);
FYK_CHECK(_fyk_file_header, szProjectCopy, ANA_PART_OFFSET);
FYK_CHECK(_fyk_file_header, szNumberCopy, 448);
FYK_CHECK(_fyk_file_header, szDeviceType, 498);
FYK_CHECK(_fyk_file_header, szTestMethod, 548);
FYK_CHECK(_fyk_file_header, szUnit, 598);
FYK_CHECK(_fyk_file_header, szName, 678);
FYK_CHECK(_fyk_file_header, szDeviceName, 728);
FYK_CHECK(_fyk_file_header, dLevel, 780);
FYK_CHECK(_fyk_file_header, nCreateTime, 784);
FYK_CHECK(_fyk_file_header, szTestDate, 796);
FYK_CHECK(_fyk_file_header, szTitle, 819);
FYK_CHECK(_fyk_file_header, dDepth, 880);
FYK_CHECK(_fyk_file_header, nDiameter, 884);
FYK_CHECK(_fyk_file_header, nReserved886, 886);
FYK_CHECK(_fyk_file_header, nProbeDiameter, 888);
FYK_CHECK(_fyk_file_header, fBuildDepthAna, 892);
FYK_CHECK(_fyk_file_header, nPoleLengthCopy, 896);
FYK_CHECK(_fyk_file_header, nSquareSide1, 898);
FYK_CHECK(_fyk_file_header, nSquareSide2, 900);
FYK_CHECK(_fyk_file_header, nReserved912, 912);
FYK_CHECK(_fyk_file_header, fReserved916, 916);
FYK_CHECK(_fyk_file_header, fReserved920, 920);
FYK_CHECK(_fyk_file_header, nSampleLenCopy, 944);
FYK_CHECK(_fyk_file_header, nSampleRateCopy, 946);
FYK_CHECK(_fyk_file_header, nDelayCopy, 948);
FYK_CHECK(_fyk_file_header, nReserved950, 950);
FYK_CHECK(_fyk_file_header, nReserved952, 952);
FYK_CHECK(_fyk_file_header, fReserved956, 956);
FYK_CHECK(_fyk_file_header, fEncoderSpacingCopy, 960);
FYK_CHECK(_fyk_file_header, nMudZeroOffset, 964);
FYK_CHECK(_fyk_file_header, nReserved966, 966);
FYK_CHECK(_fyk_file_header, nReserved974, 974);
FYK_CHECK(_fyk_file_header, nAnaTestTime, 976);
FYK_CHECK(_fyk_file_header, nDiameterRange, 986);
FYK_CHECK(_fyk_file_header, drySetCopy, 988);
FYK_CHECK(_fyk_file_header, nZoomScale, 1074);
FYK_CHECK(_fyk_file_header, nGrayThreshold, 1076);
FYK_CHECK(_fyk_file_header, fDiameterTolerance, 1084);
FYK_CHECK(_fyk_file_header, fVerticalityTolerance, 1088);
FYK_CHECK(_fyk_file_header, nTableDepthRange, 1092);
FYK_CHECK(_fyk_file_header, nTableDataKind, 1093);
FYK_CHECK(_fyk_file_header, nTableOutputMode, 1094);
FYK_CHECK(_fyk_file_header, fTableInterval, 1096);
FYK_CHECK(_fyk_file_header, nReserved1102, 1102);
FYK_CHECK(_fyk_file_header, nGain, 1106);
FYK_CHECK(_fyk_file_header, bColorImage, 1114);
FYK_CHECK(_fyk_file_header, bChannelEnabled, 1115);
FYK_CHECK(_fyk_file_header, nHoleShape, 1200);
FYK_CHECK(_fyk_file_header, nAdjustThreshold, 1202);
FYK_CHECK(_fyk_file_header, fReserved1204, 1204);
FYK_CHECK(_fyk_file_header, nReserved1212, 1212);
FYK_CHECK(_fyk_file_header, nCalcStart, 1216);
FYK_CHECK(_fyk_file_header, nCalcEnd, 1220);
FYK_CHECK(_fyk_file_header, fMudSoundSpeedCopy, 1224);
FYK_CHECK(_fyk_file_header, dAvgDiameterMax, 1228);
FYK_CHECK(_fyk_file_header, dAvgDiameterMin, 1232);
FYK_CHECK(_fyk_file_header, dAvgDiameter, 1236);
FYK_CHECK(_fyk_file_header, fKBottom, 1240);
FYK_CHECK(_fyk_file_header, fCZDepth, 1244);
FYK_CHECK(_fyk_file_header, fTestDepth, 1252);
FYK_CHECK(_fyk_file_header, fKMax, 1256);
FYK_CHECK(_fyk_file_header, bVerticalityByMax, 1260);
FYK_CHECK(_fyk_file_header, nTrenchType, 1261);
FYK_CHECK(_fyk_file_header, strResult, 1262);
FYK_CHECK(_fyk_file_header, nWallDistanceMM, 1344);
FYK_CHECK(_fyk_file_header, nXDirectionCopy, 1352);
FYK_CHECK(_fyk_file_header, nXoffset, 1356);
FYK_CHECK(_fyk_file_header, nYOffset, 1358);
FYK_CHECK(_fyk_file_header, dXDepth, 1360);
FYK_CHECK(_fyk_file_header, dYDepth, 1364);
FYK_CHECK(_fyk_file_header, nImageFilterParam1, 1368);
FYK_CHECK(_fyk_file_header, nImageFilterParam2, 1370);
FYK_CHECK(_fyk_file_header, bImageFilterForward, 1372);
FYK_CHECK(_fyk_file_header, dAvgDiameterMaxYy, 1376);
FYK_CHECK(_fyk_file_header, dAvgDiameterMinYy, 1380);
FYK_CHECK(_fyk_file_header, dAvgDiameterYy, 1384);
FYK_CHECK(_fyk_file_header, nTestStandard, 1388);
FYK_CHECK(_fyk_file_header, fVolume, 1392);
FYK_CHECK(_fyk_file_header, reportOptions, 5552);
FYK_CHECK(_fyk_file_header, nReserved5580, 5580);
FYK_CHECK(_fyk_file_header, nReserved5584, 5584);
FYK_CHECK(_cz_file_header, fCzStep, 124);
FYK_CHECK(_cz_file_header, nCzPointCount, 128);
FYK_CHECK(_cz_file_header, nCzThickness, 136);
FYK_CHECK(_ana_data_info, nFirstWavePos, 4);
FYK_CHECK(_ana_data_info, nReservedA, 20);
FYK_CHECK(_ana_data_info, nReservedB, 36);
FYK_CHECK(_ana_data_info, nData, 52);
FYK_CHECK(_ana_data_info, nSampleLen, 32820);
FYK_CHECK(_ana_data_info, bFromRaw, 32824);
FYK_CHECK(_ana_data_info, nTravelTime, 32828);
FYK_CHECK(_ana_data_info, nReserved32844, 32844);
FYK_CHECK(_cz_point_info, nPressure, 4);
FYK_CHECK(_cz_point_info, fAngle, 8);
FYK_CHECK(_ana_info_v1, nSize, 24);
FYK_CHECK(_ana_info_v1, nVersion, 28);
FYK_CHECK(_ana_info_v1, dataBlock, ANA_V1_BLOCK_OFFSET);
FYK_CHECK(_ana_info_v1, nPointCount, 5248);
FYK_CHECK(_ana_info_v1, nEndMark, 5252);
// The 1.0 structure's directly addressed fields are the header's analysis fields moved by 336.
static_assert(AnaV1Offset::ProjectCopy + ANA_V1_TO_HEADER == offsetof(_fyk_file_header, szProjectCopy), "1.0 project");
static_assert(AnaV1Offset::NumberCopy + ANA_V1_TO_HEADER == offsetof(_fyk_file_header, szNumberCopy), "1.0 number");
static_assert(AnaV1Offset::TestDate + ANA_V1_TO_HEADER == offsetof(_fyk_file_header, szTestDate), "1.0 test date");
static_assert(AnaV1Offset::Depth + ANA_V1_TO_HEADER == offsetof(_fyk_file_header, dDepth), "1.0 depth");
static_assert(AnaV1Offset::Diameter + ANA_V1_TO_HEADER == offsetof(_fyk_file_header, nDiameter), "1.0 diameter");
static_assert(AnaV1Offset::ProbeDiameter + ANA_V1_TO_HEADER == offsetof(_fyk_file_header, nProbeDiameter), "1.0 probe");
static_assert(AnaV1Offset::BuildDepth + ANA_V1_TO_HEADER == offsetof(_fyk_file_header, fBuildDepthAna), "1.0 build depth");
static_assert(AnaV1Offset::SampleLen + ANA_V1_TO_HEADER == offsetof(_fyk_file_header, nSampleLenCopy), "1.0 S");
static_assert(AnaV1Offset::SampleRate + ANA_V1_TO_HEADER == offsetof(_fyk_file_header, nSampleRateCopy), "1.0 rate");
static_assert(AnaV1Offset::Delay + ANA_V1_TO_HEADER == offsetof(_fyk_file_header, nDelayCopy), "1.0 delay");
static_assert(AnaV1Offset::EncoderSpacing + ANA_V1_TO_HEADER == offsetof(_fyk_file_header, fEncoderSpacingCopy), "1.0 encoder");
static_assert(AnaV1Offset::DiameterRange + ANA_V1_TO_HEADER == offsetof(_fyk_file_header, nDiameterRange), "1.0 range");
static_assert(AnaV1Offset::DrySet + ANA_V1_TO_HEADER == offsetof(_fyk_file_header, drySetCopy), "1.0 dry set");
static_assert(AnaV1Offset::HoleShape + ANA_V1_TO_HEADER == offsetof(_fyk_file_header, nHoleShape), "1.0 shape");
static_assert(AnaV1Offset::MudSoundSpeed + ANA_V1_TO_HEADER == offsetof(_fyk_file_header, fMudSoundSpeedCopy), "1.0 mud speed");
static_assert(AnaV1Offset::CZDepth + ANA_V1_TO_HEADER == offsetof(_fyk_file_header, fCZDepth), "1.0 sediment");
static_assert(AnaV1Offset::TrenchType + ANA_V1_TO_HEADER == offsetof(_fyk_file_header, nTrenchType), "1.0 trench type");
static_assert(AnaV1Offset::WallDistanceMM + ANA_V1_TO_HEADER == offsetof(_fyk_file_header, nWallDistanceMM), "1.0 wall mm");
static_assert(AnaV1Offset::XDirection + ANA_V1_TO_HEADER == offsetof(_fyk_file_header, nXDirectionCopy), "1.0 orientation");
static_assert(AnaV1Offset::ReportOptions + ANA_V1_TO_HEADER == offsetof(_fyk_file_header, reportOptions), "1.0 options");
#undef FYK_CHECK
