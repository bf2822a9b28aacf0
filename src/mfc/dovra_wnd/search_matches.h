// The find-match highlights: which matches of the search pattern are marked, and
// for which pattern and search mode the marks now stand, so that a new search
// marks afresh only when either changed.
#pragma once
#include "xdata/xdt_base.h"

#include <vector>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

// Highlight records at most, whatever the match highlight limit says: every
// record is painted and hit-tested, and a short pattern can match millions of times.
const unsigned search_match_record_cap = 4096;

// Starts of the matches to highlight, searching forward from 0 in the mode
// (equal, or every byte differing); overlapping matches count each. With limit
// L not 0 at most L + 1 matches are highlighted, and never more than the record
// cap; when there are more, none is. The search stops at the first one too many.
std::vector<unsigned> search_matches_to_highlight(const xdata::XDtBase& data, const xdata::XDtBase& pattern,
                                                  bool equal, unsigned limit);

// The pattern and mode the current highlights were made for.
class search_highlight_key {
public:
    // True when the highlights already stand for this pattern in this mode.
    bool Matches(const xdata::XDtBase& pattern, bool equal) const;
    void Remember(const xdata::XDtBase& pattern, bool equal);
    // After the highlights were removed or the data changed.
    void Forget();

private:
    bool valid_ = false;
    bool equal_ = true;
    std::vector<unsigned char> pattern_;
};

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
