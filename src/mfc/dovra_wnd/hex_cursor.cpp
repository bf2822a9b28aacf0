/*
 * Moves a cursor over a columns-by-rows grid of byte cells, each split into a high and a low hex
 * digit. Each move saves the old cell, sets column and row from a linear index or directly, and
 * clamps each axis to the grid. SetGeometry re-maps the linear index when the grid changes.
 */
#include "mfc/dovra_wnd/hex_cursor.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

void hex_cursor::Remember()
{
    previous_column = column;
    previous_row = row;
}

void hex_cursor::Clamp()
{
    // A zero-sized grid would otherwise wrap to 0xFFFFFFFF.
    unsigned last_column = columns ? columns - 1 : 0;
    unsigned last_row = rows ? rows - 1 : 0;
    if (column > last_column) column = last_column;
    if (row > last_row) row = last_row;
}

bool hex_cursor::SetIndex(unsigned index, bool low)
{
    Remember();
    unsigned cols = columns ? columns : 1;
    // Clamp works per axis: with 16 columns and 1 row, index 35 gives column 3, row 2, clamped to
    // row 0, so cell 3.
    column = index % cols;
    row = index / cols;
    Clamp();
    low_nibble = low;
    return true;
}

bool hex_cursor::SetColRow(unsigned new_column, unsigned new_row, bool low)
{
    Remember();
    column = new_column;
    row = new_row;
    Clamp();
    low_nibble = low;
    return true;
}

bool hex_cursor::StepBack()
{
    unsigned index = Index();
    if (index == 0) return false;
    SetIndex(index - 1, false);
    return true;
}

bool hex_cursor::MoveBack(unsigned n)
{
    // From a low nibble, one step back only moves to the same cell's high nibble; a whole-cell
    // step back lands on the low nibble.
    if (n == 1 && low_nibble) {
        Remember();
        low_nibble = false;
        return true;
    }
    unsigned index = Index();
    if (index < n) return false;
    SetIndex(index - n, n == 1 ? true : low_nibble);
    return true;
}

bool hex_cursor::StepForward()
{
    // This is cleared before the bounds check, so at the last cell the cursor still moves to the
    // high nibble while false is returned.
    low_nibble = false;
    unsigned index = Index();
    if (index + 1 >= CellCount()) return false;
    SetIndex(index + 1, false);
    return true;
}

bool hex_cursor::MoveForward(unsigned n)
{
    if (n == 1 && !low_nibble) {
        Remember();
        low_nibble = true;
        return true;
    }
    unsigned index = Index();
    // Widened so that index + n cannot wrap past zero.
    if (static_cast<unsigned long long>(index) + n >= CellCount()) return false;
    SetIndex(index + n, n == 1 ? false : low_nibble);
    return true;
}

void hex_cursor::SetGeometry(unsigned new_columns, unsigned new_rows)
{
    if (new_columns == 0) new_columns = 1;
    if (new_rows == 0) new_rows = 1;
    unsigned index = Index();
    unsigned last = new_columns * new_rows - 1;
    bool low = low_nibble;
    // The index is taken in the old grid: 16x4 at index 50 into 8x2 gives last 15, so column 7,
    // row 1.
    if (index > last) {
        index = last;
        low = false;
    }
    columns = new_columns;
    rows = new_rows;
    Remember();
    column = index % columns;
    row = index / columns;
    low_nibble = low;
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
