/*
 * Binds a page built from a dialog template to the system property sheet. The constructor stores
 * this object in the PROPSHEETPAGEA lParam, and page_procedure uses it to subclass the page window
 * at WM_INITDIALOG. OnNotify then turns the sheet's notifications into the overridable calls;
 * m_pSheet, set by the sheet's AddPage, links the page back for SetModified and for reporting OK.
 */
#include "classlib/property_page.h"

#include "classlib/property_sheet.h"
#include "classlib/resource.h"

CPropertyPage::CPropertyPage(UINT template_id, UINT caption_id) : CDialog(template_id)
{
    m_psp.dwSize = sizeof m_psp;
    // The sheet's DoModal fills pResource with the locked dialog template, so the page is built
    // from memory rather than by name.
    m_psp.dwFlags = PSP_DLGINDIRECT;
    m_psp.pfnDlgProc = page_procedure;
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    if (caption_id) {
        caption_ = load_string(caption_id);
        m_psp.dwFlags |= PSP_USETITLE;
    }
}

INT_PTR CALLBACK CPropertyPage::page_procedure(HWND window, UINT message, WPARAM, LPARAM lp)
{
    // Only WM_INITDIALOG is handled here; FALSE leaves every other message to default dialog
    // processing.
    if (message != WM_INITDIALOG)
        return FALSE;
    // The page window exists now: bind its object and take its messages.
    auto* psp = reinterpret_cast<PROPSHEETPAGEA*>(lp);
    auto* page = reinterpret_cast<CPropertyPage*>(psp->lParam);
    if (!page || !page->SubclassWindow(window))
        return FALSE;
    return page->OnInitDialog();
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::SetModified(BOOL changed)
{
    if (m_pSheet && m_pSheet->m_hWnd)
        m_pSheet->SendMessage(changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd));
}

BOOL CPropertyPage::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lp);
    switch (header->code) {
    case PSN_SETACTIVE:
        *result = OnSetActive() ? 0 : -1;
        return TRUE;
    case PSN_KILLACTIVE:
        *result = OnKillActive() ? FALSE : TRUE;
        return TRUE;
    case PSN_APPLY:
        if (!OnApply()) {
            *result = PSNRET_INVALID_NOCHANGEPAGE;
            return TRUE;
        }
        // A nonzero PSHNOTIFY lParam marks OK rather than Apply; this flag is how the sheet's
        // DoModal tells OK from Cancel.
        if (m_pSheet && reinterpret_cast<PSHNOTIFY*>(lp)->lParam)
            m_pSheet->ok_pressed_ = true;
        *result = PSNRET_NOERROR;
        return TRUE;
    case PSN_RESET:
        OnCancel();
        *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wp, lp, result);
}
