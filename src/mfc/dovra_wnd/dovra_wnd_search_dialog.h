// The jump/find/replace dialog: a mode (jump, find, replace), an address
// expression, and two embedded hex views for the search pattern and the
// replacement, whose editing keys are the hex view's own accelerators.
#pragma once
#include "classlib/dialog.h"
#include "mfc/dovra_wnd/dovra_wnd.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

class CDovraWndSearch : public CDialog {
public:
    explicit CDovraWndSearch(CWnd* parent = nullptr);
    ~CDovraWndSearch() override;

    // ---- state, exchanged with the controls ----
    CDovraWnd m_pattern;     // replaces item 1928
    CDovraWnd m_replacement; // replaces item 1929
    CString m_address;
    int m_mode = 0; // search_mode
    BOOL m_search_upward = FALSE;
    BOOL m_replace_all = FALSE;
    BOOL m_mismatch = FALSE;

    // ---- overridables ----
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* message) override;
    BOOL OnInitDialog() override;

    // Enables the fields and sets the editors' modes for the chosen mode.
    void OnModeChanged();
    // Widens the editors where the template's fields, in the dialog's font, are too
    // narrow for a whole line in the editors' own font (address, bytes and their
    // characters, with room for the vertical scroll bar); the dialog and the buttons
    // at its right edge follow.
    void FitEditorsToLines();

    DECLARE_MESSAGE_MAP()
};

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
