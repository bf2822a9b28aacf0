// CColorListCtrl: a CEditListCtrl whose colour columns (flag 2) show their cell's
// colour as a swatch and are edited with the colour dialog, which offers the
// colours the table already uses. A colour cell holds "0x%x" text.
#pragma once
#include "mfc/list_control/edit_list_ctrl.h"

#include <vector>

namespace tarno {
namespace mfc {
namespace list_control {

class CColorListCtrl : public CEditListCtrl {
public:
    // --- table
    // Also collects the colours of the table's colour cells (sorted, distinct).
    bool SetTable(const table_rows& rows, bool append, const std::vector<int>* flags = nullptr) override;

    // --- drawing
    void DrawCell(LPDRAWITEMSTRUCT draw_info, int column, const RECT& item_rect, const RECT& cell_rect,
                  bool list_has_focus, bool show_selection_always, bool selected,
                  bool is_current_column) override;

    // --- editing
    // A colour cell opens the colour dialog; other cells edit as text.
    bool BeginEdit() override;

    const std::vector<COLORREF>& colors() const { return m_colors; }

    // A cell's text as a colour: decimal, 0x hexadecimal or 0 octal; not a number is black.
    static COLORREF ColorFromText(const std::string& text);

protected:
    bool is_color_column(int column);

    std::vector<COLORREF> m_colors;
};

} // namespace list_control
} // namespace mfc
} // namespace tarno
