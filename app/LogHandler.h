#pragma once
// The program's log: every message of Qt's logger goes, one time-stamped line each, into
// "log.txt" in the data directory.

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <atomic>

// True while the log file is open for writing; the handler drops messages while it is false.
extern std::atomic<bool> g_bLogOpened;

// Points the log at path and opens it: appended to, or emptied first when it has reached
// 50 MiB (more than 52,428,799 bytes). Returns whether it opened.
bool openLogFile(const QString &path);
// Flushes and closes the log when it is open; returns true.
bool closeLogFile();
// The handler given to qInstallMessageHandler. Type and context do not change the line:
// "(yyyy-MM-dd hh:mm:ss ) message\r\n".
void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg);
// The line the handler writes for msg at the current local time (without the "\r\n").
QString formatLogLine(const QString &msg);

// Closes the log when destroyed. Nothing in the program makes one.
class TraceMessage : public QObject
{
    Q_OBJECT
public:
    explicit TraceMessage(QObject *parent = nullptr);
    ~TraceMessage() override;
};
