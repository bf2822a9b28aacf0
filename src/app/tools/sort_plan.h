// The sort tool without windows: the units a selection offers, the range they
// cover and the rearrangement of the bytes inside every unit.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace dovra {

// 2, 4, 8, ... up to the largest power of two not above n, at most 64.
std::vector<unsigned> sort_units(unsigned long long n);
// The last byte of the last whole unit of start..end (inclusive).
unsigned sort_corrected_end(unsigned start, unsigned end, unsigned unit);
// The order list's entries: 00, 01, ... (forward) or unit - 1 down to 00.
std::vector<unsigned char> sort_order(unsigned unit, bool reverse);
// Texts of the dialog: the unit entry and the two range lines.
std::string sort_unit_text(unsigned unit);
std::string sort_range_text(unsigned start, unsigned end);
std::string sort_corrected_text(unsigned start, unsigned corrected_end);
// Rearranges every whole unit of bytes[0..count): position n of a unit takes the
// unit's byte at order[n]. Bytes after the last whole unit stay. order must hold
// unit entries below unit.
void sort_bytes(unsigned char* bytes, size_t count, const std::vector<unsigned char>& order);

} // namespace dovra
