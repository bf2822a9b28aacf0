#include "mfc/dovra_wnd/char_run.h"
#include "mfc/dovra_wnd/char_text.h"
#include "misc/charset.h"

#include <gtest/gtest.h>

using namespace tarno::mfc::dovra_wnd;
using namespace tarno::misc;

namespace {

// Feeds `bytes` as one view of `columns` columns starting at column `first`, with
// cells 8 pixels apart; returns "x:text" items joined by "|".
std::string paint(int mode, const std::string& bytes, unsigned columns = 16, unsigned first = 0)
{
    char_run run(mode, 8);
    run.Reset();
    std::vector<char_draw> out;
    for (size_t k = 0; k < bytes.size(); ++k) {
        unsigned i = first + static_cast<unsigned>(k);
        unsigned column = i % columns;
        bool ends = column == columns - 1 || k + 1 == bytes.size();
        run.Feed(column, ends, static_cast<int>(column) * 8, static_cast<unsigned char>(bytes[k]), out);
    }
    std::string s;
    for (const char_draw& d : out) s += (s.empty() ? "" : "|") + std::to_string(d.x) + ":" + d.text;
    return s;
}

} // namespace

TEST(CharRun, MultiByteDecisionsTable)
{
    struct Case {
        int mode;
        std::string bytes;
        unsigned first;
        std::string want;
    } cases[] = {
        // Shift_JIS "あ" at columns 3 and 4 is one character at column 3.
        {char_mode_sjis, "\x82\xA0", 3, "24:\x82\xA0"},
        // The same bytes across a row end: two dots.
        {char_mode_sjis, "\x82\xA0", 15, "120:.|0:."},
        // An invalid pair draws its unprintable bytes as dots, as one text.
        {char_mode_sjis, "\x82\x0A", 0, "0:.."},
        {char_mode_sjis, "A\xB1z\x01", 0, "0:A|8:\xB1|16:z|24:."},
        // UTF-8: a three-byte and a two-byte character at their first cell.
        {char_mode_utf8, "\xE3\x81\x82", 0, "0:\x82\xA0"},
        {char_mode_utf8, "\xC3\xA9x", 0, "0:e|16:x"}, // best fit of U+00E9
        {char_mode_utf8, "\x81" "A", 0, "0:.|8:A"},
        // A three-byte character cut by the row end shows as dots.
        {char_mode_utf8, "\xE3\x81\x82", 14, "112:.|120:.|0:."},
        // EUC-JP: 0xB0 0xA1 is the Shift_JIS 0x88 0x9F; half-width katakana keeps two cells.
        {char_mode_eucjp, "\xB0\xA1", 0, "0:\x88\x9F"},
        {char_mode_eucjp, "\x8E\xB1", 0, "0: \xB1"},
        // UCS-2, low byte first; U+0000 and control codes are dots.
        {char_mode_ucs2, std::string("A\0B\0", 4), 0, "0:A|16:B"},
        {char_mode_ucs2, std::string("\0\0", 2), 0, "0:.|8:."},
        {char_mode_ucs2, std::string("\x0A\0", 2), 0, "0:."},
        {char_mode_ucs2, std::string("\x42\x30", 2), 0, "0:\x82\xA0"},
        // The last visible byte never starts a run.
        {char_mode_ucs2, "A", 0, "0:A"},
    };
    for (const Case& t : cases) EXPECT_EQ(paint(t.mode, t.bytes, 16, t.first), t.want) << t.mode << " first " << t.first;
}

namespace {

// Shift_JIS characters of a UTF-8 text, one string each.
std::vector<std::string> sjis_characters(const char* utf8)
{
    std::vector<char> out;
    utf8_to_sjis(utf8, out);
    std::vector<std::string> characters;
    for (size_t k = 0; k < out.size() && out[k]; ++k) {
        size_t n = is_sjis_lead(static_cast<unsigned char>(out[k])) ? 2 : 1;
        characters.push_back(std::string(&out[k], n));
        k += n - 1;
    }
    return characters;
}

// Paints the rows of `data` from row `first_row` on, as the view does; one cell is
// one pixel wide, so each item is "cell:text", counted from the data's start.
std::string paint_rows(int mode, const std::string& data, unsigned columns, unsigned first_row)
{
    char_run run(mode, 1);
    run.Resume(reinterpret_cast<const unsigned char*>(data.data()), first_row * columns, columns);
    std::vector<char_draw> out;
    std::string s;
    for (unsigned i = first_row * columns; i < data.size(); ++i) {
        const unsigned column = i % columns;
        out.clear();
        run.Feed(column, column + 1 == columns || i + 1 == data.size(), static_cast<int>(i),
                 static_cast<unsigned char>(data[i]), out);
        for (const char_draw& d : out)
            s += (s.empty() ? "" : "|") + std::to_string(d.x) + ":" + d.text;
    }
    return s;
}

} // namespace

// Text placed at every offset of a row, in every multi-byte mode, painted from any
// row on: each character shows as itself at its first byte, except one cut by a row
// end, whose bytes are dots on both sides; the rest of the row is right.
TEST(CharRun, CharactersAcrossRowEndsAtEveryOffset)
{
    const std::vector<std::string> text = sjis_characters(u8"リエディタ ROMのテスト、あいうえおカキクケコ漢字 A");
    for (int mode : {char_mode_sjis, char_mode_eucjp, char_mode_utf8, char_mode_ucs2}) {
        // UCS-2 units start at even offsets: an odd row length makes them cross rows.
        const unsigned columns = mode == char_mode_ucs2 ? 15 : 16;
        for (unsigned offset = 0; offset < columns; ++offset) {
            std::string data;
            std::string want_all;
            std::vector<std::pair<unsigned, std::string>> items; // cell, text
            auto add = [&](const std::string& character) {
                const std::string bytes = typed_to_bytes(mode, character);
                const unsigned at = static_cast<unsigned>(data.size());
                const unsigned end = at + static_cast<unsigned>(bytes.size()) - 1;
                if (at / columns == end / columns) {
                    items.push_back({at, character});
                } else {
                    // A cut character: its first byte as a single byte would show
                    // (a UCS-2 unit's low byte may be printable), the others as dots.
                    const unsigned char first = static_cast<unsigned char>(bytes[0]);
                    items.push_back({at, std::string(1, is_printable(first) ? static_cast<char>(first) : '.')});
                    for (unsigned p = at + 1; p <= end; ++p)
                        items.push_back({p, "."});
                }
                data += bytes;
            };
            // `offset` ASCII characters first (two bytes each in UCS-2), then the text.
            for (unsigned k = 0; k < offset; ++k)
                add(std::string(1, static_cast<char>('a' + k)));
            for (const std::string& c : text)
                add(c);
            for (unsigned first_row = 0; first_row * columns < data.size(); ++first_row) {
                std::string want;
                for (const auto& item : items)
                    if (item.first >= first_row * columns)
                        want += (want.empty() ? "" : "|") + std::to_string(item.first) + ":" + item.second;
                EXPECT_EQ(paint_rows(mode, data, columns, first_row), want)
                    << "mode " << mode << " offset " << offset << " from row " << first_row;
            }
        }
    }
}

TEST(CharText, SingleBytesAndTypedText)
{
    EXPECT_EQ(single_byte_glyph(char_mode_ascii, 'A'), 'A');
    EXPECT_EQ(single_byte_glyph(char_mode_ascii, 0xB1), '.');
    EXPECT_EQ(single_byte_glyph(char_mode_sjis, 0xB1), '\xB1');
    EXPECT_EQ(single_byte_glyph(char_mode_ebcdic, 0xC1), 'A');
    EXPECT_EQ(single_byte_glyph(char_mode_ebcdic, 0x00), '.');

    EXPECT_EQ(typed_to_bytes(char_mode_ascii, "A"), "A");
    EXPECT_EQ(typed_to_bytes(char_mode_ebcdic, "A"), "\xC1");
    EXPECT_EQ(typed_to_bytes(char_mode_ucs2, "A"), std::string("A\0", 2));
    EXPECT_EQ(typed_to_bytes(char_mode_ucs2, "\x82\xA0"), "\x42\x30");
    EXPECT_EQ(typed_to_bytes(char_mode_utf8, "\x82\xA0"), "\xE3\x81\x82");
    EXPECT_EQ(typed_to_bytes(char_mode_eucjp, "\x88\x9F"), "\xB0\xA1");
    EXPECT_EQ(typed_to_bytes(char_mode_sjis, "\x88\x9F"), "\x88\x9F");
    EXPECT_EQ(typed_to_bytes(char_mode_gradation, "z"), "z");
}
