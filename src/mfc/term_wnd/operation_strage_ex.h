// A terminal window's end of the bridge: the window side of the queues, posting
// WM_TERM_OUTPUT to the window when output waits.
#pragma once
#include "bridge/operation_strage.h"

#include <windows.h>

#include <atomic>

namespace tarno {
namespace mfc {
namespace term_wnd {

const UINT WM_TERM_OUTPUT = 0x500;

class operation_strage_ex : public bridge::operation_strage {
public:
    explicit operation_strage_ex(HWND window = nullptr) : window_(window) {}
    void set_window(HWND window)
    {
        window_ = window;
        posted_ = false;
    }
    HWND window() const { return window_; }
    // Posted, never sent: the pump never waits for the window's thread. At most
    // one message waits at a time, and none without output: a script printing
    // without end never fills the window's queue with them, so keys, clicks and
    // painting (which come after posted messages) still get their turn.
    void flush() override;
    // The window took what waited when its message came: the next output is told again.
    void output_taken() { posted_ = false; }

private:
    HWND window_;
    std::atomic<bool> posted_{false};
};

} // namespace term_wnd
} // namespace mfc
} // namespace tarno
