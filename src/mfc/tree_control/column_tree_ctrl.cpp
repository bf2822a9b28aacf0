/*
 * Keeps each item's row in m_rows and gives the tree view only the callback marker, then answers
 * its display-info requests from the map. While an insert or set is still inside the tree view,
 * the answer comes from m_pending_row. The A-version insert, set and get messages are intercepted
 * so callers see ordinary item texts, and delete notifications prune the map. Painting goes
 * through an off-screen bitmap. A click on the selected item, or F2, opens an edit box over one
 * column, and ending it rebuilds the row with replace_column and tells the parent through the
 * label-edit notifications with the whole row.
 */
#include "mfc/tree_control/column_tree_ctrl.h"

#include "classlib/dc.h"
#include "classlib/gdi_object.h"
#include "mfc/list_control/popup_menu_ui.h"
#include "mfc/tree_control/column_text.h"

#include <algorithm>
#include <cstring>
#include <windowsx.h>

namespace tarno {
namespace mfc {
namespace tree_control {

BEGIN_MESSAGE_MAP(CColumnTreeCtrl, CTreeCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_CONTEXTMENU()
    ON_WM_INITMENUPOPUP()
    ON_EN_KILLFOCUS(tree_edit_box_id, OnEditKillFocus)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
    ON_MESSAGE(TVM_DELETEITEM, OnDeleteItem)
    ON_MESSAGE(TVM_INSERTITEMA, OnInsertItem)
    ON_MESSAGE(TVM_SETITEMA, OnSetItem)
    ON_MESSAGE(TVM_GETITEMA, OnGetItem)
    ON_NOTIFY_REFLECT_EX(TVN_GETDISPINFOA, OnGetDispInfo)
    ON_NOTIFY_REFLECT_EX(TVN_GETDISPINFOW, OnGetDispInfoW)
    ON_NOTIFY_REFLECT_EX(TVN_DELETEITEMA, OnItemDeleted)
    ON_NOTIFY_REFLECT_EX(TVN_DELETEITEMW, OnItemDeleted)
END_MESSAGE_MAP()

CColumnTreeCtrl::CColumnTreeCtrl() : m_menu_owner(this) {}

CColumnTreeCtrl::~CColumnTreeCtrl()
{
    // Closes any open edit box without committing, while the members it uses still exist.
    CancelEdit();
}

void CColumnTreeCtrl::SetColumns(int column0_width, int total_width, const std::vector<int>& widths)
{
    // Only stored: later clicks and edits read these, and nothing is repainted here.
    m_column0_width = column0_width;
    m_total_width = total_width;
    m_widths = widths;
}

// --- items

namespace {

// A text the caller gives, as opposed to none or the callback marker.
bool is_given_text(const char* text)
{
    // LPSTR_TEXTCALLBACKA is a pointer sentinel, so it is compared by address.
    return text && text != LPSTR_TEXTCALLBACKA;
}

void copy_row(const std::string& row, char* out, int capacity)
{
    if (!out || out == LPSTR_TEXTCALLBACKA || capacity <= 0)
        return;
    // Truncates to capacity - 1 characters so the terminator always fits: capacity 4 and row
    // "abcdef" give "abc".
    const size_t length = std::min(row.size(), static_cast<size_t>(capacity - 1));
    std::memcpy(out, row.data(), length);
    out[length] = '\0';
}

} // namespace

const std::string* CColumnTreeCtrl::KeptRow(HTREEITEM item) const
{
    const auto found = m_rows.find(item);
    return found == m_rows.end() ? nullptr : &found->second;
}

std::string CColumnTreeCtrl::GetRowText(HTREEITEM item)
{
    // A kept row answers without asking the tree view; otherwise the text is read back from it.
    if (const std::string* row = KeptRow(item))
        return *row;
    std::vector<char> buffer(label_buffer_size);
    for (;;) {
        TVITEMA tv = {};
        tv.mask = TVIF_HANDLE | TVIF_TEXT;
        tv.hItem = item;
        tv.pszText = buffer.data();
        tv.cchTextMax = static_cast<int>(buffer.size());
        buffer[0] = '\0';
        // Sent through the window, so it reaches OnGetItem, which passes it on because the item
        // has no kept row.
        if (!::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv)))
            return std::string();
        // An item whose owner answers for its text itself has no row.
        if (tv.pszText == LPSTR_TEXTCALLBACKA)
            return std::string();
        const size_t length = strnlen(buffer.data(), buffer.size());
        // A text shorter than buffer - 1 surely fit. One that filled the buffer may have been cut,
        // so the buffer grows fourfold (1024, 4096, ...) until the text fits or the cap is
        // reached, where the cut text is returned.
        if (length + 1 < buffer.size() || buffer.size() >= 0x100000)
            return std::string(buffer.data(), length);
        buffer.assign(buffer.size() * 4, '\0');
    }
}

void CColumnTreeCtrl::SetRowText(HTREEITEM item, const std::string& text)
{
    // The tree view measured the item when it came; its label keeps that width,
    // and the columns are drawn over it by the container anyway.
    if (ReplaceRowText(item, text) && m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

bool CColumnTreeCtrl::ReplaceRowText(HTREEITEM item, std::string text)
{
    auto found = m_rows.find(item);
    // With no kept row, the text goes through OnSetItem, which keeps it as a row from then on. The
    // result is false because no kept row changed.
    if (found == m_rows.end()) {
        TVITEMA tv = {};
        tv.mask = TVIF_HANDLE | TVIF_TEXT;
        tv.hItem = item;
        tv.pszText = const_cast<char*>(text.c_str());
        ::SendMessageA(m_hWnd, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
        return false;
    }
    // An unchanged row reports false, so callers can skip the repaint.
    if (found->second == text)
        return false;
    found->second = std::move(text);
    return true;
}

LRESULT CColumnTreeCtrl::OnInsertItem(WPARAM wp, LPARAM lp)
{
    auto* insert = reinterpret_cast<TVINSERTSTRUCTA*>(lp);
    // No text, or the owner's own callback text, passes through unchanged and no row is kept.
    if (!insert || !(insert->item.mask & TVIF_TEXT) || !is_given_text(insert->item.pszText)) {
        const LRESULT item = Default();
        m_rows.erase(reinterpret_cast<HTREEITEM>(item)); // a handle used before holds no row now
        return item;
    }
    const std::string row = insert->item.pszText;
    // The tree view gets a copy carrying the callback marker, and the caller's structure stays as
    // given.
    TVINSERTSTRUCTA callback = *insert;
    callback.item.pszText = LPSTR_TEXTCALLBACKA;
    // The tree view may ask for the text before it returns the handle, when no m_rows entry exists
    // yet; AskedRow falls back to this pointer then.
    m_pending_row = &row;
    // DefWindowProc rather than Default, because the modified copy must be the lParam.
    const LRESULT item = DefWindowProc(TVM_INSERTITEMA, wp, reinterpret_cast<LPARAM>(&callback));
    m_pending_row = nullptr;
    if (item)
        m_rows[reinterpret_cast<HTREEITEM>(item)] = row;
    return item;
}

LRESULT CColumnTreeCtrl::OnSetItem(WPARAM wp, LPARAM lp)
{
    auto* tv = reinterpret_cast<TVITEMA*>(lp);
    if (!tv || !(tv->mask & TVIF_TEXT))
        return Default();
    if (!is_given_text(tv->pszText)) {
        // The owner takes the text over (or clears it): the row is no longer kept.
        const LRESULT done = Default();
        if (done)
            m_rows.erase(tv->hItem);
        return done;
    }
    const std::string row = tv->pszText;
    TVITEMA rest = *tv;
    // For an item already kept, its text stays a callback in the tree view: only the other fields
    // are passed on, and the row is replaced in the map.
    if (KeptRow(tv->hItem)) {
        rest.mask &= ~static_cast<UINT>(TVIF_TEXT);
        // If only the handle flag remains, there is nothing for the tree view to set, and the call
        // is skipped.
        const bool more = (rest.mask & ~static_cast<UINT>(TVIF_HANDLE)) != 0;
        if (more && !DefWindowProc(TVM_SETITEMA, wp, reinterpret_cast<LPARAM>(&rest)))
            return FALSE;
        // Goes through SetRowText, so a changed row invalidates the window.
        SetRowText(tv->hItem, row);
        return TRUE;
    }
    // On a first given text, the tree view's text becomes the callback marker, and the row stays
    // pending while the tree view may ask for it.
    rest.pszText = LPSTR_TEXTCALLBACKA;
    m_pending_row = &row;
    const LRESULT done = DefWindowProc(TVM_SETITEMA, wp, reinterpret_cast<LPARAM>(&rest));
    m_pending_row = nullptr;
    if (done)
        m_rows[tv->hItem] = row;
    return done;
}

LRESULT CColumnTreeCtrl::OnGetItem(WPARAM wp, LPARAM lp)
{
    auto* tv = reinterpret_cast<TVITEMA*>(lp);
    const std::string* row = tv && (tv->mask & TVIF_TEXT) ? KeptRow(tv->hItem) : nullptr;
    if (!row)
        return Default();
    // The tree view fills every field except the text. Its answer is copied back whole, then the
    // caller's text pointer, size and TVIF_TEXT flag are put back so the row lands in the caller's
    // buffer.
    TVITEMA rest = *tv;
    rest.mask &= ~static_cast<UINT>(TVIF_TEXT);
    const LRESULT done = DefWindowProc(TVM_GETITEMA, wp, reinterpret_cast<LPARAM>(&rest));
    char* text = tv->pszText;
    const int capacity = tv->cchTextMax;
    *tv = rest;
    tv->mask |= TVIF_TEXT;
    tv->pszText = text;
    tv->cchTextMax = capacity;
    // The row is copied only when the tree view found the item.
    if (done)
        copy_row(*row, text, capacity);
    return done;
}

const std::string* CColumnTreeCtrl::AskedRow(HTREEITEM item, UINT mask) const
{
    // A request without TVIF_TEXT gets no answer here and goes on to the parent.
    if (!(mask & TVIF_TEXT))
        return nullptr;
    const std::string* row = KeptRow(item);
    // A kept row comes first; otherwise the pending row, which is set only during an insert or
    // set.
    return row ? row : m_pending_row;
}

BOOL CColumnTreeCtrl::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMTVDISPINFOA*>(header);
    const std::string* row = AskedRow(info->item.hItem, info->item.mask);
    if (!row)
        return FALSE; // an owner's own callback text goes to the owner
    // Returning TRUE ends the reflected notification here, so the parent never sees it.
    copy_row(*row, info->item.pszText, info->item.cchTextMax);
    *result = 0;
    return TRUE;
}

// A wide-character tree view asks with wide buffers, so the row is converted from the ANSI code
// page.
BOOL CColumnTreeCtrl::OnGetDispInfoW(NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
    const std::string* row = AskedRow(info->item.hItem, info->item.mask);
    if (!row)
        return FALSE;
    LPWSTR out = info->item.pszText;
    const int capacity = info->item.cchTextMax;
    if (out && out != LPSTR_TEXTCALLBACKW && capacity > 0) {
        // At most capacity - 1 wide characters leave room for the terminator. A failed conversion,
        // such as one that does not fit, returns 0 and gives an empty text.
        const int length =
            ::MultiByteToWideChar(CP_ACP, 0, row->data(), static_cast<int>(row->size()), out, capacity - 1);
        out[length > 0 ? length : 0] = L'\0';
    }
    *result = 0;
    return TRUE;
}

BOOL CColumnTreeCtrl::OnItemDeleted(NMHDR* header, LRESULT*)
{
    // The A and W records keep the old item at the same place.
    m_rows.erase(reinterpret_cast<NMTREEVIEWA*>(header)->itemOld.hItem);
    return FALSE; // the owner hears of it as before
}

// --- painting: through a bitmap, so the container's column texts drawn over
// the tree's own labels never flicker.

void CColumnTreeCtrl::OnPaint()
{
    CPaintDC dc(this);
    RECT client = {};
    GetClientRect(&client);
    CDC memory;
    CBitmap bitmap;
    // If no memory DC or bitmap can be made, the tree view paints straight to the screen.
    if (!memory.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, client.right, client.bottom)) {
        DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        return;
    }
    HGDIOBJ old = memory.SelectObject(&bitmap);
    // The new bitmap has no defined contents, so it is filled with the window colour first.
    // Erasing is left out entirely (OnEraseBkgnd).
    memory.FillRect(client, ::GetSysColorBrush(COLOR_WINDOW));
    // The tree view's WM_PAINT takes the DC passed in wParam and paints into it.
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), 0);
    dc.BitBlt(0, 0, client.right, client.bottom, &memory, 0, 0, SRCCOPY);
    // The old bitmap goes back into the DC before both are destroyed at scope end.
    memory.SelectObject(old);
}

BOOL CColumnTreeCtrl::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased; OnPaint covers the whole client area.
    return TRUE;
}

// --- mouse

HTREEITEM CColumnTreeCtrl::HandleClick(CPoint point, bool double_click)
{
    TVHITTESTINFO hit = {};
    hit.pt = point;
    HTREEITEM item = TreeView_HitTest(m_hWnd, &hit);
    // TVHT_ONITEMRIGHT counts too: clicks right of the label, in later columns, are on the row.
    const bool on_label = (hit.flags & (TVHT_ONITEMLABEL | TVHT_ONITEMRIGHT)) != 0;
    // Column 0 shows the tree's own labels, so only there can the tree view's own click handling
    // apply.
    const bool in_column0 = point.x < m_column0_width;

    // With full-row select, the tree view handles column-0 clicks off the label, such as on
    // buttons or the indent.
    if (GetStyle() & TVS_FULLROWSELECT) {
        if (!on_label && in_column0) {
            Default();
            return nullptr;
        }
    } else if (in_column0) {
        if (hit.flags & TVHT_ONITEMLABEL) {
            Default();
            return nullptr;
        }
        if (!double_click)
            SetFocus();
        return nullptr;
    }
    if (!double_click)
        SetFocus();
    // Right of the last column there is no cell to select or edit.
    if (point.x >= m_total_width)
        return nullptr;
    return item;
}

void CColumnTreeCtrl::OnLButtonDown(UINT, CPoint point)
{
    // Taken before the click gives the tree the focus: a tree without a
    // selection selects its first item then, and that click must not edit it.
    HTREEITEM selected = TreeView_GetSelection(m_hWnd);
    HTREEITEM item = HandleClick(point, false);
    if (!item)
        return;
    // Clicking the item that was already selected edits it; a first click only selects.
    if (item == selected)
        StartEdit(item, point.x, point.y);
    else
        TreeView_SelectItem(m_hWnd, item);
}

void CColumnTreeCtrl::OnLButtonDblClk(UINT, CPoint point)
{
    HTREEITEM item = HandleClick(point, true);
    if (!item)
        return;
    // The tree view's own handling was bypassed, so the parent hears of the double click as
    // NM_DBLCLK here.
    NMHDR header = {m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(NM_DBLCLK)};
    ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    TreeView_Expand(m_hWnd, item, TVE_TOGGLE);
}

void CColumnTreeCtrl::OnVScroll(UINT, UINT, CWnd*)
{
    // The edit box sits at fixed cell coordinates, so scrolling ends the edit without committing.
    CancelEdit();
    Default();
}

BOOL CColumnTreeCtrl::OnMouseWheel(UINT, short, CPoint)
{
    CancelEdit();
    return static_cast<BOOL>(Default());
}

// --- keys

void CColumnTreeCtrl::OnKeyDown(UINT key, UINT, UINT)
{
    // Enter commits and Escape cancels. The focus then returns to the tree because the edit box is
    // destroyed.
    if (IsEditing() && (key == VK_RETURN || key == VK_ESCAPE)) {
        EndEdit(key == VK_RETURN);
        SetFocus();
        return;
    }
    // F2 reuses the last edit column (x = -1), and the key still goes on to the tree view.
    if (key == VK_F2)
        StartEdit(TreeView_GetSelection(m_hWnd), -1, -1);
    Default();
}

// --- in-place editing

LRESULT CColumnTreeCtrl::NotifyLabelEdit(UINT code, HTREEITEM item, const std::string* text, NMTVDISPINFOA& info)
{
    info = NMTVDISPINFOA();
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = code;
    TVITEMA& tv = info.item;
    tv.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    tv.hItem = item;
    // Every state bit and the param are asked for, so the parent sees the item as the tree view
    // reports it.
    tv.stateMask = static_cast<UINT>(-1);
    ::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    tv.mask |= TVIF_TEXT;
    if (text) {
        // Bounded copy: callers keep rows shorter than the buffer, and a longer
        // one must still never run past it.
        const size_t length = std::min(text->size(), label_buffer_size - 1);
        std::memcpy(m_label_buffer, text->data(), length);
        m_label_buffer[length] = '\0';
        tv.pszText = m_label_buffer;
        tv.cchTextMax = static_cast<int>(label_buffer_size);
    } else {
        // A null text in TVN_ENDLABELEDIT tells the parent the edit was cancelled.
        tv.pszText = nullptr;
        tv.cchTextMax = 0;
    }
    // For TVN_BEGINLABELEDIT, a nonzero answer refuses the edit; for TVN_ENDLABELEDIT, it accepts
    // the text.
    return ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

void CColumnTreeCtrl::StartEdit(HTREEITEM item, int x, int)
{
    if (!(GetStyle() & TVS_EDITLABELS) || !item)
        return;
    // Any edit still open ends without commit before a new one starts.
    CancelEdit();
    int column = m_edit_column;
    if (x >= 0) {
        column = -1;
        int right = 0;
        // The column is the first whose right edge lies past x: widths 100 and 80 with x = 150
        // give column 1 (edges 100, 180).
        for (size_t i = 0; i < m_widths.size(); ++i) {
            right += m_widths[i];
            if (right > x) {
                column = static_cast<int>(i);
                break;
            }
        }
        // A click past the last column starts nothing and leaves m_edit_column unchanged.
        if (column < 0)
            return;
        m_edit_column = column;
    }
    // This also rejects a remembered column that is gone after SetColumns got fewer widths.
    if (column < 0 || column >= static_cast<int>(m_widths.size()))
        return;

    const std::string row = GetRowText(item);
    const std::vector<std::string> parts = split_columns(row);
    const std::string part = column < static_cast<int>(parts.size()) ? parts[column] : std::string();
    // What the row keeps besides the edited part (and the tabs that padding adds):
    // the edited text may only fill the rest of the notification buffer.
    const size_t padding = column < static_cast<int>(parts.size()) ? 0 : column + 1 - parts.size();
    // Example: row "ab\tcd" (5 chars) with column 3 has an empty part and padding 2, so fixed is
    // 7. That leaves 1024 - 1 - 7 = 1016 characters to type, and the row stays at most 1023.
    const size_t fixed = row.size() - part.size() + padding;
    if (row.size() >= label_buffer_size || fixed >= label_buffer_size - 1)
        return;

    // Set before the notification so OnDeleteItem can clear it if the parent deletes the item.
    m_edited_item = item;
    NMTVDISPINFOA info;
    if (NotifyLabelEdit(TVN_BEGINLABELEDITA, item, &row, info)) {
        m_edited_item = nullptr;
        return;
    }
    // The parent may have removed the item while it decided.
    if (m_edited_item != item)
        return;

    RECT label = {};
    TreeView_GetItemRect(m_hWnd, item, &label, TRUE);
    int left = 0;
    for (int i = 0; i < column; ++i)
        left += m_widths[i];
    RECT rect = {};
    // Column 0 spans from the label's left edge (after indent and buttons) to the column-0 width;
    // each other column spans its own width.
    rect.left = column == 0 ? label.left : left;
    rect.right = column == 0 ? m_column0_width : left + m_widths[column];
    rect.top = label.top - 2;
    rect.bottom = label.bottom + 1;
    if (!m_edit.CreateOver(this, rect, tree_edit_box_id)) {
        m_edited_item = nullptr;
        return;
    }
    m_edit.SetFont(GetFont());
    // This limit keeps the committed row within the buffer, matching the check on fixed above.
    m_edit.SendMessage(EM_LIMITTEXT, label_buffer_size - 1 - fixed);
    m_edit.SetWindowText(part.c_str());
    // The whole text is selected and scrolled into view, so typing replaces it.
    m_edit.SendMessage(EM_SETSEL, 0, -1);
    m_edit.SendMessage(EM_SCROLLCARET);
    m_edit.SetFocus();
}

void CColumnTreeCtrl::EndEdit(bool commit)
{
    // m_ending stops re-entry: destroying the edit box takes its focus, and OnEditKillFocus calls
    // here again.
    if (!IsEditing() || m_ending)
        return;
    m_ending = true;
    if (HTREEITEM item = m_edited_item) {
        const std::string old_text = GetRowText(item);
        std::string text = old_text;
        if (commit) {
            // Example: row "a\tb\tc", column 1 and typed "x" give "a\tx\tc".
            text = replace_column(old_text, static_cast<size_t>(m_edit_column), m_edit.GetWindowText().str());
            // A row the notification cannot carry whole is not taken.
            if (text.size() >= label_buffer_size) {
                commit = false;
                text = old_text;
            }
        }
        // The row is set before TVN_ENDLABELEDIT, so the parent sees the new text. A cancelled
        // edit sets the old row, which changes nothing for a kept row.
        SetRowText(item, text);
        NMTVDISPINFOA info;
        // A nonzero answer with a text makes the buffer's text (possibly changed by the parent)
        // the row.
        const LRESULT answer = NotifyLabelEdit(TVN_ENDLABELEDITA, item, commit ? &text : nullptr, info);
        // m_edited_item is cleared when the parent deleted the item meanwhile.
        if (answer && info.item.pszText && m_edited_item == item)
            SetRowText(item, info.item.pszText);
    }
    m_edited_item = nullptr;
    m_edit.DestroyWindow();
    m_ending = false;
}

void CColumnTreeCtrl::OnEditKillFocus()
{
    // Focus moving elsewhere commits the edit, as Enter does.
    EndEdit(true);
}

LRESULT CColumnTreeCtrl::OnDeleteItem(WPARAM, LPARAM lp)
{
    // The edited or context item may be among those going away: forget them first.
    if (IsEditing() && !m_ending)
        CancelEdit();
    // Cleared even while an edit ends, so EndEdit's check after its notification sees that the
    // item is gone.
    m_edited_item = nullptr;
    m_context_item = nullptr;
    // A null or TVI_ROOT handle asks the tree view to delete every item.
    const LRESULT done = Default();
    // Each deleted item was announced (TVN_DELETEITEM); after all of them no row is left.
    if (done && (!lp || reinterpret_cast<HTREEITEM>(lp) == TVI_ROOT))
        m_rows.clear();
    return done;
}

// --- context menu

void CColumnTreeCtrl::SetContextMenu(CMenu* menu, CWnd* owner)
{
    m_context_menu = menu;
    m_menu_owner = owner ? owner : this;
}

void CColumnTreeCtrl::OnRightClick(NMHDR*, LRESULT* result)
{
    // The position of the message being handled, in screen coordinates, as WM_CONTEXTMENU expects.
    const DWORD position = ::GetMessagePos();
    // The tree's own WM_CONTEXTMENU handler shows the menu, and a nonzero result stops the tree
    // view's default right-click handling.
    SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), static_cast<LPARAM>(position));
    *result = 1;
}

void CColumnTreeCtrl::OnContextMenu(CWnd*, CPoint point)
{
    // (-1, -1) comes from the keyboard (menu key or Shift+F10), so the current message position is
    // used instead.
    if (point.x == -1 && point.y == -1) {
        const DWORD position = ::GetMessagePos();
        point = CPoint(GET_X_LPARAM(position), GET_Y_LPARAM(position));
    }
    TVHITTESTINFO hit = {};
    hit.pt = point;
    ScreenToClient(&hit.pt);
    HTREEITEM item = TreeView_HitTest(m_hWnd, &hit);
    // Nothing opens away from an item or without a loaded menu.
    if (!item || !m_context_menu || !m_context_menu->GetSafeHmenu())
        return;
    // Kept so the owner's command handlers know which item the menu was for; OnDeleteItem clears
    // it.
    m_context_item = item;
    HMENU popup = m_context_menu->GetSubMenu(0);
    // Commands go to the owner given to SetContextMenu, which is this tree by default.
    if (popup)
        ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, 0,
                         m_menu_owner ? m_menu_owner->GetSafeHwnd() : m_hWnd, nullptr);
}

void CColumnTreeCtrl::OnInitMenuPopup(CMenu* popup, UINT, BOOL system_menu)
{
    // The system menu is left alone; other popups go through UpdatePopupMenuUI with this window.
    if (!system_menu && popup)
        list_control::UpdatePopupMenuUI(this, popup->GetSafeHmenu());
}

} // namespace tree_control
} // namespace mfc
} // namespace tarno
