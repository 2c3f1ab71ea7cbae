#pragma once
// Shared by the fuzz targets: quiet logging and a private folder for files made from the input.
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
