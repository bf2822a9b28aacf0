// Pixel geometry of the hex view: where the address column, the hex cells and the
// characters go, how wide the whole line is, which cell lies under a point and
// which rectangles cover a run of cells. Plain arithmetic on the display settings,
// so that it can be checked without a window.
#pragma once
#include <vector>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

struct view_rect {
    int left, top, right, bottom;
};

struct view_layout {
    // ---- display settings ----
    int char_width = 8;       // cw
    int line_height = 16;     // lh
    int line_spacing = 0;     // vs
    int left_margin = 3;
    int top_margin = 4;
    int group_gap = 2;        // sp
    int char_gap = 5;         // between the hex and the character column
    unsigned columns = 16;
    unsigned group_size = 4;  // g
    unsigned rows = 1;        // visible rows
    bool address_shown = true;
    bool chars_shown = true;
    int address_digits = 4;
    int page_digits = 0;

    // ---- columns ----
    unsigned Columns() const { return columns ? columns : 1; }
    unsigned Group() const { return group_size ? group_size : 1; }
    int AddressWidth() const { return address_shown ? (page_digits + address_digits) * char_width : 0; }
    int RulerHeight() const { return address_shown ? line_height : 0; }
    // Left edge of the two hex digits of column i; CellX(columns) ends the hex column.
    int CellX(unsigned i) const;
    int HexLeft() const { return left_margin + group_gap / 2 + AddressWidth(); }
    int HexRight() const { return CellX(Columns()) - group_gap / 2; }
    int CharX(unsigned i) const { return CellX(Columns()) + char_gap + static_cast<int>(i) * char_width; }
    // Width of everything on a line, for horizontal scrolling.
    int TotalWidth() const;

    // ---- rows ----
    int LinePitch() const { return line_height + line_spacing; }
    int DataTop() const { return top_margin + line_spacing + RulerHeight(); }
    int RowTop(unsigned r) const { return DataTop() + static_cast<int>(r) * LinePitch(); }
    int DataBottom() const { return RowTop(rows); }
    // Rows that fit a client height (at least 1), never more than needed to show
    // `capacity` bytes; extra rows are added only while they fit.
    unsigned FitRows(int client_height, unsigned long long capacity) const;

    // ---- hit testing; x and y are in painting coordinates (scroll already added) ----
    enum hit_pane { hit_none, hit_hex, hit_char };
    struct hit {
        hit_pane pane = hit_none;
        unsigned column = 0;   // unclamped
        unsigned row = 0;
        bool low_nibble = false;
    };
    hit HitTest(int x, int y) const;

    // ---- rectangles of the view-relative cell range [a, b] (painting coordinates) ----
    // Each piece gives its hex rectangle, followed by its character rectangle when
    // the character column is shown.
    std::vector<view_rect> RangeRects(unsigned a, unsigned b) const;
};

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
