#pragma once
// Where the program keeps its own files: the data directory with its four sub-directories,
// and the settings file config.ini. Every directory path returned here ends in "/".
//
// The environment variables FYK_DATA_DIR, FYK_CONFIG_DIR and FYK_TEMPLATE_DIR, when set and not
// empty, replace the data directory, the directory of config.ini and the report templates'
// directory (tests point them into a scratch folder or the build tree).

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

// Directory of config.ini: beside the executable when that folder is writable, else the
// user's configuration location followed by "KAROVLIN/FYK_ANALYSIS/".
QString configDir();
// configDir() + "config.ini".
QString configFilePath();

// The Word report templates: "template/" beside the executable.
QString templateDir();
