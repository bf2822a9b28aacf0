/*
 * Tests the table-backed list control and its editing subclass through a host window that sends
 * real clicks and keys. SetTable loads rows plus an optional flag per column; with its second
 * argument false the first row becomes the headings, and with true the rows are appended. GetTable
 * reads the rows back. The control tracks a current cell apart from the list selection. F2, a
 * double-click, or set_current_cell followed by BeginEdit opens an edit box over a cell whose
 * column flag allows editing. Cells are owner-drawn one at a time, which recording_list observes.
 */
#include "../control_host.h"
#include "mfc/list_control/edit_list_ctrl.h"

using namespace tarno::mfc::list_control;
using list_test::list_window;

namespace {

const table_rows sample = {
    {"name", "value", "note"},
    {"a", "1", "first"},
    {"b", "2", "second"},
    {"c", "3", "third"},
};
const std::vector<int> flags_fixed_text_text = {column_fixed, column_text, column_text};

// With with_header true the heading row comes first, so the result compares equal to the rows that
// were given to SetTable.
table_rows table_of(CListCtrlEx& list, bool with_header = true)
{
    table_rows rows;
    EXPECT_TRUE(list.GetTable(rows, with_header));
    return rows;
}

// Records each DrawCell call of a real paint.
class recording_list : public CEditListCtrl {
public:
    // item is the row index taken from itemID, and rect is the cell's own rectangle within the
    // row.
    struct cell {
        int item, column;
        RECT rect;
        bool focus, current;
    };
    std::vector<cell> cells;
    void DrawCell(LPDRAWITEMSTRUCT di, int column, const RECT& item_rect, const RECT& cell_rect, bool focus,
                  bool always, bool selected, bool current) override
    {
        // Each call is recorded first and then passed to the base, so the paint still reaches the
        // screen.
        cells.push_back({static_cast<int>(di->itemID), column, cell_rect, focus, current});
        CEditListCtrl::DrawCell(di, column, item_rect, cell_rect, focus, always, selected, current);
    }
    using CEditListCtrl::CellColors;
};

} // namespace

TEST(ListCtrlExTable, LoadsHeadingsRowsAndFlagsAndReadsThemBack)
{
    list_window<CEditListCtrl> w;
    ASSERT_TRUE(w.list.SetTable(sample, false, &flags_fixed_text_text));
    EXPECT_EQ(sample, table_of(w.list));
    EXPECT_EQ(flags_fixed_text_text, w.list.column_flags());
    // SetTable turns on grid lines, full-row selection and info tips.
    EXPECT_EQ(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP,
              w.list.GetExtendedStyle() & (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP));

    // Rows of the wrong width are skipped, flags of the wrong count ignored.
    const std::vector<int> two_flags = {column_text, column_text};
    // With true no heading row is read: {"d","4"} has two cells for three columns and is skipped,
    // while the three-cell row is appended as row 3.
    EXPECT_TRUE(w.list.SetTable({{"d", "4"}, {"e", "5", "fifth"}}, true, &two_flags));
    table_rows rows = table_of(w.list, false);
    ASSERT_EQ(4u, rows.size());
    EXPECT_EQ((table_row{"e", "5", "fifth"}), rows[3]);
    // A flag vector with the wrong count is ignored, and the earlier three flags stay.
    EXPECT_EQ(flags_fixed_text_text, w.list.column_flags());

    // A heading row alone gives columns and no items.
    EXPECT_TRUE(w.list.SetTable({{"x", "y"}}, false));
    EXPECT_EQ((table_rows{{"x", "y"}}), table_of(w.list));
    EXPECT_FALSE(w.list.HasCurrentCell()); // the old three flags do not fit two columns

    // InsertRow also rejects a row whose width does not match the columns.
    EXPECT_FALSE(w.list.InsertRow({"only one"}, -1));
    EXPECT_TRUE(w.list.InsertRow({"q", "r"}, 0));
    // Inserting at index 0 twice puts the later row first.
    EXPECT_TRUE(w.list.InsertRow({"s", "t"}, 0));
    EXPECT_EQ((table_rows{{"s", "t"}, {"q", "r"}}), table_of(w.list, false));
}

TEST(ListCtrlExCurrentCell, ArrowsStayWithinTheColumnsAndF2NeedsFlags)
{
    list_window<CEditListCtrl> w;
    w.list.SetTable(sample, false);
    // Left from column 0 stays at 0, and three rights stop at the last column, 2.
    w.key(VK_LEFT);
    EXPECT_EQ(0, w.list.current_column());
    w.key(VK_RIGHT);
    w.key(VK_RIGHT);
    w.key(VK_RIGHT);
    EXPECT_EQ(2, w.list.current_column());
    w.key(VK_F2);
    // Without column flags, F2 edits nothing.
    EXPECT_FALSE(w.list.IsEditing());

    // A key the list handles itself moves the current row with the selection.
    ListView_SetItemState(w.list.GetSafeHwnd(), 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    // Item 0 is focused and selected first, so the list's own down-arrow handling has a row to
    // move from.
    w.key(VK_DOWN);
    EXPECT_EQ(1, w.list.current_row());
}

TEST(ListCtrlExCurrentCell, ClicksChooseTheCellAndBelowTheItemsNothing)
{
    list_window<CEditListCtrl> w;
    w.list.SetTable(sample, false, &flags_fixed_text_text);
    // Row 2, column 0 becomes the current cell, but column 0 is column_fixed, so no edit opens.
    w.double_click(2, 0);
    EXPECT_EQ(2, w.list.current_row());
    EXPECT_EQ(0, w.list.current_column());
    EXPECT_FALSE(w.list.IsEditing()); // column 0 is not edited

    // y = 280 lies below the three items; clicking there clears the current cell to -1, -1, after
    // which F2 has nothing to edit.
    w.list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 280));
    w.list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 280));
    testing_support::pump_messages();
    EXPECT_EQ(-1, w.list.current_row());
    EXPECT_EQ(-1, w.list.current_column());
    w.key(VK_F2);
    EXPECT_FALSE(w.list.IsEditing());
}

TEST(EditListCtrl, EnterStoresTheTextEscapeAndLeavingDropIt)
{
    list_window<CEditListCtrl> w;
    w.list.SetTable(sample, false, &flags_fixed_text_text);

    w.double_click(1, 1);
    ASSERT_TRUE(w.list.IsEditing());
    // One edit box is reused for every edit and is reached through edit_box().
    CEditILCx& edit = w.list.edit_box();
    EXPECT_EQ(edit_box_id, static_cast<UINT>(edit.GetDlgCtrlID()));
    EXPECT_EQ("2", edit.GetWindowText());
    EXPECT_EQ(edit.GetSafeHwnd(), ::GetFocus());
    // DLGC_WANTALLKEYS makes Enter and Escape reach the edit box instead of a surrounding dialog.
    EXPECT_TRUE(edit.SendMessage(WM_GETDLGCODE) & DLGC_WANTALLKEYS);
    edit.SetWindowText("zwei");
    // Enter commits the text, closes the box, and leaves row 1 selected and focused.
    w.key(VK_RETURN, edit.GetSafeHwnd());
    EXPECT_FALSE(w.list.IsEditing());
    EXPECT_EQ("zwei", w.list.GetCellText(1, 1));
    EXPECT_EQ(static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED),
              ListView_GetItemState(w.list.GetSafeHwnd(), 1, LVIS_SELECTED | LVIS_FOCUSED));

    // Escape drops the text.
    w.double_click(0, 2);
    ASSERT_TRUE(w.list.IsEditing());
    w.list.edit_box().SetWindowText("dropped");
    // Escape closes the box, and the cell keeps "first".
    w.key(VK_ESCAPE, w.list.edit_box().GetSafeHwnd());
    EXPECT_FALSE(w.list.IsEditing());
    EXPECT_EQ("first", w.list.GetCellText(0, 2));

    // Enter stores an empty text too.
    w.double_click(2, 2);
    w.list.edit_box().SetWindowText("");
    w.key(VK_RETURN, w.list.edit_box().GetSafeHwnd());
    EXPECT_EQ("", w.list.GetCellText(2, 2));

    // Clicking another row while editing drops the edit.
    w.double_click(0, 1);
    ASSERT_TRUE(w.list.IsEditing());
    w.list.edit_box().SetWindowText("lost");
    const POINT other = w.cell_point(2, 1);
    // A click on row 2 while row 0 is being edited closes the box without storing "lost".
    w.list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(other.x, other.y));
    w.list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(other.x, other.y));
    testing_support::pump_messages();
    EXPECT_FALSE(w.list.IsEditing());
    EXPECT_EQ("1", w.list.GetCellText(0, 1));

    // Focus going elsewhere drops it as well, and F2 edits the current cell.
    w.list.set_current_cell(1, 2);
    w.key(VK_F2);
    ASSERT_TRUE(w.list.IsEditing());
    w.list.edit_box().SetWindowText("lost too");
    // Moving focus to the host closes the box in the same way, without storing.
    w.host.SetFocus();
    testing_support::pump_messages();
    EXPECT_FALSE(w.list.IsEditing());
    EXPECT_EQ("second", w.list.GetCellText(1, 2));
}

TEST(EditListCtrl, ReplacingTheTableDropsAnOpenEditAndTheListNeverEditsLabels)
{
    list_window<CEditListCtrl> w;
    w.list.SetTable(sample, false, &flags_fixed_text_text);
    w.double_click(1, 1);
    ASSERT_TRUE(w.list.IsEditing());
    // A new table closes the open box; ListView_EditLabel then returns null, so the native label
    // editor never opens.
    w.list.SetTable({{"h"}, {"new"}}, false, nullptr);
    EXPECT_FALSE(w.list.IsEditing());
    EXPECT_EQ(nullptr, ListView_EditLabel(w.list.GetSafeHwnd(), 0));
}

TEST(EditListCtrl, OwnerDrawCellsAndTheGreyCurrentCellThatIsNotEdited)
{
    list_window<recording_list> w;
    w.list.SetTable(sample, false, &flags_fixed_text_text);
    // The current cell is in the fixed column 0 while the list has focus.
    w.list.set_current_cell(0, 0);
    ListView_SetItemState(w.list.GetSafeHwnd(), 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    w.list.SetFocus();
    w.list.cells.clear();
    w.list.RedrawWindow();
    testing_support::pump_messages();

    // Three rows of three columns give nine DrawCell calls, and the first three are row 0 in
    // column order.
    ASSERT_EQ(9u, w.list.cells.size());
    int x = w.list.cells[0].rect.left;
    for (int column = 0; column < 3; ++column) {
        const auto& c = w.list.cells[column];
        EXPECT_EQ(0, c.item);
        EXPECT_EQ(column, c.column);
        // Cells sit side by side: each starts where the previous one ended and is as wide as its
        // column.
        EXPECT_EQ(x, c.rect.left);
        EXPECT_EQ(w.list.GetColumnWidth(column), c.rect.right - c.rect.left);
        EXPECT_EQ(column == 0, c.current);
        EXPECT_TRUE(c.focus);
        x = c.rect.right;
    }

    COLORREF back = 0, text = 0;
    // With all four flags after the column set, the current cell in fixed column 0 gets the
    // highlight background but grey text; column 1 under the same flags gets highlight text.
    w.list.CellColors(0, true, true, true, true, back, text);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), back);
    EXPECT_EQ(GetSysColor(COLOR_GRAYTEXT), text);
    w.list.CellColors(1, true, true, true, true, back, text); // editable: not grey
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), text);
    // Clearing the first flag gives a button-face background with normal window text.
    w.list.CellColors(0, false, true, true, true, back, text);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), back);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), text);
    // Clearing the first, second and fourth flags gives the plain window background.
    w.list.CellColors(0, false, false, true, false, back, text);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), back);
    // Clearing only the third flag gives plain window colours even with the other flags set.
    w.list.CellColors(0, true, true, false, true, back, text);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), back);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), text);
}
