#include "mfc/dovra_wnd/view_arithmetic.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

namespace {

int hex_digits(std::uint64_t v)
{
    int n = 1;
    while (v >>= 4) ++n;
    return n;
}

} // namespace

unsigned top_for_position(unsigned p, unsigned top, unsigned visible_bytes, unsigned used_size,
                          unsigned columns, unsigned rows)
{
    const std::uint64_t cols = columns ? columns : 1;
    const std::uint64_t screen = cols * (rows ? rows : 1);
    if (top <= p && static_cast<std::uint64_t>(p) < static_cast<std::uint64_t>(top) + visible_bytes) return top;
    std::uint64_t t;
    if (static_cast<std::uint64_t>(used_size) < static_cast<std::uint64_t>(p) + visible_bytes) {
        // In the last screenful: p goes on the bottom row.
        if (p < screen - 1)
            t = 0;
        else
            t = cols * ((p - screen + 1 + cols - 1) / cols);
    } else {
        t = cols * (p / cols);
    }
    return static_cast<unsigned>(t - t % cols);
}

unsigned clamp_to_capacity(unsigned p, unsigned capacity)
{
    if (capacity == 0) return 0;
    return p >= capacity ? capacity - 1 : p;
}

unsigned jump_target(int sign, std::int64_t n, unsigned cursor, unsigned capacity, unsigned display_offset)
{
    // The value is taken as an unsigned 32-bit address, as typed.
    const std::int64_t v = static_cast<std::int64_t>(static_cast<std::uint32_t>(n));
    std::int64_t p;
    if (sign > 0)
        p = static_cast<std::int64_t>(cursor) + v;
    else if (sign < 0)
        p = static_cast<std::int64_t>(cursor) - v;
    else
        p = v - static_cast<std::int64_t>(display_offset);
    if (p < 0) p = 0;
    if (capacity == 0) return 0;
    if (p >= static_cast<std::int64_t>(capacity)) p = static_cast<std::int64_t>(capacity) - 1;
    return static_cast<unsigned>(p);
}

unsigned scroll_down_top(unsigned top, unsigned n, unsigned columns, unsigned rows, unsigned capacity,
                         unsigned used_size, bool editable)
{
    const std::uint64_t cols = columns ? columns : 1;
    if (static_cast<std::uint64_t>(top) + cols * rows >= capacity) return top;
    std::uint64_t t = static_cast<std::uint64_t>(top) + static_cast<std::uint64_t>(n) * cols;
    // Never further than the first top whose screen reaches the end of the buffer,
    // the point where single-line scrolling stops too.
    const std::uint64_t screen = cols * rows;
    std::uint64_t limit = capacity > screen ? (capacity - screen + cols - 1) / cols * cols : 0;
    if (!editable && used_size < limit) limit = used_size;
    if (t > limit) t = limit;
    t -= t % cols;
    return t < top ? top : static_cast<unsigned>(t);
}

unsigned scroll_up_top(unsigned top, unsigned n, unsigned columns)
{
    const std::uint64_t cols = columns ? columns : 1;
    std::uint64_t step = static_cast<std::uint64_t>(n) * cols;
    std::uint64_t t = step >= top ? 0 : top - step;
    return static_cast<unsigned>(t - t % cols);
}

int address_digits_for_capacity(unsigned capacity, unsigned display_offset)
{
    if (capacity == 0) return 8;
    // The highest address shown. Addresses are 32 bits: past 0xFFFFFFFF they go on
    // from 0 (as the jump and a copy with addresses take them), so every address of
    // such a buffer fits 8 digits.
    const std::uint64_t highest = static_cast<std::uint64_t>(capacity) - 1 + display_offset;
    if (highest > 0xFFFFFFFFu) return 8;
    int n = hex_digits(highest);
    return n < 4 ? 4 : n;
}

int page_digits_for_count(std::uint64_t page_count)
{
    if (page_count <= 1) return 0;
    return hex_digits(page_count - 1);
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
