// CPropertySheet: tabbed pages shown modally with our own loop (the sheet is
// made modeless and the loop runs until the system closes it), so that
// PreTranslateMessage of the pages and their controls runs as in a dialog.
#pragma once
#include <windows.h>
#include <prsht.h>
#include <vector>

#include "classlib/property_page.h"

class CPropertySheet : public CWnd {
public:
    explicit CPropertySheet(const char* caption, CWnd* parent = nullptr, UINT start_page = 0);
    explicit CPropertySheet(UINT caption_id, CWnd* parent = nullptr, UINT start_page = 0);

    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    CPropertyPage* GetPage(int index) const { return pages_.at(index); }
    CPropertyPage* GetActivePage() const;

    // IDOK when the sheet was closed with OK, IDCANCEL otherwise, -1 when it
    // could not be shown.
    virtual INT_PTR DoModal();
    BOOL PreTranslateMessage(MSG* message) override;

    // Header flags besides those DoModal sets (e.g. PSH_NOAPPLYNOW).
    PROPSHEETHEADERA m_psh = {};

private:
    friend class CPropertyPage;
    CString caption_;
    CWnd* parent_;
    std::vector<CPropertyPage*> pages_;
    bool ok_pressed_ = false;
};
