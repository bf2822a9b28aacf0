// A real program whose script is stopped while a finalizer loops in it: the
// check shared by the programs' tests.
#pragma once

#include <string>

namespace testing_support {

// Starts `program` on a file of letters with the settings `ini_lines` (which must
// give it a console; `show_console`, when not 0, is the frame command that shows
// it) and runs, from its console, scripts whose finalizer loops on a call into the
// editor or the outside world: dovra.set with get and marks, eui.execute,
// os.execute, io.popen, wui.input, tcp.start with write, errors caught without end,
// io.read, and every call of io and os that reaches a file, a command or the
// environment, in several contexts. Each is stopped, the program gives it up
// ("abandoned"), and while the loop goes on the user's typing at offset 1 is what
// Save writes, no command starts, no box shows, no connection comes and no file
// changes; what the run wrote into its own file before the stop is written once
// it ends. After all, a new run starts and ends at its stop, and the program,
// closed with a given-up run going on, ends with exit code 0, its settings and
// that run's own file written.
void expect_stopped_scripts_reach_nothing(const char* program, const std::string& ini_lines, unsigned show_console);

// The same program runs, from its console, calls of io and os with wrong
// arguments: each error names the function and the place in the script as Lua's
// own does. Then a script is stopped whose finalizers, run at its close, make
// every call of io and os that reaches a file, a command or the environment, in
// several contexts: each fails with "interrupted!", no file changes, and what the
// script wrote into its own file before the stop is written at its close.
void expect_io_calls_as_in_lua_and_refused_after_a_stop(const char* program, const std::string& ini_lines,
                                                        unsigned show_console);

} // namespace testing_support
