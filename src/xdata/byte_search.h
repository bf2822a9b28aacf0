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

} // namespace xdata
} // namespace tarno
