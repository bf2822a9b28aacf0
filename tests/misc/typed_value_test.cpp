/*
 * Tests the conversion between raw bytes and text driven by a packed type word: the table of
 * built-in type rows, parse_type_string turning a type name plus colon-separated modifiers into
 * that word, format_typed_value in both directions (0 writes the text from the bytes, 1 stores the
 * parsed text into the bytes), and the range and wholeness checks on text. Each parse and format
 * test first builds its word with word_of, so a wrong word shows up as wrong text or bytes as well
 * as in ParseTypeString. Buffers are filled with 0xCC or zeros beforehand, so any byte the call
 * should not touch stays visible in the expected hex.
 */
#include "misc/struct_type.h"
#include "misc/type_word.h"
#include "misc/typed_value.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

using namespace tarno::misc;
using Bytes = std::vector<unsigned char>;

namespace {

// Spells the bytes as upper-case two-digit hex, so expected buffer contents can be compared as one
// string; t holds two digits plus the terminator.
std::string hex_of(const Bytes& b)
{
    std::string s;
    char t[4];
    for (unsigned char c : b) {
        std::snprintf(t, sizeof t, "%02X", unsigned(c));
        s += t;
    }
    return s;
}

// A null table makes parse_type_string look the name up in the built-in struct_type_table;
// UsesTheGivenTable shows that a given table replaces it rather than adding to it.
type_word word_of(const char* type, const char* modifiers)
{
    return parse_type_string(nullptr, type, modifiers);
}

} // namespace

// Pins every row of the built-in table: name, size, default word, converter and the modifier mask,
// which the loop derives from the row instead of listing it.
TEST(StructTypeTable, HoldsTheThirtyThreeRowsInOrder)
{
    struct Row {
        const char* name;
        unsigned size;
        unsigned word;
    } want[] = {
        {"double", 8, 0x8000}, {"long double", 8, 0x10000}, {"float", 4, 0x4000},
        {"char", 1, 0x402}, {"signed char", 1, 0x402}, {"unsigned char", 1, 0x200}, {"BYTE", 1, 0x100},
        {"short", 2, 0x402}, {"signed short", 2, 0x402}, {"unsigned short", 2, 0x200}, {"WORD", 2, 0x100},
        {"SHORT", 2, 0x102}, {"USHORT", 2, 0x100},
        {"long", 4, 0x402}, {"signed long", 4, 0x402}, {"unsigned long", 4, 0x200}, {"DWORD", 4, 0x100},
        {"LONG", 4, 0x102}, {"ULONG", 4, 0x100}, {"int", 4, 0x402}, {"signed int", 4, 0x402},
        {"unsigned int", 4, 0x200}, {"INT", 4, 0x102}, {"UINT", 4, 0x100},
        {"__int64", 8, 0x402}, {"signed __int64", 8, 0x402}, {"unsigned __int64", 8, 0x200},
        {"long long", 8, 0x402}, {"signed long long", 8, 0x402}, {"unsigned long long", 8, 0x200},
        {"LONGLONG", 8, 0x102}, {"ULONGLONG", 8, 0x100}, {"QWORD", 8, 0x100},
    };
    size_t n = 0;
    // Counting stops at either a null or an empty name, so the test accepts both end markers; the
    // table in UsesTheGivenTable ends with an empty one.
    while (struct_type_table[n].name && *struct_type_table[n].name)
        ++n;
    ASSERT_EQ(n, sizeof want / sizeof want[0]);
    // Index n is the end marker itself, whose size must be 0.
    EXPECT_EQ(struct_type_table[n].size, 0u);
    for (size_t i = 0; i < n; ++i) {
        const struct_type& row = struct_type_table[i];
        EXPECT_STREQ(row.name, want[i].name);
        EXPECT_EQ(row.size, want[i].size) << row.name;
        EXPECT_EQ(row.default_word, want[i].word) << row.name;
        EXPECT_EQ(row.converter, &default_type_converter) << row.name;
        // Rows whose default word has a bit of 0x1C000 set (float 0x4000, double 0x8000, long
        // double 0x10000) expect 0x4001; of the others, one-byte rows such as char expect 0x3F01
        // and wider rows such as DWORD expect 0x1F01.
        unsigned mask = (row.default_word & 0x1C000) ? 0x4001 : row.size == 1 ? 0x3F01 : 0x1F01;
        EXPECT_EQ(row.allowed_modifiers, mask) << row.name;
    }
}

// Lookup is an exact string compare: a different case, a doubled blank, an empty name or null all
// miss.
TEST(StructTypeTable, NamesAreExactAndCaseSensitive)
{
    EXPECT_TRUE(is_builtin_type("int"));
    EXPECT_TRUE(is_builtin_type("INT"));
    EXPECT_TRUE(is_builtin_type("long double"));
    EXPECT_FALSE(is_builtin_type("Int"));
    EXPECT_FALSE(is_builtin_type("dword"));
    EXPECT_FALSE(is_builtin_type("long  double"));
    EXPECT_FALSE(is_builtin_type(""));
    EXPECT_FALSE(is_builtin_type(nullptr));
}

// Each case gives the whole expected word; the trailing comments state the rule a case pins where
// the word alone would not show it, such as 20 wrapping to width 4 because widths keep four bits.
TEST(ParseTypeString, Table)
{
    struct Case {
        const char* type;
        const char* modifiers;
        type_word want;
    } cases[] = {
        {"DWORD", "", 0x44000100},
        {"DWORD", nullptr, 0x44000100},
        {"DWORD", "big:dec", 0x44000201},
        {"DWORD", "8", 0x48000104},
        {"WORD", "hex:big", 0x22000101},
        {"WORD", "hex:oct", 0x22000800},     // the later format wins
        {"short", "big:little", 0x22000403}, // nothing turns big off
        {"short", "b:l", 0x22000403},
        {"short", "little", 0x22000402},     // m stays 0: the word is unchanged
        {"char", "char", 0x11002002},
        {"char", "bin", 0x11001002},
        {"QWORD", "int", 0x88000400},
        {"double", "big", 0x88008001},
        {"DWORD", "hex:", 0x40000104},       // an empty token is the width 0
        {"DWORD", "20", 0x44000104},         // widths keep four bits: 20 mod 16
        {"DWORD", "4:6", 0x46000104},        // the later width wins
        {"DWORD", "123456789012345678901234567890", 0x42000104},
        {"DWORD", "wide:12x", 0x44000100},   // unknown words change nothing
        {"DWORD", "HEX", 0x44000100},        // modifier words are case-sensitive
        {"nosuch", "hex", 0x100},
        {"nosuch", "", 0},
        {"nosuch", "big:4", 0x04000005},
        {nullptr, "dec:2", 0x02000204},
    };
    // Null type or modifier strings are streamed as "(null)", because inserting a null char
    // pointer into a stream is undefined.
    for (const auto& c : cases)
        EXPECT_EQ(parse_type_string(nullptr, c.type, c.modifiers), c.want)
            << (c.type ? c.type : "(null)") << " / " << (c.modifiers ? c.modifiers : "(null)");
}

// A table passed in is the only one searched: "pair" is found there, while "WORD", present only in
// the built-in table, gives the word 0.
TEST(ParseTypeString, UsesTheGivenTable)
{
    const struct_type table[] = {
        {"pair", 2, default_type_converter, 0x1F01, 0x200},
        {"", 0, nullptr, 0, 0},
    };
    // The two-byte size of "pair" shows as 0x22 in the top byte, as for WORD in ParseTypeString,
    // with the row's default word 0x200 beneath it.
    EXPECT_EQ(parse_type_string(table, "pair", ""), 0x22000200u);
    EXPECT_EQ(parse_type_string(table, "WORD", ""), 0u);
    EXPECT_EQ(find_struct_type(table, "pair"), &table[0]);
}

// One case per notation and per edge: byte order, digit count, sign extension, octal, character,
// binary groups and floating point, each read from the same eight-byte buffer.
TEST(FormatTypedValue, EveryNotation)
{
    struct Case {
        const char* type;
        const char* modifiers;
        Bytes bytes;
        const char* want;
    } cases[] = {
        {"DWORD", "", {0x78, 0x56, 0x34, 0x12}, "12345678"},
        {"DWORD", "big", {0x78, 0x56, 0x34, 0x12}, "78563412"},
        {"WORD", "", {0x0A, 0x00}, "000A"},
        {"WORD", "8", {0x0A, 0x00}, "0000000A"},   // explicit digit count
        {"WORD", "2", {0x34, 0x12}, "1234"},       // a width never cuts digits
        {"QWORD", "", {0xF0, 0xDE, 0xBC, 0x9A, 0x78, 0x56, 0x34, 0x12}, "123456789ABCDEF0"},
        {"nosuch", "hex", {0xFF}, "0"},            // no size: nothing read, no digits forced
        {"short", "big", {0xFF, 0xFE}, "-2"},      // signed, sign-extended after the swap
        {"short", "", {0xFE, 0xFF}, "-2"},
        {"unsigned short", "", {0xFE, 0xFF}, "65534"},
        {"short", "dec", {0xFE, 0xFF}, "65534"},
        {"BYTE", "int", {0x80}, "-128"},
        {"long", "", {0x00, 0x00, 0x00, 0x80}, "-2147483648"},
        {"__int64", "", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "-1"},
        {"unsigned __int64", "", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "18446744073709551615"},
        {"WORD", "oct", {0x08, 0x00}, "10"},
        {"char", "oct", {0xFF}, "377"},            // octal shows the unsigned value
        {"char", "char", {0x41}, "A"},
        {"char", "char", {0x0A}, "0A"},
        {"char", "char", {0x20}, " "},
        {"char", "char", {0x7F}, "7F"},
        {"BYTE", "char", {0x82}, "82"},            // a lone Shift_JIS lead byte is not shown raw
        {"BYTE", "char", {0xB1}, "B1"},
        {"char", "bin", {0x12}, "00010010"},
        {"WORD", "bin", {0x34, 0x12}, "00010010-00110100"},
        {"WORD", "bin:big", {0x12, 0x34}, "00010010-00110100"},
        {"DWORD", "bin", {0x01, 0x00, 0x00, 0x80}, "10000000-00000000-00000000-00000001"},
        {"float", "", {0x00, 0x00, 0xC0, 0x3F}, "1.5"},
        {"float", "big", {0x3F, 0xC0, 0x00, 0x00}, "1.5"},
        {"double", "", {0, 0, 0, 0, 0, 0, 0x04, 0xC0}, "-2.5"},
        {"double", "big", {0xC0, 0x04, 0, 0, 0, 0, 0, 0}, "-2.5"},
        {"long double", "", {0, 0, 0, 0, 0, 0x88, 0xC3, 0x40}, "10000"},
        {"double", "", {0, 0, 0, 0, 0, 0, 0xF0, 0x7F}, "inf"},
    };
    for (const auto& c : cases) {
        // The bytes of a case are padded to eight with 0xCC, so a format that read beyond the size
        // of its type would give different text.
        Bytes b = c.bytes;
        b.resize(8, 0xCC);
        // Starting from "old" shows that a successful call replaces the text instead of appending
        // to it.
        std::string text = "old";
        ASSERT_TRUE(format_typed_value(0, text, b.data(), word_of(c.type, c.modifiers)))
            << c.type << " / " << c.modifiers;
        EXPECT_EQ(text, c.want) << c.type << " / " << c.modifiers;
    }
}

// A failing call must return false and leave the text exactly as it was, whatever the reason for
// the refusal.
TEST(FormatTypedValue, FailuresLeaveTheTextAlone)
{
    unsigned char b[8] = {0x41, 0x42};
    struct Case {
        type_word word;
        const char* why;
    } cases[] = {
        {word_of("WORD", "char"), "character format on two bytes"},
        {0, "no type"},
        {word_of("nosuch", "big:4"), "no notation"},
        {0x22000000, "size without notation"},
    };
    for (const auto& c : cases) {
        std::string text = "old";
        EXPECT_FALSE(format_typed_value(0, text, b, c.word)) << c.why;
        EXPECT_EQ(text, "old") << c.why;
    }
    std::string text;
    // A null buffer is refused both when formatting (0) and when parsing (1).
    EXPECT_FALSE(format_typed_value(0, text, nullptr, word_of("BYTE", "")));
    EXPECT_FALSE(format_typed_value(1, text, nullptr, word_of("BYTE", "")));
}

// Sizes with no built-in type still format: nothing is read from the buffer, so the 0xFF bytes
// never appear in the result.
TEST(FormatTypedValue, OddSizesReadNothing)
{
    unsigned char b[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::string text;
    ASSERT_TRUE(format_typed_value(0, text, b, 0x33000100)); // size 3
    EXPECT_EQ(text, "000000");
    ASSERT_TRUE(format_typed_value(0, text, b, 0xF0001000)); // size 15 in binary: no bit past 64
    // Fifteen bytes in binary give 15 × 8 = 120 digits plus 14 dashes between the byte groups, 134
    // characters in all.
    EXPECT_EQ(text.size(), 15u * 8 + 14);
    EXPECT_EQ(text.find('1'), std::string::npos);
    // Formatting a size of 3 succeeds, but parsing into it is refused, since there is nothing to
    // store a three-byte value into.
    EXPECT_FALSE(format_typed_value(1, text, b, 0x33000100)); // no store for size 3
}

// The want column is the whole eight-byte buffer after the call, so it shows both the bytes
// written and the 0xCC bytes that must stay untouched, including after a refused parse.
TEST(ParseTypedValue, Table)
{
    struct Case {
        const char* type;
        const char* modifiers;
        const char* text;
        bool ok;
        const char* want; // bytes in hex after the call (buffer starts as CC...)
    } cases[] = {
        {"char", "char", "0A", true, "0ACCCCCCCCCCCCCC"},
        {"char", "char", "A", true, "41CCCCCCCCCCCCCC"},
        {"char", "char", "", false, "CCCCCCCCCCCCCCCC"},
        {"char", "char", "zz", false, "CCCCCCCCCCCCCCCC"},
        {"char", "bin", "-101", true, "FBCCCCCCCCCCCCCC"},
        {"char", "bin", "1+1", false, "CCCCCCCCCCCCCCCC"},
        {"char", "bin", "+11", true, "03CCCCCCCCCCCCCC"},
        {"char", "bin", "102", false, "CCCCCCCCCCCCCCCC"},
        {"WORD", "bin", "00010010-00110100", true, "3412CCCCCCCCCCCC"},
        {"WORD", "bin:big", "00010010-00110100", true, "1234CCCCCCCCCCCC"},
        {"DWORD", "", "12345678", true, "78563412CCCCCCCC"},
        {"DWORD", "big", "12345678", true, "12345678CCCCCCCC"},
        {"DWORD", "", "0x10", true, "10000000CCCCCCCC"},
        {"DWORD", "", "  ff", true, "FF000000CCCCCCCC"},
        {"DWORD", "", "xyz", false, "CCCCCCCCCCCCCCCC"},
        {"DWORD", "", "", false, "CCCCCCCCCCCCCCCC"},
        {"WORD", "", "123456", true, "5634CCCCCCCCCCCC"}, // low bytes of a wider value
        {"WORD", "oct", "777", true, "FF01CCCCCCCCCCCC"},
        {"WORD", "oct", "9", false, "CCCCCCCCCCCCCCCC"},
        {"unsigned short", "", "65535", true, "FFFFCCCCCCCCCCCC"},
        {"short", "", "-2", true, "FEFFCCCCCCCCCCCC"},
        {"short", "big", "-2", true, "FFFECCCCCCCCCCCC"},
        {"long long", "", "-1", true, "FFFFFFFFFFFFFFFF"},
        {"QWORD", "big", "0102030405060708", true, "0102030405060708"},
        {"float", "", "1.5", true, "0000C03FCCCCCCCC"},
        {"float", "big", "1.5", true, "3FC00000CCCCCCCC"},
        {"float", "", "", true, "00000000CCCCCCCC"},   // text that does not scan stores 0
        {"float", "", "abc", true, "00000000CCCCCCCC"},
        {"double", "", "-2.5", true, "00000000000004C0"},
        {"long double", "big", "-2.5", true, "C004000000000000"},
    };
    for (const auto& c : cases) {
        // Every case starts from the same 0xCC fill, so a refused parse must leave all sixteen hex
        // digits as CC.
        Bytes b(8, 0xCC);
        std::string text = c.text;
        // Mode 1 parses the text into the bytes; the return value and the buffer are both checked,
        // since a float parse may succeed while storing 0.
        EXPECT_EQ(format_typed_value(1, text, b.data(), word_of(c.type, c.modifiers)), c.ok)
            << c.type << " / " << c.modifiers << " / '" << c.text << "'";
        EXPECT_EQ(hex_of(b), c.want) << c.type << " / " << c.modifiers << " / '" << c.text << "'";
    }
}

// Parsing a text and formatting it back must reproduce it exactly, so each text is written the way
// the formatter writes it: upper-case hex, the digit count the width asks for, a minimal decimal
// or float form.
TEST(ParseTypedValue, RoundTripsTextThroughBytes)
{
    struct Case {
        const char* type;
        const char* modifiers;
        const char* text;
    } cases[] = {
        {"DWORD", "", "DEADBEEF"},     {"DWORD", "big", "DEADBEEF"},  {"WORD", "8", "0000ABCD"},
        {"short", "", "-32768"},       {"short", "big", "12345"},     {"unsigned long", "", "4294967295"},
        {"long long", "", "-9223372036854775808"},                    {"QWORD", "oct", "1777777777777777777777"},
        {"WORD", "bin", "10000000-00000001"},                        {"char", "char", "~"},
        {"char", "char", "0A"},        {"float", "", "0.125"},        {"double", "big", "1e+100"},
        {"long double", "", "-3.25"},  {"BYTE", "int", "-1"},         {"ULONG", "dec:big", "305419896"},
    };
    for (const auto& c : cases) {
        type_word w = word_of(c.type, c.modifiers);
        // A zeroed buffer, so bytes the parse does not write cannot leak into the formatted text.
        unsigned char b[8] = {};
        std::string text = c.text;
        ASSERT_TRUE(format_typed_value(1, text, b, w)) << c.type << " / " << c.text;
        std::string back;
        ASSERT_TRUE(format_typed_value(0, back, b, w)) << c.type << " / " << c.text;
        EXPECT_EQ(back, c.text) << c.type << " / " << c.modifiers;
    }
}

// The converter takes the type word as hex text and reads only its leading hex digits: "22000101"
// shows bytes 34 12 as "3412", "22000100 trailing" reads them as 0x1234 and shows "1234", and
// "2200020A" shows that value in decimal as "4660".
TEST(DefaultTypeConverter, ReadsTheWordFromHexTextUpToTheFirstOtherCharacter)
{
    unsigned char b[4] = {0x34, 0x12, 0, 0};
    std::string text;
    ASSERT_TRUE(default_type_converter(0, text, b, "22000101"));
    EXPECT_EQ(text, "3412");
    ASSERT_TRUE(default_type_converter(0, text, b, "22000100 trailing"));
    EXPECT_EQ(text, "1234");
    ASSERT_TRUE(default_type_converter(0, text, b, "2200020A")); // upper case digits too
    EXPECT_EQ(text, "4660");
    // Text with no leading hex digit, whether empty or starting with "x", gives no word and the
    // call fails.
    EXPECT_FALSE(default_type_converter(0, text, b, ""));
    EXPECT_FALSE(default_type_converter(0, text, b, "x22000100"));
    text = "ff";
    // Parsing "ff" with the little-endian two-byte word stores FF 00, low byte first.
    ASSERT_TRUE(default_type_converter(1, text, b, "22000100"));
    EXPECT_EQ(b[0], 0xFF);
    EXPECT_EQ(b[1], 0x00);
}

// The check compares the value the text stands for with the range of the element type, signed or
// unsigned, instead of cutting it to the element's width.
TEST(TypedValueFits, EachNotationHoldsTheRangeOfItsElementOnly)
{
    struct Case {
        const char* type;
        const char* modifiers;
        const char* text;
        bool fits;
    } cases[] = {
        {"WORD", "", "FFFF", true},
        {"WORD", "", "10000", false},
        {"WORD", "", "12345", false},
        {"WORD", "", "-1", false},          // an unsigned type has no negative values
        {"WORD", "", "-0", true},
        {"SHORT", "", "-8000", true},       // a signed type may be written negative
        {"SHORT", "", "-8001", false},
        {"QWORD", "", "FFFFFFFFFFFFFFFF", true},
        {"QWORD", "", "10000000000000000", false}, // beyond 64 bits, not cut to them
        {"unsigned char", "", "255", true},
        {"unsigned char", "", "256", false},
        {"char", "", "-128", true},
        {"char", "", "127", true},
        {"char", "", "128", false},
        {"char", "", "-129", false},
        {"long long", "", "-9223372036854775808", true},
        {"long long", "", "9223372036854775808", false},
        {"WORD", "oct", "177777", true},
        {"WORD", "oct", "200000", false},
        {"char", "bin", "-10000000", true},
        {"char", "bin", "-10000001", false},
        {"char", "bin", "0011111111", true}, // leading zeros are no bits
        {"char", "bin", "100000000", false},
        {"char", "char", "A", true},
        {"char", "char", "FF", true},
        {"char", "char", "100", false},
        {"float", "", "3.4e38", true},
        {"float", "", "1e39", false},
        {"double", "", "1e308", true},
        {"double", "", "1e309", false},
        {"WORD", "", "xyz", true}, // no value at all: the parse itself refuses it
    };
    // Each case is checked on its own word, built from the case's type and modifiers.
    for (const auto& c : cases)
        EXPECT_EQ(typed_value_fits(c.text, word_of(c.type, c.modifiers)), c.fits)
            << c.type << " / " << c.modifiers << " / '" << c.text << "'";
}

// The whole string maps one letter to each notation, in the order of the notations array: 'w'
// means the text is wholly one value there, '.' means it is not.
TEST(TypedValueWhole, OnlyTextTheParseReadsToItsEndIsWhole)
{
    // Columns: the notations in this order; w: the text is wholly one value there.
    const struct {
        const char* type;
        const char* modifiers;
    } notations[] = {{"unsigned long", ""}, {"long", ""}, {"DWORD", ""}, {"WORD", "oct"},
                     {"BYTE", "bin"},       {"char", "char"}, {"float", ""}, {"double", ""}};
    struct Case {
        const char* text;
        const char* whole; // one letter per notation above
    } cases[] = {
        //             dec int hex oct bin chr flt dbl
        {"16", /*    */ "wwww.www"},
        {"0x10", /*  */ "..w..www"}, // the parse of a decimal value stops at the "x"
        {"0X1f", /*  */ "..w..www"},
        {"0x", /*    */ "........"},
        {"", /*      */ "........"}, // the float parse stores 0 for it, yet it is no value
        {"A", /*     */ "..w..w.."},
        {"-1", /*    */ "wwwwwwww"}, // whether a sign fits the member is a question of range
        {"+7", /*    */ "wwww.www"},
        {"08", /*    */ "www..www"}, // 8 is no octal digit
        {"1e3", /*   */ "..w..www"},
        {"10-01", /* */ "....w..."}, // the group separator of binary text
        {"-", /*     */ ".....w.."},
        {"1.5", /*   */ "......ww"},
        {"1.5f", /*  */ "........"},
        {"16 ", /*   */ "........"}, // blanks are not part of the value
        {" 16", /*   */ "........"},
        {" ", /*     */ ".....w.."}, // one character is the character itself
        {"4G", /*    */ "........"},
    };
    // Every text is tried against all eight notations, so one row shows how the same text reads in
    // each of them.
    for (const Case& c : cases) {
        for (size_t i = 0; i < sizeof notations / sizeof notations[0]; ++i) {
            // The expected result at column i is the i-th letter of the row's string, so the
            // notations array and the column letters must keep the same order.
            EXPECT_EQ(typed_value_whole(c.text, word_of(notations[i].type, notations[i].modifiers)), c.whole[i] == 'w')
                << notations[i].type << " / " << notations[i].modifiers << " / '" << c.text << "'";
        }
    }
}
