// A real program whose script is stopped while a finalizer loops in it: the
// check shared by the programs' tests.
#pragma once

#include <string>

namespace testing_support {

// Starts `program` on a file of letters with the settings `ini_lines` (which must
// give it a console; `show_console`, when not 0, is the frame command that shows
// it) and runs, from its console, scripts whose finalizer loops on a call into the
// editor or the outside world: dovra.set with get and marks, eui.execute,
// os.execute, io.popen, wui.input, tcp.start with write, errors caught without end and io.read. Each is
// stopped, the program gives it up ("abandoned"), and while the loop goes on the
// user's typing at offset 1 is what Save writes, no command starts, no box shows
// and no connection comes. After all, a new run starts and ends at its stop, and
// the program, closed with the given-up runs going on, ends with exit code 0 and
// its settings written.
void expect_stopped_scripts_reach_nothing(const char* program, const std::string& ini_lines, unsigned show_console);

} // namespace testing_support
