#include "mfc/term_wnd/operation_strage_ex.h"

namespace tarno {
namespace mfc {
namespace term_wnd {

void operation_strage_ex::flush()
{
    if (window_)
        PostMessageA(window_, WM_TERM_OUTPUT, 0, 0);
}

} // namespace term_wnd
} // namespace mfc
} // namespace tarno
