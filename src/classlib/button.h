// CButton: push buttons, check boxes and radio buttons.
#pragma once
#include "classlib/wnd.h"

// Wraps the system BUTTON class: Create passes the caption and style to CWnd::Create, and the
// check state is read and set through BM_GETCHECK and BM_SETCHECK.
class CButton : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create("BUTTON", caption, style, rect, parent, id);
    }
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, check); }
};
