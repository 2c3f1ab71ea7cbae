#include "ConfigIni.h"

#include "platform/DataDirs.h"

#include <QDir>
#include <QSettings>
#include <QtGlobal>

QVariant readConfig(const QString &group, const QString &key, const QVariant &defaultValue)
{
    QSettings settings(configFilePath(), QSettings::IniFormat);
    settings.beginGroup(group);
    const QVariant value = settings.value(key, defaultValue);
    settings.endGroup();
    return value;
}

bool writeConfig(const QString &group, const QString &key, const QVariant &value)
{
    const QString path = configFilePath();
    // The folder may not exist yet on a first start outside the program's own directory.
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
