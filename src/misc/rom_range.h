// Address ranges filled by a ROM image file, and the merging that keeps a list of
// them disjoint and sorted.
#pragma once
#include <cstdint>
#include <vector>

namespace tarno {
namespace misc {

// Inclusive range of addresses {first, last}.
struct rom_range {
    uint32_t first;
    uint32_t last;
};

inline bool operator==(const rom_range& a, const rom_range& b) { return a.first == b.first && a.last == b.last; }
inline bool operator!=(const rom_range& a, const rom_range& b) { return !(a == b); }

// Adds a range to a list built by merge_range: overlapping or touching entries join
// it, so the list stays made of ranges that neither overlap nor touch, in ascending
// order. A range with first > last adds nothing.
void merge_range(std::vector<rom_range>& ranges, rom_range range);

// Turns any list of ranges into that form: sorted, joined where they overlap or touch.
void normalize_ranges(std::vector<rom_range>& ranges);

} // namespace misc
} // namespace tarno
