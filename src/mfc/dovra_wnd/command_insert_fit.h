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

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
