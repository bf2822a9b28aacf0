// CEdit: the system edit control.
#pragma once
#include "classlib/wnd.h"

class CEdit : public CWnd {
public:
    using CWnd::Create;
    // The window class "EDIT" is the system edit control. The using declaration keeps CWnd's other
    // Create overloads visible beside this one.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create("EDIT", nullptr, style, rect, parent, id);
    }
    void SetSel(int start, int end, BOOL no_scroll = FALSE)
    {
        // Start and end are character positions. EM_SCROLLCARET then brings the caret into view
        // unless no_scroll is set.
        SendMessage(EM_SETSEL, start, end);
        if (!no_scroll)
            SendMessage(EM_SCROLLCARET);
    }
    void GetSel(int& start, int& end) const
    {
        DWORD s = 0, e = 0;
        // EM_GETSEL fills two DWORDs through the pointers in wParam and lParam, and they are
        // copied out as ints.
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        start = static_cast<int>(s);
        end = static_cast<int>(e);
    }
    void ReplaceSel(const char* text, BOOL can_undo = FALSE)
    {
        // When can_undo is true, the replacement can be undone.
        SendMessage(EM_REPLACESEL, can_undo, reinterpret_cast<LPARAM>(text));
    }
    void SetLimitText(UINT limit) { SendMessage(EM_LIMITTEXT, limit); }
    BOOL SetReadOnly(BOOL read_only = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, read_only)); }
    // Tab stops of a multi-line edit, in dialog units: one every `every` units, or
    // the given list.
    BOOL SetTabStops(int every) { return SetTabStops(1, &every); }
    BOOL SetTabStops(int count, const int* stops)
    {
        // The first count entries of stops are read. The one-argument overload passes a count of
        // one, which spaces the stops evenly.
        return static_cast<BOOL>(SendMessage(EM_SETTABSTOPS, count, reinterpret_cast<LPARAM>(stops)));
    }
};
