/*
 * Tests getoptex through a subclass whose define_options fills option_table_ with five rows and
 * whose set_option records each call and refuses sizes that are not hex. run prepends a program
 * name, builds a null-terminated argv and calls parse. The tests then check the plain arguments,
 * the given options, the error text, how often end_options ran and the seen flags on the rows. A
 * missing value fails the parse before set_option is called at all, a refused value stops the
 * parse at once, and a second parse starts from nothing.
 */
#include "misc/getoptex.h"

#include <gtest/gtest.h>
#include <utility>

using tarno::misc::getoptex;
using Strings = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

namespace {

// Rows size (value), read (flag), edit (flag), ini (value), opt (optional value);
// size refuses values that are not numbers.
class test_options : public getoptex {
public:
    Pairs applied;
    int ends = 0;

protected:
    void define_options() override
    {
        // The second argument is the kind that match reports: 0 for a flag, 1 for a required
        // value, 2 for an optional value, as the cases below show.
        option_table_.emplace_back("size", 1);
        option_table_.emplace_back("read", 0);
        option_table_.emplace_back("edit", 0);
        option_table_.emplace_back("ini", 1);
        option_table_.emplace_back("opt", 2);
    }
    bool set_option(const std::string& name, const std::string& value) override
    {
        applied.emplace_back(name, value);
        if (name != "size")
            return true;
        // A leading "0x" is dropped, then at least one hex digit must remain. So "0x100000"
        // passes, while "12x", "zz" and a bare "0x" (empty after the prefix) fail.
        std::string digits = value.compare(0, 2, "0x") == 0 ? value.substr(2) : value;
        return !digits.empty() && digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    }
    void end_options() override { ++ends; }
};

Pairs given_of(const getoptex& p)
{
    Pairs out;
    for (const auto& o : p.given_options())
        out.emplace_back(o.name, o.value);
    return out;
}

const getoptex::option& row(const getoptex& p, const std::string& name)
{
    for (const auto& o : p.option_table())
        if (o.name == name)
            return o;
    // Throwing makes a misspelled row name fail the test rather than return a reference to
    // nothing.
    throw std::logic_error("no row " + name);
}

bool run(test_options& p, Strings args)
{
    args.insert(args.begin(), "dovra2.exe");
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    // The trailing nullptr matches a C argv. parse also stops at a null entry, as
    // OddArgumentVectors shows.
    argv.push_back(nullptr);
    return p.parse(static_cast<int>(args.size()), argv.data());
}

} // namespace

TEST(Getoptex, ParsesCommandLines)
{
    struct Case {
        Strings args;
        bool ok;
        Strings plain;  // after the program name
        Pairs given;
        std::string error;
    } cases[] = {
        {{"a.bin", "-read", "-size", "0x100000", "b.bin"}, true, {"a.bin", "b.bin"},
         {{"read", ""}, {"size", "0x100000"}}, ""},
        // A value is taken whatever it looks like.
        {{"-size", "-read"}, false, {}, {{"size", "-read"}}, "size = \"-read\""},
        {{"-ini", "-read"}, true, {}, {{"ini", "-read"}}, ""},
        {{"-ini", ""}, true, {}, {{"ini", ""}}, ""},
        // Only "-" and the exact name is an option.
        {{"-Size", "-size=1", "--size", "/size", "-", "size"}, true, {"-Size", "-size=1", "--size", "/size", "-", "size"},
         {}, ""},
        // Optional values.
        {{"-opt", "-read", "f"}, true, {"f"}, {{"opt", ""}, {"read", ""}}, ""},
        {{"-opt", "x.bin", "f"}, true, {"f"}, {{"opt", "x.bin"}}, ""},
        {{"-opt"}, true, {}, {{"opt", ""}}, ""},
        {{"-opt", "-unknown"}, true, {}, {{"opt", "-unknown"}}, ""},
        {{"-opt", "x", "-opt"}, true, {}, {{"opt", "x"}, {"opt", ""}}, ""},
        // Repeated options are applied each time with their own value.
        {{"-read", "-read", "-size", "10", "-size", "20"}, true, {},
         {{"read", ""}, {"read", ""}, {"size", "10"}, {"size", "20"}}, ""},
        {{}, true, {}, {}, ""},
    };
    for (const auto& c : cases) {
        std::string label = ::testing::PrintToString(c.args);
        test_options p;
        EXPECT_EQ(run(p, c.args), c.ok) << label;
        Strings plain = c.plain;
        plain.insert(plain.begin(), "dovra2.exe");
        EXPECT_EQ(p.arguments(), plain) << label;
        EXPECT_EQ(given_of(p), c.given) << label;
        EXPECT_EQ(p.error_text(), c.error) << label;
        // end_options runs once after a successful parse and never after a failed one.
        EXPECT_EQ(p.ends, c.ok ? 1 : 0) << label;
    }
}

TEST(Getoptex, RowsRecordWhatWasSeen)
{
    test_options p;
    // The ini value holds backslashes and two non-ASCII bytes, which checks that the value is kept
    // byte for byte.
    ASSERT_TRUE(run(p, {"-read", "-ini", "C:\\\x83\x76\\a.ini", "f"}));
    EXPECT_TRUE(row(p, "read").seen);
    EXPECT_EQ(row(p, "read").value, "");
    EXPECT_TRUE(row(p, "ini").seen);
    EXPECT_EQ(row(p, "ini").value, "C:\\\x83\x76\\a.ini");
    EXPECT_FALSE(row(p, "size").seen);
    EXPECT_FALSE(row(p, "edit").seen);
    EXPECT_EQ(p.option_table().size(), 5u);
}

TEST(Getoptex, AMissingValueFailsBeforeAnythingIsApplied)
{
    for (Strings args : {Strings{"-read", "-size"}, Strings{"-ini"}, Strings{"a", "-read", "-ini"}}) {
        test_options p;
        EXPECT_FALSE(run(p, args));
        // On a missing value the error text is the option argument itself: for {"-read", "-size"}
        // it is "-size". No option is applied, even the flag that came before it.
        EXPECT_EQ(p.error_text(), args.back());
        EXPECT_TRUE(p.applied.empty());
        EXPECT_EQ(p.ends, 0);
    }
}

TEST(Getoptex, ARefusedValueStopsTheRest)
{
    test_options p;
    EXPECT_FALSE(run(p, {"-read", "-size", "12x", "-edit", "f"}));
    EXPECT_EQ(p.error_text(), "size = \"12x\"");
    // "read" and the refused "size" are applied in order. "-edit" and "f" after them are never
    // reached.
    EXPECT_EQ(p.applied, (Pairs{{"read", ""}, {"size", "12x"}}));
    EXPECT_EQ(p.ends, 0);
}

TEST(Getoptex, OptionMatchGivesTheKind)
{
    getoptex::option size("size", 1);
    int kind = -1;
    EXPECT_TRUE(size.match("-size", kind));
    EXPECT_EQ(kind, 1);
    kind = -1;
    for (const char* a : {"size", "-siz", "-sizes", "-SIZE", "--size", "", "-"})
        EXPECT_FALSE(size.match(a, kind)) << a;
    EXPECT_FALSE(size.match(nullptr, kind));
    // A failed match leaves kind untouched, so it is still -1.
    EXPECT_EQ(kind, -1);
}

TEST(Getoptex, OddArgumentVectors)
{
    test_options p;
    // An argc of 0 with a null argv still parses successfully, and define_options still fills the
    // table with all five rows.
    EXPECT_TRUE(p.parse(0, nullptr));
    EXPECT_TRUE(p.arguments().empty());
    EXPECT_EQ(p.option_table().size(), 5u);

    // A null entry ends the vector, even before argc.
    const char* argv[] = {"prog", "-read", nullptr, "-size"};
    test_options q;
    // argc is 4, but the null at index 2 ends the vector. So "-size" is never seen, and its
    // missing value raises no error.
    EXPECT_TRUE(q.parse(4, argv));
    EXPECT_EQ(q.arguments(), (Strings{"prog"}));
    EXPECT_EQ(given_of(q), (Pairs{{"read", ""}}));
}

TEST(Getoptex, ParsingAgainStartsAfresh)
{
    test_options p;
    EXPECT_FALSE(run(p, {"-size", "zz"}));
    EXPECT_TRUE(run(p, {"-read", "f"}));
    EXPECT_EQ(p.error_text(), "");
    EXPECT_EQ(p.arguments(), (Strings{"dovra2.exe", "f"}));
    EXPECT_EQ(given_of(p), (Pairs{{"read", ""}}));
    // The seen flag set on the size row by the failed first parse is cleared as well.
    EXPECT_FALSE(row(p, "size").seen);
}
