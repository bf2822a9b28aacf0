#include "xdata/byte_search.h"
#include "xdata/byte_search_kernels.h"

#include <cstdint>
#include <cstring>

namespace tarno {
namespace xdata {

namespace {

bool all_differ(const unsigned char* a, const unsigned char* b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (a[i] == b[i])
            return false;
    return true;
}

// Picks the two pattern offsets to test first: those whose bytes are rarest in a
// small sample of the candidates' bytes. Erased (0xFF) and zeroed flash dominate the
// images this editor works on, so a pattern that starts with FF FF is filtered by
// its other bytes. Without a sample (a short range) 0x00 and 0xFF still count as
// common. Ties go to the first offset and the one farthest from it.
void choose_offsets(const unsigned char* data, size_t lo, size_t end, search_plan& plan)
{
    plan.first = plan.second = 0;
    if (plan.n == 1)
        return;
    unsigned count[256] = {};
    const size_t chunks = 16, chunk = 64;
    size_t span = end - lo;
    if (span >= 64 * 1024) {
        for (size_t k = 0; k < chunks; ++k) {
            const unsigned char* s = data + lo + span / chunks * k;
            for (size_t i = 0; i < chunk; ++i)
                ++count[s[i]];
        }
    }
    auto rank = [&](size_t i) {
        unsigned char b = plan.pattern[i];
        return count[b] * 4u + (b == 0 || b == 0xFF ? 2u : 0u);
    };
    size_t best = 0;
    for (size_t i = 1; i < plan.n; ++i)
        if (rank(i) < rank(best))
            best = i;
    size_t other = best == 0 ? plan.n - 1 : 0;
    auto distance = [&](size_t i) { return i > best ? i - best : best - i; };
    for (size_t i = 0; i < plan.n; ++i) {
        if (i == best)
            continue;
        if (rank(i) < rank(other) || (rank(i) == rank(other) && distance(i) > distance(other)))
            other = i;
    }
    plan.first = best;
    plan.second = other;
}

// One candidate at a time over [lo, end).
size_t scan_forward(const unsigned char* data, size_t lo, size_t end, const byte_pattern& p, const search_plan& plan)
{
    if (!p.match_equal) {
        for (size_t c = lo; c < end; ++c)
            if (all_differ(data + c, p.bytes, p.n))
                return c;
        return search_none;
    }
    // Skip to each occurrence of the rarest byte, then compare the rest.
    const unsigned char b1 = p.bytes[plan.first], b2 = p.bytes[plan.second];
    const unsigned char* s = data + plan.first;
    size_t c = lo;
    while (c < end) {
        const void* hit = std::memchr(s + c, b1, end - c);
        if (!hit)
            return search_none;
        c = static_cast<const unsigned char*>(hit) - s;
        if (data[c + plan.second] == b2 && std::memcmp(data + c, p.bytes, p.n) == 0)
            return c;
        ++c;
    }
    return search_none;
}

size_t scan_backward(const unsigned char* data, size_t lo, size_t end, const byte_pattern& p, const search_plan& plan)
{
    const unsigned char b1 = p.bytes[plan.first], b2 = p.bytes[plan.second];
    for (size_t c = end; c > lo;) {
        --c;
        if (p.match_equal) {
            if (data[c + plan.first] == b1 && data[c + plan.second] == b2 &&
                std::memcmp(data + c, p.bytes, p.n) == 0)
                return c;
        } else if (all_differ(data + c, p.bytes, p.n)) {
            return c;
        }
    }
    return search_none;
}

// Candidates [lo, end): whole vector blocks first where the processor allows, the
// rest one at a time.
size_t search(const unsigned char* data, size_t lo, size_t end, const byte_pattern& p, const search_plan& plan,
              bool forward)
{
    if (const search_kernels* k = vector_search_kernels()) {
        search_kernel kernel = p.match_equal ? (forward ? k->equal_forward : k->equal_backward)
                                             : (forward ? k->differ_forward : k->differ_backward);
        size_t hit = kernel(data, lo, end, plan);
        if (hit != search_none)
            return hit;
    }
    return forward ? scan_forward(data, lo, end, p, plan) : scan_backward(data, lo, end, p, plan);
}

} // namespace

size_t repeated_search::run(const unsigned char* data, size_t lo, size_t end, bool forward)
{
    search_plan plan{pattern_.bytes, pattern_.n, first_, second_};
    if (pattern_.match_equal && !planned_) {
        choose_offsets(data, lo, end, plan);
        first_ = plan.first;
        second_ = plan.second;
        planned_ = true;
    }
    return search(data, lo, end, pattern_, plan, forward);
}

size_t repeated_search::forward(const unsigned char* data, size_t size, size_t from)
{
    const size_t n = pattern_.n;
    if (!data || n == 0 || size < n || from > size - n)
        return search_none;
    return run(data, from, size - n + 1, true);
}

size_t repeated_search::backward(const unsigned char* data, size_t size, size_t from)
{
    const size_t n = pattern_.n;
    if (!data || n == 0 || size < n)
        return search_none;
    size_t last = size - n;
    return run(data, 0, (from < last ? from : last) + 1, false);
}

size_t search_forward(const unsigned char* data, size_t size, size_t from, const byte_pattern& p)
{
    return repeated_search(p).forward(data, size, from);
}

size_t search_backward(const unsigned char* data, size_t size, size_t from, const byte_pattern& p)
{
    return repeated_search(p).backward(data, size, from);
}

} // namespace xdata
} // namespace tarno
