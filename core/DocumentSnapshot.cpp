/*
 * Gathers settings and document state into one value on the GUI thread: header and points are
 * copied, records and images shared.
 */
#include "DocumentSnapshot.h"

#include "ConfigIni.h"

#include <QCoreApplication>
#include <QThread>

DocumentSnapshot DocumentSnapshot::take()
{
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
    DocumentSnapshot s;
    CurrentFileInfo *model = CurrentFileInfo::instance();
    s.reportOptions = ReportOptions;
    s.fileDir = readConfig(QLatin1String(ConfigKey::GROUP_APP), QLatin1String(ConfigKey::FILE_DIR), QString()).toString();
    s.lang = readConfig(QLatin1String(ConfigKey::GROUP_SETTING), QLatin1String(ConfigKey::LANG),
                        QLatin1String(ConfigKey::DEFAULT_LANG))
                 .toString();
    const FileHeaderPtr live = model->fileHeader();
    // Options and settings are already filled here; only the null header marks the missing
    // document.
    if (!live)
        return s;
    s.header = QSharedPointer<const _file_header_info>(new _file_header_info(*live));
    // The lease must travel with the list, since it keeps the model from writing these records in
    // place.
    CurrentFileInfo::SharedRecords shared = model->shareRecords();
    s.records = std::move(shared.records);
    s.recordsLease = std::move(shared.lease);
    if (const CzDataPtr points = model->czData())
        s.czPoints = QSharedPointer<const CzPointVector>(new CzPointVector(*points));
    for (int d = 0; d < 4; ++d) {
        // QImage assignment shares the pixels until one side writes, so no pixels are copied here.
        s.colorImages[d] = *model->colorImage(d);
        s.grayImages[d] = *model->grayImage(d);
    }
    return s;
}
