/*
 * Owns one menu handle the way the GDI wrappers own theirs: Attach refuses null and destroys the
 * held menu before taking a new one, Detach releases the handle without destroying it, and
 * LoadMenu builds a menu from a locked resource template.
 */
#include "classlib/menu.h"

#include "classlib/resource.h"
#include "classlib/wnd.h"

bool CMenu::Attach(HMENU menu)
{
    if (!menu)
        return false;
    DestroyMenu();
    m_hMenu = menu;
    return true;
}

HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    return menu;
}

bool CMenu::LoadMenu(UINT id)
{
    const void* menu_template = lock_resource(RT_MENU, id);
    return menu_template && Attach(LoadMenuIndirectA(menu_template));
}

bool CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return false;
    bool ok = ::DestroyMenu(m_hMenu) != FALSE;
    m_hMenu = nullptr;
    return ok;
}

CString CMenu::GetMenuString(UINT item, UINT flags) const
{
    // The first call, with no buffer, gets the length without the null; the second call fills a
    // buffer one longer.
    int length = ::GetMenuStringA(m_hMenu, item, nullptr, 0, flags);
    if (length <= 0)
        return CString();
    CString text;
    ::GetMenuStringA(m_hMenu, item, text.GetBufferSetLength(length + 1), length + 1, flags);
    text.ReleaseBuffer();
    return text;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* exclude)
{
    TPMPARAMS params = {};
    params.cbSize = sizeof params;
    // The exclude area is passed only when given; otherwise the system may place the popup
    // anywhere around (x, y).
    if (exclude)
        params.rcExclude = *exclude;
    return ::TrackPopupMenuEx(m_hMenu, flags, x, y, owner ? owner->GetSafeHwnd() : nullptr,
                              exclude ? &params : nullptr);
}
