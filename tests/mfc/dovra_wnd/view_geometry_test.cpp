/*
 * view_layout computes the pixel geometry of the hex view from its fields. This covers the x
 * positions of hex and character cells, the top of the data, the total width, how many rows fit,
 * hit testing, and the rectangles covering a byte range. view_arithmetic holds the scroll, jump
 * and digit-count calculations that decide which address sits on the top row. The tests build the
 * expected values by hand from the defaults.
 */
#include "mfc/dovra_wnd/view_arithmetic.h"
#include "mfc/dovra_wnd/view_layout.h"

#include <gtest/gtest.h>

using namespace tarno::mfc::dovra_wnd;

TEST(ViewLayout, CellPositionsWithTheDefaults)
{
    view_layout l; // margin 3, sp 2, g 4, 4 address digits, cw 8
    // 37 is margin 3 plus 2 plus four address digits of 8 pixels. 103 is 37 plus four cells of 16
    // plus 2 for the group boundary.
    EXPECT_EQ(l.CellX(0), 37);
    EXPECT_EQ(l.CellX(4), 103);
    // Sixteen cells make four group boundaries, which gives 301. CharX(0) is then 306 and HexLeft
    // is 36.
    EXPECT_EQ(l.CellX(16), 3 + 2 + 32 + 4 * 2 + 16 * 16);
    EXPECT_EQ(l.HexLeft(), 3 + 1 + 32);
    EXPECT_EQ(l.CharX(0), l.CellX(16) + 5);
    EXPECT_EQ(l.CharX(3), l.CellX(16) + 5 + 24);
    EXPECT_EQ(l.DataTop(), 4 + 0 + 16);

    // Two page digits add 2 × 8 = 16 pixels in front of the hex cells.
    l.page_digits = 2;
    EXPECT_EQ(l.CellX(0), 37 + 16);
    l.address_shown = false;
    // With the address hidden, only margin 3 and 2 remain before the first cell, and the ruler no
    // longer adds to DataTop.
    EXPECT_EQ(l.CellX(0), 5);
    EXPECT_EQ(l.DataTop(), 4);
}

TEST(ViewLayout, TotalWidthTable)
{
    // Worked example for the first case: (4 + 32 + 16) × 8 = 416, plus 3 + 5 + 10 + 5, gives 439.
    // With group 0, eight columns form eight groups, hence (1 + 8) × 2.
    struct Case {
        bool address, chars;
        unsigned columns, group;
        int want;
    } cases[] = {
        {true, true, 16, 4, (4 + 32 + 16) * 8 + 3 + 5 + (1 + 4) * 2 + 5},
        {false, true, 16, 4, (32 + 16) * 8 + 3 + 5 + 4 * 2 + 5},
        {true, false, 16, 4, (4 + 32) * 8 + 3 + 5 * 2 + 5},
        {true, true, 8, 0, (4 + 16 + 8) * 8 + 3 + 5 + (1 + 8) * 2 + 5}, // group 0 counts as 1
    };
    for (const Case& t : cases) {
        view_layout l;
        l.address_shown = t.address;
        l.chars_shown = t.chars;
        l.columns = t.columns;
        l.group_size = t.group;
        EXPECT_EQ(l.TotalWidth(), t.want) << t.address << t.chars << t.columns << t.group;
    }
}

TEST(ViewLayout, FitRowsStopsAtTheCapacityAndKeepsOneRow)
{
    view_layout l; // data top 20, pitch 16, bottom margin 4
    // 20 + 160 + 4 = 184 pixels fit exactly 10 rows, and one pixel less fits 9. A capacity of 40
    // needs only 3 rows of 16, a tiny height still gives 1, and the rows member does not change
    // the fit.
    EXPECT_EQ(l.FitRows(20 + 16 * 10 + 4, 0x100000), 10u);
    EXPECT_EQ(l.FitRows(20 + 16 * 10 + 3, 0x100000), 9u);
    EXPECT_EQ(l.FitRows(20 + 16 * 10 + 4, 40), 3u); // 3 rows hold 40 bytes
    EXPECT_EQ(l.FitRows(5, 0x100000), 1u);
    l.rows = 50;
    EXPECT_EQ(l.FitRows(20 + 16 * 10 + 4, 0x100000), 10u);
}

TEST(ViewLayout, HitTestTable)
{
    view_layout l;
    l.rows = 4;
    struct Case {
        int x, y;
        view_layout::hit_pane pane;
        unsigned column, row;
        bool low;
    } cases[] = {
        {37, 21, view_layout::hit_hex, 0, 0, false},
        {37 + 8, 21, view_layout::hit_hex, 0, 0, true},
        {37 + 16, 21 + 16, view_layout::hit_hex, 1, 1, false},
        {103 + 1, 21, view_layout::hit_hex, 4, 0, false},
        {102, 21, view_layout::hit_hex, 3, 0, true}, // inside the gap: end of the group
        {10, 21, view_layout::hit_none, 0, 0, false},                   // address column
        {50, 19, view_layout::hit_none, 0, 0, false},                   // ruler
        {50, 20 + 64, view_layout::hit_none, 0, 0, false},              // below the rows
        {306 + 1 + 8 * 2, 21 + 32, view_layout::hit_char, 2, 2, true},  // char x(2)
    };
    ASSERT_EQ(l.CharX(0), 306);
    for (const Case& t : cases) {
        view_layout::hit h = l.HitTest(t.x, t.y);
        SCOPED_TRACE(testing::Message() << t.x << "," << t.y);
        EXPECT_EQ(h.pane, t.pane);
        if (t.pane == view_layout::hit_none) continue;
        EXPECT_EQ(h.column, t.column);
        EXPECT_EQ(h.row, t.row);
        EXPECT_EQ(h.low_nibble, t.low);
    }
}

TEST(ViewLayout, RangeRectsCutIntoRowPieces)
{
    view_layout l;
    l.rows = 8;
    l.chars_shown = false;
    // 5..40: rest of row 0, whole rows 1, then 32..40 of row 2.
    auto r = l.RangeRects(5, 40);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].left, l.CellX(5));
    EXPECT_EQ(r[0].right, l.CellX(16));
    EXPECT_EQ(r[0].top, l.RowTop(0));
    EXPECT_EQ(r[1].left, l.CellX(0));
    EXPECT_EQ(r[1].top, l.RowTop(1));
    EXPECT_EQ(r[1].bottom, l.RowTop(1) + 16);
    EXPECT_EQ(r[2].right, l.CellX(9));
    EXPECT_EQ(r[2].top, l.RowTop(2));

    l.chars_shown = true;
    // Whole rows 1 to 3 form a single hex block plus a single character block. With characters
    // shown, even one byte gives two rectangles.
    r = l.RangeRects(16, 63);
    ASSERT_EQ(r.size(), 2u); // one block of three rows, hex and characters
    EXPECT_EQ(r[0].bottom, l.RowTop(3) + 16);
    EXPECT_EQ(r[1].left, l.CharX(0));
    EXPECT_EQ(r[1].right, l.CharX(16));
    EXPECT_EQ(l.RangeRects(7, 7).size(), 2u);
}

// Worked example: 0x507 goes to its row start, 0x500, on the top row. 0xFF0 sits in the last
// screenful, so the top becomes 0x1000 - 0x40 = 0xFC0. With empty data the row start of p goes on
// the bottom row, so 0x40 gives 0x40 - 0x30 = 0x10 and 0x3F gives 0.
TEST(ViewArithmetic, TopForPositionTable)
{
    struct Case {
        unsigned p, top, visible, used, columns, rows, want;
    } cases[] = {
        {0x25, 0x20, 0x40, 0x1000, 16, 4, 0x20},    // on screen: the top stays
        {0x500, 0x20, 0x40, 0x1000, 16, 4, 0x500},  // elsewhere: on the top row
        {0x507, 0x20, 0x40, 0x1000, 16, 4, 0x500},
        {0xFF0, 0x0, 0x40, 0x1000, 16, 4, 0xFC0},   // last screenful: on the bottom row
        {0x10, 0x100, 0x0, 0x0, 16, 4, 0x0},        // empty data: from the start
        {0x3F, 0x100, 0x0, 0x0, 16, 4, 0x0},
        {0x40, 0x100, 0x0, 0x0, 16, 4, 0x10},
        {7, 0, 0, 0, 0, 0, 7},                      // zero columns and rows count as one
    };
    for (const Case& t : cases)
        EXPECT_EQ(top_for_position(t.p, t.top, t.visible, t.used, t.columns, t.rows), t.want)
            << std::hex << t.p << " top " << t.top;
}

// Sign +1 adds n to the cursor, -1 subtracts it without going below 0, and 0 takes n as an address
// minus the display offset. Every result is clamped to capacity - 1, and a capacity of 0 gives 0.
TEST(ViewArithmetic, JumpTargetTable)
{
    struct Case {
        int sign;
        long long n;
        unsigned cursor, capacity, offset, want;
    } cases[] = {
        {+1, 0x10, 0x20, 0x100, 0, 0x30},
        {-1, 0x40, 0x20, 0x100, 0, 0},
        {0, 0x100, 0x20, 0x1000, 0x80, 0x80},
        {0, 0x40, 0x20, 0x1000, 0x80, 0},
        {+1, 0xFFFFFFFF, 0x20, 0x100, 0, 0xFF},       // no wrap past 4 GiB
        {0, 0x5000, 0, 0x100, 0, 0xFF},
        {0, -1, 0, 0x100, 0, 0xFF},                   // taken as 0xFFFFFFFF
        {0, 0x10, 0, 0, 0, 0},                        // zero capacity
        {+1, 1, 0, 0, 0, 0},
    };
    for (const Case& t : cases)
        EXPECT_EQ(jump_target(t.sign, t.n, t.cursor, t.capacity, t.offset), t.want)
            << t.sign << " " << std::hex << t.n;
}

TEST(ViewArithmetic, ScrollTopsStayInsideTheBuffer)
{
    // 0x100 bytes, 16 columns, 4 rows: the last top is 0xC0.
    EXPECT_EQ(scroll_down_top(0, 1, 16, 4, 0x100, 0x100, true), 0x10u);
    EXPECT_EQ(scroll_down_top(0, 100, 16, 4, 0x100, 0x100, true), 0xC0u);
    EXPECT_EQ(scroll_down_top(0xC0, 1, 16, 4, 0x100, 0x100, true), 0xC0u);
    // With the flag false, the bound comes from the used size 0x35 rather than the capacity, and
    // the top stops at row 0x30.
    EXPECT_EQ(scroll_down_top(0, 100, 16, 4, 0x100, 0x35, false), 0x30u);
    // 0x7FFFFFFF rows of 16 bytes exceed 32 bits. The result still stops at the last top,
    // 0xFFFFFFC0.
    EXPECT_EQ(scroll_down_top(0, 0x7FFFFFFF, 16, 4, 0xFFFFFFFF, 0, true), 0xFFFFFFC0u);
    EXPECT_EQ(scroll_down_top(0, 2, 0, 4, 0x100, 0x100, true), 2u); // column count 0 counts as 1

    // Scrolling up moves the top back by whole rows, never below 0, even for a huge count.
    EXPECT_EQ(scroll_up_top(0x40, 1, 16), 0x30u);
    EXPECT_EQ(scroll_up_top(0x40, 100, 16), 0u);
    EXPECT_EQ(scroll_up_top(0x40, 0xFFFFFFFF, 16), 0u);
}

TEST(ViewArithmetic, AddressAndPageDigits)
{
    // The digits of the highest address shown: capacity - 1 + the display offset.
    struct Case {
        unsigned capacity, offset;
        int want;
    } cases[] = {
        {0x10, 0, 4},
        {256, 0, 4},
        {0x100000, 0, 5},
        {0x1000000, 0, 6},
        {0x10000000, 0, 7},
        {0, 0, 8},
        {0xFFFFFFFF, 0, 8},
        {0x10, 0xFFF0, 4},            // 0xFFFF
        {0x10, 0xFFF1, 5},            // 0x10000
        {0x100000, 0x08000000, 7},    // an image linked at 0x08000000: 0x080FFFFF
        {0x100000, 0x10000000, 8},    // 0x100FFFFF
        {0x100000, 0xFFF00000, 8},    // 0xFFFFFFFF
        {0x100000, 0xFFF00001, 8},    // past 0xFFFFFFFF: 32-bit addresses go on from 0
        {0xFFFFFFFF, 0xFFFFFFFF, 8},
        {0x1000000, 0xFFE00000, 8},   // 0xFFE00000 to 0xFFFFFFFF, then 0 to 0xDFFFFF
        {0, 0x08000000, 8},
    };
    for (const Case& t : cases)
        EXPECT_EQ(address_digits_for_capacity(t.capacity, t.offset), t.want) << std::hex << t.capacity << " + " << t.offset;
    // The expected page digits match the hex digit count of count - 1, with 0 and 1 giving none.
    EXPECT_EQ(page_digits_for_count(1), 0);
    EXPECT_EQ(page_digits_for_count(0), 0);
    EXPECT_EQ(page_digits_for_count(3), 1);
    EXPECT_EQ(page_digits_for_count(0x11), 2);
}
