#include "script/ui_dispatcher.h"

#include "script/script_run.h"
#include "thread/easy_thread.h"

#include <exception>

namespace tarno {
namespace script {

namespace {
const char class_name[] = "dovra#Dispatcher";
const UINT WM_DISPATCH = WM_APP + 0x101;

struct dispatch_call {
    const std::function<void()>* fn;
    // The script run that asked, if any: once it was asked to stop, a call it sent
    // before is no longer carried out.
    const thread::easy_thread* caller = nullptr;
    bool ran = false;
    std::exception_ptr failure;
};
} // namespace

LRESULT CALLBACK ui_dispatcher::window_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    if (message != WM_DISPATCH)
        return DefWindowProcA(hwnd, message, wp, lp);
    auto* c = reinterpret_cast<dispatch_call*>(lp);
    if (c->caller && c->caller->stop_requested())
        return 0;
    c->ran = true;
    // Nothing may unwind through the system's message dispatch: the failure goes
    // back to the calling thread.
    try {
        (*c->fn)();
    } catch (...) {
        c->failure = std::current_exception();
    }
    return 0;
}

bool ui_dispatcher::create()
{
    if (window_)
        return true;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &ui_dispatcher::window_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = class_name;
    RegisterClassA(&wc); // fails harmlessly when registered already
    HWND hwnd = CreateWindowExA(0, class_name, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    if (!hwnd)
        return false;
    thread_id_ = GetCurrentThreadId();
    window_ = hwnd;
    return true;
}

void ui_dispatcher::destroy()
{
    HWND hwnd = window_.exchange(nullptr);
    if (hwnd)
        DestroyWindow(hwnd);
}

bool ui_dispatcher::call(const std::function<void()>& fn)
{
    HWND hwnd = window_.load();
    if (!hwnd)
        return false;
    dispatch_call c;
    c.fn = &fn;
    c.caller = this_thread_run();
    if (GetCurrentThreadId() == thread_id_)
        window_proc(hwnd, WM_DISPATCH, 0, reinterpret_cast<LPARAM>(&c));
    else
        SendMessageA(hwnd, WM_DISPATCH, 0, reinterpret_cast<LPARAM>(&c));
    if (c.failure)
        std::rethrow_exception(c.failure);
    return c.ran;
}

} // namespace script
} // namespace tarno
