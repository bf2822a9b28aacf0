// CWinApp: the program's one application object. It runs the start-up virtual,
// the message loop with its idle passes (the main frame brings its bars' command
// states up to date there) and the end virtual. Every message of the loop is first
// offered to PreTranslateMessage of the window it is for and of each parent up to
// the main window, so a view's accelerators come before its frame's.
#pragma once
#include <windows.h>
#include <string>

class CWnd;

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // --- start and end
    // FALSE ends the program before the message loop.
    virtual BOOL InitInstance() { return TRUE; }
    // The program's exit code (the WM_QUIT code unless overridden).
    virtual int ExitInstance();
    // The message loop until WM_QUIT, then ExitInstance.
    virtual int Run();

    // --- the message loop's parts (tests drive them one by one)
    virtual BOOL PreTranslateMessage(MSG* message);
    // count: idle passes since the last message. Answers whether more idle work waits.
    virtual BOOL OnIdle(LONG count);
    // Runs every waiting message through the loop's steps, then the idle passes.
    // False once WM_QUIT was taken.
    bool PumpWaitingMessages();
    // One message: PreTranslateMessage, else translated and dispatched.
    void DispatchOne(MSG& message);

    // --- process-wide services
    // The registry key the library may keep its own state under (nothing is stored yet).
    void SetRegistryKey(const char* key) { m_registry_key = key ? key : ""; }
    const std::string& GetRegistryKey() const { return m_registry_key; }
    void EnableControlContainer() {}

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;

private:
    std::string m_registry_key;
    int m_exit_code = 0;
};

// The application object of a program with the docking frame: the same loop and
// idle passes as the classic one.
class CWinAppEx : public CWinApp {
};

// Whether this message is the one the loop took from the queue and is dispatching
// now (posted, possibly by another process), rather than one sent from this thread.
// Messages whose parameters are pointers are trusted only when sent from this thread.
bool is_posted_message(HWND window, UINT message, WPARAM wp, LPARAM lp);

// The application object, or nullptr before it is built.
CWinApp* AfxGetApp();
// COM/OLE for this thread; undone at process exit.
BOOL AfxOleInit();
// What WinMain does: InitInstance, then Run (or ExitInstance after a failed start).
int AfxWinMain(HINSTANCE instance, int show);
