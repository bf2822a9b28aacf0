/*
 * Drives a column tree view through real window messages. tree_window creates the view in a shared
 * host with header columns of 100, 80 and 60 pixels. It installs a host notify handler that
 * records label-edit notifications and answers them from begin_answer, end_answer and
 * end_replacement, and removes the handler on destruction. Its helpers add rows, click, edit and
 * send keys, calling pump_messages after input. Tests then check edit state, row text, the
 * notifications seen, and column and scroll geometry.
 */
#include "../control_host.h"
#include "mfc/tree_control/column_tree_wnd.h"

#include <string>
#include <vector>

using namespace tarno::mfc::tree_control;
using testing_support::pump_messages;

namespace {

// The view's control id, which the handler expects as idFrom on each notification.
const UINT container_id = 300;

// has_text tells a null pszText apart from an empty one, since text is "" in both cases.
struct label_event {
    UINT code;
    bool has_text;
    std::string text;
};

// A column tree of 100 + 80 + 60 pixels in the shared host; the host records
// the label-edit notifications the container passes on and answers them.
struct tree_window {
    // The host is shared across tests, so the destructor must clear on_notify before this object,
    // which the lambda captures, goes away.
    CTestHost& host = list_test::shared_host();
    CColumnTreeWnd view;
    std::vector<label_event> events;
    LRESULT begin_answer = 0;
    LRESULT end_answer = 0;
    const char* end_replacement = nullptr;

    // The default width of 300 holds all 240 pixels of columns. A narrower window makes them
    // scroll.
    explicit tree_window(int width = 300)
    {
        RECT rect = {0, 0, width, 200};
        view.Create(WS_VISIBLE, rect, &host, container_id);
        const int widths[] = {100, 80, 60};
        for (int i = 0; i < 3; ++i) {
            HDITEMA item = {};
            item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
            item.fmt = HDF_STRING;
            item.cxy = widths[i];
            item.pszText = const_cast<char*>("col");
            SendMessageA(view.GetHeaderCtrl().GetSafeHwnd(), HDM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
        }
        // Called after the header items are inserted, so column_widths then reports 100, 80 and
        // 60.
        view.UpdateColumns();
        // Other codes get 0. For a begin notification the answer is begin_answer, and a nonzero
        // answer stops the edit. For an end notification pszText may be swapped first, then
        // end_answer is returned.
        host.on_notify = [this](NMHDR* header) -> LRESULT {
            if (header->code != TVN_BEGINLABELEDITA && header->code != TVN_ENDLABELEDITA)
                return 0;
            EXPECT_EQ(view.GetSafeHwnd(), header->hwndFrom);
            EXPECT_EQ(container_id, header->idFrom);
            auto* info = reinterpret_cast<NMTVDISPINFOA*>(header);
            // The text is copied, because pszText points into the sender's buffer.
            events.push_back({header->code, info->item.pszText != nullptr,
                              info->item.pszText ? info->item.pszText : ""});
            if (header->code == TVN_BEGINLABELEDITA)
                return begin_answer;
            if (end_replacement)
                info->item.pszText = const_cast<char*>(end_replacement);
            return end_answer;
        };
    }
    ~tree_window()
    {
        host.on_notify = nullptr;
        view.DestroyWindow();
    }

    CColumnTreeCtrl& tree() { return view.GetTreeCtrl(); }
    // Inserts an ANSI row last under parent. Tabs in text separate its columns.
    HTREEITEM add(const std::string& text, HTREEITEM parent = TVI_ROOT)
    {
        TVINSERTSTRUCTA insert = {};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = const_cast<char*>(text.c_str());
        return reinterpret_cast<HTREEITEM>(
            SendMessageA(tree().GetSafeHwnd(), TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    }
    void click(HTREEITEM item, int x)
    {
        RECT row = {};
        // FALSE asks for the whole row rectangle, so the click lands at x, halfway down the row.
        TreeView_GetItemRect(tree().GetSafeHwnd(), item, &row, FALSE);
        const LPARAM at = MAKELPARAM(x, (row.top + row.bottom) / 2);
        tree().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        tree().SendMessage(WM_LBUTTONUP, 0, at);
        pump_messages();
    }
    // Two clicks: the first selects, the second edits the column under x.
    void edit(HTREEITEM item, int x)
    {
        // The tree edits only on a click on the already selected item, so an unselected item gets
        // a selecting click first.
        if (TreeView_GetSelection(tree().GetSafeHwnd()) != item)
            click(item, x);
        click(item, x);
    }
    void key(UINT vk, HWND to)
    {
        // An lParam of 1 is a repeat count of one.
        SendMessageA(to, WM_KEYDOWN, vk, 1);
        pump_messages();
    }
    int count(UINT code) const
    {
        int n = 0;
        for (const label_event& e : events)
            n += e.code == code;
        return n;
    }
};

} // namespace

TEST(ColumnTree, ColumnsScrollSidewaysTogether)
{
    // At 150 pixels wide the window is narrower than the 240 pixels of columns, so it can scroll
    // sideways.
    tree_window w(150);
    EXPECT_EQ((std::vector<int>{100, 80, 60}), w.view.column_widths());
    EXPECT_EQ(240, w.view.total_width());
    RECT client = {};
    w.view.GetClientRect(&client);
    // last is the largest offset, the columns' width less the client width.
    const int last = 240 - client.right;

    struct {
        UINT code;
        int offset;
    } steps[] = {{SB_LINERIGHT, 15}, {SB_PAGERIGHT, last}, {SB_PAGERIGHT, last}, {SB_LINELEFT, last - 15},
                 {SB_LEFT, 0},       {SB_LINELEFT, 0},     {SB_RIGHT, last},     {SB_THUMBPOSITION, last}};
    for (const auto& s : steps) {
        w.view.SendMessage(WM_HSCROLL, s.code);
        EXPECT_EQ(s.offset, w.view.scroll_offset()) << s.code;
        EXPECT_EQ(s.offset, w.view.GetScrollPos(SB_HORZ)) << s.code;
    }
    RECT header = {};
    w.view.GetHeaderCtrl().GetWindowRect(&header);
    w.view.ScreenToClient(&header);
    // The header is shifted left by the offset and still ends at the client's right edge, so it
    // scrolls with the rows.
    EXPECT_EQ(-last, header.left);
    EXPECT_EQ(client.right, header.right);

    // Wider than the columns: nothing to scroll.
    w.view.MoveWindow(0, 0, 400, 200);
    // Once the columns fit, the offset returns to 0 and paging right changes nothing.
    EXPECT_EQ(0, w.view.scroll_offset());
    w.view.SendMessage(WM_HSCROLL, SB_PAGERIGHT);
    EXPECT_EQ(0, w.view.scroll_offset());
}

TEST(ColumnTree, SecondClickEditsTheColumnUnderThePointer)
{
    tree_window w;
    HTREEITEM first = w.add("alpha\tbeta\tgamma");
    HTREEITEM second = w.add("one\ttwo");

    // x = 110 lies in column 1 (100 to 180). This first click only selects the row.
    w.click(second, 110);
    EXPECT_EQ(second, TreeView_GetSelection(w.tree().GetSafeHwnd()));
    EXPECT_FALSE(w.tree().IsEditing());
    w.click(second, 110);
    ASSERT_TRUE(w.tree().IsEditing());
    EXPECT_EQ(1, w.tree().edit_column());
    EXPECT_EQ(tree_edit_box_id, static_cast<UINT>(w.tree().edit_box().GetDlgCtrlID()));
    EXPECT_EQ("two", w.tree().edit_box().GetWindowText());
    // The begin notification carries the whole row, not just the edited column.
    ASSERT_EQ(1u, w.events.size());
    EXPECT_EQ("one\ttwo", w.events[0].text);

    w.tree().edit_box().SetWindowText("zwei");
    // Return commits, and only column 1 of the row is replaced.
    w.key(VK_RETURN, w.tree().edit_box().GetSafeHwnd());
    EXPECT_FALSE(w.tree().IsEditing());
    EXPECT_EQ("one\tzwei", w.tree().GetRowText(second));
    // One end, though the edit box lost the focus as it went.
    ASSERT_EQ(1, w.count(TVN_ENDLABELEDITA));
    EXPECT_EQ("one\tzwei", w.events.back().text);

    // F2 edits the selected item in the last edit column.
    w.click(first, 50);
    w.key(VK_F2, w.tree().GetSafeHwnd());
    ASSERT_TRUE(w.tree().IsEditing());
    EXPECT_EQ("beta", w.tree().edit_box().GetWindowText());

    // Escape puts the old text back and tells the parent of a cancel.
    w.tree().edit_box().SetWindowText("dropped");
    // Escape ends the edit with a null pszText, which has_text records.
    w.key(VK_ESCAPE, w.tree().edit_box().GetSafeHwnd());
    EXPECT_EQ("alpha\tbeta\tgamma", w.tree().GetRowText(first));
    EXPECT_FALSE(w.events.back().has_text);
    EXPECT_EQ(2, w.count(TVN_ENDLABELEDITA));

    // Right of the last column nothing is edited.
    w.click(first, 260);
    EXPECT_FALSE(w.tree().IsEditing());
}

TEST(ColumnTree, FocusLossCommitsOnceAndScrollingCancels)
{
    tree_window w;
    HTREEITEM item = w.add("a\tb\tc");
    // x = 190 lies in column 2 (180 to 240).
    w.edit(item, 190);
    ASSERT_TRUE(w.tree().IsEditing());
    EXPECT_EQ(2, w.tree().edit_column());
    w.tree().edit_box().SetWindowText("C");
    // Moving focus to the host commits the edit exactly once.
    w.host.SetFocus();
    pump_messages();
    EXPECT_FALSE(w.tree().IsEditing());
    EXPECT_EQ("a\tb\tC", w.tree().GetRowText(item));
    EXPECT_EQ(1, w.count(TVN_ENDLABELEDITA));

    w.edit(item, 190);
    ASSERT_TRUE(w.tree().IsEditing());
    w.tree().edit_box().SetWindowText("lost");
    // A vertical scroll ends the edit without keeping the typed text.
    w.tree().SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_FALSE(w.tree().IsEditing());
    EXPECT_EQ("a\tb\tC", w.tree().GetRowText(item));

    // Deleting the items drops an open edit before they go.
    w.edit(item, 190);
    ASSERT_TRUE(w.tree().IsEditing());
    // Deleting every item ends the open edit.
    TreeView_DeleteAllItems(w.tree().GetSafeHwnd());
    EXPECT_FALSE(w.tree().IsEditing());
}

TEST(ColumnTree, ParentDecidesBeginAndEnd)
{
    tree_window w;
    HTREEITEM item = w.add("a\tb");
    // A nonzero begin answer vetoes the edit, after exactly one begin notification.
    w.begin_answer = 1;
    w.edit(item, 110);
    EXPECT_FALSE(w.tree().IsEditing());
    EXPECT_EQ(1, w.count(TVN_BEGINLABELEDITA));

    w.begin_answer = 0;
    w.end_answer = 1;
    // A nonzero end answer with a replacement text makes the whole row that text.
    w.end_replacement = "replaced\trow";
    // The item is already selected, so one click starts editing.
    w.click(item, 110);
    ASSERT_TRUE(w.tree().IsEditing());
    w.tree().edit_box().SetWindowText("x");
    w.key(VK_RETURN, w.tree().edit_box().GetSafeHwnd());
    EXPECT_EQ("replaced\trow", w.tree().GetRowText(item));

    // A refusal without a text keeps the row the tree has already set.
    w.end_replacement = nullptr;
    // x = 50 is column 0 of "replaced\trow", so typing "new" gives "new\trow".
    w.click(item, 50);
    ASSERT_TRUE(w.tree().IsEditing());
    w.tree().edit_box().SetWindowText("new");
    w.key(VK_RETURN, w.tree().edit_box().GetSafeHwnd());
    EXPECT_EQ("new\trow", w.tree().GetRowText(item));
}

TEST(ColumnTree, ShortRowsKeepTheEditAndLongRowsStayWithinTheBuffer)
{
    tree_window w;
    HTREEITEM short_row = w.add("only");
    // "only" has one column. Editing column 2 starts from an empty box, and the commit pads the
    // row with an empty column 1.
    w.edit(short_row, 190);
    ASSERT_TRUE(w.tree().IsEditing());
    EXPECT_EQ("", w.tree().edit_box().GetWindowText());
    w.tree().edit_box().SetWindowText("third");
    w.key(VK_RETURN, w.tree().edit_box().GetSafeHwnd());
    EXPECT_EQ("only\t\tthird", w.tree().GetRowText(short_row));

    // A row the notification buffer cannot carry is never edited.
    const std::string huge(1500, 'x');
    // A row of 1502 characters is refused before any begin notification is sent.
    HTREEITEM long_row = w.add(huge + "\tb");
    w.events.clear();
    w.edit(long_row, 110);
    EXPECT_FALSE(w.tree().IsEditing());
    EXPECT_EQ(0, w.count(TVN_BEGINLABELEDITA));
    EXPECT_EQ(huge + "\tb", w.tree().GetRowText(long_row));

    // An edit that would outgrow the buffer is not taken.
    const std::string nearly_full(1000, 'y');
    HTREEITEM near_row = w.add(nearly_full + "\tb");
    // 1002 characters can be edited, but 100 z's in place of "b" make the row too long. The commit
    // is dropped and reported as a cancel.
    w.edit(near_row, 110);
    ASSERT_TRUE(w.tree().IsEditing());
    w.tree().edit_box().SetWindowText(std::string(100, 'z').c_str());
    w.key(VK_RETURN, w.tree().edit_box().GetSafeHwnd());
    EXPECT_EQ(nearly_full + "\tb", w.tree().GetRowText(near_row));
    EXPECT_FALSE(w.events.back().has_text);
}

TEST(ColumnTree, PassesTreeNotificationsOnAsItsOwn)
{
    tree_window w;
    HTREEITEM root = w.add("root\tr1");
    w.add("child\tc1", root);
    // Clears the messages recorded while adding rows, so the counts below cover only what follows.
    w.host.clear();
    TreeView_SelectItem(w.tree().GetSafeHwnd(), root);
    EXPECT_EQ(1, w.host.count(WM_NOTIFY, TVN_SELCHANGEDA));
    // The notification reaches the host with the view, not the inner tree, as sender.
    EXPECT_EQ(static_cast<int>(TVN_SELCHANGEDA), w.host.last_notify_code(w.view.GetSafeHwnd()));

    RECT row = {};
    TreeView_GetItemRect(w.tree().GetSafeHwnd(), root, &row, FALSE);
    // A double click at x = 150 is passed on as NM_DBLCLK and still expands the root.
    w.tree().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(150, (row.top + row.bottom) / 2));
    pump_messages();
    EXPECT_EQ(1, w.host.count(WM_NOTIFY, static_cast<UINT>(NM_DBLCLK)));
    EXPECT_TRUE(TreeView_GetItemState(w.tree().GetSafeHwnd(), root, TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST(ColumnTree, DividerDoubleClickMeasuresVisibleItems)
{
    tree_window w;
    HTREEITEM root = w.add("root\tab");
    w.add("child\ta much longer text", root);
    SIZE short_text = {}, long_text = {};
    {
        HDC dc = GetDC(w.tree().GetSafeHwnd());
        HGDIOBJ old = SelectObject(dc, w.tree().GetFont());
        GetTextExtentPoint32A(dc, "ab", 2, &short_text);
        GetTextExtentPoint32A(dc, "a much longer text", 18, &long_text);
        SelectObject(dc, old);
        ReleaseDC(w.tree().GetSafeHwnd(), dc);
    }
    // With the child collapsed only "ab" is visible, so the column measures its extent plus 20.
    EXPECT_EQ(short_text.cx + 20, w.view.MeasureColumn(1));

    TreeView_Expand(w.tree().GetSafeHwnd(), root, TVE_EXPAND);
    NMHEADERA divider = {};
    divider.hdr.hwndFrom = w.view.GetHeaderCtrl().GetSafeHwnd();
    divider.hdr.idFrom = column_header_id;
    divider.hdr.code = HDN_DIVIDERDBLCLICKA;
    divider.iItem = 1;
    // Sent as the header would send it: to the view, with hwndFrom set to the header.
    w.view.SendMessage(WM_NOTIFY, column_header_id, reinterpret_cast<LPARAM>(&divider));
    pump_messages();
    EXPECT_EQ(long_text.cx + 20, w.view.column_widths()[1]);
    // Only column 1 changes, so the total is 100 + its new width + 60.
    EXPECT_EQ(100 + long_text.cx + 20 + 60, w.view.total_width());
}

// The rows are drawn in the tree's own font, the one the columns are measured in,
// whatever font the tree has left in the device context by then.
TEST(ColumnTree, RowsAreDrawnInTheTreesFont)
{
    tree_window w;
    HWND tree = w.tree().GetSafeHwnd();
    // A negative height requests 32-pixel characters, much larger than the default font, so the
    // font used shows in the ink height.
    HFONT big = CreateFontA(-32, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
    SendMessageA(tree, WM_SETFONT, reinterpret_cast<WPARAM>(big), FALSE);
    HTREEITEM row = w.add("W\tWW");
    RECT rect = {};
    TreeView_GetItemRect(tree, row, &rect, FALSE);

    HDC screen = GetDC(tree);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 200);
    HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
    RECT all = {0, 0, 300, 200};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // WM_PRINTCLIENT draws the tree into the white memory bitmap, where the pixels can be read.
    SendMessageA(tree, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
    // The rows of the value column (100 to 180) that hold ink of the text, inside
    // the column's dividers and above the line under the row.
    int top = -1, bottom = -1;
    // The bottom 2 rows are skipped, and x runs from 103 to 176, inside the dividers at 100 and
    // 180.
    for (int y = rect.top; y < rect.bottom - 2; ++y)
        for (int x = 103; x < 177; ++x) {
            const COLORREF c = GetPixel(memory, x, y);
            // A channel sum under 300 counts as text ink against the white background.
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
    // The big font is selected into the memory DC only to read its metrics before the DC is
    // deleted.
    SelectObject(memory, big);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(memory, &metrics);
    SelectObject(memory, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(tree, screen);
    // The tree goes back to its default font before big is deleted, so it never holds a deleted
    // font.
    SendMessageA(tree, WM_SETFONT, 0, FALSE);
    DeleteObject(big);

    ASSERT_GE(top, 0) << "no text in the value column";
    // A capital W of the tree's font is most of its ascent high.
    EXPECT_GE(bottom - top + 1, metrics.tmAscent * 2 / 3) << "ascent " << metrics.tmAscent;
}
