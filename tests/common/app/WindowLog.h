#pragma once
// The window's log (the window sends every message there), read from a byte offset on, so a test
// sees only the lines its own step wrote.
#include <QString>

namespace windowlog {
// The log's size now: the offset to read from after the step.
qint64 size();
// What the log gained since offset; empty when it cannot be read.
QString since(qint64 offset);
}
