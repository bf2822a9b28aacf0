/*
 * Exercises replace_run, which steps through the matches of a pattern in an XDtMem. It searches
 * forward or upward, starting from the cursor or, with `all`, over the whole data. Callers
 * alternate FindNext, which reports the next match position, with ReplaceMatch, which replaces the
 * pending match; ReplacedCount counts the replacements made. The tests check the positions, the
 * resulting bytes, the capacity limit and the undo journal. A replacement of a different length is
 * one undo step per match, while an equal-length replace-all becomes a single overwrite record
 * once the run ends or is destroyed.
 */
#include "mfc/dovra_wnd/replace_run.h"

#include "command_test_util.h"

#include <gtest/gtest.h>

using namespace tarno::mfc::dovra_wnd;
using tarno::xdata::XDtMem;

namespace {

// The data gets the given capacity, 64 by default. Undo is turned off for the pattern and the
// replacement so that only the data's journal is counted.
struct replace_fixture {
    XDtMem data, pattern, replacement;
    replace_fixture(const bytes_t& d, const bytes_t& p, const bytes_t& r, unsigned capacity = 64)
    {
        load_bytes(data, d, capacity);
        load_bytes(pattern, p, 16);
        load_bytes(replacement, r, 16);
        pattern.undo_enabled = replacement.undo_enabled = false;
    }
    // Replaces every match the run finds; the matches in the order found.
    std::vector<unsigned> replace_every(bool upward, bool all, unsigned cursor)
    {
        // The loop stops after 100 matches, so a run that keeps finding cannot hang the test. Each
        // match it finds must report replaced.
        replace_run run(data, pattern, replacement, upward, all, cursor);
        std::vector<unsigned> found;
        unsigned q = 0;
        while (run.FindNext(q) && found.size() < 100) {
            found.push_back(q);
            EXPECT_EQ(run.ReplaceMatch(), replace_result::replaced);
        }
        EXPECT_EQ(run.ReplacedCount(), found.size());
        return found;
    }
};

} // namespace

TEST(ReplaceRun, ConfirmedOneByOneFromTheCursor)
{
    // Worked example: the first match at 0 grows the data to B C 0 A. The next search resumes
    // after the inserted bytes and finds the second A at 3, not at 2.
    replace_fixture f({0x41, 0x00, 0x41}, {0x41}, {0x42, 0x43});
    replace_run run(f.data, f.pattern, f.replacement, false, false, 0);
    unsigned q = 99;
    ASSERT_TRUE(run.FindNext(q));
    EXPECT_EQ(q, 0u);
    EXPECT_EQ(run.ReplaceMatch(), replace_result::replaced);
    ASSERT_TRUE(run.FindNext(q));
    EXPECT_EQ(q, 3u);
    EXPECT_EQ(run.ReplaceMatch(), replace_result::replaced);
    EXPECT_FALSE(run.FindNext(q));
    EXPECT_EQ(contents(f.data), (bytes_t{0x42, 0x43, 0x00, 0x42, 0x43}));
    // Each replacement is one undo step, though it journals a delete and an insert.
    EXPECT_EQ(f.data.GetUndoHistory().records().size(), 4u);
    EXPECT_TRUE(f.data.Undo());
    EXPECT_EQ(contents(f.data), (bytes_t{0x42, 0x43, 0x00, 0x41}));
    EXPECT_TRUE(f.data.Undo());
    EXPECT_FALSE(f.data.Undo());
    EXPECT_EQ(contents(f.data), (bytes_t{0x41, 0x00, 0x41}));
}

TEST(ReplaceRun, DirectionsStartsAndResumption)
{
    // Worked example for "overlapping matches forward": 5 5 5 5 5 with pattern 5 5 first becomes 6
    // 5 5 5, then the search resumes at 1 and gives 6 6 5. In the seam case, 5 5 5 upward replaces
    // at 1 to give 5 5. The new pair at 0 spans the seam and is left alone.
    struct Case {
        const char* name;
        bytes_t data, pattern, replacement;
        bool upward, all;
        unsigned cursor;
        std::vector<unsigned> found;
        bytes_t result;
    } cases[] = {
        {"all forward starts at 0 whatever the cursor", {1, 0, 1, 0}, {1}, {2}, false, true, 3, {0, 2}, {2, 0, 2, 0}},
        {"all upward covers the whole data from its end", {1, 0, 1, 0}, {1}, {2}, true, true, 0, {2, 0}, {2, 0, 2, 0}},
        {"upward from the cursor", {1, 0, 1, 0, 1}, {1}, {2}, true, false, 3, {2, 0}, {2, 0, 2, 0, 1}},
        {"forward from the cursor", {1, 0, 1, 0, 1}, {1}, {2}, false, false, 1, {2, 4}, {1, 0, 2, 0, 2}},
        // The replacement holds the pattern: it is never found again.
        {"all forward, pattern inside the replacement", {1, 1}, {1}, {1, 1}, false, true, 0, {0, 2}, {1, 1, 1, 1}},
        {"all upward, pattern inside the replacement", {1, 1}, {1}, {1, 1}, true, true, 0, {1, 0}, {1, 1, 1, 1}},
        {"all upward, pattern at the replacement's end", {0, 1, 0, 1}, {0, 1}, {7, 0, 1}, true, true, 0, {2, 0},
         {7, 0, 1, 7, 0, 1}},
        {"all upward, new match across the seam is not taken", {5, 5, 5}, {5, 5}, {5}, true, true, 0, {1},
         {5, 5}},
        {"overlapping matches forward", {5, 5, 5, 5, 5}, {5, 5}, {6}, false, true, 0, {0, 1}, {6, 6, 5}},
        {"empty replacement deletes", {1, 2, 1, 2}, {1}, {}, false, true, 0, {0, 1}, {2, 2}},
        {"nothing found", {0, 0}, {1}, {2}, false, true, 0, {}, {0, 0}},
        {"pattern longer than the data", {1}, {1, 1}, {2}, false, true, 0, {}, {1}},
        {"empty pattern finds nothing", {1}, {}, {2}, false, true, 0, {}, {1}},
    };
    for (const Case& c : cases) {
        replace_fixture f(c.data, c.pattern, c.replacement);
        EXPECT_EQ(f.replace_every(c.upward, c.all, c.cursor), c.found) << c.name;
        EXPECT_EQ(contents(f.data), c.result) << c.name;
    }
}

TEST(ReplaceRun, ReplacementThatDoesNotFitChangesNothing)
{
    // The third replacement would need a byte more than the capacity.
    replace_fixture f({1, 0, 1, 0, 1}, {1}, {2, 2}, 7);
    // Each replacement grows the data by one byte, so five bytes become 7 after two matches. The
    // third match, now at 6, would need an eighth byte.
    replace_run run(f.data, f.pattern, f.replacement, false, true, 0);
    unsigned q = 0;
    ASSERT_TRUE(run.FindNext(q));
    EXPECT_EQ(run.ReplaceMatch(), replace_result::replaced);
    ASSERT_TRUE(run.FindNext(q));
    EXPECT_EQ(run.ReplaceMatch(), replace_result::replaced);
    ASSERT_TRUE(run.FindNext(q));
    EXPECT_EQ(q, 6u);
    const bytes_t before = contents(f.data);
    const int journal = f.data.GetUndoHistory().current_index();
    // no_room leaves both the bytes and the journal index untouched, and the run ends there.
    EXPECT_EQ(run.ReplaceMatch(), replace_result::no_room);
    EXPECT_EQ(contents(f.data), before); // the match was not deleted
    EXPECT_EQ(f.data.GetUndoHistory().current_index(), journal);
    EXPECT_FALSE(run.FindNext(q)); // the run has ended
    EXPECT_EQ(run.ReplacedCount(), 2u);
}

TEST(ReplaceRun, ReplaceWithoutAPendingMatchDoesNothing)
{
    replace_fixture f({1, 0}, {1}, {2});
    replace_run run(f.data, f.pattern, f.replacement, false, false, 0);
    // ReplaceMatch before any FindNext has nothing pending and reports no_match.
    EXPECT_EQ(run.ReplaceMatch(), replace_result::no_match);
    unsigned q = 0;
    ASSERT_TRUE(run.FindNext(q));
    f.data.DeleteRange(0, 1, false); // the data changed under the run
    // Once the data has changed under the run, the pending match is no longer trusted.
    // ReplaceMatch reports no_match and leaves the emptied data as it is.
    EXPECT_EQ(run.ReplaceMatch(), replace_result::no_match);
    EXPECT_EQ(f.data.GetSize(), 0u);
}

TEST(ReplaceRun, FindingAgainWithoutReplacingMovesOn)
{
    replace_fixture f({1, 1, 0, 1}, {1}, {2});
    // Calling FindNext again without replacing moves past the previous match. Upward over 1 1 0 1
    // this gives 3, 1, 0, and forward from cursor 1 it gives 1 and 3.
    replace_run up(f.data, f.pattern, f.replacement, true, true, 0);
    std::vector<unsigned> found;
    unsigned q = 0;
    while (up.FindNext(q) && found.size() < 10) found.push_back(q);
    EXPECT_EQ(found, (std::vector<unsigned>{3, 1, 0}));
    replace_run down(f.data, f.pattern, f.replacement, false, false, 1);
    found.clear();
    while (down.FindNext(q) && found.size() < 10) found.push_back(q);
    EXPECT_EQ(found, (std::vector<unsigned>{1, 3}));
}

TEST(ReplaceRun, EqualLengthReplaceAllIsOneOverwriteRecord)
{
    // The replacements are written over the matches (the bytes behind never move)
    // and journalled as one record, however many matches there were: undo and redo
    // take it as one step.
    struct Case {
        const char* name;
        const char *data, *pattern, *replacement;
        bool upward;
        const char* result;
    } cases[] = {
        {"two bytes, forward", "abcab", "ab", "XY", false, "XYcXY"},
        {"two bytes, upward", "abcab", "ab", "XY", true, "XYcXY"},
        {"one byte", "abcab", "a", "Z", false, "ZbcZb"},
        {"matches side by side", "ababab", "ab", "XY", false, "XYXYXY"},
        {"overlapping matches", "aaaaa", "aa", "bb", false, "bbbba"},
        {"overlapping matches, upward", "aaaaa", "aa", "bb", true, "abbbb"},
        {"the replacement holds the pattern", "aabb", "ab", "ba", false, "abab"},
    };
    // Worked example for "overlapping matches": aaaaa becomes bbaaa at 0, then bbbba at 2. In
    // "aabb" the single match at 1 gives "abab", and the search goes on after it, so the new "ab"
    // at 0 and 2 is not taken.
    for (const Case& c : cases) {
        replace_fixture f(text_bytes(c.data), text_bytes(c.pattern), text_bytes(c.replacement));
        // The buffer address is taken before the run so that the test can later show the data was
        // never reallocated.
        const unsigned char* buffer = f.data.GetData();
        f.replace_every(c.upward, true, 0);
        EXPECT_EQ(f.data.GetData(), buffer) << c.name;
        EXPECT_EQ(contents(f.data), text_bytes(c.result)) << c.name;
        EXPECT_EQ(f.data.GetUndoHistory().records().size(), 1u) << c.name;
        EXPECT_TRUE(f.data.Undo()) << c.name;
        EXPECT_EQ(contents(f.data), text_bytes(c.data)) << c.name;
        EXPECT_FALSE(f.data.Undo()) << c.name;
        EXPECT_TRUE(f.data.Redo()) << c.name;
        EXPECT_EQ(contents(f.data), text_bytes(c.result)) << c.name;
        EXPECT_FALSE(f.data.Redo()) << c.name;
    }
}

TEST(ReplaceRun, EqualLengthReplacementsConfirmedOneByOneAreAStepEach)
{
    replace_fixture f(text_bytes("abcab"), text_bytes("ab"), text_bytes("XY"));
    // Without `all`, each equal-length replacement is confirmed on its own and gets its own
    // record.
    EXPECT_EQ(f.replace_every(false, false, 0), (std::vector<unsigned>{0, 3}));
    EXPECT_EQ(contents(f.data), text_bytes("XYcXY"));
    EXPECT_EQ(f.data.GetUndoHistory().records().size(), 2u);
    EXPECT_TRUE(f.data.Undo());
    EXPECT_EQ(contents(f.data), text_bytes("XYcab"));
    EXPECT_TRUE(f.data.Undo());
    EXPECT_EQ(contents(f.data), text_bytes("abcab"));
    EXPECT_TRUE(f.data.Redo());
    EXPECT_EQ(contents(f.data), text_bytes("XYcab"));
}

TEST(ReplaceRun, AMatchChangedBeforeItsReplacementIsReplacedWithWhatItHolds)
{
    // The user was asked meanwhile and something else wrote into the match: the
    // journal keeps the bytes that were really there.
    replace_fixture f(text_bytes("abcab"), text_bytes("ab"), text_bytes("XY"));
    replace_run run(f.data, f.pattern, f.replacement, false, false, 0);
    unsigned q = 0;
    ASSERT_TRUE(run.FindNext(q));
    // The match is changed after FindNext and before ReplaceMatch. The replacement still happens,
    // and undo restores the 'q' that was really there.
    f.data.SetAt(1, 'q', false);
    EXPECT_EQ(run.ReplaceMatch(), replace_result::replaced);
    EXPECT_EQ(contents(f.data), text_bytes("XYcab"));
    EXPECT_TRUE(f.data.Undo());
    EXPECT_EQ(contents(f.data), text_bytes("aqcab"));
}

TEST(ReplaceRun, AReplaceAllLeftBeforeItsEndIsStillOneUndoStep)
{
    // The run is given up after two matches: what it wrote is journalled when it
    // goes.
    replace_fixture f(text_bytes("ababab"), text_bytes("ab"), text_bytes("XY"));
    {
        // The inner braces end the run's lifetime early. The single overwrite record appears only
        // when the run is destroyed.
        replace_run run(f.data, f.pattern, f.replacement, false, true, 0);
        unsigned q = 0;
        for (int i = 0; i < 2 && run.FindNext(q); ++i)
            EXPECT_EQ(run.ReplaceMatch(), replace_result::replaced);
        EXPECT_EQ(f.data.GetUndoHistory().records().size(), 0u); // not yet: the run goes on
    }
    EXPECT_EQ(contents(f.data), text_bytes("XYXYab"));
    EXPECT_EQ(f.data.GetUndoHistory().records().size(), 1u);
    EXPECT_TRUE(f.data.Undo());
    EXPECT_EQ(contents(f.data), text_bytes("ababab"));
}
