// Scripts: the cost of the stop hook, the dovra functions against the real frame's
// view (reads on the script thread, edits through the UI thread) and printed output
// through the standard-stream bridge.
#include "bench.h"

#include "../tests/support/stdio_capture.h"
#include "app/app_resource.h"
#include "app/main_frame.h"
#include "app/settings_keys.h"
#include "classlib/handle_wait.h"
#include "classlib/resource.h"
#include "classlib/win_app.h"
#include "registory/settings_store.h"
#include "script/script_run.h"
#include "script/script_thread.h"
#include "thread/easy_thread.h"

#include <lua/lauxlib.h>
#include <lua/lualib.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

using tarno::script::script_request;

// Runs code on a script thread while this thread serves its calls; seconds, the
// best of the given number of runs.
double run_on_script_thread(const script_request& base, const std::string& code, int rounds = 1)
{
    script_request r = base;
    r.script_path.clear();
    r.code_text = code;
    tarno::script::script_thread worker;
    return bench::best_seconds(rounds, [&] {
        worker.start(r, nullptr);
        WaitServingSentMessages(static_cast<HANDLE>(worker.native_handle()), INFINITE);
        worker.join();
    });
}

void hook_cost()
{
    script_request r;
    r.code_text = "local x = 0 for i = 1, 1e7 do x = x + i end";
    tarno::thread::easy_thread idle; // a worker that is never asked to stop
    double bare = bench::best_seconds(3, [&] { tarno::script::script_run(r, nullptr); });
    double hooked = bench::best_seconds(3, [&] { tarno::script::script_run(r, &idle); });
    bench::report("Lua loop of 10^7 turns without the stop hook", bare * 1000, "ms");
    bench::report("Lua loop of 10^7 turns with the stop hook", hooked * 1000, "ms");
    bench::report("stop hook slow-down (at most 2)", hooked / bare, "x");
}

// A file written and read back one byte per call (file:write, file:read) in a
// run, against the same code in a bare Lua state (no stop hook, the standard
// library as it is): the cost of the run's hook and of the stop check of its
// file functions.
void file_calls()
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string path = std::string(temp) + "dovra_bench_file_calls.txt";
    const int calls = 200000;
    const std::string n = std::to_string(calls);
    script_request r;
    r.code_text = "local f = io.open([[" + path + "]], 'w') local w = f.write for i = 1, " + n +
                  " do w(f, 'x') end f:close()\n"
                  "f = io.open([[" + path + "]]) local read = f.read for i = 1, " + n + " do read(f, 1) end f:close()\n";
    tarno::thread::easy_thread idle; // a worker that is never asked to stop
    double run = bench::best_seconds(5, [&] { tarno::script::script_run(r, &idle); });
    double bare = bench::best_seconds(5, [&] {
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        if (luaL_dostring(L, r.code_text.c_str()) != LUA_OK)
            std::printf("%s\n", lua_tostring(L, -1));
        lua_close(L);
    });
    DeleteFileA(path.c_str());
    bench::report("file:write and file:read of one byte in a run", 2 * calls / run / 1e6, "Mcalls/s");
    bench::report("the same in a bare Lua state", 2 * calls / bare / 1e6, "Mcalls/s");
    bench::report("run against bare Lua (at most 2)", run / bare, "x");
}

HWND g_target;
int send_loop(tarno::thread::easy_thread::argument* a)
{
    int n = *static_cast<int*>(a->user);
    for (int i = 0; i < n; ++i)
        SendMessageA(g_target, WM_NULL, 0, 0);
    return 0;
}

void dovra_functions()
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string folder = std::string(temp) + "dovra_bench_script";
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string data = folder + "\\data.bin", ini = folder + "\\dovra2.ini";
    auto bytes = bench::xorshift_bytes(1 << 20, 7);
    HANDLE f = CreateFileA(data.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);

    CWinAppEx app;
    auto* frame = new CMainFrame;
    const char* argv[] = {"dovra2.exe", "-read", data.c_str()};
    frame->m_options.parse(3, argv);
    tarno::registory::settings_open(ini, dovra::settings_section);
    dovra::define_settings_keys(resource_instance());
    app.m_pMainWnd = frame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW))
        return;
    // Editable copy of the same bytes for the edits.
    frame->m_wndView.m_memory.Reallocate(1 << 20, bytes.data(), 1 << 20);
    frame->m_wndView.SetData(&frame->m_wndView.m_memory, true);
    const script_request& base = tarno::script::shared_script_request;

    const int gets = 2000000;
    // The best of several: one run is short enough for a busy machine to halve it.
    double t = run_on_script_thread(base, "local g = dovra.get for i = 1, " + std::to_string(gets) + " do g(i % 65536) end", 7);
    bench::report("dovra.get in a script loop (at least 10^6)", gets / t, "calls/s");

    const int pieces = 4096;
    t = run_on_script_thread(base, "local g = dovra.gets for i = 0, " + std::to_string(pieces - 1) +
                                       " do g((i % 16) * 65536, 65536) end");
    bench::report("dovra.gets of 64 KiB pieces (at least 200)", pieces * 65536.0 / t / 1e6, "MB/s");

    const int sets = 3000;
    t = run_on_script_thread(base, "local s = dovra.set for i = 1, " + std::to_string(sets) + " do s(i, i) end");
    double per_set = t / sets * 1e6;
    g_target = frame->m_hWnd;
    int n = sets;
    double bare = bench::best_seconds(1, [&] {
        tarno::thread::easy_thread sender(&send_loop, &n);
        WaitServingSentMessages(static_cast<HANDLE>(sender.native_handle()), INFINITE);
        sender.join();
    });
    double per_send = bare / sets * 1e6;
    bench::report("dovra.set of one byte", per_set, "us/call");
    bench::report("bare cross-thread SendMessage", per_send, "us/call");
    bench::report("dovra.set against SendMessage (at most 1.5)", per_set / per_send, "x");

    frame->DestroyWindow();
    tarno::registory::settings_close();
    DeleteFileA(data.c_str());
    DeleteFileA(ini.c_str());
    RemoveDirectoryA(folder.c_str());
}

// Seconds from the start of a script on a worker until the given number of bytes
// of its output are in the console's window-side queue.
double seconds_until_queued(const std::string& code, size_t bytes)
{
    script_request r;
    r.code_text = code;
    return bench::best_seconds(1, [&] {
        testing_support::stdio_capture capture;
        tarno::script::script_thread worker;
        worker.start(r, nullptr);
        size_t got = 0;
        tarno::bridge::chunk_queue::chunk c;
        while (got < bytes) {
            while (capture.window_side().pop_output(c))
                got += c.size();
            Sleep(1);
        }
        worker.join();
    });
}

void printed_output()
{
    // 1 MiB in lines of 1024 bytes.
    double t = seconds_until_queued("local line = string.rep('x', 1023) for i = 1, 1024 do print(line) end", 1u << 20);
    bench::report("1 MiB printed by a script into the queue (at least 250)", (1u << 20) / t / 1000, "KB/s");
    t = seconds_until_queued("print(string.rep('x', 2 * 1048576 - 1))", 2u << 20);
    bench::report("2 MiB in one print: all in the queue after (under 0.5)", t, "s");
    t = seconds_until_queued("error(string.rep('e', 100000), 0)", 100001);
    bench::report("error message of 100 KB: all in the queue after (under 100)", t * 1000, "ms");
}

} // namespace

BENCHMARK("script")
{
    hook_cost();
    file_calls();
    dovra_functions();
    printed_output();
}
