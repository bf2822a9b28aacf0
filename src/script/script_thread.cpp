#include "script/script_thread.h"

#include "classlib/handle_wait.h"
#include "script/script_run.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tarno {
namespace script {

namespace {
unsigned g_last_run_id = 0;
// Whether a run was ever given up in this process (see finish_program).
bool g_runs_given_up = false;

// The workers of runs given up. Never destroyed: an abandoned run may still be
// using its worker while the program ends.
std::vector<script_thread*>& abandoned_workers()
{
    static auto* workers = new std::vector<script_thread*>;
    return *workers;
}

BOOL CALLBACK cancel_thread_dialog(HWND window, LPARAM)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, "#32770") == 0)
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}
} // namespace

unsigned script_thread::start(const script_request& request, HWND window, function fn)
{
    stop_serving(false);
    request_ = request;
    window_ = window;
    thread_id_ = 0;
    if (++g_last_run_id == 0)
        ++g_last_run_id;
    run_id_ = g_last_run_id;
    output_.restart();
    easy_thread::start(fn ? fn : &script_thread::script_thread_proc, nullptr);
    return run_id_;
}

int script_thread::script_thread_proc(argument* arg)
{
    auto* self = static_cast<script_thread*>(arg->owner);
    self->thread_id_ = GetCurrentThreadId();
    script_run(self->request_, self, &self->output_);
    if (self->window_)
        PostMessageA(self->window_, WM_SCRIPT_END, self->run_id_, 0);
    return 0;
}

bool script_thread::end_run(unsigned id)
{
    if (id != run_id_ || !is_running())
        return false;
    // Posting the end is the worker's last act: the join is immediate.
    join();
    return true;
}

void script_thread::cancel_dialogs()
{
    if (thread_id_ && !has_finished())
        EnumThreadWindows(thread_id_, &cancel_thread_dialog, 0);
}

bool script_thread::stop_serving(bool cancel)
{
    if (!is_running())
        return false;
    stop_serving_within(cancel, INFINITE);
    return true;
}

bool script_thread::stop_serving_within(bool cancel, DWORD ms)
{
    if (!is_running())
        return true;
    interrupt();
    HANDLE h = static_cast<HANDLE>(native_handle());
    const DWORD start = GetTickCount();
    for (;;) {
        if (cancel)
            cancel_dialogs();
        DWORD slice = cancel ? 100 : INFINITE;
        if (ms != INFINITE) {
            DWORD spent = GetTickCount() - start;
            if (spent >= ms)
                return false;
            slice = std::min<DWORD>(slice, ms - spent);
        }
        if (WaitServingSentMessages(h, slice))
            break;
        if (WaitForSingleObject(h, 0) != WAIT_TIMEOUT)
            break; // the wait itself failed: fall back to the plain join
    }
    join();
    return true;
}

void script_thread::abandon(std::unique_ptr<script_thread> worker)
{
    std::vector<script_thread*>* abandoned = &abandoned_workers();
    // Workers whose thread has returned since are freed now.
    for (size_t i = 0; i < abandoned->size();) {
        if ((*abandoned)[i]->returned()) {
            delete (*abandoned)[i];
            abandoned->erase(abandoned->begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (!worker || !worker->is_running())
        return;
    g_runs_given_up = true;
    worker->interrupt();
    worker->cancel_dialogs();
    worker->detach();
    abandoned->push_back(worker.release());
}

int finish_program(int code)
{
    if (g_runs_given_up) {
        // Only the program's own streams: another file may be held by a run.
        std::fflush(stdout);
        std::fflush(stderr);
        // Ends every other thread before any of the runtime's tear-down.
        ExitProcess(static_cast<UINT>(code));
    }
    return code;
}

} // namespace script
} // namespace tarno
