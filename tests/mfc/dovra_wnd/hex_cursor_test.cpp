/*
 * Exercises hex_cursor, a position in a grid of columns by rows of byte cells that also records
 * whether the high or the low nibble is current. An index is row times columns plus column, so the
 * grid size must be set before the cursor is placed. The tests check each move's boolean result,
 * the resulting cell and nibble, clamping of out-of-range positions, and how SetGeometry refits
 * the cursor when the grid changes.
 */
#include "mfc/dovra_wnd/hex_cursor.h"

#include <gtest/gtest.h>

using tarno::mfc::dovra_wnd::hex_cursor;

namespace {

// With 16 columns index 20 is column 4 of row 1, so columns and rows are assigned before SetIndex
// splits the index.
hex_cursor grid(unsigned columns, unsigned rows, unsigned index, bool low)
{
    hex_cursor c;
    c.columns = columns;
    c.rows = rows;
    c.SetIndex(index, low);
    return c;
}

} // namespace

// The grid below has 64 cells. With n = 1 the moves go nibble by nibble (5 high, 5 low, 6 high); n
// = 16 moves a whole line and keeps the nibble; a refused move returns false and leaves the index.
TEST(HexCursor, StepsAndMovesTable)
{
    enum op { step_back, step_forward, move_back, move_forward };
    struct Case {
        unsigned index;
        bool low;
        op what;
        unsigned n;
        bool moved;
        unsigned want_index;
        bool want_low;
    } cases[] = {
        // Nibble walking with n = 1.
        {5, false, move_forward, 1, true, 5, true},
        {5, true, move_forward, 1, true, 6, false},
        {5, false, move_back, 1, true, 4, true},
        {5, true, move_back, 1, true, 5, false},
        {0, false, move_back, 1, false, 0, false},
        {63, true, move_forward, 1, false, 63, true},
        {63, false, move_forward, 1, true, 63, true},
        // Line moves keep the nibble.
        {20, true, move_back, 16, true, 4, true},
        {4, true, move_back, 16, false, 4, true},
        {40, false, move_forward, 16, true, 56, false},
        {48, true, move_forward, 16, false, 48, true},
        // Byte steps always land on the high nibble.
        {0, true, step_back, 0, false, 0, true},
        {7, true, step_back, 0, true, 6, false},
        {62, true, step_forward, 0, true, 63, false},
        {63, true, step_forward, 0, false, 63, false},
    };
    for (const Case& t : cases) {
        hex_cursor c = grid(16, 4, t.index, t.low);
        bool moved = false;
        switch (t.what) {
        case step_back: moved = c.StepBack(); break;
        case step_forward: moved = c.StepForward(); break;
        case move_back: moved = c.MoveBack(t.n); break;
        case move_forward: moved = c.MoveForward(t.n); break;
        }
        SCOPED_TRACE(testing::Message() << "index " << t.index << " op " << t.what << " n " << t.n);
        EXPECT_EQ(moved, t.moved);
        EXPECT_EQ(c.Index(), t.want_index);
        EXPECT_EQ(c.low_nibble, t.want_low);
        EXPECT_LT(c.column, 16u);
        EXPECT_LT(c.row, 4u);
    }
}

TEST(HexCursor, MovesRememberThePreviousCellAndClamp)
{
    // Index 17 is column 1 of row 1, so one line forward reaches row 2 and leaves 1, 1 as the
    // previous cell.
    hex_cursor c = grid(16, 4, 17, false);
    c.MoveForward(16);
    EXPECT_EQ(c.previous_column, 1u);
    EXPECT_EQ(c.previous_row, 1u);
    EXPECT_EQ(c.row, 2u);

    // Out-of-range coordinates are clamped: column 40 becomes 15 and row 9 becomes 3 in the 16 by
    // 4 grid.
    c.SetColRow(40, 9, true);
    EXPECT_EQ(c.column, 15u);
    EXPECT_EQ(c.row, 3u);
    c.SetIndex(1000, false);
    EXPECT_EQ(c.row, 3u);
}

TEST(HexCursor, GeometryKeepsTheCursorInsideTheNewGrid)
{
    // Index 150 in 16 by 10 is column 6 of row 9. Four rows hold only 64 cells, so the cursor goes
    // to the last cell on the high nibble, while index 63 still fits and keeps its nibble.
    struct Case {
        unsigned columns, rows, index;
        bool low;
        unsigned new_columns, new_rows;
        unsigned want_column, want_row;
        bool want_low;
    } cases[] = {
        {16, 10, 150, true, 16, 20, 6, 9, true},   // grows: the cell stays
        {16, 10, 150, true, 16, 4, 15, 3, false},  // shrinks below the cursor: the last cell
        {16, 10, 63, true, 16, 4, 15, 3, true},    // exactly the last cell still fits
        {16, 10, 20, false, 8, 10, 4, 2, false},   // fewer columns: same index, split anew
        {16, 10, 150, false, 0, 0, 0, 0, false},   // zero counts as one
    };
    for (const Case& t : cases) {
        hex_cursor c = grid(t.columns, t.rows, t.index, t.low);
        c.SetGeometry(t.new_columns, t.new_rows);
        SCOPED_TRACE(testing::Message() << t.index << " -> " << t.new_columns << "x" << t.new_rows);
        EXPECT_EQ(c.column, t.want_column);
        EXPECT_EQ(c.row, t.want_row);
        EXPECT_EQ(c.low_nibble, t.want_low);
        EXPECT_LT(c.Index(), c.CellCount());
    }
}
