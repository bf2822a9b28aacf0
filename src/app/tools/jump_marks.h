// The extended jump's address, the marks table and file rows, and the mark
// navigation, without windows.
#pragma once
#include "mfc/dovra_wnd/highlight_range.h"

#include <string>
#include <vector>

namespace dovra {

// --- extended jump
// The little-endian value of the (up to four) bytes at the cursor.
unsigned jump_ex_value(const unsigned char* bytes, unsigned long long available);
// order: 0 big, 1 little; width: 0 one byte, 1 two bytes, 2 four bytes.
unsigned jump_ex_address(unsigned value, int order, int width);
// "0x" and 2, 4 or 8 digits.
std::string jump_ex_text(unsigned address, int width);

// --- marks
typedef std::vector<std::string> mark_row; // start, end, text colour, back colour
// "0x%x"
std::string mark_field(unsigned value);
mark_row mark_row_of(unsigned first, unsigned last, COLORREF text, COLORREF back);
// The rows of a marks file that have exactly four complete hexadecimal fields of
// at most 32 bits, rewritten as "0x%x"; the others are left out.
std::vector<mark_row> filter_mark_rows(const std::vector<std::vector<std::string>>& rows);
// A number as the dialog's table reads it: 0x hexadecimal, leading 0 octal, else
// decimal; text that is not a number reads as 0.
unsigned mark_number(const std::string& text);

// --- navigation over the ranges of the kinds 0x30002 (matches, compare differences, marks)
const unsigned mark_navigation_kinds = 0x30002;
bool has_navigable_ranges(const std::vector<tarno::mfc::dovra_wnd::highlight_range*>& ranges);
// The nearest lower end after (forward) or before position; false when none.
bool next_mark_position(const std::vector<tarno::mfc::dovra_wnd::highlight_range*>& ranges, unsigned position,
                        bool forward, unsigned& found);
// The first range in list order that holds position; null when none does.
const tarno::mfc::dovra_wnd::highlight_range* range_at(
    const std::vector<tarno::mfc::dovra_wnd::highlight_range*>& ranges, unsigned position);

} // namespace dovra
