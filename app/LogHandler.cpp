#include "app/LogHandler.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QTextStream>

std::atomic<bool> g_bLogOpened{false};

namespace {

constexpr qint64 kLogSizeLimit = 52428799; // a larger file is emptied when opened

// QBasicMutex has no destructor: it stays usable for messages logged while statics are
// being destroyed at exit, long after the objects that logged them first.
QBasicMutex s_logMutex;

// The log file. When it goes away at exit it first marks the log closed under the lock,
// so that messages from later teardown are dropped instead of reaching a dead file.
struct LogFile
{
    QFile file;
    ~LogFile()
    {
        QMutexLocker lock(&s_logMutex);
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

} // namespace

bool openLogFile(const QString &path)
{
    QMutexLocker lock(&s_logMutex);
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
    QMutexLocker lock(&s_logMutex);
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
    // The C locale: the system locale would write its own digits (Arabic, Persian ...) into
    // the time stamp.
    return QStringLiteral("(")
           + QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyy-MM-dd hh:mm:ss "))
           + QStringLiteral(") ") + msg;
}

void logMessageHandler(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    if (!g_bLogOpened)
        return;
    QMutexLocker lock(&s_logMutex);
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
