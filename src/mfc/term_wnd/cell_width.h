// Screen columns a character takes in the terminal: the East Asian width rules
// of Unicode 5.0, with ambiguous characters taken as wide (as Japanese fonts
// draw them).
#pragma once
#include <cstdint>

namespace tarno {
namespace mfc {
namespace term_wnd {

// 0 for 0 and for combining and format characters, 1 for printable ASCII and
// narrow characters, 2 for wide and ambiguous ones, -1 for other control codes.
int cell_width(std::uint32_t code_point);

} // namespace term_wnd
} // namespace mfc
} // namespace tarno
