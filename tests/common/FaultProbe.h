#pragma once
// Runs one road of the program in a child process (the test executable itself, started with
// "--probe" and the road's arguments) with the disk fault injector preloaded and its settings
// in the environment (see tests/faultinject). The child prints its result on standard output.
#include <QString>
#include <QStringList>

namespace faultprobe {
// The child's standard output, trimmed; "child failed: ..." when it crashed or did not end
// within timeoutMs. shim is the injector library; env holds "NAME=value" entries.
QString run(const QString &shim, const QStringList &args, const QStringList &env, int timeoutMs = 60000);
}
