#pragma once
// Shared by the fuzz targets: quiet logging and a private folder for files made from the input.
#include "core/FykRecords.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzzsupport {

inline void quiet()
{
    // The converters log every group; the engine runs millions of inputs.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

inline QDir &folder()
{
    // In memory where the system has such a folder: every save syncs its file and folder to the
    // disk, and waiting for the disk would make each run wait.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/fyk-fuzz-XXXXXX")
                                                                       : QDir::tempPath() + QStringLiteral("/fyk-fuzz-XXXXXX"));
    static QDir d(dir.path());
    return d;
}

// Settings and data folders of the program inside the private folder (before the model exists),
// so that a run never reads or writes the user's own.
inline void privateProgramDirs()
{
    static QTemporaryDir dir;
    qputenv("FYK_DATA_DIR", QFile::encodeName(dir.filePath(QStringLiteral("data/"))));
    qputenv("FYK_CONFIG_DIR", QFile::encodeName(dir.filePath(QStringLiteral("config/"))));
}

// Writes the input to a file in the private folder and returns its path.
inline QString fileFrom(const uint8_t *data, size_t size, const QString &name)
{
    const QString path = folder().filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(reinterpret_cast<const char *>(data), qint64(size));
        f.close();
    }
    return path;
}

// Whether the hole/trench recording at path (as it will be opened: a version 1.0 file already
// upgraded) is small: every depth point costs some 66 KB in memory and every edit of it a copy
// and an undo step, whatever its size on disk, so many tiny points make slow runs and teach
// nothing a few do not. Its header's sample length (offset 124) gives the size of a point.
inline bool smallRecording(const QString &path, int maxPoints, int maxSamples)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    if (size <= FILE_HEAD_SIZE + 128)
        return true;   // a header at most: refused or opened empty
    int16_t s = 0;
    if (!f.seek(124) || f.read(reinterpret_cast<char *>(&s), sizeof s) != qint64(sizeof s))
        return false;
    if (s < 1)
        return true;   // refused by the loader
    const qint64 points = (size - FILE_HEAD_SIZE) / groupSizeFor(s);
    return points <= maxPoints && points * s <= qint64(maxPoints) * maxSamples;
}

// Empties the private folder between inputs.
inline void clear()
{
    for (const QString &name : folder().entryList(QDir::Files | QDir::Hidden))
        folder().remove(name);
}

// A fixed-size structure from the input: zero-padded or cut.
template <typename T>
void fill(T &out, const uint8_t *data, size_t size)
{
    std::memset(&out, 0, sizeof(T));
    std::memcpy(&out, data, size < sizeof(T) ? size : sizeof(T));
}

}
