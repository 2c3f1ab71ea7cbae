#include "ConfigIni.h"

#include "platform/AtomicFile.h"
#include "platform/DataDirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSet>
#include <QSettings>
#include <QTemporaryFile>
#include <QtGlobal>

namespace {

// One writer at a time: a write reads the file, changes one key and writes it whole.
QMutex g_writeMutex;

// Who is told of a failed write, and the keys whose failure was told and not written since.
QMutex g_noticeMutex;
ConfigWriteFailureNotice g_notice;
QSet<QString> g_failingKeys;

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
    QString detail;
    if (!platform::AtomicFile::writeWhole(userPath, bytes, nullptr, &detail))
        qWarning("readConfig: cannot copy the site settings %s to %s: %s", qUtf8Printable(site),
                 qUtf8Printable(userPath), qUtf8Printable(detail));
}

// The settings text with value stored under group/key, in the settings' own INI form: the
// current text is changed by QSettings in a private copy (its writer does not check its last
// write, so its file is read back here). Empty, with *error, on failure.
QByteArray changedText(const QByteArray &current, const QString &group, const QString &key,
                       const QVariant &value, QString *error)
{
    QTemporaryFile scratch(cacheDir() + QStringLiteral("settings-XXXXXX.ini"));
    if (!scratch.open() || scratch.write(current) != current.size() || !scratch.flush()) {
        *error = QStringLiteral("cannot make a working copy: %1").arg(scratch.errorString());
        return QByteArray();
    }
    scratch.close();
    QStringList keys;
    QVariantList values;
    {
        QSettings settings(scratch.fileName(), QSettings::IniFormat);
        settings.beginGroup(group);
        settings.setValue(key, value);
        settings.endGroup();
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            *error = QStringLiteral("cannot write the working copy (status %1)").arg(int(settings.status()));
            return QByteArray();
        }
        keys = settings.allKeys();
        for (const QString &k : qAsConst(keys))
            values << settings.value(k);
    }
    // What was written must read back as what was set.
    QSettings back(scratch.fileName(), QSettings::IniFormat);
    if (back.status() != QSettings::NoError || back.allKeys() != keys) {
        *error = QStringLiteral("the working copy does not read back");
        return QByteArray();
    }
    for (int i = 0; i < keys.size(); ++i) {
        if (back.value(keys.at(i)).toString() != values.at(i).toString()) {
            *error = QStringLiteral("the working copy does not read back");
            return QByteArray();
        }
    }
    QFile text(scratch.fileName());
    if (!text.open(QIODevice::ReadOnly)) {
        *error = text.errorString();
        return QByteArray();
    }
    return text.readAll();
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

void setConfigWriteFailureNotice(ConfigWriteFailureNotice notice)
{
    QMutexLocker lock(&g_noticeMutex);
    g_notice = std::move(notice);
}

namespace {

bool writeConfigFile(const QString &group, const QString &key, const QVariant &value)
{
    const QString path = configFilePath();
    adoptSiteConfig(path);
    // The folder may not exist yet on a first start.
    QDir().mkpath(configDir());

    QMutexLocker lock(&g_writeMutex);
    // Another instance of the program writes under the same lock as the settings' own writer.
    QLockFile fileLock(path + QStringLiteral(".lock"));
    if (!fileLock.tryLock(10000)) {
        qWarning("writeConfig: cannot write %s/%s to %s: %s", qUtf8Printable(group), qUtf8Printable(key),
                 qUtf8Printable(path),
                 fileLock.error() == QLockFile::LockFailedError ? "another program holds its lock"
                                                                 : "its lock cannot be made");
        return false;
    }
    QByteArray current;
    if (QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("writeConfig: cannot write %s/%s to %s: %s", qUtf8Printable(group), qUtf8Printable(key),
                     qUtf8Printable(path), qUtf8Printable(file.errorString()));
            return false;
        }
        current = file.readAll();
    }
    QString error;
    const QByteArray text = changedText(current, group, key, value, &error);
    // The whole file through the one write road: a temporary beside it, every write and the
    // sync checked, renamed over it only when complete.
    if (text.isEmpty() || !platform::AtomicFile::writeWhole(path, text, nullptr, &error)) {
        qWarning("writeConfig: cannot write %s/%s to %s: %s", qUtf8Printable(group), qUtf8Printable(key),
                 qUtf8Printable(path), qUtf8Printable(error));
        return false;
    }
    return true;
}

} // namespace

bool writeConfig(const QString &group, const QString &key, const QVariant &value)
{
    const bool written = writeConfigFile(group, key, value);
    ConfigWriteFailureNotice notice;
    {
        QMutexLocker lock(&g_noticeMutex);
        const QString name = group + QLatin1Char('/') + key;
        if (written)
            g_failingKeys.remove(name);
        else if (!g_failingKeys.contains(name)) {
            g_failingKeys.insert(name);
            notice = g_notice;
        }
    }
    if (notice)
        notice(group, key);
    return written;
}
