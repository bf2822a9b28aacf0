/*
 * Plans the sort tool: the unit sizes a selection offers, where its last whole unit ends, the
 * default orders, the dialog texts and the rearrangement itself.
 */
#include "app/tools/sort_plan.h"

#include "app/tools/report_text.h"

#include <cstring>

namespace dovra {

std::vector<unsigned> sort_units(unsigned long long n)
{
    std::vector<unsigned> units;
    // e.g. n = 10 gives 2, 4 and 8.
    for (unsigned unit = 2; unit <= 64 && unit <= n; unit *= 2)
        units.push_back(unit);
    return units;
}

unsigned sort_corrected_end(unsigned start, unsigned end, unsigned unit)
{
    unsigned long long length = static_cast<unsigned long long>(end) - start + 1;
    // Rounds the length down to whole units; e.g. start 0x10, end 0x1E, unit 4: length 15 keeps 12
    // bytes, ending at 0x1B.
    return static_cast<unsigned>(unit * (length / unit) + start - 1);
}

std::vector<unsigned char> sort_order(unsigned unit, bool reverse)
{
    std::vector<unsigned char> order(unit);
    for (unsigned i = 0; i < unit; ++i)
        order[i] = static_cast<unsigned char>(reverse ? unit - 1 - i : i);
    return order;
}

std::string sort_unit_text(unsigned unit)
{
    std::string text;
    append_format(text, "%d BYTES", static_cast<int>(unit));
    return text;
}

std::string sort_range_text(unsigned start, unsigned end)
{
    std::string text = "\x91\x49\x91\xF0\x94\xCD\x88\xCD"; // 選択範囲
    append_format(text, " : %06x-%06x", start, end);
    return text;
}

std::string sort_corrected_text(unsigned start, unsigned corrected_end)
{
    std::string text = "\x95\xE2\x90\xB3\x94\xCD\x88\xCD"; // 補正範囲
    append_format(text, " : %06x-%06x", start, corrected_end);
    return text;
}

void sort_bytes(unsigned char* bytes, size_t count, const std::vector<unsigned char>& order)
{
    size_t unit = order.size();
    if (unit == 0)
        return;
    unsigned char copy[256];
    // Testing unit <= count - at stops before a partial unit without computing at + unit.
    for (size_t at = 0; unit <= count - at && at < count; at += unit) {
        std::memcpy(copy, bytes + at, unit);
        for (size_t n = 0; n < unit; ++n)
            bytes[at + n] = copy[order[n] < unit ? order[n] : n];
    }
}

} // namespace dovra
