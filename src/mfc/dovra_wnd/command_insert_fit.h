// Whether an insert fits a fixed-capacity buffer. Paste and replace ask before
// they delete the selection or the match, so that a failing insert changes nothing.
#pragma once

namespace tarno {
namespace mfc {
namespace dovra_wnd {

// used: the used size once the bytes to be removed are gone. An insert at a
// position past the used size first fills the gap, so both the gap and the new
// bytes must fit. False for an empty insert.
bool command_insert_fits(unsigned used, unsigned capacity, unsigned position, unsigned length);

// A paste of length bytes: with a selection it replaces the selected bytes (first
// to last, limited to the data) and goes to first, else it goes to the cursor.
// position tells where; true when the paste fits once the selection is gone.
bool command_paste_fits(unsigned used, unsigned capacity, bool selection, unsigned first, unsigned last,
                        unsigned cursor, unsigned length, unsigned& position);

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
