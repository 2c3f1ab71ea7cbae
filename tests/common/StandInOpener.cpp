#include "StandInOpener.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

namespace {

// The stand-in's file: each call's arguments, one a line, then a line of the record separator
// (a call still being written is not counted).
QStringList readCalls(const QString &record)
{
    QFile f(record);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> parts = f.readAll().split('\036');
    parts.removeLast(); // what follows the last complete call
    QStringList calls;
    for (QByteArray part : parts) {
        if (part.startsWith('\n'))
            part.remove(0, 1); // the end of the record before
        part.chop(1);          // the last argument's newline
        calls << QString::fromUtf8(part);
    }
    return calls;
}

} // namespace

StandInOpener::StandInOpener()
{
    QFile script(program());
    if (!script.open(QIODevice::WriteOnly))
        return;
    script.write("#!/bin/sh\n"
                 "{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; printf '\\036\\n'; } >> \"$(dirname \"$0\")/calls\"\n");
    script.close();
    m_ok = script.error() == QFileDevice::NoError
           && script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_path = std::make_unique<ScopedEnv>("PATH", m_bin.path().toLocal8Bit() + ":/usr/bin:/bin");
}

QString StandInOpener::program() const
{
    return m_bin.filePath(QStringLiteral("xdg-open"));
}

QStringList StandInOpener::calls(int count) const
{
    const QString record = m_bin.filePath(QStringLiteral("calls"));
    QElapsedTimer t;
    t.start();
    while (readCalls(record).size() < count && t.elapsed() < 10000)
        QTest::qWait(10);
    return readCalls(record);
}
