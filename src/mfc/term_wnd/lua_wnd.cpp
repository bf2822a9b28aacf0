#include "mfc/term_wnd/lua_wnd.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "bridge/console_output.h"
#include "classlib/cmd_ui.h"
#include "mfc/lua_sub_control/dlg_lua_select.h"
#include "mfc/lua_sub_control/wui_module.h"
#include "mfc/term_wnd/term_wnd_resource.h"
#include "misc/win32_util.h"
#include "script/comm_libraries.h"

namespace tarno {
namespace mfc {
namespace term_wnd {

CLuaWndEx* g_command_console = nullptr;

// ---- CLuaWnd ----

BEGIN_MESSAGE_MAP(CLuaWnd, CCuiWnd)
    ON_MESSAGE(script::WM_SCRIPT_END, OnScriptEnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CLuaWnd::CLuaWnd() : m_free(CreateEventA(nullptr, TRUE, TRUE, nullptr)) { m_busy_lock.init(); }

CLuaWnd::~CLuaWnd()
{
    EndRun(true);
    if (m_free) CloseHandle(m_free);
}

void CLuaWnd::SetBusy(bool busy)
{
    // The flag and the event change together, whichever thread comes first.
    thread::critical_section::lock hold(m_busy_lock);
    m_busy = busy;
    UpdateFreeLocked();
}

void CLuaWnd::HoldPrompt(bool hold)
{
    thread::critical_section::lock lock(m_busy_lock);
    m_held = hold;
    UpdateFreeLocked();
}

void CLuaWnd::UpdateFreeLocked()
{
    if (m_free) (m_busy.load() || m_held.load()) ? ResetEvent(m_free) : SetEvent(m_free);
}

void CLuaWnd::EndRun(bool closing)
{
    if (!m_worker->is_running()) return;
    // The stop request, then the end of the script's input, so that a script
    // waiting in a read gets end of input and can see the request; then the wait. Standard input is handed on only once the script has ended: a
    // read it was in the middle of (a number's reader gives back the byte after
    // the number) can no longer take or leave anything behind.
    // This thread shows no output while it waits: the run's writes wait for room
    // no longer, so that a script held back by a full console still gets to its
    // stop (what it writes meanwhile waits in the queue, up to a bound). Marked
    // before the stop request: a run that ends on it writes its last output
    // without waiting for this window either.
    bridge::console_output::instance().stopping(&m_worker->output());
    m_worker->interrupt();
    m_stdio.end_input();
    const bool ended = m_worker->stop_serving_within(closing, stop_patience_ms);
    if (!ended) {
        // Code that no stop reaches (a finalizer or message handler looping with
        // hooks off): the window never waits on it. Its links close, its end is
        // never awaited, what it writes from now on is dropped, and the console
        // works on.
        bridge::console_output::instance().close(&m_worker->output());
        script::script_thread::abandon(std::move(m_worker));
        m_worker.reset(new script::script_thread);
        script::comm_stop_all();
        m_run = 0;
        // A Stop tells the run's end after this, as for any stopped run. After all
        // the run wrote before (queued, never through the pipe this thread drains).
        bridge::console_output::instance().post("the script did not end after the stop: abandoned.\n");
    }
    m_stdio.reopen();
}

void CLuaWnd::StartScript(const script::script_request& request, bool print_end)
{
    if (!StartStdioPump()) {
        SetBusy(false);
        return;
    }
    // The console leaves standard input to the run before anything ends its read.
    SetBusy(true);
    ++m_runs;
    EndRun(false);
    // A fresh standard input: a script (or the console) waiting on the old one
    // gets end of input; the new run reads what is typed from now on, after the
    // lines typed ahead that nobody read yet.
    m_stdio.reopen();
    m_stdio.open();
    m_print_end = print_end;
    m_run = m_worker->start(request, m_hWnd);
}

void CLuaWnd::StopScript()
{
    if (!m_worker->is_running()) return;
    // A script waiting in one of its dialogs ends too: Stop always finishes.
    EndRun(true);
    // The run has ended: its end is told now, before the console prints its
    // prompt; the WM_SCRIPT_END on its way is then stale.
    m_run = 0;
    PrintEnd();
    SetBusy(false);
}

LRESULT CLuaWnd::OnScriptEnd(WPARAM run, LPARAM)
{
    // The end of an earlier run, already stopped and joined, changes nothing.
    if (static_cast<unsigned>(run) != m_run) return 0;
    // A run that ended by itself: the lines its reads took in and left unread go
    // on to whoever reads next (a stopped run handed them on already).
    bool ended_here = m_worker->is_running();
    m_worker->join();
    if (ended_here) m_stdio.hand_on_unread();
    m_run = 0;
    PrintEnd();
    SetBusy(false);
    return 0;
}

void CLuaWnd::PrintEnd()
{
    // Queued after all the run wrote, in one piece; this thread never writes into
    // the console's pipe, which only it drains.
    if (m_print_end) bridge::console_output::instance().post("script end.\n");
}

void CLuaWnd::Stop()
{
    EndRun(true);
    SetBusy(false);
    CCuiWnd::Stop();
}

void CLuaWnd::OnDestroy()
{
    EndRun(true);
    CTermWnd::OnDestroy();
}

// ---- CLuaWndEx ----

BEGIN_MESSAGE_MAP(CLuaWndEx, CLuaWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_CONSOLE_RUN, OnConsoleRun)
    ON_COMMAND(ID_LUA_CLEAR, OnClear)
    ON_COMMAND(ID_LUA_SETTINGS, OnSettings)
    ON_COMMAND(ID_LUA_RUN, OnRun)
    ON_UPDATE_COMMAND_UI(ID_LUA_RUN, OnUpdateRun)
    ON_COMMAND(ID_LUA_STOP, OnStop)
    ON_UPDATE_COMMAND_UI(ID_LUA_STOP, OnUpdateStop)
END_MESSAGE_MAP()

CLuaWndEx::~CLuaWndEx()
{
    if (script::current_console_host() == this) script::set_console_host(nullptr);
    if (g_command_console == this) g_command_console = nullptr;
}

void CLuaWndEx::SetScriptRequest(script::script_request* request)
{
    m_request = request;
    m_table = script::console_commands;
    if (!request) return;
    // The console's libraries, once (a later frame of the process finds them there).
    script::script_module wui = lua_sub_control::wui_module();
    for (const script::script_module& m : request->modules)
        if (std::strcmp(m.name, wui.name) == 0) return;
    // eui, icmp, sci, tcp, udp, then wui.
    script::append_comm_modules(request->modules);
    request->modules.push_back(wui);
}

void CLuaWndEx::RunScriptFile(const std::string& path, const std::string& arguments)
{
    if (!m_request) return;
    m_request->script_path = path;
    m_request->argument = arguments;
    m_request->code_text.clear();
    StartScript(*m_request, true);
}

void CLuaWndEx::Clear()
{
    m_term.clear();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

int CLuaWndEx::OnCreate(LPCREATESTRUCTA create)
{
    create->dwExStyle |= WS_EX_CLIENTEDGE;
    if (CTermWnd::OnCreate(create) == -1) return -1;
    script::set_console_host(this);
    StartConsole(m_table ? m_table : script::console_commands);
    return 0;
}

void CLuaWndEx::OnDestroy()
{
    CLuaWnd::OnDestroy();
    if (script::current_console_host() == this) script::set_console_host(nullptr);
}

LRESULT CLuaWndEx::OnConsoleRun(WPARAM, LPARAM lp)
{
    std::unique_ptr<script::console_run> run(reinterpret_cast<script::console_run*>(lp));
    if (!run || !m_request) {
        SetBusy(false);
        return 0;
    }
    if (run->set_request) {
        m_request->script_path = run->script_path;
        m_request->argument = run->argument;
        m_request->code_text.clear();
        StartScript(*m_request, run->print_end);
    } else {
        // The shared request keeps the path and arguments Run and the slots use.
        script::script_request code = *m_request;
        code.script_path.clear();
        code.code_text = run->code_text;
        StartScript(code, run->print_end);
    }
    return 0;
}

void CLuaWndEx::OnClear() { Clear(); }

void CLuaWndEx::OnSettings()
{
    if (!m_request) return;
    lua_sub_control::CDlgLuaSelect dialog(this);
    dialog.m_request.script_path = m_request->script_path;
    dialog.m_request.argument = m_request->argument;
    if (dialog.DoModal() != IDOK) return;
    m_request->script_path = dialog.m_request.script_path;
    m_request->argument = dialog.m_request.argument;
}

void CLuaWndEx::OnRun()
{
    if (m_request && !m_request->script_path.empty() && !ScriptRunning()) StartScript(*m_request, true);
}

void CLuaWndEx::OnUpdateRun(CCmdUI* ui) { ui->Enable(!ScriptRunning()); }

void CLuaWndEx::OnStop() { StopScript(); }

void CLuaWndEx::OnUpdateStop(CCmdUI* ui) { ui->Enable(ScriptRunning()); }

// ---- Console thread side ----

void CLuaWndEx::print(const std::string& text) { bridge::console_output::instance().post(text); }

std::string CLuaWndEx::run_command(const std::string& command_line)
{
    // A stop of the console gives up the command; it runs on by itself.
    misc::capture_stop stop{};
    stop.stop = [](void* console) { return static_cast<thread::easy_thread*>(console)->stop_requested(); };
    stop.context = &m_console;
    stop.abandon = [](HANDLE output, HANDLE process) {
        CloseHandle(output);
        CloseHandle(process);
    };
    bool stopped = false;
    return misc::run_capture_stdout(command_line.c_str(), stop, stopped);
}

void CLuaWndEx::run_script(const script::console_run& run)
{
    SetBusy(true);
    auto* order = new script::console_run(run);
    if (!PostMessage(WM_CONSOLE_RUN, 0, reinterpret_cast<LPARAM>(order))) {
        delete order;
        SetBusy(false);
    }
}

} // namespace term_wnd
} // namespace mfc
} // namespace tarno
