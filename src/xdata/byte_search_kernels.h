// Vector kernels of the pattern search (byte_search_x86.cpp), shared with the
// portable driver in byte_search.cpp. Each kernel scans whole vector blocks of
// candidates inside [lo, end) and hands back the part it left to the caller.
#pragma once
#include <cstddef>

namespace tarno {
namespace xdata {

struct search_plan {
    const unsigned char* pattern;
    size_t n;
    // Two pattern offsets whose bytes are compared first (the rarest ones); equal
    // for a one-byte pattern. Used only when looking for equal bytes.
    size_t first, second;
};

// A kernel returns the match (search_none when none is in the blocks it scanned)
// and narrows [lo, end) to the candidates it did not scan: forward kernels raise
// lo, backward ones lower end.
typedef size_t (*search_kernel)(const unsigned char* data, size_t& lo, size_t& end, const search_plan& plan);

struct search_kernels {
    search_kernel equal_forward, equal_backward, differ_forward, differ_backward;
};

// The kernels for the processor's features, or null when only the portable code may run.
const search_kernels* vector_search_kernels();

} // namespace xdata
} // namespace tarno
