/*
 * Runs the in-place text edit over CListCtrlEx cells. BeginTextEdit lays a CEditILCx over the
 * current cell. The box sends Enter and Escape back to OnKeyDown, which stores or drops the text.
 * A click, lost focus, a replaced table or destruction ends the edit through EndEdit. m_edit_row
 * and m_edit_column hold the edited cell while the box exists, and the list's own label editing is
 * refused. Cells are drawn in system colours.
 */
#include "mfc/list_control/edit_list_ctrl.h"

#include <algorithm>

namespace tarno {
namespace mfc {
namespace list_control {

BEGIN_MESSAGE_MAP(CEditListCtrl, CListCtrlEx)
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_EN_KILLFOCUS(edit_box_id, OnEditKillFocus)
    ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITA, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDITA, OnEndLabelEdit)
END_MESSAGE_MAP()

CEditListCtrl::~CEditListCtrl()
{
    EndEdit();
}

bool CEditListCtrl::SetTable(const table_rows& rows, bool append, const std::vector<int>* flags)
{
    // An edit left open over a replaced table would store into a row it never showed.
    if (!append)
        EndEdit();
    return CListCtrlEx::SetTable(rows, append, flags);
}

// --- drawing

void CEditListCtrl::CellColors(int column, bool list_has_focus, bool show_selection_always, bool selected,
                               bool is_current_column, COLORREF& back, COLORREF& text)
{
    // A column is editable only when the flags cover every column and its flag is column_text.
    const bool editable = column_flags_complete() && column >= 0 &&
                          column < static_cast<int>(m_column_flags.size()) && m_column_flags[column] == column_text;
    if (!selected) {
        back = ::GetSysColor(COLOR_WINDOW);
        text = ::GetSysColor(COLOR_WINDOWTEXT);
        return;
    }
    // A selected row uses the highlight colour in a focused list, the button face when the
    // selection is always shown, and the window colour otherwise.
    back = ::GetSysColor(list_has_focus ? COLOR_HIGHLIGHT : show_selection_always ? COLOR_BTNFACE : COLOR_WINDOW);
    text = ::GetSysColor(list_has_focus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    // The current cell of a non-text column gets grey text while the list has the focus.
    if (is_current_column && !editable)
        text = ::GetSysColor(list_has_focus ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
}

void CEditListCtrl::DrawCell(LPDRAWITEMSTRUCT draw_info, int column, const RECT&, const RECT& cell_rect,
                             bool list_has_focus, bool show_selection_always, bool selected, bool is_current_column)
{
    COLORREF back = 0, text = 0;
    CellColors(column, list_has_focus, show_selection_always, selected, is_current_column, back, text);
    HDC dc = draw_info->hDC;
    const COLORREF old_back = ::SetBkColor(dc, back);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &cell_rect, nullptr, 0, nullptr);

    RECT text_rect = cell_rect;
    // The text is inset 5 pixels and drawn transparently over the filled background, on one line,
    // vertically centred, with & shown as itself. The DC settings are then restored in reverse
    // order.
    text_rect.left += 5;
    const std::string cell = GetCellText(static_cast<int>(draw_info->itemID), column);
    const COLORREF old_text = ::SetTextColor(dc, text);
    const int old_mode = ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextA(dc, cell.c_str(), static_cast<int>(cell.size()), &text_rect,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SetBkMode(dc, old_mode);
    ::SetTextColor(dc, old_text);
    ::SetBkColor(dc, old_back);
}

// --- editing

bool CEditListCtrl::BeginEdit()
{
    // Only text columns are edited here. column_fixed, which current_column_flag returns when
    // there is no valid current cell, is refused too.
    if (current_column_flag() != column_text)
        return false;
    return BeginTextEdit();
}

bool CEditListCtrl::BeginTextEdit()
{
    // Any open edit is closed first, so at most one box exists at a time.
    EndEdit();
    const int row = m_current_row, column = m_current_column;
    RECT rect = {};
    // Column 0 uses the item's label rectangle; the other columns use their sub-item label
    // rectangle.
    const BOOL got = column == 0 ? ListView_GetItemRect(m_hWnd, row, &rect, LVIR_LABEL)
                                 : ListView_GetSubItemRect(m_hWnd, row, column, LVIR_LABEL, &rect);
    if (!got)
        return false;
    RECT client = {};
    GetClientRect(&client);
    // The box is clipped to the client width and left edge and made 2 pixels taller than the label
    // at the top and at the bottom.
    rect.right = std::min(rect.right, client.right);
    rect.left = std::max(rect.left, 0L);
    rect.top -= 2;
    rect.bottom += 2;
    // If the box cannot be created, no edit cell is recorded.
    if (!m_edit.CreateOver(this, rect, edit_box_id))
        return false;
    m_edit_row = row;
    m_edit_column = column;
    m_edit.SetFont(GetFont());
    m_edit.SetWindowText(GetCellText(row, column).c_str());
    // All the text is selected and scrolled into view before the box takes the focus.
    m_edit.SendMessage(EM_SETSEL, 0, -1);
    m_edit.SendMessage(EM_SCROLLCARET);
    m_edit.SetFocus();
    return true;
}

bool CEditListCtrl::EndEdit()
{
    // Returns false when no box exists or a destroy is already under way. Destroying the focused
    // box sends its kill-focus notification, which calls OnEditKillFocus and comes back here;
    // m_ending stops that second pass.
    if (!m_edit.GetSafeHwnd() || m_ending)
        return false;
    m_ending = true;
    m_edit.DestroyWindow();
    m_ending = false;
    m_edit_row = m_edit_column = -1;
    return true;
}

// --- messages

void CEditListCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (!IsEditing()) {
        CListCtrlEx::OnKeyDown(key, repeat, flags);
        return;
    }
    if (key == VK_RETURN) {
        // The text and the cell are read before EndEdit destroys the box and resets the cell. The
        // row is checked against the current item count before the text is stored.
        const CString text = m_edit.GetWindowText();
        const int row = m_edit_row, column = m_edit_column;
        EndEdit();
        if (row >= 0 && row < ListView_GetItemCount(m_hWnd))
            SetCellText(row, column, text.str());
    } else if (key == VK_ESCAPE) {
        EndEdit();
    } else {
        // Other keys that reach the list while an edit is open are dropped.
        return;
    }
    // After Enter or Escape, the current row is selected again and the list takes the focus back
    // from the destroyed box.
    SelectCurrentRow();
    SetFocus();
}

void CEditListCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    // A click in the list ends an open edit, dropping its text, before the base class moves the
    // current cell.
    EndEdit();
    CListCtrlEx::OnLButtonDown(flags, point);
}

void CEditListCtrl::OnEditKillFocus()
{
    EndEdit();
}

void CEditListCtrl::OnBeginLabelEdit(NMHDR*, LRESULT* result)
{
    // The list's own label editing never starts: cells are edited in our box.
    *result = TRUE;
}

// A FALSE result rejects the list's label text; that is the answer while our box is open.
void CEditListCtrl::OnEndLabelEdit(NMHDR*, LRESULT* result)
{
    *result = IsEditing() ? FALSE : TRUE;
}

} // namespace list_control
} // namespace mfc
} // namespace tarno
