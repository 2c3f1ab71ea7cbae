#pragma once
// A stand-in Word server for the engine's tests: every member sent to any of its objects is
// written to one log as "<object> <kind of access> <member as written> <arguments>", where an
// object is named by the member and arguments that reached it ("Cell(5,4)") and an object
// argument by its object's name. Knobs make the usual server failures happen. Installed
// under a ProgID for the life of a RecordingWordServer::Install scope.

#include "platform/office/AutomationDispatch.h"

#include <QMap>
#include <QMutex>
#include <QVariant>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

struct RecordingWordLog
{
    struct Knobs {
        bool documents = true;        // "Documents" yields a collection
        bool activeDocument = true;   // "ActiveDocument" yields a document
        QSet<QString> missingBookmarks;
        bool range = true;            // "Range" yields a range
        bool shapes = true;           // "InlineShapes" yields a collection
        bool picture = true;          // "AddPicture" yields a picture
        bool table = true;            // "Tables(int)" yields a table
        bool saveResult = true;       // what "SaveAs" answers
        QByteArray throwOn;           // a member (lower-case name) whose call throws
        double pictureWidth = 400;    // what the picture reports before scaling
        double pictureHeight = 300;
        // Document-building members: with `building` set, every member not named above yields
        // an object named after the member as written ("Item(3)", "Font"), or after the
        // member and its arguments ("Item(2)" for "Item(int)" with 2).
        bool building = false;
        QSet<QByteArray> withheld;          // lower-case member names that yield nothing
        QMap<QByteArray, QVariant> answers; // lower-case member names -> value read or returned
    };

    QStringList lines() const;
    void append(const QString &line);
    void clear();

    Knobs knobs;
    // Called with each line as it is logged (on the caller's thread).
    std::function<void(const QString &line)> onLine;
    std::atomic<int> started{0};       // application objects made
    std::atomic<int> comDepthAtQuit{-1};  // ComThreadScope::depth() when "Quit()" arrived

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
};

namespace RecordingWordServer {

AutomationDispatchPtr createApplication(const std::shared_ptr<RecordingWordLog> &log);

// Registers the recording server as progId (replacing what was there) and puts the built-in
// Word server back on destruction.
class Install
{
public:
    explicit Install(const std::shared_ptr<RecordingWordLog> &log, const QString &progId = QStringLiteral("word.Application"));
    ~Install();
    Install(const Install &) = delete;
    Install &operator=(const Install &) = delete;

private:
    QString m_progId;
};

// Registers a server that fails to start (none) as progId, as on a machine without it.
void unregisterWord();
// The built-in Word server back under "word.Application".
void restoreWord();

}
