/*
 * Shows the added pages as a modeless system property sheet and runs its own loop so that the call
 * behaves modally. AddPage records each page and links it back to the sheet. DoModal copies each
 * page's PROPSHEETPAGEA, disables the owner, subclasses the sheet and loops until the sheet has no
 * current page. It then reports OK or Cancel from the flag that a page sets when it is applied
 * with OK.
 */
#include "classlib/property_sheet.h"

#include "classlib/resource.h"

#include <commctrl.h>

CPropertySheet::CPropertySheet(const char* caption, CWnd* parent, UINT start_page)
    : caption_(caption), parent_(parent)
{
    m_psh.dwSize = sizeof m_psh;
    m_psh.nStartPage = start_page;
}

CPropertySheet::CPropertySheet(UINT caption_id, CWnd* parent, UINT start_page)
    : CPropertySheet(load_string(caption_id).GetString(), parent, start_page)
{
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    page->m_pSheet = this;
    pages_.push_back(page);
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    // Null when the sheet window does not exist or when no added page owns the current page
    // window.
    HWND current = m_hWnd ? reinterpret_cast<HWND>(::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0)) : nullptr;
    for (CPropertyPage* page : pages_)
        if (page->m_hWnd && page->m_hWnd == current)
            return page;
    return nullptr;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* message)
{
    // Lets the sheet apply dialog keyboard handling to the message; nonzero means the sheet
    // consumed it.
    return ::SendMessageA(m_hWnd, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(message)) != 0;
}

INT_PTR CPropertySheet::DoModal()
{
    if (pages_.empty())
        return -1;
    std::vector<PROPSHEETPAGEA> pages;
    for (CPropertyPage* page : pages_) {
        PROPSHEETPAGEA psp = page->m_psp;
        // Each page is built from its in-memory dialog template; a missing template fails the
        // whole call before anything is shown.
        psp.pResource = static_cast<LPCDLGTEMPLATEA>(lock_resource(RT_DIALOG, page->m_nIDTemplate));
        if (!psp.pResource)
            return -1;
        if (psp.dwFlags & PSP_USETITLE)
            psp.pszTitle = page->caption_;
        pages.push_back(psp);
    }
    HWND owner = parent_ ? parent_->m_hWnd : ::GetActiveWindow();
    // A child window cannot own a top-level sheet, so the loop climbs to the first ancestor that
    // is not a child.
    while (owner && (::GetWindowLongA(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    PROPSHEETHEADERA psh = m_psh;
    psh.dwSize = sizeof psh;
    psh.dwFlags |= PSH_PROPSHEETPAGE | PSH_MODELESS;
    psh.hwndParent = owner;
    psh.hInstance = resource_instance();
    psh.pszCaption = caption_;
    psh.nPages = static_cast<UINT>(pages.size());
    psh.ppsp = pages.data();
    // An out-of-range start page falls back to the first page; for example, start_page 5 with 3
    // pages shows page 0.
    if (psh.nStartPage >= psh.nPages)
        psh.nStartPage = 0;

    // Only an owner that was enabled is disabled and later enabled again, so an owner that was
    // already disabled stays disabled.
    bool owner_enabled = owner && ::IsWindowEnabled(owner);
    if (owner_enabled)
        ::EnableWindow(owner, FALSE);
    ok_pressed_ = false;
    HWND sheet = reinterpret_cast<HWND>(::PropertySheetA(&psh));
    INT_PTR result = -1;
    if (sheet && SubclassWindow(sheet)) {
        // The system ends a modeless sheet by dropping its current page.
        while (::SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0) && RunModalStep(sheet)) {
        }
        result = ok_pressed_ ? IDOK : IDCANCEL;
    }
    if (owner_enabled)
        ::EnableWindow(owner, TRUE);
    // When subclassing succeeded the object destroys the window; otherwise the raw handle is
    // destroyed if it still exists.
    if (m_hWnd)
        DestroyWindow();
    else if (sheet && ::IsWindow(sheet))
        ::DestroyWindow(sheet);
    if (owner && owner_enabled)
        ::SetActiveWindow(owner);
    return result;
}
