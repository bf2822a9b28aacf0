/*
 * Exercises calc_evaluate, which parses one integer expression in a given radix, returns whether
 * it succeeded and writes the result through a reference. Each test fills a table of calc_case
 * rows and passes it to check, which compares the success flag and compares the value only when
 * both sides succeed. The last test runs deep and wide inputs on a separate thread, showing that
 * nesting depth is refused while long flat input is not.
 */
#include "misc/calc.h"

#include <gtest/gtest.h>
#include <climits>
#include <string>
#include <thread>

using namespace tarno::misc;

namespace {

struct calc_case {
    int radix;
    const char* text;
    bool ok;
    long long value;
};

// Each failure message carries the radix and text so the failing row can be found; a row expected
// to fail has its value column ignored.
void check(const calc_case* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const calc_case& c = cases[i];
        // A nonzero starting value means a row expecting 0 cannot pass just because a successful
        // call left value unwritten.
        long long value = 0x5A5A;
        bool ok = calc_evaluate(c.text, c.radix, value);
        EXPECT_EQ(ok, c.ok) << "radix " << c.radix << ": " << c.text;
        if (ok && c.ok) {
            EXPECT_EQ(value, c.value) << "radix " << c.radix << ": " << c.text;
        }
    }
}

// One-letter aliases keep the expected-result column of the tables narrow.
const bool F = false;
const bool T = true;

} // namespace

TEST(Calc, DocumentedExamples)
{
    // A shift count above 63 gives 0. "1<<63" reads 63 as hex 0x63, which is 99, so only "3F" or
    // the decimal "63l" reach bit 63. Division truncates toward zero and the remainder takes the
    // dividend's sign. A literal wider than 32 bits fails, as 4294967296 in decimal does, while
    // arithmetic still runs in 64 bits. Any of the six whitespace characters may separate tokens,
    // but never the two characters of a shift.
    const calc_case cases[] = {
        {16, "ff", T, 255},
        {16, "10+10l", T, 26},
        {16, "x1F", T, 31},
        {16, "-1", T, -1},
        {16, "~0", T, -1},
        {16, "!0", T, 1},
        // In radix 16, 63 is 0x63; 3F and 63l are the count of 63.
        {16, "1<<63", T, 0},
        {16, "1<<3F", T, LLONG_MIN},
        {16, "1<<63l", T, LLONG_MIN},
        {16, "1<<64", T, 0},
        {16, "-8>>1", T, -4},
        {16, "7/2", T, 3},
        {16, "-7/2", T, -3},
        {16, "-7%2", T, -1},
        {10, "0x10+10", T, 26},
        {10, "010", T, 8},
        {8, "17", T, 15},
        {8, "17l", T, 17},
        {16, " ( 1 + 2 ) * 3 ", T, 9},
        {16, "\t(\n1\v+\f2\r)*3 ", T, 9},
        {16, "1 < < 2", F, 0},
        {10, "4294967295", T, 4294967295LL},
        {10, "4294967296", F, 0},
        {16, "0010", T, 8},
        {16, "00FF", F, 0},
        {16, "0FF", T, 255},
        {16, "0800", T, 0x800},
        {16, "1000", T, 0x1000},
        {16, "1000l", T, 1000},
        {16, "X10", T, 16},
        {8, "x10", T, 16},
        {10, "10l", T, 10},
        {10, "10 L", T, 10},
        {16, "10 l", T, 10},
    };
    check(cases, sizeof cases / sizeof *cases);
}

TEST(Calc, OperatorsAndPrecedence)
{
    // "1 + 2 << 3" is 24, so + binds tighter than <<, giving (1+2)<<3. Only the low 8 bits of a
    // shift count are used: 257 becomes 1, so "1 << 257" is 2, and -1 becomes 255, so "1 << -1" is
    // 0. Right shifts keep the sign, so "-1 >> 200" stays -1.
    const calc_case cases[] = {
        {16, "1 + 2 << 3", T, 24},
        {16, "1 | 2 & 3", T, 3},
        {10, "2 + 3 * 4", T, 14},
        {10, "2 * (3 + 4)", T, 14},
        {10, "6 ^ 3", T, 5},
        {10, "- - 5", T, 5},
        {10, "+5", T, 5},
        {10, "!!7", T, 1},
        {10, "!-3", T, 0},
        {10, "~-1", T, 0},
        {10, "7 % -2", T, 1},
        {10, "-7 / -2", T, 3},
        {10, "10 - 2 - 3", T, 5},
        {10, "256 >> 4 >> 2", T, 4},
        {10, "-1 >> 64", T, -1},
        {10, "-1 >> 200", T, -1},
        {10, "5 >> 255", T, 0},
        {10, "1 << 256", T, 1}, // low 8 bits of the count: 0
        {10, "1 << 257", T, 2},
        {10, "1 << -1", T, 0},  // count 255
        {10, "0", T, 0},
        {8, "0", T, 0},
        {10, "x00000000FFFFFFFF", T, 0xFFFFFFFFLL},
        {10, "0000000", T, 0},
        {16, "0x10000 * 0x10000", T, 0x100000000LL},
        {16, "x10000 << 10", T, 0x100000000LL},
    };
    check(cases, sizeof cases / sizeof *cases);
}

TEST(Calc, WrapsWithoutFaulting)
{
    // Overflow wraps in two's complement instead of trapping, even for LLONG_MIN / -1. Division or
    // remainder by zero fails the whole expression at any nesting depth.
    const calc_case cases[] = {
        {16, "1<<3F - 1", T, LLONG_MAX},
        {16, "-(1<<3F)", T, LLONG_MIN},
        {16, "(1<<3F) * -1", T, LLONG_MIN},
        {16, "(1<<3F) / -1", T, LLONG_MIN},
        {16, "(1<<3F) % -1", T, 0},
        {16, "((1<<3F)-1) + 1", T, LLONG_MIN},
        {16, "ffffffff * ffffffff * ffffffff", T, 0x2FFFFFFFFLL},
        {16, "1/0", F, 0},
        {16, "1%0", F, 0},
        {16, "(1/0)", F, 0},
        {16, "5 + 1/(2-2)", F, 0},
        {16, "-(1%0)", F, 0},
    };
    check(cases, sizeof cases / sizeof *cases);
}

TEST(Calc, RejectsWhatIsNotOneExpression)
{
    const calc_case cases[] = {
        {16, "", F, 0},
        {16, "   ", F, 0},
        {16, "1 2", F, 0},
        {16, "1 +", F, 0},
        {16, "(1", F, 0},
        {16, "1)", F, 0},
        {16, "0x", F, 0},
        {16, "0x 10", F, 0},
        {16, "x 10", F, 0},
        {16, "0x1 0", F, 0},
        {16, "1 < 2", F, 0},
        {16, "1 <<", F, 0},
        {16, "g", F, 0},
        {16, "123456789", F, 0},
        {16, "0x100000000", F, 0},
        {8, "8", F, 0},
        {8, "19", F, 0},
        {10, "ff", F, 0},
        {10, "1 ll", F, 0},
        {10, "\x82\xA0", F, 0},
        {10, "1\xFF", F, 0},
        {2, "1", F, 0},
        {0, "0", F, 0},
        {-16, "1", F, 0},
    };
    check(cases, sizeof cases / sizeof *cases);
    long long v = 7;
    // The std::string length includes an embedded NUL, and the call fails instead of stopping at
    // it and returning 1.
    EXPECT_FALSE(calc_evaluate(std::string("1\0", 2), 10, v));
    EXPECT_FALSE(calc_evaluate_hex(nullptr, v));
    // calc_evaluate_hex parses in radix 16 and also skips surrounding spaces.
    EXPECT_TRUE(calc_evaluate_hex(" 100 ", v));
    EXPECT_EQ(v, 0x100);
}

TEST(Calc, DeepNestingFailsInsteadOfExhaustingTheStack)
{
    long long v;
    // 150 levels of parentheses, or of unary minus, are within the limit; an even count of minus
    // signs gives back 1.
    std::string ok = std::string(150, '(') + "1" + std::string(150, ')');
    EXPECT_TRUE(calc_evaluate(ok, 10, v));
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(calc_evaluate(std::string(150, '-') + "1", 10, v));
    EXPECT_EQ(v, 1);

    // On a small thread stack as well as the main one.
    bool deep_parens = true, deep_unary = true, wide = false;
    // 100000 nested parentheses or tildes must be refused here. The sum of 5000 parenthesised
    // terms, 1 + 5000 = 5001, must still succeed because each term nests only one level.
    std::thread worker([&] {
        deep_parens = calc_evaluate(std::string(100000, '(') + "1" + std::string(100000, ')'), 10, v);
        deep_unary = calc_evaluate(std::string(100000, '~') + "1", 10, v);
        std::string sum = "1";
        for (int i = 0; i < 5000; ++i)
            sum += "+(1)";
        long long total = 0;
        wide = calc_evaluate(sum, 10, total) && total == 5001;
    });
    // The flags are read only after join, so the worker's writes are complete.
    worker.join();
    EXPECT_FALSE(deep_parens);
    EXPECT_FALSE(deep_unary);
    EXPECT_TRUE(wide);
}
