#include "ConfigIni.h"

#include "platform/AtomicFile.h"
#include "platform/DataDirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QSettings>
#include <QTemporaryDir>
#include <QtGlobal>

namespace {

// One writer at a time: a write reads the file, changes its keys and writes it whole.
QMutex g_writeMutex;

// The settings file is read as UTF-8 text (QSettings skips the byte-order mark that Windows
// editors put first).
const char *const kCodec = "UTF-8";

// What this run holds beside one settings file ("group/key" to value): the values held for the
// run, and the values whose write failed, which every later write carries until one stores them.
// Kept per file, so that a run given another settings file starts from that file's values.
struct RunValues {
    QMap<QString, QVariant> held;
    QMap<QString, QVariant> unsaved;
};
QMutex g_runMutex;
QHash<QString, RunValues> g_run;
ConfigWriteNotice g_notice;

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

const char *statusName(QSettings::Status status)
{
    switch (status) {
    case QSettings::NoError: return "no error";
    case QSettings::AccessError: return "access error";
    case QSettings::FormatError: return "format error";
    }
    return "unknown";
}

// The working copies of a write live in a private folder of their own in the cache folder,
// named when it is made. (A QTemporaryFile on Linux is opened without a name and only given one
// through /proc/self/fd when its name is asked for; where the system refuses that link, its name
// is empty, and QSettings on an empty name reports an access error: every write of the run failed
// so, whatever became of config.ini.) False with *error.
bool workingFolder(QTemporaryDir *folder, QString *error)
{
    if (!folder->isValid()) {
        *error = QStringLiteral("cannot make a working folder in %1: %2").arg(cacheDir(), folder->errorString());
        return false;
    }
    return true;
}

// A working file of that folder holding bytes; false with *error.
bool workingCopy(const QString &path, const QByteArray &bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        *error = QStringLiteral("cannot make a working copy %1: %2").arg(path, file.errorString());
        return false;
    }
    file.close();
    return true;
}

// The settings text with every change stored. The current text is read as UTF-8 (as Windows
// editors save it, a byte-order mark first or not) and written afresh by QSettings in its own
// form, other characters escaped: plain ASCII that every reader takes alike, without the mark
// (a QSettings that writes the file it read with the mark takes its own write for a format
// error). QSettings works on private copies (its writer does not check its last write, so its
// file is read back here). Empty, with *error, on failure.
QByteArray changedText(const QByteArray &current, const QList<QPair<QString, QVariant>> &changes, QString *error)
{
    QTemporaryDir folder(cacheDir() + QStringLiteral("config-work-XXXXXX"));
    if (!workingFolder(&folder, error))
        return QByteArray();
    const QString sourceName = folder.filePath(QStringLiteral("current.ini"));
    const QString scratchName = folder.filePath(QStringLiteral("changed.ini"));
    if (!workingCopy(sourceName, current, error) || !workingCopy(scratchName, QByteArray(), error))
        return QByteArray();
    QStringList keys;
    QVariantList values;
    {
        QSettings in(sourceName, QSettings::IniFormat);
        in.setIniCodec(kCodec);
        QSettings settings(scratchName, QSettings::IniFormat);
        for (const QString &k : in.allKeys())
            settings.setValue(k, in.value(k));
        for (const auto &change : changes)
            settings.setValue(change.first, change.second);
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            *error = QStringLiteral("QSettings status %1 (%2) writing the working copy %3")
                         .arg(int(settings.status()))
                         .arg(QLatin1String(statusName(settings.status())), scratchName);
            return QByteArray();
        }
        keys = settings.allKeys();
        for (const QString &k : qAsConst(keys))
            values << settings.value(k);
    }
    // What was written must read back as what was set.
    QSettings back(scratchName, QSettings::IniFormat);
    bool same = back.status() == QSettings::NoError && back.allKeys() == keys;
    for (int i = 0; same && i < keys.size(); ++i)
        same = back.value(keys.at(i)).toString() == values.at(i).toString();
    if (!same) {
        *error = QStringLiteral("the working copy %1 does not read back (QSettings status %2)")
                     .arg(scratchName)
                     .arg(int(back.status()));
        return QByteArray();
    }
    QFile text(scratchName);
    if (!text.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the working copy %1: %2").arg(scratchName, text.errorString());
        return QByteArray();
    }
    return text.readAll();
}

}

QVariant readConfig(const QString &group, const QString &key, const QVariant &defaultValue)
{
    const QString path = configFilePath();
    {
        QMutexLocker lock(&g_runMutex);
        const auto run = g_run.constFind(path);
        const QString name = group + QLatin1Char('/') + key;
        if (run != g_run.constEnd()) {
            if (run->unsaved.contains(name))
                return run->unsaved.value(name);
            if (run->held.contains(name))
                return run->held.value(name);
        }
    }
    adoptSiteConfig(path);
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec(kCodec);
    settings.beginGroup(group);
    const QVariant value = settings.value(key, defaultValue);
    settings.endGroup();
    return value;
}

void holdForThisRun(const QString &group, const QString &key, const QVariant &value)
{
    QMutexLocker lock(&g_runMutex);
    g_run[configFilePath()].held.insert(group + QLatin1Char('/') + key, value);
}

void setConfigWriteNotice(ConfigWriteNotice notice)
{
    QMutexLocker lock(&g_runMutex);
    g_notice = std::move(notice);
}

namespace {

// Writes changes into the settings file at path; false with *cause (the system's words or
// QSettings' status, and the file concerned) when it was not written.
bool writeConfigFile(const QString &path, const QList<QPair<QString, QVariant>> &changes, QString *cause)
{
    adoptSiteConfig(path);
    // The folder may not exist yet on a first start.
    QDir().mkpath(QFileInfo(path).absolutePath());

    QMutexLocker lock(&g_writeMutex);
    // Another instance of the program writes under the same lock as the settings' own writer.
    QLockFile fileLock(path + QStringLiteral(".lock"));
    if (!fileLock.tryLock(10000)) {
        *cause = fileLock.error() == QLockFile::LockFailedError
                     ? QStringLiteral("another program holds its lock %1.lock").arg(path)
                     : QStringLiteral("its lock %1.lock cannot be made").arg(path);
        return false;
    }
    QByteArray current;
    if (QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *cause = file.errorString();
            return false;
        }
        current = file.readAll();
    }
    const QByteArray text = changedText(current, changes, cause);
    // The whole file through the one write road: a temporary beside it, every write and the
    // sync checked, renamed over it only when complete.
    return !text.isEmpty() && platform::AtomicFile::writeWhole(path, text, nullptr, cause);
}

} // namespace

bool writeConfig(const QString &group, const QString &key, const QVariant &value)
{
    const QString path = configFilePath();
    const QString name = group + QLatin1Char('/') + key;
    // The values this run could not store before go with this one.
    QList<QPair<QString, QVariant>> changes;
    {
        QMutexLocker lock(&g_runMutex);
        const RunValues run = g_run.value(path);
        for (auto it = run.unsaved.constBegin(); it != run.unsaved.constEnd(); ++it)
            if (it.key() != name)
                changes << qMakePair(it.key(), it.value());
    }
    changes << qMakePair(name, value);
    QString cause;
    const bool written = writeConfigFile(path, changes, &cause);
    if (!written)
        qWarning("writeConfig: cannot write %s to %s: %s", qUtf8Printable(name), qUtf8Printable(path),
                 qUtf8Printable(cause));

    bool tell = false;
    ConfigWriteNotice notice;
    {
        QMutexLocker lock(&g_runMutex);
        RunValues &run = g_run[path];
        if (run.held.contains(name))
            run.held.insert(name, value);
        if (written) {
            // Kept again: the user hears it once every value is on the disk.
            tell = !run.unsaved.isEmpty();
            run.unsaved.clear();
        } else {
            // The user hears of every value not kept, not of the same value failing again.
            tell = !run.unsaved.contains(name) || run.unsaved.value(name) != value;
            run.unsaved.insert(name, value);
        }
        notice = g_notice;
    }
    if (notice && tell)
        notice(group, key, written);
    return written;
}
