// The user's way of editing a member's value in a struct view, shared by the
// window tests of both programs' struct panes.
#pragma once
#include "mfc/struct_control/struct_view_wnd.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Selects the item, clicks its value column and types the text, ended with Enter.
// False when no edit box opened.
inline bool edit_struct_value(tarno::mfc::struct_control::CStructViewWnd& view, HTREEITEM item, const char* text)
{
    auto& tree = view.GetTreeCtrl();
    tree.SelectItem(item);
    RECT r = {};
    TreeView_GetItemRect(tree.GetSafeHwnd(), item, &r, FALSE);
    // Just inside the value column, right of the name column.
    const int x = view.column_widths().at(0) + 10;
    const LPARAM at = MAKELPARAM(x, (r.top + r.bottom) / 2);
    tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    tree.SendMessage(WM_LBUTTONUP, 0, at);
    testing_support::pump_messages();
    if (!tree.IsEditing())
        return false;
    tree.edit_box().SetWindowText(text);
    ::SendMessageA(tree.edit_box().GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 1);
    testing_support::pump_messages();
    return true;
}

// The item of the shown definition's member with that index (0 the first).
inline HTREEITEM struct_member_item(tarno::mfc::struct_control::CStructViewWnd& view, int index)
{
    HWND tree = view.GetTreeCtrl().GetSafeHwnd();
    HTREEITEM item = TreeView_GetChild(tree, TreeView_GetRoot(tree));
    while (item && index-- > 0)
        item = TreeView_GetNextSibling(tree, item);
    return item;
}

// A record with a member in every notation a typed value can have: unsigned and
// signed decimal, hexadecimal, binary, float and character (19 bytes).
const char every_notation_csv[] = "unsigned long,count\r\nlong,delta\r\nDWORD,id\r\nWORD,mask,bin\r\n"
                                  "float,ratio\r\nchar,letter,char\r\n";

// Types texts that are not wholly a value of their member's notation, and texts
// that are, into the real edit box of a struct view showing every_notation_csv
// over `original` (at least 19 bytes). `reset` puts `original` back into the
// data, `data` reads the data. A refused text writes nothing and the member
// shows the data's value again.
inline void check_whole_typed_values(tarno::mfc::struct_control::CStructViewWnd& view, const std::string& original,
                                     const std::function<void()>& reset, const std::function<std::string()>& data)
{
    using tarno::misc::struct_member;
    struct Case {
        int member;        // count, delta, id, mask, ratio, letter
        const char* text;  // typed into the value column
        const char* bytes; // what the member's bytes become; null: refused, nothing written
        const char* shown; // the member's value afterwards when taken
    } cases[] = {
        {0, "0x10", nullptr, nullptr}, // a decimal parse would stop at the "x"
        {0, "16abc", nullptr, nullptr},
        {0, "", nullptr, nullptr},
        {0, "16 ", "\x10\0\0\0", "16"}, // blanks around a value change nothing
        {0, " +16", "\x10\0\0\0", "16"},
        {1, "-5x", nullptr, nullptr},
        {1, " -5 ", "\xFB\xFF\xFF\xFF", "-5"},
        {2, "0x10", "\x10\0\0\0", "00000010"}, // the prefix belongs to hexadecimal text
        {2, "0x", nullptr, nullptr},
        {2, "10h", nullptr, nullptr},
        {3, "", nullptr, nullptr},
        {3, "-", nullptr, nullptr},
        {3, "101 ", "\x05\0", "00000000-00000101"},
        {4, "abc", nullptr, nullptr},
        {4, "", nullptr, nullptr},
        {4, "1.5x", nullptr, nullptr},
        {4, "2.5 ", "\0\0\x20\x40", "2.5"},
        {5, "4G", nullptr, nullptr},
        {5, "A ", "A", "A"}, // still the character, not the hexadecimal byte 0A
        {5, " ", " ", " "},  // one character is the character, a blank too
        {5, "0x41", "A", "A"},
    };
    const unsigned offsets[] = {0, 4, 8, 12, 14, 18}, sizes[] = {4, 4, 4, 2, 4, 1};
    auto value = [&](int member) {
        return view.definitions()[0].members[static_cast<size_t>(member)].columns[struct_member::col_value];
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.member) + " '" + c.text + "'";
        reset();
        const std::string before = value(c.member);
        ASSERT_TRUE(edit_struct_value(view, struct_member_item(view, c.member), c.text)) << label;
        std::string expected = original;
        if (c.bytes)
            expected.replace(offsets[c.member], sizes[c.member], c.bytes, sizes[c.member]);
        EXPECT_EQ(data(), expected) << label;
        EXPECT_EQ(value(c.member), c.bytes ? c.shown : before) << label;
        EXPECT_EQ(view.GetTreeCtrl().GetRowText(struct_member_item(view, c.member)),
                  view.definitions()[0].members[static_cast<size_t>(c.member)].joined_text())
            << label;
    }
}
