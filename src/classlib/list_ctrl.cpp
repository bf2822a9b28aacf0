/*
 * Builds the list-view records each call needs on the stack, fills only the fields its mask or
 * message reads, and sends them to the control in one message. Null texts become empty strings.
 * GetItemText grows its buffer until the answer fits. WM_DRAWITEM reflected from the parent
 * becomes a DrawItem call.
 */
#include "classlib/list_ctrl.h"

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_LISTVIEWA, nullptr, style, rect, parent, id);
}

int CListCtrl::InsertColumn(int index, const char* heading, int format, int width, int sub_item)
{
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT | LVCF_TEXT;
    column.fmt = format;
    column.pszText = const_cast<char*>(heading ? heading : "");
    // A negative width or sub-item leaves that field out of the mask, so the control uses its own
    // default for it.
    if (width >= 0) {
        column.mask |= LVCF_WIDTH;
        column.cx = width;
    }
    if (sub_item >= 0) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = sub_item;
    }
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&column)));
}

BOOL CListCtrl::GetColumn(int index, LVCOLUMNA* column) const
{
    return static_cast<BOOL>(SendMessage(LVM_GETCOLUMNA, index, reinterpret_cast<LPARAM>(column)));
}

int CListCtrl::GetColumnCount() const
{
    // The column count is read from the header's item count; with no header it is 0.
    HWND header = GetHeaderCtrl();
    return header ? static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

int CListCtrl::InsertItem(int index, const char* text)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = const_cast<char*>(text ? text : "");
    return InsertItem(&item);
}

BOOL CListCtrl::SetItemText(int item, int sub_item, const char* text)
{
    // LVM_SETITEMTEXTA reads only iSubItem and pszText from the record, while the item index
    // travels in wParam.
    LVITEMA li = {};
    li.iSubItem = sub_item;
    li.pszText = const_cast<char*>(text ? text : "");
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTA, item, reinterpret_cast<LPARAM>(&li)));
}

CString CListCtrl::GetItemText(int item, int sub_item) const
{
    // The control reports only how much it copied: grow until the text fits.
    for (int size = 256;; size *= 4) {
        CString text;
        LVITEMA li = {};
        li.iSubItem = sub_item;
        li.cchTextMax = size;
        li.pszText = text.GetBufferSetLength(size);
        int got = static_cast<int>(SendMessage(LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&li)));
        // A count of size - 1 means the buffer filled and the text may be longer, so sizes grow
        // 256, 1024, 4096 and so on up to 1048576, at which point whatever was copied is returned.
        if (got < size - 1 || size >= (1 << 20)) {
            text.ReleaseBuffer(got < 0 ? 0 : got);
            return text;
        }
    }
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data)
{
    LVITEMA li = {};
    li.mask = LVIF_PARAM;
    li.iItem = item;
    li.lParam = static_cast<LPARAM>(data);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&li)));
}

DWORD_PTR CListCtrl::GetItemData(int item) const
{
    LVITEMA li = {};
    li.mask = LVIF_PARAM;
    li.iItem = item;
    SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&li));
    // The send's result is ignored, so a bad index yields the zeroed record's 0.
    return static_cast<DWORD_PTR>(li.lParam);
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    LVITEMA li = {};
    li.state = state;
    li.stateMask = mask;
    // Item -1 applies the state to every item; for example, state 0 with mask LVIS_SELECTED clears
    // the whole selection.
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&li)));
}

BOOL CListCtrl::GetItemRect(int item, RECT* rect, UINT code) const
{
    // The control reads the rectangle kind from left and then writes the result over it.
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(rect)));
}

BOOL CListCtrl::GetSubItemRect(int item, int sub_item, int code, RECT* rect) const
{
    // The sub-item goes in through top and the code through left, and the control overwrites both
    // with the result.
    rect->top = sub_item;
    rect->left = code;
    return static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, item, reinterpret_cast<LPARAM>(rect)));
}

int CListCtrl::HitTest(POINT p, UINT* flags) const
{
    LVHITTESTINFO info = {};
    info.pt = p;
    int item = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return item;
}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result)
{
    // Only WM_DRAWITEM is handled here, and answering TRUE tells the parent the item was drawn;
    // every other message goes on to CWnd.
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lp));
        *result = TRUE;
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wp, lp, result);
}
