// CColumnTreeWnd: a header over a tree whose item texts are tab-separated rows;
// each header column shows one part of the row. The container draws the column
// texts, scrolls header and tree sideways together and hands the tree's
// notifications on to its parent as its own.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>

#include "classlib/header_ctrl.h"
#include "classlib/wnd.h"
#include "mfc/tree_control/column_tree_ctrl.h"

namespace tarno {
namespace mfc {
namespace tree_control {

const UINT column_header_id = 1;
const UINT column_tree_id = 2;

class CColumnTreeWnd : public CWnd {
public:
    // --- creation
    // A child window of the parent; the tree and the header are made in WM_CREATE.
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, DWORD ex_style = 0);

    // --- parts
    CColumnTreeCtrl& GetTreeCtrl() { return m_tree; }
    CHeaderCtrl& GetHeaderCtrl() { return m_header; }

    // --- columns
    // Re-reads the header's widths after header items were inserted or changed.
    void UpdateColumns();
    const std::vector<int>& column_widths() const { return m_widths; }
    int total_width() const { return m_total_width; }
    int header_height() const { return m_header_height; }
    int scroll_offset() const { return m_scroll_offset; }
    int text_inset() const { return m_text_inset; }
    // The widest text of a column under the first root item (expanded items'
    // children included) + 20: what a divider double click sets.
    int MeasureColumn(int column);
    // The room a cell of a further column (1 and up) gives its text: the column's
    // width less the text inset and the gap before the divider.
    int CellTextWidth(int column) const;
    // Widens a further column that cannot show one of the texts whole (measured in
    // the tree's font, as the rows are drawn) to the widest of them + 20, as a
    // divider double click would; never narrows it.
    void WidenColumnFor(int column, const std::vector<std::string>& texts);

protected:
    // The tree's notifications that no handler takes go to the parent as ours.
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;

    // --- messages
    int OnCreate(LPCREATESTRUCTA cs);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnHScroll(UINT code, UINT position, CWnd* bar);
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL system_menu);
    void OnHeaderItemChanged(NMHDR* header, LRESULT* result);
    void OnHeaderDividerDblClick(NMHDR* header, LRESULT* result);
    void OnTreeCustomDraw(NMHDR* header, LRESULT* result);

    // --- layout
    void UpdateScroller();
    void RepositionControls();
    void DrawItemColumns(NMTVCUSTOMDRAW* draw);

    CColumnTreeCtrl m_tree;
    CHeaderCtrl m_header;
    int m_header_height = 0;
    int m_total_width = 0;
    int m_scroll_offset = 0;
    std::vector<int> m_widths;
    int m_text_inset = 6;

    DECLARE_MESSAGE_MAP()
};

} // namespace tree_control
} // namespace mfc
} // namespace tarno
