#pragma once
// What a report thread reads, taken on the GUI thread before the thread starts: a copy of the
// open file's header record, the current analysis records (shared, never written), the 22
// report option bytes and the two configuration texts the report uses. No report thread reads
// the live model, the option globals or config.ini, so a file opened meanwhile cannot change
// a report that is being written.

#include "core/CurrentFileInfo.h"
#include "core/FykRecords.h"
#include "core/SysConfig.h"

#include <QString>

struct ReportSnapshot
{
    FileHeaderPtr header;             // a private copy; null when no file is open
    AnaDataConstList records;
    _report_options options{};
    QString fileDir;                  // "fileDir" of group "App" (default: the application directory)
    QString lang;                     // "lang" of group "setting" (default: empty)
    // The report page's picture the report places: "images.jpg" in fileDir, or empty when the
    // road knows that file is not this report's picture.
    QString picture;

    // GUI thread only: copies the open file's state, the option bytes and the settings.
    static ReportSnapshot take();
    // "fileDir" of group "App" as stored (default: the application directory).
    static QString configuredFileDir();
};

// "images.jpg" in the data folder fileDir (trailing "\" and "/" removed); an empty folder
// counts as the application directory.
QString reportPicturePath(const QString &fileDir);
