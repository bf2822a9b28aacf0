/*
 * Tests the class library's control wrappers on real common controls created as children of a test
 * host window: report and owner-drawn list views, tree view, combo box, list box, edit, check box,
 * spin button and header, plus the wait cursor and ANSI WM_CHAR delivery. The ControlTest fixture
 * registers the common control classes and creates a 400×300 host before each test body, so every
 * Create can name the host as parent. COwnerDrawList and CDoubleClickHost turn a draw callback and
 * a message-map entry into fields the tests read afterwards.
 */
#include "classlib/button.h"
#include "classlib/combo_box.h"
#include "classlib/edit.h"
#include "classlib/header_ctrl.h"
#include "classlib/list_box.h"
#include "classlib/list_ctrl.h"
#include "classlib/spin_button_ctrl.h"
#include "classlib/test_host.h"
#include "classlib/tree_ctrl.h"
#include "classlib/wait_cursor.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ICC_WIN95_CLASSES registers the list view, tree view, header and up-down classes;
        // without it their Create calls fail.
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        // A fatal failure in SetUp skips the test body, so no test runs without a host.
        ASSERT_TRUE(host.CreateHost(400, 300, true));
    }
    // Parent of every control a fixture test creates; a fresh one is made for each test.
    CTestHost host;
};

// Records item IDs in the order DrawItem is called, so the test can check that each item was
// painted.
class COwnerDrawList : public CListCtrl {
public:
    std::vector<int> drawn;
    void DrawItem(LPDRAWITEMSTRUCT item) override { drawn.push_back(static_cast<int>(item->itemID)); }
};

// A host that handles a list box's double-click through its message map.
class CDoubleClickHost : public CTestHost {
public:
    // Counts only double-clicks that reach OnListDoubleClick through the message map.
    int double_clicks = 0;

protected:
    void OnListDoubleClick() { ++double_clicks; }
    DECLARE_MESSAGE_MAP()
};

// The entry is bound to control ID 11, the ID the double-click test gives its list box; a
// different ID would leave the counter at 0.
BEGIN_MESSAGE_MAP(CDoubleClickHost, CTestHost)
    ON_LBN_DBLCLK(11, OnListDoubleClick)
END_MESSAGE_MAP()

} // namespace

TEST_F(ControlTest, ReportListColumnsItemsAndHitTests)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 300, 200), &host, 7));
    // Adds the extended styles to those already set instead of replacing them.
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_GRIDLINES);
    EXPECT_EQ(list.InsertColumn(0, "\x8D\x80\x96\xDA", LVCFMT_LEFT, 80), 0);  // 項目
    EXPECT_EQ(list.InsertColumn(1, "color", LVCFMT_LEFT, 100), 1);
    EXPECT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.GetColumnWidth(1), 100);

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.InsertItem(i, ("row" + std::to_string(i)).c_str()), i);
        EXPECT_TRUE(list.SetItemText(i, 1, ("0x" + std::to_string(i)).c_str()));
        list.SetItemData(i, 100 + i);
    }
    // 1000 characters: GetItemText must return the whole text, not a prefix cut to a fixed buffer.
    std::string long_text(1000, 'z');
    list.SetItemText(2, 1, long_text.c_str());
    EXPECT_EQ(list.GetItemText(2, 1), long_text.c_str());
    EXPECT_EQ(list.GetItemText(1, 0), "row1");
    EXPECT_EQ(list.GetItemData(2), 102u);

    // The mask names both bits, so both selected and focused are set on row 1 only.
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);

    CRect cell;
    ASSERT_TRUE(list.GetSubItemRect(1, 1, LVIR_BOUNDS, &cell));
    // Subitem 1 starts where column 0 ends: at its width of 80.
    EXPECT_EQ(cell.left, 80);
    CRect label;
    ASSERT_TRUE(list.GetItemRect(1, &label, LVIR_BOUNDS));
    LVHITTESTINFO hit = {};
    hit.pt = CPoint(cell.left + 5, cell.top + 2);
    // A point 5 pixels into the cell reports row 1 and subitem 1.
    EXPECT_EQ(list.SubItemHitTest(&hit), 1);
    EXPECT_EQ(hit.iSubItem, 1);
    EXPECT_EQ(list.HitTest(CPoint(5, label.top + 2)), 1);
    // y = 190 lies below the three rows, so nothing is hit.
    EXPECT_EQ(list.HitTest(CPoint(5, 190)), -1);

    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetItemCount(), 2);
}

TEST_F(ControlTest, OwnerDrawnListGetsItsDrawItemCalls)
{
    COwnerDrawList list;
    // LVS_OWNERDRAWFIXED is used together with LVS_REPORT.
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 300, 200), &host, 8));
    list.InsertColumn(0, "a", LVCFMT_LEFT, 100);
    list.InsertItem(0, "x");
    list.InsertItem(1, "y");
    // Invalidate then UpdateWindow paints at once, so drawn is filled before the assertions read
    // it.
    list.Invalidate();
    list.UpdateWindow();
    ASSERT_GE(list.drawn.size(), 2u);
    EXPECT_EQ(list.drawn[0], 0);
    EXPECT_EQ(list.drawn[1], 1);
}

TEST_F(ControlTest, TreeInsertNavigateAndHitTest)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS, CRect(0, 0, 300, 200),
                            &host, 2));
    // The tab is part of the text and comes back unchanged.
    HTREEITEM root = tree.InsertItem("root\tvalue", 0, 0);
    HTREEITEM a = tree.InsertItem("a", 1, 1, root);
    HTREEITEM b = tree.InsertItem("b", 1, 1, root);
    ASSERT_TRUE(root && a && b);
    tree.SetItemData(a, 0x1234);
    EXPECT_EQ(tree.GetItemData(a), 0x1234u);
    int image = -1, selected = -1;
    ASSERT_TRUE(tree.GetItemImage(b, image, selected));
    EXPECT_EQ(image, 1);
    EXPECT_EQ(tree.GetRootItem(), root);
    EXPECT_EQ(tree.GetChildItem(root), a);
    EXPECT_EQ(tree.GetNextSiblingItem(a), b);
    EXPECT_EQ(tree.GetParentItem(b), root);
    EXPECT_EQ(tree.GetCount(), 3u);

    std::string long_text(3000, 'q');
    tree.SetItemText(b, long_text.c_str());
    EXPECT_EQ(tree.GetItemText(b).GetLength(), 3000);
    EXPECT_EQ(tree.GetItemText(root), "root\tvalue");

    tree.Expand(root, TVE_EXPAND);
    EXPECT_TRUE(tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED);
    tree.SelectItem(a);
    EXPECT_EQ(tree.GetSelectedItem(), a);

    CRect r;
    // TRUE asks for the label's rectangle only, so a point just inside it is reported as on the
    // label.
    ASSERT_TRUE(tree.GetItemRect(a, &r, TRUE));
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(CPoint(r.left + 1, r.top + 1), &flags), a);
    EXPECT_TRUE(flags & TVHT_ONITEMLABEL);
    tree.SetIndent(30);
    // Checked with >= rather than equality.
    EXPECT_GE(tree.GetIndent(), 30u);
    // Deleting every item also removes the children, leaving a count of 0.
    tree.DeleteAllItems();
    EXPECT_EQ(tree.GetCount(), 0u);
}

TEST_F(ControlTest, SmallControlsAndTheirNotifications)
{
    CComboBox combo;
    // The 100-pixel height makes room for the drop-down list.
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &host, 10));
    for (const char* s : {"1", "2", "4", "8"})
        combo.AddString(s);
    combo.SetCurSel(2);
    // Index 2 of "1", "2", "4", "8" is "4".
    EXPECT_EQ(combo.GetLBText(combo.GetCurSel()), "4");
    // A start index of -1 searches the whole list.
    EXPECT_EQ(combo.FindStringExact(-1, "8"), 3);

    CListBox box;
    ASSERT_TRUE(box.Create(WS_VISIBLE | LBS_NOTIFY, CRect(0, 100, 100, 200), &host, 11));
    // Double-byte ANSI text goes in and comes out unchanged.
    box.AddString("\x8D\x80\x96\xDA");
    EXPECT_EQ(box.GetText(0), "\x8D\x80\x96\xDA");

    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_AUTOHSCROLL, CRect(100, 0, 200, 20), &host, 12));
    // Clearing first makes the count cover only this SetWindowText, which must send exactly one
    // EN_CHANGE.
    host.clear();
    edit.SetWindowText("abcdef");
    EXPECT_EQ(host.count(WM_COMMAND, EN_CHANGE), 1);
    // Selects "bc" in "abcdef"; ReplaceSel then gives "a" + "XY" + "def".
    edit.SetSel(1, 3);
    int s = 0, e = 0;
    edit.GetSel(s, e);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(e, 3);
    edit.ReplaceSel("XY");
    EXPECT_EQ(edit.GetWindowText(), "aXYdef");

    CButton check;
    ASSERT_TRUE(check.Create("c", WS_VISIBLE | BS_AUTOCHECKBOX, CRect(100, 30, 200, 50), &host, 13));
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);

    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS, CRect(200, 0, 220, 20), &host, 14));
    // With UDS_SETBUDDYINT the spin position is written into the edit's text.
    spin.SetBuddy(&edit);
    spin.SetRange32(0, 255);
    // 300 is outside 0..255 and is clamped to 255.
    spin.SetPos32(300);
    EXPECT_EQ(spin.GetPos32(), 255);

    CHeaderCtrl header;
    ASSERT_TRUE(header.Create(WS_VISIBLE | HDS_FULLDRAG, CRect(0, 220, 300, 240), &host, 1));
    HDITEMA item = {};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.fmt = HDF_STRING;
    item.cxy = 200;
    // HDITEMA's pszText is not const; the header only reads it during InsertItem.
    item.pszText = const_cast<char*>("name");
    EXPECT_EQ(header.InsertItem(0, &item), 0);
    HDITEMA back = {};
    back.mask = HDI_WIDTH;
    ASSERT_TRUE(header.GetItem(0, &back));
    EXPECT_EQ(back.cxy, 200);
}

// Uses its own host, not the fixture, so the list box's notifications reach CDoubleClickHost's
// message map.
TEST(ListBoxTest, DoubleClickOnAnItemReachesTheMessageMap)
{
    CDoubleClickHost host;
    ASSERT_TRUE(host.CreateHost(200, 200, true));
    CListBox box;
    ASSERT_TRUE(box.Create(WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 100, 100), &host, 11));
    box.AddString("first");
    box.AddString("second");
    CRect item;
    // Item 1's rectangle puts the clicks on "second".
    box.SendMessage(LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    LPARAM at = MAKELPARAM(item.left + 2, item.top + 2);
    box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    box.SendMessage(WM_LBUTTONUP, 0, at);
    // A plain click is not a double-click: the counter stays 0.
    EXPECT_EQ(host.double_clicks, 0);
    // With LBS_NOTIFY, the double-click makes the list box send LBN_DBLCLK to its parent.
    box.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    box.SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(host.double_clicks, 1);
    EXPECT_EQ(box.GetCurSel(), 1);
}

TEST_F(ControlTest, MultiLineEditTabStops)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 300, 100), &host, 12));
    edit.SetWindowText("a\tb");
    // The text width up to "b" grows with the tab stop distance.
    auto position_of_b = [&] {
        // Character index 2 is "b"; LOWORD is its x position.
        return LOWORD(edit.SendMessage(EM_POSFROMCHAR, 2));
    };
    // One value sets every tab stop at that distance; 40 in the next call is a wider stop, so "b"
    // moves right.
    EXPECT_TRUE(edit.SetTabStops(4));
    int narrow = position_of_b();
    const int stops[] = {40};
    EXPECT_TRUE(edit.SetTabStops(1, stops));
    int wide = position_of_b();
    EXPECT_GT(narrow, 0);
    EXPECT_GT(wide, narrow);
}

TEST(WaitCursorTest, ShowsTheHourglassWhileAliveAndNests)
{
    HCURSOR arrow = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    HCURSOR wait = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
    SetCursor(arrow);
    // Before any CWaitCursor exists nothing is waiting.
    EXPECT_FALSE(CWaitCursor::IsWaiting());
    {
        CWaitCursor outer;
        EXPECT_EQ(GetCursor(), wait);
        {
            CWaitCursor inner;
            EXPECT_TRUE(CWaitCursor::IsWaiting());
        }
        // Destroying the inner one keeps the hourglass, since the outer one is still alive.
        EXPECT_EQ(GetCursor(), wait);
        EXPECT_TRUE(CWaitCursor::IsWaiting());
        // Restore brings the hourglass back after other code has changed the cursor.
        SetCursor(arrow);
        outer.Restore();
        EXPECT_EQ(GetCursor(), wait);
    }
    EXPECT_FALSE(CWaitCursor::IsWaiting());
    // Once the last one is gone, the cursor set before is back.
    EXPECT_EQ(GetCursor(), arrow);
}

namespace {

class CCharWnd : public CWnd {
public:
    std::string chars;

protected:
    // Each WM_CHAR carries one byte, so a double-byte character arrives as two calls.
    void OnChar(UINT ch, UINT, UINT) { chars += static_cast<char>(ch); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCharWnd, CWnd)
    ON_WM_CHAR()
END_MESSAGE_MAP()

} // namespace

TEST(AnsiTest, WmCharDeliversShiftJisBytes)
{
    CCharWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // Sent as Unicode to an ANSI window, the character is converted to ANSI bytes; the expected
    // bytes are Shift-JIS, so the test assumes that ANSI code page.
    SendMessageW(w.m_hWnd, WM_CHAR, 0x3042, 1);  // あ
    SendMessageW(w.m_hWnd, WM_CHAR, L'A', 1);
    EXPECT_EQ(w.chars, "\x82\xA0" "A");
}
