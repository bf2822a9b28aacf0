// Private messages of the application's view, sent by its frame, its tools and the
// views of other instances.
#pragma once
#include <windows.h>

const UINT WM_VIEW_JUMP = 0x560; // wParam 1 absolute, 2 relative (| 4: report as synced); lParam the address
const UINT WM_VIEW_LINK = 0x561;
const UINT WM_VIEW_COMPARE_BEGIN = 0x562;
const UINT WM_VIEW_SCROLL_TO = 0x564;
const UINT WM_VIEW_FIND_DATA = 0x565; // lParam points into the sender: this process only
const UINT WM_VIEW_FIND_TEXT = 0x566; // the same
const UINT WM_VIEW_SELECT = 0x567;    // wParam start, lParam length
