// Runs work on the thread that owns the UI: a message-only window made on that
// thread; another thread's call is one SendMessage, a call made there runs at once.
// Library functions use it for everything that changes windows or their data.
#pragma once
#include <windows.h>

#include <atomic>
#include <functional>

namespace tarno {
namespace script {

class ui_dispatcher {
public:
    ~ui_dispatcher() { destroy(); }

    // On the UI thread. False when the window cannot be made.
    bool create();
    void destroy();
    bool exists() const { return window_.load() != nullptr; }

    // Runs fn on the UI thread and waits for it. False when there is no window (or it
    // went away before fn ran), and when the calling script run was asked to stop
    // before fn's turn came (fn is then not run). An exception fn throws is thrown again to the caller.
    bool call(const std::function<void()>& fn);

private:
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
    std::atomic<HWND> window_{nullptr};
    DWORD thread_id_ = 0;
};

} // namespace script
} // namespace tarno
