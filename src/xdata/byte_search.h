// Pattern search over a run of bytes, the engine of XDtBase::Find: candidates are
// checked many at a time with vector compares where the processor allows, and one
// at a time otherwise (misc/cpu_features.h chooses).
#pragma once
#include <cstddef>

namespace tarno {
namespace xdata {

// A candidate c matches when data[c + i] equals pattern[i] for every i below n
// (match_equal) or differs from it for every i (!match_equal).
struct byte_pattern {
    const unsigned char* bytes;
    size_t n; // at least 1
    bool match_equal;
};

const size_t search_none = static_cast<size_t>(-1);

// The lowest matching candidate c with from <= c and c + n <= size, or search_none.
size_t search_forward(const unsigned char* data, size_t size, size_t from, const byte_pattern& pattern);
// The highest matching candidate c with c <= from and c + n <= size, or search_none.
size_t search_backward(const unsigned char* data, size_t size, size_t from, const byte_pattern& pattern);

// One pattern searched for again and again in the same data (a replace-all searches
// once per match): the pattern bytes tested first are chosen from a sample of the
// data at the first search only, so every further search costs just its scan. The
// pattern's bytes must outlive the object.
class repeated_search {
public:
    explicit repeated_search(const byte_pattern& pattern) : pattern_(pattern) {}
    // As search_forward and search_backward.
    size_t forward(const unsigned char* data, size_t size, size_t from);
    size_t backward(const unsigned char* data, size_t size, size_t from);

private:
    size_t run(const unsigned char* data, size_t lo, size_t end, bool forward);

    byte_pattern pattern_;
    bool planned_ = false;
    size_t first_ = 0, second_ = 0; // the offsets chosen
};

} // namespace xdata
} // namespace tarno
