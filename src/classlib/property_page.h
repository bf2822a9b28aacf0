// CPropertyPage: one page of a CPropertySheet, built from a dialog resource.
// Leaving the page reads its controls (UpdateData); a page whose fields fail
// stays. Apply (OK or Apply) calls OnOK, Cancel calls OnCancel.
#pragma once
#include <windows.h>
#include <prsht.h>

#include "classlib/dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT template_id, UINT caption_id = 0);

    // Overridables
    virtual BOOL OnSetActive() { return TRUE; }
    virtual BOOL OnKillActive() { return UpdateData(TRUE); }
    // Applies the page: OnOK; FALSE keeps the sheet open.
    virtual BOOL OnApply();
    void OnOK() override {}
    void OnCancel() override {}

    // Marks the sheet's Apply button as useful.
    void SetModified(BOOL changed = TRUE);

    PROPSHEETPAGEA m_psp = {};
    CPropertySheet* m_pSheet = nullptr;

protected:
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;

private:
    friend class CPropertySheet;
    static INT_PTR CALLBACK page_procedure(HWND window, UINT message, WPARAM wp, LPARAM lp);
    CString caption_;
};
