// Waiting for the main frame's Command console to have prompted.
#pragma once
#include "app/main_frame.h"
#include "bridge/console_output.h"
#include "classlib/win_app.h"

#include <windows.h>

// The frame's console prints its first prompt on its own thread, through the
// process's standard output, at a moment of its own. Waits (up to 30 s, serving
// the frame's messages) until that prompt is on the console's screen, then writes
// out what the program queued meanwhile: a capture of standard output started
// after this gets nothing of the frame's own.
inline void wait_console_prompted(CWinAppEx& app, CMainFrame& frame)
{
    auto& console = frame.m_wndPaneLua.Console();
    for (DWORD start = GetTickCount(); GetTickCount() - start < 30000; Sleep(5)) {
        app.PumpWaitingMessages();
        bool prompted = false;
        for (int r = 0; r < console.Emulator().rows() && !prompted; ++r)
            prompted = console.Emulator().row_text(r).rfind(u">", 0) == 0;
        if (prompted)
            break;
    }
    tarno::bridge::console_output::instance().flush();
}
