// Where the main frame opens: beside the other running instances when there is
// room, else where it was last closed; and never off every monitor.
#pragma once
#include <windows.h>

#include <vector>

namespace dovra {

// stored: the rectangle from the settings. others: the frames of the other
// instances. The new frame goes to the right of the rightmost one when it fits on
// the virtual screen, else to the left of the leftmost one when that stays right of
// 0, taking that frame's top, width and height; otherwise `stored` stands.
RECT place_beside_instances(const RECT& stored, const std::vector<RECT>& others, int virtual_screen_width);

// A rectangle that shows too little of itself on every monitor (a monitor removed
// since it was stored) moves to the top-left of the first monitor, shrunk to fit.
RECT bring_onto_screen(const RECT& rect, const std::vector<RECT>& monitors);

// The work areas of the monitors, the primary first.
std::vector<RECT> monitor_work_areas();

// Where a frame whose stored rectangle is `stored` opens: beside the other running
// instances (of either program) and on a monitor.
RECT frame_rect_beside_instances(const RECT& stored);

// The window's normal (restored) rectangle in screen coordinates, also while it is
// minimised or maximised; false when it cannot be read.
bool normal_window_rect(HWND window, RECT& rect);

} // namespace dovra
