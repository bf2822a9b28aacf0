// CListCtrlEx: a report-view list that loads and reads back a whole table of
// strings, keeps a current cell (row and column) moved by keys and mouse, draws
// its cells itself when created owner-drawn, and opens a context menu. How a
// cell is drawn and edited is left to the derived classes; each column's flag
// says whether its cells are edited (1 text, 2 colour, 0 not at all).
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>

#include "classlib/list_ctrl.h"
#include "classlib/menu.h"

namespace tarno {
namespace mfc {
namespace list_control {

typedef std::vector<std::string> table_row;
typedef std::vector<table_row> table_rows;

// Column flags.
enum : int { column_fixed = 0, column_text = 1, column_color = 2 };

class CListCtrlEx : public CListCtrl {
public:
    CListCtrlEx();

    // --- table
    // Without append: replaces columns and items; rows[0] gives the headings,
    // the other rows the items. With append: every row is an item. Flags are
    // taken when there is one per column. Rows of the wrong width are skipped.
    virtual bool SetTable(const table_rows& rows, bool append, const std::vector<int>* flags = nullptr);
    // Appends the headings (when asked) and every item's texts; false when a
    // heading cannot be read.
    virtual bool GetTable(table_rows& rows_out, bool with_header);
    // index -1 appends. False when the row's width is not the column count.
    virtual bool InsertRow(const table_row& row, int index);

    // --- drawing (owner-drawn lists only)
    void DrawItem(LPDRAWITEMSTRUCT draw_info) override;
    virtual void DrawFocusCell(LPDRAWITEMSTRUCT draw_info);
    virtual void DrawCell(LPDRAWITEMSTRUCT draw_info, int column, const RECT& item_rect, const RECT& cell_rect,
                          bool list_has_focus, bool show_selection_always, bool selected,
                          bool is_current_column) = 0;

    // --- current cell and editing
    // One flag per column, and a column chosen.
    virtual bool HasCurrentCell();
    virtual bool BeginEdit() = 0;
    // Drops an open edit; false when none is open.
    virtual bool EndEdit() = 0;

    int current_row() const { return m_current_row; }
    int current_column() const { return m_current_column; }
    void set_current_cell(int row, int column);
    const std::vector<int>& column_flags() const { return m_column_flags; }
    int column_count();
    std::string GetCellText(int row, int column);
    void SetCellText(int row, int column, const std::string& text);

    // --- context menu
    // The menu's first popup opens on a right click; its commands go to owner.
    bool LoadContextMenu(UINT menu_id, CWnd* owner);
    // The item that was the only selected one when the menu last opened, else -1.
    int context_item() const { return m_context_item; }

protected:
    void PreSubclassWindow() override;

    // --- messages
    int OnCreate(LPCREATESTRUCTA cs);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnVScroll(UINT code, UINT position, CWnd* bar);
    void OnHScroll(UINT code, UINT position, CWnd* bar);
    void OnContextMenu(CWnd* window, CPoint point);

    // The cell under a client point; the current cell's row and column change
    // to it (-1 when nothing is hit), redrawing when the column changes within
    // the current row. Returns the hit item.
    int MoveCurrentCellTo(CPoint point);
    // The current row becomes the focused and only selected item.
    void SelectCurrentRow();
    bool column_flags_complete();
    // The current cell's column flag; column_fixed without a current cell.
    int current_column_flag();
    void apply_extended_styles();

    int m_current_row = 0;
    int m_current_column = 0;
    int m_context_item = -1;
    CMenu m_context_menu;
    CWnd* m_menu_owner = nullptr;
    std::vector<int> m_column_flags;

    DECLARE_MESSAGE_MAP()
};

} // namespace list_control
} // namespace mfc
} // namespace tarno
