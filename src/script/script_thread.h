// The script worker of a window: runs a copy of a request on its own thread and
// posts WM_SCRIPT_END (wParam: the run's id) to the window when the run ends.
#pragma once
#include "bridge/console_output.h"
#include "script/script_request.h"
#include "thread/easy_thread.h"

#include <windows.h>

#include <memory>

namespace tarno {
namespace script {

const UINT WM_SCRIPT_END = 0x501;

class script_thread : public thread::easy_thread {
public:
    // A run still going is stopped as when the program closes: its dialogs are
    // cancelled and its calls to this thread served until it has ended.
    ~script_thread() override { stop_serving(true); }

    // Stops an earlier run of this worker (without serving this thread's messages:
    // see stop_serving), copies the request, remembers the window and starts fn
    // (script_thread_proc when none). Answers the new run's id (never 0).
    unsigned start(const script_request& request, HWND window, function fn = nullptr);

    // For the UI thread: asks the run to stop and waits for its end while still
    // serving messages sent to this thread, so a script waiting for the UI thread
    // gets its answer and can end. With cancel_dialogs, dialogs the script shows
    // are ended as cancelled first (closing the program); otherwise a script in a
    // dialog ends once the user closes it. False when no run was held.
    bool stop_serving(bool cancel_dialogs);
    // stop_serving that gives up after ms: true when no run is held any more (it
    // ended and was joined, or there was none), false when it still runs.
    bool stop_serving_within(bool cancel_dialogs, DWORD ms);
    // Gives up a run that a stop does not end (code no stop reaches, such as a
    // finalizer looping with hooks off) without waiting: asks it to stop, ends its
    // dialogs and keeps the worker, which its thread goes on using, until the
    // thread has returned. Its WM_SCRIPT_END, if it ever comes, carries the id of
    // a run no window waits for.
    static void abandon(std::unique_ptr<script_thread> worker);
    // The window's WM_SCRIPT_END handler: joins the run when id (the message's
    // wParam) is the latest run's; the end of an earlier run changes nothing.
    // True when the run was joined.
    bool end_run(unsigned id);
    // Ends the dialogs shown on the script thread as cancelled.
    void cancel_dialogs();

    // The id of the latest run; a WM_SCRIPT_END with another id is stale.
    unsigned run_id() const { return run_id_; }
    const script_request& request() const { return request_; }
    HWND window() const { return window_; }
    DWORD thread_id() const { return thread_id_; }
    // What this worker's runs write; closed when a run is abandoned.
    bridge::output_source& output() { return output_; }

    static int script_thread_proc(argument* arg);

private:
    script_request request_;
    HWND window_ = nullptr;
    unsigned run_id_ = 0;
    volatile DWORD thread_id_ = 0;
    bridge::output_source output_;
};

// The end of a program that may have given up runs. Once a run was given up after
// a stop, the process ends here at once with code, standard output and error
// flushed: the runtime's ordinary exit would take down what a run still going on
// uses (static objects, the tables its errors unwind through), and its next error
// would abort the program; and after a given-up run has ended, that exit has been
// seen to wait without end on a lock of the runtime's per-thread keys. Otherwise
// answers code, for main to return.
// What must be written at the end (the settings) is written before the call.
int finish_program(int code);

} // namespace script
} // namespace tarno
