/*
 * Runs the calculator bar: the combo box's edit control is subclassed so Tab and Enter reach the
 * bar, Enter copies the box's text into m_text and asks the frame to carry it out, the edit is
 * painted in a colour chosen by m_radix, and AddHistory and the layout keep the list short and the
 * box as wide as the frame.
 */
#include "classic/calc_bar.h"

#include "classic/classic_resource.h"
#include "registory/settings_store.h"

using tarno::registory::settings_lookup;

// ---------------------------------------------------------------- the edit box

BEGIN_MESSAGE_MAP(CEditOnBar, CEdit)
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

void CEditOnBar::OnKeyDown(UINT key, UINT, UINT)
{
    // The edit handles the key first; only then do Tab and Enter go on to the bar's own OnKeyDown.
    Default();
    if ((key == VK_TAB || key == VK_RETURN) && m_owner && m_owner->m_hWnd)
        m_owner->SendMessage(WM_KEYDOWN, key, 0);
}

UINT CEditOnBar::OnGetDlgCode()
{
    return DLGC_WANTALLKEYS;
}

// ---------------------------------------------------------------- the bar

BEGIN_MESSAGE_MAP(CCalcBar, CDialogBar)
    ON_WM_KEYDOWN()
    ON_WM_CTLCOLOR()
    ON_CBN_DROPDOWN(IDC_CALC_COMBO, OnDropDown)
    ON_CBN_CLOSEUP(IDC_CALC_COMBO, OnCloseUp)
END_MESSAGE_MAP()

CCalcBar::CCalcBar()
{
    m_edit.m_owner = this;
}

CCalcBar::~CCalcBar()
{
    if (m_hWnd)
        DestroyWindow();
    for (HBRUSH& brush : m_brushes)
        if (brush)
            ::DeleteObject(brush);
}

void CCalcBar::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_CALC_COMBO, m_combo);
    DDX_Text(dx, IDC_CALC_COMBO, m_text);
}

BOOL CCalcBar::OnInitDialog()
{
    CDialogBar::OnInitDialog();
    // A drop-down combo box's first child is its edit control; without one the keys are not
    // forwarded.
    HWND edit = m_combo.m_hWnd ? ::GetWindow(m_combo.m_hWnd, GW_CHILD) : nullptr;
    if (edit)
        m_edit.SubclassWindow(edit);
    return TRUE;
}

void CCalcBar::OnKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_RETURN) {
        if (m_list_open)
            return; // the combo box picks the entry
        // Pulls the box's text into m_text, which the frame reads when it handles ID_CALC_ENTER.
        UpdateData(TRUE);
        if (CWnd* frame = GetParent())
            frame->SendMessage(WM_COMMAND, ID_CALC_ENTER, 0);
    } else if (key == VK_TAB) {
        if ((::GetKeyState(VK_CONTROL) & 0x8000) && m_focus_target && m_focus_target->m_hWnd)
            m_focus_target->SetFocus();
    }
}

HBRUSH CCalcBar::OnCtlColor(CDC* dc, CWnd* control, UINT kind)
{
    HBRUSH brush = CDialogBar::OnCtlColor(dc, control, kind);
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    if (!m_combo.m_hWnd || !::GetComboBoxInfo(m_combo.m_hWnd, &info) || kind != CTLCOLOR_EDIT)
        return brush;
    // Radix 8 picks slot 0, radix 10 slot 1, anything else (16 at start) slot 2.
    int slot = m_radix == 8 ? 0 : m_radix == 10 ? 1 : 2;
    static const char* const keys[3] = {"Calc1", "Calc2", "Calc3"};
    COLORREF colour = static_cast<COLORREF>(settings_lookup(keys[slot]).GetULong()) & 0xFFFFFF;
    // The slot's previous brush is freed at every colouring, so at most one brush per slot lives
    // until the destructor.
    if (m_brushes[slot])
        ::DeleteObject(m_brushes[slot]);
    m_brushes[slot] = ::CreateSolidBrush(colour);
    dc->SetBkColor(colour);
    // The text takes the complement: a background of 0x00FF00 gives text 0xFF00FF.
    dc->SetTextColor(~colour & 0xFFFFFF);
    return m_brushes[slot];
}

void CCalcBar::AddHistory(const char* line, const char* result)
{
    std::string text = line ? line : "";
    // Backwards, so a deletion does not shift the entries still to be compared.
    for (int i = m_combo.GetCount() - 1; i >= 0; --i)
        if (std::string(m_combo.GetLBText(i)) == text)
            m_combo.DeleteString(i);
    // At 33 entries the last one goes, so after the insertion at most 33 remain.
    if (m_combo.GetCount() > history_limit - 1)
        m_combo.DeleteString(m_combo.GetCount() - 1);
    m_combo.InsertString(0, text.c_str());
    m_text = result ? result : "";
    UpdateData(FALSE);
}

CSize CCalcBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    CWnd* frame = GetDockingFrame();
    if (m_combo.m_hWnd && frame) {
        RECT client, combo;
        frame->GetClientRect(&client);
        int width = client.right - client.left;
        if (width > 3)
            width -= 3;
        m_combo.GetWindowRect(&combo);
        // In the bar's coordinates, so the width minus the box's left edge ends it near the
        // frame's right edge.
        ScreenToClient(&combo);
        // The height of the box as it is: the drop-down list keeps its own.
        m_combo.SetWindowPos(nullptr, 0, 0, width - combo.left, combo.bottom - combo.top,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return CDialogBar::CalcFixedLayout(stretch, horizontal);
}
