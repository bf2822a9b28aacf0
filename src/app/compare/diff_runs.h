// Comparing two byte ranges: the runs of differing bytes, and marking the runs a
// peer reports in the own compare range. Both are free of windows, so that the
// benchmark and the tests can drive them directly.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dovra {

// One run as it travels between instances: offset from the start of the
// sender's compare range, and length; little-endian, 8 bytes.
struct diff_run {
    uint32_t offset;
    uint32_t length;
};
static_assert(sizeof(diff_run) == 8, "a run is two 32-bit words on the wire");

// Appends the maximal runs of consecutive differing bytes of a and b over their
// shorter length m (offsets base + position), then, when the lengths differ, one
// run {base + m, longer - m} for the bytes only one side has.
void find_diff_runs(const unsigned char* a, size_t a_length, const unsigned char* b, size_t b_length, uint32_t base,
                    std::vector<diff_run>& runs);

// What one comparison has marked so far in one view.
struct compare_tally {
    unsigned runs = 0;   // runs counted (a run joined to the one before is not counted again)
    unsigned total = 0;  // bytes marked
    bool limit = false;  // marking stopped: DiffLimit reached or out of memory
    // One past the last byte of the newest marked run, while it may still grow.
    bool open = false;
    unsigned long long open_end = 0;
};

// Where marked runs go: a new difference highlight, or the newest one made longer.
class diff_mark_target {
public:
    virtual ~diff_mark_target() = default;
    virtual void add(unsigned first, unsigned last) = 0;
    virtual void extend(unsigned last) = 0;
};

// Own compare range: its first byte and length.
struct compare_range {
    unsigned first = 0;
    unsigned length = 0;
};

// Marks a difference list in the own range, run by run: with diff_limit not 0,
// stops (limit set) once more than diff_limit runs are counted; runs of length 0
// are skipped; a run is cut to the own range, and a run wholly outside marks
// nothing but makes a count of 0 into 1 (the other side has bytes this one
// lacks). A run that starts on a chunk boundary right after the newest marked run
// continues it, so that the result does not depend on the chunk size. A failed
// allocation ends marking as the limit does.
void mark_diff_runs(const diff_run* runs, size_t count, const compare_range& own, unsigned chunk_size,
                    unsigned diff_limit, compare_tally& tally, diff_mark_target& target);

} // namespace dovra
