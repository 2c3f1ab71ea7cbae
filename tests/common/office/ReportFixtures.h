#pragma once
// A header record as the calculate command leaves it, for the Word report's tests: texts in
// GB18030 and result values whose report texts are known (see expectedValues).

#include "core/CurrentFileInfo.h"
#include "core/FykRecords.h"

#include <QList>
#include <QPair>
#include <QString>

namespace ReportFixtures {

// Shape 0 hole, 1 trench, 2 square pile; nFileKind 0.
FileHeaderPtr header(int shape);
// Records with depth indices first .. first + count - 1 (the last one at 507 by default:
// 25.35 m at the header's 50 mm per step).
AnaDataConstList records(int count = 8, int last = 507);
// The report texts of header(shape) with records(), Chinese, 2 decimals, every option on.
QList<QPair<QString, QString>> expectedValues(int shape);

}
