/*
 * Tests converters between EBCDIC, Shift JIS, EUC-JP, UTF-8, UTF-16 and UCS-2, the last pair going
 * through code page 932. Each converter takes NUL-terminated input, fills a vector whose last
 * element is a terminator, and returns whether every character converted. Expected outputs are
 * therefore built with z or z16, which append that terminator. Null or empty input fails and
 * leaves the vector untouched, while other failures rewrite it.
 */
#include "misc/charset.h"

#include <gtest/gtest.h>
#include <clocale>
#include <string>

using namespace tarno::misc;

namespace {

// Turns a result vector into a std::string so EXPECT_EQ can compare and print it, keeping embedded
// and trailing NULs.
std::string bytes(const std::vector<char>& v) { return std::string(v.begin(), v.end()); }
// Expected output including its terminator.
std::string z(const std::string& s) { return s + std::string(1, '\0'); }
std::u16string units(const std::vector<char16_t>& v) { return std::u16string(v.begin(), v.end()); }
std::u16string z16(const std::u16string& s) { return s + std::u16string(1, u'\0'); }

// One row of a byte-to-byte conversion table: the input, the full expected vector contents and the
// expected return value.
struct byte_case {
    const char* in;
    std::string out; // with terminator
    bool ok;
};

} // namespace

TEST(EbcdicTable, IsAPermutationWithItsOwnPunctuation)
{
    // Marking each value as seen catches any duplicate. With 256 entries and no duplicate, the
    // table is a permutation, and ascii_to_ebcdic must map each value back to its index.
    bool seen[256] = {};
    for (int e = 0; e < 256; ++e) {
        EXPECT_FALSE(seen[ebcdic_table[e]]) << e;
        seen[ebcdic_table[e]] = true;
        EXPECT_EQ(ascii_to_ebcdic(ebcdic_table[e]), e);
    }
    EXPECT_EQ(ebcdic_table[0x4A], '[');
    EXPECT_EQ(ebcdic_table[0x4F], '!');
    EXPECT_EQ(ebcdic_table[0x5A], ']');
    EXPECT_EQ(ebcdic_table[0x5F], '^');
    EXPECT_EQ(ebcdic_table[0xC1], 'A');
    EXPECT_EQ(ebcdic_table[0x81], 'a');
    EXPECT_EQ(ebcdic_table[0xF9], '9');
    EXPECT_EQ(ascii_to_ebcdic(' '), 0x40);
}

TEST(SjisToEucjp, Table)
{
    // In every failing row, the expected vector is the input bytes unchanged plus the terminator.
    const byte_case cases[] = {
        {"A", z("A"), true},
        {"\x88\x9F", z("\xB0\xA1"), true},
        {"\x81\x40", z("\xA1\xA1"), true},
        {"\xEA\xA4", z("\xF4\xA6"), true},
        {"x\x82\xA0y", z("x\xA4\xA2y"), true},
        // Half-width katakana carries the single-shift prefix, alone or inside a text.
        {"\xB1", z("\x8E\xB1"), true},
        {"\xB1\xDF" "A", z("\x8E\xB1\x8E\xDF" "A"), true},
        // A lead byte at the end stops at the terminator and fails.
        {"A\x88", z("A\x88"), false},
        {"\x88", z("\x88"), false},
        // A failed pair still fails when one printable byte follows it (odd length).
        {"\x88\x20" "A", z("\x88\x20" "A"), false},
        {"\xF0\x40", z("\xF0\x40"), false}, // user-defined area: no JIS code
        {"ab\t", z("ab\t"), false},
        {"a\tb", z("a\tb"), true},
    };
    for (const auto& c : cases) {
        std::vector<char> out;
        EXPECT_EQ(sjis_to_eucjp(c.in, out), c.ok) << c.in;
        EXPECT_EQ(bytes(out), c.out) << c.in;
    }
}

TEST(EucjpToSjis, Table)
{
    // Failing rows again expect the input unchanged; they cover a truncated pair, a lone prefix
    // byte, and pairs whose second byte is out of range.
    const byte_case cases[] = {
        {"\xB0\xA1", z("\x88\x9F"), true},
        {"\xA4\xA2" "A", z("\x82\xA0" "A"), true},
        {"\xF4\xA6", z("\xEA\xA4"), true},
        {"\x8E\xB1", z(" \xB1"), true},
        {"A\xA4", z("A\xA4"), false},
        {"\x8E", z("\x8E"), false},
        {"\xA4\x41" "B", z("\xA4\x41" "B"), false},
        {"\x8E\x41", z("\x8E\x41"), false},
        {"\x8E\xE0", z("\x8E\xE0"), false},
    };
    for (const auto& c : cases) {
        std::vector<char> out;
        EXPECT_EQ(eucjp_to_sjis(c.in, out), c.ok) << c.in;
        EXPECT_EQ(bytes(out), c.out) << c.in;
    }
}

TEST(SjisEucjp, EveryJisCharacterRoundTrips)
{
    int converted = 0;
    // Trail bytes run from 0x40 to 0xFC, 189 values minus 0x7F, so 188 per lead. The final count
    // of 94 * 94 = 8836 therefore needs exactly 47 accepted leads at or below 0xEF.
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!is_sjis_lead(static_cast<unsigned char>(lead)))
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const char in[3] = {static_cast<char>(lead), static_cast<char>(trail), 0};
            std::vector<char> euc, back;
            bool ok = sjis_to_eucjp(in, euc);
            // A pair converts only when its trail is not 0x7F and its lead is at most 0xEF; every
            // other pair must fail.
            bool valid = trail != 0x7F && lead <= 0xEF;
            ASSERT_EQ(ok, valid) << std::hex << lead << " " << trail;
            if (!ok)
                continue;
            ++converted;
            // A converted pair yields two high-range bytes plus the terminator, and converting
            // back must reproduce all three input bytes.
            ASSERT_EQ(euc.size(), 3u);
            ASSERT_GE(static_cast<unsigned char>(euc[0]), 0xA1);
            ASSERT_GE(static_cast<unsigned char>(euc[1]), 0xA1);
            ASSERT_TRUE(eucjp_to_sjis(euc.data(), back));
            ASSERT_EQ(bytes(back), bytes(std::vector<char>(in, in + 3)));
        }
    }
    EXPECT_EQ(converted, 94 * 94);
}

TEST(Utf8ToUtf16, Table)
{
    // utf8_to_utf16 returns true for every row here, even truncated and invalid sequences, so only
    // the units it writes are checked.
    struct {
        const char* in;
        std::u16string out;
    } cases[] = {
        {"A", u"A"},
        {"\xE3\x81\x82", u"\u3042"},
        {"\xC3\xA9z", u"\u00E9z"},
        // Missing bytes count as 0 and the walk stops at the terminator.
        {"\xC3", u"\u00C0"},
        {"\xE3\x81", u"\u3040"},
        {"a\xE3", u"a\u3000"},
        // No validation: continuation bytes lead three-byte forms.
        {"\x80\x80\x80", std::u16string(1, char16_t(0))},
        {"\xEF\xBF\xBF", u"\uFFFF"},
    };
    for (const auto& c : cases) {
        std::vector<char16_t> out;
        EXPECT_TRUE(utf8_to_utf16(c.in, out)) << c.in;
        EXPECT_EQ(units(out), z16(c.out)) << c.in;
    }
}

TEST(Utf16ToUtf8, Table)
{
    // Each 16-bit unit, including a lone surrogate, encodes to one to three bytes and decodes back
    // to the same unit.
    struct {
        std::u16string in;
        std::string out;
    } cases[] = {
        {u"A", "A"},
        {u"\u00E9", "\xC3\xA9"},
        {u"\u07FF", "\xDF\xBF"},
        {u"\u0800", "\xE0\xA0\x80"},
        {u"\u3042", "\xE3\x81\x82"},
        {std::u16string(1, char16_t(0xD83D)), "\xED\xA0\xBD"},
        {u"\uFFFF", "\xEF\xBF\xBF"},
    };
    for (const auto& c : cases) {
        std::vector<char> out;
        EXPECT_TRUE(utf16_to_utf8(c.in.c_str(), out));
        EXPECT_EQ(bytes(out), z(c.out));
        std::vector<char16_t> back;
        EXPECT_TRUE(utf8_to_utf16(out.data(), back));
        EXPECT_EQ(units(back), z16(c.in));
    }
}

TEST(SjisToUcs2, ConvertsByCodePage932WhateverTheLocale)
{
    // Forcing the C locale shows the result does not depend on the process locale. A failing row
    // leaves only the terminator in the vector.
    std::setlocale(LC_ALL, "C");
    struct {
        const char* in;
        std::u16string out;
        bool ok;
    } cases[] = {
        {"A\x82\xA0", u"A\u3042", true},
        {"\x88\x9F", u"\u4E9C", true},
        {"\xB1", u"\uFF71", true},
        {"\x5C", u"\\", true},
        {"A\x88", u"", false},
    };
    for (const auto& c : cases) {
        std::vector<char16_t> out;
        EXPECT_EQ(sjis_to_ucs2(c.in, out), c.ok) << c.in;
        EXPECT_EQ(units(out), z16(c.out)) << c.in;
    }
}

TEST(Ucs2ToSjis, Table)
{
    std::setlocale(LC_ALL, "C");
    // A leading byte-order mark in either byte order is skipped, and text that is only a mark
    // fails with an empty result. A unit with no mapping is dropped while the rest still converts,
    // but the call reports false.
    struct {
        std::u16string in;
        std::string out;
        bool ok;
    } cases[] = {
        {u"\uFEFFA", "A", true},
        {u"\uFFFEA", "A", true},
        {u"\uFEFF", "", false},
        {u"A\u3042\uFF71", "A\x82\xA0\xB1", true},
        {u"\u4E9C", "\x88\x9F", true},
        // A unit outside code page 932 is dropped and the conversion fails.
        {u"a\u0E01b", "ab", false},
        {u"\u0E01", "", false},
        {std::u16string(1, char16_t(0xD800)), "", false},
    };
    for (const auto& c : cases) {
        std::vector<char> out;
        EXPECT_EQ(ucs2_to_sjis(c.in.c_str(), out), c.ok);
        EXPECT_EQ(bytes(out), z(c.out));
    }
}

TEST(SjisUtf8, ConvertThroughUtf16)
{
    // The same vector is reused across calls, and each expectation holds only that call's result,
    // so a call replaces the contents rather than appending.
    std::vector<char> out;
    EXPECT_TRUE(sjis_to_utf8("A\x82\xA0", out));
    EXPECT_EQ(bytes(out), z("A\xE3\x81\x82"));
    EXPECT_FALSE(sjis_to_utf8("\x82", out));
    EXPECT_EQ(bytes(out), z(""));

    EXPECT_TRUE(utf8_to_sjis("\xE3\x81\x82" "b", out));
    EXPECT_EQ(bytes(out), z("\x82\xA0" "b"));
    EXPECT_TRUE(utf8_to_sjis("\xEF\xBB\xBF" "A", out)); // byte-order mark
    EXPECT_EQ(bytes(out), z("A"));
    // An over-long zero must not silently cut the text.
    EXPECT_FALSE(utf8_to_sjis("A\xC0\x80" "B", out));
    // Conversion stops at the over-long sequence and fails, keeping only the text converted before
    // it.
    EXPECT_EQ(bytes(out), z("A"));
    EXPECT_FALSE(utf8_to_sjis("\xC0\x80", out));
    EXPECT_EQ(bytes(out), z(""));
}

TEST(Conversions, NullOrEmptyInputFailsAndKeepsTheOutput)
{
    // Each vector holds a marker and a terminator, so finding it unchanged after a failed call
    // proves the converter wrote nothing.
    const std::vector<char> keep = {'k', 0};
    const std::vector<char16_t> keep16 = {u'k', 0};
    bool (*byte_to_byte[])(const char*, std::vector<char>&) = {sjis_to_eucjp, eucjp_to_sjis,
                                                                 sjis_to_utf8, utf8_to_sjis};
    for (auto f : byte_to_byte) {
        for (const char* in : {static_cast<const char*>(nullptr), ""}) {
            std::vector<char> out = keep;
            EXPECT_FALSE(f(in, out));
            EXPECT_EQ(out, keep);
        }
    }
    for (auto f : {utf8_to_utf16, sjis_to_ucs2}) {
        for (const char* in : {static_cast<const char*>(nullptr), ""}) {
            std::vector<char16_t> out = keep16;
            EXPECT_FALSE(f(in, out));
            EXPECT_EQ(out, keep16);
        }
    }
    for (auto f : {utf16_to_utf8, ucs2_to_sjis}) {
        for (const char16_t* in : {static_cast<const char16_t*>(nullptr), u""}) {
            std::vector<char> out = keep;
            EXPECT_FALSE(f(in, out));
            EXPECT_EQ(out, keep);
        }
    }
}

TEST(SjisToUcs2, BrokenOrUnassignedPairsFail)
{
    // Each input fails with only the terminator written: a trail out of range, a 0x7F trail, a
    // pair with no mapping, and a lead byte at the end of the text.
    for (const char* in : {"\x88\x20", "\x88\x7F", "\x85\x40", "A\xFC"}) {
        std::vector<char16_t> out;
        EXPECT_FALSE(sjis_to_ucs2(in, out)) << in;
        EXPECT_EQ(units(out), z16(u"")) << in;
    }
    std::vector<char16_t> out;
    // A valid pair still converts, so the failures above come from the pairs themselves.
    EXPECT_TRUE(sjis_to_ucs2("\x81\x45", out));
    EXPECT_EQ(units(out), z16(u"\u30FB"));
}
