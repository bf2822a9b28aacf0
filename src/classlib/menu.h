// Menus: load from resources, reach sub-menus, enumerate, build popups and
// track them. The handle is destroyed with the object unless detached.
#pragma once
#include <windows.h>

#include "classlib/string.h"

class CWnd;

class CMenu {
public:
    CMenu() = default;
    ~CMenu() { DestroyMenu(); }
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // Handle
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }
    bool Attach(HMENU menu);
    HMENU Detach();
    bool LoadMenu(UINT id);
    bool CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    bool CreateMenu() { return Attach(::CreateMenu()); }
    bool DestroyMenu();

    // Items
    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
    CString GetMenuString(UINT item, UINT flags) const;
    HMENU GetSubMenu(int position) const { return ::GetSubMenu(m_hMenu, position); }
    bool AppendMenu(UINT flags, UINT_PTR id = 0, const char* text = nullptr)
    {
        return ::AppendMenuA(m_hMenu, flags, id, text) != FALSE;
    }
    bool InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, const char* text = nullptr)
    {
        return ::InsertMenuA(m_hMenu, position, flags, id, text) != FALSE;
    }
    bool DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags) != FALSE; }
    // Takes the item out without destroying its popup.
    bool RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags) != FALSE; }
    UINT EnableMenuItem(UINT item, UINT flags) { return ::EnableMenuItem(m_hMenu, item, flags); }
    UINT CheckMenuItem(UINT item, UINT flags) { return ::CheckMenuItem(m_hMenu, item, flags); }

    // Shows the popup at screen point (x, y); with TPM_RETURNCMD the chosen
    // command is returned instead of sent to the owner.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* exclude = nullptr);

    HMENU m_hMenu = nullptr;
};
