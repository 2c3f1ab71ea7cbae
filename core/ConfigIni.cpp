#include "ConfigIni.h"

#include "platform/DataDirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QSettings>
#include <QtGlobal>

namespace {

// A user without settings starts from the site's config.ini beside the program, when there is
// one; that file is only ever read.
void adoptSiteConfig(const QString &userPath)
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    if (QFileInfo::exists(userPath))
        return;
    const QString site = siteConfigFilePath();
    if (site.isEmpty() || !QFileInfo::exists(site))
        return;
    QFile in(site);
    if (!in.open(QIODevice::ReadOnly)) {
        qWarning("readConfig: cannot read the site settings %s", qUtf8Printable(site));
        return;
    }
    const QByteArray bytes = in.readAll();
    QDir().mkpath(QFileInfo(userPath).absolutePath());
    QSaveFile out(userPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        qWarning("readConfig: cannot copy the site settings %s to %s", qUtf8Printable(site), qUtf8Printable(userPath));
}

}

QVariant readConfig(const QString &group, const QString &key, const QVariant &defaultValue)
{
    const QString path = configFilePath();
    adoptSiteConfig(path);
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(group);
    const QVariant value = settings.value(key, defaultValue);
    settings.endGroup();
    return value;
}

bool writeConfig(const QString &group, const QString &key, const QVariant &value)
{
    const QString path = configFilePath();
    adoptSiteConfig(path);
    // The folder may not exist yet on a first start.
    QDir().mkpath(configDir());

    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(group);
    settings.setValue(key, value);
    settings.endGroup();
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        qWarning("writeConfig: cannot write %s/%s to %s (status %d)", qUtf8Printable(group),
                 qUtf8Printable(key), qUtf8Printable(path), int(settings.status()));
        return false;
    }
    return true;
}
