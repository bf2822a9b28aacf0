/*
 * Checks typed_input by replaying tables of steps, where each step calls one method and compares
 * the text that call returns with what should show on the screen. After the last step the test
 * checks how many bytes stay unread and that the shown count never exceeds that. A separate test
 * checks that text_to_show drops key control sequences but keeps every other byte.
 */
#include "bridge/typed_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tarno::bridge::text_to_show;
using tarno::bridge::typed_input;

namespace {

// One step on the typed input, and the text it makes show.
struct step {
    // Chooses which typed_input method run calls: add_while_read_waits is add with its second
    // argument true, and renew returns no text, so its expected shows is always empty.
    enum kind { add, add_while_read_waits, take, keep_last, renew } what;
    std::string bytes; // add, renew
    size_t count;      // take, keep_last
    std::string shows;
};

// Performs one step on typed and returns the text it makes show, so a case's steps replay as a
// chain of calls on the same object.
std::string run(typed_input& typed, const step& s)
{
    switch (s.what) {
    case step::add: return typed.add(s.bytes, false);
    case step::add_while_read_waits: return typed.add(s.bytes, true);
    case step::take: return typed.take(s.count);
    case step::keep_last: return typed.keep_last(s.count);
    case step::renew: typed.renew(s.bytes); return "";
    }
    // Keeps every path returning a string even if what holds a value outside the enumerators.
    return "";
}

} // namespace

// Each typed byte shows once: when it is read, or as it is typed for the line a
// read waits for.
TEST(TypedInput, EachByteShowsOnce)
{
    // Each case names itself for the failure output, lists its steps in order and gives the byte
    // count expected to remain.
    struct Case {
        const char* name;
        std::vector<step> steps;
        size_t left; // bytes still unread at the end
    } cases[] = {
        {"typed ahead shows when read, line by line",
         {{step::add, "abc\ndef\n", 0, ""}, {step::take, "", 4, "abc\n"}, {step::take, "", 4, "def\n"}}, 0},
        {"typed for a waiting read shows at once, up to its line's end",
         {{step::add_while_read_waits, "abc\ndef\n", 0, "abc\n"}, {step::keep_last, "", 4, ""},
          {step::take, "", 4, "def\n"}}, 0},
        {"key by key for a waiting read",
         {{step::add_while_read_waits, "a", 0, "a"}, {step::add_while_read_waits, "b", 0, "b"},
          {step::add_while_read_waits, "\n", 0, "\n"}, {step::add_while_read_waits, "c", 0, ""},
          {step::keep_last, "", 1, ""}, {step::take, "", 1, "c"}}, 0},
        {"after a line the read took, the next line shows as typed again",
         {{step::add_while_read_waits, "a\n", 0, "a\n"}, {step::keep_last, "", 0, ""},
          {step::add_while_read_waits, "b\n", 0, "b\n"}}, 2},
        {"a line typed ahead of a read keeps the read's typing back until it is read",
         {{step::add, "ab", 0, ""}, {step::add_while_read_waits, "c\n", 0, ""}, {step::keep_last, "", 0, "abc\n"}}, 0},
        {"a read that took part of what showed",
         {{step::add_while_read_waits, "12", 0, "12"}, {step::keep_last, "", 1, ""}, {step::take, "", 1, ""}}, 0},
        {"moved input keeps what showed of it",
         {{step::add_while_read_waits, "ab\ncd\n", 0, "ab\n"}, {step::renew, "b\ncd\n", 0, ""},
          {step::take, "", 2, ""}, {step::take, "", 3, "cd\n"}}, 0},
        {"moved input unlike what waited shows whole when read",
         {{step::add_while_read_waits, "ab\n", 0, "ab\n"}, {step::renew, "xy\n", 0, ""}, {step::take, "", 3, "xy\n"}},
         0},
        {"a take past the end takes what there is",
         {{step::add, "ab", 0, ""}, {step::take, "", 5, "ab"}, {step::keep_last, "", 3, ""}}, 0},
        {"keys' control sequences never show",
         {{step::add, "a\x1B[Db\x1Bx\n", 0, ""}, {step::take, "", 9, "ab\n"}}, 0},
    };
    // Each case starts from a fresh typed_input so nothing read, shown or kept carries over
    // between cases.
    for (const Case& c : cases) {
        typed_input typed;
        for (size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ(run(typed, c.steps[i]), c.steps[i].shows) << c.name << ", step " << i;
        // In the case where a read took a line, keep_last(0) leaves nothing, and the next add of
        // "b\n" leaves 2 unread bytes, which is its left.
        EXPECT_EQ(typed.size(), c.left) << c.name;
        // Whatever has shown is still among the unread bytes, so shown() can be at most size().
        EXPECT_LE(typed.shown(), typed.size()) << c.name;
    }
}

TEST(TypedInput, TextToShowDropsKeySequences)
{
    // The four arrow key sequences together show as nothing.
    EXPECT_EQ(text_to_show("\x1B[A\x1B[B\x1B[C\x1B[D"), "");
    // A trailing escape with nothing after it is dropped and the text before it kept.
    EXPECT_EQ(text_to_show("x\x1B"), "x");
    // Bytes above 0x7F, backspace and newline all pass through unchanged.
    EXPECT_EQ(text_to_show("\x82\xA0\b\n"), "\x82\xA0\b\n");
}
