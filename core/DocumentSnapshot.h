#pragma once
// What an export or report thread may read of the open document: a value taken on the GUI
// thread before the thread starts. The header is a copy, never the live record; records, points
// and images are shared read-only and the model never writes them in place afterwards, so the
// GUI thread may go on editing, rebuilding or loading while a thread reads the snapshot.

#include "CurrentFileInfo.h"
#include "SysConfig.h"

#include <QImage>
#include <QSharedPointer>
#include <QString>

#include <memory>

struct DocumentSnapshot
{
    // A copy of the 20,488-byte header record; null without an open document.
    QSharedPointer<const _file_header_info> header;
    // The current record list (hole/trench) and the sediment points as shown (sediment).
    AnaDataConstList records;
    // Held while the records are read: the model writes none of them in place meanwhile.
    std::shared_ptr<const void> recordsLease;
    QSharedPointer<const CzPointVector> czPoints;
    // The section images of the four directions.
    QImage colorImages[4];
    QImage grayImages[4];
    // The 22 report option bytes of param_config.xml.
    _report_options reportOptions{};
    // "fileDir" of group "App" (empty when unset) and "lang" of group "setting" of config.ini, as
    // this run reads them (the language the program runs in, a value not stored held for the run).
    QString fileDir;
    QString lang;

    bool isEmpty() const { return !header; }

    // Takes the snapshot of the open document; GUI thread only.
    static DocumentSnapshot take();
};
