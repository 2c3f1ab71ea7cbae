#include "app/LogHandler.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <ctime>
#include <mutex>

std::atomic<bool> g_bLogOpened{false};

namespace {

constexpr qint64 kLogSizeLimit = 52428799; // a larger file is emptied when opened

// Constant-initialised with nothing to destroy: it stays usable for messages logged while statics
// are being destroyed at exit, long after the objects that logged them first. A standard mutex,
// not QBasicMutex: the thread sanitizer sees its lock and unlock, whereas QBasicMutex's contended
// path runs inside the (uninstrumented) Qt library, and two threads logging at once would be
// reported as a race on the log file's buffer although the lock is held.
std::mutex s_logMutex;
using LogLock = std::lock_guard<std::mutex>;

// The log file. When it goes away at exit it first marks the log closed under the lock,
// so that messages from later teardown are dropped instead of reaching a dead file.
struct LogFile
{
    QFile file;
    ~LogFile()
    {
        LogLock lock(s_logMutex);
        g_bLogOpened = false;
        if (file.isOpen()) {
            file.flush();
            file.close();
        }
    }
};

LogFile &logFile()
{
    static LogFile s_log;
    return s_log;
}

// Made before main, so it goes after everything made while the program runs: the open-file
// model and the other objects that log from their destructors still reach the file.
LogFile &s_logFileMadeEarly = logFile();

} // namespace

bool openLogFile(const QString &path)
{
    LogLock lock(s_logMutex);
    QFile &file = logFile().file;
    g_bLogOpened = false;
    if (file.isOpen())
        file.close();
    file.setFileName(path);
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Append;
    const QFileInfo info(path);
    if (info.exists() && info.size() > kLogSizeLimit)
        mode = QIODevice::WriteOnly | QIODevice::Truncate;
    const bool opened = file.open(mode);
    g_bLogOpened = opened;
    return opened;
}

bool closeLogFile()
{
    LogLock lock(s_logMutex);
    QFile &file = logFile().file;
    if (g_bLogOpened) {
        g_bLogOpened = false;
        file.flush();
        file.close();
    }
    return true;
}

QString formatLogLine(const QString &msg)
{
    // Formatted by the C library, not by QLocale: the system locale would write its own digits
    // (Arabic, Persian ...), and during teardown at exit Qt's calendar data may already be gone,
    // which leaves QDateTime's text empty.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef Q_OS_WIN
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char stamp[32];
    const size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
    return QStringLiteral("(") + QLatin1String(stamp, int(length)) + QStringLiteral(") ") + msg;
}

void logMessageHandler(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    if (!g_bLogOpened)
        return;
    LogLock lock(s_logMutex);
    if (!g_bLogOpened) // closed while this thread waited for the lock
        return;
    QFile &file = logFile().file;
    QTextStream stream(&file);
    stream.setCodec("UTF-8"); // the locale codec the program sets, whatever the test host has
    stream << formatLogLine(msg) << "\r\n";
    stream.flush();
    file.flush();
}

TraceMessage::TraceMessage(QObject *parent)
    : QObject(parent)
{
}

TraceMessage::~TraceMessage()
{
    closeLogFile();
}
