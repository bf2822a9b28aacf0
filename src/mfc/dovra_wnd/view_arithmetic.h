// Address arithmetic of the hex view: which top offset shows a position, where a
// jump lands, how far a line scroll may go and how many digits an address needs.
// All results stay inside the data; a column count of 0 counts as 1.
#pragma once
#include <cstdint>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

// The top offset that shows position p: the current top when p is on screen
// (top <= p < top + visible_bytes), else p on the bottom row when it lies in the
// last screenful of the data, else p on the top row. Always a multiple of columns.
unsigned top_for_position(unsigned p, unsigned top, unsigned visible_bytes, unsigned used_size,
                          unsigned columns, unsigned rows);

// A position below the capacity (0 for a capacity of 0).
unsigned clamp_to_capacity(unsigned p, unsigned capacity);

// Target of a jump by `n` (already evaluated) from the cursor `cursor`: relative with
// sign +1 or -1, absolute (minus the address display offset) with sign 0. Computed in
// 64 bits and clamped to 0 .. capacity - 1 (0 for a capacity of 0).
unsigned jump_target(int sign, std::int64_t n, unsigned cursor, unsigned capacity, unsigned display_offset);

// New top offset after scrolling down n lines, or the current top when it cannot
// move: never past the data (the capacity, or for read-only data the used size),
// rounded down to a multiple of columns.
unsigned scroll_down_top(unsigned top, unsigned n, unsigned columns, unsigned rows, unsigned capacity,
                         unsigned used_size, bool editable);
// New top offset after scrolling up n lines (0 at most), a multiple of columns.
unsigned scroll_up_top(unsigned top, unsigned n, unsigned columns);

// Hex digits of the highest address shown for a data capacity and an address display
// offset (capacity - 1 + offset): at least 4; 8 for a capacity of 0, and 8 when the
// addresses pass 0xFFFFFFFF and go on from 0.
int address_digits_for_capacity(unsigned capacity, unsigned display_offset);
// Hex digits of the highest page number; 0 for a single page.
int page_digits_for_count(std::uint64_t page_count);

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
