#pragma once
// Hands a written file to the desktop's own opener (xdg-open on Linux), as QDesktopServices
// would, but without copying the program: Qt starts its opener with fork(), which copies the
// page tables of a process that holds a long recording (0.5-2 GB), after which every page the
// program writes again faults once more. Here the opener is started with posix_spawn, which
// shares the address space until the new program runs, through a small shell that leaves the
// opener running on its own (the opener may wait for the viewer it starts).
//
// The program installs it as QDesktopServices' handler of file URLs at its start, so every
// QDesktopServices::openUrl of a file takes this road; a test that installs a handler of its
// own answers the outputs' opens instead. GUI thread.

#include <QObject>
#include <QString>

class QUrl;

namespace platform {

class DesktopOpener : public QObject
{
    Q_OBJECT
public:
    // The opener of the file at path started; false (with a log line) when there is none or it
    // could not be started. Does not wait for the opener.
    static bool open(const QString &path);
    // The program the desktop opens files with: xdg-open found on PATH; empty without one.
    static QString program();

    // This opener answers QDesktopServices::openUrl for file URLs from now on (until another
    // handler is set or it is unset); the handler object lives to the end of the process.
    static void install();

public slots:
    // QDesktopServices' handler: the local file of url opened as open() does.
    void openUrl(const QUrl &url);

private:
    explicit DesktopOpener(QObject *parent = nullptr);
};

}
