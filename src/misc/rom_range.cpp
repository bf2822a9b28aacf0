#include "misc/rom_range.h"

#include <algorithm>

namespace tarno {
namespace misc {

namespace {

// True when b starts no later than one past a's end (a.first <= b.first assumed).
bool joins(const rom_range& a, const rom_range& b)
{
    return a.last == UINT32_MAX || b.first <= a.last + 1;
}

} // namespace

void merge_range(std::vector<rom_range>& ranges, rom_range range)
{
    if (range.first > range.last)
        return;
    // The first entry that could join the range: the last one starting at or before it.
    auto it = std::upper_bound(ranges.begin(), ranges.end(), range.first,
                               [](uint32_t v, const rom_range& r) { return v < r.first; });
    if (it != ranges.begin() && joins(*(it - 1), range))
        --it;
    auto end = it;
    while (end != ranges.end() && joins(range.first <= end->first ? range : *end,
                                        range.first <= end->first ? *end : range)) {
        range.first = std::min(range.first, end->first);
        range.last = std::max(range.last, end->last);
        ++end;
    }
    if (it == end) {
        ranges.insert(it, range);
    } else {
        *it = range;
        ranges.erase(it + 1, end);
    }
}

void normalize_ranges(std::vector<rom_range>& ranges)
{
    ranges.erase(std::remove_if(ranges.begin(), ranges.end(), [](const rom_range& r) { return r.first > r.last; }),
                 ranges.end());
    if (ranges.empty())
        return;
    std::sort(ranges.begin(), ranges.end(), [](const rom_range& a, const rom_range& b) { return a.first < b.first; });
    size_t out = 0;
    for (size_t i = 1; i < ranges.size(); ++i) {
        if (joins(ranges[out], ranges[i]))
            ranges[out].last = std::max(ranges[out].last, ranges[i].last);
        else
            ranges[++out] = ranges[i];
    }
    ranges.resize(out + 1);
}

} // namespace misc
} // namespace tarno
