// A look at the older program's parts as a user sees them: three classic frames,
// each with the colour toolbar (Cut has no handler, so it shows grey), the
// calculator bar after a line in radix 8, 10 and 16, and the splitter with two
// panes. The pointer rests on the first frame's Open button (its hot image); the
// second frame is in the middle of dragging its bar (the tracker shows). Ends by
// itself after the given number of seconds (default 6).
#include "../classic_frame.cpp"

#include "classlib/win_app.h"
#include "registory/settings_store.h"

#include <cstdlib>
#include <memory>

namespace {

void CALLBACK quit_after(HWND, UINT, UINT_PTR, DWORD)
{
    PostQuitMessage(0);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command_line, int)
{
    using tarno::registory::settings_lookup;
    settings_lookup("Calc1").SetULong(0xF0F0FF);
    settings_lookup("Calc2").SetULong(0xF0FFF0);
    settings_lookup("Calc3").SetULong(0xFFF0F0);
    int seconds = command_line && *command_line ? std::atoi(command_line) : 6;

    CWinApp app;
    struct {
        const char* radix_line;
        const char* line;
    } runs[3] = {{"o", "777+1"}, {"l", "10+10"}, {"x", "ff*2"}};
    std::unique_ptr<CClassicTestFrame> frames[3];
    for (int i = 0; i < 3; ++i) {
        frames[i].reset(new CClassicTestFrame);
        CClassicTestFrame& f = *frames[i];
        if (!f.LoadFrame(IDR_TEST_CLASSIC, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
            return 1;
        f.SetWindowPos(nullptr, 10 + i * 420, 10, 410, 330, SWP_NOZORDER | SWP_SHOWWINDOW);
        f.SetWindowText(std::string("radix ").append(i == 0 ? "8" : i == 1 ? "10" : "16").c_str());
        for (const char* line : {runs[i].radix_line, runs[i].line}) {
            f.calc.Edit().SetWindowText(line);
            f.calc.Edit().SendMessage(WM_KEYDOWN, VK_RETURN, 1);
        }
        f.split.SetSplitPos(120);
    }
    app.m_pMainWnd = frames[0].get();
    app.PumpWaitingMessages();

    // The pointer over the first frame's second button.
    RECT button;
    frames[0]->toolbar.GetItemRect(1, &button);
    frames[0]->toolbar.ClientToScreen(&button);
    SetCursorPos((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    frames[0]->toolbar.SendMessage(TB_SETHOTITEM, 1);

    // The second frame drags its bar from 120 down to 170.
    CClassicTestFrame& dragged = *frames[1];
    dragged.split.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 121));
    dragged.split.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 170));

    SetTimer(nullptr, 0, seconds * 1000, quit_after);
    app.Run();
    return 0;
}
