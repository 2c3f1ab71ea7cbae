/*
 * Gathers the live file, option and configuration state into one value for a report: take() reads
 * the data folder before the picture path, which is built from that same text, so both name one
 * folder.
 */
#include "reports/ReportSnapshot.h"

#include "core/ConfigIni.h"

#include <QCoreApplication>
#include <QDir>

ReportSnapshot ReportSnapshot::take()
{
    ReportSnapshot snapshot;
    CurrentFileInfo *model = CurrentFileInfo::instance();
    if (const FileHeaderPtr live = model->fileHeader())
        snapshot.header = FileHeaderPtr::create(*live);
    // Without a header the records keep their default, so records never appear without a file.
    if (snapshot.header)
        snapshot.records = *model->anaDataList();
    snapshot.options = ReportOptions;
    snapshot.fileDir = configuredFileDir();
    snapshot.lang = readConfig(QLatin1String(ConfigKey::GROUP_SETTING), QLatin1String(ConfigKey::LANG), QString())
                        .toString();
    snapshot.picture = reportPicturePath(snapshot.fileDir);
    return snapshot;
}

QString ReportSnapshot::configuredFileDir()
{
    return readConfig(QLatin1String(ConfigKey::GROUP_APP), QLatin1String(ConfigKey::FILE_DIR),
                      QCoreApplication::applicationDirPath())
        .toString();
}

QString reportPicturePath(const QString &fileDir)
{
    QString dir = fileDir;
    // "D:/data//" becomes "D:/data"; a lone "/" is trimmed to nothing and stays the root, as only
    // an empty fileDir falls back.
    while (dir.endsWith(QLatin1Char('\\')) || dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    // A stored empty folder would put the picture at the file system's root.
    if (dir.isEmpty() && fileDir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    return dir + QDir::separator() + QStringLiteral("images.jpg");
}
