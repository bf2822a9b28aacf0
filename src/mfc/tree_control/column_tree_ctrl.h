// CColumnTreeCtrl: the tree inside a CColumnTreeWnd. Each item's text is a row
// of tab-separated column texts; a click on the selected item, or F2, edits the
// column under the pointer in an edit box over that cell, and the parent hears
// of it through the label-edit notifications (TVN_BEGINLABELEDIT and
// TVN_ENDLABELEDIT, carrying the whole row).
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <unordered_map>
#include <vector>

#include "classlib/menu.h"
#include "classlib/tree_ctrl.h"
#include "mfc/tree_control/edit_ilc.h"

namespace tarno {
namespace mfc {
namespace tree_control {

const UINT tree_edit_box_id = 51250;
// Size of the buffer the label-edit notifications carry the row in; rows
// longer than it are never edited.
const size_t label_buffer_size = 1024;

class CColumnTreeCtrl : public CTreeCtrl {
public:
    CColumnTreeCtrl();
    ~CColumnTreeCtrl() override;

    // --- columns (set by the container after every column change)
    void SetColumns(int column0_width, int total_width, const std::vector<int>& widths);

    // --- items
    // The tree keeps the rows itself and hands them to the tree view only when it
    // paints or measures an item (callback texts): setting a row's text then costs
    // no measuring of every row, as a tree view does on each text change. Items
    // inserted, set and read with the ordinary tree messages (TVM_INSERTITEMA,
    // TVM_SETITEMA, TVM_GETITEMA) keep their texts here the same way.
    std::string GetRowText(HTREEITEM item);
    // Only the tree's window is repainted (later, when it paints).
    void SetRowText(HTREEITEM item, const std::string& text);
    // Sets a kept row without repainting and tells whether it changed: whoever sets
    // many rows repaints once after them (each repaint request is a call to the
    // window system). An item without a kept row is set as by SetRowText (false).
    bool ReplaceRowText(HTREEITEM item, std::string text);

    // --- in-place editing
    // x < 0 reuses the last edit column; otherwise the column under x.
    void StartEdit(HTREEITEM item, int x, int y);
    // Ends an open edit: commit takes the edit box's text into the row.
    void EndEdit(bool commit);
    void CancelEdit() { EndEdit(false); }
    bool IsEditing() const { return m_edit.GetSafeHwnd() != nullptr; }
    HTREEITEM edited_item() const { return m_edited_item; }
    int edit_column() const { return m_edit_column; }
    CEditILC& edit_box() { return m_edit; }

    // --- context menu
    // The menu's first popup opens over an item; its commands go to owner.
    void SetContextMenu(CMenu* menu, CWnd* owner);
    HTREEITEM context_item() const { return m_context_item; }

protected:
    // --- messages
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnVScroll(UINT code, UINT position, CWnd* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnContextMenu(CWnd* window, CPoint point);
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL system_menu);
    void OnEditKillFocus();
    void OnRightClick(NMHDR* header, LRESULT* result);
    LRESULT OnDeleteItem(WPARAM wp, LPARAM lp);
    LRESULT OnInsertItem(WPARAM wp, LPARAM lp);
    LRESULT OnSetItem(WPARAM wp, LPARAM lp);
    LRESULT OnGetItem(WPARAM wp, LPARAM lp);
    BOOL OnGetDispInfo(NMHDR* header, LRESULT* result);
    BOOL OnGetDispInfoW(NMHDR* header, LRESULT* result);
    BOOL OnItemDeleted(NMHDR* header, LRESULT* result);
    // The kept row of an item, or null for an item whose text the tree view holds.
    const std::string* KeptRow(HTREEITEM item) const;
    // The row a text request of the tree view is answered with, or null.
    const std::string* AskedRow(HTREEITEM item, UINT mask) const;

    // The click rules shared by button down and double click; the hit item, or
    // null when the click is done with.
    HTREEITEM HandleClick(CPoint point, bool double_click);
    // Sends a label-edit notification to the parent with the row in the buffer
    // (text null: none); returns the parent's answer.
    LRESULT NotifyLabelEdit(UINT code, HTREEITEM item, const std::string* text, NMTVDISPINFOA& info);

    HTREEITEM m_context_item = nullptr;
    int m_column0_width = 0;
    int m_total_width = 0;
    std::vector<int> m_widths;
    CEditILC m_edit;
    int m_edit_column = 0;
    HTREEITEM m_edited_item = nullptr;
    CMenu* m_context_menu = nullptr;
    CWnd* m_menu_owner = nullptr;
    char m_label_buffer[label_buffer_size] = {};
    // The rows of the items, by item.
    std::unordered_map<HTREEITEM, std::string> m_rows;
    // The row of an item being inserted or given its text, which the tree view
    // may ask for before the call returns the item.
    const std::string* m_pending_row = nullptr;
    // Set while an edit ends: the focus the edit box loses as it goes must not
    // end it a second time.
    bool m_ending = false;

    DECLARE_MESSAGE_MAP()
};

} // namespace tree_control
} // namespace mfc
} // namespace tarno
