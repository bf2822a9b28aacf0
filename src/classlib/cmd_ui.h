// CCmdUI: the state of one command (enabled, checked, radio, text) as its
// update handler decides it, applied to a popup menu item, to a control, or
// only recorded (before a menu or accelerator command runs).
#pragma once
#include <windows.h>

class CWnd;

class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    // What the update handler calls
    virtual void Enable(BOOL on = TRUE);
    // 0 unchecked, 1 checked, 2 indeterminate (buttons only).
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(const char* text);
    void ContinueRouting() { m_bContinueRouting = true; }

    // Offers the update to target's command routing. Without an update handler
    // and with disable_if_no_handler, the item is enabled exactly when target
    // routes the command to a handler. True when an update handler ran.
    bool DoUpdate(CWnd* target, bool disable_if_no_handler);

    // Updates every command item of a popup menu (separators and sub-menu
    // entries are left alone), as on WM_INITMENUPOPUP.
    static void UpdateMenu(CWnd* target, HMENU popup, bool disable_if_no_handler);

    // The item being updated
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    HMENU m_pMenu = nullptr;   // the popup holding the item, or null
    CWnd* m_pOther = nullptr;  // the control standing for the command, or null

    // What the handler did
    bool m_bEnableChanged = false;
    bool m_bEnabled = true;
    bool m_bContinueRouting = false;
};
