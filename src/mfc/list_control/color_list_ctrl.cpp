/*
 * Adds colour columns to the editable list. SetTable gathers the colours of the table's colour
 * cells into m_colors. DrawCell paints a colour cell as a filled swatch over the cell's
 * background. BeginEdit hands a colour cell to ChooseColorFromList, offering m_colors, and writes
 * the choice back as hex text. A column counts as a colour column only while the column flags have
 * one entry per column.
 */
#include "mfc/list_control/color_list_ctrl.h"

#include "mfc/list_control/choose_color.h"
#include "misc/string_util.h"

#include <algorithm>
#include <cstdlib>

namespace tarno {
namespace mfc {
namespace list_control {

COLORREF CColorListCtrl::ColorFromText(const std::string& text)
{
    // strtoul with base 0 takes the prefix into account, and text it cannot read yields 0. For
    // example, "0xff" becomes 0x0000FF, which is red in COLORREF byte order.
    return static_cast<COLORREF>(std::strtoul(text.c_str(), nullptr, 0));
}

bool CColorListCtrl::is_color_column(int column)
{
    return column_flags_complete() && column >= 0 && column < static_cast<int>(m_column_flags.size()) &&
           m_column_flags[column] == column_color;
}

bool CColorListCtrl::SetTable(const table_rows& rows, bool append, const std::vector<int>* flags)
{
    const bool result = CEditListCtrl::SetTable(rows, append, flags);
    const size_t columns = static_cast<size_t>(column_count());
    // Row 0 of a replaced table is its heading row, so it is skipped; appended rows have no
    // heading row.
    for (size_t i = append ? 0 : 1; i < rows.size(); ++i) {
        // Only rows that became items carry colours of this table.
        if (rows[i].size() != columns)
            continue;
        for (size_t column = 0; column < columns; ++column)
            if (is_color_column(static_cast<int>(column)))
                m_colors.push_back(ColorFromText(rows[i][column]));
    }
    // Sorting and removing duplicates covers the new colours and the ones collected earlier alike.
    std::sort(m_colors.begin(), m_colors.end());
    m_colors.erase(std::unique(m_colors.begin(), m_colors.end()), m_colors.end());
    return result;
}

void CColorListCtrl::DrawCell(LPDRAWITEMSTRUCT draw_info, int column, const RECT& item_rect, const RECT& cell_rect,
                              bool list_has_focus, bool show_selection_always, bool selected, bool is_current_column)
{
    if (!is_color_column(column)) {
        CEditListCtrl::DrawCell(draw_info, column, item_rect, cell_rect, list_has_focus, show_selection_always,
                                selected, is_current_column);
        return;
    }
    COLORREF back = 0, text = 0;
    // Only the background colour is used; the swatch ignores the text colour.
    CellColors(column, list_has_focus, show_selection_always, selected, is_current_column, back, text);
    HDC dc = draw_info->hDC;
    // An opaque ExtTextOut with no text fills cell_rect with the background colour.
    const COLORREF old_back = ::SetBkColor(dc, back);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &cell_rect, nullptr, 0, nullptr);
    ::SetBkColor(dc, old_back);

    const COLORREF color = ColorFromText(GetCellText(static_cast<int>(draw_info->itemID), column));
    // The swatch is inset one pixel on each side and drawn with the pen already in the DC. The old
    // brush is selected back before the new one is deleted.
    HBRUSH brush = ::CreateSolidBrush(color);
    HGDIOBJ old_brush = ::SelectObject(dc, brush);
    ::Rectangle(dc, cell_rect.left + 1, cell_rect.top + 1, cell_rect.right - 1, cell_rect.bottom - 1);
    ::SelectObject(dc, old_brush);
    ::DeleteObject(brush);
}

bool CColorListCtrl::BeginEdit()
{
    if (!HasCurrentCell())
        return false;
    if (current_column_flag() != column_color)
        return CEditListCtrl::BeginEdit();
    EndEdit();
    const int row = m_current_row, column = m_current_column;
    // choice[0] is the cell's current colour, which the dialog starts from; the table's colours
    // follow it as the offered ones.
    std::vector<COLORREF> choice(1, ColorFromText(GetCellText(row, column)));
    choice.insert(choice.end(), m_colors.begin(), m_colors.end());
    // The cell is written only after OK, and only if its row still exists. The chosen colour is
    // appended to m_colors unsorted; fill_custom_colors sorts it and removes duplicates when the
    // colours are offered again.
    if (ChooseColorFromList(choice, this) && row < ListView_GetItemCount(m_hWnd)) {
        SetCellText(row, column, misc::string_format("0x%x", static_cast<unsigned>(choice[0])));
        m_colors.push_back(choice[0]);
    }
    // A colour cell answers true whether or not a colour was chosen.
    return true;
}

} // namespace list_control
} // namespace mfc
} // namespace tarno
