/*
 * Checks the ini layer: the text-to-number parsers, MethodIni's string and number reads and writes
 * against a real file in a temporary folder, and read_profile_section. Each fixture test writes a
 * file that starts with the section header and then drives MethodIni through an ini_location
 * naming that file and section. The tests check the return value as well as the out parameter,
 * because a read can succeed yet leave the passed-in value as it was, and an empty value in the
 * file counts as a failure.
 */
#include "registory/method_ini.h"
#include "registory/number_text.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace tarno::registory;
using testing_support::read_file;
using testing_support::temp_dir;
using testing_support::write_file;

namespace {

// Each test gets a fresh temporary folder, a location naming t.ini under the dovra\Option section,
// and its own MethodIni.
class MethodIniTest : public ::testing::Test {
protected:
    void SetUp() override { where.assign(dir.file("t.ini"), "dovra\\Option"); }
    // The section header and CRLF are always prefixed, so the bodies the tests pass hold only key
    // lines.
    void with_file(const std::string& body) { write_file(where.file_path, "[dovra\\Option]\r\n" + body); }

    temp_dir dir;
    ini_location where;
    MethodIni ini;
};

} // namespace

// Magnitudes up to 4294967295 wrap into 32 bits: 2147483648 gives the minimum long and -4294967295
// gives 1. Anything larger gives -1 whatever its sign, as 4294967296 and -99999999999 show.
// Leading blanks and a plus sign are skipped, parsing stops at the first non-digit so 0x10 gives
// 0, and text with no digits gives 0.
TEST(NumberText, LongParsesLikeTheProfileReadsAlways)
{
    struct Case {
        const char* text;
        long want;
    } cases[] = {
        {"200", 200},          {"-1", -1},         {"4294967295", -1}, {"4294967296", -1},
        {"99999999999", -1},   {"-99999999999", -1}, {"2147483648", -2147483647L - 1},
        {"  \t42abc", 42},     {"+7", 7},          {"0x10", 0},        {"abc", 0},
        {"", 0},               {"-", 0},           {"-4294967295", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_long_text(c.text), c.want) << c.text;
}

// Unlike the long parser, this one clamps: one past the maximum stays at the maximum, and any
// larger negative magnitude stays at the minimum.
TEST(NumberText, Int64ParsesSignedAndSaturates)
{
    struct Case {
        const char* text;
        int64 want;
    } cases[] = {
        {"-5", -5},
        {"5000000000", 5000000000LL},
        {" +12x", 12},
        {"9223372036854775807", 9223372036854775807LL},
        {"9223372036854775808", 9223372036854775807LL},
        {"-9223372036854775808", -9223372036854775807LL - 1},
        {"-99999999999999999999", -9223372036854775807LL - 1},
        {"0x10", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_int64_text(c.text), c.want) << c.text;
    // The minimum has no positive int64 counterpart, yet it must still print with every digit.
    EXPECT_EQ(format_int64(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(format_long(-1), "-1");
}

// True means the file had a non-empty value, or the key was absent and the passed-in default was
// non-empty. An absent key with an empty default, or an empty value in the file, returns false and
// leaves the text as it was passed in.
TEST_F(MethodIniTest, ReadStringDefaultsAndEmptyValues)
{
    with_file("Name=abc\r\nEmpty=\r\n");
    struct Case {
        const char* key;
        const char* passed_in;
        bool ok;
        const char* want;
    } cases[] = {
        {"Name", "", true, "abc"},
        {"Name", "dflt", true, "abc"},
        {"Absent", "dflt", true, "dflt"},
        {"Absent", "", false, ""},
        {"Empty", "dflt", false, "dflt"},
        {"Empty", "", false, ""},
    };
    for (const auto& c : cases) {
        std::string text = c.passed_in;
        EXPECT_EQ(ini.ReadString(c.key, text, where), c.ok) << c.key << "/" << c.passed_in;
        EXPECT_EQ(text, c.want) << c.key << "/" << c.passed_in;
    }
}

TEST_F(MethodIniTest, LongValuesAreReadWhole)
{
    // A double-byte character straddles the old 1024-byte buffer's end.
    std::string value = std::string(1022, 'p') + "\x93\xfa" + std::string(3000, ';');
    with_file("Plugin=" + value + "\r\n");
    std::string text;
    ASSERT_TRUE(ini.ReadString("Plugin", text, where));
    EXPECT_EQ(text, value);

    // A default of 5000 bytes also comes back unchanged when the key is absent.
    std::string fallback(5000, 'd');
    text = fallback;
    ASSERT_TRUE(ini.ReadString("Absent", text, where));
    EXPECT_EQ(text, fallback);
}

// B's 5000000000 reads as -1 through ReadLong, the same -1 parse_long_text gives, but in full
// through ReadInt64. An empty value returns false and keeps the previous number; an absent key
// returns true and also keeps it.
TEST_F(MethodIniTest, NumbersReadFromTheFile)
{
    with_file("A=-1\r\nB=5000000000\r\nC=0x10\r\nD=\r\n");
    long l = 7;
    EXPECT_TRUE(ini.ReadLong("A", l, where));
    EXPECT_EQ(l, -1);
    EXPECT_TRUE(ini.ReadLong("B", l, where));
    EXPECT_EQ(l, -1);
    EXPECT_TRUE(ini.ReadLong("C", l, where));
    EXPECT_EQ(l, 0);
    l = 7;
    EXPECT_FALSE(ini.ReadLong("D", l, where));
    EXPECT_EQ(l, 7);
    EXPECT_TRUE(ini.ReadLong("Absent", l, where));
    EXPECT_EQ(l, 7);

    int64 q = 3;
    EXPECT_TRUE(ini.ReadInt64("B", q, where));
    EXPECT_EQ(q, 5000000000LL);
    EXPECT_TRUE(ini.ReadInt64("A", q, where));
    EXPECT_EQ(q, -1);
    q = -3;
    EXPECT_FALSE(ini.ReadInt64("D", q, where));
    EXPECT_TRUE(ini.ReadInt64("Absent", q, where));
    EXPECT_EQ(q, -3);
}

// Each write lands in the file at once, as CRLF lines in call order; a null value is written as an
// empty value rather than removing the key.
TEST_F(MethodIniTest, WritesLandInTheFileAsText)
{
    EXPECT_TRUE(ini.WriteString("Name", "\x93\xfa\x96\x7b\x8c\xea", where));
    EXPECT_TRUE(ini.WriteLong("Size", -140, where));
    EXPECT_TRUE(ini.WriteInt64("Big", -5000000000LL, where));
    EXPECT_TRUE(ini.WriteString("Null", nullptr, where));
    EXPECT_EQ(read_file(where.file_path), "[dovra\\Option]\r\nName=\x93\xfa\x96\x7b\x8c\xea\r\nSize=-140\r\n"
                                          "Big=-5000000000\r\nNull=\r\n");
}

// Only the text before the first CR or LF is stored, so the value cannot add a second FontSize
// line; the existing FontSize=140 stays and Arg keeps its place.
TEST_F(MethodIniTest, ALineBreakCannotAddLinesToTheSection)
{
    with_file("Arg=old\r\nFontSize=140\r\n");
    EXPECT_TRUE(ini.WriteString("Arg", "one\r\nFontSize=1", where));
    EXPECT_TRUE(ini.WriteString("Other", "two\nx=1", where));
    EXPECT_EQ(read_file(where.file_path), "[dovra\\Option]\r\nArg=one\r\nFontSize=140\r\nOther=two\r\n");
}

// A default ini_location names no file, so every call fails and leaves its out values unchanged. A
// path into a folder that does not exist makes a write fail too.
TEST_F(MethodIniTest, WithoutAFileNothingIsReadOrWritten)
{
    ini_location nowhere;
    std::string text = "keep";
    long l = 9;
    int64 q = 9;
    EXPECT_FALSE(ini.WriteString("K", "v", nowhere));
    EXPECT_FALSE(ini.WriteLong("K", 1, nowhere));
    EXPECT_FALSE(ini.ReadString("K", text, nowhere));
    EXPECT_FALSE(ini.ReadLong("K", l, nowhere));
    EXPECT_FALSE(ini.ReadInt64("K", q, nowhere));
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(l, 9);
    EXPECT_EQ(q, 9);

    ini_location bad;
    bad.assign(dir.file("no\\such\\folder.ini"), "s");
    EXPECT_FALSE(ini.WriteString("K", "v", bad));
}

// Entries come back as key=value texts, each ended by a zero byte, with one more zero at the end.
// The 2000 lines here make about 57,000 bytes.
TEST_F(MethodIniTest, SectionsOfAnySizeAreReadWhole)
{
    std::string body, want;
    for (int i = 0; i < 2000; ++i) {
        std::string line = "Key" + std::to_string(i) + "=" + std::string(20, 'a' + i % 26);
        body += line + "\r\n";
        want += line + '\0';
    }
    want += '\0';
    with_file(body);
    std::string entries;
    ASSERT_TRUE(read_profile_section(where, entries));
    EXPECT_EQ(entries.size(), want.size());
    EXPECT_TRUE(entries == want);

    // A missing section and a section with no entries both return false.
    EXPECT_FALSE(read_profile_section(ini_location{where.file_path, "Missing"}, entries));
    write_file(where.file_path, "[dovra\\Option]\r\n[next]\r\nx=1\r\n");
    EXPECT_FALSE(read_profile_section(where, entries));
}
