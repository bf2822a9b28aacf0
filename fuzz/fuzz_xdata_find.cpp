// Pattern search: every code path (portable, SSE2, all the processor offers) finds
// exactly what the plain candidate-by-candidate search finds, and reads no byte
// outside the data (the sanitizer sees the data as its own allocation).
#include "misc/cpu_features.h"
#include "xdata/byte_search.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace tarno::xdata;

namespace {

size_t plain(const unsigned char* d, size_t size, size_t from, const byte_pattern& p, bool forward)
{
    if (size < p.n)
        return search_none;
    auto matches = [&](size_t c) {
        for (size_t i = 0; i < p.n; ++i)
            if ((d[c + i] == p.bytes[i]) != p.match_equal)
                return false;
        return true;
    };
    if (forward) {
        for (size_t c = from; c + p.n <= size; ++c)
            if (matches(c))
                return c;
        return search_none;
    }
    for (size_t c = (from < size - p.n ? from : size - p.n) + 1; c-- > 0;)
        if (matches(c))
            return c;
    return search_none;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const bool forward = data[0] & 1, equal = (data[0] & 6) != 0;
    size_t n = 1 + data[1] % 48;
    if (size - 4 < n)
        return 0;
    std::vector<unsigned char> pattern(data + 4, data + 4 + n);
    // The data in an allocation of its own size, so any read past it is caught.
    size_t length = size - 4 - n;
    std::unique_ptr<unsigned char[]> hay(new unsigned char[length ? length : 1]);
    std::memcpy(hay.get(), data + 4 + n, length);
    size_t from = (size_t(data[2]) << 8 | data[3]) % (length + 4);
    byte_pattern p{pattern.data(), n, equal};

    size_t expected = plain(hay.get(), length, from, p, forward);
    const unsigned limits[] = {0, tarno::misc::cpu_sse2, ~0u};
    for (unsigned limit : limits) {
        unsigned previous = tarno::misc::limit_cpu_features(limit);
        size_t got = forward ? search_forward(hay.get(), length, from, p) : search_backward(hay.get(), length, from, p);
        tarno::misc::limit_cpu_features(previous);
        if (got != expected)
            std::abort();
    }
    // A repeated search keeps the bytes it chose to test first from its first search:
    // after the data changed (reversed), its next search still finds what the
    // plain search finds.
    repeated_search again(p);
    size_t first = forward ? again.forward(hay.get(), length, from) : again.backward(hay.get(), length, from);
    std::reverse(hay.get(), hay.get() + length);
    size_t second = forward ? again.forward(hay.get(), length, from) : again.backward(hay.get(), length, from);
    if (first != expected || second != plain(hay.get(), length, from, p, forward))
        std::abort();
    return 0;
}
