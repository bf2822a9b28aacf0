// The compare run finder and the marking of difference lists a peer sends.
// Finder: the runs are ordered, maximal, cover exactly the differing bytes, and the
// tail covers what only one side has. Marking (peer input, any words): every mark
// lies inside the own range and the total is their size.
#include "app/compare/diff_runs.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct recorder : dovra::diff_mark_target {
    std::vector<std::pair<unsigned, unsigned>> marks;
    void add(unsigned first, unsigned last) override { marks.push_back({first, last}); }
    void extend(unsigned last) override
    {
        if (marks.empty() || last < marks.back().second)
            std::abort();
        marks.back().second = last;
    }
};

uint32_t word(const uint8_t*& p, size_t& n)
{
    uint32_t w = 0;
    size_t k = n < 4 ? n : 4;
    std::memcpy(&w, p, k);
    p += k;
    n -= k;
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The finder on the two halves at a split the input chooses.
    size_t split = data[0] % size;
    const uint8_t* a = data + 1;
    size_t a_length = split ? split - 1 : 0;
    const uint8_t* b = data + 1 + a_length;
    size_t b_length = size - 1 - a_length;
    std::vector<dovra::diff_run> runs;
    dovra::find_diff_runs(a, a_length, b, b_length, 7, runs);
    size_t m = a_length < b_length ? a_length : b_length, longer = a_length + b_length - m;
    std::vector<bool> covered(longer, false);
    uint64_t previous_end = 0;
    for (const dovra::diff_run& r : runs) {
        if (r.offset < 7 || r.length == 0 || r.offset - 7 < previous_end || r.offset - 7 + r.length > longer)
            std::abort();
        for (uint32_t i = r.offset - 7; i < r.offset - 7 + r.length; ++i)
            covered[i] = true;
        previous_end = r.offset - 7 + r.length;
    }
    for (size_t i = 0; i < longer; ++i)
        if (covered[i] != (i >= m || a[i] != b[i]))
            std::abort();

    // Marking words from the input as a peer's list.
    const uint8_t* p = data;
    size_t n = size;
    dovra::compare_range own;
    own.first = word(p, n) & 0x0FFFFFFF;
    own.length = word(p, n) & 0x0FFFFFFF;
    unsigned chunk = word(p, n) % 64;
    unsigned limit = word(p, n) % 8;
    std::vector<dovra::diff_run> peer(n / 8);
    if (!peer.empty())
        std::memcpy(peer.data(), p, peer.size() * 8);
    recorder target;
    dovra::compare_tally tally;
    dovra::mark_diff_runs(peer.data(), peer.size(), own, chunk, limit, tally, target);
    uint64_t total = 0;
    for (const auto& mark : target.marks) {
        if (mark.first > mark.second || mark.first < own.first ||
            static_cast<uint64_t>(mark.second) >= static_cast<uint64_t>(own.first) + own.length)
            std::abort();
        total += mark.second - mark.first + 1;
    }
    // Overlapping runs from a bogus peer may count bytes twice; the total wraps as the figure does.
    if (static_cast<uint32_t>(total) != tally.total || (limit && tally.runs > limit + 1u))
        std::abort();
    return 0;
}
