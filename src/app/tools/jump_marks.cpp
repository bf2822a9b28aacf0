/*
 * Helpers without windows for the jump and mark tools. The extended jump reads up to four bytes
 * little-endian, reorders and masks them to the chosen width, and formats them. Mark rows are four
 * "0x%x" strings; file rows are checked field by field, and mark_number reads the fields back. The
 * navigation helpers scan the highlight list for ranges whose kind shares a bit with
 * mark_navigation_kinds.
 */
#include "app/tools/jump_marks.h"

#include "app/tools/report_text.h"

#include <cstdlib>

namespace dovra {

using tarno::mfc::dovra_wnd::highlight_range;

unsigned jump_ex_value(const unsigned char* bytes, unsigned long long available)
{
    unsigned value = 0;
    // Missing bytes stay zero: two available bytes 34 12 give 0x1234, and a null pointer gives 0.
    for (unsigned i = 0; i < 4 && i < available && bytes; ++i)
        value |= static_cast<unsigned>(bytes[i]) << (8 * i);
    return value;
}

unsigned jump_ex_address(unsigned value, int order, int width)
{
    unsigned v = value;
    if (order == 0) {
        // Big-endian swaps all four bytes, then shifts the wanted ones down: 0x12345678 becomes
        // 0x78563412, and width 1 keeps 0x7856. Little-endian width 1 just masks, giving 0x5678.
        v = v >> 24 | (v >> 8 & 0xFF00) | (v << 8 & 0xFF0000) | v << 24;
        if (width == 0)
            v >>= 24;
        else if (width == 1)
            v >>= 16;
    }
    if (width == 0)
        v &= 0xFF;
    else if (width == 1)
        v &= 0xFFFF;
    return v;
}

std::string jump_ex_text(unsigned address, int width)
{
    std::string text;
    // Width 0 pads to 2 digits, so 5 is shown as "0x05".
    append_format(text, "0x%0*x", width == 0 ? 2 : width == 1 ? 4 : 8, address);
    return text;
}

std::string mark_field(unsigned value)
{
    std::string text;
    append_format(text, "0x%x", value);
    return text;
}

mark_row mark_row_of(unsigned first, unsigned last, COLORREF text, COLORREF back)
{
    return {mark_field(first), mark_field(last), mark_field(text), mark_field(back)};
}

namespace {

bool hex_field(const std::string& field, unsigned& value)
{
    // The 0x or 0X prefix is optional; a field with no digits after it is refused.
    size_t i = field.size() >= 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X') ? 2 : 0;
    if (i == field.size())
        return false;
    unsigned long long v = 0;
    for (; i < field.size(); ++i) {
        char c = field[i];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return false;
        v = v * 16 + static_cast<unsigned>(digit);
        // Checked after each digit, so a value past 32 bits fails before v itself can overflow.
        if (v > 0xFFFFFFFFull)
            return false;
    }
    value = static_cast<unsigned>(v);
    return true;
}

} // namespace

std::vector<mark_row> filter_mark_rows(const std::vector<std::vector<std::string>>& rows)
{
    std::vector<mark_row> kept;
    for (const auto& row : rows) {
        if (row.size() != 4)
            continue;
        mark_row out;
        for (const std::string& field : row) {
            unsigned v = 0;
            // A bad field stops the row short of four entries, so the whole row is dropped.
            if (!hex_field(field, v))
                break;
            // The 0x prefix matters because mark_number reads with base 0: a file field "10" is
            // hex here and stays 16, instead of becoming decimal 10.
            out.push_back(mark_field(v));
        }
        if (out.size() == 4)
            kept.push_back(out);
    }
    return kept;
}

unsigned mark_number(const std::string& text)
{
    return static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 0));
}

bool has_navigable_ranges(const std::vector<highlight_range*>& ranges)
{
    for (const highlight_range* h : ranges)
        if (h->kind & mark_navigation_kinds)
            return true;
    return false;
}

bool next_mark_position(const std::vector<highlight_range*>& ranges, unsigned position, bool forward,
                        unsigned& found)
{
    bool any = false;
    for (const highlight_range* h : ranges) {
        if (!(h->kind & mark_navigation_kinds))
            continue;
        unsigned first = h->First();
        bool beyond = forward ? first > position : first < position;
        // found is compared only once any is set, so its incoming value does not matter. Ranges
        // starting exactly at position are skipped. With starts 5, 12 and 20 and position 10,
        // forward gives 12 and backward gives 5.
        if (beyond && (!any || (forward ? first < found : first > found))) {
            found = first;
            any = true;
        }
    }
    return any;
}

const highlight_range* range_at(const std::vector<highlight_range*>& ranges, unsigned position)
{
    for (const highlight_range* h : ranges)
        if ((h->kind & mark_navigation_kinds) && h->First() <= position && position <= h->Last())
            return h;
    return nullptr;
}

} // namespace dovra
