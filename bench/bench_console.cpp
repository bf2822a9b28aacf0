// A script printing 100000 lines into a console window that paints as it goes:
// the time until its last line is on the screen, how long a Stop of a printing script takes, and how long a script
// reading lines takes to get a pasted megabyte and how long its Stop takes.
#include "bench.h"

#include <windows.h>

#include <chrono>
#include <string>

#include "classlib/test_host.h"
#include "mfc/term_wnd/lua_wnd.h"
#include "mfc/term_wnd/term_wnd_resource.h"
#include "misc/win32_util.h"

using tarno::mfc::term_wnd::CLuaWnd;

namespace {

// What waits, for at most 0.1 s: while a script prints without end the window
// always has more to show.
void pump()
{
    MSG m;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 100 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

bool shows(CLuaWnd& wnd, const std::u16string& text)
{
    auto& term = wnd.Emulator();
    for (int r = 0; r < term.rows(); ++r)
        if (term.row_text(r) == text) return true;
    return false;
}

} // namespace

BENCHMARK("console")
{
    const char* scripts[] = {
        "for i = 1, 100000 do print(i) end",
        "local t = {} for i = 1, 100000 do t[#t + 1] = i "
        "if #t == 100 then print(table.concat(t, '\\n')) t = {} end end",
    };
    double last_line[2] = {-1, -1}, stop = -1, paste = -1, reading_stop = -1;
    {
        CTestHost host;
        host.CreateHost(800, 600);
        CLuaWnd wnd;
        wnd.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 800, 600), &host, 1);
        tarno::script::script_request request;
        for (int k = 0; k < 2; ++k) {
            wnd.Emulator().clear();
            request.code_text = scripts[k];
            auto t0 = std::chrono::steady_clock::now();
            wnd.StartScript(request, false);
            int turns = 0;
            while (!shows(wnd, u"100000")) {
                pump();
                if (++turns % 50 == 0) wnd.SendMessage(WM_VSCROLL, SB_LINEUP); // the user scrolls back now and then
                Sleep(1);
                if (std::chrono::steady_clock::now() - t0 > std::chrono::seconds(60)) break;
            }
            last_line[k] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            while (wnd.ScriptRunning()) {
                pump();
                Sleep(1);
            }
        }

        request.code_text = "local i = 0 while true do i = i + 1 print(i) end";
        wnd.StartScript(request, false);
        for (int i = 0; i < 50; ++i) {
            pump();
            Sleep(10);
        }
        auto s0 = std::chrono::steady_clock::now();
        wnd.StopScript();
        stop = std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count();
        pump();

        // A megabyte of 64-byte lines pasted into a script reading line by line.
        std::string text;
        for (int i = 0; text.size() < (1u << 20); ++i) {
            char line[65];
            std::snprintf(line, sizeof line, "%063d\n", i);
            text += line;
        }
        request.code_text = "local n = 0 for l in io.lines() do n = n + #l + 1 "
                            "if n >= 1048576 then break end end print('read ' .. n)";
        wnd.Emulator().clear();
        wnd.StartScript(request, false);
        if (OpenClipboard(wnd)) {
            EmptyClipboard();
            CloseClipboard();
        }
        tarno::misc::clipboard_set_text(wnd, text.c_str());
        auto p0 = std::chrono::steady_clock::now();
        wnd.SendMessage(WM_COMMAND, ID_TERM_PASTE);
        while (!shows(wnd, u"read 1048576") && std::chrono::steady_clock::now() - p0 < std::chrono::seconds(60)) {
            pump();
            Sleep(1);
        }
        paste = std::chrono::duration<double>(std::chrono::steady_clock::now() - p0).count();
        if (!shows(wnd, u"read 1048576")) paste = -1;
        while (wnd.ScriptRunning()) {
            pump();
            Sleep(1);
        }

        // Stop of a script that read one line of that megabyte: the rest, in the
        // runtime's buffer, the pipe and the pump's queue, is carried over.
        request.code_text = "io.read() while true do end";
        wnd.StartScript(request, false);
        wnd.SendMessage(WM_COMMAND, ID_TERM_PASTE);
        for (int i = 0; i < 30; ++i) {
            pump();
            Sleep(10);
        }
        auto r0 = std::chrono::steady_clock::now();
        wnd.StopScript();
        reading_stop = std::chrono::duration<double>(std::chrono::steady_clock::now() - r0).count();
        wnd.DestroyWindow();
    }
    // The console gave the standard streams back when its window went.
    bench::report("console, 100000 lines, one print each: last line on screen after", last_line[0], "s");
    bench::report("console, 100000 lines, 100 per print: last line on screen after", last_line[1], "s");
    bench::report("console, Stop of a script printing without end", stop * 1000, "ms");
    bench::report("console, 1 MiB pasted into a script reading lines: all read after", paste, "s");
    bench::report("console, Stop of a script that read 1 line of a 1 MiB paste", reading_stop * 1000, "ms");
}
