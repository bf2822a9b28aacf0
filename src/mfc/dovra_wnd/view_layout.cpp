/*
 * Turns the view_layout settings into pixel positions. CellX places the hex cells, with a gap
 * after each group. TotalWidth adds up a whole line for horizontal scrolling. FitRows picks a row
 * count for a client height. HitTest maps a point back to a cell and nibble, and RangeRects covers
 * a run of cells with one rectangle per pane and piece. All of these are const, so the layout
 * changes only when a caller stores the rows that FitRows returns.
 */
#include "mfc/dovra_wnd/view_layout.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

int view_layout::CellX(unsigned i) const
{
    // Hex cells start one whole group_gap after the margin and the address; an odd gap loses a
    // pixel in 2 * (group_gap / 2). Each cell then gains one group_gap for every whole group
    // before it and takes two character widths. With the defaults, i = 5 gives 3 + 2 + 32 + 2 + 80
    // = 119.
    return left_margin + 2 * (group_gap / 2) + AddressWidth() + group_gap * static_cast<int>(i / Group()) +
           2 * char_width * static_cast<int>(i);
}

int view_layout::TotalWidth() const
{
    int digits = address_shown ? address_digits : 0;
    int c = chars_shown ? static_cast<int>(Columns()) : 0;
    int gapc = chars_shown ? char_gap : 0;
    int groups = (address_shown ? 1 : 0) + static_cast<int>(Columns() / Group());
    // One group_gap is counted for the address column and one per whole group, and each column
    // takes two hex digits. With the defaults: (4 + 32 + 16) * 8 + 3 + 5 + 5 * 2 + 5 = 439.
    return (digits + 2 * static_cast<int>(Columns()) + c) * char_width + left_margin + gapc + groups * group_gap + 5;
}

unsigned view_layout::FitRows(int client_height, unsigned long long capacity) const
{
    // Works on a copy, so row counts can be tried without touching this layout; a row count of 0
    // starts at 1.
    view_layout probe = *this;
    if (probe.rows == 0) probe.rows = 1;
    while (probe.DataBottom() + top_margin > client_height && probe.rows > 1) --probe.rows;
    while (probe.DataBottom() + top_margin < client_height) {
        // Stops adding rows once the rows already hold capacity bytes, so a small capacity gets no
        // empty rows; the product is taken in 64 bits.
        if (static_cast<unsigned long long>(probe.rows) * Columns() >= capacity) break;
        ++probe.rows;
        if (probe.DataBottom() + top_margin > client_height) {
            --probe.rows;
            break;
        }
    }
    return probe.rows;
}

view_layout::hit view_layout::HitTest(int x, int y) const
{
    hit result;
    // A y on the top or bottom edge of the data area, or outside it, hits nothing.
    if (!(DataTop() < y && y < DataBottom())) return result;
    const int cw = char_width > 0 ? char_width : 1;
    const int half = address_shown ? group_gap / 2 : 0;
    const unsigned row = static_cast<unsigned>((y - DataTop()) / (LinePitch() > 0 ? LinePitch() : 1));
    const int hex_left = HexLeft();
    const int hex_end = CellX(Columns());
    if (hex_left < x && x < hex_end - group_gap / 2) {
        const unsigned g = Group();
        const int w = group_gap + static_cast<int>(g) * cw * 2;
        // k is the group under x; each group is its digits plus one group_gap wide. d is the digit
        // inside that group, clamped to its 2 * g digits, and an odd d is the low nibble. With the
        // defaults (w = 66, hex_left = 36, half = 1), x = 110 gives k = 1 and d = (110 - 66 - 37)
        // / 8 = 0, so column 4, high nibble.
        const int k = (x - hex_left - half) / w;
        int d = (x - w * k - hex_left - half) / cw;
        if (d > static_cast<int>(2 * g - 1)) d = static_cast<int>(2 * g - 1);
        if (d < 0) d = 0;
        result.pane = hit_hex;
        result.column = g * static_cast<unsigned>(k) + static_cast<unsigned>(d) / 2;
        result.row = row;
        result.low_nibble = (d % 2) != 0;
        return result;
    }
    const int char_left = hex_end + char_gap;
    if (chars_shown && char_left < x && x < char_left + static_cast<int>(Columns()) * cw) {
        // The column is x less the hex end, the gap and half, over the character width; a negative
        // result counts as column 0. A character hit always reports low_nibble.
        int column = (x - char_gap - hex_end - half) / cw;
        result.pane = hit_char;
        result.column = column < 0 ? 0 : static_cast<unsigned>(column);
        result.row = row;
        result.low_nibble = true;
    }
    return result;
}

std::vector<view_rect> view_layout::RangeRects(unsigned a, unsigned b) const
{
    // An empty range (a > b) gives no rectangles.
    std::vector<view_rect> rects;
    const unsigned cols = Columns();
    // Each pass covers one piece that is a single rectangle per pane: the tail of a partly covered
    // row, a block of whole rows, or the head of the last row. With 16 columns, a = 5 and b = 40
    // give the pieces 5..15, 16..31 and 32..40.
    while (a <= b) {
        unsigned first_column = a % cols;
        unsigned first_row = a / cols;
        unsigned last;
        if (first_column != 0) {
            // The rest of this row, or up to b.
            last = first_row * cols + cols - 1;
            if (last > b) last = b;
        } else if (b - a + 1 >= cols) {
            // As many whole rows as fit before b.
            last = a + ((b - a + 1) / cols) * cols - 1;
        } else {
            last = b;
        }
        unsigned last_row = last / cols;
        // A piece that spans several rows is made of whole rows, so it ends at the last column.
        unsigned last_column = (first_row == last_row) ? last % cols : cols - 1;
        int top = RowTop(first_row);
        int bottom = RowTop(last_row) + line_height;
        rects.push_back({CellX(first_column), top, CellX(last_column + 1), bottom});
        if (chars_shown) rects.push_back({CharX(first_column), top, CharX(last_column + 1), bottom});
        // At the largest unsigned value, last + 1 would wrap to 0 and the loop would never end.
        if (last == 0xFFFFFFFFu) break;
        a = last + 1;
    }
    return rects;
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
