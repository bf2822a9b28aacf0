/*
 * Tests the colour-column list control against a small two-column palette whose second column is
 * flagged column_color. Each colour cell is parsed as hex, decimal or octal text, and the control
 * collects the distinct values. The drawing test reads screen pixels inside cells. The editing
 * tests queue an answer with answer_next_dialog before calling BeginEdit, because the colour
 * dialog opens modally inside that call. ChooseColorFromList is driven the same way on a plain
 * vector.
 */
#include "../control_host.h"
#include "mfc/list_control/choose_color.h"
#include "mfc/list_control/color_list_ctrl.h"

using namespace tarno::mfc::list_control;
using list_test::answer_next_dialog;
using list_test::list_window;

namespace {

// Parsed values: "0xff0000" gives 0xff0000, "255" and octal "0377" both give 0xff, "0x00ff00"
// gives 0xff00 and "none" gives 0, so the palette holds four distinct colours; as COLORREF values
// 0xff is red and 0xff0000 is blue.
const table_rows palette = {
    {"name", "color"},
    {"text", "0xff0000"},
    {"back", "255"},   // decimal: pure red
    {"mark", "0x00ff00"},
    {"blank", "none"}, // not a number: black
    {"again", "0377"}, // octal: red again
};
// Column 0 is not edited and column 1 holds colours; the vector has one flag for each of the
// palette's two columns.
const std::vector<int> palette_flags = {column_fixed, column_color};

// Sets the colour dialog's red, green and blue fields and presses OK.
std::function<void(HWND)> choose(int red, int green, int blue)
{
    return [=](HWND dialog) {
        SetDlgItemInt(dialog, 706, red, FALSE);
        SetDlgItemInt(dialog, 707, green, FALSE);
        SetDlgItemInt(dialog, 708, blue, FALSE);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
}

} // namespace

TEST(ColorListCtrl, CollectsTheTablesColoursSortedAndDistinct)
{
    list_window<CColorListCtrl> w;
    w.list.SetTable(palette, false, &palette_flags);
    // Five colour cells collapse to four values, sorted ascending as numbers, with the second 0xff
    // dropped.
    EXPECT_EQ((std::vector<COLORREF>{0x0, 0xff, 0xff00, 0xff0000}), w.list.colors());
    // Passing true adds rows after the existing ones instead of reading headings, so "0x123" joins
    // the colours, and the one-cell row, too narrow for two columns, is skipped.
    w.list.SetTable({{"more", "0x123"}, {"bad width"}}, true);
    // 0x123 sorts between 0xff and 0xff00, and the earlier colours stay.
    EXPECT_EQ((std::vector<COLORREF>{0x0, 0xff, 0x123, 0xff00, 0xff0000}), w.list.colors());
}

TEST(ColorListCtrl, DrawsTheCellsColourAsASwatch)
{
    list_window<CColorListCtrl> w;
    w.list.SetTable(palette, false, &palette_flags);
    w.list.SetColumnWidth(1, 80);
    w.list.RedrawWindow();
    // Pending paint messages are handled before any pixel is read.
    testing_support::pump_messages();
    const POINT green = w.cell_point(2, 1);
    const POINT red = w.cell_point(1, 1);
    HDC dc = GetDC(w.list.GetSafeHwnd());
    // Row 2 holds "0x00ff00" and row 1 the decimal "255"; their swatch pixels show green and red.
    EXPECT_EQ(RGB(0, 255, 0), GetPixel(dc, green.x, green.y));
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(dc, red.x, red.y));
    ReleaseDC(w.list.GetSafeHwnd(), dc);
}

TEST(ColorListCtrl, ColourDialogWritesHexTextAndOffersTheColourNextTime)
{
    list_window<CColorListCtrl> w;
    w.list.SetTable(palette, false, &palette_flags);
    w.list.set_current_cell(0, 1);

    answer_next_dialog(choose(255, 0, 0));
    // The chosen RGB(255,0,0) is the COLORREF 0xff, written back as hex text without leading
    // zeros; BeginEdit returns true, yet no edit stays open, because the dialog completes the
    // edit.
    EXPECT_TRUE(w.list.BeginEdit());
    EXPECT_EQ("0xff", w.list.GetCellText(0, 1));
    EXPECT_FALSE(w.list.IsEditing());

    // The next dialog starts from the cell's colour and offers every colour in use.
    w.list.set_current_cell(2, 1);
    // Cancelling the dialog leaves the cell's text exactly as it was, leading zeros included.
    answer_next_dialog([](HWND dialog) { SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_TRUE(w.list.BeginEdit());
    EXPECT_EQ("0x00ff00", w.list.GetCellText(2, 1));
    // Slot 0 holds the cell's own colour 0xff00, and the remaining slots follow in ascending
    // order; 0xff0000 is still offered even though no cell holds it after the first edit.
    const COLORREF* custom = chosen_custom_colors();
    EXPECT_EQ(RGB(0, 255, 0), custom[0]);
    EXPECT_EQ(0x0u, custom[1]);
    EXPECT_EQ(0xffu, custom[2]);
    EXPECT_EQ(0xff0000u, custom[3]);

    // A text column still edits as text; no current cell edits nothing.
    w.list.set_current_cell(0, 0);
    // Column 0 is flagged column_fixed, so BeginEdit refuses it; column -1 means there is no
    // current cell.
    EXPECT_FALSE(w.list.BeginEdit());
    w.list.set_current_cell(0, -1);
    EXPECT_FALSE(w.list.BeginEdit());
}

TEST(ChooseColorFromList, OkReplacesTheFirstColourCancelKeepsTheVector)
{
    list_window<CColorListCtrl> w;
    // The duplicate RGB(1,2,3) at the end shows that only the first element is replaced, with no
    // sorting and no removal of duplicates.
    std::vector<COLORREF> colors = {RGB(1, 2, 3), RGB(0, 0, 255), RGB(1, 2, 3)};
    answer_next_dialog(choose(10, 20, 30));
    EXPECT_TRUE(ChooseColorFromList(colors, &w.list));
    EXPECT_EQ((std::vector<COLORREF>{RGB(10, 20, 30), RGB(0, 0, 255), RGB(1, 2, 3)}), colors);

    answer_next_dialog([](HWND dialog) { SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
    // Cancel returns false, and the first element keeps the colour chosen by the earlier OK.
    EXPECT_FALSE(ChooseColorFromList(colors, &w.list));
    EXPECT_EQ(RGB(10, 20, 30), colors[0]);

    std::vector<COLORREF> none;
    // An empty vector gives false, and no dialog answer is queued for it.
    EXPECT_FALSE(ChooseColorFromList(none, &w.list));
}
