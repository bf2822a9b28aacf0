// Every command of the main menu, the toolbar and the two accelerator tables
// reaches a handler through the frame (view and hex view control first), shows the
// enable state its rules give, and does its work on real data.
#include "app/child_view.h"
#include "mfc/dovra_wnd/command_ids.h"

#include "app_test_util.h"
#include "main_frame_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using testing_support::read_file;
using testing_support::write_file;

namespace {

// The pane keys of table 128 belong to the docking panes, which come later.
bool pane_command(UINT id) { return id == ID_NEXT_PANE || id == ID_PREV_PANE; }
// Keys that have no menu item of their own.
bool key_only_command(UINT id)
{
    return id == ID_MARK_SELECT_AT_CURSOR || (id >= ID_SCRIPT_SLOT_FIRST && id <= ID_SCRIPT_SLOT_LAST); // Ctrl+0 .. Ctrl+9
}

void menu_ids(HMENU menu, std::vector<UINT>& ids)
{
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        if (HMENU sub = GetSubMenu(menu, i))
            menu_ids(sub, ids);
        else if (UINT id = GetMenuItemID(menu, i); id != 0 && id != static_cast<UINT>(-1))
            ids.push_back(id);
    }
}

std::vector<ACCEL> accelerators(UINT table)
{
    HACCEL handle = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(table));
    std::vector<ACCEL> keys(handle ? CopyAcceleratorTableA(handle, nullptr, 0) : 0);
    if (!keys.empty())
        CopyAcceleratorTableA(handle, keys.data(), static_cast<int>(keys.size()));
    return keys;
}

void set_clipboard(HWND owner, const char* text)
{
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    if (text) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
        memcpy(GlobalLock(block), text, strlen(text) + 1);
        GlobalUnlock(block);
        SetClipboardData(CF_TEXT, block);
    }
    CloseClipboard();
}

std::string clipboard(HWND owner) { return clipboard_text(owner); }

// Records the commands that reach the frame's window instead of running them.
std::vector<UINT> g_commands;
WNDPROC g_frame_proc = nullptr;
LRESULT CALLBACK record_commands(HWND window, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_COMMAND) {
        g_commands.push_back(LOWORD(wp));
        return 0;
    }
    return CallWindowProcA(g_frame_proc, window, message, wp, lp);
}

class CommandRoutingTest : public MainFrameTest {
protected:
    // 32 bytes: 00..0F twice.
    void open_data()
    {
        // Each byte is its offset masked with 0x0F, so offset 19 holds 19 & 15 = 3 and offset 20
        // holds 4; the pair 03 04 therefore appears at offsets 3 and 19, which the find steps rely
        // on.
        path = dir.file("data.bin");
        std::string bytes;
        for (int i = 0; i < 32; ++i)
            bytes += static_cast<char>(i & 0x0F);
        write_file(path, bytes);
        // The queued answer declines opening read-only, so later edits can change the data.
        answers = {dovra::answer_no /* read-only? */};
        open({"-noauto", path});
    }
    // Every edit and search command enabled: a change and an undone cut (undo and
    // redo), a search pattern, a selection, hex text on the clipboard.
    void make_busy()
    {
        // Hex text on the clipboard is what enables paste.
        set_clipboard(frame->m_hWnd, "AA BB");
        view().SendMessage(WM_CHAR, '7');
        view().SendMessage(WM_VIEW_SELECT, 3, 2);
        // Run with bytes 3..4 selected, so a search has been made before the edits that follow.
        command(ID_FIND_NEXT);
        // Cut then undo restores the data and leaves both undo and redo available.
        command(ID_EDIT_CUT);
        command(ID_EDIT_UNDO);
        // The selection is set again around the mark so the final state still has one, which the
        // selection-dependent commands need.
        view().SendMessage(WM_VIEW_SELECT, 3, 2);
        command(ID_MARK_QUICK); // a mark; marking removes the selection
        view().SendMessage(WM_VIEW_SELECT, 3, 2);
    }
    // True when the frame's handling of WM_COMMAND returns nonzero; most callers ignore it.
    bool command(UINT id) { return frame->SendMessage(WM_COMMAND, id) != 0; }
    std::string data() const
    {
        // Copies the view's current buffer into a string so comparisons see every edit made so
        // far.
        const tarno::xdata::XDtBase& d = *frame->m_wndView.m_data;
        return std::string(reinterpret_cast<const char*>(d.GetData()), d.GetSize());
    }
    // What the user sees: the menu item after its popup was opened.
    bool menu_enabled(UINT id)
    {
        HMENU bar = frame->GetMenu();
        for (int i = 0, n = GetMenuItemCount(bar); i < n; ++i) {
            HMENU popup = GetSubMenu(bar, i);
            // Each top-level popup is sent WM_INITMENUPOPUP in turn so the frame's update handlers
            // set item states before they are read; the search stops at the first popup that
            // reports the ID.
            frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), i);
            UINT state = GetMenuState(popup, id, MF_BYCOMMAND);
            // A state of -1 means the ID is not in this popup; grayed and disabled both count as
            // off.
            if (state != static_cast<UINT>(-1))
                return (state & (MF_GRAYED | MF_DISABLED)) == 0;
        }
        // Non-fatal, so a missing ID is reported and the caller gets false.
        ADD_FAILURE() << "not in the menu: " << id;
        return false;
    }
    std::string path;
};

} // namespace

TEST_F(CommandRoutingTest, EveryMenuToolbarAndKeyCommandHasAHandlerAndEveryKeyIsInTheMenu)
{
    open({});
    std::vector<UINT> menu;
    menu_ids(frame->GetMenu(), menu);
    std::set<UINT> in_menu(menu.begin(), menu.end());
    // Counts every command item found, so an ID that appears twice in the menu counts twice.
    EXPECT_EQ(menu.size(), 49u);

    std::vector<UINT> all = menu;
    for (int i = 0; i < frame->m_wndToolBar.GetCount(); ++i)
        if (UINT id = frame->m_wndToolBar.GetItemID(i)) {
            all.push_back(id);
            EXPECT_TRUE(in_menu.count(id)) << "toolbar button not in the menu: " << id;
        }
    for (UINT table : {IDR_FRAME_KEYS, IDR_MAINFRAME}) {
        std::vector<ACCEL> keys = accelerators(table);
        EXPECT_FALSE(keys.empty()) << table;
        for (const ACCEL& key : keys) {
            // Pane keys are left out of both the menu check and the handler check.
            if (pane_command(key.cmd))
                continue;
            all.push_back(key.cmd);
            EXPECT_TRUE(in_menu.count(key.cmd) || key_only_command(key.cmd)) << "key without a menu item: " << key.cmd;
        }
    }
    for (UINT id : all) {
        int probe = 0;
        // Only the return value is checked: whether something along the frame's routing claims the
        // command.
        EXPECT_TRUE(frame->OnCmdMsg(id, CN_COMMAND, nullptr, &probe)) << "no handler for " << id;
    }
}

TEST_F(CommandRoutingTest, KeysOfBothTablesReachTheFrameAsTheirCommands)
{
    open_data();
    make_busy();
    struct {
        BYTE key;
        bool ctrl, shift, alt;
        UINT id;
    } cases[] = {
        {'C', true, false, false, ID_EDIT_COPY},      {VK_INSERT, true, false, false, ID_EDIT_COPY},
        {'V', true, false, false, ID_EDIT_PASTE},     {VK_INSERT, false, true, false, ID_EDIT_PASTE},
        {'X', true, false, false, ID_EDIT_CUT},       {VK_DELETE, false, true, false, ID_EDIT_CUT},
        {'Z', true, false, false, ID_EDIT_UNDO},      {'Y', true, false, false, ID_EDIT_REDO},
        {'N', true, false, false, ID_FILE_NEW},       {'O', true, false, false, ID_FILE_OPEN},
        {'S', true, false, false, ID_FILE_SAVE},      {'P', true, false, false, ID_FILE_PRINT},
        {'A', true, false, false, ID_EDIT_SELECT_ALL}, {'A', true, true, false, ID_SELECT_FRAME},
        {'B', true, false, false, ID_COPY_WITH_ADDRESSES}, {'F', true, false, false, ID_FIND},
        {'H', true, false, false, ID_REPLACE},        {VK_F3, false, false, false, ID_FIND_NEXT},
        {VK_F3, false, true, false, ID_FIND_PREVIOUS}, {VK_F5, false, false, false, ID_JUMP},
        {'W', true, false, false, ID_TOGGLE_PANE},    {'T', true, false, false, ID_CHAR_COPY},
        {'M', true, false, false, ID_MARK_QUICK},     {VK_F2, false, false, false, ID_MARK_NEXT},
        {VK_F2, false, true, false, ID_MARK_PREVIOUS}, {VK_F2, true, false, false, ID_MARK_SELECT_AT_CURSOR},
        {'L', true, false, false, ID_JUMP_EX},        {'J', true, false, false, ID_JUMP_HISTORY},
        {'I', true, false, false, ID_TOOL_NUMERIC},
    };
    // Subclasses the frame so the commands that accelerators produce are recorded instead of run;
    // the old procedure is restored at the end.
    g_frame_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(frame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(record_commands)));
    BYTE saved[256];
    // The thread's keyboard state is saved because each case overwrites it; it is put back after
    // the loop.
    GetKeyboardState(saved);
    for (const auto& c : cases) {
        // Starts from all keys up so only the case's modifiers are down; 0x80 is the pressed bit.
        BYTE state[256] = {};
        state[VK_CONTROL] = c.ctrl ? 0x80 : 0;
        state[VK_SHIFT] = c.shift ? 0x80 : 0;
        state[VK_MENU] = c.alt ? 0x80 : 0;
        SetKeyboardState(state);
        g_commands.clear();
        // The message goes to the view with the key as wParam and a repeat count of 1 in lParam,
        // as a real key press would.
        MSG m = {view().m_hWnd, WM_KEYDOWN, c.key, 1, 0, {0, 0}};
        // True means the message was translated by one of the tables.
        EXPECT_TRUE(app.PreTranslateMessage(&m)) << c.id;
        // Exactly one WM_COMMAND must reach the frame, carrying the case's ID.
        EXPECT_EQ(g_commands, std::vector<UINT>{c.id});
    }
    SetKeyboardState(saved);
    SetWindowLongPtrA(frame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frame_proc));
}

TEST_F(CommandRoutingTest, EnableStatesFollowTheDataTheSelectionAndTheHistory)
{
    // Character i of each expected string is the state of ids[i]; all 38 IDs match the 25 + 13
    // characters.
    const UINT ids[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_SAVE_SELECTION, ID_FILE_PRINT,
                        ID_APP_EXIT, ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_COPY_WITH_ADDRESSES,
                        ID_EDIT_PASTE, ID_EDIT_CLEAR, ID_EDIT_SELECT_ALL, ID_SELECT_FRAME, ID_FIND, ID_REPLACE,
                        ID_FIND_NEXT, ID_FIND_PREVIOUS, ID_JUMP, ID_CHAR_ASCII, ID_CHAR_GRADATION, ID_TOGGLE_PANE,
                        ID_APP_ABOUT, ID_TOOL_FILL, ID_TOOL_SORT, ID_TOOL_SUM_HASH, ID_TOOL_NUMERIC, ID_TOOL_CRC,
                        ID_CHAR_COPY, ID_SELECT_RANGE, ID_JUMP_EX, ID_JUMP_HISTORY, ID_MARK_QUICK, ID_MARK_DIALOG,
                        ID_MARK_NEXT, ID_MARK_PREVIOUS};
    // Expected: in a new empty buffer (hex text on the clipboard), and busy.
    const char empty[] = "1100001000001000000011111"
                         "1000000001100";
    const char busy[] = "1111111111111111111111111"
                        "1111111111111";
    // Put on the clipboard before any frame exists, with no owner, so even the empty buffer sees
    // hex text.
    set_clipboard(nullptr, "AA BB");

    open({});
    std::string got;
    for (UINT id : ids)
        got += menu_enabled(id) ? '1' : '0';
    EXPECT_EQ(got, empty);
    // Closed so that open_data starts a fresh frame.
    close_frame();

    open_data();
    make_busy();
    got.clear();
    for (UINT id : ids)
        got += menu_enabled(id) ? '1' : '0';
    EXPECT_EQ(got, busy);

    // The toolbar shows the same states after the idle pass.
    app.OnIdle(0);
    for (int i = 0; i < frame->m_wndToolBar.GetCount(); ++i)
        if (UINT id = frame->m_wndToolBar.GetItemID(i)) {
            EXPECT_EQ(frame->m_wndToolBar.IsButtonEnabled(id), menu_enabled(id)) << id;
        }
    // Emptied so later tests do not find hex text on the clipboard.
    set_clipboard(nullptr, nullptr);
}

TEST_F(CommandRoutingTest, EditSearchAndViewCommandsWorkOnTheData)
{
    open_data();
    HWND owner = frame->m_hWnd;
    // Captured before any step; later checks build expected data from it.
    const std::string original = data();
    struct step {
        const char* name;
        UINT id;
        unsigned select_first, select_length; // length 0: no selection set before
        const char* clipboard_before;         // null: left as it is
    };
    // Each row runs one command through the frame; the checks follow by name.
    const step steps[] = {
        {"select all", ID_EDIT_SELECT_ALL, 0, 0, nullptr},
        {"copy", ID_EDIT_COPY, 2, 2, ""},
        {"cut", ID_EDIT_CUT, 2, 2, ""},
        {"undo", ID_EDIT_UNDO, 0, 0, nullptr},
        {"redo", ID_EDIT_REDO, 0, 0, nullptr},
        {"undo again", ID_EDIT_UNDO, 0, 0, nullptr},
        {"delete", ID_EDIT_CLEAR, 4, 3, nullptr},
        {"undo delete", ID_EDIT_UNDO, 0, 0, nullptr},
        {"copy with addresses", ID_COPY_WITH_ADDRESSES, 1, 1, ""},
        {"find next", ID_FIND_NEXT, 3, 2, nullptr},
        {"find previous", ID_FIND_PREVIOUS, 0, 0, nullptr},
        {"frame select", ID_SELECT_FRAME, 0, 0, nullptr},
        {"toggle pane", ID_TOGGLE_PANE, 0, 0, nullptr},
        {"EBCDIC", ID_CHAR_ASCII + 1, 0, 0, nullptr},
    };
    CChildView& v = view();
    for (const step& s : steps) {
        SCOPED_TRACE(s.name);
        // With length 0 the selection left by the previous step stays.
        if (s.select_length)
            v.SendMessage(WM_VIEW_SELECT, s.select_first, s.select_length);
        if (s.clipboard_before)
            set_clipboard(owner, s.clipboard_before);
        // Recorded so the toggle-pane row can see that the cursor pane changed.
        unsigned pane_before = v.m_cursor_pane;
        command(s.id);
        std::string name = s.name;
        if (name == "select all") {
            EXPECT_TRUE(v.m_selection.shown);
            EXPECT_EQ(v.m_selection.First(), 0u);
            EXPECT_EQ(v.m_selection.Last(), 31u);
        } else if (name == "copy") {
            // Selection 2,2 covers offsets 2 and 3, bytes 02 and 03.
            EXPECT_NE(clipboard(owner).find("0203"), std::string::npos) << clipboard(owner);
            EXPECT_EQ(data(), original);
        } else if (name == "cut") {
            // Offsets 2 and 3 are gone: bytes 0..1 followed by byte 4 onward.
            EXPECT_EQ(data(), original.substr(0, 2) + original.substr(4));
            EXPECT_NE(clipboard(owner).find("0203"), std::string::npos) << clipboard(owner);
        } else if (name == "undo" || name == "undo again" || name == "undo delete") {
            EXPECT_EQ(data(), original);
        } else if (name == "redo") {
            EXPECT_EQ(data(), original.substr(0, 2) + original.substr(4));
        } else if (name == "delete") {
            // Selection 4,3 removes offsets 4..6.
            EXPECT_EQ(data(), original.substr(0, 4) + original.substr(7));
        } else if (name == "copy with addresses") {
            std::string text = clipboard(owner);
            // The address 0001 of the selected byte and its value 01 must both be in the text.
            EXPECT_NE(text.find("0001"), std::string::npos) << text;
            EXPECT_NE(text.find("01"), std::string::npos) << text;
        } else if (name == "find next") {
            // With 03 04 selected at 3..4, the next match starts at 16 + 3 = 19, selecting 19..20
            // with the cursor at its start.
            EXPECT_EQ(v.m_selection.First(), 19u);
            EXPECT_EQ(v.m_selection.Last(), 20u);
            EXPECT_EQ(v.GetCursorPos(), 19u);
        } else if (name == "find previous") {
            // Searching back from 19 returns to the match at 3.
            EXPECT_EQ(v.m_selection.First(), 3u);
            EXPECT_EQ(v.GetCursorPos(), 3u);
        } else if (name == "frame select") {
            EXPECT_TRUE(v.m_selection.shown);
            // Frame select starts at the view's top row.
            EXPECT_EQ(v.m_selection.First(), v.m_top);
        } else if (name == "toggle pane") {
            EXPECT_NE(v.m_cursor_pane, pane_before);
        } else if (name == "EBCDIC") {
            EXPECT_EQ(v.m_char_mode, 1);
        }
    }
    // None of the steps may have shown a prompt.
    EXPECT_TRUE(prompt->shown.empty());

    // Paste of hex text from the clipboard; then save writes it and exit closes.
    command(ID_TOGGLE_PANE); // back to the hex column: the text is read as hex
    set_clipboard(owner, "AA BB");
    // Length 0 clears the selection, so paste acts at cursor 0.
    v.SendMessage(WM_VIEW_SELECT, 0, 0);
    v.SetCursorPos(0, false);
    command(ID_EDIT_PASTE);
    std::string pasted = data();
    // Stops here if the data is too short for the substring check.
    ASSERT_GE(pasted.size(), 2u);
    // The hex text "AA BB" becomes the two bytes 0xAA 0xBB.
    EXPECT_EQ(pasted.substr(0, 2), "\xAA\xBB");
    command(ID_FILE_SAVE);
    EXPECT_EQ(read_file(path), pasted);
    command(ID_APP_EXIT);
    // Exit's close runs when the pending messages are handled, after which the frame has no
    // window.
    app.PumpWaitingMessages();
    EXPECT_EQ(frame->m_hWnd, nullptr);
    set_clipboard(nullptr, nullptr);
}
