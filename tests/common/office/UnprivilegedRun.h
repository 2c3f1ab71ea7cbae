#pragma once
// Runs a piece of a test in a child process that folder permissions apply to: started as
// root (as CI runs), the child first becomes the user "nobody". Lets a test check what
// happens with a read-only folder, which root would write into regardless.

#include <functional>

namespace UnprivilegedRun {

// The function's result (0 to 255), or -1 when the child could not be started or could not
// drop its privileges. Folders the child reaches must be searchable by others.
int run(const std::function<int()> &body);

}
