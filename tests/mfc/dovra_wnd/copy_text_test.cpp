/*
 * Tests the two text forms copied from a selection: plain hex grouped and wrapped like the view,
 * and a dump with a heading row, addresses and a character column. Each call takes the buffer, the
 * selection's first and last positions, and a layout, and returns an empty string when nothing can
 * be copied.
 */
#include "mfc/dovra_wnd/copy_text.h"

#include "command_test_util.h"

#include <gtest/gtest.h>

using namespace tarno::mfc::dovra_wnd;
using tarno::xdata::XDtMem;

namespace {

// Fills n bytes counting up from first_value, in a buffer with capacity for 256.
void load_counting(XDtMem& m, unsigned n, unsigned char first_value)
{
    bytes_t b;
    for (unsigned i = 0; i < n; ++i) b.push_back(static_cast<unsigned char>(first_value + i));
    load_bytes(m, b, 256);
}

} // namespace

TEST(CopyText, HexTextInGroupsAndLinesWithCrLf)
{
    XDtMem m;
    load_counting(m, 18, 0);
    // The arguments are 4-byte groups and 16 bytes per line. Lines are joined by CRLF, and a
    // partial last line gets none.
    EXPECT_EQ(copy_hex_text(m, 0, 17, 4, 16), "00010203 04050607 08090A0B 0C0D0E0F\r\n1011");
    // The selection's end past the data is limited to the last byte.
    EXPECT_EQ(copy_hex_text(m, 16, 0xFFFFFFFFu, 4, 16), "1011");
    EXPECT_EQ(copy_hex_text(m, 5, 6, 2, 16), "05 06"); // groups count from position 0
    // A selection ending at a line's end finishes with CRLF, here after every 2 bytes.
    EXPECT_EQ(copy_hex_text(m, 0, 3, 1, 2), "00 01\r\n02 03\r\n");
}

TEST(CopyText, NothingToCopyGivesNoText)
{
    XDtMem empty(16);
    XDtMem m;
    load_counting(m, 4, 0);
    EXPECT_EQ(copy_hex_text(empty, 0, 0, 4, 16), "");
    EXPECT_EQ(copy_hex_text(m, 4, 8, 4, 16), "");  // starts past the data
    EXPECT_EQ(copy_hex_text(m, 3, 2, 4, 16), "");  // reversed
    EXPECT_EQ(copy_hex_text(m, 0, 3, 0, 16), "");  // broken layout
    EXPECT_EQ(copy_dump_text(empty, 0, 0, copy_dump_format()), "");
    copy_dump_format no_columns;
    no_columns.columns = 0;
    EXPECT_EQ(copy_dump_text(m, 0, 3, no_columns), "");
}

TEST(CopyText, DumpWithAddressesInWholeLines)
{
    XDtMem m;
    load_counting(m, 0x20, 0x40); // '@', 'A', ...
    copy_dump_format f;
    f.char_mode = 0;
    f.display_offset = 0x100;
    const std::string blank_groups = "         "      // positions 0..3 and the group space
                                     "         "      // 4..7
                                     "         ";     // 8..11
    const std::string expected =
        "      00010203 04050607 08090A0B 0C0D0E0F  0123456789ABCDEF\r\n"
        "0100  " + blank_groups + "    4E4F  " + std::string(14, ' ') + "NO\r\n"
        "0110  5051     " + std::string(8, ' ') + " " + std::string(8, ' ') + " " + std::string(8, ' ') +
        "  PQ" + std::string(14, ' ') + "\r\n";
    EXPECT_EQ(copy_dump_text(m, 0x0E, 0x11, f), expected);

    // Without the address and character columns no heading row appears, and 0x10..0x13 fills only
    // the first group.
    f.address_shown = false;
    f.chars_shown = false;
    f.display_offset = 0;
    EXPECT_EQ(copy_dump_text(m, 0x10, 0x13, f),
              "50515253 " + std::string(8, ' ') + " " + std::string(8, ' ') + " " + std::string(8, ' ') + "\r\n");
}

// Six address digits and four 2-byte columns. The zero byte shows as a dot, while 82 A0 is one
// character over two cells.
TEST(CopyText, DumpFollowsTheViewLayout)
{
    XDtMem m;
    load_bytes(m, {0x82, 0xA0, 0x41, 0x00}, 16);
    copy_dump_format f;
    f.columns = 4;
    f.group_size = 2;
    f.address_digits = 6;
    f.char_mode = 2; // Shift_JIS: 82 A0 is one character over two cells
    EXPECT_EQ(copy_dump_text(m, 0, 3, f),
              "        0001 0203  0123\r\n"
              "000000  82A0 4100  \x82\xA0" "A.\r\n");
}
