/*
 * Reads the log by byte offset; since seeks before decoding, so the offset counts bytes of the
 * file, not characters.
 */
#include "WindowLog.h"

#include "platform/DataDirs.h"

#include <QFile>
#include <QFileInfo>

namespace windowlog {

qint64 size()
{
    return QFileInfo(localDataDir() + QStringLiteral("/log.txt")).size();
}

QString since(qint64 offset)
{
    QFile f(localDataDir() + QStringLiteral("/log.txt"));
    if (!f.open(QIODevice::ReadOnly) || !f.seek(offset))
        return QString();
    return QString::fromUtf8(f.readAll());
}

}
