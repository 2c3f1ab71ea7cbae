#pragma once
// A process over its file-size limit (ulimit -f) gets SIGXFSZ on the write that crosses it,
// and the default action of that signal ends the program. A program that saves the user's
// files must see such a write fail instead (EFBIG) and report it like any other failed save.

namespace platform {

// Ignores SIGXFSZ unless someone installed a handler of their own; cheap, called before every
// write of a data file. Nothing to do where the signal does not exist.
void ignoreFileSizeSignal();

}
