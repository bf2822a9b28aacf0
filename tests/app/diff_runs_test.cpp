// The run finder and the marking of difference lists, without windows.
#include "app/compare/diff_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using dovra::compare_range;
using dovra::compare_tally;
using dovra::diff_run;

namespace {

std::string text(const std::vector<diff_run>& runs)
{
    std::string out;
    for (const diff_run& r : runs)
        out += std::to_string(r.offset) + "+" + std::to_string(r.length) + " ";
    return out;
}

struct recorder : dovra::diff_mark_target {
    std::vector<std::pair<unsigned, unsigned>> marks;
    size_t fail_after = static_cast<size_t>(-1);
    void add(unsigned first, unsigned last) override
    {
        if (marks.size() >= fail_after)
            throw std::bad_alloc();
        marks.push_back({first, last});
    }
    void extend(unsigned last) override { marks.back().second = last; }
    std::string str() const
    {
        std::string out;
        for (auto& m : marks)
            out += std::to_string(m.first) + "-" + std::to_string(m.second) + " ";
        return out;
    }
};

} // namespace

TEST(DiffRuns, FindsMaximalRunsAndTheTail)
{
    struct row {
        std::string a, b;
        unsigned base;
        const char* runs;
    } rows[] = {
        {"0123456789abcdef", "0123456789abcdef", 0, ""},
        {"0123456789abcdef", "012XX56789Xbcdef", 0, "3+2 10+1 "},   // offsets 3, 4 and 10
        {"0123456789abcdef", "0123456789abcdef0123", 0, "16+4 "}, // 20 against 16 bytes
        {"0123456789abcdefghij", "0123456789abcdef", 0, "16+4 "},
        {"0123", "x12y56", 100, "100+1 103+1 104+2 "},             // the tail touches a run: two runs
        {"", "abc", 8, "8+3 "},
        {"", "", 0, ""},
        // Differences far behind long equal stretches, and at the very end.
        {std::string(40, 'a') + "b" + std::string(30, 'a'), std::string(71, 'a'), 0, "40+1 "},
        {std::string(33, 'a'), std::string(32, 'a') + "c", 0, "32+1 "},
        {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, "0+26 "},
    };
    for (const row& r : rows) {
        std::vector<diff_run> runs;
        dovra::find_diff_runs(reinterpret_cast<const unsigned char*>(r.a.data()), r.a.size(),
                              reinterpret_cast<const unsigned char*>(r.b.data()), r.b.size(), r.base, runs);
        EXPECT_EQ(text(runs), r.runs) << r.a << " / " << r.b;
    }
}

TEST(DiffRuns, MarkingCountsClampsJoinsAndStops)
{
    struct row {
        const char* name;
        std::vector<diff_run> runs;
        compare_range own;
        unsigned chunk;
        unsigned limit;
        const char* marks;
        unsigned count, total;
        bool limited;
    } rows[] = {
        {"two runs", {{3, 2}, {10, 1}}, {0, 16}, 0x100000, 0, "3-4 10-10 ", 2, 3, false},
        {"from the selection's start", {{3, 2}}, {0x100, 16}, 0x100000, 0, "259-260 ", 1, 2, false},
        {"outside the own range counts one", {{16, 4}}, {0, 16}, 0x100000, 0, "", 1, 0, false},
        {"cut to the range, total counts marked bytes", {{14, 6}}, {0, 16}, 0x100000, 0, "14-15 ", 1, 2, false},
        {"zero lengths skipped", {{2, 0}, {5, 1}}, {0, 16}, 0x100000, 0, "5-5 ", 1, 1, false},
        {"limit 1 marks two of three", {{1, 1}, {3, 1}, {5, 1}}, {0, 16}, 0x100000, 1, "1-1 3-3 ", 2, 2, true},
        {"joined across a chunk boundary", {{2, 2}, {4, 4}, {8, 4}}, {0, 16}, 4, 0, "2-11 ", 1, 10, false},
        {"touching but not on a boundary", {{2, 1}, {3, 1}}, {0, 16}, 4, 0, "2-2 3-3 ", 2, 2, false},
        {"a gap before the boundary", {{2, 1}, {4, 1}}, {0, 16}, 4, 0, "2-2 4-4 ", 2, 2, false},
        {"offsets near the top stay in 64 bits", {{0xFFFFFFF0u, 0x20}}, {0x10, 0x100}, 0x100000, 0, "", 1, 0, false},
    };
    for (const row& r : rows) {
        recorder target;
        compare_tally tally;
        dovra::mark_diff_runs(r.runs.data(), r.runs.size(), r.own, r.chunk, r.limit, tally, target);
        EXPECT_EQ(target.str(), r.marks) << r.name;
        EXPECT_EQ(tally.runs, r.count) << r.name;
        EXPECT_EQ(tally.total, r.total) << r.name;
        EXPECT_EQ(tally.limit, r.limited) << r.name;
    }
}

TEST(DiffRuns, ListsInSeveralPiecesMarkAsOneList)
{
    // A chunk's runs split over two answers, and the next chunk continuing the last run.
    recorder target;
    compare_tally tally;
    compare_range own = {0, 64};
    std::vector<diff_run> first = {{0, 1}, {6, 2}}, second = {{12, 4}}, third = {{16, 3}};
    dovra::mark_diff_runs(first.data(), first.size(), own, 16, 0, tally, target);
    dovra::mark_diff_runs(second.data(), second.size(), own, 16, 0, tally, target);
    dovra::mark_diff_runs(third.data(), third.size(), own, 16, 0, tally, target);
    EXPECT_EQ(target.str(), "0-0 6-7 12-18 ");
    EXPECT_EQ(tally.runs, 3u);
    EXPECT_EQ(tally.total, 10u);
}

TEST(DiffRuns, OutOfMemoryEndsMarkingLikeTheLimit)
{
    recorder target;
    target.fail_after = 1;
    compare_tally tally;
    std::vector<diff_run> runs = {{1, 1}, {3, 1}, {5, 1}};
    dovra::mark_diff_runs(runs.data(), runs.size(), {0, 16}, 0x100000, 0, tally, target);
    EXPECT_EQ(target.str(), "1-1 ");
    EXPECT_EQ(tally.runs, 1u);
    EXPECT_TRUE(tally.limit);
}
