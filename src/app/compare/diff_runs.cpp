/*
 * Finds the runs of differing bytes between two byte ranges and turns a reported run list into
 * highlight marks. find_diff_runs scans the common length, alternating between skipping equal and
 * differing stretches, then adds one run for any bytes only the longer side has. mark_diff_runs
 * clips each run to the own compare range, counts it in the caller's tally, and hands it to a
 * diff_mark_target, either as a new mark or as a continuation of the newest one.
 */
#include "app/compare/diff_runs.h"

#include <cstring>
#include <new>

namespace dovra {

namespace {

// The first position from i on where a and b differ, or n. Equal stretches are
// skipped sixteen bytes at a time.
size_t skip_equal(const unsigned char* a, const unsigned char* b, size_t i, size_t n)
{
    while (i + 16 <= n) {
        uint32_t x[4], y[4];
        // Copying into words avoids unaligned reads. The XOR/OR result is nonzero if any of the 16
        // bytes differ, and the byte loop below then finds the exact position and covers a tail
        // shorter than 16.
        std::memcpy(x, a + i, 16);
        std::memcpy(y, b + i, 16);
        if (((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) != 0)
            break;
        i += 16;
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// The first position from i on where a and b are equal, or n.
size_t skip_different(const unsigned char* a, const unsigned char* b, size_t i, size_t n)
{
    while (i < n && a[i] != b[i])
        ++i;
    return i;
}

} // namespace

void find_diff_runs(const unsigned char* a, size_t a_length, const unsigned char* b, size_t b_length, uint32_t base,
                    std::vector<diff_run>& runs)
{
    const size_t m = a_length < b_length ? a_length : b_length;
    size_t i = 0;
    while (i < m) {
        i = skip_equal(a, b, i, m);
        if (i >= m)
            break;
        size_t end = skip_different(a, b, i, m);
        // Example: a "abcd", b "abXY", base 100 gives the run {102, 2}.
        runs.push_back({base + static_cast<uint32_t>(i), static_cast<uint32_t>(end - i)});
        i = end;
    }
    size_t longer = a_length < b_length ? b_length : a_length;
    // Example: 3 bytes against 5 with base 0 adds {3, 2} for the 2 bytes only one side has.
    if (longer > m)
        runs.push_back({base + static_cast<uint32_t>(m), static_cast<uint32_t>(longer - m)});
}

void mark_diff_runs(const diff_run* runs, size_t count, const compare_range& own, unsigned chunk_size,
                    unsigned diff_limit, compare_tally& tally, diff_mark_target& target)
{
    try {
        for (size_t k = 0; k < count; ++k) {
            const diff_run& run = runs[k];
            if (run.length == 0)
                continue;
            // The check comes before counting. With diff_limit 2, three runs are marked and the
            // fourth one stops marking.
            if (diff_limit != 0 && tally.runs > diff_limit) {
                tally.limit = true;
                return;
            }
            if (run.offset >= own.length) {
                if (tally.runs == 0)
                    tally.runs = 1;
                continue;
            }
            unsigned long long room = static_cast<unsigned long long>(own.length) - run.offset;
            unsigned length = run.length < room ? run.length : static_cast<unsigned>(room);
            unsigned long long first = static_cast<unsigned long long>(own.first) + run.offset;
            unsigned long long last = first + length - 1;
            // Example: chunk size 4, and the newest mark ends at own offset 7 (open_end 8). A run
            // reported at offset 8 extends that mark instead of starting a new one, so a
            // difference crossing a chunk boundary counts once.
            bool joins = tally.open && first == tally.open_end && chunk_size != 0 && run.offset % chunk_size == 0;
            if (joins) {
                target.extend(static_cast<unsigned>(last));
            } else {
                target.add(static_cast<unsigned>(first), static_cast<unsigned>(last));
                ++tally.runs;
            }
            tally.total += length;
            tally.open = true;
            tally.open_end = last + 1;
        }
    } catch (const std::bad_alloc&) {
        // A failed allocation while adding a mark ends marking with limit set; marks added before
        // it stay.
        tally.limit = true;
    }
}

} // namespace dovra
