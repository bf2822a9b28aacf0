/*
 * Tests the printing layout. print_pager cuts an inclusive address range into lines of at most
 * `columns` bytes and gives each line a page and a row; Next is called until it returns false.
 * print_page_setup and print_lines_per_page derive margins, font size and lines per page from
 * device metrics. print_line_text and print_header_text then format a line and the column header.
 */
#include "mfc/dovra_wnd/print_layout.h"

#include "command_test_util.h"

#include <gtest/gtest.h>

using namespace tarno::mfc::dovra_wnd;
using tarno::xdata::XDtMem;

namespace {

// A flat copy of print_line's fields. It gives the comparison and failure output the tests need.
struct line_t {
    unsigned position, count, page, row;
    bool operator==(const line_t& o) const
    {
        return position == o.position && count == o.count && page == o.page && row == o.row;
    }
};

std::ostream& operator<<(std::ostream& os, const line_t& l)
{
    return os << "{" << l.position << "," << l.count << ",p" << l.page << ",r" << l.row << "}";
}

// Drains the pager into a vector. The cap of 100 lines keeps a pager that never returns false from
// hanging the test.
std::vector<line_t> lines_of(unsigned first, unsigned last, unsigned columns, unsigned per_page)
{
    print_pager pager(first, last, columns, per_page);
    std::vector<line_t> lines;
    print_line l;
    while (pager.Next(l) && lines.size() < 100) lines.push_back({l.position, l.count, l.page, l.row});
    return lines;
}

} // namespace

TEST(PrintLayout, LinesAndPages)
{
    // Worked example: 5..40 with 16 columns gives a line at 5 with 11 bytes (up to the line
    // boundary at 16), one at 16 with 16 bytes, and one at 32 with 9 bytes ending on the inclusive
    // last address. In the expected lines the first line of each page has row 2. A per_page of 4
    // holds two lines, and even a per_page of 1 carries one.
    struct Case {
        const char* name;
        unsigned first, last, columns, per_page;
        std::vector<line_t> lines;
    } cases[] = {
        // The first line stops at the selection's end, not at the end of its line.
        {"selection inside one line", 5, 7, 16, 60, {{5, 3, 0, 2}}},
        {"selection over three lines", 5, 40, 16, 60, {{5, 11, 0, 2}, {16, 16, 0, 3}, {32, 9, 0, 4}}},
        {"page break", 0, 47, 16, 4, {{0, 16, 0, 2}, {16, 16, 0, 3}, {32, 16, 1, 2}}},
        // A range that fills its page exactly starts no empty page.
        {"exact page", 0, 31, 16, 4, {{0, 16, 0, 2}, {16, 16, 0, 3}}},
        {"pages too short still carry a line each", 0, 2, 1, 1, {{0, 1, 0, 2}, {1, 1, 1, 2}, {2, 1, 2, 2}}},
        {"at the top of the address space", 0xFFFFFFF8u, 0xFFFFFFFFu, 16, 60, {{0xFFFFFFF8u, 8, 0, 2}}},
        {"columns 0 count as 1", 0, 1, 0, 60, {{0, 1, 0, 2}, {1, 1, 0, 3}}},
        {"reversed range", 5, 4, 16, 60, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines_of(c.first, c.last, c.columns, c.per_page), c.lines) << c.name;
}

TEST(PrintLayout, WholeAddressSpaceIsCountedIn64Bits)
{
    // Sixteen lines of 0x10000000 bytes cover all 2^32 addresses. That total does not fit in
    // unsigned, so the sum is kept in unsigned long long.
    print_pager pager(0, 0xFFFFFFFFu, 0x10000000u, 1000);
    print_line l;
    unsigned n = 0;
    unsigned long long bytes = 0;
    while (pager.Next(l) && n < 100) {
        ++n;
        bytes += l.count;
    }
    EXPECT_EQ(n, 16u);
    EXPECT_EQ(bytes, 0x100000000ull);
}

TEST(PrintLayout, PageSetup)
{
    print_device d;
    d.physical_offset_x = 100;
    d.physical_offset_y = 300;
    d.horz_size_mm = 200;
    d.vert_size_mm = 280;
    // With these metrics the expected margins are 200 and 100, and the font is 31 high and 15
    // wide.
    const print_setup s = print_page_setup(d, 16);
    EXPECT_EQ(s.margin_x, 200);
    EXPECT_EQ(s.margin_y, 100);
    EXPECT_EQ(s.font_height, 2000 / 64);
    EXPECT_EQ(s.font_width, 2000 / 64 / 2);
    // A height of 280 mm gives (2800 - 100) / 40 = 67 lines.
    EXPECT_EQ(print_lines_per_page(280, 100, 40), (2800u - 100) / 40);

    // Broken metrics give a usable layout instead of a zero font or a division by 0.
    EXPECT_EQ(print_page_setup(d, 0xFFFFFFFFu).font_height, 1);
    d.horz_size_mm = 0;
    EXPECT_EQ(print_page_setup(d, 16).font_height, 1);
    EXPECT_EQ(print_lines_per_page(280, 100, 0), 3u);
    EXPECT_EQ(print_lines_per_page(1, 100, 40), 3u);
    EXPECT_EQ(print_lines_per_page(10, 0, 40), 3u);
}

TEST(PrintLayout, LineTextNeverReadsPastTheData)
{
    XDtMem m;
    bytes_t b;
    for (unsigned i = 0; i < 0x14; ++i) b.push_back(static_cast<unsigned char>(0x30 + i));
    // Twenty bytes, 0x30 to 0x43, are loaded into a buffer with room for 0x20.
    load_bytes(m, b, 0x20);
    copy_dump_format f;
    f.char_mode = 0;
    print_line l;
    l.position = 0x12;
    l.count = 14; // as an unbounded first line would ask
    const std::string groups = " " + std::string(8, ' ') + " " + std::string(8, ' ') + " " + std::string(8, ' ');
    // From 0x12 only two bytes exist, 0x42 and 0x43. The text shows those two bytes and pads the
    // remaining cells with spaces, and a line starting at the end of the data gives an empty
    // string.
    EXPECT_EQ(print_line_text(m, l, f), "0010      4243" + groups + "    BC" + std::string(12, ' '));
    l.position = 0x14;
    EXPECT_EQ(print_line_text(m, l, f), "");

    // The display offset moves only the printed address. Position 0 is printed as 1000.
    f.display_offset = 0x1000;
    f.chars_shown = false;
    l.position = 0;
    l.count = 4;
    EXPECT_EQ(print_line_text(m, l, f), "1000  30313233" + groups);
    EXPECT_EQ(print_header_text(f), "      00010203 04050607 08090A0B 0C0D0E0F");
    f.chars_shown = true;
    EXPECT_EQ(print_header_text(f), "      00010203 04050607 08090A0B 0C0D0E0F  0123456789ABCDEF");
}
