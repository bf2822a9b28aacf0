// The colour dialog's 16 custom colours, offered from the colours a list uses.
#pragma once
#include <windows.h>
#include <vector>

namespace tarno {
namespace mfc {
namespace list_control {

const size_t custom_color_count = 16;

// Slot 0 takes colors[0] (the initial colour); the other distinct colours follow
// in ascending order, as many as fit. Slots past them keep what they held, so the
// array also remembers the dialog's own custom colours between calls.
void fill_custom_colors(const std::vector<COLORREF>& colors, COLORREF (&custom)[custom_color_count]);

} // namespace list_control
} // namespace mfc
} // namespace tarno
