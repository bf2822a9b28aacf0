/*
 * Drives the program: AfxWinMain runs InitInstance and Run, and Run alternates idle passes while
 * the queue is empty with dispatching one message at a time through DispatchOne. DispatchOne
 * offers each message to PreTranslateMessage first and records the queued message in g_posted
 * while it is dispatched, which is_posted_message checks.
 */
#include "classlib/win_app.h"

#include "classlib/frame_ids.h"
#include "classlib/wnd.h"

#include <ole2.h>
#include <cstdlib>

namespace {

CWinApp* g_app = nullptr;
// Kept per thread, so each loop knows only its own queued message.
thread_local MSG g_posted = {};

void ole_uninitialize() { ::OleUninitialize(); }

// Messages that arrive on their own, all the time: they say nothing new about the
// command states, so they do not start another idle pass.
bool restarts_idle(const MSG& message)
{
    switch (message.message) {
    case WM_PAINT:
    case WM_TIMER:
    case 0x0118: // the system's caret timer
    case WM_NCMOUSEMOVE:
        return false;
    case WM_MOUSEMOVE: {
        // A WM_MOUSEMOVE at the same lParam position as the last one does not restart idle; the
        // first move to a new position does.
        static LPARAM last_position = -1;
        bool moved = message.lParam != last_position;
        last_position = message.lParam;
        return moved;
    }
    }
    return true;
}

} // namespace

CWinApp::CWinApp()
{
    g_app = this;
    m_hInstance = ::GetModuleHandleA(nullptr);
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

bool is_posted_message(HWND window, UINT message, WPARAM wp, LPARAM lp)
{
    return g_posted.hwnd == window && g_posted.message == message && g_posted.wParam == wp &&
           g_posted.lParam == lp;
}

BOOL AfxOleInit()
{
    HRESULT result = ::OleInitialize(nullptr);
    if (FAILED(result))
        return FALSE;
    // Registered only after a successful OleInitialize, so a failed start is not undone.
    std::atexit(ole_uninitialize);
    return TRUE;
}

int CWinApp::ExitInstance() { return m_exit_code; }

BOOL CWinApp::PreTranslateMessage(MSG* message)
{
    HWND main = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    if (CWnd::WalkPreTranslateTree(main, message))
        return TRUE;
    // A message for a window outside the main window's tree (a modeless tool
    // window) still gets the main window's accelerators.
    if (main && message->hwnd != main && !::IsChild(main, message->hwnd))
        if (CWnd* object = CWnd::FromHandlePermanent(main))
            return object->PreTranslateMessage(message);
    return FALSE;
}

BOOL CWinApp::OnIdle(LONG count)
{
    // Only the first pass updates the frame's command states; answering TRUE asks for pass 1,
    // which answers FALSE and ends idling.
    if (count == 0 && m_pMainWnd && m_pMainWnd->m_hWnd) {
        m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        return TRUE; // one more pass gives the frame a chance to settle
    }
    return FALSE;
}

void CWinApp::DispatchOne(MSG& message)
{
    if (!PreTranslateMessage(&message)) {
        ::TranslateMessage(&message);
        // The outer value is restored, so a message dispatched inside another's handler does not
        // leave its own record behind.
        MSG outer = g_posted;
        g_posted = message;
        ::DispatchMessageA(&message);
        g_posted = outer;
    }
}

bool CWinApp::PumpWaitingMessages()
{
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            m_exit_code = static_cast<int>(message.wParam);
            return false;
        }
        DispatchOne(message);
    }
    // Idle passes run until OnIdle answers FALSE.
    for (LONG count = 0; OnIdle(count); ++count) {
    }
    return true;
}

int CWinApp::Run()
{
    bool idle = true;
    LONG idle_count = 0;
    MSG message;
    for (;;) {
        // Idle passes run only while nothing is queued; once OnIdle answers FALSE they stop until
        // a message that restarts_idle accepts.
        while (idle && !::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idle_count++))
                idle = false;
        }
        BOOL got = ::GetMessageA(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            // GetMessageA answers 0 for WM_QUIT, whose wParam is the exit code, and -1 on failure.
            m_exit_code = got == 0 ? static_cast<int>(message.wParam) : -1;
            break;
        }
        DispatchOne(message);
        if (restarts_idle(message)) {
            idle = true;
            idle_count = 0;
        }
    }
    return ExitInstance();
}

int AfxWinMain(HINSTANCE instance, int show)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    app->m_hInstance = instance;
    app->m_nCmdShow = show;
    if (!app->InitInstance())
        return app->ExitInstance();
    return app->Run();
}
