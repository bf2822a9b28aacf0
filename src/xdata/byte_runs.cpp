/*
 * split walks the input in aligned 16-byte blocks, widens each uniform block into its full run,
 * and records qualifying runs as header entries with the bytes between them gathered as literals;
 * join replays those entries into a caller's buffer, checking every length against both inputs.
 */
#include "xdata/byte_runs.h"

#include <cstdint>
#include <cstring>

namespace tarno {
namespace xdata {

namespace {

void put_number(std::vector<unsigned char>& out, size_t v)
{
    // LEB128, low 7 bits first with a continuation bit: 300 becomes 0xAC 0x02.
    while (v >= 0x80) {
        out.push_back(static_cast<unsigned char>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<unsigned char>(v));
}

bool get_number(const unsigned char*& p, const unsigned char* end, size_t& v)
{
    v = 0;
    // False when the input ends mid-number or the number is longer than a size_t holds.
    for (unsigned shift = 0; p < end && shift < 8 * sizeof v; shift += 7) {
        unsigned char b = *p++;
        v |= size_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return true;
    }
    return false;
}

// Whether the 16 bytes at p all equal p[0].
bool uniform16(const unsigned char* p)
{
    uint64_t a, b;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + 8, 8);
    return a == b && a == 0x0101010101010101ull * p[0];
}

} // namespace

void byte_run_split::split(const unsigned char* p, size_t n)
{
    header.clear();
    literals.clear();
    literals.reserve(n);
    run_bytes = 0;
    size_t literal_start = 0;
    // A run of at least 32 bytes covers at least one whole 16-byte block at a
    // multiple of 16: look only at those, then widen each uniform one to its run.
    for (size_t k = 0; k + 16 <= n;) {
        if (!uniform16(p + k)) {
            k += 16;
            continue;
        }
        const unsigned char v = p[k];
        size_t first = k, end = k + 16;
        // Never reaches back past literal_start, into the previous run.
        while (first > literal_start && p[first - 1] == v)
            --first;
        while (end + 16 <= n && uniform16(p + end) && p[end] == v)
            end += 16;
        while (end < n && p[end] == v)
            ++end;
        // A shorter stretch, such as 20 equal bytes, stays among the literals.
        if (end - first >= byte_run_minimum) {
            put_number(header, first - literal_start);
            put_number(header, end - first);
            header.push_back(v);
            literals.insert(literals.end(), p + literal_start, p + first);
            run_bytes += end - first;
            literal_start = end;
        }
        // Resumes at the next multiple of 16: end 50 gives 64.
        k = (end + 15) & ~size_t(15);
    }
    literals.insert(literals.end(), p + literal_start, p + n);
}

bool byte_run_split::join(const unsigned char* header, size_t header_size, const unsigned char* literals,
                          size_t literal_size, unsigned char* out, size_t n)
{
    const unsigned char* h = header;
    const unsigned char* h_end = header + header_size;
    size_t at = 0, used = 0;
    while (h < h_end) {
        size_t literal, run;
        if (!get_number(h, h_end, literal) || !get_number(h, h_end, run) || h >= h_end)
            return false;
        unsigned char v = *h++;
        // Compared as remainders, so a huge length cannot overflow the sum.
        if (literal > literal_size - used || literal > n - at)
            return false;
        std::memcpy(out + at, literals + used, literal);
        at += literal;
        used += literal;
        if (run > n - at)
            return false;
        std::memset(out + at, v, run);
        at += run;
    }
    // The remaining literals must fill exactly the rest of out.
    if (literal_size - used != n - at)
        return false;
    std::memcpy(out + at, literals + used, n - at);
    return true;
}

} // namespace xdata
} // namespace tarno
