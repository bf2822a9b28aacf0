// CSpinButtonCtrl: the system up-down control.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "classlib/wnd.h"

class CSpinButtonCtrl : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(UPDOWN_CLASSA, nullptr, style, rect, parent, id);
    }
    // The low limit goes in wParam and the high limit in lParam, both as full 32-bit values.
    void SetRange32(int low, int high) { SendMessage(UDM_SETRANGE32, low, high); }
    int GetPos32() const { return static_cast<int>(SendMessage(UDM_GETPOS32)); }
    // Returns the control's previous position.
    int SetPos32(int pos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, pos)); }
    HWND SetBuddy(CWnd* buddy)
    {
        // A null buddy sends a null handle and so detaches any buddy; the result is the previous
        // buddy's handle.
        return reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr)));
    }
};
