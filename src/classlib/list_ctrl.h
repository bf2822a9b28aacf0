// CListCtrl: the system list view, used in report mode (columns, items and
// sub-items). Owner-drawn lists get WM_DRAWITEM back from their parent as a
// call of DrawItem.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "classlib/wnd.h"

// Wraps WC_LISTVIEWA in report mode. Most members send one LVM_ message and cast its answer. The
// members declared here without bodies build item and column records in list_ctrl.cpp.
class CListCtrl : public CWnd {
public:
    using CWnd::Create;
    // Fixes the window class to WC_LISTVIEWA; CWnd's other Create overloads stay visible through
    // the using declaration.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Styles
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    // A zero wParam makes every style bit count, so bits left out of style are cleared; the answer
    // is the previous extended style.
    DWORD SetExtendedStyle(DWORD style) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style)); }

    // Columns
    int InsertColumn(int index, const char* heading, int format = LVCFMT_LEFT, int width = -1, int sub_item = -1);
    BOOL DeleteColumn(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, index)); }
    BOOL GetColumn(int index, LVCOLUMNA* column) const;
    int GetColumnWidth(int index) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, index)); }
    // width may be LVSCW_AUTOSIZE or LVSCW_AUTOSIZE_USEHEADER.
    BOOL SetColumnWidth(int index, int width) { return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, index, width)); }
    HWND GetHeaderCtrl() const { return reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)); }
    int GetColumnCount() const;

    // Items and sub-items
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    int InsertItem(int index, const char* text);
    // Returns the new item's index, which in a sorted list can differ from iItem, or -1 on
    // failure.
    int InsertItem(const LVITEMA* item) { return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, index)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    BOOL SetItemText(int item, int sub_item, const char* text);
    CString GetItemText(int item, int sub_item) const;
    BOOL SetItemData(int item, DWORD_PTR data);
    DWORD_PTR GetItemData(int item) const;

    // State and selection
    UINT GetItemState(int item, UINT mask) const { return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, item, mask)); }
    // Only the bits named in mask change: state LVIS_SELECTED with mask LVIS_SELECTED selects the
    // item and leaves its focus as it was.
    BOOL SetItemState(int item, UINT state, UINT mask);
    // Starting at -1 searches from the first item, so GetNextItem(-1, LVNI_SELECTED) gives the
    // first selected item, or -1 when none is selected.
    int GetNextItem(int start, int flags) const { return static_cast<int>(SendMessage(LVM_GETNEXTITEM, start, flags)); }
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    // With partial_ok TRUE, an item already partly in view is accepted without scrolling.
    BOOL EnsureVisible(int item, BOOL partial_ok) { return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, item, partial_ok)); }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
    int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }

    // Geometry and hit tests (code: LVIR_BOUNDS, LVIR_LABEL, ...)
    BOOL GetItemRect(int item, RECT* rect, UINT code) const;
    // The RECT doubles as input, since the sub-item and code are written into it before the send,
    // so it must not be a read-only rectangle.
    BOOL GetSubItemRect(int item, int sub_item, int code, RECT* rect) const;
    // The record is filled in place: the answer is the item index or -1, and info->flags tells
    // where the point fell.
    int HitTest(LVHITTESTINFO* info) const { return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
    int HitTest(POINT p, UINT* flags = nullptr) const;
    int SubItemHitTest(LVHITTESTINFO* info) const
    {
        return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info)));
    }
    // Marks items first through last for repainting; they are drawn at the next paint.
    BOOL RedrawItems(int first, int last) { return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, first, last)); }

    // Owner drawing (LVS_OWNERDRAWFIXED)
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    // DrawItem does nothing by default; owner-drawn subclasses override it and receive the
    // DRAWITEMSTRUCT from the parent's WM_DRAWITEM through this method.
    BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) override;
};
