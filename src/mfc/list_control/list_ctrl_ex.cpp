/*
 * Extends the list view with a table interface and a current cell. SetTable and GetTable move rows
 * of strings in and out; the first row of a replaced table holds the column headings.
 * m_column_flags gives each column its kind, but only while it has one entry per column. The
 * current cell follows clicks, Left, Right and the selection; the owner-drawn DrawItem marks it
 * with a focus rectangle, and F2 or a double click calls BeginEdit. Scrolling calls EndEdit first.
 * A loaded context menu is tracked with its commands going to the owner window.
 */
#include "mfc/list_control/list_ctrl_ex.h"

#include <windowsx.h>

namespace tarno {
namespace mfc {
namespace list_control {

namespace {

// Grid lines, whole-row selection and info tips are ORed into the list's existing extended styles.
const DWORD list_extended_styles = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP;
const int heading_buffer_size = 128;

std::string item_text(HWND list, int item, int column)
{
    // LVM_GETITEMTEXT returns the copied length, and a length one short of the buffer may mean the
    // text was cut. In that case the buffer grows fourfold, until it reaches 0x100000 chars, where
    // the text is returned as read. For example, a 300-character text returns 255 from 256 chars
    // and is read again with 1024.
    std::vector<char> buffer(256);
    for (;;) {
        LVITEMA lv = {};
        lv.iSubItem = column;
        lv.pszText = buffer.data();
        lv.cchTextMax = static_cast<int>(buffer.size());
        const int length = static_cast<int>(
            ::SendMessageA(list, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&lv)));
        if (length < static_cast<int>(buffer.size()) - 1 || buffer.size() >= 0x100000)
            return std::string(buffer.data(), length < 0 ? 0 : length);
        buffer.resize(buffer.size() * 4);
    }
}

void set_item_text(HWND list, int item, int column, const std::string& text)
{
    LVITEMA lv = {};
    lv.iSubItem = column;
    lv.pszText = const_cast<char*>(text.c_str());
    ::SendMessageA(list, LVM_SETITEMTEXTA, item, reinterpret_cast<LPARAM>(&lv));
}

} // namespace

BEGIN_MESSAGE_MAP(CListCtrlEx, CListCtrl)
    ON_WM_CREATE()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CListCtrlEx::CListCtrlEx() = default;

void CListCtrlEx::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    apply_extended_styles();
}

int CListCtrlEx::OnCreate(LPCREATESTRUCTA cs)
{
    const int result = CListCtrl::OnCreate(cs);
    // Created by the class library, the hook above ran before the list existed.
    apply_extended_styles();
    return result;
}

void CListCtrlEx::apply_extended_styles()
{
    const DWORD styles = ListView_GetExtendedListViewStyle(m_hWnd);
    ListView_SetExtendedListViewStyle(m_hWnd, styles | list_extended_styles);
}

int CListCtrlEx::column_count()
{
    // The column count comes from the header control; with no header it is 0.
    HWND header = ListView_GetHeader(m_hWnd);
    return header ? Header_GetItemCount(header) : 0;
}

// --- table

bool CListCtrlEx::SetTable(const table_rows& rows, bool append, const std::vector<int>* flags)
{
    size_t first_item = 0;
    if (!append) {
        // Replacing removes every item and keeps deleting column 0 until none is left. It then
        // makes one left-aligned column per entry of rows[0], with that entry as the heading.
        ListView_DeleteAllItems(m_hWnd);
        while (ListView_DeleteColumn(m_hWnd, 0)) {
        }
        if (!rows.empty()) {
            for (size_t i = 0; i < rows[0].size(); ++i) {
                LVCOLUMNA column = {};
                column.mask = LVCF_FMT | LVCF_TEXT | LVCF_SUBITEM;
                column.fmt = LVCFMT_LEFT;
                column.pszText = const_cast<char*>(rows[0][i].c_str());
                column.iSubItem = static_cast<int>(i);
                ::SendMessageA(m_hWnd, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
            }
            first_item = 1;
        }
        // Flags are taken only with one entry per column. Otherwise the previous flags stay and
        // count only if their size matches the new column count.
        if (flags && flags->size() == static_cast<size_t>(column_count()))
            m_column_flags = *flags;
    } else if (flags && (!m_hWnd || flags->size() == static_cast<size_t>(column_count()))) {
        m_column_flags = *flags;
    }

    // InsertRow skips rows whose size differs from the column count, and SetTable still returns
    // true.
    for (size_t i = first_item; i < rows.size(); ++i)
        InsertRow(rows[i], -1);

    const int columns = column_count();
    // Each column is auto-sized with its heading taken into account.
    for (int i = 0; i < columns; ++i)
        ListView_SetColumnWidth(m_hWnd, i, LVSCW_AUTOSIZE_USEHEADER);
    return true;
}

bool CListCtrlEx::GetTable(table_rows& rows_out, bool with_header)
{
    // Rows are appended to rows_out, which is not cleared first.
    const int columns = column_count();
    if (with_header) {
        HWND header = ListView_GetHeader(m_hWnd);
        table_row headings;
        for (int i = 0; i < columns; ++i) {
            // Each heading is read into a 128-char buffer, so longer headings come back cut. A
            // failed read returns false before anything is added to rows_out.
            char buffer[heading_buffer_size] = {};
            HDITEMA item = {};
            item.mask = HDI_TEXT;
            item.pszText = buffer;
            item.cchTextMax = sizeof buffer;
            if (!::SendMessageA(header, HDM_GETITEMA, i, reinterpret_cast<LPARAM>(&item)))
                return false;
            headings.push_back(buffer);
        }
        rows_out.push_back(headings);
    }
    const int items = ListView_GetItemCount(m_hWnd);
    for (int item = 0; item < items; ++item) {
        table_row row;
        for (int column = 0; column < columns; ++column)
            row.push_back(item_text(m_hWnd, item, column));
        rows_out.push_back(row);
    }
    return true;
}

bool CListCtrlEx::InsertRow(const table_row& row, int index)
{
    if (row.size() != static_cast<size_t>(column_count()))
        return false;
    // An empty row only matches a list with no columns, and it inserts nothing.
    if (row.empty())
        return true;
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    // A negative index appends after the last item. The sub-items are set on the index the list
    // returns for the new item.
    item.iItem = index < 0 ? ListView_GetItemCount(m_hWnd) : index;
    item.pszText = const_cast<char*>(row[0].c_str());
    const int inserted = static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    if (inserted < 0)
        return false;
    for (size_t column = 1; column < row.size(); ++column)
        set_item_text(m_hWnd, inserted, static_cast<int>(column), row[column]);
    return true;
}

std::string CListCtrlEx::GetCellText(int row, int column)
{
    return item_text(m_hWnd, row, column);
}

void CListCtrlEx::SetCellText(int row, int column, const std::string& text)
{
    set_item_text(m_hWnd, row, column, text);
}

// --- drawing

void CListCtrlEx::DrawItem(LPDRAWITEMSTRUCT draw_info)
{
    const int item = static_cast<int>(draw_info->itemID);
    // An itemID outside the items draws nothing.
    if (item < 0 || item >= ListView_GetItemCount(m_hWnd))
        return;
    const bool list_has_focus = ::GetFocus() == m_hWnd;
    const bool show_selection_always = (GetStyle() & LVS_SHOWSELALWAYS) != 0;
    const bool selected = (draw_info->itemState & ODS_SELECTED) != 0;
    const RECT item_rect = draw_info->rcItem;

    // Cells are laid out from rcItem.left by the column widths, and each is drawn by the virtual
    // DrawCell before the focus rectangle goes on top.
    RECT cell = item_rect;
    const int columns = column_count();
    for (int column = 0; column < columns; ++column) {
        cell.right = cell.left + ListView_GetColumnWidth(m_hWnd, column);
        DrawCell(draw_info, column, item_rect, cell, list_has_focus, show_selection_always, selected,
                 column == m_current_column);
        cell.left = cell.right;
    }
    DrawFocusCell(draw_info);
}

void CListCtrlEx::DrawFocusCell(LPDRAWITEMSTRUCT draw_info)
{
    const int item = static_cast<int>(draw_info->itemID);
    // The focus rectangle is drawn in the current column of the item that has the focus state. It
    // needs a current row and a current column within range, and it is drawn only while the list
    // itself has the keyboard focus.
    if (!(draw_info->itemState & ODS_FOCUS) || m_current_row == -1 || item < 0 ||
        item >= ListView_GetItemCount(m_hWnd) || m_current_column < 0 || m_current_column >= column_count())
        return;
    RECT rect = {};
    // Column 0 takes its label rectangle, stretched left to the row's left bound.
    if (m_current_column == 0) {
        RECT bounds = {};
        ListView_GetItemRect(m_hWnd, item, &rect, LVIR_LABEL);
        ListView_GetItemRect(m_hWnd, item, &bounds, LVIR_BOUNDS);
        rect.left = bounds.left;
    } else if (!ListView_GetSubItemRect(m_hWnd, item, m_current_column, LVIR_BOUNDS, &rect)) {
        return;
    }
    if (::GetFocus() == m_hWnd) {
        ::InflateRect(&rect, -1, -1);
        ::DrawFocusRect(draw_info->hDC, &rect);
    }
}

// --- current cell

bool CListCtrlEx::column_flags_complete()
{
    // With no columns, an empty flag list also counts as complete.
    return m_column_flags.size() == static_cast<size_t>(column_count());
}

bool CListCtrlEx::HasCurrentCell()
{
    return column_flags_complete() && m_current_column != -1;
}

int CListCtrlEx::current_column_flag()
{
    // Missing flags, a current column out of range or a row outside the items all answer
    // column_fixed, so BeginEdit refuses them.
    if (!HasCurrentCell() || m_current_column < 0 || m_current_column >= static_cast<int>(m_column_flags.size()))
        return column_fixed;
    if (m_current_row < 0 || m_current_row >= ListView_GetItemCount(m_hWnd))
        return column_fixed;
    return m_column_flags[m_current_column];
}

void CListCtrlEx::set_current_cell(int row, int column)
{
    m_current_row = row;
    m_current_column = column;
    // Invalidate(FALSE) repaints without erasing the background.
    Invalidate(FALSE);
}

int CListCtrlEx::MoveCurrentCellTo(CPoint point)
{
    LVHITTESTINFO hit = {};
    hit.pt = point;
    ListView_SubItemHitTest(m_hWnd, &hit);
    const int item = hit.iItem;
    // A point on no item sets both row and column to -1. An explicit repaint happens only when the
    // column changes within the current row. The returned row tells a double click whether it hit
    // an item.
    const int column = item < 0 ? -1 : hit.iSubItem;
    if (item >= 0 && item == m_current_row && column != m_current_column)
        Invalidate(FALSE);
    m_current_row = item < 0 ? -1 : item;
    m_current_column = column;
    return m_current_row;
}

void CListCtrlEx::SelectCurrentRow()
{
    if (m_current_row < 0)
        return;
    // Index -1 clears the selection of every item before the current row is selected and focused.
    ListView_SetItemState(m_hWnd, -1, 0, LVIS_SELECTED);
    ListView_SetItemState(m_hWnd, m_current_row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
}

// --- messages

void CListCtrlEx::OnKeyDown(UINT key, UINT, UINT)
{
    switch (key) {
    case VK_LEFT:
        // Left and Right keep the current column within 0 .. columns - 1 and are not passed to the
        // default handling.
        if (m_current_column > 0)
            --m_current_column;
        Invalidate(FALSE);
        return;
    case VK_RIGHT:
        if (m_current_column < column_count() - 1)
            ++m_current_column;
        Invalidate(FALSE);
        return;
    case VK_F2:
        BeginEdit();
        return;
    }
    // Other keys get the list's default handling first; then the current row follows the first
    // selected item and the current column stays.
    Default();
    const int first = ListView_GetNextItem(m_hWnd, -1, LVNI_SELECTED);
    if (first != -1 && first != m_current_row) {
        m_current_row = first;
        Invalidate(FALSE);
    }
}

void CListCtrlEx::OnLButtonDown(UINT, CPoint point)
{
    // The current cell moves before the list's default click handling runs.
    MoveCurrentCellTo(point);
    Default();
}

void CListCtrlEx::OnLButtonDblClk(UINT, CPoint point)
{
    // Only a double click on an item starts an edit; the default handling runs afterwards either
    // way.
    if (MoveCurrentCellTo(point) >= 0)
        BeginEdit();
    Default();
}

BOOL CListCtrlEx::OnMouseWheel(UINT, short, CPoint)
{
    // The wheel and both scroll bars end any open edit through EndEdit before the list scrolls.
    EndEdit();
    return static_cast<BOOL>(Default());
}

void CListCtrlEx::OnVScroll(UINT, UINT, CWnd*)
{
    EndEdit();
    Default();
}

void CListCtrlEx::OnHScroll(UINT, UINT, CWnd*)
{
    EndEdit();
    Default();
}

// --- context menu

bool CListCtrlEx::LoadContextMenu(UINT menu_id, CWnd* owner)
{
    // Loading resets the context item and destroys any earlier menu. After a failed load no owner
    // is kept, so OnContextMenu does nothing.
    m_context_item = -1;
    m_context_menu.DestroyMenu();
    if (m_context_menu.LoadMenu(menu_id)) {
        m_menu_owner = owner;
        return true;
    }
    m_menu_owner = nullptr;
    return false;
}

void CListCtrlEx::OnContextMenu(CWnd*, CPoint point)
{
    HMENU popup = m_context_menu.GetSafeHmenu() ? m_context_menu.GetSubMenu(0) : nullptr;
    if (!popup || !m_menu_owner)
        return;
    // A point of (-1, -1) comes from a keyboard-invoked menu; the position of the last message is
    // used instead.
    if (point.x == -1 && point.y == -1) {
        const DWORD position = ::GetMessagePos();
        point = CPoint(GET_X_LPARAM(position), GET_Y_LPARAM(position));
    }
    // m_context_item records the only selected item, or -1 for none or several. The menu's
    // commands go to the owner window as WM_COMMAND, not to the list.
    m_context_item = ListView_GetSelectedCount(m_hWnd) == 1 ? ListView_GetNextItem(m_hWnd, -1, LVNI_SELECTED) : -1;
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, 0, m_menu_owner->GetSafeHwnd(), nullptr);
}

} // namespace list_control
} // namespace mfc
} // namespace tarno
