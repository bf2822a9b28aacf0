// Finding the views of the other running instances of the program: the
// "dovra#Control" windows inside every "dovra#MainFrame" window but this one's.
#pragma once
#include <windows.h>

#include <vector>

namespace dovra {

extern const char main_frame_class_name[]; // "dovra#MainFrame"

// EnumWindows callback; lparam is a std::vector<HWND>* that receives the views.
BOOL CALLBACK EnumInstanceViewsProc(HWND window, LPARAM list);

// The views of the other instances (this program's main window left out).
std::vector<HWND> other_instance_views();

} // namespace dovra
