/*
 * Fills the colour table once, during static initialisation. Entries 0 to 15 come from a fixed
 * list, 16 to 231 form a 6x6x6 cube, and 232 to 255 hold greys. The default text and background
 * entries are then copied from entries 0 and 15.
 */
#include "mfc/term_wnd/term_palette.h"

namespace tarno {
namespace mfc {
namespace term_wnd {

namespace {

constexpr std::uint32_t rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

term_palette_table build_palette()
{
    term_palette_table p{};
    const std::uint32_t base[16] = {0x000000, 0x0000BF, 0x00BF00, 0x00BFBF, 0xBF0000, 0xBF00BF,
                                    0xBFBF00, 0xBFBFBF, 0x404040, 0x4040FF, 0x40FF40, 0x40FFFF,
                                    0xFF6060, 0xFF40FF, 0xFFFF40, 0xFFFFFF};
    for (unsigned i = 0; i < 16; ++i) p[i] = base[i];
    // Cube steps are 0, 95, 135, 175, 215 and 255 for n = 0 to 5.
    auto level = [](unsigned n) { return n == 0 ? 0u : 55u + 40u * n; };
    for (unsigned r = 0; r < 6; ++r)
        for (unsigned g = 0; g < 6; ++g)
            for (unsigned b = 0; b < 6; ++b) p[16 + 36 * r + 6 * g + b] = rgb(level(r), level(g), level(b));
    // The greys run from 8 to 238 in steps of 10.
    for (unsigned k = 0; k < 24; ++k) p[232 + k] = rgb(8 + 10 * k, 8 + 10 * k, 8 + 10 * k);
    p[term_default_text] = p[0];
    p[term_default_background] = p[15];
    return p;
}

} // namespace

const term_palette_table term_palette = build_palette();

} // namespace term_wnd
} // namespace mfc
} // namespace tarno
