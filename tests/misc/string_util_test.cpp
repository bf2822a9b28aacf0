/*
 * Tests the string helpers: printf-style formatting at several lengths, token splitting with and
 * without a field limit, semicolon splitting that keeps empty fields, joining, replacing, and CSV
 * and whole-file reading and writing. The file tests write into a temp_dir. Failure cases check
 * that output arguments keep their earlier contents.
 */
#include "misc/string_util.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace tarno::misc;
using testing_support::temp_dir;
using Rows = std::vector<std::vector<std::string>>;
using Fields = std::vector<std::string>;

TEST(StringFormat, FirstBufferAndSecondPassGiveTheWholeText)
{
    // Lengths around 1024 cover text that fits a first buffer and text that needs a second pass. A
    // length of 0 checks that an empty result comes back empty.
    for (int len : {0, 1, 1023, 1024, 1025, 5000}) {
        std::string s = string_format("%s", std::string(len, 'x').c_str());
        EXPECT_EQ(s.size(), static_cast<size_t>(len)) << len;
        EXPECT_EQ(s, std::string(len, 'x'));
    }
    EXPECT_EQ(string_format("%d-%s-%02X", 12, "ab", 0xA), "12-ab-0A");
    // The expected text keeps all sixteen hex digits, so the upper 32 bits of the 64-bit argument
    // are not lost.
    EXPECT_EQ(string_format("%I64X", 0x123456789ABCDEF0ULL), "123456789ABCDEF0");
}

TEST(SplitTokens, Table)
{
    // A max of 0 means no limit. With a limit, the last field takes the rest of the text, inner
    // and trailing delimiters included, after skipping leading ones. A max of 1 always yields one
    // field, even an empty one.
    struct Case {
        const char* delims;
        const char* text;
        size_t max;
        Fields want;
    } cases[] = {
        {",", "a,,b,", 0, {"a", "b"}},
        {" \t", "jump  100 x", 0, {"jump", "100", "x"}},
        {" \t", "jump  100 x", 2, {"jump", "100 x"}},
        {" \t", "  jump\t 100 x ", 2, {"jump", "100 x "}},
        {",", "", 1, {""}},
        {",", ",,,", 1, {",,,"}},
        {",", "", 0, {}},
        {",", ",,,", 0, {}},
        {",", "a,b,c,d", 3, {"a", "b", "c,d"}},
        {",", "a,b", 5, {"a", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split_tokens(c.delims, c.text, c.max), c.want) << c.text << " max " << c.max;
    // Null text gives no fields for any max, unlike "" with max 1, which gives one empty field.
    EXPECT_TRUE(split_tokens(",", nullptr, 0).empty());
    EXPECT_TRUE(split_tokens(",", nullptr, 1).empty());
    EXPECT_EQ(split_char(',', "x,,y"), (Fields{"x", "y"}));
}

TEST(SplitSemicolon, KeepsEmptyFields)
{
    // Each semicolon ends a field, so n semicolons give n + 1 fields.
    EXPECT_EQ(split_semicolon("a;;b"), (Fields{"a", "", "b"}));
    EXPECT_EQ(split_semicolon(""), (Fields{""}));
    EXPECT_EQ(split_semicolon("a;"), (Fields{"a", ""}));
    EXPECT_EQ(split_semicolon(";"), (Fields{"", ""}));
    EXPECT_TRUE(split_semicolon(nullptr).empty());
}

TEST(Join, StringsAndRows)
{
    EXPECT_EQ(join_strings(", ", {}), "");
    EXPECT_EQ(join_strings(", ", {"a"}), "a");
    EXPECT_EQ(join_strings(", ", {"a", "", "c"}), "a, , c");
    // The empty middle row still gets its row separator, which gives two newlines in a row.
    EXPECT_EQ(join_rows(",", "\n", Rows{{"a", "b"}, {}, {"c"}}), "a,b\n\nc");
    Fields dst{"x"};
    append_strings(dst, {"y", "z"});
    EXPECT_EQ(dst, (Fields{"x", "y", "z"}));
}

TEST(ReplaceAll, InsertedTextIsNotSearchedAgain)
{
    struct Case {
        std::string text, search, repl, want;
    } cases[] = {
        {"abab", "ab", "abab", "abababab"},
        {"aaa", "a", "", ""},
        {"xyz", "q", "r", "xyz"},
        {"xyz", "", "r", "xyz"},
        {"a.b.c", ".", "::", "a::b::c"},
    };
    for (auto c : cases)
        EXPECT_EQ(replace_all(c.text, c.search, c.repl), c.want);
}

TEST(Csv, ReadSplitsAtEveryCommaAndSkipsEmptyLines)
{
    temp_dir dir;
    std::string path = dir.file("t.csv");
    // CR LF and LF line ends, an empty line, a commas-only line, no final line end.
    testing_support::write_file(path, "x,,y\r\n\r\n,,,\nhead,\x83\x65\x83\x58\x83\x67\n last");
    Rows rows;
    ASSERT_TRUE(csv_read(path.c_str(), rows));
    // Both CR LF and LF end a line. The empty line and the commas-only line give no row, because
    // empty fields are dropped. Bytes above 0x7F pass through unchanged, the leading space in "
    // last" is kept, and the last line is read without a line end.
    EXPECT_EQ(rows, (Rows{{"x", "y"}, {"head", "\x83\x65\x83\x58\x83\x67"}, {" last"}}));

    Rows more{{"keep"}};
    EXPECT_FALSE(csv_read(dir.file("missing.csv").c_str(), more));
    // A failed read leaves rows as they were rather than clearing them.
    EXPECT_EQ(more, (Rows{{"keep"}}));
}

TEST(Csv, WriteThenReadRoundTrips)
{
    temp_dir dir;
    std::string path = dir.file("w.csv");
    Rows rows{{"name", "type", "count"}, {"a", "unsigned char", "4"}, {"\x95\xb6\x8e\x9a"}};
    ASSERT_TRUE(csv_write(path.c_str(), rows));
    EXPECT_EQ(testing_support::read_file(path),
              "name,type,count\r\na,unsigned char,4\r\n\x95\xb6\x8e\x9a\r\n");
    Rows back;
    ASSERT_TRUE(csv_read(path.c_str(), back));
    EXPECT_EQ(back, rows);
    EXPECT_FALSE(csv_write(dir.file("no\\such\\folder.csv").c_str(), rows));
#ifdef _WIN32
    // Opens, but every write fails: a full disk must not read as success.
    EXPECT_FALSE(csv_write("Z:\\dev\\full", rows));
#endif
}

TEST(ReadFile, BytesAppendAndTextReplaces)
{
    temp_dir dir;
    std::string path = dir.file("b.bin");
    std::string raw("a\r\nb\0c\r\n", 8);
    testing_support::write_file(path, raw);

    std::vector<unsigned char> bytes{0xEE};
    ASSERT_TRUE(read_file_bytes(path.c_str(), bytes));
    // read_file_bytes appends: the earlier 0xEE plus the 8 file bytes make 9.
    ASSERT_EQ(bytes.size(), 9u);
    EXPECT_EQ(bytes[0], 0xEE);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.end()), raw);

    std::string text = "old";
    ASSERT_TRUE(read_file_text(path.c_str(), text));
    // read_file_text replaces the old text and turns each CR LF into LF, keeping the embedded NUL:
    // 8 bytes become 6.
    EXPECT_EQ(text, std::string("a\nb\0c\n", 6));

    std::string untouched = "old";
    EXPECT_FALSE(read_file_text(dir.file("none").c_str(), untouched));
    EXPECT_EQ(untouched, "old");
    std::vector<unsigned char> none;
    EXPECT_FALSE(read_file_bytes(dir.file("none").c_str(), none));
}
