// Runs one script to its end on the calling thread, in a fresh Lua state.
#pragma once
#include "script/script_request.h"

#include <cstddef>

struct lua_State;

namespace tarno {
namespace thread {
class easy_thread;
}
namespace bridge {
class output_source;
}
namespace script {

// Registers the request's modules (a later module of the same name adds to the
// earlier table), opens the standard libraries, builds "arg", installs the stop
// hook when a worker is given, then loads and runs the file or the code text.
// Every failure is printed to standard output; nothing is returned. What the run
// writes to standard output and error goes through output (bridge::console_output:
// in order, shown while the run computes, dropped once output is closed); all of
// it is written out before script_run returns.
void script_run(const script_request& request, thread::easy_thread* worker,
                bridge::output_source* output = nullptr);
// Text for standard output from the run of state L, in order with its prints.
void script_write(lua_State* L, const char* bytes, size_t length);
// The run's end (its error message), after all it wrote: shown also when a stop
// cut what it wrote before.
void script_write_end(lua_State* L, const char* bytes, size_t length);

// The worker of the script now running, or none (one run at a time).
thread::easy_thread* running_script();
// The worker of the run on the calling thread, or none (not a script thread, or a
// run without a worker). A run given up on after a stop keeps its own worker, so
// it answers for that run, never for one started since.
const thread::easy_thread* this_thread_run();
// True when the run on the calling thread was asked to stop. The request stays
// until the run ends, so library functions that wait can poll it and give up, and
// every library function refuses to act once it is set.
bool script_stop_requested();
// True while some run waits in a read of standard input (io.read, io.lines and
// their file methods on io.stdin): a console window then echoes what is typed, as
// a console does for a program that reads.
bool script_reads_input();

} // namespace script
} // namespace tarno
