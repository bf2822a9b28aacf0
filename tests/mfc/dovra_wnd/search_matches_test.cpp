/*
 * search_matches_to_highlight lists match positions to highlight. In equal mode these are
 * positions where the pattern matches; otherwise they are positions where every byte differs. The
 * list is bounded by an optional limit and a fixed record cap. search_highlight_key remembers a
 * copy of the pattern bytes and the mode, and Matches tells whether a highlight made for them can
 * be reused.
 */
#include "mfc/dovra_wnd/search_matches.h"

#include "command_test_util.h"

#include <gtest/gtest.h>

using namespace tarno::mfc::dovra_wnd;
using tarno::xdata::XDtMem;

TEST(SearchMatches, LimitAllowsOneMoreMatchThanItSaysElseNone)
{
    struct Case {
        bytes_t data, pattern;
        bool equal;
        unsigned limit;
        std::vector<unsigned> matches;
    } cases[] = {
        {{0x41, 0, 0x41}, {0x41}, true, 1, {0, 2}},
        {{0x41, 0x41, 0x41}, {0x41}, true, 1, {}},
        {{0x41, 0x41, 0x41}, {0x41}, true, 2, {0, 1, 2}},
        {{0x41, 0x41, 0x41}, {0x41, 0x41}, true, 1, {0, 1}}, // overlapping matches count
        {{0x41, 0x41, 0x41}, {0x41}, true, 0, {0, 1, 2}},    // 0: no limit
        {{0, 0, 5}, {0}, false, 1, {2}},                     // every byte differs
        {{0, 1, 2}, {0x41}, true, 1, {}},
        {{0, 1, 2}, {}, true, 1, {}},
        {{}, {0x41}, true, 1, {}},
    };
    for (const Case& c : cases) {
        XDtMem data, pattern;
        load_bytes(data, c.data, 16);
        load_bytes(pattern, c.pattern, 16);
        EXPECT_EQ(search_matches_to_highlight(data, pattern, c.equal, c.limit), c.matches);
    }
}

TEST(SearchMatches, RecordCountIsCappedWithoutALimit)
{
    XDtMem data, pattern;
    // Every position of the zero-filled data matches, so exactly search_match_record_cap positions
    // come back.
    load_bytes(data, bytes_t(search_match_record_cap, 0), search_match_record_cap + 1);
    load_bytes(pattern, {0});
    EXPECT_EQ(search_matches_to_highlight(data, pattern, true, 0).size(), search_match_record_cap);
    // A limit beyond the cap does not lift it.
    EXPECT_EQ(search_matches_to_highlight(data, pattern, true, 0xFFFFFFFFu).size(), search_match_record_cap);
    // One more byte makes cap + 1 matches. The result is then empty whatever the limit.
    data.AppendByte(0, false);
    EXPECT_TRUE(search_matches_to_highlight(data, pattern, true, 0).empty());
    EXPECT_TRUE(search_matches_to_highlight(data, pattern, true, 0xFFFFFFFFu).empty());
}

TEST(SearchMatches, KeyStandsForPatternAndMode)
{
    XDtMem a, b, empty(4);
    load_bytes(a, {1, 2});
    load_bytes(b, {1, 3});
    search_highlight_key key;
    EXPECT_FALSE(key.Matches(a, true));
    key.Remember(a, true);
    EXPECT_TRUE(key.Matches(a, true));
    EXPECT_FALSE(key.Matches(a, false)); // same bytes, other mode: highlight afresh
    EXPECT_FALSE(key.Matches(b, true));
    // The key holds its own copy: changing the pattern afterwards is seen.
    a.SetAt(1, 3, false);
    EXPECT_FALSE(key.Matches(a, true));
    key.Remember(a, false);
    // After the SetAt above, `a` holds the same bytes as `b`. Remembering it in mode false
    // therefore makes `b` match in that mode.
    EXPECT_TRUE(key.Matches(b, false));
    key.Forget();
    EXPECT_FALSE(key.Matches(b, false));
    // A key remembered from an empty pattern matches that pattern but not a non-empty one.
    key.Remember(empty, true);
    EXPECT_TRUE(key.Matches(empty, true));
    EXPECT_FALSE(key.Matches(a, true));
}
