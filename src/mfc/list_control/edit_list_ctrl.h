// CEditListCtrl: a CListCtrlEx whose text columns (flag 1) are edited in place
// in an edit box over the cell: F2 or a double click opens it, Enter stores the
// text, Escape or leaving the box drops it.
#pragma once
#include "mfc/list_control/edit_ilcx.h"
#include "mfc/list_control/list_ctrl_ex.h"

namespace tarno {
namespace mfc {
namespace list_control {

const UINT edit_box_id = 51200;

class CEditListCtrl : public CListCtrlEx {
public:
    ~CEditListCtrl() override;

    // --- table
    bool SetTable(const table_rows& rows, bool append, const std::vector<int>* flags = nullptr) override;

    // --- drawing
    void DrawCell(LPDRAWITEMSTRUCT draw_info, int column, const RECT& item_rect, const RECT& cell_rect,
                  bool list_has_focus, bool show_selection_always, bool selected,
                  bool is_current_column) override;

    // --- editing
    bool BeginEdit() override;
    bool EndEdit() override;
    bool IsEditing() const { return m_edit.GetSafeHwnd() != nullptr; }
    CEditILCx& edit_box() { return m_edit; }

protected:
    // The edit box over the current cell, holding its text.
    bool BeginTextEdit();
    // Background and text colours of a cell as a text cell shows them.
    void CellColors(int column, bool list_has_focus, bool show_selection_always, bool selected,
                    bool is_current_column, COLORREF& back, COLORREF& text);

    // --- messages
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnEditKillFocus();
    void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
    void OnEndLabelEdit(NMHDR* header, LRESULT* result);

    CEditILCx m_edit;
    // The cell the open edit belongs to.
    int m_edit_row = -1;
    int m_edit_column = -1;
    // Set while the edit box is being destroyed: the focus it loses then must
    // not end the edit a second time.
    bool m_ending = false;

    DECLARE_MESSAGE_MAP()
};

} // namespace list_control
} // namespace mfc
} // namespace tarno
