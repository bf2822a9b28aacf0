/*
 * Exercises CStructViewWnd, a window that shows struct definitions as a column tree and fills in
 * their values from a byte buffer. The view_window fixture creates an edit_recorder parent under a
 * shared host and the view inside it. Its helpers walk tree children, split row text into columns,
 * and click or type into cells by sending mouse and key messages and then pumping messages. Every
 * test calls SetStructs before SetData, since data without a definition is refused. Menu tests
 * open the context popup and read its states from a thread timer into a global; other tests
 * measure values in the tree's font and count messages sent to the tree through a hook.
 */
#include "../control_host.h"
#include "mfc/struct_control/display_format.h"
#include "mfc/struct_control/struct_view_wnd.h"
#include "mfc/tree_control/column_text.h"

#include <string>
#include <vector>

using namespace tarno::mfc::struct_control;
using tarno::misc::struct_definition;
using tarno::misc::struct_member;
using tarno::mfc::tree_control::split_columns;
using testing_support::pump_messages;

namespace {

const UINT view_id = 400;

// The struct pane's part: hosts the view and records its edit messages.
class edit_recorder : public CWnd {
public:
    // Each edit message is kept in arrival order together with the member pointer it carried in
    // lParam, so tests can check order, count and target.
    std::vector<std::pair<UINT, struct_member*>> messages;

protected:
    LRESULT OnEditBegin(WPARAM, LPARAM lp)
    {
        messages.emplace_back(WM_STRUCT_EDIT_BEGIN, reinterpret_cast<struct_member*>(lp));
        return 0;
    }
    LRESULT OnEditEnd(WPARAM, LPARAM lp)
    {
        messages.emplace_back(WM_STRUCT_EDIT_END, reinterpret_cast<struct_member*>(lp));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(edit_recorder, CWnd)
    ON_MESSAGE(WM_STRUCT_EDIT_BEGIN, OnEditBegin)
    ON_MESSAGE(WM_STRUCT_EDIT_END, OnEditEnd)
END_MESSAGE_MAP()

struct_definition sample_definition()
{
    std::vector<struct_definition> known;
    struct_definition d;
    // build_from_rows returns 0 on success; "arr[2]" becomes a nested array node, and "hex:big"
    // and "char" set the display form of their members.
    EXPECT_EQ(0, d.build_from_rows({{"DWORD", "magic"},
                                    {"WORD", "count", "hex:big"},
                                    {"float", "ratio"},
                                    {"char", "c", "char"},
                                    {"BYTE", "arr[2]"}},
                                   known));
    d.name = "sample";
    return d;
}

// magic 0x12345678, count 0x1234 (big-endian), ratio 1.5, c 'A', arr 01 02
const unsigned char sample_bytes[] = {0x78, 0x56, 0x34, 0x12, 0x12, 0x34, 0x00, 0x00, 0xC0, 0x3F, 0x41, 0x01, 0x02};

struct view_window {
    edit_recorder parent;
    CStructViewWnd view;

    view_window()
    {
        // The parent has no ID and is 480x300. The view fills it, so the header widths of 200, 100
        // and 100 place the name column at x 0-199, the value column at x 200-299 and the type
        // column at x 300-399.
        parent.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 480, 300,
                        list_test::shared_host().GetSafeHwnd(), nullptr);
        RECT rect = {0, 0, 480, 300};
        view.Create(WS_VISIBLE, rect, &parent, view_id);
    }
    ~view_window()
    {
        // The view is destroyed before its parent, which would otherwise destroy it as a child
        // first.
        view.DestroyWindow();
        parent.DestroyWindow();
    }

    HWND tree() { return view.GetTreeCtrl().GetSafeHwnd(); }
    HTREEITEM child(HTREEITEM parent_item, int index)
    {
        HTREEITEM item = TreeView_GetChild(tree(), parent_item);
        // Steps through the siblings index times and returns null when the item has fewer
        // children.
        while (item && index-- > 0)
            item = TreeView_GetNextSibling(tree(), item);
        return item;
    }
    // The row's whole text is split into columns; column 1 is the value.
    std::vector<std::string> row(HTREEITEM item) { return split_columns(view.GetTreeCtrl().GetRowText(item)); }
    std::string value(HTREEITEM item) { return row(item).at(1); }
    int image(HTREEITEM item)
    {
        TVITEMA tv = {};
        tv.mask = TVIF_HANDLE | TVIF_IMAGE;
        tv.hItem = item;
        // Only TVIF_IMAGE is asked for, so the call fills in iImage alone.
        SendMessageA(tree(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
        return tv.iImage;
    }
    // Clicks the item's cell in a column (selecting it first when needed).
    void click_cell(HTREEITEM item, int column)
    {
        RECT r = {};
        TreeView_GetItemRect(tree(), item, &r, FALSE);
        // Each x falls inside one column by the widths above: 60 is in the name column, 250 in the
        // value column and 350 in the type column.
        const int x = column == 0 ? 60 : column == 1 ? 250 : 350;
        const LPARAM at = MAKELPARAM(x, (r.top + r.bottom) / 2);
        // An item that is not yet selected takes two clicks, one to select it and one to open the
        // edit box; a selected item needs only one.
        for (int i = TreeView_GetSelection(tree()) == item ? 1 : 2; i > 0; --i) {
            view.GetTreeCtrl().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
            view.GetTreeCtrl().SendMessage(WM_LBUTTONUP, 0, at);
            // Pumping after each click lets whatever the tree posted in response run before the
            // next click or check.
            pump_messages();
        }
    }
    bool editing() { return view.GetTreeCtrl().IsEditing(); }
    // Types a value into the open edit box and presses Enter (or Escape).
    void type(const char* text, UINT key = VK_RETURN)
    {
        tarno::mfc::tree_control::CEditILC& box = view.GetTreeCtrl().edit_box();
        // The text is set directly on the box, and the key goes to the box itself; Enter takes the
        // text over and Escape drops it.
        box.SetWindowText(text);
        SendMessageA(box.GetSafeHwnd(), WM_KEYDOWN, key, 1);
        pump_messages();
    }
    int count(UINT message)
    {
        int n = 0;
        // Each comparison adds 0 or 1, so the result is the number of recorded messages of that
        // kind.
        for (auto& m : parent.messages)
            n += m.first == message;
        return n;
    }
};

} // namespace

TEST(StructView, ShowsTheDefinitionAsATreeWithNamedColumns)
{
    view_window w;
    HWND header = w.view.GetHeaderCtrl().GetSafeHwnd();
    ASSERT_EQ(3, Header_GetItemCount(header));
    const char* titles[] = {"\x96\xBC\x91\x4F", "\x92\x6C", "\x8C\x5E"};
    for (int i = 0; i < 3; ++i) {
        char text[32] = {};
        HDITEMA item = {};
        item.mask = HDI_TEXT | HDI_WIDTH;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(header, HDM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        EXPECT_STREQ(titles[i], text);
        EXPECT_EQ(i == 0 ? 200 : 100, item.cxy);
    }

    // Data given before any definition is refused.
    EXPECT_FALSE(w.view.SetData(sample_bytes, sizeof sample_bytes));
    EXPECT_EQ(1u, w.view.SetStructs(sample_definition()));
    HTREEITEM root = w.view.root_item();
    EXPECT_EQ("sample", w.view.GetTreeCtrl().GetRowText(root));
    // After SetStructs the root is selected and expanded, it maps to no member, and it uses image
    // 0, the same image the nested array uses.
    EXPECT_EQ(root, TreeView_GetSelection(w.tree()));
    EXPECT_TRUE(TreeView_GetItemState(w.tree(), root, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(nullptr, w.view.MemberOf(root));
    EXPECT_EQ(0, w.image(root));

    const struct_definition& shown = w.view.definitions().at(0);
    // The array member "arr[2]" is shown as "arr<2>", and its second element below it as "arr<1>".
    const char* names[] = {"magic", "count", "ratio", "c", "arr<2>"};
    for (int i = 0; i < 5; ++i) {
        HTREEITEM item = w.child(root, i);
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(&shown.members[i], w.view.MemberOf(item));
        EXPECT_EQ(names[i], w.row(item).at(0));
        // Each row's text must be exactly the member's joined_text, which ties the tree's columns
        // to the member's columns.
        EXPECT_EQ(shown.members[i].joined_text(), w.view.GetTreeCtrl().GetRowText(item));
        EXPECT_EQ(i == 4 ? 0 : 1, w.image(item));
    }
    EXPECT_EQ(nullptr, w.child(root, 5));
    HTREEITEM arr = w.child(root, 4);
    EXPECT_EQ("arr<1>", w.row(w.child(arr, 1)).at(0));

    ASSERT_TRUE(w.view.SetData(sample_bytes, sizeof sample_bytes));
    // magic reads 78 56 34 12 little-endian as 0x12345678; count reads 12 34 big-endian as 0x1234;
    // ratio reads 00 00 C0 3F as the float bits 0x3FC00000, which is 1.5.
    EXPECT_EQ("12345678", w.value(w.child(root, 0)));
    EXPECT_EQ("1234", w.value(w.child(root, 1)));
    EXPECT_EQ("1.5", w.value(w.child(root, 2)));
    EXPECT_EQ("A", w.value(w.child(root, 3)));
    EXPECT_EQ("02", w.value(w.child(arr, 1)));

    // A definition without members shows its root alone.
    struct_definition empty;
    empty.name = "empty";
    w.view.SetStructs(empty);
    EXPECT_EQ(nullptr, TreeView_GetChild(w.tree(), w.view.root_item()));
    // With no members there is nothing to read, yet SetData still reports success.
    EXPECT_TRUE(w.view.SetData(sample_bytes, sizeof sample_bytes));
}

TEST(StructView, OnlyValuesOfPlainMembersAreEditedAndOnlyWhenEditable)
{
    view_window w;
    w.view.SetStructs(sample_definition());
    w.view.SetData(sample_bytes, sizeof sample_bytes);
    HTREEITEM root = w.view.root_item();
    HTREEITEM magic = w.child(root, 0);

    // m_editable starts false, so even a click on the value cell opens nothing.
    w.click_cell(magic, 1);
    EXPECT_FALSE(w.editing()); // not editable
    w.view.m_editable = true;
    w.click_cell(magic, 0);
    EXPECT_FALSE(w.editing()); // the name
    w.click_cell(magic, 2);
    EXPECT_FALSE(w.editing()); // the type
    w.click_cell(root, 1);
    EXPECT_FALSE(w.editing()); // a root
    w.click_cell(w.child(root, 4), 1);
    EXPECT_FALSE(w.editing()); // a nested definition
    // None of the refused clicks told the parent anything.
    EXPECT_TRUE(w.parent.messages.empty());

    w.click_cell(magic, 1);
    ASSERT_TRUE(w.editing());
    struct_member* member = w.view.MemberOf(magic);
    ASSERT_EQ(1u, w.parent.messages.size());
    EXPECT_EQ(WM_STRUCT_EDIT_BEGIN, w.parent.messages[0].first);
    EXPECT_EQ(member, w.parent.messages[0].second);
    // The edit box opens holding the value as it is shown.
    EXPECT_EQ("12345678", w.view.GetTreeCtrl().edit_box().GetWindowText());

    // The typed text is read as hex, matching magic's display form, and written back padded to
    // eight uppercase digits in both the row and the member's value column.
    w.type("abcd");
    EXPECT_EQ("0000ABCD", w.value(magic));
    EXPECT_EQ("0000ABCD", member->columns[struct_member::col_value]);
    ASSERT_EQ(2u, w.parent.messages.size());
    EXPECT_EQ(WM_STRUCT_EDIT_END, w.parent.messages[1].first);
    EXPECT_EQ(member, w.parent.messages[1].second);

    // A value that does not parse shows the old text again and ends nothing.
    w.click_cell(magic, 1);
    ASSERT_TRUE(w.editing());
    w.type("xyz");
    EXPECT_EQ("0000ABCD", w.value(magic));
    // After the refused value the row text still equals joined_text, so no column was shifted or
    // lost.
    EXPECT_EQ(member->joined_text(), w.view.GetTreeCtrl().GetRowText(magic));
    EXPECT_EQ(1, w.count(WM_STRUCT_EDIT_END));
}

TEST(StructView, EmptyOrCancelledValuesKeepTheColumnsInPlace)
{
    view_window w;
    w.view.SetStructs(sample_definition());
    w.view.SetData(sample_bytes, sizeof sample_bytes);
    w.view.m_editable = true;
    HTREEITEM ratio = w.child(w.view.root_item(), 2);
    struct_member* member = w.view.MemberOf(ratio);
    // The type word is saved so the checks below can show that an empty entry did not land in it.
    const std::string type_word = member->columns[struct_member::col_type_word];

    // Escape: nothing is taken over, not even the text typed before it.
    w.click_cell(ratio, 1);
    ASSERT_TRUE(w.editing());
    w.type("7", VK_ESCAPE);
    EXPECT_EQ("1.5", w.value(ratio));
    EXPECT_EQ(0, w.count(WM_STRUCT_EDIT_END));

    // An empty value is the value column's, not the type's, and no number: the
    // old value stays.
    w.click_cell(ratio, 1);
    w.type("");
    // All four columns are compared because an empty entry is where a shift between columns would
    // show.
    EXPECT_EQ("ratio", member->columns[struct_member::col_name]);
    EXPECT_EQ("1.5", member->columns[struct_member::col_value]);
    EXPECT_EQ("float", member->columns[struct_member::col_type]);
    EXPECT_EQ(type_word, member->columns[struct_member::col_type_word]);
    EXPECT_EQ(member->joined_text(), w.view.GetTreeCtrl().GetRowText(ratio));
    EXPECT_EQ(0, w.count(WM_STRUCT_EDIT_END));

    // Before any data the value is empty; editing it still works.
    w.view.SetStructs(sample_definition());
    HTREEITEM magic = w.child(w.view.root_item(), 0);
    w.click_cell(magic, 1);
    ASSERT_TRUE(w.editing());
    EXPECT_EQ("", w.view.GetTreeCtrl().edit_box().GetWindowText());
    // "10" is read as hex, so the DWORD becomes 00000010 and not decimal ten.
    w.type("10");
    EXPECT_EQ("00000010", w.value(magic));
    EXPECT_EQ("DWORD", w.row(magic).at(2));
}

namespace {

// The display-format popup's states while it is open.
std::vector<UINT> g_menu_states;
// "#32768" is the system class of popup menu windows. Returning FALSE stops the enumeration after
// the first visible menu, and its states are stored in ID order, so the index of each state is id
// minus ID_DISP_FIRST.
BOOL CALLBACK read_open_menu(HWND window, LPARAM)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, "#32768") != 0 || !IsWindowVisible(window))
        return TRUE;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(window, MN_GETHMENU, 0, 0));
    for (UINT id = ID_DISP_FIRST; id <= ID_DISP_LAST; ++id)
        g_menu_states.push_back(GetMenuState(menu, id, MF_BYCOMMAND));
    return FALSE;
}
void CALLBACK close_menu_timer(HWND, UINT, UINT_PTR id, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), read_open_menu, 0);
    if (!g_menu_states.empty()) {
        KillTimer(nullptr, id);
        EndMenu();
    }
}

// Opens the context menu over an item, reads its states and closes it.
std::vector<UINT> open_context_menu(view_window& w, HTREEITEM item)
{
    // Cleared first so that states left from an earlier menu cannot stop the timer before this
    // menu is read.
    g_menu_states.clear();
    RECT r = {};
    TreeView_GetItemRect(w.tree(), item, &r, FALSE);
    POINT p = {60, (r.top + r.bottom) / 2};
    // WM_CONTEXTMENU carries screen coordinates; x 60 lies in the name column.
    ClientToScreen(w.tree(), &p);
    // The timer must be set before the send, because the send does not return while the menu is
    // open.
    SetTimer(nullptr, 0, 50, close_menu_timer);
    w.view.GetTreeCtrl().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w.tree()), MAKELPARAM(p.x, p.y));
    pump_messages();
    return g_menu_states;
}

// at() throws when the menu lacked entries, so a missing ID fails the test instead of reading past
// the end.
UINT state_of(const std::vector<UINT>& states, UINT id) { return states.at(id - ID_DISP_FIRST); }

} // namespace

TEST(StructView, DisplayFormatCommandsAndTheirTicks)
{
    view_window w;
    w.view.SetStructs(sample_definition());
    w.view.SetData(sample_bytes, sizeof sample_bytes);
    HTREEITEM root = w.view.root_item();
    HTREEITEM count = w.child(root, 1);

    std::vector<UINT> states = open_context_menu(w, count);
    ASSERT_EQ(11u, states.size());
    // The view remembers the item the menu was opened over, and later WM_COMMANDs act on that
    // item.
    EXPECT_EQ(count, w.view.GetTreeCtrl().context_item());
    EXPECT_TRUE(state_of(states, ID_DISP_HEX_BIG) & MF_CHECKED);
    EXPECT_FALSE(state_of(states, ID_DISP_HEX_LITTLE) & MF_CHECKED);
    EXPECT_TRUE(state_of(states, ID_DISP_CHAR) & MF_GRAYED); // two bytes have no character form
    EXPECT_FALSE(state_of(states, ID_DISP_INT_LITTLE) & MF_GRAYED);

    // Integer, little-endian: the shown value (0x1234, big-endian) read back as bytes 12 34.
    w.view.SendMessage(WM_COMMAND, ID_DISP_INT_LITTLE);
    struct_member* member = w.view.MemberOf(count);
    EXPECT_EQ("22000402", member->columns[struct_member::col_type_word]);
    // Read little-endian, the bytes 12 34 give 0x3412 = 3*4096 + 4*256 + 1*16 + 2 = 13330.
    EXPECT_EQ("13330", w.value(count));
    states = open_context_menu(w, count);
    EXPECT_TRUE(state_of(states, ID_DISP_INT_LITTLE) & MF_CHECKED);
    EXPECT_FALSE(state_of(states, ID_DISP_HEX_BIG) & MF_CHECKED);

    // The character form is ticked in either byte order.
    HTREEITEM c = w.child(root, 3);
    // The menu is opened here only to make c the context item; its states are not used.
    open_context_menu(w, c);
    w.view.SendMessage(WM_COMMAND, ID_DISP_CHAR);
    EXPECT_EQ("A", w.value(c));
    states = open_context_menu(w, c);
    EXPECT_TRUE(state_of(states, ID_DISP_CHAR) & MF_CHECKED);
    w.view.SendMessage(WM_COMMAND, ID_DISP_HEX_LITTLE);
    // 'A' is 0x41, so the hex form shows "41".
    EXPECT_EQ("41", w.value(c));

    // Roots and nested definitions: everything disabled, commands do nothing.
    for (HTREEITEM item : {root, w.child(root, 4)}) {
        states = open_context_menu(w, item);
        for (UINT id = ID_DISP_FIRST; id <= ID_DISP_LAST; ++id)
            EXPECT_TRUE(state_of(states, id) & MF_GRAYED) << id;
        // The row text before and after the command must match, so the command changed nothing in
        // the row.
        const std::string before = w.view.GetTreeCtrl().GetRowText(item);
        w.view.SendMessage(WM_COMMAND, ID_DISP_HEX_BIG);
        EXPECT_EQ(before, w.view.GetTreeCtrl().GetRowText(item));
    }
    // The nested member's type word column is empty.
    EXPECT_EQ("", w.view.MemberOf(w.child(root, 4))->columns[struct_member::col_type_word]);
}

namespace {

// The value texts the rows show that do not fit the room the value column's
// cells give their text, each measured as the rows are drawn: in the tree's font.
std::vector<std::string> cut_values(view_window& w)
{
    // Walks the whole tree with a stack, skipping rows that have no value column, such as the
    // root, and measures each value against CellTextWidth. Each entry carries both numbers, so a
    // failure shows how far the text overran.
    HWND tree = w.tree();
    HDC dc = GetDC(tree);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(tree, WM_GETFONT, 0, 0));
    // When WM_GETFONT returns null the tree draws with a default font, so DEFAULT_GUI_FONT is
    // selected instead for measuring.
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    const int room = w.view.CellTextWidth(struct_member::col_value);
    std::vector<std::string> cut;
    std::vector<HTREEITEM> pending = {w.view.root_item()};
    while (!pending.empty()) {
        HTREEITEM item = pending.back();
        pending.pop_back();
        for (HTREEITEM c = TreeView_GetChild(tree, item); c; c = TreeView_GetNextSibling(tree, c))
            pending.push_back(c);
        const std::vector<std::string> row = w.row(item);
        if (row.size() <= struct_member::col_value)
            continue;
        const std::string& value = row[struct_member::col_value];
        SIZE extent = {};
        GetTextExtentPoint32A(dc, value.c_str(), static_cast<int>(value.size()), &extent);
        if (extent.cx > room)
            cut.push_back(value + " (" + std::to_string(extent.cx) + " > " + std::to_string(room) + ")");
    }
    // The old font is selected back before the DC is released.
    SelectObject(dc, old);
    ReleaseDC(tree, dc);
    return cut;
}

int header_width(view_window& w, int column)
{
    HDITEMA item = {};
    item.mask = HDI_WIDTH;
    SendMessageA(w.view.GetHeaderCtrl().GetSafeHwnd(), HDM_GETITEMA, column, reinterpret_cast<LPARAM>(&item));
    return item.cxy;
}

} // namespace

// The value column is as wide as the values it shows: the flags of a header in
// binary ("00000000-00000001") no longer end in "...".
TEST(StructView, ValuesShowWholeInTheValueColumn)
{
    view_window w;
    std::vector<struct_definition> known;
    struct_definition d;
    ASSERT_EQ(0, d.build_from_rows({{"DWORD", "magic"},
                                    {"WORD", "flags", "bin"},
                                    {"DWORD", "length", "dec"},
                                    {"char", "name[8]", "char"}},
                                   known));
    d.name = "fw_header";
    // 4 + 2 + 4 + 8 = 18 bytes. flags reads 01 00 little-endian as 1, shown in binary as two
    // groups of eight digits; length is four 0xFF bytes, which is 4294967295 in decimal.
    const unsigned char bytes[] = {'D', 'V', 'R', 'A', 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                                   'B', 'O', 'O', 'T', 0, 0, 0, 0};
    w.view.SetStructs(d);
    ASSERT_TRUE(w.view.SetData(bytes, sizeof bytes));
    HTREEITEM root = w.view.root_item();
    HTREEITEM magic = w.child(root, 0);
    EXPECT_EQ("00000000-00000001", w.value(w.child(root, 1)));
    EXPECT_EQ("4294967295", w.value(w.child(root, 2)));
    EXPECT_EQ(std::vector<std::string>(), cut_values(w));
    // The header's real width and the view's own column_widths must agree.
    EXPECT_EQ(header_width(w, 1), w.view.column_widths().at(1));

    // A wider form chosen from the menu widens the column again.
    open_context_menu(w, magic);
    w.view.SendMessage(WM_COMMAND, ID_DISP_BIN_BIG);
    // The bytes 'D' 'V' 'R' 'A' (0x44 0x56 0x52 0x41) appear in memory order, eight digits each
    // and joined by hyphens. At 35 characters this text is wider than any value before it.
    EXPECT_EQ("01000100-01010110-01010010-01000001", w.value(magic));
    EXPECT_EQ(std::vector<std::string>(), cut_values(w));

    // A column the user made wider stays so, also for narrower values.
    const int wide = header_width(w, 1) + 40;
    HDITEMA item = {};
    item.mask = HDI_WIDTH;
    item.cxy = wide;
    // The width is set through the header, as a user's drag would set it.
    SendMessageA(w.view.GetHeaderCtrl().GetSafeHwnd(), HDM_SETITEMA, 1, reinterpret_cast<LPARAM>(&item));
    w.view.SetStructs(sample_definition());
    ASSERT_TRUE(w.view.SetData(sample_bytes, sizeof sample_bytes));
    EXPECT_EQ(wide, header_width(w, 1));
    EXPECT_EQ(wide, w.view.column_widths().at(1));
}

TEST(StructView, TakesThePlaceOfADialogItem)
{
    view_window w;
    // The STATIC window stands where the view should go: ID 777 at (10,20), 200x100 in the
    // parent's client.
    HWND placeholder = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 20, 200, 100,
                                       w.parent.GetSafeHwnd(), reinterpret_cast<HMENU>(777), nullptr, nullptr);
    CStructViewWnd view;
    // The view takes over the placeholder's ID and rectangle and destroys the placeholder.
    ASSERT_TRUE(view.CreateFromDlgItem(&w.parent, 777));
    EXPECT_FALSE(IsWindow(placeholder));
    EXPECT_EQ(view.GetSafeHwnd(), GetDlgItem(w.parent.GetSafeHwnd(), 777));
    EXPECT_TRUE(view.GetExStyle() & WS_EX_CLIENTEDGE);
    RECT r = {};
    view.GetWindowRect(&r);
    w.parent.ScreenToClient(&r);
    EXPECT_EQ(10, r.left);
    EXPECT_EQ(20, r.top);
    EXPECT_EQ(210, r.right);
    EXPECT_EQ(120, r.bottom);
    // No item has ID 778, so the call fails.
    EXPECT_FALSE(view.CreateFromDlgItem(&w.parent, 778));
    view.DestroyWindow();
}

namespace {

// Messages of this thread sent to one window, counted by a hook.
struct sent_message_counter {
    // The fields are static because the hook procedure receives no context, so only one counter
    // can be active at a time.
    static HWND window;
    static int count;
    HHOOK hook;

    explicit sent_message_counter(HWND target)
    {
        window = target;
        count = 0;
        // WH_CALLWNDPROC sees messages sent to windows of this thread, not posted ones, so count
        // covers only sends to the target window.
        hook = SetWindowsHookExA(WH_CALLWNDPROC, &on_message, nullptr, GetCurrentThreadId());
    }
    ~sent_message_counter() { UnhookWindowsHookEx(hook); }
    static LRESULT CALLBACK on_message(int code, WPARAM wp, LPARAM lp)
    {
        if (code == HC_ACTION && reinterpret_cast<CWPSTRUCT*>(lp)->hwnd == window)
            ++count;
        return CallNextHookEx(nullptr, code, wp, lp);
    }
};
HWND sent_message_counter::window = nullptr;
int sent_message_counter::count = 0;

} // namespace

TEST(StructView, NewValuesOfALargeStructReachTheRowsWithoutAWordToTheTreePerRow)
{
    view_window w;
    // 4096 WORD members need 8192 bytes, each byte holding its own index modulo 256.
    const unsigned members = 4096;
    std::vector<std::vector<std::string>> rows;
    for (unsigned i = 0; i < members; ++i)
        rows.push_back({"WORD", "m" + std::to_string(i)});
    std::vector<struct_definition> known;
    struct_definition d;
    ASSERT_EQ(0, d.build_from_rows(rows, known));
    d.name = "large";
    w.view.SetStructs(d);
    std::vector<unsigned char> bytes(members * 2);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i);
    ASSERT_TRUE(w.view.SetData(bytes.data(), static_cast<unsigned>(bytes.size())));
    pump_messages();

    // One byte on, as a step does: every value changes. A tree view measures
    // every row again at each text it is given; the view gives it none.
    int sent = 0;
    {
        sent_message_counter counter(w.tree());
        // After the one-byte shift, member k reads bytes 2k+1 and 2k+2. Member 0 reads 01 02,
        // which is 0x0201 little-endian.
        ASSERT_TRUE(w.view.SetData(bytes.data() + 1, static_cast<unsigned>(bytes.size() - 1)));
        sent = sent_message_counter::count;
    }
    // Fewer than 16 sends to the tree for 4096 changed values shows that SetData does not set each
    // row's text through a message.
    EXPECT_LT(sent, 16);
    HTREEITEM root = TreeView_GetRoot(w.tree());
    EXPECT_EQ(w.value(w.child(root, 0)), "0201");
    // Member 4094 reads the bytes at indexes 8189 and 8190 of the original buffer, which are 0xFD
    // and 0xFE, so it shows FEFD.
    HTREEITEM last = w.child(root, members - 2);
    EXPECT_EQ(w.value(last), "FEFD");
    // The tree hands the rows out as it has them, through its ordinary messages too.
    char text[64] = {};
    TVITEMA tv = {};
    tv.mask = TVIF_HANDLE | TVIF_TEXT;
    tv.hItem = last;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    // The text is read through the ordinary TVM_GETITEMA message as well, not only through
    // GetRowText.
    ASSERT_TRUE(SendMessageA(w.tree(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv)));
    EXPECT_EQ(split_columns(text).at(1), "FEFD");
    // The last member reaches past the bytes: it shows nothing now.
    EXPECT_EQ(w.value(w.child(root, members - 1)), "");
    pump_messages();
}
