// A terminal window's end of the bridge: the window side of the queues, posting
// WM_TERM_OUTPUT to the window after each output chunk.
#pragma once
#include "bridge/operation_strage.h"

#include <windows.h>

namespace tarno {
namespace mfc {
namespace term_wnd {

const UINT WM_TERM_OUTPUT = 0x500;

class operation_strage_ex : public bridge::operation_strage {
public:
    explicit operation_strage_ex(HWND window = nullptr) : window_(window) {}
    void set_window(HWND window) { window_ = window; }
    HWND window() const { return window_; }
    // Posted, never sent: the pump never waits for the window's thread.
    void flush() override;

private:
    HWND window_;
};

} // namespace term_wnd
} // namespace mfc
} // namespace tarno
