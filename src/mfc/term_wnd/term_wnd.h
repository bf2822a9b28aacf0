// CTermWnd: a child window of class "term#Control" showing a term_emulator. It
// shows the output the bridge queues for it, sends what the user types or pastes
// to its input endpoint, and offers copy, paste and select all. CCuiWnd adds a
// console: the process's standard streams and the console loop on its own thread.
#pragma once
#include <string>

#include "bridge/bridge_thread.h"
#include "bridge/std_stream_pipes.h"
#include "classlib/wnd.h"
#include "mfc/term_wnd/operation_strage_ex.h"
#include "mfc/term_wnd/term_emulator.h"
#include "script/console_commands.h"
#include "thread/easy_thread.h"

class CCmdUI;
class CMenu;

namespace tarno {
namespace mfc {
namespace term_wnd {

// Output waiting for the emulator keeps at most this much, the newest.
constexpr std::size_t term_pending_limit = 1 << 20;

class CTermWnd : public CWnd {
public:
    CTermWnd();
    ~CTermWnd() override;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Stops the pump (interrupt, join).
    virtual void Stop();

    // Replaces the dialog's control 1019 by a terminal window of its size.
    bool CreateOnDlgItem(CWnd* dialog);

    // Shows bytes; what the emulator refuses waits and is retried every 500 ms,
    // later output queuing behind it.
    void Output(const char* bytes, size_t length);
    // Formats and shows the text; answers its length.
    int Printf(const char* format, ...);

    term_emulator& Emulator() { return m_term; }
    bool SelectionShown() const { return m_selection_shown; }
    size_t PendingSize() const { return m_pending.size(); }

    BOOL PreTranslateMessage(MSG* message) override;

protected:
    // Typed and pasted bytes go to the input endpoint (and, with local echo, to
    // the screen, unless their reader echoes them); nothing happens without an
    // endpoint.
    void SendInput(const char* bytes, size_t length, bool echo);
    // Whether the window shows what is typed as it is typed: not where standard
    // input's readers show what they read (CCuiWnd).
    virtual bool EchoesTyping() const { return true; }
    bool StartPump(bridge::operation_base* b);
    void KeepPending(const char* bytes, size_t length);

    int OnCreate(LPCREATESTRUCTA create);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    void OnSize(UINT type, int cx, int cy);
    UINT OnGetDlgCode();
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT c, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnVScroll(UINT code, UINT position, CWnd* bar);
    void OnTimer(UINT_PTR id);
    LRESULT OnTermOutput(WPARAM, LPARAM);
    void OnContextMenu(CWnd* window, CPoint point);
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL system_menu);
    void OnCopy();
    void OnUpdateCopy(CCmdUI* ui);
    void OnPaste();
    void OnSelectAll();
    DECLARE_MESSAGE_MAP()

    term_emulator m_term;
    bridge::bridge_thread m_pump;
    operation_strage_ex m_store;
    bridge::operation_base* m_input = nullptr;
    std::string m_pending;
    char m_lead_byte = 0; // first byte of a double-byte character being typed
    bool m_selection_shown = false;
    bool m_local_echo = false;
    CPoint m_press;
};

class CCuiWnd : public CTermWnd {
public:
    ~CCuiWnd() override;
    // Starts the pump (once) and the console loop over the standard streams.
    void StartConsole(const script::console_command* table);
    void Stop() override;
    bool ConsoleRunning() const { return m_console.is_running(); }

protected:
    // Typing shows once, when it is read: the console loop shows what it reads,
    // standard input's writer what a script's reads take (and, typed while a read
    // waits for its line, as it is typed).
    bool EchoesTyping() const override { return false; }
    bool StartStdioPump();
    void StopConsole();

    bridge::operation_stdio m_stdio;
    thread::easy_thread m_console;
};

} // namespace term_wnd
} // namespace mfc
} // namespace tarno
