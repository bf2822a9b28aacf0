/*
 * Applies an update handler's decisions either to a popup menu item, addressed by position, or to
 * a control window, and drives those handlers. UpdateMenu walks a popup's items, filling one
 * CCmdUI with each id and position and calling DoUpdate. DoUpdate routes CN_UPDATE_COMMAND_UI to
 * the target and, when asked, enables the item according to whether CN_COMMAND finds a handler.
 */
#include "classlib/cmd_ui.h"

#include "classlib/wnd.h"

void CCmdUI::Enable(BOOL on)
{
    // This flag is recorded so that DoUpdate can tell whether the handler decided the enabled
    // state itself.
    m_bEnableChanged = true;
    m_bEnabled = on != FALSE;
    if (m_pMenu) {
        ::EnableMenuItem(m_pMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        // A control losing its enabled state must not keep the focus.
        if (!on && ::GetFocus() == m_pOther->m_hWnd) {
            // WM_NEXTDLGCTL with wParam 0 moves the dialog's focus to the next control before this
            // one is disabled.
            HWND parent = ::GetParent(m_pOther->m_hWnd);
            ::SendMessageA(parent, WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(on);
    }
}

void CCmdUI::SetCheck(int check)
{
    if (m_pMenu) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE;
        ::GetMenuItemInfoA(m_pMenu, m_nIndex, TRUE, &info);
        info.fState = check ? (info.fState | MFS_CHECKED) : (info.fState & ~MFS_CHECKED);
        ::SetMenuItemInfoA(m_pMenu, m_nIndex, TRUE, &info);
    } else if (m_pOther) {
        // Only controls that report DLGC_BUTTON receive the check; other controls ignore it.
        if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)
            m_pOther->SendMessage(BM_SETCHECK, check);
    }
}

void CCmdUI::SetRadio(BOOL on)
{
    if (m_pMenu) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE;
        ::GetMenuItemInfoA(m_pMenu, m_nIndex, TRUE, &info);
        info.fType |= MFT_RADIOCHECK;
        info.fState = on ? (info.fState | MFS_CHECKED) : (info.fState & ~MFS_CHECKED);
        ::SetMenuItemInfoA(m_pMenu, m_nIndex, TRUE, &info);
    } else {
        SetCheck(on ? 1 : 0);
    }
}

void CCmdUI::SetText(const char* text)
{
    if (!text)
        text = "";
    if (m_pMenu) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;
        info.dwTypeData = const_cast<char*>(text);
        ::SetMenuItemInfoA(m_pMenu, m_nIndex, TRUE, &info);
    } else if (m_pOther) {
        if (m_pOther->GetWindowText() != text)
            m_pOther->SetWindowText(text);
    }
}

bool CCmdUI::DoUpdate(CWnd* target, bool disable_if_no_handler)
{
    if (!target || m_nID == 0)
        return false;
    m_bEnableChanged = false;
    m_bContinueRouting = false;
    bool handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr) != FALSE;
    // When no update handler called Enable, the result of the CN_COMMAND probe becomes the enabled
    // state.
    if (disable_if_no_handler && !m_bEnableChanged) {
        int probe = 0;
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &probe));
    }
    return handled;
}

void CCmdUI::UpdateMenu(CWnd* target, HMENU popup, bool disable_if_no_handler)
{
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = ::GetMenuItemCount(popup);
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = ::GetMenuItemID(popup, state.m_nIndex);
        // Separators give id 0 and sub-menu entries give -1; both are skipped.
        if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1))
            continue;
        // System commands have no handlers here; never grey them for that.
        state.DoUpdate(target, disable_if_no_handler && state.m_nID < 0xF000);
        // A handler may have added or removed items: skip the ones it left
        // with the id just handled.
        UINT count = ::GetMenuItemCount(popup);
        // Example: a handler that inserts two items with its own id after position 3 makes the
        // count grow, and the loop steps past those copies before going on.
        if (count != state.m_nIndexMax) {
            while (state.m_nIndex + 1 < count && ::GetMenuItemID(popup, state.m_nIndex + 1) == state.m_nID)
                ++state.m_nIndex;
            state.m_nIndexMax = count;
        }
    }
}
