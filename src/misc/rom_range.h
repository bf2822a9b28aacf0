// Address ranges filled by a ROM image file, the merging that keeps a list of them
// disjoint and sorted, and the image's start address.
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

// The record that gave an image's start (entry) address.
enum class rom_start_record : uint8_t {
    none,
    s7, // 32-bit address
    s8, // 24-bit address
    s9, // 16-bit address
    intel_segment, // type 03: CS and IP
    intel_linear,  // type 05: 32-bit address
};

// The start address an image file gave, kept to be written back. A start record
// that holds 0 counts as none: writers then write what they write without one.
struct rom_start {
    rom_start_record record = rom_start_record::none;
    // The address; for type 03 CS in bits 16-31 and IP in bits 0-15.
    uint32_t value = 0;

    bool present() const { return record != rom_start_record::none; }
    // The address as 32 bits (type 03: CS * 16 + IP).
    uint32_t linear() const
    {
        return record == rom_start_record::intel_segment ? (value >> 16) * 16 + (value & 0xFFFF) : value;
    }
};

inline bool operator==(const rom_start& a, const rom_start& b) { return a.record == b.record && a.value == b.value; }

// Adds a range to a list built by merge_range: overlapping or touching entries join
// it, so the list stays made of ranges that neither overlap nor touch, in ascending
// order. A range with first > last adds nothing.
void merge_range(std::vector<rom_range>& ranges, rom_range range);

// Turns any list of ranges into that form: sorted, joined where they overlap or touch.
void normalize_ranges(std::vector<rom_range>& ranges);

} // namespace misc
} // namespace tarno
