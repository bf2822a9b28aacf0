#include "misc/hex_dump.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

using namespace tarno::misc;

namespace {

const std::string header16 = "    " "  " "00010203 04050607 08090A0B 0C0D0E0F" "  " "0123456789ABCDEF" "\r";

// Hex column of a default line: the given bytes, then blank bytes with their group gaps.
std::string hex_line(const std::string& hex_bytes, int blanks)
{
    std::string s = hex_bytes;
    int pos = static_cast<int>(hex_bytes.size() / 2);
    for (int i = 0; i < blanks; ++i, ++pos)
        s += (pos % 4 == 0 ? " " : "") + std::string("  ");
    return s;
}

struct memory_dump {
    do_FILE sink;
    hex_dump_multibyte writer{&sink};

    std::string run(const std::vector<unsigned char>& data, unsigned base = 0)
    {
        writer.dump(data.data(), static_cast<std::uint32_t>(data.size()), base);
        return sink.text();
    }
};

} // namespace

TEST(HexDump, DefaultsWithHeaderAndAlignedLine)
{
    memory_dump d;
    d.writer.align_lines = true;
    std::string want = header16 + "0100  " + hex_line("414243", 13) + "  ABC" + std::string(13, ' ') + "\r";
    EXPECT_EQ(d.run({0x41, 0x42, 0x43}, 0x100), want);
}

TEST(HexDump, PositionsBeforeTheOriginAreBlank)
{
    memory_dump d;
    d.writer.show_header = false;
    d.writer.align_lines = true;
    d.writer.origin = 5;
    // Positions 0-4 blank, the two bytes at 5 and 6, the rest blank.
    std::string want = "0200  " "        " " " "  3132" "  " " " "        " " " "        " "  " "     12" +
           std::string(9, ' ') + "\r";
    EXPECT_EQ(d.run({0x31, 0x32}, 0x200), want);
}

TEST(HexDump, WithoutTextTheLastPartialLineHasNoLineEnd)
{
    memory_dump d;
    d.writer.show_header = false;
    d.writer.show_text = false;
    std::vector<unsigned char> data(20, 0xAB);
    std::string full = "ABABABAB ABABABAB ABABABAB ABABABAB";
    EXPECT_EQ(d.run(data), "0000  " + full + "\r" + "0010  ABABABAB");
}

TEST(HexDump, CustomLayout)
{
    memory_dump d;
    auto& w = d.writer;
    w.bytes_per_line = 8;
    w.group_size = 2;
    w.address_digits = 8;
    w.line_end = "\r\n";
    w.address_separator = " | ";
    w.group_separator = "-";
    w.mode = char_mode_ascii;
    EXPECT_EQ(d.run({'a', 'b', 0x00, 0x7F, 'z', 0x20, 0xFF, '~', '!'}, 0xFFFFFFF8),
              "         | 0001-0203-0405-0607 | 01234567\r\n"
              "FFFFFFF8 | 6162-007F-7A20-FF7E | ab..z .~\r\n"
              "00000000 | 21  -    -    -     | !       \r\n");
    // No header, no address: the line is the hex bytes and the text.
    w.show_header = false;
    w.show_address = false;
    EXPECT_EQ(d.run({'a'}), "61  -    -    -     | a       \r\n");
    // An address too wide for its digits is written in full, as printf does.
    w.show_address = true;
    w.address_digits = 2;
    w.show_text = false;
    EXPECT_EQ(d.run({1}, 0x12345), "12345 | 01");
}

TEST(HexDump, CharacterColumnByMode)
{
    typedef std::vector<unsigned char> bytes;
    struct {
        char_mode mode;
        bytes data;
        std::string text; // text column before its padding to 16 cells
    } cases[] = {
        {char_mode_sjis, {0x88, 0x9F, 0x41}, "\x88\x9F" "A"},
        {char_mode_sjis, {0xB1, 0x0A, 0x88, 0x20, 0x81, 0x7F}, "\xB1.. .."},
        {char_mode_ascii, {0xB1, 0x41, 0x7F}, ".A."},
        {char_mode_gradation, {0x41, 0x00}, "A."},
        {char_mode_ebcdic, {0xC1, 0xC2, 0x4A}, "AB["},
        {char_mode_utf8, {0xE3, 0x81, 0x82}, "\x82\xA0 "},
        // The runtime's best fit shows U+00E9 as e.
        {char_mode_utf8, {0x41, 0xC3, 0xA9, 0xE3, 0x81}, "Ae .."},
        {char_mode_utf8, {0xE3, 0x81, 0x82, 0x80}, "\x82\xA0 ."},
        {char_mode_eucjp, {0xB0, 0xA1, 0x8E, 0xB1, 0xA4, 0x41}, "\x88\x9F \xB1.A"},
        {char_mode_ucs2, {0x41, 0x00, 0x42, 0x30, 0x71, 0xFF}, "A \x82\xA0\xB1 "},
        // Control units and half a unit at the end of the data stay dots.
        {char_mode_ucs2, {0x0A, 0x00, 0x00, 0x00, 0x30}, "....0"},
        {char_mode_ucs2, {0x41}, "A"},
        // A lead byte at the end is not completed by the blank padding.
        {char_mode_utf8, {0x41, 0xC3}, "A."},
        {char_mode_ucs2, {0x41, 0x00, 0x30}, "A 0"},
    };
    for (const auto& c : cases) {
        memory_dump d;
        d.writer.show_header = false;
        d.writer.show_address = false;
        d.writer.mode = c.mode;
        std::string out = d.run(c.data);
        std::string want = c.text + std::string(16 - c.text.size(), ' ') + "\r";
        EXPECT_EQ(out.substr(out.size() - want.size()), want) << "mode " << c.mode << " " << out;
    }
}

TEST(HexDump, CharactersAtLineEnds)
{
    memory_dump d;
    auto& w = d.writer;
    w.show_header = false;
    w.show_address = false;
    w.bytes_per_line = 4;
    w.group_size = 4;
    w.address_separator = "|";
    // Shift_JIS lead byte in the last column: dropped, the next line starts afresh.
    w.mode = char_mode_sjis;
    EXPECT_EQ(d.run({'a', 'b', 'c', 0x88, 0x41, 'd'}), "61626388|abc\r4164    |Ad  \r");
    // Three-byte UTF-8 start that cannot finish in the line: its bytes become dots.
    w.mode = char_mode_utf8;
    EXPECT_EQ(d.run({'a', 'b', 0xE3, 0x81, 0x82}), "6162E381|ab..\r82      |.   \r");
    EXPECT_EQ(d.run({'a', 0xE3, 0x81, 0x82}), "61E38182|a\x82\xA0 \r");
}

TEST(HexDump, UnalignedOriginKeepsCharactersInsideTheLine)
{
    // Data index 15 is mid-line when the origin is 2: a character there is whole.
    memory_dump d;
    d.writer.show_header = false;
    d.writer.show_address = false;
    d.writer.align_lines = true;
    d.writer.origin = 2;
    d.writer.mode = char_mode_utf8;
    std::vector<unsigned char> data(14, 'x');
    data.insert(data.end(), {0xE3, 0x81, 0x82});
    std::string out = d.run(data);
    EXPECT_NE(out.find("  \x82\xA0 " + std::string(13, ' ') + "\r"), std::string::npos) << out;
}

TEST(HexDump, EachDumpReplacesTheSinkText)
{
    memory_dump d;
    d.writer.show_header = false;
    d.run({1, 2, 3});
    std::string once = d.sink.text();
    EXPECT_EQ(d.run({1, 2, 3}), once);
    EXPECT_EQ(d.run({}), "");
}

TEST(HexDump, BrokenSettingsWriteNothing)
{
    memory_dump d;
    d.writer.bytes_per_line = 0;
    EXPECT_EQ(d.run({1, 2, 3}), "");
    d.writer.bytes_per_line = 16;
    d.writer.group_size = 0;
    d.writer.show_header = false;
    EXPECT_EQ(d.run({1, 2}).substr(0, 14), "0000  0102    ");
    d.writer.dump(nullptr, 5, 0);
    EXPECT_EQ(d.sink.text(), "");
    d.writer.sink = nullptr;
    d.writer.dump(nullptr, 0, 0);
}

TEST(DumpOutput, PrintAppendsTextOfAnyLengthAndFlushWritesIt)
{
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    do_FILE sink(f);
    std::string big(5000, 'q');
    EXPECT_TRUE(sink.print("%02X-", 0xAB));
    EXPECT_TRUE(sink.print("%s", big.c_str()));
    EXPECT_EQ(sink.text(), "AB-" + big);
    sink.flush();
    sink.clear();
    EXPECT_EQ(sink.text(), "");
    std::rewind(f);
    std::string back;
    for (int c; (c = std::fgetc(f)) != EOF;)
        back += static_cast<char>(c);
    EXPECT_EQ(back, "AB-" + big);
    std::fclose(f);

    do_FILE no_stream;
    no_stream.print("x");
    no_stream.flush();
    EXPECT_EQ(no_stream.text(), "x");
}
