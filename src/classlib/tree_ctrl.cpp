/*
 * Builds TVITEMA and TVINSERTSTRUCTA requests for single item properties and sends them to the
 * tree view; a null text pointer is sent as an empty string.
 */
#include "classlib/tree_ctrl.h"

HTREEITEM CTreeCtrl::InsertItem(const char* text, int image, int selected_image, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<char*>(text ? text : "");
    insert.item.iImage = image;
    insert.item.iSelectedImage = selected_image;
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(const char* text, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>(text ? text : "");
    return InsertItem(&insert);
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const char* text)
{
    TVITEMA ti = {};
    ti.mask = TVIF_TEXT;
    ti.hItem = item;
    ti.pszText = const_cast<char*>(text ? text : "");
    return SetItem(&ti);
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    // The control cuts silently at the buffer size: grow until the text fits.
    for (int size = 256;; size *= 4) {
        CString text;
        TVITEMA ti = {};
        ti.mask = TVIF_TEXT;
        ti.hItem = item;
        ti.cchTextMax = size;
        ti.pszText = text.GetBufferSetLength(size);
        // An item that cannot be read gives an empty string.
        if (!GetItem(&ti)) {
            text.ReleaseBuffer(0);
            return text;
        }
        text.ReleaseBuffer();
        // The text fits when it is shorter than size - 1. Sizes go 256, 1024, 4096 and so on up to
        // 1 << 20, where the text is returned even if cut. A 300-character text reads as 255
        // characters at 256 and whole at 1024.
        if (text.GetLength() < size - 1 || size >= (1 << 20))
            return text;
    }
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    TVITEMA ti = {};
    ti.mask = TVIF_PARAM;
    ti.hItem = item;
    ti.lParam = static_cast<LPARAM>(data);
    return SetItem(&ti);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    TVITEMA ti = {};
    ti.mask = TVIF_PARAM;
    ti.hItem = item;
    // A failed read answers 0, the same as stored data 0.
    return GetItem(&ti) ? static_cast<DWORD_PTR>(ti.lParam) : 0;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selected_image) const
{
    TVITEMA ti = {};
    ti.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    ti.hItem = item;
    if (!GetItem(&ti))
        return FALSE;
    image = ti.iImage;
    selected_image = ti.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    TVITEMA ti = {};
    ti.mask = TVIF_STATE;
    ti.hItem = item;
    ti.state = state;
    // Only the state bits set in mask change.
    ti.stateMask = mask;
    return SetItem(&ti);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    // Looks for an actual child item, so an item merely marked as having children answers FALSE.
    return GetChildItem(item) != nullptr;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, RECT* rect, BOOL text_only) const
{
    *reinterpret_cast<HTREEITEM*>(rect) = item;
    // TVM_GETITEMRECT reads the item handle from the start of rect, so the handle is written there
    // before the call; a nonzero text_only asks for the text's rectangle only.
    return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, text_only, reinterpret_cast<LPARAM>(rect)));
}

HTREEITEM CTreeCtrl::HitTest(POINT p, UINT* flags) const
{
    TVHITTESTINFO info = {};
    info.pt = p;
    HTREEITEM item = HitTest(&info);
    // flags is optional.
    if (flags)
        *flags = info.flags;
    return item;
}
