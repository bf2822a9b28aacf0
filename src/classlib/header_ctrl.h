// CHeaderCtrl: the system header control (column headings).
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "classlib/wnd.h"

// Wraps a WC_HEADERA window; each member sends one header message and casts the answer without
// checks of its own.
class CHeaderCtrl : public CWnd {
public:
    using CWnd::Create;
    // The using declaration keeps CWnd's other Create overloads visible beside this one.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(WC_HEADERA, nullptr, style, rect, parent, id);
    }
    int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
    // The item record goes to the control by pointer; the answer is the new item's index, or -1 on
    // failure.
    int InsertItem(int index, HDITEMA* item) { return static_cast<int>(SendMessage(HDM_INSERTITEMA, index, reinterpret_cast<LPARAM>(item))); }
    BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(HDM_DELETEITEM, index)); }
    BOOL GetItem(int index, HDITEMA* item) const { return static_cast<BOOL>(SendMessage(HDM_GETITEMA, index, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(int index, HDITEMA* item) { return static_cast<BOOL>(SendMessage(HDM_SETITEMA, index, reinterpret_cast<LPARAM>(item))); }
    BOOL GetItemRect(int index, RECT* rect) const { return static_cast<BOOL>(SendMessage(HDM_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect))); }
};
