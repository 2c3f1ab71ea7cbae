#pragma once
// What the window benchmarks that measure a program as the user starts it share: the program
// itself set up as the real one starts (a new process of the benchmark's own executable), its
// event loop run while the user looks at the window, and its figures handed back as
// "name=value" pairs on its standard output.

#include "app/AppStart.h"
#include "bench/common/ProgramMemory.h"
#include "platform/DataDirs.h"
#include "widgets/ModalSeam.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <algorithm>

// The allocator set before anything else of the program is made.
struct ProgramMemorySet {
    ProgramMemorySet() { setProgramMemory(); }
};

// The start of a window program, as the program makes it: the allocator set, the application,
// the resources and the data folders; every question refused (a question would be a fault of
// the road measured). ok() false when the folders cannot be made.
class WindowProgram : private ProgramMemorySet
{
public:
    WindowProgram(int &argc, char **argv)
        : m_app(argc, argv)
    {
        fykInitResources();
        m_ok = createDataDirs();
        Modal::setHandler([](QDialog *) { return int(QDialog::Rejected); });
    }
    bool ok() const { return m_ok; }

private:
    QApplication m_app;
    bool m_ok = false;
};

// Runs the event loop for ms milliseconds; the longest one turn of it took (what a user would
// feel as a pause of the window).
inline qint64 idleFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setInterval(2);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return std::max(longest, clock.elapsed() - last);
}

// Starts this executable again with args (and env) and waits for it: the "name=value" figures
// it printed, or none when it failed, crashed or did not end within timeoutMs.
inline QMap<QString, double> runOwnProgram(const QStringList &args, const QProcessEnvironment &env, int timeoutMs)
{
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QCoreApplication::applicationFilePath(), args);
    const bool ended = program.waitForFinished(timeoutMs);
    QMap<QString, double> figures;
    if (!ended || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
        return figures;
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    for (const QString &pair : out.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        figures.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1).toDouble());
    return figures;
}
