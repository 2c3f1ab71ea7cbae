#pragma once
// Where the program keeps its own files: the data directory with its four sub-directories,
// and the settings file config.ini. Every directory path returned here ends in "/".
//
// The environment variables FYK_DATA_DIR, FYK_CONFIG_DIR, FYK_TEMPLATE_DIR and FYK_CACHE_DIR, when
// set and not empty, replace the data directory, the directory of config.ini, the report
// templates' directory and the cache folder (tests point them into a scratch folder or the build
// tree).

#include <QString>

namespace DataDirs {

// Names of the sub-directories of the data directory.
constexpr const char *ETC = "etc/";
constexpr const char *LOCAL_DATA = "localDataDir/";
constexpr const char *S_DATA = "sDataDir/";
constexpr const char *U_DATA = "uDataDir/";

}

// "C://KAROVLIN/FYK_ANALYSIS/" on Windows; elsewhere the user's data location followed by
// "KAROVLIN/FYK_ANALYSIS/".
QString dataDir();
// dataDir() + "etc/" (param_config.xml lives here).
QString etcDir();
// dataDir() + "localDataDir/" (the log file lives here).
QString localDataDir();
// dataDir() + "sDataDir/".
QString sDataDir();
// dataDir() + "uDataDir/".
QString uDataDir();
// Creates the data directory and its four sub-directories; false (and a log line) when one
// of them cannot be made.
bool createDataDirs();

// Directory of config.ini: beside the executable on Windows; elsewhere each user's own, the
// configuration location ($XDG_CONFIG_HOME, else ~/.config) followed by "KAROVLIN/FYK_ANALYSIS/".
QString configDir();
// configDir() + "config.ini".
QString configFilePath();
// A config.ini beside the executable (a site's preset report defaults): read once as the first
// settings of a user who has none, never written. Empty where it is the settings file itself
// or FYK_CONFIG_DIR is set.
QString siteConfigFilePath();

// The program's own intermediate pictures (the 3D snapshot, the orientation picture, the Word
// report's picture): the user's cache location followed by "KAROVLIN/FYK_ANALYSIS/", never a
// folder of the user's recordings. Made when missing.
QString cacheDir();

// The Word report templates of the running program: templateDirOf(its folder).
QString templateDir();
// The templates of a program in programDir: "template/" beside it in a build tree, else
// "../share/fykanalysis/template/" of an installed prefix where that folder exists.
QString templateDirOf(const QString &programDir);
