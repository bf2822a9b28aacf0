// Script consoles. CLuaWnd runs one script at a time on a script thread and
// shows what it prints; CLuaWndEx is the command console of the main window: it
// runs the console loop with the console commands and answers the toolbar's
// clear, settings, run and stop commands. Runs start, stop and end on the UI
// thread only; console commands hand theirs over with a posted message.
#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "mfc/term_wnd/term_wnd.h"
#include "thread/critical_section.h"
#include "script/console_commands.h"
#include "script/script_request.h"
#include "script/script_run.h"
#include "script/script_thread.h"

namespace tarno {
namespace mfc {
namespace term_wnd {

// Posted by the console thread: lParam a console_run the window deletes.
const UINT WM_CONSOLE_RUN = WM_APP + 0x501;

class CLuaWnd : public CCuiWnd {
public:
    CLuaWnd();
    ~CLuaWnd() override;
    // Stops the run of this window (if any) and starts the request; print_end
    // prints "script end." when the run ends.
    void StartScript(const script::script_request& request, bool print_end);
    // Stops the running script; its end is still reported. A script that has not
    // ended a few seconds after the stop is abandoned: the console says so, its
    // links are closed, and whatever it still does is ignored.
    void StopScript();
    bool ScriptRunning() const { return m_worker->is_running(); }
    // Holds the console's next prompt (and its reading) back while set: a frame
    // sets it before it creates the console and clears it once it has loaded the
    // files it was started on, so that their load messages stand above the first
    // prompt.
    void HoldPrompt(bool hold);
    // How long a stop waits for the run's end before abandoning it.
    static const DWORD stop_patience_ms = 3000;
    void Stop() override;

protected:
    // Stops the run (closing: also ends the script's dialogs) and waits for its
    // end, at most stop_patience_ms: then the run is abandoned.
    void EndRun(bool closing);
    LRESULT OnScriptEnd(WPARAM run, LPARAM);
    // "script end." when the run asked for it; before the console is free again,
    // so that its prompt follows.
    void PrintEnd();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // Replaced by a fresh worker when a run is abandoned (its thread keeps the old).
    std::unique_ptr<script::script_thread> m_worker{new script::script_thread};
    unsigned m_run = 0;
    bool m_print_end = false;
    // A run handed over or going on: the console waits, on m_free.
    void SetBusy(bool busy);
    // With m_busy_lock held: m_free follows m_busy and m_held.
    void UpdateFreeLocked();
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_held{false}; // HoldPrompt
    HANDLE m_free;                   // manual reset: signalled while neither busy nor held
    thread::critical_section m_busy_lock;
    std::atomic<unsigned> m_runs{0}; // runs started: the console prompts again after one
};

class CLuaWndEx : public CLuaWnd, private script::console_host {
public:
    ~CLuaWndEx() override;
    // The request runs refer to (the shared one); appends the console's libraries.
    void SetScriptRequest(script::script_request* request);
    script::script_request* ScriptRequest() const { return m_request; }
    // Runs a script file with arguments, setting them in the request.
    void RunScriptFile(const std::string& path, const std::string& arguments);
    // Empties the screen and the scroll-back.
    void Clear();

protected:
    int OnCreate(LPCREATESTRUCTA create);
    void OnDestroy();
    LRESULT OnConsoleRun(WPARAM, LPARAM run);
    void OnClear();
    void OnSettings();
    void OnRun();
    void OnUpdateRun(CCmdUI* ui);
    void OnStop();
    void OnUpdateStop(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    // The console's commands reach the window through these (console thread).
    void print(const std::string& text) override;
    std::string run_command(const std::string& command_line) override;
    void run_script(const script::console_run& run) override;
    bool busy() const override { return m_busy.load() || m_held.load(); }
    void* free_event() const override { return m_free; }
    unsigned runs() const override { return m_runs.load(); }

    script::script_request* m_request = nullptr;
    const script::console_command* m_table = nullptr;
};

// The console that console commands and script slots start scripts on.
extern CLuaWndEx* g_command_console;

} // namespace term_wnd
} // namespace mfc
} // namespace tarno
