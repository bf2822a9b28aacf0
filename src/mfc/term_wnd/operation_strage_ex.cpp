/*
 * Posts WM_TERM_OUTPUT to the terminal window when output waits, with at most one such message
 * outstanding.
 */
#include "mfc/term_wnd/operation_strage_ex.h"

namespace tarno {
namespace mfc {
namespace term_wnd {

void operation_strage_ex::flush()
{
    if (!window_ || output_count() == 0 || posted_.exchange(true))
        return;
    if (!PostMessageA(window_, WM_TERM_OUTPUT, 0, 0))
        posted_ = false;
}

} // namespace term_wnd
} // namespace mfc
} // namespace tarno
