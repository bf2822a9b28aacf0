// Test tool: runs Lua files one after another in this process through the script
// runner, with the eui, icmp, sci, tcp and udp libraries. Links started by one file
// stay open for the next; all are closed before the program ends.
// usage: lua_run.exe [-stop MS] FILE...
//   -stop MS  asks each run to stop MS ms after it began; a run that was stopped
//             is followed by the line "stopped in N ms" (from the request to its end).
#include "script/comm_libraries.h"
#include "script/script_run.h"
#include "thread/easy_thread.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace tarno;

namespace {

int run_request(thread::easy_thread::argument* arg)
{
    script::script_run(*static_cast<const script::script_request*>(arg->user), arg->owner);
    return 0;
}

void run_file(const script::script_request& request, int stop_ms)
{
    thread::easy_thread worker;
    worker.start(&run_request, const_cast<script::script_request*>(&request));
    if (stop_ms >= 0) {
        DWORD began = GetTickCount();
        while (!worker.has_finished() && GetTickCount() - began < static_cast<DWORD>(stop_ms))
            Sleep(5);
        if (!worker.has_finished()) {
            DWORD asked = GetTickCount();
            worker.interrupt();
            worker.join();
            std::fflush(stdout);
            std::printf("stopped in %lu ms\n", static_cast<unsigned long>(GetTickCount() - asked));
        }
    }
    worker.join();
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    script::script_request request;
    script::append_comm_modules(request.modules);
    int stop_ms = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-stop") == 0 && i + 1 < argc) {
            stop_ms = std::atoi(argv[++i]);
            continue;
        }
        request.script_path = argv[i];
        run_file(request, stop_ms);
    }
    script::comm_stop_all();
    return 0;
}
