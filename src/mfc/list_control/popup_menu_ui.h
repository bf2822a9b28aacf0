// Command-state update of a popup menu that a child window opens: frame windows
// get this from the class library on WM_INITMENUPOPUP, child windows call this
// from their own WM_INITMENUPOPUP handler.
#pragma once
#include <windows.h>

class CWnd;

namespace tarno {
namespace mfc {
namespace list_control {

// Runs the update handlers (enable, check, radio, text) of every item of the
// popup through the window's command routing. Items without a handler keep
// their state; a sub-menu entry is updated through its sub-menu's first item
// but never enabled or disabled by it.
void UpdatePopupMenuUI(CWnd* window, HMENU popup);

} // namespace list_control
} // namespace mfc
} // namespace tarno
