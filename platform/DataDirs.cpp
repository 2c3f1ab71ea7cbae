/*
 * Builds folder paths as text ending in "/", so a name can be appended directly. An environment
 * override is looked up on every call and is used as it stands, without the product sub-directory
 * that the defaults get. Only createDataDirs and cacheDir make folders; the other functions return
 * a path that may not exist yet.
 */
#include "DataDirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

namespace {

const char *const PRODUCT_SUBDIR = "KAROVLIN/FYK_ANALYSIS/";

QString withSlash(QString path)
{
    path = QDir::fromNativeSeparators(path);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString envDir(const char *name)
{
    // Unset and empty both give an empty string, which callers read as no override. The check
    // comes before withSlash, which would turn an empty value into "/", the root.
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString() : withSlash(value);
}

}

QString dataDir()
{
    const QString overridden = envDir("FYK_DATA_DIR");
    if (!overridden.isEmpty())
        return overridden;
#ifdef Q_OS_WIN
    return QStringLiteral("C://KAROVLIN/FYK_ANALYSIS/");
#else
    // The generic location, not the per-application one, so that the folder does not depend
    // on the executable's name.
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        + QLatin1String(PRODUCT_SUBDIR);
#endif
}

QString etcDir() { return dataDir() + QLatin1String(DataDirs::ETC); }
QString localDataDir() { return dataDir() + QLatin1String(DataDirs::LOCAL_DATA); }
QString sDataDir() { return dataDir() + QLatin1String(DataDirs::S_DATA); }
QString uDataDir() { return dataDir() + QLatin1String(DataDirs::U_DATA); }

bool createDataDirs()
{
    bool ok = true;
    // A failure does not end the loop, so each folder that cannot be made gets its own log line.
    // mkpath also makes the parents and succeeds on a folder that already exists.
    for (const QString &dir : {etcDir(), localDataDir(), sDataDir(), uDataDir()}) {
        if (!QDir().mkpath(dir)) {
            qWarning("createDataDirs: cannot create %s", qUtf8Printable(dir));
            ok = false;
        }
    }
    return ok;
}

QString configDir()
{
    const QString overridden = envDir("FYK_CONFIG_DIR");
    if (!overridden.isEmpty())
        return overridden;
#ifdef Q_OS_WIN
    // applicationDirPath needs the application object; before it exists the per-user location
    // below is used.
    if (QCoreApplication::instance())
        return withSlash(QCoreApplication::applicationDirPath());
#endif
    // Per user: one user's folders and locks never show up in another's dialogs.
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        + QLatin1String(PRODUCT_SUBDIR);
}

QString configFilePath()
{
    return configDir() + QStringLiteral("config.ini");
}

QString siteConfigFilePath()
{
    if (!envDir("FYK_CONFIG_DIR").isEmpty() || !QCoreApplication::instance())
        return QString();
    const QString site = withSlash(QCoreApplication::applicationDirPath()) + QStringLiteral("config.ini");
    return QFileInfo(site).absoluteFilePath() == QFileInfo(configFilePath()).absoluteFilePath() ? QString() : site;
}

QString cacheDir()
{
    QString dir = envDir("FYK_CACHE_DIR");
    if (dir.isEmpty())
        dir = withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
            + QLatin1String(PRODUCT_SUBDIR);
    // A failure is only logged: the caller still gets the path, and its own write then fails.
    if (!QDir().mkpath(dir))
        qWarning("cacheDir: cannot create %s", qUtf8Printable(dir));
    return dir;
}

QString templateDir()
{
    const QString overridden = envDir("FYK_TEMPLATE_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return templateDirOf(QCoreApplication::applicationDirPath());
}

QString templateDirOf(const QString &programDir)
{
    const QString beside = withSlash(programDir) + QStringLiteral("template/");
    const QString installed = withSlash(QDir::cleanPath(programDir + QStringLiteral("/../share/fykanalysis/template")));
    // The installed folder wins only when it exists and the one beside the program does not:
    // "/usr/bin" gives "/usr/share/fykanalysis/template/". With neither present, the path beside
    // is returned.
    if (!QFileInfo(beside).isDir() && QFileInfo(installed).isDir())
        return installed;
    return beside;
}
