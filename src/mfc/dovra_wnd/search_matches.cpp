/*
 * Finds the match starts to highlight and keeps a copy of the pattern bytes and the mode they were
 * made for. The same search again is then recognised by comparing bytes, without searching.
 */
#include "mfc/dovra_wnd/search_matches.h"

#include <cstring>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

namespace {

std::vector<unsigned char> bytes_of(const xdata::XDtBase& data)
{
    const unsigned char* p = data.GetData();
    return p ? std::vector<unsigned char>(p, p + data.GetSize()) : std::vector<unsigned char>();
}

} // namespace

std::vector<unsigned> search_matches_to_highlight(const xdata::XDtBase& data, const xdata::XDtBase& pattern,
                                                  bool equal, unsigned limit)
{
    unsigned most = search_match_record_cap;
    // A limit of 5 gives a cap of 6; a limit of 4096 or more keeps the record cap.
    if (limit != 0 && limit < most) most = limit + 1;
    std::vector<unsigned> matches;
    unsigned position = 0;
    while (data.Find(position, pattern, true, equal)) {
        // One match past the cap empties the result and stops the search.
        if (matches.size() == most) return std::vector<unsigned>();
        matches.push_back(position);
        // Stepping past 0xFFFFFFFF would wrap to 0 and find the first match again.
        if (position == 0xFFFFFFFFu) break;
        ++position;
    }
    return matches;
}

bool search_highlight_key::Matches(const xdata::XDtBase& pattern, bool equal) const
{
    if (!valid_ || equal_ != equal || pattern_.size() != pattern.GetSize()) return false;
    // An empty stored pattern matches an empty one without calling memcmp, whose pointers may then
    // be null.
    return pattern_.empty() || std::memcmp(pattern_.data(), pattern.GetData(), pattern_.size()) == 0;
}

void search_highlight_key::Remember(const xdata::XDtBase& pattern, bool equal)
{
    pattern_ = bytes_of(pattern);
    equal_ = equal;
    valid_ = true;
}

void search_highlight_key::Forget()
{
    valid_ = false;
    pattern_.clear();
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
