// CListBox: the system list box.
#pragma once
#include "classlib/wnd.h"

// Wraps the LISTBOX window class; each member sends one LB_ message, so error answers such as
// LB_ERR come straight from the control.
class CListBox : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create("LISTBOX", nullptr, style, rect, parent, id);
    }
    // Returns the index where the string landed, which in a sorted list need not be the last one.
    int AddString(const char* text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int InsertString(int index, const char* text)
    {
        return static_cast<int>(SendMessage(LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(int index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, index)); }
    CString GetText(int index) const
    {
        // The length excludes the terminating null and is LB_ERR, a negative value, for a bad
        // index; the buffer below is made one longer to hold the null.
        int length = static_cast<int>(SendMessage(LB_GETTEXTLEN, index));
        if (length < 0)
            return CString();
        CString text;
        int got = static_cast<int>(SendMessage(LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.GetBufferSetLength(length + 1))));
        // ReleaseBuffer gets the copied count, so an error answer yields an empty string instead
        // of a negative length.
        text.ReleaseBuffer(got < 0 ? 0 : got);
        return text;
    }
    int SetItemData(int index, DWORD_PTR data) { return static_cast<int>(SendMessage(LB_SETITEMDATA, index, data)); }
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, index)); }
    // Width in pixels the list scrolls over horizontally (WS_HSCROLL lists).
    void SetHorizontalExtent(int extent) { SendMessage(LB_SETHORIZONTALEXTENT, extent); }
    // The extent is 0 until SetHorizontalExtent is called, and the list scrolls sideways only when
    // it is wider than the control.
    int GetHorizontalExtent() const { return static_cast<int>(SendMessage(LB_GETHORIZONTALEXTENT)); }
};
