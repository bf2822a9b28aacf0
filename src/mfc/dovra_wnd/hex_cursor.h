// The hex view's cursor: a cell of the visible grid (column, row relative to the
// top of the view) and which of the byte's two hex digits it stands on.
#pragma once

namespace tarno {
namespace mfc {
namespace dovra_wnd {

struct hex_cursor {
    unsigned column = 0;
    unsigned previous_column = 0;
    unsigned row = 0;
    unsigned previous_row = 0;
    bool low_nibble = false;
    unsigned columns = 16; // copy of the view's bytes per line
    unsigned rows = 1;     // copy of the view's visible rows

    // ---- position ----
    unsigned Index() const { return row * columns + column; }
    unsigned CellCount() const { return rows * columns; }

    // ---- moves; each remembers the previous cell and clamps to the grid ----
    bool SetIndex(unsigned index, bool low);
    bool SetColRow(unsigned new_column, unsigned new_row, bool low);
    // One byte back, landing on the high nibble; false at cell 0.
    bool StepBack();
    // n cells back; with n = 1 this walks nibble by nibble.
    bool MoveBack(unsigned n);
    // One byte forward, landing on the high nibble; false at the last cell.
    bool StepForward();
    // n cells forward; with n = 1 this walks nibble by nibble.
    bool MoveForward(unsigned n);

    // ---- geometry ----
    // Takes a new grid and keeps the cursor on a cell inside it: the cell index
    // is kept where it fits, else the last cell is taken (high nibble).
    void SetGeometry(unsigned new_columns, unsigned new_rows);

private:
    void Remember();
    void Clamp();
};

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
