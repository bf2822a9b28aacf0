/*
 * Message handlers of the in-place edit box. It asks for every key, passes Enter and Escape to its
 * parent as key-downs, and swallows the characters those keys produce. All other input gets the
 * edit control's default handling.
 */
#include "mfc/list_control/edit_ilcx.h"

namespace tarno {
namespace mfc {
namespace list_control {

BEGIN_MESSAGE_MAP(CEditILCx, CEdit)
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
END_MESSAGE_MAP()

bool CEditILCx::CreateOver(CWnd* parent, const RECT& rect, UINT id)
{
    return CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, parent, id) != FALSE;
}

UINT CEditILCx::OnGetDlgCode()
{
    // Adds DLGC_WANTALLKEYS to whatever the edit control itself asks for.
    return static_cast<UINT>(Default()) | DLGC_WANTALLKEYS;
}

void CEditILCx::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_RETURN || key == VK_ESCAPE) {
        // The parent receives a WM_KEYDOWN with the repeat count in the low word and the flags in
        // the high word; without a parent the key is dropped.
        if (HWND parent = ::GetParent(m_hWnd))
            ::SendMessageA(parent, WM_KEYDOWN, key, MAKELPARAM(repeat, flags));
        return;
    }
    Default();
}

void CEditILCx::OnChar(UINT ch, UINT, UINT)
{
    // The key-down already ended the edit; a single-line edit would only beep.
    if (ch == '\r' || ch == '\x1b')
        return;
    Default();
}

} // namespace list_control
} // namespace mfc
} // namespace tarno
