/*
 * Runs the jump/find/replace dialog around two hex views that take the place of placeholder items
 * in the template. OnInitDialog creates the editors in the placeholders' rectangles and widens the
 * dialog so a whole line fits. It then calls OnModeChanged, which reads the mode buttons and
 * enables fields and sets editor modes through search_dialog_rules. DoDataExchange carries the
 * mode, the address text and the three check boxes between members and controls. While the dialog
 * runs, key messages go to the editors' own accelerators first. A Return notification from either
 * editor closes the dialog as OK.
 */
#include "mfc/dovra_wnd/dovra_wnd_search_dialog.h"

#include "mfc/dovra_wnd/command_ids.h"
#include "mfc/dovra_wnd/search_dialog_rules.h"

#include <algorithm>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

BEGIN_MESSAGE_MAP(CDovraWndSearch, CDialog)
    ON_BN_CLICKED(IDC_HV_MODE_JUMP, OnModeChanged)
    ON_BN_CLICKED(IDC_HV_MODE_FIND, OnModeChanged)
    ON_BN_CLICKED(IDC_HV_MODE_REPLACE, OnModeChanged)
END_MESSAGE_MAP()

CDovraWndSearch::CDovraWndSearch(CWnd* parent) : CDialog(IDD_HV_SEARCH, parent)
{
    // A pattern holds only the bytes typed into it.
    m_pattern.m_cursor_within_data = true;
    m_replacement.m_cursor_within_data = true;
}

CDovraWndSearch::~CDovraWndSearch() = default;

// The BOOL members are exchanged through int copies that are always written back. Saving brings
// the control states into the members, and loading sends the members to the controls.
void CDovraWndSearch::DoDataExchange(CDataExchange* dx)
{
    // m_mode is the zero-based index of the checked button in the radio group that begins at
    // IDC_HV_MODE_JUMP.
    DDX_Radio(dx, IDC_HV_MODE_JUMP, m_mode);
    DDX_Text(dx, IDC_HV_ADDRESS, m_address);
    int upward = m_search_upward, all = m_replace_all, mismatch = m_mismatch;
    DDX_Check(dx, IDC_HV_SEARCH_UPWARD, upward);
    DDX_Check(dx, IDC_HV_REPLACE_ALL, all);
    DDX_Check(dx, IDC_HV_MISMATCH, mismatch);
    m_search_upward = upward;
    m_replace_all = all;
    m_mismatch = mismatch;
}

BOOL CDovraWndSearch::OnInitDialog()
{
    CDialog::OnInitDialog();
    const struct {
        CDovraWnd* editor;
        int id;
        int label;
    } editors[] = {{&m_pattern, IDC_HV_PATTERN, IDC_HV_PATTERN_LABEL},
                   {&m_replacement, IDC_HV_REPLACEMENT, IDC_HV_REPLACEMENT_LABEL}};
    for (const auto& e : editors) {
        // If an editor cannot replace its placeholder, it is skipped: it gets no position or
        // address width and is missing from the fitting.
        if (!e.editor->CreateFromDlgItem(this, e.id)) continue;
        // Right after its label in the tab order.
        if (HWND label = ::GetDlgItem(m_hWnd, e.label))
            ::SetWindowPos(e.editor->GetSafeHwnd(), label, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // Two address digits are enough for the short patterns these editors hold.
        e.editor->SetAddressDigits(2);
    }
    // Fitting needs the created editors and their layout, so it runs after the loop and before
    // focus is set.
    FitEditorsToLines();
    OnModeChanged();
    // FALSE, because OnModeChanged has already put the focus where the mode wants it.
    return FALSE;
}

void CDovraWndSearch::FitEditorsToLines()
{
    HWND pattern = m_pattern.GetSafeHwnd();
    if (!pattern) return;
    RECT window, client;
    ::GetWindowRect(pattern, &window);
    ::GetClientRect(pattern, &client);
    const int bar = ::GetSystemMetrics(SM_CXVSCROLL);
    const int bar_shown = (::GetWindowLongA(pattern, GWL_STYLE) & WS_VSCROLL) ? bar : 0;
    // The frame width is the window width minus the client width and any scroll bar shown. For a
    // 300-pixel window with a 280-pixel client and a 17-pixel bar shown, the frame is 3.
    const int frame = (window.right - window.left) - client.right - bar_shown;
    // Room for the bar is always counted. Continuing the example with a layout 400 wide, 420 is
    // needed and the editors grow by 120.
    const int needed = m_pattern.Layout().TotalWidth() + frame + bar;
    const int grow = needed - (window.right - window.left);
    // Editors that are wide enough are left alone; nothing ever shrinks.
    if (grow <= 0) return;

    // Both editors grow by the same amount, measured on the pattern editor alone.
    for (CDovraWnd* editor : {&m_pattern, &m_replacement}) {
        RECT r;
        if (!editor->GetSafeHwnd() || !::GetWindowRect(editor->GetSafeHwnd(), &r)) continue;
        ::SetWindowPos(editor->GetSafeHwnd(), nullptr, 0, 0, r.right - r.left + grow, r.bottom - r.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The buttons keep their place at the right edge.
    for (int id : {IDOK, IDCANCEL}) {
        HWND button = ::GetDlgItem(m_hWnd, id);
        RECT r;
        if (!button || !::GetWindowRect(button, &r)) continue;
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        ::SetWindowPos(button, nullptr, r.left + grow, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The dialog grows to both sides, staying where it was centred, on its screen.
    RECT dialog;
    ::GetWindowRect(m_hWnd, &dialog);
    // The dialog moves left by half its growth: growing by 120 moves it 60 pixels left.
    int left = dialog.left - grow / 2;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (::GetMonitorInfoA(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor)) {
        // The dialog is first kept inside the work area's right edge, then its left edge. If it is
        // wider than the work area, the left edge wins.
        left = std::min<int>(left, monitor.rcWork.right - (dialog.right - dialog.left + grow));
        left = std::max<int>(left, monitor.rcWork.left);
    }
    ::SetWindowPos(m_hWnd, nullptr, left, dialog.top, dialog.right - dialog.left + grow, dialog.bottom - dialog.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDovraWndSearch::OnModeChanged()
{
    // Reads the controls first, so m_mode holds the radio button just clicked.
    UpdateData(TRUE);
    const search_dialog_state state = search_dialog_rules(m_mode);
    if (m_pattern.GetSafeHwnd()) m_pattern.SetEditMode(state.pattern_edit_mode);
    if (m_replacement.GetSafeHwnd()) m_replacement.SetEditMode(state.replacement_edit_mode);
    const struct {
        int id;
        bool enabled;
    } fields[] = {{IDC_HV_ADDRESS, state.address_enabled},
                  {IDC_HV_SEARCH_UPWARD, state.upward_enabled},
                  {IDC_HV_REPLACE_ALL, state.replace_all_enabled},
                  {IDC_HV_MISMATCH, state.mismatch_enabled}};
    for (const auto& f : fields)
        if (HWND item = ::GetDlgItem(m_hWnd, f.id)) ::EnableWindow(item, f.enabled);
    // Focus goes to the field the rules name for this mode, if that item exists.
    if (HWND focus = ::GetDlgItem(m_hWnd, state.focus_id)) ::SetFocus(focus);
    // The address field starts with its text selected, as a dialog's first field
    // does, so that typing replaces the last jump's address instead of adding to it.
    if (state.focus_id == IDC_HV_ADDRESS) SendDlgItemMessage(IDC_HV_ADDRESS, EM_SETSEL, 0, -1);
}

BOOL CDovraWndSearch::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lp);
    // Only a Return coming from one of the two editors closes the dialog. Every notification is
    // still passed on to CDialog.
    if (header && header->code == HVN_RETURN &&
        (header->hwndFrom == m_pattern.GetSafeHwnd() || header->hwndFrom == m_replacement.GetSafeHwnd()))
        PostMessage(WM_COMMAND, IDOK); // after the editor's key handling has finished
    return CDialog::OnNotify(wp, lp, result);
}

BOOL CDovraWndSearch::PreTranslateMessage(MSG* message)
{
    // Key messages are offered to each editor's accelerators before the dialog's keyboard handling
    // sees them. A key an editor takes never reaches the dialog.
    if (message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST) {
        for (CDovraWnd* editor : {&m_pattern, &m_replacement})
            if (editor->TranslateOwnKeys(message))
                return TRUE;
    }
    return CDialog::PreTranslateMessage(message);
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
