#include "DesktopOpener.h"

#include <QDesktopServices>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#define FYK_SPAWN_OPENER 1
#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
extern char **environ;
#endif

namespace platform {

DesktopOpener::DesktopOpener(QObject *parent)
    : QObject(parent)
{
}

QString DesktopOpener::program()
{
#ifdef FYK_SPAWN_OPENER
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
#else
    return QString();
#endif
}

#ifdef FYK_SPAWN_OPENER
namespace {

// Starts /bin/sh with argv and waits for it; the shell's exit status, -1 when it never ran.
int spawnShell(char *const argv[])
{
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The shell starts with no signal blocked and every signal at its default action: the
    // program ignores some (a file over its size limit must fail a write, not end it).
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Files the program holds open are not the viewer's.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        qWarning("DesktopOpener: cannot start %s: %s", argv[0], std::strerror(rc));
        return -1;
    }
    int status = 0;
    pid_t r = -1;
    do
        r = waitpid(pid, &status, 0);
    while (r < 0 && errno == EINTR);
    // Children reaped by the system (SIGCHLD ignored) leave no status: the shell ran.
    if (r < 0)
        return errno == ECHILD ? 0 : -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace
#endif

bool DesktopOpener::open(const QString &path)
{
#ifdef FYK_SPAWN_OPENER
    const QString opener = program();
    if (opener.isEmpty()) {
        qWarning("DesktopOpener: no xdg-open on PATH, %s is not opened", qUtf8Printable(path));
        return false;
    }
    QByteArray exe = QFile::encodeName(opener);
    QByteArray file = QFile::encodeName(path);
    // The shell leaves the opener running in the background and ends at once, so the opener
    // is not the program's child (nothing to wait for, no zombie) whatever it waits for.
    char sh[] = "/bin/sh", c[] = "-c", script[] = "\"$0\" \"$1\" &";
    char *const argv[] = {sh, c, script, exe.data(), file.data(), nullptr};
    const int status = spawnShell(argv);
    if (status != 0) {
        qWarning("DesktopOpener: %s %s not started (status %d)", exe.constData(), file.constData(), status);
        return false;
    }
    return true;
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#endif
}

void DesktopOpener::install()
{
#ifdef FYK_SPAWN_OPENER
    // Never destroyed: QDesktopServices keeps the handler to the end of the process.
    static DesktopOpener *const handler = new DesktopOpener;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), handler, "openUrl");
#endif
}

void DesktopOpener::openUrl(const QUrl &url)
{
    if (!url.isLocalFile()) {
        qWarning("DesktopOpener: %s is not a local file", qUtf8Printable(url.toString()));
        return;
    }
    open(url.toLocalFile());
}

}
