/*
 * Supplies fixed input for a report and the texts expected from it. The values set in header() and
 * the depth indices made by records() reappear, formatted, in expectedValues(), so a change to one
 * must be carried over to the other.
 */
#include "ReportFixtures.h"

#include "platform/Gb18030Field.h"

namespace ReportFixtures {

// The shape changes only nHoleShape; the Yy diameters are filled in for every shape.
FileHeaderPtr header(int shape)
{
    FileHeaderPtr h = makeFileHeaderInfo();
    h->nFileKind = 0;
    _fyk_file_header &f = h->fyk;
    setProjectName(h, QStringLiteral("滨江大桥桩基工程"));
    setHoleNumber(h, QStringLiteral("ZK-07"));
    Gb18030::encodeField(QStringLiteral("FYK-4型"), f.szDeviceType, sizeof f.szDeviceType);
    Gb18030::encodeField(QStringLiteral("Ultrasonic Method"), f.szTestMethod, sizeof f.szTestMethod);
    Gb18030::encodeField(QStringLiteral("Ultrasonic Drilling Hole (Trench) Testing Report"), f.szTitle, sizeof f.szTitle);
    Gb18030::encodeField(QStringLiteral("合格，孔壁完整"), f.strResult, sizeof f.strResult);
    Gb18030::encodeField(QStringLiteral("华东检测中心"), f.szUnit, sizeof f.szUnit);
    Gb18030::encodeField(QStringLiteral("张工"), f.szName, sizeof f.szName);
    Gb18030::encodeField(QStringLiteral("2026-12-12 09:30"), f.szTestDate, sizeof f.szTestDate);
    f.nHoleShape = int16_t(shape);
    f.fEncoderSpacing = 50.0f;
    // In metres, while the report shows millimetres: 1.2 becomes "1200mm".
    f.fDesignDiameter = 1.2f;
    f.fBuildDepthAna = 26.0f;
    f.fBuildDepth = 99.0f;  // the instrument's copy: never reported
    f.dDepth = 25.8f;
    f.dLevel = -1.5f;
    f.fCZDepth = 0.12f;
    f.fKBottom = 0.35f;
    f.fKMax = 0.61f;
    // With this at 0 the expected verticality is fKBottom's 0.35%, not fKMax's 0.61.
    f.bVerticalityByMax = 0;
    f.dAvgDiameter = 1213.4f;
    // This value and the next pin down rounding to whole millimetres: 1187.5 is expected as 1188
    // and 1236.49 as 1236.
    f.dAvgDiameterMin = 1187.5f;
    f.dAvgDiameterMax = 1236.49f;
    f.dAvgDiameterYy = 1100.5f;
    f.dAvgDiameterMinYy = 1050.2f;
    f.nXoffset = 12;
    f.nYOffset = -8;
    f.dXDepth = 3.5f;
    f.dYDepth = 4.2f;
    f.fVolume = 30.1234f;
    return h;
}

AnaDataConstList records(int count, int last)
{
    AnaDataConstList list;
    for (int i = 0; i < count; ++i) {
        AnaDataPtr record = makeAnaDataInfo();
        // Counts up so that the final record gets exactly last: with 8 and 507 the indices run
        // from 500 to 507. A count of 0 gives an empty list.
        record->nDepthIndex = last - count + 1 + i;
        list.append(record);
    }
    return list;
}

QList<QPair<QString, QString>> expectedValues(int shape)
{
    // The title and test method are English in the header but expected in Chinese here.
    QList<QPair<QString, QString>> values = {
        {"szTitle", "超声波成孔（成槽）检测报告"}, {"szProject", "滨江大桥桩基工程"}, {"szNumber", "ZK-07"},
        {"szDeviceType", "FYK-4型"}, {"nDiameter", "1200mm"}, {"szTestMethod", "超声波法"},
        {"fBuildDepth", "26.00m"}, {"dDepth", "25.80m"}, {"dLevel", "-1.50m"}, {"nToIndex", "25.35m"},
        {"fCZDepth", "0.12m"}, {"fKBottom", "0.35%"}, {"dAvgDiameter", "1213mm"}, {"dAvgDiameterMin", "1188mm"},
        {"dAvgDiameterMax", "1236mm"}};
    // Only the square pile reports the second direction; 1100.5 rounds to 1101 and 1050.2 to 1050.
    if (shape == 2)
        values += {{"dAvgDiameterYy", "1101mm"}, {"dAvgDiameterMinYy", "1050mm"}};
    values += {{"nXoffset", "12mm"}, {"nYOffset", "-8mm"}, {"dXDepth", "3.50m"}, {"dYDepth", "4.20m"},
               {"fVolume", QStringLiteral("30.12m³")}, {"strResult", "合格，孔壁完整"}, {"szUnit", "华东检测中心"},
               {"szName", "张工"}, {"szTestDate", "2026-12-12 09:30"}};
    return values;
}

}
