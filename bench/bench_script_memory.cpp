// Memory a script run leaves behind: the process's private bytes after many runs
// on a script worker, as the programs run slot scripts and Command pane lines, with
// bare threads beside them as the floor of what a thread's start and end cost.
#include "bench.h"

#include "../tests/support/stdio_capture.h"
#include "classlib/handle_wait.h"
#include "classlib/test_host.h"
#include "mfc/term_wnd/lua_wnd.h"
#include "script/script_run.h"
#include "script/script_thread.h"
#include "thread/easy_thread.h"

#include <windows.h>

#include <functional>
#include <string>

namespace {

// The process's private bytes, in KiB: its committed memory of its own (heaps,
// stacks, TLS blocks), found by walking its address space. GetProcessMemoryInfo
// would answer in PrivateUsage, which Wine leaves at 0.
double private_kib()
{
    unsigned long long bytes = 0;
    MEMORY_BASIC_INFORMATION m;
    for (const char* at = nullptr; VirtualQuery(at, &m, sizeof m) == sizeof m;) {
        if (m.State == MEM_COMMIT && m.Type == MEM_PRIVATE)
            bytes += m.RegionSize;
        const char* next = static_cast<const char*>(m.BaseAddress) + m.RegionSize;
        if (next <= at)
            break; // the top of the address space
        at = next;
    }
    return bytes / 1024.0;
}

// KiB of private memory per 1,000 calls of once, after a first round that lets
// the process reach its steady state (pools, caches, the first growth of heaps).
double kib_per_thousand(int runs, const std::function<void()>& once)
{
    for (int i = 0; i < runs / 4; ++i)
        once();
    double before = private_kib();
    for (int i = 0; i < runs; ++i)
        once();
    return (private_kib() - before) * 1000.0 / runs;
}

int nothing(tarno::thread::easy_thread::argument*)
{
    return 0;
}

DWORD WINAPI nothing_native(void*)
{
    return 0;
}

} // namespace

BENCHMARK("memory of runs")
{
    const int runs = 4000;
    {
        // As the programs run a slot script: through the console window.
        CTestHost host;
        host.CreateHost(800, 600);
        tarno::mfc::term_wnd::CLuaWnd console;
        console.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 800, 600), &host, 1);
        tarno::script::script_request r;
        r.code_text = "print('slot script', 1, 2, 3)";
        bench::report("private memory per 1,000 slot script runs in a console (under 64)",
                      kib_per_thousand(runs, [&] {
                          console.StartScript(r, true);
                          MSG m;
                          while (console.ScriptRunning() && GetMessageA(&m, nullptr, 0, 0) > 0) {
                              TranslateMessage(&m);
                              DispatchMessageA(&m);
                          }
                      }),
                      "KiB");
    }
    testing_support::stdio_capture capture;
    // The queue's window side is emptied as the console would.
    auto drain = [&] {
        tarno::bridge::chunk_queue::chunk c;
        while (capture.window_side().pop_output(c)) {
        }
    };
    tarno::script::script_thread worker;
    auto run = [&](const char* code) {
        tarno::script::script_request r;
        r.code_text = code;
        return [&worker, &drain, r] {
            worker.start(r, nullptr);
            WaitServingSentMessages(static_cast<HANDLE>(worker.native_handle()), INFINITE);
            worker.join();
            drain();
        };
    };
    bench::report("private memory per 1,000 runs of a printing script (under 64)",
                  kib_per_thousand(runs, run("print('slot script', 1, 2, 3) io.write('x\\n')")), "KiB");
    bench::report("private memory per 1,000 runs of an empty script (under 64)", kib_per_thousand(runs, run(" ")),
                  "KiB");
    tarno::thread::easy_thread bare;
    bench::report("private memory per 1,000 bare worker threads", kib_per_thousand(runs, [&] {
                      bare.start(&nothing, nullptr);
                      bare.join();
                  }),
                  "KiB");
    bench::report("private memory per 1,000 threads of the system alone", kib_per_thousand(runs, [] {
                      HANDLE h = CreateThread(nullptr, 0, &nothing_native, nullptr, 0, nullptr);
                      if (h) {
                          WaitForSingleObject(h, INFINITE);
                          CloseHandle(h);
                      }
                  }),
                  "KiB");
    capture.finish();
}
