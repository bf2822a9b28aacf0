// Random output in random chunks, mixed with resizes, selections, copies,
// clearing and scrolling. The screen must stay within its bounds: at most 100
// lines, the cursor on screen and on a line of the buffer, every screen line at
// least as wide as the screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "mfc/term_wnd/term_emulator.h"

using namespace tarno::mfc::term_wnd;

namespace {

void check(const term_emulator& t)
{
    if (!t.ready()) return;
    const auto& lines = t.lines();
    bool ok = lines.size() <= term_max_lines && t.cursor_column() >= 0 && t.cursor_column() < t.columns() &&
              t.cursor_row() >= 0 && t.cursor_row() < t.rows() && t.top() >= 0 && t.top() <= t.max_top() &&
              static_cast<std::size_t>(t.top() + t.rows()) <= lines.size();
    for (const auto& line : lines)
        if (line.cells.size() < static_cast<std::size_t>(t.columns())) ok = false;
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    term_emulator t;
    t.layout(80 * 8, 24 * 16, 8, 16, 0, 0);
    std::size_t i = 0;
    while (i < size) {
        std::uint8_t op = data[i++];
        std::uint8_t arg = i < size ? data[i] : 0;
        switch (op >> 5) {
        case 0: // a resize, sometimes to one column or row
            i += 1;
            t.layout((arg & 0x0F) * 8 * 7, (arg >> 4) * 16 * 7, 8, 16, arg % 5 == 0 ? 1 : 0, arg % 7 == 0 ? 1 : 0);
            break;
        case 1:
            i += 2;
            t.select(op & 1, (static_cast<int>(arg) - 64) * 8, (static_cast<int>(i < size ? data[i - 1] : 0) - 64) * 8);
            break;
        case 2:
            if (op & 1) t.select_all(); else t.clear_selection();
            (void)t.selected_text();
            break;
        case 3:
            i += 1;
            if (op & 1) t.scroll_view(static_cast<std::int8_t>(arg)); else t.scroll_to(arg);
            break;
        case 4:
            if ((op & 0x1F) == 0) t.clear();
            break;
        default: { // a chunk of output
            std::size_t n = (op & 0x3F) + 1;
            if (n > size - i) n = size - i;
            t.write(reinterpret_cast<const char*>(data + i), n);
            i += n;
            break;
        }
        }
        check(t);
    }
    return 0;
}
