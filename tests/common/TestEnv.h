#pragma once
// Shared helpers of the test executables.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testenv {
// Reads a whole file; empty when it cannot be opened.
QByteArray readAll(const QString &path);
// Writes bytes to a file, replacing it; false on any failure.
bool writeAll(const QString &path, const QByteArray &bytes);
// Every entry of a folder, hidden ones included (a temporary left behind), sorted by name.
QStringList entries(const QString &dir);
}
