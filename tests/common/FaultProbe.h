#pragma once
// Runs one road of the program in a child process (the test executable itself, started with
// "--probe" and the road's arguments) with the disk fault injector preloaded and its settings
// in the environment (see tests/faultinject). The child prints its result on standard output.
// A test may instead run with the injector in its own process (runPreloaded) and change the
// faults between its cases (set).
#include <QString>
#include <QStringList>

class QProcess;

namespace faultprobe {
// The child's standard output, trimmed; "child failed: ..." when it crashed or did not end
// within timeoutMs. shim is the injector library; env holds "NAME=value" entries.
QString run(const QString &shim, const QStringList &args, const QStringList &env, int timeoutMs = 60000);
// Starts the same child without waiting for it (a test that kills it part-way, say).
void start(QProcess &child, const QString &shim, const QStringList &args, const QStringList &env);

// Starts this program again with the injector preloaded unless it is loaded already; returns
// only when it is (false when it could not be started so).
bool runPreloaded(const QString &shim, char **argv);
// Sets one of the injector's settings ("FYK_FAULT_WRITE_MATCH" ...) in this process; an empty
// value turns it off. False when the injector is not loaded.
bool set(const char *name, const QString &value);
}
