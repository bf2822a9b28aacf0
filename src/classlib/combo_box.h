// CComboBox: the system combo box.
#pragma once
#include "classlib/wnd.h"

// Wraps the system COMBOBOX class with thin calls that each send one CB_ message and cast the
// LRESULT, so failures come back as the control's own codes, such as CB_ERR. GetLBText first asks
// for the item's length and answers an empty string when that length is negative, as it is for a
// bad index. It then reads into a buffer one character longer for the terminator and releases it
// at the copied length, or at zero on failure. Item data is one DWORD_PTR per item.
class CComboBox : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create("COMBOBOX", nullptr, style, rect, parent, id);
    }
    int AddString(const char* text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int InsertString(int index, const char* text)
    {
        return static_cast<int>(SendMessage(CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(int index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, index)); }
    CString GetLBText(int index) const
    {
        int length = static_cast<int>(SendMessage(CB_GETLBTEXTLEN, index));
        if (length < 0)
            return CString();
        CString text;
        int got = static_cast<int>(SendMessage(CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.GetBufferSetLength(length + 1))));
        text.ReleaseBuffer(got < 0 ? 0 : got);
        return text;
    }
    int FindStringExact(int start, const char* text) const
    {
        return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, start, reinterpret_cast<LPARAM>(text)));
    }
    int SetItemData(int index, DWORD_PTR data) { return static_cast<int>(SendMessage(CB_SETITEMDATA, index, data)); }
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, index)); }
};
