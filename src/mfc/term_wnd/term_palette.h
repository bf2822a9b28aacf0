// The terminal's 263 colours (COLORREF values, 0x00BBGGRR): the 16 console
// colours, a 6x6x6 cube, 24 greys, and the default text (256) and background
// (258) colours.
#pragma once
#include <array>
#include <cstdint>

namespace tarno {
namespace mfc {
namespace term_wnd {

constexpr unsigned term_palette_size = 263;
constexpr unsigned term_default_text = 256;
constexpr unsigned term_default_background = 258;

using term_palette_table = std::array<std::uint32_t, term_palette_size>;

// Built once at start-up; never changed.
extern const term_palette_table term_palette;

} // namespace term_wnd
} // namespace mfc
} // namespace tarno
