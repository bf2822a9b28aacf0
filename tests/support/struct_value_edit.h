// The user's way of editing a member's value in a struct view, shared by the
// window tests of both programs' struct panes.
#pragma once
#include "mfc/struct_control/struct_view_wnd.h"
#include "test_support.h"

// Selects the item, clicks its value column and types the text, ended with Enter.
// False when no edit box opened.
inline bool edit_struct_value(tarno::mfc::struct_control::CStructViewWnd& view, HTREEITEM item, const char* text)
{
    auto& tree = view.GetTreeCtrl();
    tree.SelectItem(item);
    RECT r = {};
    TreeView_GetItemRect(tree.GetSafeHwnd(), item, &r, FALSE);
    // Just inside the value column, right of the name column.
    const int x = view.column_widths().at(0) + 10;
    const LPARAM at = MAKELPARAM(x, (r.top + r.bottom) / 2);
    tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    tree.SendMessage(WM_LBUTTONUP, 0, at);
    testing_support::pump_messages();
    if (!tree.IsEditing())
        return false;
    tree.edit_box().SetWindowText(text);
    ::SendMessageA(tree.edit_box().GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 1);
    testing_support::pump_messages();
    return true;
}
