// Window-test helpers of the control libraries: a shared visible host, a list
// window fixture, and answering the modal dialogs and boxes a control opens.
#pragma once
#include "classlib/test_host.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <commctrl.h>
#include <functional>

namespace list_test {

const UINT list_id = 100;

// One visible host for the whole program: hiding or destroying a visible
// top-level window costs Wine seconds without a window manager.
inline CTestHost& shared_host()
{
    static CTestHost host;
    if (!host.GetSafeHwnd()) {
        INITCOMMONCONTROLSEX init = {sizeof init, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&init);
        host.CreateHost(480, 300);
    }
    host.clear();
    host.on_notify = nullptr;
    return host;
}

template <class List>
struct list_window {
    CTestHost& host = shared_host();
    List list;

    explicit list_window(DWORD extra_style = LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS)
    {
        RECT rect = {0, 0, 480, 300};
        list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | extra_style, rect, &host, list_id);
        list.SetFocus();
    }
    ~list_window()
    {
        list.DestroyWindow();
    }

    // Centre of a cell in list client coordinates.
    POINT cell_point(int row, int column)
    {
        RECT r = {};
        if (column == 0) {
            ListView_GetItemRect(list.GetSafeHwnd(), row, &r, LVIR_LABEL);
        } else {
            ListView_GetSubItemRect(list.GetSafeHwnd(), row, column, LVIR_BOUNDS, &r);
        }
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void double_click(int row, int column)
    {
        const POINT p = cell_point(row, column);
        list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        testing_support::pump_messages();
    }
    void key(UINT vk, HWND to = nullptr)
    {
        ::SendMessageA(to ? to : list.GetSafeHwnd(), WM_KEYDOWN, vk, 1);
        testing_support::pump_messages();
    }
};

// Runs `answer` on the next dialog or message box this thread shows (found by
// a timer while the modal loop runs), e.g. to fill it in and press OK.
inline std::function<void(HWND)>& pending_answer()
{
    static std::function<void(HWND)> answer;
    return answer;
}
inline BOOL CALLBACK answer_dialog(HWND window, LPARAM)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, "#32770") != 0 || !IsWindowVisible(window) || !pending_answer())
        return TRUE;
    auto answer = pending_answer();
    pending_answer() = nullptr;
    answer(window);
    return FALSE;
}
inline void CALLBACK answer_timer(HWND, UINT, UINT_PTR id, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), answer_dialog, 0);
    if (!pending_answer())
        KillTimer(nullptr, id);
}
inline void answer_next_dialog(std::function<void(HWND)> answer)
{
    pending_answer() = answer;
    SetTimer(nullptr, 0, 50, answer_timer);
}

} // namespace list_test
